#pragma once

#include "engine/audio/sound_player.h"

#include <string>

namespace engine {

// Synthesises every clip of "Settings/Audio/SoundEffects" and every loop of "Settings/Audio/Music"
// into `player`. False, with `error` naming the asset and the entry, when one does not read: they
// ship with the program, so a broken one is a broken build.
bool LoadSoundContent(SoundPlayer& player, std::string& error);

}  // namespace engine
