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
    const std::string& currentMusic() const { return music_; }
    virtual bool HasClip(const std::string& name) const = 0;

protected:
    virtual bool PlayClip(const std::string& name, float volume) = 0;
    virtual bool StartMusic(const std::string& name) = 0;
    virtual void HaltMusic() = 0;
    virtual void ApplyMusicVolume(bool muted) = 0;

private:
    bool musicMuted_ = false;
    bool sfxMuted_ = false;
    std::string music_;
    std::vector<std::string> warned_;
};

// No device: keeps what was asked for, so views and their tests run with no sound card.
class NullSoundPlayer final : public SoundPlayer {
public:
    void AddClip(const std::string& name, std::vector<float>) override { clips_[name] = true; }
    void AddMusic(const std::string& name, std::vector<float>) override { music_[name] = true; }
    bool HasClip(const std::string& name) const override { return clips_.count(name) != 0; }

    // Every clip played, in order.
    std::vector<std::string> played;

protected:
    bool PlayClip(const std::string& name, float) override {
        played.push_back(name);
        return true;
    }
    bool StartMusic(const std::string& name) override { return music_.count(name) != 0; }
    void HaltMusic() override {}
    void ApplyMusicVolume(bool) override {}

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

protected:
    bool PlayClip(const std::string& name, float volume) override;
    bool StartMusic(const std::string& name) override;
    void HaltMusic() override;
    void ApplyMusicVolume(bool muted) override;

private:
    MixerSoundPlayer() = default;
    struct Chunk;
    std::unordered_map<std::string, std::unique_ptr<Chunk>> clips_, music_;
    std::string driver_;
};

}  // namespace engine
