/*
 * Connects scene objects and components to the world that runs them. Changes to active or enabled
 * flags are stored here first and then reported to the World, which decides what hooks to call.
 * Destruction is likewise passed on to the World, while persistence is a flag kept on the root of
 * a hierarchy.
 */
#include "engine/scene/game_object.h"

#include "engine/base/current_app.h"
#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return CurrentWorld().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(const std::string& name) { return CurrentWorld().Find(name); }

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough to make the whole subtree inactive, whatever its own flags
    // say.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->OnActiveChanged(this);
}

bool GameObject::isPersistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The back-pointer and ownership must be in place before the world is told, because it may
    // call Awake at once.
    component->gameObject_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    world_->OnComponentAttached(raw);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->world().OnEnabledChanged(this);
}

void Destroy(GameObject* object) {
    if (object) object->world().Destroy(object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().world().Destroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only the root is marked, since isPersistent and World::DestroyScene look at the root's flag
    // alone.
    Transform* root = object->transform().root();
    root->gameObject().persistent_ = true;
}

}  // namespace engine
