/*
 * Turns device events into calls on a widget tree, and the tree into quads on a canvas. A press is
 * captured by the control under it, and later moves and the release go to that control wherever
 * the pointer is, unless an ancestor takes over the drag. Keys go to the focused widget first, and
 * what it leaves may submit, step or move the focus. Captures, hover and focus are plain pointers
 * into the tree, so Forget has to drop them when a widget goes. Pointer, Navigate and Draw lay the
 * tree out first, so they work on current rectangles.
 */
#include "engine/ui/ui_root.h"

#include "engine/ui/painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {
namespace {

// The mouse's key in captures_, which it shares with the fingers.
constexpr std::int64_t kMouse = -1;
constexpr float kDragThreshold = 10.0f;  // reference pixels before a press becomes a drag
// Reaching kStickOn makes a step; kStickOff only decides whether a smaller deflection is still
// kept from the game.
constexpr float kStickOn = 0.6f, kStickOff = 0.3f;

// Walks parents before children, which gives Tab its order. A hidden, fully transparent or
// non-interactable widget takes its whole subtree out.
void CollectSelectables(const Widget& w, std::vector<Widget*>& out) {
    if (!w.active || w.alpha <= 0.0f || !w.interactable) return;
    if (w.IsSelectable()) out.push_back(const_cast<Widget*>(&w));
    for (const auto& c : w.children()) CollectSelectables(*c, out);
}

// The top-most widget under `p` in this subtree that catches the pointer, or null.
Widget* Hit(const Widget& w, glm::vec2 p) {
    if (!w.active || w.alpha <= 0.0f || !w.blocksPointer) return nullptr;
    const bool inside = w.computedRect().Contains(p);
    // Children of a clipping widget are cut off at its edge, so they can't be hit beyond it;
    // without clipping, a child that sticks out still can.
    if (w.ClipsChildren() && !inside) return nullptr;
    // Later children are drawn over earlier ones, and children over their parent, so the search
    // runs in the reverse of drawing order.
    for (auto it = w.children().rbegin(); it != w.children().rend(); ++it)
        if (Widget* hit = Hit(**it, p)) return hit;
    if (inside && (w.raycastTarget || w.HandlesPointer())) return const_cast<Widget*>(&w);
    return nullptr;
}

// Finds the nearest widget, from `w` upwards, that handles the pointer. If that one is disabled
// the answer is null, not a control further up, so pressing a disabled button does not act on what
// surrounds it.
Widget* HandlerOf(Widget* w) {
    for (; w; w = w->parent())
        if (w->HandlesPointer()) return w->InteractableInHierarchy() ? w : nullptr;
    return nullptr;
}

bool Usable(const Widget* w) { return w && w->ActiveInHierarchy() && w->InteractableInHierarchy() && w->EffectiveAlpha() > 0.0f; }

}  // namespace

UiRoot::UiRoot(RenderDevice& device, glm::vec2 referenceResolution)
    : fonts_(device), shapes_(device), reference_(referenceResolution), root_(std::make_unique<Widget>("root")) {
    root_->rect = RectTransform::Stretch();
    root_->SetUi(this);
    safe_ = &root_->Add<Widget>("safe area");
    SetScreen(screen_);
}

UiRoot::~UiRoot() {
    root_->SetUi(nullptr);
    root_.reset();
}

void UiRoot::SetScreen(glm::vec2 size, Insets safeArea) {
    screen_ = size;
    safeArea_ = safeArea;
    scale_ = ScreenScale(size, reference_);
}

Rect UiRoot::safeRect() const {
    return {{safeArea_.left, safeArea_.top}, {screen_.x - safeArea_.right, screen_.y - safeArea_.bottom}};
}

void UiRoot::Layout() {
    const float s = scale_ > 0.0f ? scale_ : 1.0f;
    // The insets are in pixels but rects are in reference units: at scale 1.5 a 60 pixel notch
    // becomes an inset of 40. A scale of zero would divide by zero, hence the fallback to 1.
    safe_->rect = RectTransform::Stretch({safeArea_.left / s, safeArea_.top / s, safeArea_.right / s, safeArea_.bottom / s});
    root_->Layout({{0.0f, 0.0f}, screen_}, glm::vec2(scale_));
}

// Drops each reference to `w` without calling back into it: no cancel, exit or focus loss is
// reported. Tweens are keyed by the widget's address plus a slot number, so one left running could
// later be mistaken for that of a new widget at the same address.
void UiRoot::Forget(const Widget& w) {
    for (auto it = captures_.begin(); it != captures_.end();)
        it = it->second.widget == &w ? captures_.erase(it) : std::next(it);
    if (hovered_ == &w) hovered_ = nullptr;
    if (focused_ == &w) focused_ = nullptr;
    for (int slot = 0; slot < Widget::kTweenSlots; ++slot) tweens_.Kill(reinterpret_cast<const char*>(&w) + slot);
}

Widget* UiRoot::HitTest(glm::vec2 p) const { return Hit(*root_, p); }
Widget* UiRoot::PointerHandlerAt(glm::vec2 p) const { return HandlerOf(HitTest(p)); }

std::vector<Widget*> UiRoot::Selectables() const {
    std::vector<Widget*> out;
    CollectSelectables(*root_, out);
    return out;
}

Rect UiRoot::ClipOf(const Widget& w) const {
    Rect clip{{-1e9f, -1e9f}, {1e9f, 1e9f}};
    // Starts at the parent, so a widget's own clipping does not count against itself.
    for (const Widget* p = w.parent(); p; p = p->parent())
        if (p->ClipsChildren()) clip = clip.Intersect(p->computedRect());
    return clip;
}

Widget* UiRoot::TextTarget() const { return Usable(focused_) && focused_->TakesText() ? focused_ : nullptr; }

void UiRoot::SetFocus(Widget* widget, bool visible) {
    if (widget != focused_) {
        Widget* old = focused_;
        // Changed before the callbacks, so both handlers already see the new focus. The old widget
        // hears first: a text field submits its text before the next control starts.
        focused_ = widget;
        if (old) old->OnFocus(false);
        if (widget) widget->OnFocus(true);
    }
    focusVisible_ = visible;
    // Each ancestor gets the chance to bring the widget into view, innermost first. Focus from a
    // press passes visible = false and so moves nothing under the pointer.
    if (widget && visible)
        for (Widget* p = widget->parent(); p; p = p->parent()) p->RevealRect(widget->computedRect());
}

void UiRoot::SetHovered(Widget* w) {
    if (w == hovered_) return;
    if (hovered_) hovered_->OnPointerExit();
    hovered_ = w;
    if (w) w->OnPointerEnter();
}

bool UiRoot::HandleEvent(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseMove:
        case T::MouseDown:
        case T::MouseUp:
            // Other mouse buttons press nothing, but over the interface they are still kept from
            // the game.
            if (e.mouseButton != MouseButton::Left && e.type != T::MouseMove) return HitTest(e.position) != nullptr;
            return Pointer(e.type == T::MouseMove ? T::TouchMove : e.type == T::MouseDown ? T::TouchDown
                                                                                          : T::TouchUp,
                           kMouse, e.position);
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp:
            return Pointer(e.type, e.finger, e.position);
        case T::MouseWheel: {
            Widget* hit = HitTest(e.position);
            // The innermost widget that accepts the scroll ends the search. The wheel counts as
            // taken over any hit widget, even if none scrolled.
            for (Widget* w = hit; w; w = w->parent())
                if (w->InteractableInHierarchy() && w->OnScroll(e.delta)) break;
            return hit != nullptr;
        }
        case T::TextInput:
            return Usable(focused_) && focused_->OnKey(e);
        case T::KeyDown:
        case T::KeyUp:
        case T::PadButtonDown:
        case T::PadButtonUp:
        case T::PadAxisMoved:
            return Key(e);
        case T::FocusLost:
            for (auto& [id, c] : captures_)
                if (c.widget) c.widget->OnPointerCancel();
            // The releases may never arrive once the window has lost the focus, so held presses
            // and Shift are reset here.
            captures_.clear();
            shift_ = false;
            return false;
        default:
            return false;
    }
}

bool UiRoot::Pointer(InputEvent::Type type, std::int64_t pointer, glm::vec2 p) {
    using T = InputEvent::Type;
    Layout();
    auto held = captures_.find(pointer);
    if (type == T::TouchDown) {
        if (held != captures_.end()) {  // a press we never saw end
            if (held->second.widget) held->second.widget->OnPointerCancel();
            captures_.erase(held);
        }
        Widget* hit = HitTest(p);
        Widget* handler = HandlerOf(hit);
        if (pointer == kMouse) SetHovered(handler);
        if (handler) {
            // Stored before the callbacks, so that Forget can erase it if one of them removes the
            // widget.
            captures_[pointer] = Capture{handler, p, p};
            if (handler->IsSelectable()) SetFocus(handler, false);
            else focusVisible_ = false;
            handler->OnPointerDown({pointer, p, {0, 0}});
        } else {
            focusVisible_ = false;
        }
        // Judged by the hit, not the handler: a plain panel that catches the pointer also stops
        // the press.
        return hit != nullptr;
    }
    if (type == T::TouchMove) {
        if (held == captures_.end()) {
            if (pointer == kMouse) SetHovered(PointerHandlerAt(p));
            return HitTest(p) != nullptr;
        }
        Capture& c = held->second;
        const glm::vec2 delta = p - c.last;
        c.last = p;
        // The threshold follows the screen: at scale 1.5 the pointer must travel more than 15
        // pixels from where it was pressed.
        if (!c.widget->KeepsDrag() && glm::length(p - c.pressedAt) > kDragThreshold * scale_) {
            for (Widget* up = c.widget->parent(); up; up = up->parent())
                if (up->InteractableInHierarchy() && up->TakesDragFrom(*c.widget, p - c.pressedAt)) {
                    c.widget->OnPointerCancel();
                    c.widget = up;
                    // The new owner gets a press at the original point and then the whole distance
                    // as one drag, so the movement spent on reaching the threshold is not lost.
                    up->OnPointerDown({pointer, c.pressedAt, {0, 0}});
                    up->OnPointerDrag({pointer, p, p - c.pressedAt});
                    return true;
                }
        }
        // During a mouse drag only the captured widget can be hovered, and only while the pointer
        // is over it; others don't react.
        if (pointer == kMouse) SetHovered(PointerHandlerAt(p) == c.widget ? c.widget : nullptr);
        c.widget->OnPointerDrag({pointer, p, delta});
        return true;
    }
    // Released.
    if (held == captures_.end()) return HitTest(p) != nullptr;
    Widget* w = held->second.widget;
    // Erased before OnPointerUp, since a handler that removes widgets makes Forget edit the same
    // map.
    captures_.erase(held);
    const bool inside = PointerHandlerAt(p) == w;
    w->OnPointerUp({pointer, p, {0, 0}}, inside);
    if (pointer != kMouse && hovered_ == w) SetHovered(nullptr);
    return true;
}

bool UiRoot::Key(const InputEvent& e) {
    using T = InputEvent::Type;
    // Tracked before the focused widget sees the event, so a text field that takes the key can't
    // leave shift_ stale.
    if (e.type == T::KeyDown && e.key == Key::LeftShift) shift_ = true;
    if (e.type == T::KeyUp && e.key == Key::LeftShift) shift_ = false;
    if (Usable(focused_) && focused_->OnKey(e)) return true;
    const bool isKey = e.type == T::KeyDown || e.type == T::KeyUp;
    const bool down = e.type == T::KeyDown || e.type == T::PadButtonDown;
    // While the arrows fly a ship only a control whose focus is shown (a panel's button in a match)
    // takes the press: one focused by a click stays out of the way of Space's capture.
    const bool submit = isKey ? (e.key == Key::Enter || e.key == Key::Space) : e.padButton == PadButton::South;
    // Axis events must be ruled out by type, because `submit` reads padButton for anything that is
    // not a key.
    if (submit && e.type != T::PadAxisMoved && (keyboardNavigation || focusVisible())) {
        // Only with a control in focus: otherwise the key is the game's (Space shoots).
        if (!Usable(focused_)) return false;
        // Repeats are taken but don't submit: Enter held after finishing a text field would
        // otherwise submit that field again. The release is taken too, so the game doesn't get
        // half a press.
        if (down && !e.repeat) Submit();
        return true;
    }
    // Tab flies nothing, so it reaches a match's buttons too; the arrows stay the ship's.
    if (isKey && e.key == Key::Tab) {
        if (Selectables().empty()) return false;
        if (down) FocusStep(shift_ ? -1 : 1);
        return true;
    }
    if (!keyboardNavigation) return false;
    if (e.type == T::PadAxisMoved) {
        if (e.padAxis != PadAxis::LeftX && e.padAxis != PadAxis::LeftY) return false;
        float& axis = e.padAxis == PadAxis::LeftX ? stick_.x : stick_.y;
        const float before = axis;
        // Stored even when no step follows, as the next event compares with it. Going 0.4, 0.7,
        // 0.9 steps once, at 0.7; dropping to 0.5 and rising to 0.65 steps again.
        axis = e.value;
        // One step per push past the threshold; it re-arms once the stick comes back.
        if (std::abs(before) < kStickOn && std::abs(axis) >= kStickOn) {
            const bool x = e.padAxis == PadAxis::LeftX;
            Navigate(x ? (axis > 0 ? NavDirection::Right : NavDirection::Left) : (axis > 0 ? NavDirection::Down : NavDirection::Up));
            return true;
        }
        return std::abs(axis) > kStickOff && !Selectables().empty();
    }
    auto direction = [&](NavDirection& d) {
        if (e.type == T::KeyDown || e.type == T::KeyUp) {
            switch (e.key) {
                case Key::Up: d = NavDirection::Up; return true;
                case Key::Down: d = NavDirection::Down; return true;
                case Key::Left: d = NavDirection::Left; return true;
                case Key::Right: d = NavDirection::Right; return true;
                default: return false;
            }
        }
        switch (e.padButton) {
            case PadButton::DpadUp: d = NavDirection::Up; return true;
            case PadButton::DpadDown: d = NavDirection::Down; return true;
            case PadButton::DpadLeft: d = NavDirection::Left; return true;
            case PadButton::DpadRight: d = NavDirection::Right; return true;
            default: return false;
        }
    };
    NavDirection d{};
    if (direction(d)) {
        if (Selectables().empty()) return false;
        // Unlike submit, repeats are not filtered here, so a held arrow keeps moving the focus.
        if (down) Navigate(d);
        return true;
    }
    return false;
}

bool UiRoot::FocusStep(int step) {
    const auto all = Selectables();
    if (all.empty()) return false;
    auto it = std::find(all.begin(), all.end(), focused_);
    std::ptrdiff_t i = 0;
    if (it != all.end()) {
        const auto n = static_cast<std::ptrdiff_t>(all.size());
        // Adding n keeps the remainder from going negative: stepping back from index 0 of 5 gives
        // (0 - 1 + 5) % 5 = 4, the last. With nothing in focus, a forward step starts at the first
        // and a backward one at the last.
        i = ((it - all.begin()) + step + n) % n;
    } else if (step < 0) {
        i = static_cast<std::ptrdiff_t>(all.size()) - 1;
    }
    SetFocus(all[static_cast<std::size_t>(i)]);
    return true;
}

bool UiRoot::Navigate(NavDirection d) {
    Layout();
    const auto all = Selectables();
    if (all.empty()) return false;
    // A focused widget can be usable and still not be selectable, so it is looked up in the list
    // as well.
    if (!Usable(focused_) || std::find(all.begin(), all.end(), focused_) == all.end()) {
        SetFocus(all.front());
        return true;
    }
    if (!focusVisible_) {  // the first key after pointer use shows where the focus is
        SetFocus(focused_);
        return true;
    }
    // The control may use the direction itself; the focus moves only if it declines.
    if (focused_->OnNavigate(d)) return true;
    const glm::vec2 dir = d == NavDirection::Up ? glm::vec2(0, -1) : d == NavDirection::Down ? glm::vec2(0, 1)
                                                                 : d == NavDirection::Left   ? glm::vec2(-1, 0)
                                                                                             : glm::vec2(1, 0);
    const Rect from = focused_->computedRect();
    Widget* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Widget* w : all) {
        if (w == focused_) continue;
        const Rect to = w->computedRect();
        // Measured between the facing edges, so a wide neighbour counts as near.
        const glm::vec2 gap = glm::max(glm::max(to.min - from.max, from.min - to.max), glm::vec2(0.0f));
        const glm::vec2 offset = to.center() - from.center();
        const float along = glm::dot(offset, dir);
        // Leaves out whatever lies level with or behind the focused control; `along` runs between
        // centres, only `across` between edges.
        if (along <= 1.0f) continue;
        const float across = std::abs(dir.x != 0.0f ? gap.y : gap.x);
        // Lowest wins, and drifting sideways costs extra. Going right from a 100 by 40 control,
        // one in the same row 200 away scores 200; one 120 along, with a gap of 60 and centres 100
        // apart vertically, scores 120 + 120 + 25 = 265 and loses.
        const float score = along + 2.0f * across + 0.25f * std::abs(dir.x != 0.0f ? offset.y : offset.x);
        if (score < bestScore) {
            bestScore = score;
            best = w;
        }
    }
    if (best) SetFocus(best);
    return best != nullptr;
}

void UiRoot::Submit() {
    if (Usable(focused_)) {
        // A submit from the keys or pad shows the focus ring, even if a click had set the focus.
        focusVisible_ = true;
        focused_->OnSubmit();
    }
}

void UiRoot::Update(float dt) {
    // Tweens run first, so the widgets update with this frame's values.
    tweens_.Update(dt, dt);
    struct Walk {
        static void Run(Widget& w, float dt) {
            if (!w.active) return;
            w.Update(dt);
            // Goes by index and reads the size anew each time, because an Update that adds or
            // removes children would invalidate an iterator.
            for (std::size_t i = 0; i < w.children().size(); ++i) Run(*w.children()[i], dt);
        }
    };
    Walk::Run(*root_, dt);
    // A control that went away or was disabled gives the focus back.
    if (focused_ && !Usable(focused_)) SetFocus(nullptr, false);
}

void UiRoot::DrawTree(const Widget& w, Painter& painter) const {
    if (!w.active || w.alpha <= 0.0f) return;
    const float alpha = painter.alpha;
    const Rect clip = painter.clip;
    // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25. Alpha and clip are put back
    // at the end so siblings don't inherit them.
    painter.alpha *= w.alpha;
    w.Draw(painter);
    // Set after the widget's own Draw, so its clipping cuts its children but not itself.
    if (w.ClipsChildren()) painter.clip = painter.clip.Intersect(w.computedRect());
    if (!painter.clip.Empty())
        for (const auto& c : w.children()) DrawTree(*c, painter);
    painter.alpha = alpha;
    painter.clip = clip;
}

void UiRoot::DrawFocus(Painter& painter) const {
    if (!focusVisible() || !Usable(focused_)) return;
    const Rect r = focused_->computedRect().Expanded(3.0f * scale_);
    // Grows with the rectangle so the ring's corners stay concentric: radius 8 at scale 2 gives 22
    // pixels around a rectangle widened by 6.
    const float radius = (focused_->FocusRadius() + 3.0f) * scale_;
    painter.alpha = 1.0f;
    // Widened a little, or the ring around a control at the very edge of a clipping parent would
    // be cut off.
    painter.clip = ClipOf(*focused_).Expanded(6.0f * scale_);
    painter.Glow(r, radius, 10.0f * scale_, {1, 1, 1, 0.45f});
    painter.RoundedRect(r, radius, 3.0f * scale_, {0, 0, 0, 0}, {1, 1, 1, 1});
}

void UiRoot::Draw(Canvas& canvas) {
    Layout();
    // An atlas that grows mid-frame moves the coordinates of glyphs already laid out: draw again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::size_t extent = fonts_.Extent();
        scratch_.Clear();
        Painter painter(scratch_, shapes_, fonts_);
        DrawTree(*root_, painter);
        DrawFocus(painter);
        // The same extent before and after means the texture coordinates in scratch_ still hold;
        // otherwise it is cleared and drawn again, at most three times in all.
        if (fonts_.Extent() == extent) break;
    }
    // The canvas may already hold quads, so the statistics count only those added from here on.
    const std::size_t before = canvas.quads().size();
    batcher_.Append(scratch_, canvas);
    const auto& quads = canvas.quads();
    lastDraw_ = {static_cast<int>(quads.size() - before), 0, scratch_.BatchCount()};
    // Counts runs of equal texture: A A B A makes three batches.
    for (std::size_t i = before; i < quads.size(); ++i)
        if (i == before || !(quads[i].texture == quads[i - 1].texture)) ++lastDraw_.batches;
    // Uploaded last, once drawing has put the glyphs and shapes it needs into the atlases.
    fonts_.Sync();
    shapes_.Sync();
}

}  // namespace engine::ui
