/*
 * Builds sound samples from JSON recipes. The readers check the values and fill a recipe;
 * Synthesize sizes a buffer, has Render add each layer or note into it, and Normalize scales the
 * sum to its final peak. One Noise generator runs through a whole recipe, so the order of layers
 * and notes affects the noise they get. Clips end with their last layer, while music wraps notes
 * that pass the end back to the start, so that the loop repeats without a gap.
 */
#include "engine/audio/synth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// A small deterministic noise source: sound must not change between runs.
struct Noise {
    // Must not be zero: the shifts and xors would then yield zero for ever. From any other value
    // they never reach it.
    std::uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction to -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float Envelope(const ToneLayer& l, float t) {
    if (t < 0.0f || t >= l.duration) return 0.0f;
    const float releaseStart = std::max(0.0f, l.duration - l.release);
    float level;
    if (t < l.attack)
        level = t / std::max(l.attack, 1e-5f);
    else if (t < l.attack + l.decay)
        level = 1.0f - (1.0f - l.sustain) * (t - l.attack) / std::max(l.decay, 1e-5f);
    else
        level = l.sustain;
    // The release multiplies the level instead of replacing it, so a layer too short to finish its
    // attack or decay still fades to zero.
    if (t > releaseStart) level *= std::max(0.0f, (l.duration - t) / std::max(l.release, 1e-5f));
    return level;
}

// `phase` is the position within one cycle, in [0, 1). A square wave is high for the `duty` share
// of it; a triangle runs from 1 down to -1 at the middle and back. Noise ignores the phase and
// draws a new value on each call.
float Wave(Waveform w, float phase, float duty, Noise& noise) {
    switch (w) {
        case Waveform::Sine: return std::sin(2.0f * std::numbers::pi_v<float> * phase);
        case Waveform::Square: return phase < duty ? 1.0f : -1.0f;
        case Waveform::Triangle: return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case Waveform::Saw: return 2.0f * phase - 1.0f;
        case Waveform::Noise: return noise.Next();
    }
    return 0.0f;
}

// Adds one layer into `out`, starting `offset` samples in; samples past the end wrap when `wrap`.
void Render(const ToneLayer& l, std::vector<float>& out, std::size_t offset, int rate, bool wrap, Noise& noise) {
    const auto count = static_cast<std::size_t>(std::max(0.0f, l.duration) * static_cast<float>(rate));
    float phase = 0.0f, filtered = 0.0f;
    const float dt = 1.0f / static_cast<float>(rate);
    // Coefficient of a one-pole low-pass filter. With no cutoff it is 1, and the filter passes
    // each sample unchanged.
    const float alpha = l.lowpassHz > 0.0f ? 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * l.lowpassHz * dt) : 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        const float along = l.duration > 0.0f ? t / l.duration : 0.0f;
        // Pitch slides exponentially, as the ear hears pitch.
        float hz = l.startHz * std::pow(std::max(l.endHz, 1.0f) / std::max(l.startHz, 1.0f), along);
        if (l.vibratoDepth != 0.0f)
            hz *= std::pow(2.0f, l.vibratoDepth / 12.0f * std::sin(2.0f * std::numbers::pi_v<float> * l.vibratoHz * t));
        // The phase is accumulated from the current pitch rather than computed from `t`, so the
        // wave stays continuous while the pitch moves.
        phase += hz * dt;
        phase -= std::floor(phase);
        float s = Wave(l.wave, phase, l.duty, noise);
        if (l.noise > 0.0f) s = s * (1.0f - l.noise) + noise.Next() * l.noise;
        filtered += alpha * (s - filtered);
        const float v = filtered * Envelope(l, t) * l.volume;
        std::size_t at = offset + i;
        if (at >= out.size()) {
            // Without wrapping, all later samples lie past the end too, so the loop can stop. The
            // empty test keeps the modulo from dividing by zero.
            if (!wrap || out.empty()) break;
            // In a buffer of 1000 samples, position 1050 lands on 50.
            at %= out.size();
        }
        out[at] += v;
    }
}

// Scales up as well as down, so layer volumes matter only relative to each other: a loudest sample
// of 0.2 with `peak` 0.8 multiplies everything by 4. Silence is left alone, which avoids a
// division by zero.
void Normalize(std::vector<float>& samples, float peak) {
    float max = 0.0f;
    for (float s : samples) max = std::max(max, std::abs(s));
    if (max <= 0.0f) return;
    const float k = peak / max;
    for (float& s : samples) s *= k;
}

bool ReadWave(const std::string& name, Waveform& out) {
    static const std::pair<const char*, Waveform> names[] = {{"sine", Waveform::Sine},
                                                             {"square", Waveform::Square},
                                                             {"triangle", Waveform::Triangle},
                                                             {"saw", Waveform::Saw},
                                                             {"noise", Waveform::Noise}};
    for (const auto& [n, w] : names)
        if (name == n) {
            out = w;
            return true;
        }
    return false;
}

// Members that are absent keep the defaults of ToneLayer. `l` may be partly filled when this
// returns false, so callers drop it.
bool ReadLayer(const nlohmann::json& j, ToneLayer& l, std::string& error) {
    if (!j.is_object()) {
        error = "a layer is not an object";
        return false;
    }
    try {
        if (auto it = j.find("wave"); it != j.end() && !ReadWave(it->get<std::string>(), l.wave)) {
            error = "unknown wave \"" + it->get<std::string>() + "\"";
            return false;
        }
        auto num = [&](const char* name, float& field) {
            if (auto it = j.find(name); it != j.end()) field = it->get<float>();
        };
        num("startHz", l.startHz);
        num("endHz", l.endHz);
        // Without an end pitch the tone stays level at whatever start pitch was read, so this has
        // to follow the reading of `startHz`.
        if (!j.contains("endHz")) l.endHz = l.startHz;
        num("delay", l.delay);
        num("duration", l.duration);
        num("attack", l.attack);
        num("decay", l.decay);
        num("sustain", l.sustain);
        num("release", l.release);
        num("volume", l.volume);
        num("noise", l.noise);
        num("lowpassHz", l.lowpassHz);
        num("vibratoHz", l.vibratoHz);
        num("vibratoDepth", l.vibratoDepth);
        num("duty", l.duty);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a member has the wrong type: ") + e.what();
        return false;
    }
    // Stated as what must hold, so a NaN in a member tested here fails its comparison and is
    // refused. The limits on delay and duration also bound a clip to 60 seconds.
    const bool sane = std::isfinite(l.startHz) && std::isfinite(l.endHz) && l.startHz > 0 && l.endHz > 0 &&
                      l.startHz < 20000 && l.endHz < 20000 && l.duration > 0 && l.duration <= 30 && l.delay >= 0 &&
                      l.delay <= 30 && l.attack >= 0 && l.decay >= 0 && l.release >= 0 && l.sustain >= 0 &&
                      l.sustain <= 1 && l.volume >= 0 && l.volume <= 4 && l.noise >= 0 && l.noise <= 1 &&
                      l.lowpassHz >= 0 && l.duty > 0 && l.duty < 1;
    if (!sane) error = "a layer's value is out of range";
    return sane;
}

}  // namespace

std::vector<float> Synthesize(const ClipRecipe& recipe, int rate) {
    float seconds = 0.0f;
    for (const auto& l : recipe.layers) seconds = std::max(seconds, l.delay + l.duration);
    // Long enough for the layer that ends last. The extra sample keeps the buffer from being empty
    // even for a recipe with no layers.
    std::vector<float> out(static_cast<std::size_t>(seconds * static_cast<float>(rate)) + 1, 0.0f);
    Noise noise;
    for (const auto& l : recipe.layers)
        Render(l, out, static_cast<std::size_t>(l.delay * static_cast<float>(rate)), rate, false, noise);
    // The upper limit on the gain keeps the final peak at or below 1.
    Normalize(out, kClipPeak * std::clamp(recipe.gain, 0.0f, 1.0f / kClipPeak));
    return out;
}

// 16 beats at 120 bpm last 8 seconds. The lower limit of 1 on the tempo prevents a division by
// zero.
double LoopSeconds(const MusicRecipe& r) { return 60.0 * r.beats / std::max(1.0f, r.bpm); }

std::vector<float> Synthesize(const MusicRecipe& recipe, int rate) {
    // Length of one grid step: 120 bpm with 4 steps per beat gives 0.125 s.
    const double stepSeconds = 60.0 / std::max(1.0f, recipe.bpm) / std::max(1, recipe.stepsPerBeat);
    std::vector<float> out(static_cast<std::size_t>(std::llround(LoopSeconds(recipe) * rate)), 0.0f);
    Noise noise;
    for (const auto& track : recipe.tracks) {
        for (const auto& n : track.notes) {
            ToneLayer l = track.instrument;
            // Note 69 is 440 Hz and every 12 notes double it, so 81 is 880 Hz.
            const float hz = 440.0f * std::pow(2.0f, static_cast<float>(n.midi - 69) / 12.0f);
            // The instrument's pitches count only as a ratio: one going from 200 to 100 Hz makes a
            // 440 Hz note slide to 220 Hz.
            const float slide = track.instrument.endHz / std::max(track.instrument.startHz, 1.0f);
            l.startHz = hz;
            l.endHz = hz * slide;
            // The release is added after the written length, so the note holds for all its steps
            // and fades afterwards. Two steps of 0.125 s with a release of 0.1 s sound for 0.35 s.
            l.duration = static_cast<float>(n.length * stepSeconds) + l.release;
            // Each start is computed from the step number, so rounding to whole samples does not
            // add up along the loop.
            Render(l, out, static_cast<std::size_t>(std::llround(n.step * stepSeconds * rate)), rate, true, noise);
        }
    }
    Normalize(out, std::clamp(recipe.gain, 0.0f, 0.9f));
    return out;
}

std::optional<ClipRecipe> ReadClipRecipe(const nlohmann::json& j, std::string& error) {
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        error = "a clip needs a non-empty \"layers\" list";
        return std::nullopt;
    }
    ClipRecipe r;
    for (const auto& lj : j["layers"]) {
        ToneLayer l;
        if (!ReadLayer(lj, l, error)) return std::nullopt;
        r.layers.push_back(l);
    }
    if (auto it = j.find("gain"); it != j.end()) {
        // The type is tested before `get`, which would otherwise throw, and there is no handler
        // here.
        if (!it->is_number() || it->get<float>() <= 0.0f || it->get<float>() > 1.2f) {
            error = "\"gain\" must be a number in (0, 1.2]";
            return std::nullopt;
        }
        r.gain = it->get<float>();
    }
    return r;
}

std::optional<MusicRecipe> ReadMusicRecipe(const nlohmann::json& j, std::string& error) {
    if (!j.is_object() || !j.contains("tracks") || !j["tracks"].is_array()) {
        error = "music needs a \"tracks\" list";
        return std::nullopt;
    }
    MusicRecipe r;
    try {
        // An absent member keeps the recipe's default; one of the wrong type throws and ends in
        // the handler below.
        r.bpm = j.value("bpm", r.bpm);
        r.stepsPerBeat = j.value("stepsPerBeat", r.stepsPerBeat);
        r.beats = j.value("beats", r.beats);
        r.gain = j.value("gain", r.gain);
        for (const auto& tj : j["tracks"]) {
            MusicRecipe::Track t;
            if (!tj.contains("instrument") || !ReadLayer(tj["instrument"], t.instrument, error)) {
                // An empty `error` means that the instrument was missing; otherwise ReadLayer has
                // already said what is wrong. The caller must therefore pass `error` in empty.
                if (error.empty()) error = "a track has no \"instrument\"";
                return std::nullopt;
            }
            // A track without "notes" makes `at` throw, which the handler below turns into a
            // failure.
            for (const auto& nj : tj.at("notes")) {
                if (!nj.is_array() || nj.size() != 3) {
                    error = "a note is [step, length, midi]";
                    return std::nullopt;
                }
                t.notes.push_back({nj[0].get<int>(), nj[1].get<int>(), nj[2].get<int>()});
            }
            r.tracks.push_back(std::move(t));
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a member has the wrong type: ") + e.what();
        return std::nullopt;
    }
    const int steps = r.beats * r.stepsPerBeat;
    // These limits also bound the buffer: the longest loop, 256 beats at 40 bpm, lasts 384
    // seconds.
    if (r.bpm < 40 || r.bpm > 240 || r.stepsPerBeat < 1 || r.stepsPerBeat > 16 || r.beats < 1 || r.beats > 256) {
        error = "bpm, stepsPerBeat or beats out of range";
        return std::nullopt;
    }
    // A note must start inside the loop but may run over its end: with 16 steps, step 15 with
    // length 4 is accepted, and Render wraps the rest to the start.
    for (const auto& t : r.tracks)
        for (const auto& n : t.notes)
            if (n.step < 0 || n.step >= steps || n.length < 1 || n.length > steps || n.midi < 12 || n.midi > 120) {
                error = "a note lies outside the loop or the playable range";
                return std::nullopt;
            }
    return r;
}

}  // namespace engine
