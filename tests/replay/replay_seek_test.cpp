// A seek to a moment shows the room record that playing up to it shows, and the one the match
// itself published at that moment.
#include "core/json/json_form.h"
#include "core/util/application_info.h"
#include "engine/util/enum_names.h"
#include "scenes/replay/replay_seeker.h"
#include "tests/replay/taped_match.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

TEST(ReplaySeek, ASeekShowsWhatPlayingUpToTheMomentShowsInEveryMode) {
    // The first moments, inside and at the edges of keyframes, further on, the end.
    const std::set<std::size_t> early = {0, 1, ReplaySeeker::kTicksPerKeyframe - 1, ReplaySeeker::kTicksPerKeyframe,
                                         ReplaySeeker::kTicksPerKeyframe * 3 + 37, 650, 2000};
    for (const GameMode mode : {GameMode::LastManStanding, GameMode::TeamSoccer, GameMode::DodgeBall}) {
        SCOPED_TRACE(engine::EnumToString(mode));
        TempDir dir;
        const auto taped = velkor::testing::TapeMatch(dir.path(), mode, 7, early);
        ASSERT_FALSE(taped.replay.empty()) << "a finished match keeps its replay";
        std::string why;
        auto replay = ReplayFile::Read(taped.replay, ApplicationVersion(), why);
        ASSERT_TRUE(replay) << why;
        ASSERT_EQ(replay->ticks.size(), taped.ticks);
        auto shared = std::make_shared<const Replay>(std::move(*replay));
        auto moments = taped.seen;
        ASSERT_GE(moments.size(), 6u) << "the match is long enough to seek in";
        moments[taped.ticks - 1] = taped.last;
        ReplaySeeker played(shared);
        std::size_t at = 0;
        for (const auto& [moment, seen] : moments) {
            SCOPED_TRACE("tick " + std::to_string(moment));
            for (; at < moment; ++at) played.Show(at);
            const std::string playedText = ToJsonText(*played.Show(at++));
            ReplaySeeker seeker(shared);
            const std::string sought = ToJsonText(*seeker.ShowAt(seeker.SecondsOf(moment)));
            EXPECT_EQ(sought, playedText);
            EXPECT_EQ(sought, seen);
        }
        // Back again from the end: the same record as on the way.
        EXPECT_EQ(ToJsonText(*played.Show(650)), taped.seen.at(650));
    }
}

}  // namespace
}  // namespace Velkor
