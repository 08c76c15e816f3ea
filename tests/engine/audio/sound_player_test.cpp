/*
 * Checks sound loading and playback at two levels. A null player, which keeps the names it played
 * in a list, is used for the shipped clip set, music switching, muting and unknown names; the
 * mixer player runs on SDL's dummy driver to check channels and volume levels. One further test
 * synthesises the shipped recipes directly and measures their samples. The loading test runs once
 * per loader function, so immediate and background loading must satisfy the same expectations.
 */
#include "engine/audio/sound_player.h"

#include "engine/audio/sound_content.h"
#include "engine/audio/synth.h"
#include "engine/io/resources.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// Every clip name the game plays, and the two loops.
const char* const kGameClips[] = {
    "Common_CrateOpen_01", "Common_LevelUp_01", "Common_countStart01", "Common_countStart02_01",
    "Common_countStart03", "Common_gaugeFull_01", "Common_rewardNewMode", "Common_scrapFill_01",
    "Common_shipIn", "EMP_explosion", "EMP_shoot", "SFX_Click", "SFX_CountDown", "SFX_death",
    "SFX_draw", "SFX_goal_1", "SFX_recharge", "SFX_shoot", "SFX_wallHit", "SFX_youlose", "SFX_youwin",
    "Skill_bomb_launch_01", "Skill_shield&stealth_end_01", "Upgrade_TakingOff", "Upgrade_landing",
    "bombExplosion_small", "laser_charging", "laser_discharging", "shield_start", "stealth_start"};

class Sound : public velkor::testing::AppTest {};

// At once, or synthesised in the background while the first frames show: the same clips arrive.
void LoadAtOnce(engine::SoundPlayer& player) {
    std::string error;
    ASSERT_TRUE(engine::LoadSoundContent(player, error)) << error;
}

// Reads the recipes on the calling thread, gives them to a SoundSynthesis by move, then polls
// TryFinish, yielding between attempts, until it reports that the player has its clips. The result
// is void because gtest's ASSERT macros return from the function that holds them.
void LoadInTheBackground(engine::SoundPlayer& player) {
    std::string error;
    auto recipes = engine::ReadSoundRecipes(error);
    ASSERT_TRUE(recipes) << error;
    engine::SoundSynthesis synthesis(std::move(*recipes));
    while (!synthesis.TryFinish(player)) std::this_thread::yield();
    // Asking again after the finish must still answer true, so a caller may keep polling each
    // frame.
    EXPECT_TRUE(synthesis.TryFinish(player));
}

// The parameter is a pointer to a loading function, which the test body calls on its own player.
class SoundLoad : public velkor::testing::AppTest, public ::testing::WithParamInterface<void (*)(engine::SoundPlayer&)> {};

TEST_P(SoundLoad, EveryClipTheGamePlaysIsShippedAndMusicPlaysOneLoopAtATime) {
    engine::NullSoundPlayer player;
    GetParam()(player);
    for (const char* name : kGameClips) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(player.Play(name));
    }
    // The list grows by one entry for each successful Play, so its length must match the table.
    EXPECT_EQ(player.played.size(), std::size(kGameClips));
    player.PlayMusic("Music_Menu");
    EXPECT_EQ(player.currentMusic(), "Music_Menu");
    player.PlayMusic("Music_Match");
    EXPECT_EQ(player.currentMusic(), "Music_Match");
    // Asking for Music_None leaves no current loop; Music_Match does not carry on.
    player.PlayMusic("Music_None");
    EXPECT_EQ(player.currentMusic(), "");
}

INSTANTIATE_TEST_SUITE_P(AtOnceOrInTheBackground, SoundLoad, ::testing::Values(&LoadAtOnce, &LoadInTheBackground));

TEST_F(Sound, MutedEffectsAndUnknownNamesPlayNothing) {
    engine::NullSoundPlayer player;
    // A single sample is enough here, since the test looks at names and return values and not at
    // audio.
    player.AddClip("SFX_Click", {0.1f});
    engine::LogCapture log;
    EXPECT_FALSE(player.Play("SFX_Nope"));
    EXPECT_FALSE(player.Play("SFX_Nope"));
    EXPECT_EQ(log.Count("no sound named SFX_Nope"), 1u);  // said once, not every frame
    player.SetSfxMuted(true);
    EXPECT_FALSE(player.Play("SFX_Click"));
    player.SetSfxMuted(false);
    EXPECT_TRUE(player.Play("SFX_Click"));
    // Four calls to Play were made, two with an unknown name and one while muted, so one entry
    // remains.
    EXPECT_EQ(player.played, std::vector<std::string>{"SFX_Click"});
}

TEST_F(Sound, ShippedClipsShareOneLoudnessAndNoneClips) {
    const auto asset = engine::Resources::Load("Settings/Audio/SoundEffects");
    ASSERT_TRUE(asset);
    for (const auto& [name, json] : asset->json->items()) {
        SCOPED_TRACE(name);
        std::string error;
        auto recipe = engine::ReadClipRecipe(json, error);
        ASSERT_TRUE(recipe) << error;
        const auto s = engine::Synthesize(*recipe);
        double sum = 0.0;
        float peak = 0.0f;
        for (float v : s) {
            peak = std::max(peak, std::abs(v));
            // The squares are summed in double, so that adding many small values loses little
            // precision.
            sum += double(v) * v;
        }
        EXPECT_LE(peak, 1.0f);
        // Decibels relative to an amplitude of 1.0, so the -24 dB floor below is an RMS of about
        // 0.063. An empty clip would divide 0 by 0, and the resulting NaN fails that comparison
        // too.
        const double rmsDb = 20.0 * std::log10(std::sqrt(sum / double(s.size())));
        EXPECT_GT(rmsDb, -24.0);  // a clip too quiet to hear next to the others
        // Twice the sample rate caps a clip at just under two seconds.
        EXPECT_LT(s.size(), std::size_t(2 * engine::kSampleRate));
    }
}

TEST_F(Sound, TheMixerPlaysOnTheDummyDriverWithNoSoundCard) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    // The driver variable has to be set before this call, because SDL reads it when audio is
    // initialised.
    auto player = engine::MixerSoundPlayer::Open(error);
    ASSERT_NE(player, nullptr) << error;
    EXPECT_EQ(player->driver(), "dummy");
    // One full second of samples, so the beep is still sounding when the playing channels are
    // counted below.
    player->AddClip("beep", std::vector<float>(engine::kSampleRate, 0.25f));
    player->AddMusic("loop", std::vector<float>(engine::kSampleRate, 0.1f));
    EXPECT_TRUE(player->Play("beep"));
    EXPECT_EQ(player->PlayingCount(), 1);
    player->PlayMusic("loop");
    EXPECT_EQ(player->currentMusic(), "loop");
    EXPECT_EQ(player->PlayingCount(), 1);  // the music has a channel of its own
    player->SetSfxMuted(true);
    EXPECT_FALSE(player->Play("beep"));
}

TEST_F(Sound, ThePlayersVolumesReachTheMixerAtOnce) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto player = engine::MixerSoundPlayer::Open(error);
    ASSERT_NE(player, nullptr) << error;
    player->AddClip("beep", std::vector<float>(engine::kSampleRate, 0.25f));
    player->AddMusic("loop", std::vector<float>(engine::kSampleRate, 0.1f));
    player->PlayMusic("loop");
    constexpr int kFull = 128;  // the mixer's whole volume
    struct Case {
        float music, sfx, clip;
        int musicLevel, clipLevel;
    };
    // Levels are the volume times 128, cut to a whole number: 0.3 gives 38.4 and so 38. A clip's
    // level multiplies the effects volume by the one passed to Play, so 0.5 and 0.5 give 32. An
    // effects volume of 2.0 is held at 128.
    for (const Case c : {Case{1.0f, 1.0f, 1.0f, kFull, kFull}, Case{0.5f, 0.25f, 1.0f, 64, 32},
                         Case{0.3f, 0.5f, 0.5f, 38, 32}, Case{0.0f, 2.0f, 1.0f, 0, kFull}}) {
        SCOPED_TRACE(c.music);
        player->SetMusicVolume(c.music);
        player->SetSfxVolume(c.sfx);
        EXPECT_EQ(player->MixerMusicVolume(), c.musicLevel);
        // The clip's level is read after Play, since Play supplies one of its two factors.
        EXPECT_TRUE(player->Play("beep", c.clip));
        EXPECT_EQ(player->MixerClipVolume("beep"), c.clipLevel);
    }
    player->SetMusicMuted(true);
    EXPECT_EQ(player->MixerMusicVolume(), 0) << "a mute silences whatever the volume";
    player->SetMusicMuted(false);
    EXPECT_EQ(player->MixerMusicVolume(), 0) << "the volume of 0 set last";
    player->SetSfxVolume(0.0f);
    EXPECT_FALSE(player->Play("beep")) << "effects at 0 are not played at all";
}

}  // namespace
