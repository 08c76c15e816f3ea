/*
 * Keeps the mute, volume and current-music rules in a base class and leaves the sound output to
 * virtual hooks, implemented here with SDL_mixer. Effects get their volume at the moment they
 * start, while the music level is pushed to its channel when a loop is requested or a music
 * setting changes. Samples arrive as mono floats and are converted once, on being added, to 16-bit
 * stereo that the player keeps.
 */
#include "engine/audio/sound_player.h"

#include "engine/audio/synth.h"
#include "engine/log/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

constexpr int kMusicChannel = 0;  // reserved, so effects never cut the music off
constexpr int kChannels = 24;

}  // namespace

bool SoundPlayer::Play(const std::string& name, float volume) {
    if (!HasClip(name)) {
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.push_back(name);
            Log::Warning("[SoundPlayer:Play] no sound named {0}.", name);
        }
        return false;
    }
    // Effects at zero volume return false like muted ones and take up no channel.
    if (sfxMuted_ || sfxVolume_ <= 0.0f) return false;
    return PlayClip(name, volume * sfxVolume_);
}

void SoundPlayer::PlayMusic(const std::string& name) {
    if (name == music_) return;
    HaltMusic();
    // After a failed start the name stays empty, so asking for the same loop again tries once
    // more.
    music_ = StartMusic(name) ? name : std::string();
    ApplyMusicVolume(MusicLevel());
}

void SoundPlayer::StopMusic() {
    HaltMusic();
    music_.clear();
}

// Muting only drops the level to zero; the loop keeps running and is heard again from wherever it
// has got to.
void SoundPlayer::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    ApplyMusicVolume(MusicLevel());
}

void SoundPlayer::SetSfxMuted(bool muted) { sfxMuted_ = muted; }

void SoundPlayer::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicVolume(MusicLevel());
}

void SoundPlayer::SetSfxVolume(float volume) { sfxVolume_ = std::clamp(volume, 0.0f, 1.0f); }

// The mixer's chunk points into pcm without copying it, so the two must live together; the
// destructor body frees the chunk before pcm goes.
struct MixerSoundPlayer::Chunk {
    std::vector<Sint16> pcm;  // interleaved stereo
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

std::unique_ptr<MixerSoundPlayer> MixerSoundPlayer::Open(std::string& error) {
    auto open = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) == 0) return true;
        // Undoes the successful init, so a retry starts the audio subsystem afresh and picks up
        // the changed driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (!open()) {
        // No sound card (or none we may use): the game goes on without sound.
        const std::string first = SDL_GetError();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!open()) {
            error = "no audio device: " + first + "; " + SDL_GetError();
            return nullptr;
        }
    }
    std::unique_ptr<MixerSoundPlayer> player(new MixerSoundPlayer());
    const char* driver = SDL_GetCurrentAudioDriver();
    player->driver_ = driver ? driver : "";
    Mix_AllocateChannels(kChannels);
    // Takes channel 0 out of the pool that a channel argument of -1 draws from.
    Mix_ReserveChannels(1);
    return player;
}

// Playback stops first, then the chunks are freed while the mixer is still open, and the device
// closes last.
MixerSoundPlayer::~MixerSoundPlayer() {
    Mix_HaltChannel(-1);
    clips_.clear();
    music_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSoundPlayer::AddClip(const std::string& name, std::vector<float> samples) {
    auto chunk = std::make_unique<Chunk>();
    chunk->pcm.reserve(samples.size() * 2);
    for (float s : samples) {
        // Clamping keeps the scaled value within 16 bits: 1.5 becomes 32767 and -1.5 becomes
        // -32767.
        const auto v = static_cast<Sint16>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        chunk->pcm.push_back(v);
        chunk->pcm.push_back(v);
    }
    chunk->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(chunk->pcm.data()),
                                     static_cast<Uint32>(chunk->pcm.size() * sizeof(Sint16)));
    if (!chunk->chunk) {
        Log::Error("[SoundPlayer:AddClip] {0} could not be loaded: {1}", name, Mix_GetError());
        return;
    }
    clips_[name] = std::move(chunk);
}

void MixerSoundPlayer::AddMusic(const std::string& name, std::vector<float> samples) {
    AddClip(name, std::move(samples));
    // Moved out of clips_ so that HasClip and Play don't find a music loop as an effect.
    music_[name] = std::move(clips_[name]);
    clips_.erase(name);
}

bool MixerSoundPlayer::PlayClip(const std::string& name, float volume) {
    // at() throws for an unknown name; Play checks HasClip before coming here.
    Chunk& c = *clips_.at(name);
    // The volume belongs to the chunk, so copies of this clip already sounding change with it.
    Mix_VolumeChunk(c.chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // -1: any free effect channel; when all are busy the sound is skipped, never queued.
    return Mix_PlayChannel(-1, c.chunk, 0) != -1;
}

bool MixerSoundPlayer::StartMusic(const std::string& name) {
    auto it = music_.find(name);
    if (it == music_.end()) {
        Log::Warning("[SoundPlayer:PlayMusic] no music named {0}.", name);
        return false;
    }
    return Mix_PlayChannel(kMusicChannel, it->second->chunk, -1) != -1;
}

void MixerSoundPlayer::HaltMusic() { Mix_HaltChannel(kMusicChannel); }

void MixerSoundPlayer::ApplyMusicVolume(float level) {
    Mix_Volume(kMusicChannel, static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

int MixerSoundPlayer::MixerMusicVolume() const { return Mix_Volume(kMusicChannel, -1); }

int MixerSoundPlayer::MixerClipVolume(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0 : Mix_VolumeChunk(it->second->chunk, -1);
}

int MixerSoundPlayer::PlayingCount() const {
    int n = 0;
    // Starts at 1 to leave the music channel out.
    for (int ch = 1; ch < kChannels; ++ch) n += Mix_Playing(ch) ? 1 : 0;
    return n;
}

}  // namespace engine
