/*
 * Checks that animator triggers are used up by being taken while bools and floats keep their
 * values, and that a timeline fires its events in time order as its play head moves.
 */
#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimatorTest, TriggersAreTakenOnceBoolsAndFloatsHold) {
    engine::Animator a;
    EXPECT_FALSE(a.TakeTrigger("OnShoot"));
    a.SetTrigger("OnShoot");
    EXPECT_TRUE(a.IsTriggerSet("OnShoot"));
    EXPECT_TRUE(a.TakeTrigger("OnShoot"));
    EXPECT_FALSE(a.TakeTrigger("OnShoot"));
    a.SetTrigger("OnDie");
    a.ResetTrigger("OnDie");
    EXPECT_FALSE(a.TakeTrigger("OnDie"));
    a.SetBool("in", true);
    a.SetFloat("speed", 0.5f);
    a.SetFloat("speed", 0.75f);
    EXPECT_TRUE(a.GetBool("in"));
    EXPECT_FALSE(a.GetBool("out"));
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 0.75f);
    EXPECT_FLOAT_EQ(a.GetFloat("bank", -1.0f), -1.0f);
}

TEST(TimelineTest, TracksInterpolateAndEventsFireOnceInOrderAsThePlayHeadPasses) {
    engine::Timeline t;
    auto& cam = t.AddTrack("camera");
    cam.keys = {{1.0f, {0, 10, 0}, engine::Ease::Linear}, {3.0f, {0, 20, 0}, engine::Ease::Linear}};
    t.AddEvent(2.5f, "Second");
    t.AddEvent(0.0f, "Start");
    t.AddEvent(1.0f, "First");
    t.AddEvent(4.0f, "End");
    // The event at 4 s sets the length, since the last key is already at 3 s.
    EXPECT_FLOAT_EQ(t.Duration(), 4.0f);
    EXPECT_FLOAT_EQ(t.Evaluate("camera", 0.0f).y, 10.0f);  // held before the first key
    EXPECT_FLOAT_EQ(t.Evaluate("camera", 2.0f).y, 15.0f);
    EXPECT_FLOAT_EQ(t.Evaluate("camera", 9.0f).y, 20.0f);
    EXPECT_FLOAT_EQ(t.Evaluate("nothing", 1.0f).y, 0.0f);

    std::vector<std::string> fired;
    t.Play([&](const std::string& e) { fired.push_back(e); });
    EXPECT_EQ(fired, std::vector<std::string>{"Start"});
    // An event exactly on the new time fires in the step that reaches it and not again in the
    // next: the second step runs from 1 s to 3 s and fires just "Second".
    t.Update(1.0f);  // lands exactly on "First"
    t.Update(2.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Start", "First", "Second"}));
    EXPECT_TRUE(t.isPlaying());
    // 3 s + 5 s passes the end: "End" still fires, playback stops and the time is held at 4 s, so
    // the later Update fires nothing more.
    t.Update(5.0f);
    EXPECT_EQ(fired.back(), "End");
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_FALSE(t.isPlaying());
    EXPECT_FLOAT_EQ(t.time(), 4.0f);
    t.Update(1.0f);
    EXPECT_EQ(fired.size(), 4u);
}

}  // namespace
