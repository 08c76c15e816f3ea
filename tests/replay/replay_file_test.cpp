// Replay files: what is written reads back as it was; a file of another version, damaged, cut
// short or not a replay at all is refused with one line naming it, and is left as it was.
#include "scenes/replay/replay_file.h"

#include "engine/io/files.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Velkor {
namespace {

using velkor::testing::TempDir;
namespace fs = std::filesystem;

// Three ticks, at 0, 20000 and 40000 micros: the first has a change at the empty path, the second
// as many poses with other values and no change, the third one pose more and a change at
// players/0. The round trip so covers ticks with and without changes.
Replay SmallReplay() {
    Replay r;
    r.summary = {"0.1.0", "TeamSoccer", "2027-01-03T00:40:00.0000000Z", "Win", 0.0, false, {{"mode", "TeamSoccer"}, {"seed", "7"}}};
    r.ticks.push_back({0, {100, -200, 3}, {{"", {{"id", "room"}, {"players", nlohmann::json::array()}}}}});
    r.ticks.push_back({20000, {101, -198, 3}, {}});
    r.ticks.push_back({40000, {101, -198, 3, 7}, {{"players/0", {{"uid", "a"}}}}});  // a seat more: poses whole again
    r.input = nlohmann::json::array({nlohmann::json::array({0.02, nlohmann::json::array({{{"t", 1}}})})});
    // The last tick is at 40000 micros, so the length is 0.04 s; it replaces the 0.0 the summary
    // was built with.
    r.summary.lengthSeconds = 0.04;
    return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
    TempDir dir;
    const Replay r = SmallReplay();
    std::string why;
    ASSERT_TRUE(ReplayFile::Write(dir.path() / "a.vreplay", r, why)) << why;
    // The version passed in has to match the one in the summary, 0.1.0, or the read is refused.
    auto back = ReplayFile::Read(dir.path() / "a.vreplay", "0.1.0", why);
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(back->ticks.size(), r.ticks.size());
    for (std::size_t i = 0; i < r.ticks.size(); ++i) {
        EXPECT_EQ(back->ticks[i].micros, r.ticks[i].micros);
        EXPECT_EQ(back->ticks[i].poses, r.ticks[i].poses);
        EXPECT_EQ(back->ticks[i].changes, r.ticks[i].changes);
    }
    EXPECT_EQ(back->input, r.input);
    EXPECT_EQ(back->summary.began, r.summary.began);
    EXPECT_EQ(back->summary.result, "Win");
    auto summary = ReplayFile::ReadSummary(dir.path() / "a.vreplay");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->mode, "TeamSoccer");
    EXPECT_DOUBLE_EQ(summary->lengthSeconds, 0.04);
}

TEST(ReplayFile, AFileThatIsNotAGoodReplayOfThisVersionIsRefusedInOneLineAndLeftAsItWas) {
    const std::string good = ReplayFile::Encode(SmallReplay());
    // The search starts past the magic, so a newline inside it doesn't count; the stream begins
    // one byte after the next newline. The cuts and flips below are placed from here: streamAt -
    // 10 falls before the stream, streamAt + 10 inside it.
    const std::size_t streamAt = good.find('\n', std::string_view(ReplayFile::kMagic).size()) + 1;
    // Flips one bit in a copy, so the length stays and the byte is sure to differ: 'a' (0x61)
    // becomes 'A' (0x41).
    const auto flipped = [&](std::size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x20);
        return s;
    };
    std::string otherVersion = good;
    // Five characters for five, so nothing after them moves. The checksum is left as it was, yet
    // the expected answer is the version and not damage, so the version has to be judged first.
    otherVersion.replace(otherVersion.find("0.1.0"), 5, "9.9.9");
    struct Case {
        const char* name;
        std::string bytes;
        std::string says;  // after the file's name
    };
    const std::vector<Case> cases = {
        {"empty", "", "is not a Velkor replay"},
        {"json", R"({"meta": {"mode": "TeamSoccer"}})", "is not a Velkor replay"},
        {"png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'), "is not a Velkor replay"},
        {"magic cut", good.substr(0, 6), "is cut short"},
        {"summary cut", good.substr(0, streamAt - 10), "is cut short"},
        {"stream cut", good.substr(0, streamAt + 10), "is cut short"},
        {"checksum cut", good.substr(0, good.size() - 3), "is cut short"},
        {"a byte more", good + "x", "is damaged"},
        {"stream byte", flipped(streamAt + 12), "is damaged"},
        {"summary byte", flipped(streamAt - 20), "is damaged"},
        {"checksum byte", flipped(good.size() - 4), "is damaged"},
        {"other version", otherVersion, "was recorded by Velkor 9.9.9; this is Velkor 0.1.0, which can't play it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so the count of entries below sees just this file and
        // whatever the read left beside it.
        TempDir dir;
        const auto path = dir.path() / "r.vreplay";
        ASSERT_TRUE(engine::WriteFileAtomically(path, c.bytes));
        std::string why;
        EXPECT_FALSE(ReplayFile::Read(path, "0.1.0", why));
        EXPECT_EQ(why, path.string() + " " + c.says);
        EXPECT_EQ(why.find('\n'), std::string::npos);
        // The fallback is not empty, so a deleted file fails the empty case too, whose expected
        // bytes are "".
        EXPECT_EQ(engine::ReadFile(path).value_or("gone"), c.bytes);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

TEST(ReplayFile, WhatIsNoFileToReadIsRefusedBeforeItIsOpened) {
    TempDir dir;
    const auto big = dir.path() / "big.vreplay";
    { std::ofstream(big) << ReplayFile::kMagic; }
    // The stream above is a temporary, closed before the resize. One byte over the limit is enough
    // to be refused, and the magic at the start leaves the size as the reason.
    fs::resize_file(big, ReplayFile::kMaxBytes + 1);  // sparse: nothing is read of it
    fs::create_directory(dir.path() / "dir.vreplay");
    struct Case {
        fs::path path;
        std::string says;
    };
    for (const Case& c : {Case{dir.path() / "none.vreplay", "does not exist"}, Case{dir.path() / "dir.vreplay", "is not a regular file"},
                          Case{big, "is larger than a replay may be (32 MiB)"}}) {
        SCOPED_TRACE(c.path.string());
        std::string why;
        EXPECT_FALSE(ReplayFile::Read(c.path, "0.1.0", why));
        EXPECT_EQ(why, c.path.string() + " " + c.says);
    }
    EXPECT_EQ(fs::file_size(big), ReplayFile::kMaxBytes + 1);
}

}  // namespace
}  // namespace Velkor
