#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"
#include "tests/support/test_app.h"

#include <memory>
#include <string>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

// What a match leaves behind: its report line and its room record.
struct MatchRecord {
    std::string line;
    std::string room;
    bool operator==(const MatchRecord&) const = default;
};

// One application with the game started up, about to run one fixed-seed match.
class Room {
public:
    Room(GameMode mode, std::uint64_t seed) {
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = dir_.path();
        runtimeOptions.newAccountId = "simulated-pilot";
        runtime_ = std::make_unique<GameRuntime>(runtimeOptions);
        EXPECT_TRUE(runtime_->RunStartUp());
        SimulationOptions options;
        options.mode = mode;
        options.seed = seed;
        options.recordDir = dir_.path();
        simulator_ = std::make_unique<MatchSimulator>(*runtime_, options);
    }

    void Begin() { simulator_->Begin(1); }
    bool Step() { return simulator_->Step(); }
    MatchRecord End() {
        MatchRecord record;
        record.line = simulator_->End().dump();
        record.room = engine::ReadFile(dir_.path() / "match-1.json").value_or("");
        return record;
    }

private:
    TempDir dir_;
    std::unique_ptr<GameRuntime> runtime_;
    std::unique_ptr<MatchSimulator> simulator_;
};

MatchRecord RunAlone(GameMode mode, std::uint64_t seed) {
    Room room(mode, seed);
    room.Begin();
    while (room.Step()) {
    }
    return room.End();
}

// A server runs many rooms in one process, each its own application, taking turns on a thread.
// Two different matches run a frame each in turn leave exactly the records each leaves alone.
TEST(InterleavedMatches, EachGivesItsOwnFixedSeedRecord) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    const MatchRecord soccerAlone = RunAlone(GameMode::TeamSoccer, 7);
    const MatchRecord lastManAlone = RunAlone(GameMode::LastManStanding, 100);
    ASSERT_NE(soccerAlone.room.find("gameEvents"), std::string::npos);
    ASSERT_NE(soccerAlone.room, lastManAlone.room);

    Room soccer(GameMode::TeamSoccer, 7);
    Room lastMan(GameMode::LastManStanding, 100);
    soccer.Begin();
    lastMan.Begin();
    bool soccerOn = true, lastManOn = true;
    int turns = 0;
    while (soccerOn || lastManOn) {
        if (soccerOn) soccerOn = soccer.Step();
        if (lastManOn) lastManOn = lastMan.Step();
        ++turns;
    }
    EXPECT_GT(turns, 1000);  // both ran long enough to overlap for real
    EXPECT_EQ(soccer.End(), soccerAlone);
    EXPECT_EQ(lastMan.End(), lastManAlone);
}

}  // namespace
}  // namespace Velkor
