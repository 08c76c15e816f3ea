#pragma once

#include "engine/platform/window.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace velkor::testing {

// A real window and GL context with no display: SDL's offscreen driver (llvmpipe).
inline std::unique_ptr<engine::Window> OpenOffscreenWindow(int width, int height, std::string& error) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return engine::Window::Open({"test", width, height, false, false, false}, error);
}

}  // namespace velkor::testing
