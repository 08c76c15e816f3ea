/*
 * Keeps a table of named scene builders and swaps the world's contents from one scene to another.
 * A load request only resolves a name or index and records it in pending_; ProcessPendingLoad
 * later takes that record and runs the swap through LoadIndex. The immediate variants make the
 * same two calls back to back, so both routes share their checks and order.
 */
#include "engine/scene/scene_manager.h"

#include "engine/log/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// "Scenes/Arena/TeamSoccer.scene" and "TeamSoccer" name the same scene.
std::string StemOf(const std::string& path) {
    // The folder is cut before the extension, so a dot in a folder name can't end the stem early.
    // A leading dot is kept: ".scene" stays whole.
    std::string s = path;
    if (auto slash = s.find_last_of('/'); slash != std::string::npos) s = s.substr(slash + 1);
    if (auto dot = s.find_last_of('.'); dot != std::string::npos && dot > 0) s = s.substr(0, dot);
    return s;
}

}  // namespace

int SceneManager::RegisterScene(std::string name, Builder builder) {
    // The lookup matches by stem too, so registering "Scenes/A.scene" when "A" exists replaces A's
    // builder and keeps its index.
    if (auto existing = IndexOf(name)) {
        scenes_[static_cast<std::size_t>(*existing)].builder = std::move(builder);
        return *existing;
    }
    scenes_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes_.size()) - 1;
}

std::optional<int> SceneManager::IndexOf(const std::string& nameOrPath) const {
    const std::string stem = StemOf(nameOrPath);
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == nameOrPath || scenes_[i].name == stem) return static_cast<int>(i);
    return std::nullopt;
}

bool SceneManager::HasScene(const std::string& nameOrPath) const { return IndexOf(nameOrPath).has_value(); }

bool SceneManager::LoadScene(const std::string& nameOrPath) {
    auto index = IndexOf(nameOrPath);
    if (!index) {
        Log::Error("[SceneManager:LoadScene] Scene '{0}' couldn't be loaded: it is not registered.", nameOrPath);
        return false;
    }
    // A later request overwrites an earlier one that is still waiting; a failed request leaves it
    // as it was.
    pending_ = *index;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("[SceneManager:LoadScene] Scene with build index {0} couldn't be loaded.", buildIndex);
        return false;
    }
    pending_ = buildIndex;
    return true;
}

bool SceneManager::LoadSceneNow(const std::string& nameOrPath) {
    if (!LoadScene(nameOrPath)) return false;
    ProcessPendingLoad();
    return true;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (!LoadScene(buildIndex)) return false;
    ProcessPendingLoad();
    return true;
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_) return;
    const int index = *pending_;
    // Cleared before the load runs, so a request made by the builder or a listener stays queued
    // for the next call.
    pending_.reset();
    LoadIndex(index);
}

void SceneManager::LoadIndex(int index) {
    // Old objects go first, so their OnDestroy hooks still see the old scene as active. The new
    // scene becomes active before its builder runs, so the builder already reads it from
    // GetActiveScene.
    world_.DestroyScene();
    const Scene old = active_;
    const auto& entry = scenes_[static_cast<std::size_t>(index)];
    active_ = Scene{entry.name, index};
    entry.builder();
    activeSceneChanged.Invoke(old, active_);
}

}  // namespace engine
