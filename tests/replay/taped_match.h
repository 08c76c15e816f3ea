#pragma once

#include "arbiter/game_arbiter.h"
#include "arbiter/network/room_poses.h"
#include "core/json/json_form.h"
#include "scenes/replay/match_replay_recorder.h"
#include "scenes/sim/match_simulator.h"
#include "tests/support/started_runtime.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velkor::testing {

// A fixed-seed match played headless with the recorder taping it, and the room record as the
// recorder saw it after every frame (its poses on their grids, as a replay keeps them).
struct TapedMatch {
    std::filesystem::path replay;
    std::size_t ticks = 0;                    // frames taped, one tick each
    std::map<std::size_t, std::string> seen;  // the published record after the frames asked for
    std::string last;                         // and after the last
};

inline TapedMatch TapeMatch(const std::filesystem::path& dir, Velkor::GameMode mode, std::uint64_t seed,
                            const std::set<std::size_t>& keep) {
    auto runtime = StartedRuntime(dir, "simulated-pilot");
    Velkor::SimulationOptions options;
    options.mode = mode;
    options.seed = seed;
    Velkor::MatchSimulator simulator(*runtime, options);
    Velkor::MatchReplayRecorder recorder(dir);
    TapedMatch taped;
    simulator.Begin(1);
    for (bool more = true; more;) {
        more = simulator.Step();
        engine::Application::Scope scope(runtime->app());
        const auto before = recorder.lastKept();
        recorder.Frame(Velkor::MatchSimulator::kFrameTime);
        auto* arbiter = Velkor::GameArbiter::Instance();
        if (!arbiter || !arbiter->LastUpdatedGameRoomData() || !before.empty()) continue;
        const bool ended = !recorder.lastKept().empty();
        if (keep.count(taped.ticks) || ended) {
            auto text = Velkor::ToJsonText(*Velkor::RoomPoses::Published(*arbiter->LastUpdatedGameRoomData()));
            (ended ? taped.last : taped.seen[taped.ticks]) = std::move(text);
        }
        ++taped.ticks;
    }
    simulator.End();
    taped.replay = recorder.lastKept();
    return taped;
}

}  // namespace velkor::testing
