#pragma once

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Velkor";
    int width = 1280;  // logical size; the drawable may be larger on high-DPI screens
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
};

// The one window and its OpenGL 3.3 core context. With SDL_VIDEODRIVER=offscreen it needs no
// display at all, which is how tests and screenshots run on a machine without one.
class Window {
public:
    // The smallest and largest side a window may have, in pixels.
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 8192;

    // Null, with `error` in one line, when there is no display or no usable GL.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per logical pixel (2 on a typical high-DPI screen).
    float pixelScale() const;
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void Present();
    // Which SDL video driver is in use ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;

    // SDL's window, for the input and overlay code that must name it.
    void* native() const { return window_; }

private:
    Window() = default;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
};

}  // namespace engine
