/*
 * Turns two JSON assets into recipes and the recipes into samples for a sound player. Reading is
 * separate from synthesis, so the slow part can run either on the caller's thread or in the
 * background. In the background case the worker fills a result of its own, and the player is
 * touched only when the caller's polling finds that result ready.
 */
#include "engine/audio/sound_content.h"

#include "engine/io/resources.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace engine {
namespace {

// Stops at the first bad entry; entries read before it stay in the list, which the caller then
// discards.
template <typename Recipe, typename Read>
bool ReadAsset(const std::string& path, Read read, std::vector<std::pair<std::string, Recipe>>& into, std::string& error) {
    const auto asset = Resources::Load(path);
    if (!asset || !asset->json->is_object()) {
        error = path + " is missing or not a JSON object";
        return false;
    }
    for (const auto& [name, json] : asset->json->items()) {
        std::string why;
        auto recipe = read(json, why);
        if (!recipe) {
            error = path + ": " + name + ": " + why;
            return false;
        }
        into.emplace_back(name, std::move(*recipe));
    }
    return true;
}

}  // namespace

std::optional<SoundRecipes> ReadSoundRecipes(std::string& error) {
    SoundRecipes recipes;
    if (!ReadAsset("Settings/Audio/SoundEffects", ReadClipRecipe, recipes.clips, error) ||
        !ReadAsset("Settings/Audio/Music", ReadMusicRecipe, recipes.music, error))
        return std::nullopt;
    return recipes;
}

// The recipes move into the task, so the worker shares no data with this object while it runs.
SoundSynthesis::SoundSynthesis(SoundRecipes recipes)
    : samples_(std::async(std::launch::async, [recipes = std::move(recipes)] {
          Samples out;
          for (const auto& [name, recipe] : recipes.clips) out.clips.emplace_back(name, Synthesize(recipe));
          for (const auto& [name, recipe] : recipes.music) out.music.emplace_back(name, Synthesize(recipe));
          return out;
      })) {}

SoundSynthesis::~SoundSynthesis() {
    // Once TryFinish has taken the result the future is invalid and must not be waited on.
    if (samples_.valid()) samples_.wait();
}

bool SoundSynthesis::TryFinish(SoundPlayer& player) {
    // Checked first because the future can't be polled after get() has emptied it.
    if (finished_) return true;
    if (samples_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    auto samples = samples_.get();
    for (auto& [name, s] : samples.clips) player.AddClip(name, std::move(s));
    for (auto& [name, s] : samples.music) player.AddMusic(name, std::move(s));
    finished_ = true;
    return true;
}

bool LoadSoundContent(SoundPlayer& player, std::string& error) {
    auto recipes = ReadSoundRecipes(error);
    if (!recipes) return false;
    for (const auto& [name, recipe] : recipes->clips) player.AddClip(name, Synthesize(recipe));
    for (const auto& [name, recipe] : recipes->music) player.AddMusic(name, Synthesize(recipe));
    return true;
}

}  // namespace engine
