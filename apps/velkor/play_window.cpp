/*
 * Builds what a person plays on, in order: the window, the GL device, the input devices, then the
 * inspector. Failing at either of the first two prints one line to stderr and gives back null,
 * while a missing inspector is let through. Rumble pulses reach the controller through a callback
 * that borrows the input devices, so it must be dropped before they are.
 */
#include "apps/velkor/play_window.h"

#include "apps/velkor/play_setup.h"
#include "services/device/vibrator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Velkor {
namespace {

// Set but empty counts the same as unset.
bool Named(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

}  // namespace

std::unique_ptr<PlayWindow> PlayWindow::Open(const PlaySetup& setup, bool paced) {
    // Without a display named anywhere, say so before the video drivers each complain in their own words.
    if (!Named("SDL_VIDEODRIVER") && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "velkor play: no display to open a window on (SDL_VIDEODRIVER=offscreen draws without one); "
                     "`velkor sim` plays matches headless\n");
        return nullptr;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    auto shown = std::make_unique<PlayWindow>();
    std::string error;
    shown->window = engine::Window::Open({"Velkor", setup.size.x, setup.size.y, true, false, paced, !setup.sizeGiven}, error);
    // SDL falls back to its offscreen driver when nothing else opens; only take that when asked.
    if (!shown->window || (shown->window->VideoDriver() == "offscreen" && !(asked && std::string(asked) == "offscreen"))) {
        // A window that did open here is the unasked offscreen one, so a hint is printed in place
        // of `error`.
        std::fprintf(stderr, "velkor play: no display to open a window on (%s); `velkor sim` plays matches headless\n",
                     shown->window ? "SDL_VIDEODRIVER=offscreen draws without one" : error.c_str());
        return nullptr;
    }
    shown->device = engine::GlRenderDevice::Create(error);
    if (!shown->device) {
        std::fprintf(stderr, "velkor play: %s\n", error.c_str());
        return nullptr;
    }
    shown->input = std::make_unique<engine::InputDevices>();
    std::string overlayError;
    shown->overlay = engine::DevOverlay::Create(*shown->window, overlayError);
    if (shown->overlay)
        shown->input->SetRawEventHook([overlay = shown->overlay.get()](const void* e) { return overlay->HandleEvent(e); });
    Zorv::Vibrator::Instance().SetDevice([input = shown->input.get()](const Zorv::Vibrator::Pulse& p) {
        // Amplitude 51 for 200 ms becomes 0.2 for 0.2 s, the same strength going to both of the
        // rumble's arguments.
        const float strength = float(p.amplitude) / 255.0f;
        return input->Rumble(strength, strength, float(p.milliseconds) / 1000.0f);
    });
    return shown;
}

// The body runs before the members are released, so the callback's raw pointer is gone while
// `input` still lives. An `Open` that gives up early passes through here too.
PlayWindow::~PlayWindow() { Zorv::Vibrator::Instance().SetDevice(nullptr); }

}  // namespace Velkor
