/*
 * Plays named events along a clock and interpolates keyed tracks at a given time. Play rewinds and
 * fires the events at the start; each Update then moves the clock and fires those in the stretch
 * just covered. Evaluate takes its own time and does not touch the play head.
 */
#include "engine/anim/timeline.h"

#include <algorithm>

namespace engine {

Timeline::Track& Timeline::AddTrack(std::string name) {
    // The returned reference points into `tracks_`, so it must not be kept across another
    // AddTrack, which may move the tracks.
    tracks_.push_back(Track{std::move(name), {}});
    return tracks_.back();
}

void Timeline::AddEvent(float time, std::string name) {
    events_.push_back(Marker{time, std::move(name)});
    // The stable sort keeps events with equal times in the order they were added.
    std::stable_sort(events_.begin(), events_.end(), [](const Marker& a, const Marker& b) { return a.time < b.time; });
}

float Timeline::Duration() const {
    float d = 0.0f;
    for (const auto& t : tracks_)
        for (const auto& k : t.keys) d = std::max(d, k.time);
    for (const auto& e : events_) d = std::max(d, e.time);
    return d;
}

glm::vec3 Timeline::Evaluate(const std::string& name, float time) const {
    for (const auto& t : tracks_) {
        if (t.name != name || t.keys.empty()) continue;
        if (time <= t.keys.front().time) return t.keys.front().value;
        for (std::size_t i = 0; i + 1 < t.keys.size(); ++i) {
            const Key& a = t.keys[i];
            const Key& b = t.keys[i + 1];
            if (time < b.time) {
                const float span = b.time - a.time;
                // The ease comes from the earlier key. With keys at 1 and 3, time 1.5 gives (1.5 -
                // 1) / 2 = 0.25 before easing.
                const float k = span > 0.0f ? engine::Evaluate(a.ease, (time - a.time) / span) : 1.0f;
                return a.value + (b.value - a.value) * k;
            }
        }
        return t.keys.back().value;
    }
    return glm::vec3(0.0f);
}

void Timeline::Play(std::function<void(const std::string&)> onEvent) {
    onEvent_ = std::move(onEvent);
    time_ = 0.0f;
    playing_ = true;
    // Events at the very start fire as it starts.
    for (const auto& e : events_)
        if (e.time <= 0.0f && onEvent_) onEvent_(e.name);
}

void Timeline::Update(float dt) {
    if (!playing_ || dt < 0.0f) return;
    const float from = time_;
    const float end = Duration();
    time_ = std::min(time_ + dt, end);
    // Open at `from`, closed at the new time: moving from 0.9 to 1.1 fires an event at 1.0 or at
    // exactly 1.1, and the next Update does not repeat it.
    for (const auto& e : events_)
        if (e.time > from && e.time <= time_ && onEvent_) onEvent_(e.name);
    if (time_ >= end) playing_ = false;
}

}  // namespace engine
