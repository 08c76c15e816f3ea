/*
 * Drives tweens with hand-fed time steps and checks the values their setters receive. A tween
 * belongs to a target, known only by its address, and moves on solely when Update is called, with
 * scaled time first and unscaled time second. Steps are often chosen to jump over a boundary, such
 * as the end of a delay, a loop or a sequence step, because the time left over must carry into
 * what follows. Completion callbacks are counted to show that they run once, and may themselves
 * change the set of tweens.
 */
#include "engine/tween/tween_manager.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;
using engine::TweenManager;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number up to OutBounce, so a curve added after that one would not be
    // reached here.
    for (int e = 0; e <= int(Ease::OutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(engine::Evaluate(Ease(e), 0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(engine::Evaluate(Ease(e), 1.0f), 1.0f, 1e-3f);
        EXPECT_NEAR(engine::Evaluate(Ease(e), 2.0f), 1.0f, 1e-3f);  // clamped
    }
    EXPECT_GT(engine::Evaluate(Ease::OutQuad, 0.5f), 0.5f);  // ease-out: most of the way early
    float peak = 0.0f;
    // OutBack overshoots its end before settling, so values above 1 within the run must not be
    // clamped away.
    for (float t = 0; t <= 1.0f; t += 0.01f) peak = std::max(peak, engine::Evaluate(Ease::OutBack, t));
    EXPECT_GT(peak, 1.05f);
}

TEST(TweenTest, AFloatRunsItsCourseAfterItsDelayAndCompletesOnce) {
    TweenManager tweens;
    float value = -1.0f;
    int completed = 0;
    TweenManager::Options o;
    o.delay = 0.5f;
    o.ease = Ease::Linear;
    o.onComplete = [&] { ++completed; };
    // Only its address matters: it is the key the tween is filed under, and its value is not
    // changed.
    int target = 0;
    const auto id = tweens.Float(
        &target, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; }, o);
    tweens.Update(0.4f, 0.4f);
    EXPECT_FLOAT_EQ(value, -1.0f);  // still waiting
    tweens.Update(0.6f, 0.6f);      // 0.1 s of delay left, then half a second of run
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // The run now stands at 0.5 + 0.7 = 1.2 s of 1 s, so the value must be held at the end and not
    // reach 12.
    tweens.Update(0.7f, 0.7f);
    EXPECT_FLOAT_EQ(value, 10.0f);  // exactly the end, whatever the last frame's length
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.IsPlaying(id));
    EXPECT_EQ(tweens.Count(), 0u);
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST(TweenTest, ScaledAndUnscaledTime) {
    TweenManager tweens;
    float scaled = 0, unscaled = 0;
    int target = 0;
    TweenManager::Options real;
    real.ease = Ease::Linear;
    real.unscaledTime = true;
    TweenManager::Options game;
    game.ease = Ease::Linear;
    tweens.Float(
        &target, 0, 1, 1.0f, [&](float v) { scaled = v; }, game);
    tweens.Float(
        &target, 0, 1, 1.0f, [&](float v) { unscaled = v; }, real);
    tweens.Update(0.0f, 0.5f);  // paused game: only real time goes on
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST(TweenTest, LoopsYoyosAndKillsByTarget) {
    struct Case {
        int loops;
        engine::LoopType type;
        float afterTwoAndAHalfSeconds;
        bool stillPlaying;
    };
    const Case cases[] = {
        {2, engine::LoopType::Yoyo, 0.0f, false},    // there and back: ends where it began
        {3, engine::LoopType::Restart, 0.5f, true},  // third pass, half-way
        {-1, engine::LoopType::Yoyo, 0.5f, true},    // for ever, third pass going up
        {3, engine::LoopType::Yoyo, 0.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        TweenManager tweens;
        float v = -1;
        int target = 0, other = 0;
        TweenManager::Options o;
        o.ease = Ease::Linear;
        o.loops = c.loops;
        o.loopType = c.type;
        const auto id = tweens.Float(
            &target, 0, 1, 1.0f, [&](float x) { v = x; }, o);
        float w = 0;
        // A longer tween on another target, to show that finishing or killing the first leaves it
        // alone.
        tweens.Float(&other, 0, 1, 10.0f, [&](float x) { w = x; });
        // Five half-second steps make 2.5 s. The two-pass yoyo is over by 2 s and rests at 0. The
        // others are half-way through their third pass, which runs upward for yoyo too, so they
        // read 0.5.
        for (int i = 0; i < 5; ++i) tweens.Update(0.5f, 0.5f);
        EXPECT_NEAR(v, c.afterTwoAndAHalfSeconds, 1e-4f);
        EXPECT_EQ(tweens.IsPlaying(id), c.stillPlaying);
        if (c.stillPlaying) {
            // Kill returns how many tweens it ended: one, since the other tween has a different
            // target.
            EXPECT_EQ(tweens.Kill(&target, /*complete=*/true), 1);
            EXPECT_FALSE(tweens.IsPlaying(id));
        }
        EXPECT_EQ(tweens.Count(), 1u);  // the other target's tween is untouched
        EXPECT_GT(w, 0.0f);
    }
}

TEST(TweenTest, SequencesRunStepsInOrderWithCallbacksOnce) {
    TweenManager tweens;
    std::vector<std::string> log;
    float a = 0, b = 0;
    TweenManager::Sequence s;
    s.Append(
         0.5f, [&](float k) { a = k; }, Ease::Linear)
        .AppendCallback([&] { log.push_back("half"); })
        .AppendInterval(0.25f)
        .Append(
            0.5f, [&](float k) { b = k; }, Ease::Linear);
    // 0.5 + 0.25 + 0.5; a callback takes no time. Read before the sequence is moved into Play.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    int target = 0;
    TweenManager::Options o;
    o.onComplete = [&] { log.push_back("done"); };
    tweens.Play(&target, std::move(s), o);
    // Jumps past the end of the first step at 0.5 s and into the interval, so `a` must land
    // exactly on 1 and the callback must fire although no frame fell on its moment.
    tweens.Update(0.6f, 0.6f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(log, std::vector<std::string>{"half"});
    tweens.Update(0.4f, 0.4f);  // 1.0 s: the interval is over, b has started
    // The second step starts at 0.75 s, so at 1.0 s it is 0.25 of 0.5 s in, half-way.
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    tweens.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"half", "done"}));
}

TEST(TweenTest, APunchSpringsBackToItsBaseExactly) {
    TweenManager tweens;
    glm::vec3 scale(1.0f);
    float biggest = 0.0f;
    int target = 0;
    tweens.PunchScale(&target, glm::vec3(1.0f), glm::vec3(0.3f), 0.5f, [&](glm::vec3 s) {
        scale = s;
        biggest = std::max(biggest, s.x);
    });
    // 40 frames of 1/60 s are about 0.67 s, past the punch's 0.5 s, so the last value must be the
    // base itself and not a small remainder of the swing.
    for (int i = 0; i < 40; ++i) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_GT(biggest, 1.15f);
    EXPECT_EQ(scale, glm::vec3(1.0f));
}

TEST(TweenTest, CallbacksMayKillAndStartTweens) {
    TweenManager tweens;
    int target = 0;
    float started = -1;
    TweenManager::Options o;
    o.onComplete = [&] {
        // This runs inside Update, so the manager has to cope with its tweens being removed and
        // added while it is going through them.
        tweens.Kill(&target);  // itself, and the long one beside it
        // Filed under another address, so a Kill on `target` does not touch it.
        tweens.Float(&started, 0, 1, 1.0f, [&](float v) { started = v; });
    };
    tweens.Play(
        &target, 0.1f, [](float) {}, o);
    tweens.Play(&target, 10.0f, [](float) {});
    tweens.Update(0.2f, 0.2f);
    EXPECT_EQ(tweens.Count(), 1u);    // only the new one
    EXPECT_FLOAT_EQ(started, -1.0f);  // begins with the next frame
    tweens.Update(0.5f, 0.5f);
    EXPECT_GT(started, 0.0f);
    // Nothing that takes no time may loop for ever.
    TweenManager::Options forever;
    forever.loops = -1;
    int calls = 0;
    tweens.Play(
        &target, 0.0f, [&](float) { ++calls; }, forever);
    tweens.Update(0.1f, 0.1f);
    // An endless loop of zero length would never use up the frame's time, so it gets one call in
    // this Update instead of spinning.
    EXPECT_EQ(calls, 1);
}

}  // namespace
