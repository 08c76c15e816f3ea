/*
 * Passes pointer events to the stage as drags measured in reference pixels, with dragging_
 * ensuring that a press is ended once, by release or by cancel.
 */
#include "screens/menu/drag_preview.h"

#include "screens/menu/character_stage.h"

namespace Velkor {

// A scale that is not positive counts as 1. At a scale of 2, position 300 becomes 150.
float CharacterDragPreview::ReferenceX(const engine::ui::PointerEvent& e) const {
    const float scale = pixelScale().x > 0 ? pixelScale().x : 1.0f;
    return e.position.x / scale;
}

void CharacterDragPreview::OnPointerDown(const engine::ui::PointerEvent& e) {
    startX_ = lastX_ = ReferenceX(e);
    dragging_ = true;
    stage_->BeginDrag(startX_);
}

void CharacterDragPreview::OnPointerDrag(const engine::ui::PointerEvent& e) {
    if (!dragging_) return;
    lastX_ = ReferenceX(e);
    stage_->Drag(startX_, lastX_);
}

void CharacterDragPreview::OnPointerUp(const engine::ui::PointerEvent& e, bool) {
    if (!dragging_) return;
    dragging_ = false;
    stage_->EndDrag(startX_, ReferenceX(e));
}

// A cancel brings no position, so the drag ends at the last one seen.
void CharacterDragPreview::OnPointerCancel() {
    if (!dragging_) return;
    dragging_ = false;
    stage_->EndDrag(startX_, lastX_);
}

}  // namespace Velkor
