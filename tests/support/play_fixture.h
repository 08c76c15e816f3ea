#pragma once

#include "engine/input/input_event.h"
#include "engine/io/resources.h"
#include "engine/loop/application.h"
#include "engine/render/render_device.h"
#include "engine/ui/widget.h"
#include "presentation/match/play_session.h"
#include "presentation/shown_game.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"
#include "tests/support/test_app.h"
#include "view/match/game_manager_view.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace velkor::testing {

// A person's session as `velkor play` runs it, on the null render device: the real start-up in
// `dataDir`, the match scene with its views, interface and controls, fed device events by frame.
class PlayFixture {
public:
    // `mode` None: the whole game from the title screen, as `velkor play` with no mode runs it.
    // `inputType` is how the person steers on this device: the mouse of a desktop, or the sticks.
    // `device` draws the frames (none: nothing is drawn) on a screen of `size`.
    PlayFixture(Velkor::GameMode mode, std::uint64_t seed, bool autopilot, const std::filesystem::path& dataDir,
                Velkor::InputType inputType = Velkor::InputType::Mouse, engine::RenderDevice* device = nullptr,
                glm::ivec2 size = {1280, 720})
        : runtime_(Options(dataDir)) {
        // The screen first, as the program does, so the first scene builds its interface.
        session_ = std::make_unique<Velkor::PlaySession>(runtime_.app(), device ? *device : device_, size);
        session_->screen().presentation().inputType = inputType;
        started_ = runtime_.RunStartUp();
        if (mode == Velkor::GameMode::None) return;
        Velkor::SimulationOptions sim;
        sim.mode = mode;
        sim.seed = seed;
        sim.autopilot = autopilot;
        sim.autopilotReadies = false;  // as in `velkor play`: the view's intro sends the person's ready
        sim.maxSeconds = 1e9;
        match_ = std::make_unique<Velkor::MatchSimulator>(runtime_, sim);
        engine::Application::Scope scope(runtime_.app());
        match_->Begin(1);
    }
    ~PlayFixture() {
        engine::Application::Scope scope(runtime_.app());
        match_.reset();
        session_.reset();
    }

    bool started() const { return started_; }
    Velkor::GameRuntime& runtime() { return runtime_; }
    Velkor::PlaySession& session() { return *session_; }
    engine::Application::Scope Scope() { return engine::Application::Scope(runtime_.app()); }

    // One frame of the match's fixed length with these device events.
    void Frame(const std::vector<engine::InputEvent>& events = {}) {
        session_->Frame(Velkor::MatchSimulator::kFrameTime, events, [this](float dt) {
            if (match_ && !over_)
                over_ = !match_->Step(dt);
            else
                runtime_.app().Tick(dt);
        });
    }
    // Frames until `done` holds; false when `maxFrames` passed first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            {
                auto scope = Scope();
                if (done()) return true;
            }
            Frame();
        }
        return false;
    }
    // A real click (button down and up) in the middle of `widget` as laid out now.
    void Click(const engine::ui::Widget* widget) {
        if (!widget) return;
        engine::InputEvent down;
        down.type = engine::InputEvent::Type::MouseDown;
        down.position = widget->computedRect().center();
        engine::InputEvent up = down;
        up.type = engine::InputEvent::Type::MouseUp;
        Frame({down});
        Frame({up});
    }
    Velkor::GameManagerView* view() {
        auto scope = Scope();
        return Velkor::GameManagerView::Instance();
    }

private:
    static Velkor::RuntimeOptions Options(const std::filesystem::path& dir) {
        engine::Resources::SetRoot(velkor::testing::ShippedSettings());
        Velkor::RuntimeOptions o;
        o.dataDir = dir;
        o.newAccountId = "pilot";
        o.dressing = Velkor::ShownGameDressing();
        return o;
    }

    Velkor::GameRuntime runtime_;
    engine::NullRenderDevice device_;
    std::unique_ptr<Velkor::PlaySession> session_;
    std::unique_ptr<Velkor::MatchSimulator> match_;
    bool started_ = false;
    bool over_ = false;
};

}  // namespace velkor::testing
