#pragma once

#include "core/startup/bootstrap.h"
#include "engine/render/render_device.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "profile/user/user_manager.h"
#include "tests/engine/ui/ui_events.h"
#include "tests/support/startup_fixture.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace velkor::testing {

// The game's real start-up with an interface on the null device set as the application's, driven
// through device events the way the program's frame does.
class ScreensTest : public StartUpTest {
protected:
    explicit ScreensTest(glm::vec2 screen = {1280, 720});
    ~ScreensTest() override;

    // Frames of the game and the interface together.
    void Run(int frames, float frameTime = 0.02f);
    void RunSeconds(float seconds) { Run(static_cast<int>(seconds / 0.02f) + 1); }
    // Runs frames until the active scene is `name` and its screens have started.
    bool WaitForScene(const std::string& name, int maxFrames = 400);
    // Runs frames until the loading cover is gone (it takes the pointer while it shows).
    bool WaitForCover(int maxFrames = 200);
    // Starts up and loads `scene` (for tests that begin past the title).
    bool StartIn(const std::string& scene, const std::string& extra = "");

    // A real click (mouse down and up) on the middle of the widget as laid out now.
    void Click(const engine::ui::Widget* widget);
    void Tap(const engine::ui::Widget* widget);  // the same with a finger
    void Press(engine::Key key);
    // Escape, routed as the program does: the interface first, then the back key.
    void Back();

    // The stored profile as the store holds it (the game is shut down to read it, then started
    // again on the same data directory).
    nlohmann::json StoredProfileAfterRestart();

    template <typename T>
    static T* Screen(const char* object) {
        auto* o = engine::GameObject::Find(object);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static Velkor::UserManager& users() { return *Velkor::UserManager::Instance(); }
    static std::string ActiveScene();

    engine::NullRenderDevice device;
    std::unique_ptr<engine::ui::UiRoot> ui;
};

}  // namespace velkor::testing
