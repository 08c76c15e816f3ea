#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Plays sound effects by clip name and one music loop, with separate mutes for the two.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Mono samples in [-1, 1] at kSampleRate; a clip added again replaces the old one.
    virtual void AddClip(const std::string& name, std::vector<float> samples) = 0;
    virtual void AddMusic(const std::string& name, std::vector<float> samples) = 0;

    // False when there is no such clip (logged once per name) or effects are muted.
    bool Play(const std::string& name, float volume = 1.0f);
    // Starts the named loop, unless it is already the one playing.
    void PlayMusic(const std::string& name);
    void StopMusic();

    void SetMusicMuted(bool muted);
    void SetSfxMuted(bool muted);
    bool musicMuted() const { return musicMuted_; }
    bool sfxMuted() const { return sfxMuted_; }
    // The player's loudness of each, 0 (silent) to 1, over the clips' own volumes; applied at once.
    void SetMusicVolume(float volume);
    void SetSfxVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    float sfxVolume() const { return sfxVolume_; }
    const std::string& currentMusic() const { return music_; }
    virtual bool HasClip(const std::string& name) const = 0;

protected:
    virtual bool PlayClip(const std::string& name, float volume) = 0;
    virtual bool StartMusic(const std::string& name) = 0;
    virtual void HaltMusic() = 0;
    // The music channel's level, 0 to 1: zero while muted.
    virtual void ApplyMusicVolume(float level) = 0;
    float MusicLevel() const { return musicMuted_ ? 0.0f : musicVolume_; }

private:
    bool musicMuted_ = false;
    bool sfxMuted_ = false;
    float musicVolume_ = 1.0f;
    float sfxVolume_ = 1.0f;
    std::string music_;
    std::vector<std::string> warned_;
};

// No device: keeps what was asked for, so views and their tests run with no sound card.
class NullSoundPlayer final : public SoundPlayer {
public:
    void AddClip(const std::string& name, std::vector<float>) override { clips_[name] = true; }
    void AddMusic(const std::string& name, std::vector<float>) override { music_[name] = true; }
    bool HasClip(const std::string& name) const override { return clips_.count(name) != 0; }

    // Every clip played, in order, and the volume the last one was played at.
    std::vector<std::string> played;
    float lastVolume = 0.0f;
    float musicLevel = 1.0f;

protected:
    bool PlayClip(const std::string& name, float volume) override {
        played.push_back(name);
        lastVolume = volume;
        return true;
    }
    bool StartMusic(const std::string& name) override { return music_.count(name) != 0; }
    void HaltMusic() override {}
    void ApplyMusicVolume(float level) override { musicLevel = level; }

private:
    std::unordered_map<std::string, bool> clips_, music_;
};

// SDL_mixer on the default audio device, or on the dummy driver when there is none (a machine
// with no sound card still runs the game, silently).
class MixerSoundPlayer final : public SoundPlayer {
public:
    static std::unique_ptr<MixerSoundPlayer> Open(std::string& error);
    ~MixerSoundPlayer() override;

    void AddClip(const std::string& name, std::vector<float> samples) override;
    void AddMusic(const std::string& name, std::vector<float> samples) override;
    bool HasClip(const std::string& name) const override { return clips_.count(name) != 0; }
    // How many effect channels are sounding now.
    int PlayingCount() const;
    const std::string& driver() const { return driver_; }
    // What the mixer holds now, 0 to MIX_MAX_VOLUME: the music channel's volume and a clip's.
    int MixerMusicVolume() const;
    int MixerClipVolume(const std::string& name) const;

protected:
    bool PlayClip(const std::string& name, float volume) override;
    bool StartMusic(const std::string& name) override;
    void HaltMusic() override;
    void ApplyMusicVolume(float level) override;

private:
    MixerSoundPlayer() = default;
    struct Chunk;
    std::unordered_map<std::string, std::unique_ptr<Chunk>> clips_, music_;
    std::string driver_;
};

}  // namespace engine
