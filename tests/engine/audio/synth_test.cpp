#include "engine/audio/synth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using engine::ClipRecipe;
using engine::ToneLayer;
using engine::Waveform;

// Zero crossings per second over [from, to) samples: twice the pitch of a plain wave.
double CrossingRate(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n / (double(to - from) / engine::kSampleRate);
}

ClipRecipe Tone(Waveform w, float start, float end, float seconds) {
    ToneLayer l;
    l.wave = w;
    l.startHz = start;
    l.endHz = end;
    l.duration = seconds;
    l.attack = 0.001f;
    l.decay = 0.0f;
    l.sustain = 1.0f;
    l.release = 0.001f;
    return ClipRecipe{{l}, 1.0f};
}

TEST(SynthTest, PitchLengthAndLoudness) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        SCOPED_TRACE(int(w));
        const auto s = engine::Synthesize(Tone(w, 440, 440, 0.5f));
        EXPECT_NEAR(double(s.size()), 0.5 * engine::kSampleRate, 2.0);
        EXPECT_NEAR(CrossingRate(s, 1000, s.size() - 1000), 880.0, 20.0);
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_NEAR(peak, engine::kClipPeak, 1e-4f);  // every clip is brought to the same peak
    }
    // A slide down: the first half is higher than the second.
    const auto slide = engine::Synthesize(Tone(Waveform::Sine, 1600, 200, 1.0f));
    EXPECT_GT(CrossingRate(slide, 0, slide.size() / 2), 2.0 * CrossingRate(slide, slide.size() / 2, slide.size()));
    // The same recipe, the same samples (noise included).
    auto noisy = Tone(Waveform::Noise, 1, 1, 0.1f);
    EXPECT_EQ(engine::Synthesize(noisy), engine::Synthesize(noisy));
}

TEST(SynthTest, TheEnvelopeShapesTheLayerAndDelaysPlaceIt) {
    ToneLayer l;
    l.wave = Waveform::Square;
    l.delay = 0.2f;
    l.duration = 0.3f;
    l.attack = 0.1f;
    l.decay = 0.0f;
    l.sustain = 1.0f;
    l.release = 0.1f;
    const auto s = engine::Synthesize(ClipRecipe{{l}, 1.0f});
    auto level = [&](double t) {
        float m = 0.0f;
        for (std::size_t i = std::size_t(t * engine::kSampleRate); i < std::size_t((t + 0.005) * engine::kSampleRate); ++i)
            m = std::max(m, std::abs(s[i]));
        return m;
    };
    EXPECT_FLOAT_EQ(level(0.1), 0.0f);                          // silent before its delay
    EXPECT_NEAR(level(0.25), engine::kClipPeak * 0.5f, 0.05f);  // half-way up the attack
    EXPECT_NEAR(level(0.35), engine::kClipPeak, 0.01f);
    EXPECT_LT(level(0.49), engine::kClipPeak * 0.2f);  // nearly released
}

TEST(SynthTest, MusicLoopsAtItsExactLengthWithoutAClick) {
    engine::MusicRecipe m;
    m.bpm = 120;
    m.stepsPerBeat = 4;
    m.beats = 8;
    engine::MusicRecipe::Track t;
    t.instrument.wave = Waveform::Triangle;
    t.instrument.release = 0.3f;
    t.notes = {{0, 4, 57}, {28, 4, 64}};  // the last note rings over the loop's end
    m.tracks = {t};
    const auto s = engine::Synthesize(m);
    EXPECT_EQ(s.size(), std::size_t(4.0 * engine::kSampleRate));
    // Wrapping the tail: the loop's first and last samples are neighbours on the wave.
    EXPECT_LT(std::abs(s.front() - s.back()), 0.05f);
    float start = 0.0f;
    for (int i = 0; i < 100; ++i) start = std::max(start, std::abs(s[std::size_t(i)]));
    EXPECT_GT(start, 0.0f);  // the last note's release sounds at the start
}

TEST(SynthTest, RecipesReadFromJsonAndBadOnesSayWhy) {
    std::string error;
    auto ok = engine::ReadClipRecipe(nlohmann::json::parse(R"({"layers":[{"wave":"triangle","startHz":300,"endHz":900}]})"), error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->layers[0].wave, Waveform::Triangle);
    EXPECT_FLOAT_EQ(ok->layers[0].endHz, 900.0f);
    auto flat = engine::ReadClipRecipe(nlohmann::json::parse(R"({"layers":[{"startHz":300}]})"), error);
    ASSERT_TRUE(flat);
    EXPECT_FLOAT_EQ(flat->layers[0].endHz, 300.0f);  // no slide unless asked

    for (const char* bad : {R"({})", R"({"layers":[]})", R"({"layers":[{"wave":"kazoo"}]})",
                            R"({"layers":[{"startHz":"high"}]})", R"({"layers":[{"startHz":-5}]})",
                            R"({"layers":[{"duration":1e9}]})", R"({"layers":[{}],"gain":9})"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(engine::ReadClipRecipe(nlohmann::json::parse(bad), error));
        EXPECT_FALSE(error.empty());
    }
    for (const char* bad : {R"({"tracks":[{"instrument":{},"notes":[[64,1,60]]}],"beats":16})",
                            R"({"tracks":[{"instrument":{},"notes":[[0,1]]}]})", R"({"bpm":2,"tracks":[]})"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(engine::ReadMusicRecipe(nlohmann::json::parse(bad), error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
