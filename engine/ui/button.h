#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/util/event.h"

namespace engine::ui {

// A pressable rounded rectangle with a label. The primary look is the screen's one saturated
// button; the secondary is outlined.
class Button : public Selectable {
public:
    explicit Button(std::string name = {}, std::string label = {});

    Look fill;
    Look border;
    float borderWidth = 0.0f;
    Event<> onClick;

    Text& label() { return *label_; }
    Button& AsPrimary();
    Button& AsSecondary();

    void Draw(Painter& painter) const override;
    void Update(float dt) override;

protected:
    void Activate() override { onClick.Invoke(); }

private:
    Text* label_;
};

}  // namespace engine::ui
