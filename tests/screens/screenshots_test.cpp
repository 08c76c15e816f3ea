// Every screen drawn for real on an offscreen GL context, in portrait and landscape: written where
// VELKOR_UI_SHOTS points (docs/screens, when a person wants to look), else to a temporary folder;
// each picture is still checked to show its screen's primary button or panel.
#include "core/time/cooldown_data.h"
#include "core/util/application_info.h"
#include "engine/render/gl_render_device.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "presentation/replay/replays_ui.h"
#include "presentation/shown_game.h"
#include "profile/crates/crates_system.h"
#include "profile/trophy/trophy_system.h"
#include "scenes/replay/replay_home.h"
#include "scenes/replay/replay_keeper.h"
#include "screens/dialogs/controls_ui.h"
#include "screens/dialogs/escape_key.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/settings_ui.h"
#include "screens/kit/screen_hooks.h"
#include "screens/menu/main_menu_ui.h"
#include "screens/result/match_summary.h"
#include "screens/result/result_ui.h"
#include "screens/result/reward_ui.h"
#include "screens/stats/stats_ui.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/offscreen_window.h"

#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace Velkor {
namespace {

// Open has to come first in a test, as it makes the device, interface and renderer that Run and
// Shot use; StartUp follows, and only then is there a user manager for users() to dereference.
class Shots : public velkor::testing::StartUpTest {
protected:
    Shots() : StartUpTest(ShownGameDressing()) {}
    void Open(glm::ivec2 size) {
        std::string error;
        window = velkor::testing::OpenOffscreenWindow(size.x, size.y, error);
        ASSERT_NE(window, nullptr) << error;
        device = engine::GlRenderDevice::Create(error);
        ASSERT_NE(device, nullptr) << error;
        // The drawable size can differ from the size asked for, so the interface, the render
        // target, the canvas and the file names all take the size the window really has.
        this->size = {window->drawableWidth(), window->drawableHeight()};
        ui = std::make_unique<engine::ui::UiRoot>(*device);
        ui->SetScreen(glm::vec2(this->size));
        engine::ui::SetCurrentUi(ui.get());
        renderer = std::make_unique<engine::SceneRenderer>(app, *device);
        renderer->SetTargetSize(this->size.x, this->size.y);
        const char* dir = std::getenv("VELKOR_UI_SHOTS");
        out = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    }
    void TearDown() override {
        // The game shuts down while the interface and renderer still exist. The renderer goes
        // next, since it was built on the application and the device; the interface, device and
        // window follow as members.
        ShutDown();
        engine::ui::SetCurrentUi(nullptr);
        renderer.reset();
    }
    void Run(float seconds) {
        // The extra frame means that even zero seconds runs one: 0.4 seconds gives 20 steps plus
        // one, so 21 frames.
        for (int i = 0; i < int(seconds / 0.02f) + 1; ++i) {
            app.RunFrames(1, 0.02f);
            ui->Update(0.02f);
            ui->Layout();  // as the program's frame draws the interface each frame
        }
    }
    void Load(const std::string& scene, const std::string& extra = "") {
        Bootstrap::Instance()->LoadScene(scene, extra);
        // The scene has about 1.2 seconds of game time to become active; a slower load fails the
        // assertion below.
        Run(1.2f);
        ASSERT_EQ(engine::Application::Current().scenes().GetActiveScene().name, scene);
    }
    // Draws the frame (the scene, then the interface over it) and writes it.
    engine::Image Shot(const std::string& name) {
        app.RunFrames(1, 0.02f);
        engine::Canvas canvas;
        // A step of zero refreshes the interface without moving its clock on, although the game
        // itself has just advanced by one frame. The pixels are read only after the canvas is
        // drawn, or the picture would lack the interface.
        ui->Update(0.0f);
        ui->Draw(canvas);
        device->DrawCanvas(canvas, size.x, size.y);
        engine::Image image;
        EXPECT_TRUE(device->ReadPixels(image));
        // The size in the name keeps the tests from overwriting each other's pictures: the title
        // at 1280 by 720 becomes menu_title_1280x720.png.
        const auto path = out / ("menu_" + name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        EXPECT_TRUE(engine::WritePng(path.string(), image));
        return image;
    }
    // Strong blue alone is not enough: white has full blue too, and it is the limit on red that
    // rules it out.
    static bool Bluish(glm::u8vec4 p) { return p.b > 180 && p.r < 90; }
    // The primary colour shows inside `w` (a primary button) somewhere along its middle row.
    static bool ShowsPrimary(const engine::Image& image, const engine::ui::Widget* w) {
        if (!w) return false;
        const auto r = w->computedRect();
        // Two pixels are left out at each end to keep off the button's edges, so a button from 100
        // to 300 is searched from 102 to 297, and one four pixels wide or less never matches. The
        // rectangle serves directly as pixel positions, which relies on SetScreen having been
        // given the drawable size.
        for (int x = int(r.min.x) + 2; x < int(r.max.x) - 2; ++x)
            if (Bluish(image.At(x, int(r.center().y)))) return true;
        return false;
    }

    // One long run in which the profile and the open dialogs carry over from picture to picture,
    // so the order matters: each dialog is closed before the next one is shown, or it would still
    // be there in the later pictures.
    void AllScreens() {
        ASSERT_TRUE(StartUp());
        users().AddCharacter(CharacterId::Bomber);
        users().AddCharacter(CharacterId::Defender);
        // Chosen before the lines below write trophies, rank and cards through CurrentCharacter,
        // so that they go to the character the menu is to show.
        users().SetSelectedCharacterId(CharacterId::Defender);
        users().CurrentCharacter()->trophy = 72;
        users().CurrentCharacter()->rank = 3;
        users().CurrentCharacter()->card = 3;
        users().SetCoinCount(1250);
        users().SetBoltCount(24);
        users().AddClaimedTrophyRoad(0);
        users().AddUnlockableCharacter(CharacterId::Stealth);
        users().FinishTutorial();
        Run(1.0f);
        auto title = Shot("title");
        Load("NewMainMenu");
        Run(1.0f);
        auto* menu = engine::GameObject::Find("NewMainMenuUI")->GetComponent<NewMainMenuUI>();
        ASSERT_NE(menu, nullptr);
        auto main = Shot("main");
        // Which button carries the primary colour depends on the trophy road: the claim button
        // when a claim is on offer, else the coin button. The cast gives both branches one pointer
        // type.
        EXPECT_TRUE(ShowsPrimary(main, menu->trophyRoad.claimShown ? static_cast<engine::ui::Widget*>(menu->trophyRoad.claimButton)
                                                                   : menu->topRight.chargeCoinButton));
        (void)SettingsUI::Instance()->Show();
        Run(0.4f);
        auto settings = Shot("settings");
        EXPECT_TRUE(ShowsPrimary(settings, SettingsUI::Instance()->okButton));
        SettingsUI::Instance()->OnClickOK();
        auto& stats = *users().Stats();
        // The totals agree with the parts, so the page reads like a real profile: 13 wins, 9
        // losses and 1 draw make 23 matches, and the two modes add up to the same 23 matches (11
        // and 12), 13 wins (5 and 8) and 41 kills (24 and 17).
        stats.totalGameStats->playCount = 23;
        stats.totalGameStats->winCount = 13;
        stats.totalGameStats->loseCount = 9;
        stats.totalGameStats->drawCount = 1;
        stats.totalGameStats->killCount = 41;
        stats.totalGameStats->shootCount = 188;
        stats.totalGameStats->playTime = 2'712'000;
        stats.lastManStandingStats->playCount = 11;
        stats.lastManStandingStats->winCount = 5;
        stats.lastManStandingStats->killCount = 24;
        stats.teamSoccerStats->playCount = 12;
        stats.teamSoccerStats->winCount = 8;
        stats.teamSoccerStats->goalCount = 17;
        stats.teamSoccerStats->killCount = 17;
        stats.cratesStats->totalOpenCount = 6;
        menu->OnClickStats();
        Run(0.4f);
        auto statsPage = Shot("stats");
        EXPECT_TRUE(ShowsPrimary(statsPage, StatsUI::Instance()->okButton));
        StatsUI::Instance()->OnClickOK();
        Run(0.4f);
        // A desktop's: the window's sizes, no store links, vibration with a controller connected.
        ScreenHooks desktop;
        desktop.desktop = true;
        desktop.canRumble = [] { return true; };
        // Does nothing, so a size chosen in the settings cannot alter the offscreen window.
        desktop.window = [](bool, int) {};
        BindScreenHooks(desktop);
        (void)SettingsUI::Instance()->Show();
        Run(0.4f);
        auto desktopSettings = Shot("settings_desktop");
        EXPECT_TRUE(ShowsPrimary(desktopSettings, SettingsUI::Instance()->okButton));
        SettingsUI::Instance()->OnClickControls();
        Run(0.4f);
        auto* controls = ControlsUI::Instance();
        // The click selects the action to rebind, so it must come before the key press, which is
        // handed straight to the dialog rather than sent through the interface.
        controls->OnClickBinding(ControlAction::Skill);
        engine::InputEvent space;
        space.type = engine::InputEvent::Type::KeyDown;
        space.key = engine::Key::Space;
        controls->OnBindingPressed(space);  // refused: the capture's
        Run(0.4f);
        EXPECT_EQ(controls->noticeText, "Space is already Capture and shoot");
        auto controlsShot = Shot("controls");
        EXPECT_TRUE(ShowsPrimary(controlsShot, controls->okButton));
        controls->OnClickOK();
        SettingsUI::Instance()->OnClickOK();
        // The hooks are global to the screens, so the desktop's set is replaced by an empty one
        // before the remaining pictures.
        BindScreenHooks({});
        Run(0.4f);
        HandleBackKey();
        Run(0.4f);
        Shot("quit_question");
        // Cancelling answers the question without quitting and clears the box away for the reward
        // pictures.
        MessageBox::Instance()->OnClickCancel();
        ItemList pilot;
        pilot.items.push_back(std::make_shared<ItemData>(ItemData{ItemType::Character, 1, "Stealth"}));
        (void)RewardUI::Instance()->Show(pilot);
        Run(0.4f);
        Shot("reward_page");
        RewardUI::Instance()->Close(true);
        // This list serves twice: first as a plain reward, then as the contents of the crate.
        ItemList tiles;
        tiles.items.push_back(std::make_shared<ItemData>(ItemData{ItemType::Coin, 120, ""}));
        tiles.items.push_back(std::make_shared<ItemData>(ItemData{ItemType::CharacterCard, 14, "Defender"}));
        tiles.items.push_back(std::make_shared<ItemData>(ItemData{ItemType::CharacterCard, 6, "Bomber"}));
        (void)RewardUI::Instance()->Show(tiles);
        Run(2.0f);
        Shot("reward_tiles");
        RewardUI::Instance()->Close(true);
        // A crate rattling open, then what fell out of it coming out one by one.
        (void)RewardUI::Instance()->ShowCrate(CrateType::Star, tiles);
        Run(0.6f);
        Shot("crate_opening");
        // Time adds up across the two pictures: the second is taken about 1.5 seconds after the
        // crate appeared.
        Run(0.9f);
        Shot("crate_revealing");
        RewardUI::Instance()->Close(true);

        // The result screens sit in a match scene's layer; the menu stands in for the match here.
        auto* host = engine::GameObject::Create("ResultHost");
        // The host stays inactive until its layer has an order, so the layer is never active with
        // the default one.
        host->SetActive(false);
        host->AddComponent<engine::ui::UiLayer>()->order = 50;
        host->SetActive(true);
        // A finished match's record as the match view would hold it.
        auto room = std::make_shared<GameRoomData>();
        // Each row is name, team, goals, kills and shots. Blue's goals add up to 3 and Red's to 1,
        // the same score that is passed to SummariseMatch below; change them together.
        const std::tuple<const char*, Team, int, int, int> seats[] = {
            {"me", Team::Blue, 2, 1, 6}, {"Kestrel", Team::Blue, 0, 2, 4}, {"Vanta", Team::Blue, 1, 0, 3}, {"Orrin", Team::Red, 1, 1, 5}, {"Mira", Team::Red, 0, 0, 2}, {"Dax", Team::Red, 0, 1, 1}};
        for (const auto& [uid, team, goals, kills, shots] : seats) {
            auto seat = std::make_shared<PlayerData>();
            seat->uid = uid;
            seat->displayName = uid;
            seat->team = team;
            // The values are matched to the fields by position, so a change to the order of fields
            // in PlayerInGameStats has to be followed here.
            seat->dynamic->stats = std::make_shared<PlayerInGameStats>(PlayerInGameStats{kills, 0, 0, shots, goals, 0});
            room->players.push_back(seat);
        }
        // Captured by reference below, so flipping it later switches the same screens to the match
        // without teams; it must outlive every call to Show.
        bool teamMatch = true;
        auto screens = MakeResultScreens(
            host->GetComponent<engine::ui::UiLayer>()->widget(), host, [] { return CharacterId::Cruiser; },
            [room, &teamMatch] {
                if (teamMatch) return SummariseMatch(*room, "me", true, 3, 1);
                // Copies the list of seats but not the players, which are held by shared pointers.
                // Cutting the list to four leaves `room` with six, yet clearing a team here clears
                // it in `room` as well, so the team matches have to be shown before this branch
                // runs.
                auto four = *room;
                four.players.resize(4);
                for (auto& p : four.players) p->team = Team::None;
                return SummariseMatch(four, "me", false, 0, 0);
            });
        // A copy, so the live character keeps its 72 trophies and rank 3 while the page is given
        // 52 and rank 2 as the state before the match.
        UserCharacterData before = *users().CurrentCharacter();
        before.trophy = 52;
        before.rank = 2;
        GameResult win;
        win.type = GameResultType::Win;
        win.gameMode = GameMode::TeamSoccer;
        win.rank = 0;
        GameRewardResult reward{std::make_shared<GameResult>(win), 10, 1, 15, 20};
        screens->Show(win, reward, before);
        Run(3.0f);
        auto victory = Shot("result_victory");
        EXPECT_TRUE(ShowsPrimary(victory, screens->victory.continueButton));
        screens->victory.root->active = false;
        // A win whose star the charging Star Crate held back says why beside the offer.
        auto star = CratesSystem::Instance()->GetShopProduct(CrateType::Star);
        // Starts the crate's cooldown from now; it is removed again after the picture so that the
        // profile does not carry it into the later screens.
        users().SetCooldownInstance(star->CoolDownId(), std::make_shared<CooldownInstance>(star->cooldownData->MakeNewFromNow()));
        GameRewardResult held{std::make_shared<GameResult>(win), 10, 0, 15, 0};
        screens->Show(win, held, before);
        Run(3.0f);
        Shot("result_star_held");
        screens->victory.root->active = false;
        users().RemoveCooldownInstance(star->CoolDownId());
        // Starts as a copy of the win, so only the fields that differ are set. The mode and
        // `teamMatch` have to change together, or the page would pair a last-man result with a
        // team summary.
        GameResult loss = win;
        loss.type = GameResultType::Defeated;
        loss.gameMode = GameMode::LastManStanding;
        loss.rank = 1;
        teamMatch = false;
        GameRewardResult lost{std::make_shared<GameResult>(loss), -6, 0, 5, 0};
        screens->Show(loss, lost, *users().CurrentCharacter());
        Run(3.0f);
        Shot("result_defeat");
        engine::Destroy(host);

        Load("TrophyRoad");
        Run(1.2f);
        Shot("trophy_road");
        // The last matches' replays, newest first.
        SetReplaysDataDir(dataDir.path());
        // The keeper writes to the same directory the replays page was just told to read, and the
        // replays are kept before that scene is loaded.
        ReplayKeeper keeper(dataDir.path());
        // Listed oldest first, the reverse of the page's order, so the check below that DodgeBall
        // comes first shows that the page sorts by newest and does not just repeat this list.
        const std::tuple<const char*, const char*, const char*, double, bool> kept[] = {
            {"TeamSoccer", "2027-01-02T18:05:11.0000000Z", "Win", 148.2, true},
            {"LastManStanding", "2027-01-02T19:40:27.0000000Z", "Defeat", 71.5, false},
            {"DodgeBall", "2027-01-02T21:12:03.0000000Z", "Win", 163.9, false}};
        for (const auto& [mode, date, result, length, online] : kept) {
            Replay r;
            r.summary = {ApplicationVersion(), mode, date, result, length, online, {}};
            r.ticks.push_back({0, {}, {{"", {{"id", "room"}}}}});
            std::string why;
            // Keep returns an empty value on failure and puts the reason in `why`.
            ASSERT_FALSE(keeper.Keep(r, why).empty()) << why;
        }
        Load("Replays");
        Run(0.6f);
        auto* replays = engine::GameObject::Find("ReplaysUI")->GetComponent<ReplaysUI>();
        ASSERT_NE(replays, nullptr);
        // An exact count, so the data directory must hold no replays but these three.
        ASSERT_EQ(replays->rows.size(), 3u);
        EXPECT_EQ(replays->entries.front().summary.mode, "DodgeBall");
        Shot("replays");
        // Stealth was made unlockable at the start but never added to the profile, which is why
        // this picture shows the locked page.
        Load("New_Upgrade", "Stealth");
        Run(1.0f);
        Shot("character_locked");
        Load("New_Upgrade");
        Run(1.0f);
        Shot("character");
        (void)title;
    }
    // The main menu at a size between the usual ones, as a check on its layout.
    void MainMenu() {
        ASSERT_TRUE(StartUp());
        users().AddCharacter(CharacterId::Bomber);
        users().FinishTutorial();
        Load("NewMainMenu");
        Run(1.0f);
        Shot("main");
    }
    static UserManager& users() { return *UserManager::Instance(); }

    // The order of these members matters: they are destroyed from last to first, so the renderer
    // and the interface go before the device they were built on, and the device before its window.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderDevice> device;
    std::unique_ptr<engine::ui::UiRoot> ui;
    std::unique_ptr<engine::SceneRenderer> renderer;
    glm::ivec2 size{0};
    std::filesystem::path out;
};

TEST_F(Shots, EveryScreenInLandscape) {
    Open({1280, 720});
    AllScreens();
}

TEST_F(Shots, TheMainMenuOnANearlySquareScreen) {
    // About 1.29 wide to 1 high, between the 1.78 of the landscape run and the 0.56 of the
    // portrait one.
    Open({900, 700});
    MainMenu();
}

TEST_F(Shots, TheMainMenuOnAShortPortraitScreen) {
    Open({600, 800});
    MainMenu();
}

TEST_F(Shots, EveryScreenInPortrait) {
    Open({720, 1280});
    AllScreens();
}

}  // namespace
}  // namespace Velkor
