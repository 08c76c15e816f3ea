/*
 * Checks callbacks that run after a delay and are tied to an owner in the scene. A test starts
 * one, lets simulated time pass with Seconds or Frames, and then reads the shared counter fired
 * and the returned handle. Two clocks matter: the plain form follows scaled game time, the
 * realtime form does not. Destroying the owner or stopping the handle must keep the callback from
 * running.
 */
#include "core/util/coroutine_extensions.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "tests/support/test_app.h"

namespace {

using engine::GameObject;
using Velkor::StartCoroutine;

class DelayedCallbacks : public velkor::testing::AppTest {
protected:
    // The base fixture is constructed before this member, so the test app is already there when
    // the object is created.
    GameObject* owner = GameObject::Create("Owner");
    int fired = 0;
};

TEST_F(DelayedCallbacks, FiresOnceTheDelayLaterInGameTime) {
    auto handle = StartCoroutine(
        owner, [this] { ++fired; }, 0.5f);
    EXPECT_TRUE(handle.IsRunning());
    Seconds(0.4f);
    EXPECT_EQ(fired, 0);
    // Paused game time holds it back however much real time passes.
    app.time().timeScale = 0.0f;
    Seconds(2.0f);
    EXPECT_EQ(fired, 0);
    app.time().timeScale = 1.0f;
    // Game time is now 0.4 + 0.2 = 0.6 seconds, past the delay; the two paused seconds added
    // nothing.
    Seconds(0.2f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(handle.IsRunning());
    Seconds(1.0f);
    EXPECT_EQ(fired, 1);
}

TEST_F(DelayedCallbacks, NoDelayRunsAtOnce) {
    auto handle = StartCoroutine(
        owner, [this] { ++fired; }, 0.0f);
    // No frame has run yet, so the callback was called inside StartCoroutine itself.
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(DelayedCallbacks, NeverFiresOnceTheOwnerIsDestroyed) {
    auto handle = StartCoroutine(
        owner, [this] { ++fired; }, 0.5f);
    // Adds 10 where the other adds 1, so the total shows which callback ran.
    auto other = StartCoroutine(
        GameObject::Create("Other"), [this] { fired += 10; }, 0.5f);
    Frames(1);
    engine::Destroy(owner);
    Seconds(1.0f);
    EXPECT_EQ(fired, 10);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(handle.task().IsCancelled());
}

TEST_F(DelayedCallbacks, OwnedByAComponentEndsWithIt) {
    struct Marker : engine::Component {};
    auto* marker = owner->AddComponent<Marker>();
    StartCoroutine(
        marker, [this] { ++fired; }, 0.3f);
    // The object itself stays alive; losing the component is enough to end the wait.
    engine::Destroy(marker);
    Seconds(1.0f);
    EXPECT_EQ(fired, 0);
}

TEST_F(DelayedCallbacks, StoppedNeverFires) {
    auto handle = StartCoroutine(
        owner, [this] { ++fired; }, 0.5f);
    // Copies refer to the same coroutine, so stopping one ends it for both.
    auto copy = handle;
    Seconds(0.2f);
    copy.Stop();
    EXPECT_FALSE(handle.IsRunning());
    Seconds(1.0f);
    EXPECT_EQ(fired, 0);
    Velkor::CoroutineHandle().Stop();  // an empty handle stops nothing and does not crash
}

TEST_F(DelayedCallbacks, MissingOwnerStartsNothing) {
    engine::LogCapture log;
    // With an owner, a zero delay would run at once, so a count of zero shows that the missing
    // owner is caught first.
    auto handle = StartCoroutine(
        nullptr, [this] { ++fired; }, 0.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[CoroutineExtensions:StartCoroutine]"));
}

TEST_F(DelayedCallbacks, TheRealtimeFormRunsThroughSlowMotionAndEndsWithItsOwner) {
    auto handle = Velkor::StartCoroutineRealtime(
        owner, [this] { ++fired; }, 0.5f);
    auto* other = GameObject::Create("Other");
    Velkor::StartCoroutineRealtime(
        other, [this] { fired += 10; }, 0.5f);
    app.time().timeScale = 0.1f;
    Seconds(0.4f);
    EXPECT_EQ(fired, 0);
    // Destroyed after 0.4 of the 0.5 real seconds, so its callback must not add 10.
    engine::Destroy(other);
    Seconds(0.2f);
    EXPECT_EQ(fired, 1);  // half a real second, though only 0.06 s of game time went by
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(DelayedCallbacks, WaitAndDoWaitsThenCallsTheAction) {
    // There is no owner here; the returned task is what tells whether the wait is over.
    auto task = Velkor::WaitAndDo(0.3f, [this] { ++fired; });
    Seconds(0.2f);
    EXPECT_FALSE(task.IsCompleted());
    Seconds(0.2f);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(fired, 1);
}

}  // namespace
