/*
 * Keeps the ownership, layout and inherited state of a tree of widgets. Parents own their
 * children, and SetUi carries the root down whenever a subtree joins or leaves, so the root can
 * drop its pointers to it. Layout runs from the top, each widget storing its pixel rect and scale
 * before placing its children. Inherited state is not cached but worked out by walking up the
 * parents.
 */
#include "engine/ui/widget.h"

#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tween.h"

#include <algorithm>

namespace engine::ui {

Widget::~Widget() {
    if (ui_) ui_->Forget(*this);
}

Widget& Widget::AddChild(std::unique_ptr<Widget> child) {
    if (child->parent_) child = child->Detach();
    child->parent_ = this;
    child->SetUi(ui_);
    children_.push_back(std::move(child));
    return *children_.back();
}

std::unique_ptr<Widget> Widget::Detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<Widget> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    // Leaving the tree ends captures, hover, focus and tweens for the whole subtree, though the
    // widgets live on.
    SetUi(nullptr);
    return self;
}

void Widget::DestroyChildren() {
    // Out of the list first, so nothing walking the tree meets a half-destroyed child.
    auto doomed = std::move(children_);
    children_.clear();
    doomed.clear();
}

void Widget::SetUi(UiRoot* ui) {
    // The old root must forget the widget while ui_ still points to it.
    if (ui_ && ui_ != ui) ui_->Forget(*this);
    ui_ = ui;
    for (auto& c : children_) c->SetUi(ui);
}

Widget* Widget::Find(std::string_view name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (Widget* w = c->Find(name)) return w;
    return nullptr;
}

bool Widget::ActiveInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->active) return false;
    return true;
}

float Widget::EffectiveAlpha() const {
    float a = 1.0f;
    for (const Widget* w = this; w; w = w->parent_) a *= w->alpha;
    return a;
}

bool Widget::InteractableInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->interactable) return false;
    return true;
}

bool Widget::BlocksPointerInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->blocksPointer) return false;
    return true;
}

void Widget::Layout(const Rect& r, glm::vec2 scale) {
    computed_ = r;
    scale_ = scale;
    laidOut_ = true;
    ArrangeChildren();
}

void Widget::PlaceChild(Widget& child, const Rect& r) const {
    // Passing on the multiplied scale makes the subtree grow with the child: 1.5 with a localScale
    // of 1.2 gives 1.8 below.
    child.Layout(ScaleAbout(r, child.rect.pivot, child.localScale), scale_ * child.localScale);
}

void Widget::ArrangeChildren() {
    for (auto& c : children_)
        if (c->active) PlaceChild(*c, ComputeRect(computed_, c->rect, scale_));
}

void Widget::Punch(float by, float seconds, int vibrato, float elasticity) {
    TweenManager* t = tweens();
    if (!t) return;
    t->Kill(tweenTarget(2));
    // A punch cut short leaves the scale mid-swing, so the next one starts from 1 again.
    localScale = glm::vec2(1.0f);
    t->PunchScale(
        tweenTarget(2), glm::vec3(1.0f), glm::vec3(by), seconds, [this](glm::vec3 v) { localScale = glm::vec2(v); }, vibrato,
        elasticity);
}

void Widget::Fade(float to, float seconds, std::function<void()> done) {
    TweenManager* t = tweens();
    if (!t || seconds <= 0.0f) {
        alpha = to;
        if (done) done();
        return;
    }
    // Its own slot, so a fade replaces a running fade but not a punch. The new one starts from the
    // alpha reached so far.
    t->Kill(tweenTarget(3));
    TweenOptions o = UiTween(Ease::OutQuad);
    o.onComplete = std::move(done);
    t->Float(
        tweenTarget(3), alpha, to, seconds, [this](float a) { alpha = a; }, std::move(o));
}

TweenManager* Widget::tweens() const { return ui_ ? &ui_->tweens() : nullptr; }

}  // namespace engine::ui
