#pragma once

#include "engine/util/event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
    bool operator==(const Scene&) const = default;
};

// Scenes are C++ builder functions registered in build order. Loading one replaces every object
// that is not marked to survive scene changes.
class SceneManager {
public:
    using Builder = std::function<void()>;

    explicit SceneManager(World& world) : world_(world) {}

    // Returns the scene's build index. Registering a name again replaces its builder.
    int RegisterScene(std::string name, Builder builder);
    bool HasScene(const std::string& nameOrPath) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }

    // Asks for a single-mode load at the end of this frame. False (and an error line) when unknown.
    bool LoadScene(const std::string& nameOrPath);
    bool LoadScene(int buildIndex);
    // Loads at once; for start-up and tests.
    bool LoadSceneNow(const std::string& nameOrPath);
    bool LoadSceneNow(int buildIndex);

    Scene GetActiveScene() const { return active_; }
    // Raised with (old scene, new scene) after the new scene's objects are built.
    Event<Scene, Scene> activeSceneChanged;

    // Carries out a load asked for during the frame.
    void ProcessPendingLoad();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::optional<int> IndexOf(const std::string& nameOrPath) const;
    void LoadIndex(int index);

    World& world_;
    std::vector<Entry> scenes_;
    Scene active_;
    std::optional<int> pending_;
};

}  // namespace engine
