#pragma once

#include "engine/object/object.h"
#include "engine/task/coroutine.h"
#include "engine/util/assert.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The error a task ends with when its owning scene object died while it waited.
struct TaskCancelled : std::runtime_error {
    TaskCancelled() : std::runtime_error("task cancelled: its owner was destroyed") {}
};

template <typename T>
class Task;
class Scheduler;

namespace detail {

// Shared between a running coroutine (or a completion source) and every handle to its task.
struct TaskStateBase {
    bool done = false;
    bool cancelled = false;
    bool observed = false;
    std::exception_ptr error;
    // Every coroutine awaiting the task, in the order they started waiting.
    std::vector<std::coroutine_handle<>> continuations;
    std::vector<std::function<void()>> callbacks;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    // Marks the task done, then runs the callbacks and resumes the awaiting coroutines.
    void Complete();
};

template <typename T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
    bool moved = false;  // a move-only result went to its awaiter
};
template <>
struct TaskState<void> : TaskStateBase {};

// The scene object that owns the coroutine being created or resumed right now (may be none).
struct OwnerContext {
    bool owned = false;
    Ref<Object> owner;
};
OwnerContext& CurrentOwner();

// Called when a suspended task's frame is destroyed before it finished.
void OnTaskAbandoned(const std::shared_ptr<TaskStateBase>& state);

struct PromiseBase;
void TrackFrame(PromiseBase& promise, std::coroutine_handle<> frame);
void UntrackFrame(PromiseBase& promise);

struct PromiseBase {
    OwnerContext ownerContext = CurrentOwner();
    bool finished = false;
    // Every suspended frame is known to the application it was created in, so a frame waiting on
    // something that can never finish still goes when the application does.
    std::coroutine_handle<> frame;
    PromiseBase* prevFrame = nullptr;
    PromiseBase* nextFrame = nullptr;
    Scheduler* frameList = nullptr;

    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() { UntrackFrame(*this); }
};

template <typename T>
struct TaskPromiseCommon : PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            // Nothing of the frame may be touched after destroy: keep the state alive locally.
            std::shared_ptr<TaskState<T>> s = h.promise().state;
            h.promise().finished = true;
            h.destroy();
            s->Complete();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { state->error = std::current_exception(); }

    ~TaskPromiseCommon() {
        if (!finished) OnTaskAbandoned(state);
    }
};

template <typename T>
struct TaskPromise : TaskPromiseCommon<T> {
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseCommon<void> {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

}  // namespace detail

// An eager asynchronous operation: it runs synchronously until its first real suspension, so work
// with nothing to wait for is complete when the call returns. Dropping the handle does not stop it;
// an error it ends with stays in the handle and never crashes a caller that ignores it.
template <typename T = void>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error; }
    bool IsCancelled() const { return state_ && state_->cancelled; }
    std::exception_ptr Error() const {
        if (!state_) return nullptr;
        state_->observed = true;
        return state_->error;
    }

    // The result of a completed task; rethrows its error. Reading an unfinished one is a bug.
    decltype(auto) Result() const {
        VELKOR_ASSERT(IsCompleted(), "the result of a task that has not finished");
        state_->observed = true;
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return (*state_->value);
    }

    // Runs `callback` once the task is done (at once if it already is).
    void OnCompleted(std::function<void()> callback) const {
        if (state_->done) {
            callback();
            return;
        }
        state_->callbacks.push_back(std::move(callback));
    }

    // Any number of coroutines may await one task; each gets its own copy of the result (a
    // result that cannot be copied goes to a single awaiter).
    struct Awaiter {
        std::shared_ptr<detail::TaskState<T>> state;
        std::coroutine_handle<> waiting;
        // A frame destroyed while it waits must not be resumed later by whoever completes the task.
        ~Awaiter() {
            if (waiting && state) std::erase(state->continuations, waiting);
        }
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) {
            waiting = h;
            state->continuations.push_back(h);
        }
        T await_resume() {
            waiting = {};
            state->observed = true;
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (std::is_void_v<T>) {
                return;
            } else if constexpr (std::is_copy_constructible_v<T>) {
                return *state->value;
            } else {
                VELKOR_ASSERT(!state->moved, "a task whose result cannot be copied, awaited twice");
                state->moved = true;
                return std::move(*state->value);
            }
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_, {}}; }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <typename T>
Task<T> FromResult(T value) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->value.emplace(std::move(value));
    s->done = true;
    return Task<T>(std::move(s));
}

inline Task<void> CompletedTask() {
    auto s = std::make_shared<detail::TaskState<void>>();
    s->done = true;
    return Task<void>(std::move(s));
}

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    TrackFrame(*this, std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
    return Task<T>(this->state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    TrackFrame(*this, std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
    return Task<void>(this->state);
}
}  // namespace detail

// A task completed by hand: dialogs, network answers, anything that finishes on a callback.
template <typename T = void>
class CompletionSource {
public:
    CompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsCompleted() const { return state_->done; }

    // This clang-format folds requires-clauses into the declaration.
    // clang-format off
    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(U value) {
        if (state_->done) return false;
        state_->value.emplace(std::move(value));
        state_->Complete();
        return true;
    }
    bool SetResult()
        requires std::is_void_v<T>
    {
        if (state_->done) return false;
        state_->Complete();
        return true;
    }
    // clang-format on
    bool SetException(std::exception_ptr error) {
        if (state_->done) return false;
        state_->error = std::move(error);
        state_->Complete();
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

// While alive, coroutines created on this thread are owned by `owner`: their waits end (with
// TaskCancelled) once the owner is destroyed.
class TaskOwnerScope {
public:
    explicit TaskOwnerScope(Object* owner);
    ~TaskOwnerScope();
    TaskOwnerScope(const TaskOwnerScope&) = delete;
    TaskOwnerScope& operator=(const TaskOwnerScope&) = delete;

private:
    detail::OwnerContext saved_;
};

}  // namespace engine
