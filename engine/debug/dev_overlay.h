#pragma once

#include <array>
#include <memory>
#include <string>

namespace engine {

class Window;
class World;

// How the last frames went, for the overlay's graph.
struct FrameTimings {
    static constexpr int kHistory = 120;
    std::array<float, kHistory> frameMs{};
    int next = 0;
    float updateMs = 0.0f;  // the game's own work in the last frame
    float renderMs = 0.0f;  // building and submitting the frame's draws
    int drawCalls = 0;
    std::string passes;  // the driver's milliseconds by pass, from the last frame timed so

    void Push(float ms) {
        frameMs[static_cast<std::size_t>(next)] = ms;
        next = (next + 1) % kHistory;
    }
};

// The developer's inspector (Dear ImGui): the scene tree, each object's components and pose, and
// frame timings. Behind a key, drawn over the game; never part of the game's own interface.
class DevOverlay {
public:
    static std::unique_ptr<DevOverlay> Create(Window& window, std::string& error);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    // Feeds one SDL event to the overlay; true when it took the event for itself (it only takes
    // events while shown and the pointer or keyboard is on it).
    bool HandleEvent(const void* sdlEvent);
    // Draws over the finished frame, before the window presents it. Nothing while hidden.
    void Draw(const World& world, const FrameTimings& timings);

private:
    DevOverlay() = default;
    bool visible_ = false;
    const void* selected_ = nullptr;  // the object shown in the inspector
};

}  // namespace engine
