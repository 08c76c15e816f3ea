#pragma once

#include "core/startup/bootstrap_initialized.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <string>

namespace Velkor {

// The title screen: shows the version check's outcome, then waits for a tap to go on to the
// tutorial (first run) or the main menu.
class IntroUI : public BootstrapInitialized {
public:
    static constexpr const char* kUpdateHost = "https://velkor.game";

    engine::ui::Widget* tapToStart = nullptr;
    engine::ui::Button* tapButtonArea = nullptr;
    engine::ui::Button* startButton = nullptr;
    engine::ui::Text* version = nullptr;
    engine::ui::Widget* optionalUpdate = nullptr;
    engine::ui::Widget* mandantoryUpdate = nullptr;

    enum class Stage {
        Waiting,
        OptionalUpdate,
        MandatoryUpdate,
        Ready,
        Leaving
    };
    Stage stage = Stage::Waiting;
    bool tapUsable = false;

    void Awake() override;
    void OnBootstrapInitialized() override;
    void CheckUpdate();
    void OnReady();
    void ShowMandatoryUpdate();
    void ShowOptionalUpdate();
    void HideOptionalUpdate();
    static std::string GetUpdateURL();
    void OnClickUpdate();
    void OnClickLater();
    void OnClickBG();

private:
    void Build(engine::ui::Widget& root);
    void SetTapUsable(bool usable);
};

// The start button's words: a phone is tapped; a desktop is clicked or its Enter pressed.
std::string StartButtonText(bool touchScreen);

}  // namespace Velkor
