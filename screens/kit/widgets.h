#pragma once

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/style.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

#include <functional>
#include <string>

// The few building blocks every screen between matches is made of, in the game's one look.
namespace Velkor::Kit {

using engine::ui::RectTransform;
using engine::ui::Widget;

// A widget that places its children again whenever the screen turns between portrait and
// landscape (or first gets a size), so one screen serves both.
class Responsive : public Widget {
public:
    explicit Responsive(std::string name, std::function<void(bool portrait)> arrange)
        : Widget(std::move(name)), arrange_(std::move(arrange)) {}
    bool portrait() const { return portrait_ == 1; }
    void SetArrange(std::function<void(bool portrait)> arrange) {
        arrange_ = std::move(arrange);
        portrait_ = -1;
    }
    // Places the children again whenever the size changes at all, given in reference pixels, for a screen
    // whose columns follow the width as well as the orientation.
    void SetArrangeToSize(std::function<void(glm::vec2 size)> arrange) {
        arrangeToSize_ = std::move(arrange);
        size_ = glm::vec2(-1.0f);
    }

protected:
    void ArrangeChildren() override;

private:
    std::function<void(bool)> arrange_;
    std::function<void(glm::vec2)> arrangeToSize_;
    int portrait_ = -1;
    glm::vec2 size_{-1.0f};
};

// A rectangle from its top-left corner in the parent (x, y) with its size.
RectTransform TopLeft(float x, float y, float w, float h);
// A rectangle centred across the parent, `y` below its top.
RectTransform TopCentre(float y, float w, float h);
// A landscape screen of `width`: the ship's column in the middle (narrowing first, to no less than
// 300) and the two side columns beside it (at most 380 each), inside margins of `margin`.
struct ShipColumns {
    float middle;
    float side;
};
ShipColumns LandscapeShipColumns(float width, float margin);
// `rect` from anchors (min, max) with insets in reference pixels.
RectTransform Span(glm::vec2 anchorMin, glm::vec2 anchorMax, engine::ui::Insets insets = {});

engine::ui::Image& Panel(Widget& parent, const std::string& name, const RectTransform& rect);
engine::ui::Text& Label(Widget& parent, const std::string& name, const std::string& text, const RectTransform& rect,
                        float size = engine::ui::style::kBody, bool bold = false,
                        engine::ui::HAlign align = engine::ui::HAlign::Left);
engine::ui::Button& PrimaryButton(Widget& parent, const std::string& name, const std::string& label,
                                  const RectTransform& rect);
engine::ui::Button& SecondaryButton(Widget& parent, const std::string& name, const std::string& label,
                                    const RectTransform& rect);
// A thin progress bar (not a control).
engine::ui::Slider& Bar(Widget& parent, const std::string& name, const RectTransform& rect, glm::vec4 fill);
// The screens' own background where no scene is drawn behind them: deep blue with a faint grid.
Widget& Backdrop(Widget& parent);
// The first-run guide's "do this next" dot, at the top-right corner of `parent`; hidden at first.
Widget& GuideBadge(Widget& parent);

// Null-safe setters: a headless screen keeps no widgets but runs the same code.
void SetText(engine::ui::Text* text, const std::string& value);
void SetShown(Widget* widget, bool shown);
void SetUsable(Widget* widget, bool usable);
void SetBar(engine::ui::Slider* bar, float value);

// "<color=#RRGGBB>" for a colour.
std::string ColorTag(glm::vec4 color);
// `text` in `color` as a rich-text run.
std::string Colored(const std::string& text, glm::vec4 color);

}  // namespace Velkor::Kit
