#pragma once

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/render_device.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/batch_order.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shape_atlas.h"
#include "engine/ui/ui_fonts.h"
#include "engine/ui/widget.h"

#include <map>
#include <memory>
#include <vector>

namespace engine::ui {

// One interface: the widget tree on a screen of some size, what the pointers hold, which control
// has the focus, and the drawing of it all into the 2-D pass.
class UiRoot {
public:
    explicit UiRoot(RenderDevice& device, glm::vec2 referenceResolution = {1280.0f, 720.0f});
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // The whole screen, for what must reach every edge (covers, backgrounds); and within it the
    // part clear of the device's insets, where everything that must be seen or touched goes.
    Widget& root() { return *root_; }
    Widget& safeArea() { return *safe_; }
    // The screen in pixels, less the insets the device keeps for itself (notches, rounded corners).
    void SetScreen(glm::vec2 size, Insets safeArea = {});
    glm::vec2 screenSize() const { return screen_; }
    float scale() const { return scale_; }
    Rect safeRect() const;

    void Layout();
    // Routes one device event; true when the interface took it (the game then leaves it alone).
    bool HandleEvent(const InputEvent& event);
    // Tweens and widgets' own animation; unscaled seconds, so menus move during slow motion.
    void Update(float unscaledDeltaTime);
    // Lays out and draws the whole tree onto `canvas`, regrouped by texture where nothing in
    // between overlaps, and uploads the glyphs and shapes it needed.
    void Draw(Canvas& canvas);

    // Arrows and the d-pad move the focus; off while a match uses them for flying. Tab always does.
    bool keyboardNavigation = true;

    Widget* focused() const { return focused_; }
    void SetFocus(Widget* widget, bool visible = true);
    bool focusVisible() const { return focusVisible_ && focused_; }
    // The focused widget that typed text is for; none: the platform's text input can be off.
    Widget* TextTarget() const;
    Widget* hovered() const { return hovered_; }
    // The top-most widget at `p` that catches the pointer, and the control that handles it.
    Widget* HitTest(glm::vec2 p) const;
    Widget* PointerHandlerAt(glm::vec2 p) const;
    // The selectable widgets in tree order.
    std::vector<Widget*> Selectables() const;
    // Cuts of the scroll views around `w`.
    Rect ClipOf(const Widget& w) const;

    TweenManager& tweens() { return tweens_; }
    UiFonts& fonts() { return fonts_; }
    ShapeAtlas& shapes() { return shapes_; }

    struct DrawStats {
        int quads = 0;
        int batches = 0;    // draw calls
        int unbatched = 0;  // draw calls the quads would take in drawing order
    };
    DrawStats lastDraw() const { return lastDraw_; }

private:
    friend class Widget;
    void Forget(const Widget& w);
    bool Pointer(InputEvent::Type type, std::int64_t pointer, glm::vec2 position);
    bool Key(const InputEvent& e);
    bool Navigate(NavDirection d);
    bool FocusStep(int step);
    void Submit();
    void SetHovered(Widget* w);
    void DrawTree(const Widget& w, Painter& painter) const;
    void DrawFocus(Painter& painter) const;

    struct Capture {
        Widget* widget = nullptr;
        glm::vec2 pressedAt{0.0f};
        glm::vec2 last{0.0f};
    };

    TweenManager tweens_;
    UiFonts fonts_;
    ShapeAtlas shapes_;
    Canvas scratch_;
    Batcher batcher_;
    glm::vec2 reference_;
    glm::vec2 screen_{1280.0f, 720.0f};
    Insets safeArea_;
    float scale_ = 1.0f;
    std::map<std::int64_t, Capture> captures_;
    Widget* hovered_ = nullptr;
    Widget* focused_ = nullptr;
    bool focusVisible_ = false;
    bool shift_ = false;
    glm::vec2 stick_{0.0f};
    DrawStats lastDraw_;
    std::unique_ptr<Widget> root_;  // last: destroyed first, while the rest still stands
    Widget* safe_ = nullptr;
};

}  // namespace engine::ui
