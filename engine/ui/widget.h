#pragma once

#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class TweenManager;
struct InputEvent;
}  // namespace engine

namespace engine::ui {

class Painter;
class UiRoot;

// A pointer (the mouse, or one finger) in pixels.
struct PointerEvent {
    std::int64_t pointer = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

enum class NavDirection : std::uint8_t {
    Up,
    Down,
    Left,
    Right
};

// One node of the retained interface tree: a rectangle placed in its parent by a RectTransform,
// drawn before its children, which are drawn in order (later on top). Every widget is also a
// transparency group: its alpha multiplies down the subtree, a group that is not interactable
// disables every control in it, and one that does not block the pointer lets it through to
// whatever lies under the subtree.
class Widget {
public:
    explicit Widget(std::string name = {}) : name_(std::move(name)) {}
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    RectTransform rect;
    glm::vec2 localScale{1.0f};  // about the pivot, the whole subtree with it (for punches)
    bool active = true;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;
    // Whether the widget itself catches the pointer, so nothing under it gets it (panels do).
    bool raycastTarget = false;

    const std::string& name() const { return name_; }

    template <typename T, typename... Args>
    T& Add(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *child;
        AddChild(std::move(child));
        return ref;
    }
    Widget& AddChild(std::unique_ptr<Widget> child);
    // Takes this widget out of its parent; the caller owns it then.
    std::unique_ptr<Widget> Detach();
    void DestroyChildren();
    Widget* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }
    // The first widget of that name in this subtree, depth first.
    Widget* Find(std::string_view name);
    UiRoot* ui() const { return ui_; }

    bool ActiveInHierarchy() const;
    float EffectiveAlpha() const;
    bool InteractableInHierarchy() const;
    bool BlocksPointerInHierarchy() const;

    // Pixels, as of the last layout.
    const Rect& computedRect() const { return computed_; }
    // Laid out at least once: before that, controls set their state without animating to it.
    bool laidOut() const { return laidOut_; }
    glm::vec2 pixelScale() const { return scale_; }

    // Places this widget at `rect`, then its children.
    void Layout(const Rect& rect, glm::vec2 scale);
    // The size a layout group gives it, in reference pixels.
    virtual glm::vec2 PreferredSize() const { return rect.sizeDelta; }

    // A kick of the scale that springs back to 1 (a counter that changed, a reward); by 0.2 of
    // unit scale over 0.5 s unless told otherwise. Nothing happens outside an interface.
    void Punch(float by = 0.2f, float seconds = 0.5f, int vibrato = 5, float elasticity = 1.0f);
    // Eases the group's alpha to `to` (ease-out); `done` runs when it gets there, not when the
    // fade is stopped by another or by the widget going away.
    void Fade(float to, float seconds, std::function<void()> done = {});

    virtual void Update(float /*unscaledDeltaTime*/) {}
    virtual void Draw(Painter& /*painter*/) const {}
    virtual bool ClipsChildren() const { return false; }

    // Input, from UiRoot. A selectable widget takes keyboard and controller focus.
    virtual bool IsSelectable() const { return false; }
    virtual bool HandlesPointer() const { return false; }
    // Keeps a drag that starts on it rather than letting a scroll view around it take it.
    virtual bool KeepsDrag() const { return true; }
    // Takes a drag over from a widget inside it once the pointer moved far enough.
    virtual bool TakesDragFrom(const Widget& /*inner*/, glm::vec2 /*moved*/) const { return false; }
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    // `inside`: released over this widget (a click).
    virtual void OnPointerUp(const PointerEvent&, bool /*inside*/) {}
    virtual void OnPointerCancel() {}
    virtual bool OnScroll(glm::vec2 /*steps*/) { return false; }
    virtual void OnSubmit() {}
    // True when the widget used the direction itself (a slider's step) so focus stays.
    virtual bool OnNavigate(NavDirection) { return false; }
    virtual void OnFocus(bool /*focused*/) {}
    // A key or typed text while this widget has the focus, before the focus keys are looked at;
    // true when the widget took it (a text field being edited takes nearly every key).
    virtual bool OnKey(const InputEvent& /*event*/) { return false; }
    // Typed text is for this widget while it has the focus: the platform's text input is on then.
    virtual bool TakesText() const { return false; }
    // The corner radius the focus outline follows, in reference pixels.
    virtual float FocusRadius() const { return 12.0f; }
    // Keeps `r` (pixels) in view, for focus moving into a scrolled list.
    virtual void RevealRect(const Rect& /*r*/) {}

protected:
    // Lays the children out; the default places each by its own RectTransform.
    virtual void ArrangeChildren();
    void PlaceChild(Widget& child, const Rect& r) const;
    TweenManager* tweens() const;
    // Tweens name the widget (and one of a few slots, for animations that must not stop each
    // other) as their target, so all of them stop when it goes away.
    static constexpr int kTweenSlots = 4;
    const void* tweenTarget(int slot = 0) const { return reinterpret_cast<const char*>(this) + slot; }

private:
    friend class UiRoot;
    void SetUi(UiRoot* ui);
    std::string name_;
    Widget* parent_ = nullptr;
    UiRoot* ui_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
    Rect computed_;
    glm::vec2 scale_{1.0f};
    bool laidOut_ = false;
};

}  // namespace engine::ui
