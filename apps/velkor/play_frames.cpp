#include "apps/velkor/play_frames.h"

#include "apps/velkor/play_setup.h"
#include "apps/velkor/play_window.h"
#include "core/util/program_start.h"
#include "engine/input/input_recording.h"
#include "engine/loop/application.h"
#include "presentation/match/play_session.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace Velkor {
namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

void PlayFrames::Run() {
    auto& window = *shown.window;
    auto last = Clock::now();
    const std::size_t replayFrames = setup.replay ? setup.replay->frames.size() : 0;
    for (std::size_t frame = 0;; ++frame) {
        if (frames > 0 && frame >= std::size_t(frames)) break;
        if (setup.replay && frame >= replayFrames) break;
        const auto start = Clock::now();
        std::vector<engine::InputEvent> events;
        float dt = MatchSimulator::kFrameTime;
        if (setup.replay) {
            events = setup.replay->frames[frame].events;
            dt = setup.replay->frames[frame].deltaTime;
            for (auto& e : events)
                if (e.type == engine::InputEvent::Type::WindowResized) e.position = HeldToWindowLimits(e.position);
        } else {
            events = shown.input->Poll(window.pixelScale(), glm::vec2(window.drawableWidth(), window.drawableHeight()));
            for (auto& e : events)
                if (e.type == engine::InputEvent::Type::WindowResized) e.position = glm::vec2(window.drawableWidth(), window.drawableHeight());
            if (!counted) dt = std::clamp(std::chrono::duration<float>(start - last).count(), 1.0f / 240.0f, 0.1f);
        }
        last = start;
        // F11 and F3 are the window's own (fullscreen, the inspector); they change nothing in the
        // game, so they are not recorded.
        std::erase_if(events, [&](const engine::InputEvent& e) {
            if (e.type != engine::InputEvent::Type::KeyDown || (e.key != engine::Key::F11 && e.key != engine::Key::F3)) return false;
            if (e.key == engine::Key::F11 && !setup.replay) window.SetFullscreen(!window.fullscreen());
            if (e.key == engine::Key::F3 && shown.overlay) shown.overlay->Toggle();
            return true;
        });
        if (recorder) recorder->AddFrame(dt, events);
        if (onInput) onInput(dt, events);
        // The inspector shows every frame's passes; the figures sample a few.
        const bool inspecting = shown.overlay && shown.overlay->visible();
        if (inspecting || (measure && frame % FrameFigures::kPassTimingEvery == FrameFigures::kPassTimingEvery - 1))
            shown.device->TimeNextFrameByPass();
        // What a person waits for at the start is the first frame: the glow comes on the second.
        if (frame == 0) shown.device->SkipPostProcessingNextFrame();
        session.Frame(dt, events, step);
        if (afterFrame) afterFrame();
        const double tick = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const auto waitStart = Clock::now();
        if (measure) shown.device->Finish();
        const double waitMs = std::chrono::duration<double, std::milli>(Clock::now() - waitStart).count();  // the driver's
        if (keepPicture) {
            if (!shown.device->ReadPixels(picture)) throw std::runtime_error("can't read the frame back");
            havePicture = true;
        }
        const auto& drawn = session.screen().renderer().lastFrame();
        if (inspecting) {
            timings.Push(float(tick));
            timings.updateMs = float(tick - drawn.deviceMs - drawn.walkMs);
            timings.renderMs = float(drawn.walkMs + drawn.deviceMs);
            timings.drawCalls = drawn.drawCalls();
            if (drawn.passes.measured) timings.passes = PassTimesText(drawn.passes);
            shown.overlay->Draw(app.world(), timings);
        }
        const auto presentStart = Clock::now();
        window.Present();
        if (frame == 0) figures.FirstFrameShown(MsSinceProgramStart());
        figures.Add(tick, waitMs + std::chrono::duration<double, std::milli>(Clock::now() - presentStart).count(), drawn);
        if (session.quitRequested()) break;
        // A person's frames stop at 144 a second where the display does not pace them, so a
        // menu does not spend every core drawing frames nobody can see.
        if (!counted) {
            constexpr auto kShortest = std::chrono::microseconds(1'000'000 / 144);
            if (const auto spent = Clock::now() - start; spent < kShortest) std::this_thread::sleep_for(kShortest - spent);
        }
    }
}

}  // namespace Velkor
