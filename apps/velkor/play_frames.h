#pragma once

#include "apps/velkor/frame_figures.h"
#include "engine/debug/dev_overlay.h"
#include "engine/input/input_event.h"
#include "engine/render/render_device.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
class InputRecorder;
}  // namespace engine

namespace Velkor {

class PlaySession;
struct PlaySetup;
struct PlayWindow;

// The frame loop of a run: device events (or the replayed ones) to the session, the window's own
// keys, the recording, the picture and the figures of each frame, until the run is over.
struct PlayFrames {
    PlayFrames(engine::Application& a, PlayWindow& w, PlaySession& s, const PlaySetup& p) : app(a), shown(w), session(s), setup(p) {}

    engine::Application& app;
    PlayWindow& shown;
    PlaySession& session;
    const PlaySetup& setup;
    int frames = 0;            // 0: until the person quits
    bool counted = false;      // frames of a fixed length, as fast as they go
    bool keepPicture = false;  // read each frame back for the screenshot
    // For the figures: each frame waits for the driver, so its length is the driver's whole work
    // and not only what was queued; and some frames are timed by pass.
    bool measure = false;
    engine::InputRecorder* recorder = nullptr;
    std::function<void(float, const std::vector<engine::InputEvent>&)> onInput;  // each frame's, as recorded
    std::function<void(float)> step;                                             // the match's step or the application's frame
    std::function<void()> afterFrame;                                            // between frames: a match played again
    FrameFigures figures;
    engine::FrameTimings timings;  // the inspector's
    engine::Image picture;
    bool havePicture = false;

    void Run();
};

}  // namespace Velkor
