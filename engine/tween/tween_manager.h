#pragma once

#include "engine/tween/ease.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class LoopType : std::uint8_t {
    Restart,
    Yoyo
};

// A running tween or sequence; a handle outliving it is harmless.
struct TweenId {
    std::uint64_t value = 0;
    bool valid() const { return value != 0; }
};

struct TweenOptions {
    float delay = 0.0f;  // seconds before it starts
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;  // goes on through slow motion and pauses
    std::function<void()> onComplete;
};

// Tweens by target: whatever a tween animates, it names a target (usually the scene object or
// component it belongs to), so everything on a target can be killed at once when it goes away.
class TweenManager {
public:
    using Options = TweenOptions;

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Calls `apply` with the eased share (0 to 1) every frame for `duration` seconds, ending on 1
    // (on 0 after an even number of yoyo loops).
    TweenId Play(const void* target, float duration, std::function<void(float)> apply, Options options);
    TweenId Play(const void* target, float duration, std::function<void(float)> apply) {
        return Play(target, duration, std::move(apply), Options{});
    }

    // From `from` to `to`; the value is handed to `set`.
    TweenId Float(const void* target, float from, float to, float duration, std::function<void(float)> set, Options options = {});
    TweenId Vector(const void* target, glm::vec4 from, glm::vec4 to, float duration, std::function<void(glm::vec4)> set,
                   Options options = {});
    // A kick away from `base` by `punch` that springs back, `vibrato` swings a second, each weaker
    // by `elasticity` (0 to 1); ends exactly on `base`.
    TweenId PunchScale(const void* target, glm::vec3 base, glm::vec3 punch, float duration,
                       std::function<void(glm::vec3)> set, int vibrato = 10, float elasticity = 1.0f);

    // Steps run one after another: tweens, waits and callbacks; the whole may loop.
    class Sequence {
    public:
        Sequence& Append(float duration, std::function<void(float)> apply, Ease ease = Ease::OutQuad);
        Sequence& AppendInterval(float seconds);
        Sequence& AppendCallback(std::function<void()> callback);
        float Duration() const;

    private:
        friend class TweenManager;
        struct Step {
            float duration = 0.0f;
            Ease ease = Ease::Linear;
            std::function<void(float)> apply;  // none for waits and callbacks
            std::function<void()> callback;
        };
        std::vector<Step> steps_;
    };
    TweenId Play(const void* target, Sequence sequence, Options options);

    // Stops every tween of `target`; with `complete` each first jumps to its end and calls back.
    int Kill(const void* target, bool complete = false);
    bool Kill(TweenId id, bool complete = false);
    bool IsPlaying(TweenId id) const;
    std::size_t Count() const { return tweens_.size(); }

    // Advances everything by the frame's scaled and unscaled seconds.
    void Update(float deltaTime, float unscaledDeltaTime);

private:
    struct Running;
    void Finish(Running& r);
    std::vector<std::unique_ptr<Running>> tweens_;
    std::uint64_t nextId_ = 1;
    bool updating_ = false;
};

}  // namespace engine
