#pragma once

#include "engine/object/object.h"

#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A behaviour attached to a scene object. The world calls the hooks:
// Awake when the component first comes to life on an active object, OnEnable/OnDisable as it becomes
// active and enabled or stops being so, Start once before its first update, then FixedUpdate every
// physics step and Update/LateUpdate every frame while active and enabled, and OnDestroy at the end of
// the frame in which it was destroyed.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // True once destruction was asked for (it happens at the end of the frame).
    bool isDestroying() const { return destroying_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool destroying_ = false;
};

}  // namespace engine
