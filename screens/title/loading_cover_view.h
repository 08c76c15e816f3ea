#pragma once

#include "core/startup/loading_ui.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

namespace Velkor {

// Draws the loading cover over everything: it follows the cover's opacity and status text.
class LoadingCoverView : public engine::Component {
public:
    explicit LoadingCoverView(LoadingUI* cover) : cover_(cover) {}
    void Awake() override;
    void LateUpdate() override;

private:
    LoadingUI* cover_;
    engine::ui::Widget* widget_ = nullptr;
    engine::ui::Text* status_ = nullptr;
};

}  // namespace Velkor
