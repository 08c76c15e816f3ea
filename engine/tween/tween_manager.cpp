/*
 * Plays timed animations and callbacks, each filed under a target pointer and a numeric id. The
 * Play overloads, Float, Vector and PunchScale all come down to one sequence of steps, stored as a
 * Running with its own delay, step and pass counters. Update feeds frame time to each Running,
 * which walks its steps and marks itself done at the end. Entries marked done are erased only
 * outside the Update loop, so a callback may start or kill tweens while the list is being walked.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// The playing state of one sequence. Each is held by unique_ptr, so its address stays put when the
// list around it grows.
struct TweenManager::Running {
    TweenId id;
    const void* target = nullptr;
    Sequence sequence;
    Options options;
    float delayLeft = 0.0f;
    std::size_t cursor = 0;  // steps done in this pass
    float stepElapsed = 0.0f;
    int passesDone = 0;
    bool done = false;

    // Passes count from zero, so under Yoyo the second, fourth and so on run backwards.
    bool Backwards() const { return options.loopType == LoopType::Yoyo && passesDone % 2 == 1; }
    // The cursor counts up in both directions and only the lookup is mirrored: with three steps,
    // cursor 0 on a backward pass gives step 2.
    const Sequence::Step& Current() const {
        const auto& s = sequence.steps_;
        return Backwards() ? s[s.size() - 1 - cursor] : s[cursor];
    }
    void Apply(const Sequence::Step& step, float local) const {
        if (!step.apply) return;
        // The curve is taken on the time elapsed in this pass and then mirrored, so a backward
        // pass has the same ease in its own time rather than being the forward one rewound.
        const float eased = Evaluate(step.ease, local);
        step.apply(Backwards() ? 1.0f - eased : eased);
    }

    // Moves on by `dt` seconds, finishing every step it passes, callbacks included.
    void Advance(float dt) {
        // One call may cross several steps or passes. With steps of 0.5 s and 1 s, a first dt of
        // 0.7 finishes the first and leaves the second at 0.2 s. A callback that kills this tween
        // sets `done`, which ends the loop here.
        while (!done) {
            const Sequence::Step& step = Current();
            const float remaining = step.duration - stepElapsed;
            // A step of zero length fails this test even when dt is 0, so it completes at once and
            // the division below never sees a zero duration.
            if (dt < remaining) {
                stepElapsed += dt;
                Apply(step, stepElapsed / step.duration);
                return;
            }
            dt -= std::max(remaining, 0.0f);
            Apply(step, 1.0f);
            if (step.callback) step.callback();
            stepElapsed = 0.0f;
            if (++cursor < sequence.steps_.size()) continue;
            cursor = 0;
            ++passesDone;
            // A negative loop count never sets `done`; such a tween runs until it is killed.
            if (options.loops >= 0 && passesDone >= options.loops) done = true;
        }
    }
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager::Sequence& TweenManager::Sequence::Append(float duration, std::function<void(float)> apply, Ease ease) {
    // Negative lengths become zero, so no step can give time back to the ones after it. A
    // zero-length step still calls `apply` once, with its end value.
    steps_.push_back(Step{std::max(duration, 0.0f), ease, std::move(apply), {}});
    return *this;
}

TweenManager::Sequence& TweenManager::Sequence::AppendInterval(float seconds) {
    steps_.push_back(Step{std::max(seconds, 0.0f), Ease::Linear, {}, {}});
    return *this;
}

TweenManager::Sequence& TweenManager::Sequence::AppendCallback(std::function<void()> callback) {
    steps_.push_back(Step{0.0f, Ease::Linear, {}, std::move(callback)});
    return *this;
}

float TweenManager::Sequence::Duration() const {
    float d = 0.0f;
    for (const auto& s : steps_) d += s.duration;
    return d;
}

// The options' `ease` is not read here, since each step carries its own. Nothing is applied yet:
// the first value is set by the Update that gets past the delay.
TweenId TweenManager::Play(const void* target, Sequence sequence, Options options) {
    auto r = std::make_unique<Running>();
    r->id = TweenId{nextId_++};
    r->target = target;
    // Current() indexes the steps without a check, so there has to be at least one.
    if (sequence.steps_.empty()) sequence.AppendInterval(0.0f);
    // Something that takes no time can't loop for ever: it would never let the frame end.
    if (sequence.Duration() <= 0.0f) options.loops = 1;
    if (options.loops == 0) options.loops = 1;
    r->delayLeft = std::max(options.delay, 0.0f);
    r->sequence = std::move(sequence);
    r->options = std::move(options);
    // Read before `r` is moved into the list and becomes null.
    const TweenId id = r->id;
    tweens_.push_back(std::move(r));
    return id;
}

TweenId TweenManager::Play(const void* target, float duration, std::function<void(float)> apply, Options options) {
    Sequence s;
    s.Append(duration, std::move(apply), options.ease);
    return Play(target, std::move(s), std::move(options));
}

TweenId TweenManager::Float(const void* target, float from, float to, float duration, std::function<void(float)> set,
                            Options options) {
    // The end points are captured by value. An ease that overshoots gives k outside 0 to 1, and
    // the value then goes past `from` or `to`: from 10 to 20, k = 1.1 sets 21.
    return Play(
        target, duration, [=, set = std::move(set)](float k) { set(from + (to - from) * k); }, std::move(options));
}

TweenId TweenManager::Vector(const void* target, glm::vec4 from, glm::vec4 to, float duration,
                             std::function<void(glm::vec4)> set, Options options) {
    return Play(
        target, duration, [=, set = std::move(set)](float k) { set(from + (to - from) * k); }, std::move(options));
}

TweenId TweenManager::PunchScale(const void* target, glm::vec3 base, glm::vec3 punch, float duration,
                                 std::function<void(glm::vec3)> set, int vibrato, float elasticity) {
    Options o;
    // The wave below needs plain time as its argument; another ease would bunch the swings
    // together.
    o.ease = Ease::Linear;
    const float swings = static_cast<float>(std::max(vibrato, 1));
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return Play(
        target, duration,
        [=, set = std::move(set)](float t) {
            // `vibrato` counts half waves over the whole duration, however long that is. With 10,
            // the first peak is at t = 0.05, where the fade leaves 0.95 of the punch; the fade
            // reaches zero at t = 1, which lands the value on `base`.
            float wave = std::sin(std::numbers::pi_v<float> * swings * t);
            if (wave < 0.0f) wave *= elasticity;  // the swing back past the base is the softer one
            set(base + punch * wave * (1.0f - t));
        },
        o);
}

// Runs the remaining applies and step callbacks but not onComplete, which the Kill overloads call
// afterwards.
void TweenManager::Finish(Running& r) {
    if (r.done) return;
    // Jump to the end of this pass and of every pass still owed (infinite loops: this one).
    r.delayLeft = 0.0f;
    // With 4 passes done the limit becomes 5, so the pass under way is the last.
    if (r.options.loops < 0) r.options.loops = r.passesDone + 1;
    // A time so large that taking step lengths off it leaves it practically unchanged; the loop
    // ends through `done`, not by running out of time.
    r.Advance(1e30f);
}

int TweenManager::Kill(const void* target, bool complete) {
    int n = 0;
    for (auto& r : tweens_) {
        if (r->target != target || r->done) continue;
        if (complete) Finish(*r);
        if (complete && r->options.onComplete) r->options.onComplete();
        r->done = true;
        ++n;
    }
    // During Update the entry may be the one whose callback is running, and erasing would also
    // shift the indices of its loop. Update sweeps up at its end instead.
    if (!updating_) std::erase_if(tweens_, [](const auto& r) { return r->done; });
    return n;
}

// Ids are handed out once, so the first match is the only one. False means the tween has already
// ended or never existed.
bool TweenManager::Kill(TweenId id, bool complete) {
    for (auto& r : tweens_) {
        if (r->id.value != id.value || r->done) continue;
        if (complete) Finish(*r);
        if (complete && r->options.onComplete) r->options.onComplete();
        r->done = true;
        if (!updating_) std::erase_if(tweens_, [](const auto& t) { return t->done; });
        return true;
    }
    return false;
}

// A tween still waiting out its delay counts as playing.
bool TweenManager::IsPlaying(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& r) { return r->id.value == id.value && !r->done; });
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    // Tweens started by a callback wait for the next frame; the ones present now run.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Refers to the object, not to the slot in the vector, so it survives a callback that adds
        // tweens and makes the vector reallocate.
        Running& r = *tweens_[i];
        if (r.done) continue;
        float dt = r.options.unscaledTime ? unscaledDeltaTime : deltaTime;
        if (r.delayLeft > 0.0f) {
            // Only the part of the frame past the delay reaches the tween: with 0.03 s left and a
            // frame of 0.1 s, it advances by 0.07 s.
            const float used = std::min(r.delayLeft, dt);
            r.delayLeft -= used;
            dt -= used;
            if (r.delayLeft > 0.0f) continue;
        }
        r.Advance(dt);
        if (r.done && r.options.onComplete) r.options.onComplete();
    }
    updating_ = false;
    std::erase_if(tweens_, [](const auto& r) { return r->done; });
}

}  // namespace engine
