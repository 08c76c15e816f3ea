#pragma once

#include "engine/audio/sound_player.h"
#include "engine/audio/synth.h"

#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Every clip of "Settings/Audio/SoundEffects" and every loop of "Settings/Audio/Music", read but not
// yet synthesised.
struct SoundRecipes {
    std::vector<std::pair<std::string, ClipRecipe>> clips;
    std::vector<std::pair<std::string, MusicRecipe>> music;
};

// None, with `error` naming the asset and the entry, when one does not read: they ship with the
// program, so a broken one is a broken build.
std::optional<SoundRecipes> ReadSoundRecipes(std::string& error);

// Synthesises the recipes on a thread of its own: they take longer than a window takes to open,
// and a game's first frame need not wait for its sounds. The player gets them on the caller's
// thread, all at once, when they are ready.
class SoundSynthesis {
public:
    explicit SoundSynthesis(SoundRecipes recipes);
    ~SoundSynthesis();  // waits for the thread
    SoundSynthesis(const SoundSynthesis&) = delete;
    SoundSynthesis& operator=(const SoundSynthesis&) = delete;

    // Adds every clip and loop to `player` once they are ready; true from then on.
    bool TryFinish(SoundPlayer& player);

private:
    struct Samples {
        std::vector<std::pair<std::string, std::vector<float>>> clips, music;
    };
    std::future<Samples> samples_;
    bool finished_ = false;
};

// Reads, synthesises and adds everything into `player` at once; false as ReadSoundRecipes is.
bool LoadSoundContent(SoundPlayer& player, std::string& error);

}  // namespace engine
