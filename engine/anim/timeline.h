#pragma once

#include "engine/tween/ease.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Keyed values over time and named events, played like a film: the intro camera's flight, a
// landing pad's animation. Events fire exactly once each time the play head passes them.
class Timeline {
public:
    struct Key {
        float time = 0.0f;
        glm::vec3 value{0.0f};
        Ease ease = Ease::InOutSine;  // from this key to the next
    };
    struct Track {
        std::string name;
        std::vector<Key> keys;  // by time
    };
    struct Marker {
        float time = 0.0f;
        std::string name;
    };

    Track& AddTrack(std::string name);
    void AddEvent(float time, std::string name);
    // Longest of its tracks and events.
    float Duration() const;

    // A track's value at `time`: held before the first key and after the last.
    glm::vec3 Evaluate(const std::string& track, float time) const;

    void Play(std::function<void(const std::string&)> onEvent);
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    // Moves the play head; the events it passes fire in order. Ends (not looping) at the duration.
    void Update(float deltaTime);

private:
    std::vector<Track> tracks_;
    std::vector<Marker> events_;
    std::function<void(const std::string&)> onEvent_;
    float time_ = 0.0f;
    bool playing_ = false;
};

}  // namespace engine
