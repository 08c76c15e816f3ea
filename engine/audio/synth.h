#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Waveform : std::uint8_t {
    Sine,
    Square,
    Triangle,
    Saw,
    Noise
};

// One voice of a sound: a wave whose pitch slides from startHz to endHz over its length, shaped by
// an attack-decay-sustain-release envelope, optionally mixed with noise and low-pass filtered.
struct ToneLayer {
    Waveform wave = Waveform::Square;
    float startHz = 440.0f;
    float endHz = 440.0f;
    float delay = 0.0f;     // seconds from the clip's start
    float duration = 0.2f;  // seconds, release included
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.6f;  // level, 0 to 1
    float release = 0.08f;
    float volume = 1.0f;
    float noise = 0.0f;      // share of white noise mixed in, 0 to 1
    float lowpassHz = 0.0f;  // 0: no filter
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // in semitones
    float duty = 0.5f;          // square waves' pulse width
};

// A sound effect: layers summed, then brought to the one loudness every clip shares.
struct ClipRecipe {
    std::vector<ToneLayer> layers;
    float gain = 1.0f;  // relative to that shared loudness; 1 for nearly every clip
};

// A loop of notes on a step grid, for the music.
struct MusicRecipe {
    struct Note {
        int step = 0;    // where it starts, in steps
        int length = 1;  // in steps
        int midi = 60;   // 60 is middle C
    };
    struct Track {
        ToneLayer instrument;  // its pitch and length are the note's
        std::vector<Note> notes;
    };
    float bpm = 120.0f;
    int stepsPerBeat = 4;
    int beats = 16;  // the loop's length
    std::vector<Track> tracks;
    float gain = 0.6f;
};

constexpr int kSampleRate = 44100;
// Every clip peaks here, so none is louder than another by more than its own gain says.
constexpr float kClipPeak = 0.7f;

// Mono samples in [-1, 1]. The same recipe gives the same samples every time (seeded noise).
std::vector<float> Synthesize(const ClipRecipe& recipe, int sampleRate = kSampleRate);
// Exactly the loop's length; notes that ring past the end are folded into its start, so it loops
// without a click.
std::vector<float> Synthesize(const MusicRecipe& recipe, int sampleRate = kSampleRate);
double LoopSeconds(const MusicRecipe& recipe);

// Recipes from their JSON form (fields by the names above, waveform by name). None when a member
// has the wrong type or a value is out of range; `error` says which.
std::optional<ClipRecipe> ReadClipRecipe(const nlohmann::json& json, std::string& error);
std::optional<MusicRecipe> ReadMusicRecipe(const nlohmann::json& json, std::string& error);

}  // namespace engine
