#pragma once

#include "engine/util/random.h"

#include <functional>
#include <memory>

namespace engine {
class GameObject;
}

namespace Velkor {

class GameArbiter;
struct PlayerData;

// Hands out the ids of a match's entities: they never repeat among the matches that share one.
struct EntityIds {
    int next = 0;
    int Take() { return next++; }
};

// The current application's ids: those of matches whose context brings none, one after another,
// and of entities made outside a match.
EntityIds& ApplicationEntityIds();

// Everything a match scene is built with that says where it runs: on the player's own device, on
// a server hosting many rooms, or following a room another side runs.
struct MatchContext {
    // Adds the match's arbiter to `host` (the start-up object's scene object): local now, network later.
    using ArbiterFactory = std::function<GameArbiter*(engine::GameObject& host)>;

    // The authority runs the rules, the ball and the computer seats; a follower only follows the
    // room it is given.
    bool authority = true;
    // Makes the seat of the person on this device, which the arbiter creates in the room; none on
    // a server. Asked once the start-up is complete, when the match creates its arbiter.
    std::function<std::shared_ptr<PlayerData>()> makeLocalSeat;
    ArbiterFactory arbiterFactory;
    // The match's own random stream (seeded from the room); none: the application's own stream.
    std::shared_ptr<engine::RandomStream> random;
    // The match's own entity ids; none: the application's, shared by its matches one after another.
    std::shared_ptr<EntityIds> entityIds;
    // Computer players take their seats one a second, as pilots found one by one would (the
    // simulator's matches keep this timetable). A device playing offline finds nobody: there they
    // all sit down at once and the waiting panel goes as it comes.
    bool computerSeatsTrickleIn = true;
    // This side only watches the room (a replay, a watcher): no seat, no controls.
    bool watched = false;
};

}  // namespace Velkor
