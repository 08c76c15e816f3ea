// The dialogs and the back key: results, cancelled showings, the settings kept across a restart,
// and the back key taken by the front window first and by the quit question last.
#include "core/startup/device_settings.h"
#include "engine/audio/sound_player.h"
#include "engine/io/preferences.h"
#include "engine/ui/state_switch.h"
#include "engine/ui/toggle.h"
#include "screens/dialogs/controls_ui.h"
#include "screens/dialogs/house_advert_view.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/name_input_dialog.h"
#include "screens/dialogs/save_failure_notice.h"
#include "screens/dialogs/settings_ui.h"
#include "screens/kit/screen_hooks.h"
#include "screens/menu/main_menu_ui.h"
#include "services/ads/ads_manager.h"
#include "services/firebase/firebase_manager.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/full_disk.h"

#include <map>

namespace Velkor {
namespace {

using velkor::testing::ScreensTest;

// Puts the modal windows through their paces inside a started game, feeding them clicks, keys,
// typed text and controller buttons and reading back the window's fields, the returned task, the
// device settings or the stored profile. The windows are singletons, so they are fetched only once
// a start or restart has run. A showing hands its caller a task that completes when the window is
// answered. Tests that replace the screen hooks bind them after the start, and again after a
// restart when a new sound player has to be reached.
class Dialogs : public ScreensTest {};

TEST_F(Dialogs, AMessageBoxTakesItsButtonTextsFromItsArgumentsAndRefusesOtherUses) {
    ASSERT_TRUE(StartUp());
    struct Case {
        std::vector<std::string> args;
        bool shown;
        const char* ok;
        const char* cancel;
    };
    // One to three texts are accepted: the message, then the OK label, then the cancel label. A
    // label left out falls back to its default, so {"Hello", "Sure"} gives "Sure" and "Cancel".
    // None or four texts are refused.
    const Case cases[] = {
        {{"Hello"}, true, "OK", "Cancel"},
        {{"Hello", "Sure"}, true, "Sure", "Cancel"},
        {{"Hello", "Sure", "Never"}, true, "Sure", "Never"},
        {{}, false, "", ""},
        {{"a", "b", "c", "d"}, false, "", ""},
    };
    auto* box = MessageBox::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        engine::LogCapture log;
        auto answer = box->Show(c.args);
        Run(1);
        EXPECT_EQ(box->MainView().activeSelf(), c.shown);
        if (!c.shown) {
            // A refused call opens nothing and reports itself in the log, where the usage text
            // must be the last line. The returned task is not examined in these cases.
            ASSERT_FALSE(log.Lines().empty());
            EXPECT_NE(log.Lines().back().text.find("Message Box Usage"), std::string::npos);
            continue;
        }
        EXPECT_EQ(box->okButton->label().text(), c.ok);
        EXPECT_EQ(box->cancelButton->label().text(), c.cancel);
        Back();  // the back key is Cancel
        ASSERT_TRUE(answer.IsCompleted());
        // Cancel is an ordinary answer: the task completes with false. Result() throws only when a
        // showing is cancelled by another one, as the next test checks.
        EXPECT_FALSE(answer.Result());
        EXPECT_FALSE(box->MainView().activeSelf());
    }
}

TEST_F(Dialogs, ShowingAgainCancelsTheFirstCallersWaitAndTheSecondGetsTheAnswer) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(WaitForCover());
    auto* box = MessageBox::Instance();
    auto first = box->Show({"One?"});
    auto second = box->Show({"Two?"});
    Run(1);
    // The displaced caller must not wait for ever, so its task completes at once, but as
    // cancelled: IsCompleted() is true while Result() throws. A caller that may be displaced has
    // to expect that exception.
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_THROW(first.Result(), engine::TaskCancelled);
    EXPECT_EQ(box->message, "Two?");
    Click(box->okButton);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.Result());
}

// A save that does not reach the store is said once, while the retries go on quietly; after a
// save succeeded, the next failure is said again.
TEST_F(Dialogs, AFailedSaveIsToldOnceUntilASaveSucceedsAgain) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(WaitForCover());
    auto* firebase = FirebaseManager::Instance();
    // The real store is kept aside because the wrapper placed over it is a local object. The
    // pointer goes back at the end of the test, before the wrapper is destroyed.
    IRealtimeDatabase* real = firebase->database;
    velkor::testing::FullDisk disk(*real);
    firebase->database = &disk;
    auto* box = MessageBox::Instance();
    engine::LogCapture log;

    users().SaveUserDataAsync();
    Run(2);
    ASSERT_TRUE(box->showing());
    EXPECT_EQ(box->message, SaveFailureNotice::Text("database or disk is full"));
    // The buttons are swapped round in meaning here: the OK button carries the retry label and the
    // cancel button reads "OK". Dismissing the notice is therefore a click on cancelButton.
    EXPECT_EQ(box->okText, SaveFailureNotice::kRetryLabel);
    EXPECT_EQ(box->cancelText, "OK");
    Click(box->cancelButton);
    RunSeconds(12.0f);  // two more attempts fail, unannounced
    EXPECT_FALSE(box->showing());
    EXPECT_TRUE(users().saveFailure());

    disk.full = false;
    // Nobody asks for a save here. Six seconds are enough for the next quiet retry to come round,
    // and its success clears the failure, which lets the notice be shown again.
    RunSeconds(6.0f);
    EXPECT_FALSE(users().saveFailure());
    disk.full = true;
    users().SaveUserDataAsync();
    Run(2);
    EXPECT_TRUE(box->showing());
    // With the store back, retrying now saves at once instead of at the next quiet retry.
    disk.full = false;
    Click(box->okButton);
    // Two frames are far shorter than the wait for a quiet retry, so a failure cleared by now
    // shows that the click itself started the save.
    Run(2);
    EXPECT_FALSE(users().saveFailure());
    EXPECT_FALSE(box->showing());
    firebase->database = real;
}

TEST_F(Dialogs, ANameOfOnlySpacesCannotBeSubmitted) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(WaitForCover());
    struct Case {
        const char* typed;
        bool usable;
    };
    auto* names = NameInputDialog::Instance();
    for (const Case c : {Case{"", false}, Case{"   ", false}, Case{" Ace ", true}}) {
        SCOPED_TRACE(c.typed);
        auto answer = names->Show();
        Run(1);
        names->inputName->SetText(c.typed);
        // The edit handler is called directly with the same text, so the check does not depend on
        // whether SetText reports a change by itself.
        names->OnEditInputName(c.typed);
        EXPECT_EQ(names->okUsable, c.usable);
        EXPECT_EQ(names->okButton->interactable, c.usable);
        // The click is made in every case. On a disabled button it must do nothing, which shows in
        // the task staying incomplete.
        Click(names->okButton);
        Run(3);
        EXPECT_EQ(answer.IsCompleted(), c.usable);
        // A refused name leaves the dialog open, so it is cancelled here and the next case begins
        // with a showing of its own.
        if (!c.usable) names->OnClickCancel();
    }
    // Spaces count only in deciding whether the name is blank. An accepted name is stored as
    // typed, with its outer spaces.
    EXPECT_EQ(users().CurrentUser()->displayName.value_or(""), " Ace ");
}

TEST_F(Dialogs, TheSettingsChoicesAreStoredAndAppliedAgainAfterARestart) {
    engine::NullSoundPlayer sound;
    sound.AddClip("SFX_Click", {0.1f});
    ASSERT_TRUE(StartIn("NewMainMenu"));
    BindScreenHooks({&sound, nullptr, nullptr, nullptr, nullptr, nullptr, false, nullptr, nullptr});
    auto* menu = Screen<NewMainMenuUI>("NewMainMenuUI");
    Click(menu->topRight.settingsButton);
    auto* settings = SettingsUI::Instance();
    ASSERT_TRUE(settings->showing());
    EXPECT_EQ(settings->musicVolume, 100);
    settings->musicSlider->SetValue(0.0f);
    // Left on the focused slider takes a step of ten, as a keyboard player would move it.
    ui->SetFocus(settings->sfxSlider);
    // Six steps of ten take the volume from 100 to 40, and the player receives it as a fraction,
    // 40 / 100 = 0.4.
    for (int i = 0; i < 6; ++i) Press(engine::Key::Left);
    EXPECT_EQ(settings->sfxVolume, 40);
    EXPECT_FLOAT_EQ(sound.sfxVolume(), 0.4f) << "the effects' volume reaches the player at once";
    EXPECT_FLOAT_EQ(sound.lastVolume, 0.4f) << "the click that says so is played at the new volume";
    EXPECT_FLOAT_EQ(sound.musicLevel, 0.0f);
    Click(settings->vibrationToggle);
    Click(settings->colorBlindToggle);
    // The left third of the switch is "Low".
    ui->Layout();
    const auto r = settings->graphicQualitySwitch->computedRect();
    // The switch has three equal parts, so a sixth of its width is the middle of the first. With a
    // width of 300 the pointer lands at 50, inside 0 to 100. The rectangle is only current after
    // the layout pass above.
    const glm::vec2 low{r.min.x + r.size().x / 6, r.center().y};
    ui->HandleEvent(velkor::testing::PointerAt(engine::InputEvent::Type::MouseDown, low));
    ui->HandleEvent(velkor::testing::PointerAt(engine::InputEvent::Type::MouseUp, low));
    Run(1);
    EXPECT_EQ(settings->quality, 0);
    EXPECT_TRUE(sound.musicMuted());
    Click(settings->okButton);
    EXPECT_FALSE(settings->showing());

    // A new player has heard nothing of the earlier changes, so whatever volume or mute it shows
    // after the restart can only come from the stored settings.
    engine::NullSoundPlayer fresh;
    ASSERT_TRUE(Restart());
    BindScreenHooks({&fresh, nullptr, nullptr, nullptr, nullptr, nullptr, false, nullptr, nullptr});
    EXPECT_TRUE(fresh.musicMuted()) << "the stored volume of 0 is applied at start-up";
    EXPECT_FLOAT_EQ(fresh.sfxVolume(), 0.4f);
    EXPECT_FALSE(fresh.sfxMuted());
    EXPECT_TRUE(DeviceSettings::Current().muteMusic);
    EXPECT_TRUE(DeviceSettings::Current().colorBlindAid);
    EXPECT_FALSE(DeviceSettings::Current().vibrationEnabled);
    EXPECT_EQ(DeviceSettings::Current().graphicQuality, GraphicQuality::Low);
    (void)SettingsUI::Instance()->Show();
    Run(1);
    // The window's own controls must also start from the stored values; otherwise confirming the
    // window could write something other than what the player chose.
    EXPECT_EQ(SettingsUI::Instance()->musicSlider->value(), 0.0f);
    EXPECT_EQ(SettingsUI::Instance()->sfxSlider->value(), 40.0f);
    EXPECT_FALSE(SettingsUI::Instance()->vibrationToggle->isOn());
    EXPECT_TRUE(SettingsUI::Instance()->colorBlindToggle->isOn());
    EXPECT_EQ(SettingsUI::Instance()->graphicQualitySwitch->index(), 0);
}

TEST_F(Dialogs, TheControlsWindowRebindsAKeyRefusesATakenOneAndKeepsItAfterARestart) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    Click(Screen<NewMainMenuUI>("NewMainMenuUI")->topRight.settingsButton);
    Click(SettingsUI::Instance()->controlsButton);
    auto* controls = ControlsUI::Instance();
    ASSERT_TRUE(controls->showing());
    // The window's buttons are indexed by the numeric value of the action, so the order of the
    // enum and the order of the buttons have to agree.
    const auto capture = static_cast<std::size_t>(ControlAction::Capture);
    const auto skill = static_cast<std::size_t>(ControlAction::Skill);
    EXPECT_EQ(controls->bindingButtons[capture]->label().text(), "Space");
    Click(controls->bindingButtons[capture]);
    EXPECT_EQ(controls->bindingButtons[capture]->label().text(), "Press a key");
    Press(engine::Key::Q);
    EXPECT_EQ(controls->bindingButtons[capture]->label().text(), "Q");
    EXPECT_EQ(controls->noticeText, "");
    Click(controls->bindingButtons[skill]);
    // Q was given to the capture action just above, so this second use is a conflict. The notice
    // names the action that holds the key, and neither binding changes.
    Press(engine::Key::Q);
    EXPECT_EQ(controls->noticeText, "Q is already Capture and shoot");
    EXPECT_EQ(controls->bindingButtons[skill]->label().text(), "E") << "refused: the skill keeps its key";
    Click(controls->bindingButtons[skill]);
    Back();  // the back key while it listens lets the binding be
    EXPECT_TRUE(controls->showing());
    EXPECT_EQ(ControlBindings::Current().KeyFor(ControlAction::Skill), engine::Key::E);
    // The controller's buttons, in the same window.
    controls->deviceSwitch->SetIndex(1);
    EXPECT_TRUE(controls->controller);
    Click(controls->bindingButtons[skill]);
    ui->HandleEvent(velkor::testing::PadDown(engine::PadButton::North));
    Run(1);
    EXPECT_EQ(controls->bindingButtons[skill]->label().text(), "(Y)");
    Click(controls->okButton);
    EXPECT_FALSE(controls->showing());

    ASSERT_TRUE(Restart());
    EXPECT_EQ(ControlBindings::Current().KeyFor(ControlAction::Capture), engine::Key::Q) << "stored";
    EXPECT_EQ(ControlBindings::Current().PadFor(ControlAction::Skill), engine::PadButton::North);
    Bootstrap::Instance()->LoadScene("NewMainMenu");
    ASSERT_TRUE(WaitForScene("NewMainMenu"));
    (void)ControlsUI::Instance()->Show();
    Run(2);
    ASSERT_TRUE(ControlsUI::Instance()->showing());
    Click(ControlsUI::Instance()->resetButton);
    // One reset restores both devices: the key rebound on the keyboard page and the button rebound
    // on the controller page return to their defaults together.
    EXPECT_EQ(ControlBindings::Current().KeyFor(ControlAction::Capture), engine::Key::Space);
    EXPECT_EQ(ControlBindings::Current().PadFor(ControlAction::Skill), engine::PadButton::RightShoulder);
}

TEST_F(Dialogs, AnOlderStoredMuteStartsItsVolumeAtZero) {
    // The flag has to be in the preferences before the start, which is when the settings are read.
    // Only the effects are muted, so the music keeps its full volume.
    engine::Preferences::Shared().SetInt(SettingsUI::MuteSfxKey, 1);
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(DeviceSettings::Current().sfxVolume, 0);
    EXPECT_EQ(DeviceSettings::Current().musicVolume, 100);
}

TEST_F(Dialogs, AStoredQualityPastTheSwitchKeepsTheSwitchWhereItWasButStartUpStillAppliesIt) {
    engine::Preferences::Shared().SetInt(SettingsUI::GraphicQualityKey, 3);
    int applied = -1;
    ASSERT_TRUE(StartUp());
    BindScreenHooks({nullptr, nullptr, [&](int level) { applied = level; }, nullptr, nullptr, nullptr, false, nullptr, nullptr});
    // The start value of -1 shows that the hook really ran, and it gets the stored 3 unchanged
    // although the switch has no such position.
    EXPECT_EQ(applied, 3);
    auto* settings = SettingsUI::Instance();
    // The switch is put on 1 and not 0, so that leaving it alone can be told from falling back to
    // the first position.
    settings->graphicQualitySwitch->SetIndex(1, false);
    settings->quality = 1;
    (void)settings->Show();
    Run(1);
    EXPECT_EQ(settings->graphicQualitySwitch->index(), 1);
}

TEST_F(Dialogs, TheBackKeyClosesTheFrontWindowFirstAndAsksTheQuitQuestionLast) {
    int quits = 0;
    ASSERT_TRUE(StartIn("NewMainMenu"));
    // The quit hook only counts, so the test can go through the question several times and see
    // that nothing but a click on Yes calls it.
    BindScreenHooks({nullptr, nullptr, nullptr, nullptr, [&] { ++quits; }, nullptr, false, nullptr, nullptr});
    auto* settings = SettingsUI::Instance();
    auto* names = NameInputDialog::Instance();
    auto* box = MessageBox::Instance();
    Click(Screen<NewMainMenuUI>("NewMainMenuUI")->topRight.settingsButton);
    ASSERT_TRUE(settings->changeNameUsable) << "a new player has no name yet";
    Click(settings->changeUserNameButton);
    ASSERT_TRUE(names->showing());
    Back();
    EXPECT_FALSE(names->showing()) << "the name input was in front";
    EXPECT_TRUE(settings->showing());
    Back();
    EXPECT_FALSE(settings->showing()) << "the back key in settings confirms like OK";
    EXPECT_FALSE(box->showing());
    Back();
    ASSERT_TRUE(box->showing()) << "with no window open, the scene asks whether to quit";
    EXPECT_EQ(box->message, "Quit Velkor?");
    EXPECT_EQ(box->okText, "Yes");
    Back();
    EXPECT_FALSE(box->showing());
    EXPECT_EQ(quits, 0) << "the back key on the question is No";
    Back();
    ASSERT_TRUE(box->showing());
    Press(engine::Key::Enter);  // No has the focus
    EXPECT_FALSE(box->showing());
    EXPECT_EQ(quits, 0) << "Enter on the question at once is No";
    Back();
    ASSERT_TRUE(box->showing());
    Click(box->okButton);
    EXPECT_EQ(quits, 1);
}

TEST_F(Dialogs, TheControllersEastButtonIsTheBackKey) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    (void)SettingsUI::Instance()->Show();
    Run(1);
    const auto e = velkor::testing::PadDown(engine::PadButton::East);
    EXPECT_TRUE(IsBackKey(e));
    // The interface is offered the event first, and the back key handler gets it only if no widget
    // took it.
    if (!ui->HandleEvent(e)) HandleBackKeyEvent(e);
    Run(1);
    EXPECT_FALSE(SettingsUI::Instance()->showing());
}

TEST_F(Dialogs, TheTrophyRoadAndCharacterScreensGoBackToTheMainMenu) {
    for (const char* scene : {"TrophyRoad", "New_Upgrade"}) {
        SCOPED_TRACE(scene);
        // Each screen gets a fresh start, so the second does not depend on where the first one
        // ended.
        ASSERT_TRUE(Restart());
        Bootstrap::Instance()->LoadScene(scene);
        ASSERT_TRUE(WaitForScene(scene));
        Back();
        EXPECT_TRUE(WaitForScene("NewMainMenu"));
        EXPECT_FALSE(MessageBox::Instance()->showing());
    }
}

TEST_F(Dialogs, ANameTypedAsDeviceTextIsStoredAndTheTextInputIsOnOnlyWhileTheFieldHasTheFocus) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    auto* settings = SettingsUI::Instance();
    auto* names = NameInputDialog::Instance();
    Click(Screen<NewMainMenuUI>("NewMainMenuUI")->topRight.settingsButton);
    EXPECT_EQ(ui->TextTarget(), nullptr);
    Click(settings->changeUserNameButton);
    Run(2);
    ASSERT_TRUE(names->showing());
    EXPECT_EQ(ui->TextTarget(), names->inputName) << "the field has the focus as the dialog opens";
    // The text arrives one character at a time as text events, not key presses, and the space must
    // be kept as part of the name.
    for (const char* typed : {"N", "o", "v", "a", " ", "7"}) ui->HandleEvent(velkor::testing::Typed(typed));
    Press(engine::Key::Enter);
    Run(5);
    EXPECT_FALSE(names->showing());
    EXPECT_EQ(ui->TextTarget(), nullptr);
    (void)StoredProfileAfterRestart();  // the game starts again on the same store
    EXPECT_EQ(users().CurrentUser()->displayName.value_or(""), "Nova 7");
}

TEST_F(Dialogs, ARewardedAdvertShowsTheHouseAdvertWithItsCountdownForItsLength) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    auto* view = Screen<HouseAdvertView>("HouseAdvert");
    ASSERT_NE(view, nullptr);
    auto* ads = AdsManager::Instance();
    // If the advert is not ready yet, the comma expression runs two seconds of the game and then
    // asks again, so the test passes with or without a loading delay.
    ASSERT_TRUE(ads->IsReady(AdsUnitId::CoinCharge, true) || (RunSeconds(2.0f), ads->IsReady(AdsUnitId::CoinCharge, false)));
    EXPECT_FALSE(view->shown);
    auto watched = ads->Show(AdsUnitId::CoinCharge);
    Run(2);
    ASSERT_TRUE(view->shown);
    const int length = int(ads->adMobManager().network().settings().advertSeconds);
    EXPECT_EQ(view->secondsLeft, length);
    EXPECT_TRUE(view->panel->active);
    RunSeconds(2.0f);
    EXPECT_EQ(view->secondsLeft, length - 2);
    EXPECT_FALSE(watched.IsCompleted());
    // Two seconds have already gone, so running the full length again ends safely past the
    // advert's end. The task then completes with true, meaning it was watched through.
    RunSeconds(float(length));
    ASSERT_TRUE(watched.IsCompleted());
    EXPECT_TRUE(watched.Result());
    EXPECT_FALSE(view->shown);
    EXPECT_FALSE(view->panel->active);
}

TEST_F(Dialogs, VibrationShowsOnlyWhereSomethingCanRumbleAndADesktopHasNoStoreLinks) {
    ASSERT_TRUE(StartIn("NewMainMenu"));
    auto* settings = SettingsUI::Instance();
    struct Case {
        bool pad, desktop;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::to_string(c.pad) + std::to_string(c.desktop));
        ScreenHooks hooks;
        // The flag is captured by value, because the loop's case lasts for one pass while the
        // bound hook may be called later.
        hooks.canRumble = [pad = c.pad] { return pad; };
        hooks.desktop = c.desktop;
        BindScreenHooks(hooks);
        (void)settings->Show();
        Run(2);
        // The two rules are independent: the vibration row follows whether something can rumble,
        // and the links row follows only the platform. The middle case, a desktop with a pad,
        // tells them apart.
        EXPECT_EQ(settings->vibrationShown, c.pad);
        EXPECT_EQ(settings->vibrationRow->active, c.pad);
        EXPECT_EQ(settings->linksRow->active, !c.desktop);
        settings->OnClickOK();
        Run(2);
    }
}

}  // namespace
}  // namespace Velkor
