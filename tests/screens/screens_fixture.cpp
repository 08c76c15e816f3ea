/*
 * Drives the game and an interface together, frame by frame, for tests of the screens. Each step
 * in Run advances the application first, then updates and lays out the interface, so widgets
 * follow the state the game has just reached. The waiting helpers poll through Run, and the input
 * helpers send events to the interface and then run one frame for the effects to land. The
 * interface is registered as the current one for the fixture's whole life.
 */
#include "tests/screens/screens_fixture.h"

#include "core/json/json_form.h"
#include "presentation/shown_game.h"
#include "screens/dialogs/escape_key.h"
#include "store/sqlite/json_tree_store.h"
#include "store/tree/database_path.h"

namespace velkor::testing {

ScreensTest::ScreensTest(glm::vec2 screen) : StartUpTest(Velkor::ShownGameDressing()), ui(std::make_unique<engine::ui::UiRoot>(device)) {
    ui->SetScreen(screen);
    engine::ui::SetCurrentUi(ui.get());
}

ScreensTest::~ScreensTest() {
    // The game goes down while the interface is still registered; the pointer is cleared before
    // `ui` is destroyed, so it is not left dangling.
    ShutDown();
    engine::ui::SetCurrentUi(nullptr);
}

void ScreensTest::Run(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) {
        app.RunFrames(1, frameTime);
        ui->Update(frameTime);
        ui->Layout();
    }
}

std::string ScreensTest::ActiveScene() { return engine::Application::Current().scenes().GetActiveScene().name; }

bool ScreensTest::WaitForScene(const std::string& name, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Run(1);
        auto* cover = Velkor::Bootstrap::Instance() ? Velkor::Bootstrap::Instance()->loadingUI : nullptr;
        // A missing cover counts as not ready, so the scene's name alone is not enough.
        if (ActiveScene() == name && cover && !cover->visible()) return true;
    }
    return false;
}

bool ScreensTest::WaitForCover(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        auto* cover = Velkor::Bootstrap::Instance() ? Velkor::Bootstrap::Instance()->loadingUI : nullptr;
        if (cover && !cover->visible()) return true;
        Run(1);
    }
    return false;
}

bool ScreensTest::StartIn(const std::string& scene, const std::string& extra) {
    if (!StartUp()) return false;
    Velkor::Bootstrap::Instance()->LoadScene(scene, extra);
    return WaitForScene(scene);
}

void ScreensTest::Click(const engine::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    ui->Layout();
    ASSERT_TRUE(widget->ActiveInHierarchy()) << widget->name() << " is not on screen";
    const glm::vec2 at = widget->computedRect().center();
    ui->HandleEvent(PointerAt(engine::InputEvent::Type::MouseMove, at));
    ui->HandleEvent(PointerAt(engine::InputEvent::Type::MouseDown, at));
    ui->HandleEvent(PointerAt(engine::InputEvent::Type::MouseUp, at));
    Run(1);
}

void ScreensTest::Tap(const engine::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    // Layout runs first so that the centre comes from current positions.
    ui->Layout();
    const glm::vec2 at = widget->computedRect().center();
    ui->HandleEvent(PointerAt(engine::InputEvent::Type::TouchDown, at, 3));
    ui->HandleEvent(PointerAt(engine::InputEvent::Type::TouchUp, at, 3));
    Run(1);
}

void ScreensTest::Press(engine::Key key) {
    ui->HandleEvent(KeyDown(key));
    Run(1);
}

void ScreensTest::Back() {
    const auto e = KeyDown(engine::Key::Escape);
    if (!ui->HandleEvent(e)) Velkor::HandleBackKeyEvent(e);
    Run(1);
}

nlohmann::json ScreensTest::StoredProfileAfterRestart() {
    ShutDown();
    nlohmann::json profile;
    {
        // The store lives in its own block so that it is closed before Restart starts the game on
        // the same data.
        Velkor::JsonTreeStore store(cloudFile());
        auto uid = nlohmann::json::parse(store.GetMeta("auth.current_user").value())["userId"].get<std::string>();
        profile = store.Get(Velkor::DatabasePath::Parse("user_data/v1/" + uid + "/basic"));
    }
    EXPECT_TRUE(Restart());
    return profile;
}

}  // namespace velkor::testing
