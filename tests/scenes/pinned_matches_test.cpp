// A fixed-seed match of each mode is pinned to the hash of its room record, so a change of what the
// simulation does is a deliberate edit of the hash below, never a side effect.
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/util/enum_names.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"
#include "tests/support/started_runtime.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

// FNV-1a: the same on every platform and standard library, unlike std::hash.
std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

std::string RoomRecordOf(GameMode mode, std::uint64_t seed) {
    TempDir dir;
    auto runtime = velkor::testing::StartedRuntime(dir.path(), "simulated-pilot");
    SimulationOptions options;
    options.mode = mode;
    options.seed = seed;
    options.recordDir = dir.path();
    MatchSimulator simulator(*runtime, options);
    simulator.RunMatch(1);
    return engine::ReadFile(dir.path() / "match-1.json").value_or("");
}

TEST(PinnedMatches, EachModesSeedSevenMatchEndsInItsPinnedRoomRecord) {
    struct Pin {
        GameMode mode;
        std::uint64_t hash;
    };
    for (const Pin pin : {Pin{GameMode::LastManStanding, 0x3a229a380d16c5b8ull}, Pin{GameMode::TeamSoccer, 0x7caf654cb160b4ccull},
                          Pin{GameMode::DodgeBall, 0x495586a0386e099dull}}) {
        SCOPED_TRACE(engine::EnumToString(pin.mode));
        const std::string record = RoomRecordOf(pin.mode, 7);
        ASSERT_GT(record.size(), 1000u);
        EXPECT_EQ(Fnv1a(record), pin.hash) << "the simulation plays this match differently now; if that is meant, pin 0x"
                                           << std::hex << Fnv1a(record) << "ull";
    }
}

}  // namespace
}  // namespace Velkor
