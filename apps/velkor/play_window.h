#pragma once

#include "engine/debug/dev_overlay.h"
#include "engine/input/input_devices.h"
#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"

#include <memory>

namespace Velkor {

struct PlaySetup;

// The device a person plays on: the window, its GL device, the input devices (the controller's
// rumble among them) and the developer's inspector behind F3 when the window can have it.
struct PlayWindow {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderDevice> device;
    std::unique_ptr<engine::InputDevices> input;
    std::unique_ptr<engine::DevOverlay> overlay;  // none: the window plays on without it

    // Opens it, or says in one line why there is no display to open it on (and returns null).
    // `paced`: frames wait for the display (a person's run, not a counted one).
    static std::unique_ptr<PlayWindow> Open(const PlaySetup& setup, bool paced);
    ~PlayWindow();
};

}  // namespace Velkor
