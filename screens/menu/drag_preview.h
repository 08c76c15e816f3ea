#pragma once

#include "engine/ui/widget.h"

#include <functional>

namespace Velkor {

class CharacterStage;

// A clear area over the stage: dragging across it turns the ship (mouse or finger).
class CharacterDragPreview : public engine::ui::Widget {
public:
    CharacterDragPreview(std::string name, CharacterStage* stage) : Widget(std::move(name)), stage_(stage) { raycastTarget = true; }
    bool HandlesPointer() const override { return stage_ != nullptr; }
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e, bool inside) override;
    void OnPointerCancel() override;

private:
    float ReferenceX(const engine::ui::PointerEvent& e) const;
    CharacterStage* stage_;
    float startX_ = 0.0f, lastX_ = 0.0f;
    bool dragging_ = false;
};

}  // namespace Velkor
