/*
 * Checks coroutine tasks and how they are resumed. A task runs inside the call that makes it until
 * its first unfinished wait; after that it goes on from a frame of the application, or directly
 * inside SetResult of a completion source. Results, errors and cancellation stay in the task
 * handle and come out through Result(). The last two tests build their own application and follow
 * a shared pointer's use count to see when suspended frames are destroyed.
 */
#include "engine/task/task.h"

#include "engine/scene/game_object.h"
#include "engine/task/scheduler.h"
#include "tests/support/test_app.h"

#include <stdexcept>
#include <thread>

namespace {

using engine::Task;
using velkor::testing::AppTest;

Task<int> Immediate(int v) { co_return v; }

// The task is taken by value, so the coroutine frame holds its own handle for as long as it is
// suspended.
Task<int> AddLater(Task<int> a, int b) {
    int x = co_await a;
    co_return x + b;
}

// The frame keeps a reference to the counter, so the caller's int must outlive the wait. A wait
// that is cancelled never reaches the increment.
Task<void> Waits(double seconds, int& reached) {
    co_await engine::WaitForSeconds{seconds};
    reached++;
}

Task<void> WaitsRealtime(double seconds, int& reached) {
    co_await engine::WaitForSecondsRealtime{seconds};
    reached++;
}

Task<void> Throws() {
    // Waiting first moves the throw out of the call that makes the task and into a later frame.
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
}

class Tasks : public AppTest {};

TEST_F(Tasks, EagerTaskWithNothingToWaitForCompletesInsideTheCall) {
    auto t = AddLater(Immediate(2), 3);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 5);
}

TEST_F(Tasks, GameTimeWaitsStopWhileThePauseHoldsRealTimeWaitsGoOn) {
    int game = 0, real = 0;
    // The returned handles are dropped at once and both waits go on, so a suspended task does not
    // need its handle to be kept.
    Waits(0.5, game);
    WaitsRealtime(0.5, real);
    app.time().timeScale = 0.0f;
    Seconds(1.0f);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    app.time().timeScale = 1.0f;
    // None of the 0.5 seconds passed during the pause, so the whole wait is still ahead and 0.6
    // seconds cover it.
    Seconds(0.6f);
    EXPECT_EQ(game, 1);
}

TEST_F(Tasks, CompletionSourceResumesTheAwaiter) {
    engine::CompletionSource<int> source;
    auto t = AddLater(source.GetTask(), 1);
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_TRUE(source.SetResult(41));
    // The first result wins: a second one is refused, and the awaiter keeps 41 + 1 = 42.
    EXPECT_FALSE(source.SetResult(1));
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 42);
}

// Two coroutines waiting for one answer (two screens waiting for the same dialog) both go on.
TEST_F(Tasks, ATaskAwaitedTwiceResumesBothAwaitersWithTheResult) {
    engine::CompletionSource<int> source;
    auto shared = source.GetTask();
    auto a = AddLater(shared, 1);
    auto b = AddLater(shared, 2);
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_FALSE(b.IsCompleted());
    source.SetResult(10);
    ASSERT_TRUE(a.IsCompleted());
    ASSERT_TRUE(b.IsCompleted());
    EXPECT_EQ(a.Result(), 11);
    EXPECT_EQ(b.Result(), 12);
    EXPECT_EQ(shared.Result(), 10);  // the awaiters took copies
}

using TasksDeathTest = Tasks;

TEST_F(TasksDeathTest, ReadingTheResultOfAnUnfinishedTaskIsABug) {
    engine::CompletionSource<int> source;
    auto pending = source.GetTask();
    // Reading too early ends the process instead of blocking or throwing, so the call runs in the
    // child process of a death test.
    EXPECT_DEATH(pending.Result(), "has not finished");
}

TEST_F(Tasks, ErrorsStayInTheHandleAndReachAwaiters) {
    auto failing = Throws();
    // This lambda captures nothing. Captures would live in the temporary lambda object, which is
    // gone by the time the frame resumes.
    auto outer = AddLater([]() -> Task<int> {
        co_await engine::NextFrame{};
        throw std::logic_error("inner");
    }(),
                          1);
    // Both tasks throw while the loop resumes them, and neither exception may escape from here.
    Frames(2);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_TRUE(outer.IsFaulted());
    EXPECT_THROW(outer.Result(), std::logic_error);
}

TEST_F(Tasks, OwnedWaitsEndWithTheirOwner) {
    auto* owner = engine::GameObject::Create("owner");
    int reached = 0;
    Task<void> t;
    {
        // The wait is tied to the owner when it starts inside this scope, and stays so after the
        // scope has closed.
        engine::TaskOwnerScope scope(owner);
        t = Waits(1.0, reached);
    }
    engine::Destroy(owner);
    // Twice the length of the wait, so a counter still at 0 means the task was ended and not just
    // unfinished.
    Seconds(2.0f);
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_THROW(t.Result(), engine::TaskCancelled);
}

TEST_F(Tasks, NextFrameResumesOnTheFollowingFrameOnly) {
    int reached = 0;
    auto t = [](int& r) -> Task<void> {
        co_await engine::NextFrame{};
        r++;
        co_await engine::NextFrame{};
        r++;
    }(reached);
    EXPECT_EQ(reached, 0);
    // The second NextFrame begins during this tick and must not be resumed by it, or the counter
    // would already be 2.
    app.Tick(0.02f);
    EXPECT_EQ(reached, 1);
    app.Tick(0.02f);
    EXPECT_EQ(reached, 2);
}

TEST_F(Tasks, PostedCallbacksFromOtherThreadsRunOnTheLoop) {
    int ran = 0;
    std::thread worker([&] { app.Post([&] { ran++; }); });
    worker.join();
    // The join proves that Post has returned, yet nothing has run: the callback waits for the next
    // tick, on this thread.
    EXPECT_EQ(ran, 0);
    app.Tick(0.02f);
    EXPECT_EQ(ran, 1);
}

TEST(TasksShutdown, SuspendedTasksAreDestroyedWithTheApplication) {
    auto tracker = std::make_shared<int>(0);
    {
        engine::Application app;
        [](std::shared_ptr<int> keep) -> Task<void> {
            co_await engine::WaitForSeconds{100};
            (*keep)++;
        }(tracker);
        // One reference is the local, the other the copy in the suspended frame.
        EXPECT_EQ(tracker.use_count(), 2);
    }
    EXPECT_EQ(tracker.use_count(), 1);  // the frame, and what it held, went with the application
}

TEST(TasksShutdown, FramesAwaitingSourcesNobodyFinishesGoWithTheApplication) {
    auto tracker = std::make_shared<int>(0);
    // Declared outside the block, so this source outlives the application. The one inside is
    // declared after the application and is destroyed before it, as locals go in reverse order.
    engine::CompletionSource<int> outliving;
    {
        engine::Application app;
        engine::CompletionSource<int> forgotten;
        auto awaitForever = [](engine::Task<int> t, std::shared_ptr<int> keep) -> Task<void> {
            *keep += co_await t;
        };
        awaitForever(forgotten.GetTask(), tracker);  // its source dies first: a cycle on its own
        awaitForever(outliving.GetTask(), tracker);
        // The local plus one copy in each of the two suspended frames.
        EXPECT_EQ(tracker.use_count(), 3);
    }
    EXPECT_EQ(tracker.use_count(), 1);
    // The destroyed frame is no longer the source's continuation: finishing it resumes nothing.
    EXPECT_TRUE(outliving.SetResult(5));
    EXPECT_EQ(*tracker, 0);
}

}  // namespace
