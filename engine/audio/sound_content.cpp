/*
 * Turns the two sound settings assets into samples and hands them to the player. LoadAsset holds
 * the shared loop; the callers supply the recipe reader and the method that stores the result, and
 * the recipe's type selects the Synthesize overload.
 */
#include "engine/audio/sound_content.h"

#include "engine/audio/synth.h"
#include "engine/io/resources.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

template <typename Read, typename Add>
bool LoadAsset(const std::string& path, Read read, Add add, std::string& error) {
    const auto asset = Resources::Load(path);
    if (!asset || !asset->json->is_object()) {
        error = path + " is missing or not a JSON object";
        return false;
    }
    for (const auto& [name, json] : asset->json->items()) {
        // Fresh for each entry, because ReadMusicRecipe tests whether it is empty to choose its
        // message.
        std::string why;
        auto recipe = read(json, why);
        if (!recipe) {
            error = path + ": " + name + ": " + why;
            return false;
        }
        // Entries are added as they are read, so those before a broken one stay in the player.
        add(name, Synthesize(*recipe));
    }
    return true;
}

}  // namespace

bool LoadSoundContent(SoundPlayer& player, std::string& error) {
    // Music is not read when the effects fail, so `error` keeps the first failure.
    return LoadAsset(
               "Settings/Audio/SoundEffects", ReadClipRecipe,
               [&](const std::string& n, std::vector<float> s) { player.AddClip(n, std::move(s)); }, error) &&
           LoadAsset(
               "Settings/Audio/Music", ReadMusicRecipe,
               [&](const std::string& n, std::vector<float> s) { player.AddMusic(n, std::move(s)); }, error);
}

}  // namespace engine
