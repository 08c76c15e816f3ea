/*
 * Opens an SDL window with an OpenGL context and wraps the calls that size, present and query it.
 * Open starts SDL's video system, asks for the GL version, creates the window and then the
 * context; a failure on the way undoes the earlier stages, leaves a message in error and returns
 * null. The destructor takes the same things down in reverse. Requested sizes are in logical units
 * and pass through FitToDisplay when they have to suit the screen.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void FitToDisplay(int& width, int& height, int displayWidth, int displayHeight) {
    if (displayWidth <= 0 || displayHeight <= 0 || width <= 0 || height <= 0) return;
    // A square window is left unturned, and a square display counts as landscape. 1280 by 720 on a
    // 1080 by 1920 screen becomes 720 by 1280.
    if ((displayHeight > displayWidth) != (height > width) && width != height) std::swap(width, height);
    const double room = 0.9;
    // The scale does not exceed 1, so a size that already fits is kept. 1280 by 720 on a 1366 by
    // 768 display gets a scale of 0.96 and comes out as 1228 by 691.
    const double scale = std::min({1.0, room * displayWidth / width, room * displayHeight / height});
    width = std::max(Window::kMinSide, int(std::floor(width * scale)));
    height = std::max(Window::kMinSide, int(std::floor(height * scale)));
}

namespace {

void FitToFirstDisplay(int& width, int& height) {
    SDL_Rect usable{};
    // When SDL cannot give the bounds, the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) FitToDisplay(width, height, usable.w, usable.h);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() +
                "); set SDL_VIDEODRIVER=offscreen to run without one";
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // SDL reads these attributes when the window and context are created, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = options.width, height = options.height;
    if (options.fitDisplay) FitToFirstDisplay(width, height);
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdlWindow) {
        error = std::string("could not open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // make_unique cannot reach the private constructor.
    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->context_ = context;
    window->fullscreen_ = options.fullscreen;
    return window;
}

Window::~Window() {
    // The context goes before its window and the video system last, balancing the
    // SDL_InitSubSystem in Open.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

float Window::pixelScale() const {
    int logical = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &logical, &h);
    // 2560 drawable pixels across 1280 logical ones give 2; a window reporting no width gives 1
    // instead of a division by zero.
    return logical > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(logical) : 1.0f;
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

void Window::SetSize(int width, int height) {
#ifndef __EMSCRIPTEN__
    // In a browser the size is the page's own: fitting it to the screen would shrink (or turn) it.
    FitToFirstDisplay(width, height);
#endif
    SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
}

void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

std::string Window::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace engine
