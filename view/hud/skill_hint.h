#pragma once

#include "engine/ui/widget.h"

#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Velkor {

// The skill beside the keys, the mouse or a controller, where no skill stick is drawn: its icon, its
// charge as a ring filling round it, and the key or button that fires it.
class SkillHint : public engine::ui::Widget {
public:
    struct State {
        float charge = 0.0f;  // 0 to 1; 1 is ready
        bool ready = false;
        std::string icon;
        std::string key;  // "E", "RB"
    };

    // In the bottom-left corner of `parent`, its margin clear (the bottom-right is the tutorial's
    // skip button).
    static SkillHint& Create(engine::ui::Widget& parent);
    explicit SkillHint(std::string name = {}) : Widget(std::move(name)) {}

    void Show(const State& state);
    const State& shown() const { return state_; }

private:
    void Build();

    State state_;
    engine::ui::Image* gauge_ = nullptr;
    engine::ui::Image* glow_ = nullptr;
    engine::ui::Text* icon_ = nullptr;
    engine::ui::Text* ratio_ = nullptr;
    engine::ui::Text* key_ = nullptr;
};

}  // namespace Velkor
