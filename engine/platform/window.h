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
    // Turn the size to the display's orientation and keep it inside the display (a portrait
    // screen opens a portrait window).
    bool fitDisplay = false;
};

// `width` by `height` turned to a `displayWidth` by `displayHeight` display's orientation and, when
// larger than nine tenths of it, scaled down to fit with its aspect kept.
void FitToDisplay(int& width, int& height, int displayWidth, int displayHeight);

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
    // A windowed size, fitted to the display as FitToDisplay does.
    void SetSize(int width, int height);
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
