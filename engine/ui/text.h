#pragma once

#include "engine/ui/style.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/widget.h"

#include <string>

namespace engine::ui {

// A text in its rectangle. Icons are characters of engine/ui/icons.h inside the text.
class Text : public Widget {
public:
    explicit Text(std::string name = {}, std::string text = {}) : Widget(std::move(name)), text_(std::move(text)) {}

    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }

    float fontSize = style::kBody;  // reference pixels
    bool bold = false;
    TextStyle style{style::kText};

    void Draw(Painter& painter) const override;
    // The laid-out block as last drawn (for tests and for sizing things around the text).
    const TextBlock& block() const { return cache_.block; }

private:
    std::string text_;
    struct Cache {
        std::string text;
        Rect box;
        int pixels = 0;
        bool bold = false;
        TextStyle style;
        const void* atlas = nullptr;
        std::uint64_t version = 0;
        TextBlock block;
    };
    mutable Cache cache_;
};

}  // namespace engine::ui
