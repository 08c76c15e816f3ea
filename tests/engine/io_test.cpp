/*
 * Covers the parts that keep data on disk (preferences, directory locks, asset loading and atomic
 * writes) and two small utilities, enum names and seeded random numbers. The disk tests each build
 * a small tree in a temporary directory, run one operation and then check which files exist and
 * what they hold. Several capture the log as well, because a refusal or a repair has to be
 * reported. Damaged preferences are moved aside, so a later open of the same path starts empty.
 */
#include "engine/io/directory_lock.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "engine/util/enum_names.h"
#include "engine/util/random.h"
#include "tests/support/test_app.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sys/stat.h>

namespace {

using velkor::testing::TempDir;

TEST(Preferences, ValuesSurviveReopeningAndCorruptFilesAreKeptAside) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    {
        engine::Preferences p;
        p.Open(file);
        p.SetInt("MuteMusic", 1);
        p.SetFloat("volume", 0.5f);
        p.SetString("name", "Ada");
    }
    // A new object in a new scope, so these values can come only from the file.
    engine::Preferences p;
    p.Open(file);
    EXPECT_EQ(p.GetInt("MuteMusic"), 1);
    EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.5f);
    EXPECT_EQ(p.GetString("name"), "Ada");
    EXPECT_EQ(p.GetInt("missing", 7), 7);
    EXPECT_EQ(p.GetInt("name", 3), 3);  // wrong type reads as the default

    std::ofstream(file) << "{ not json";
    engine::LogCapture log;
    // Opening again on the same object also has to drop the values it held in memory, as the next
    // check shows.
    p.Open(file);
    EXPECT_FALSE(p.HasKey("MuteMusic"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Each damaged file is kept beside the others, and the move is said once.
TEST(Preferences, EveryDamagedFileIsKeptAsANumberedCopyAndTheMoveIsSaid) {
    TempDir dir;
    const auto file = dir.path() / "preferences.json";
    // Balanced brackets 300000 levels deep: well-formed JSON that is refused for its nesting.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    // The filler alone is as long as the size limit, so the quotes and braces around it take the
    // file over.
    const std::string huge = "{\"a\": \"" + std::string(engine::Preferences::kMaxFileBytes, 'x') + "\"}";
    // The second entry is valid JSON but an array, while preferences need an object at the top.
    const std::vector<std::string> damaged = {"{ not json", "[1, 2]", deep, huge};
    const std::vector<std::string> kept = {".corrupt", ".corrupt.1", ".corrupt.2", ".corrupt.3"};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(kept[i]);
        std::ofstream(file) << damaged[i];
        engine::LogCapture log;
        engine::Preferences p;
        p.Open(file);
        EXPECT_FALSE(p.HasKey("anything"));
        EXPECT_NE(p.openNotice().find(file.string() + kept[i]), std::string::npos) << p.openNotice();
        EXPECT_EQ(log.Count(kept[i]), 1u);
        // Checks the earlier copies again on every round, so a new copy that overwrote an old one
        // would be caught.
        for (std::size_t j = 0; j <= i; ++j) EXPECT_EQ(engine::ReadFile(file.string() + kept[j]), damaged[j]);
    }
    engine::Preferences p;
    p.Open(file);  // nothing there now: a fresh start says nothing
    EXPECT_TRUE(p.openNotice().empty());
}

// A write killed between making its temporary and renaming it leaves the temporary; the next
// opening of the file removes it, and nothing that merely looks alike.
TEST(Preferences, OpeningRemovesTheTemporariesOfInterruptedWritesOnly) {
    TempDir dir;
    const auto file = dir.path() / "preferences.json";
    // Removal needs this file's own name, ".tmp-" and six characters, on a regular file. The
    // others each miss one condition: "short" has five characters, other.json is a different file,
    // and dir123 has six but is a directory.
    std::ofstream(dir.path() / "preferences.json.tmp-a1B2c3") << "{";
    std::ofstream(dir.path() / "preferences.json.tmp-short") << "{";
    std::ofstream(dir.path() / "other.json.tmp-a1B2c3") << "{";
    std::filesystem::create_directory(dir.path() / "preferences.json.tmp-dir123");
    engine::Preferences p;
    p.Open(file);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "preferences.json.tmp-a1B2c3"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "preferences.json.tmp-short"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "other.json.tmp-a1B2c3"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "preferences.json.tmp-dir123"));
}

// A counted run killed mid-way leaves its locked temporary directory; the next run removes it,
// and nothing a live program holds or is about to take.
TEST(DirectoryLock, AbandonedDirectoriesAreRemovedAndNothingElse) {
    TempDir dir;
    // Makes a directory with a profile in it and, if asked, a lock file that nobody holds, as a
    // killed run would leave it.
    const auto make = [&](const char* name, bool lockFile) {
        std::filesystem::create_directory(dir.path() / name);
        std::ofstream(dir.path() / name / "profile.json") << "{}";
        if (lockFile) std::ofstream(dir.path() / name / engine::DirectoryLock::kFileName);
        return dir.path() / name;
    };
    const auto abandoned = make("velkor-play-aaaaaa", true);
    const auto held = make("velkor-play-bbbbbb", true);
    // With no lock file, this looks like a program that has made its directory but not yet locked
    // it, so it must be kept.
    const auto starting = make("velkor-play-cccccc", false);
    const auto other = make("someone-else-dddddd", true);
    // The link carries the right prefix but is not a directory itself, and it must not be counted
    // as a second removal.
    std::filesystem::create_directory_symlink(abandoned, dir.path() / "velkor-play-link");
    // Taking this lock is what sets the held directory apart from the abandoned one; their files
    // are otherwise the same.
    engine::DirectoryLock live(held);
    EXPECT_EQ(engine::DirectoryLock::RemoveAbandoned(dir.path(), "velkor-play-"), 1);
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    for (const auto& kept : {held, starting, other}) EXPECT_TRUE(std::filesystem::exists(kept / "profile.json")) << kept;
}

TEST(Resources, LoadsByPathAndRefusesToLeaveTheTree) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Skills");
    std::ofstream(dir.path() / "Game.json") << R"({"a": 1})";
    std::ofstream(dir.path() / "Skills" / "B.json") << R"({"b": 2})";
    std::ofstream(dir.path() / "Skills" / "A.json") << R"({"b": 1})";
    std::ofstream(dir.path() / "Skills" / "broken.json") << "{";
    engine::Resources::SetRoot(dir.path());

    auto game = engine::Resources::Load("Settings/Game");
    ASSERT_TRUE(game);
    EXPECT_EQ((*game->json)["a"], 1);
    EXPECT_FALSE(engine::Resources::Load("Settings/Missing"));
    // A path containing ".." is refused.
    EXPECT_FALSE(engine::Resources::Load("Settings/../Game"));

    engine::LogCapture log;
    auto skills = engine::Resources::LoadAll("Settings/Skills");
    // B.json was written before A.json, so the order checked below comes from sorting by name. The
    // broken file is left out and logged, and the others still load.
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].name, "A");
    EXPECT_EQ(skills[1].name, "B");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken.json"));
}

TEST(Files, AtomicWriteReplacesWholeFiles) {
    TempDir dir;
    // The folder "sub" does not exist yet, so the first write has to create it.
    const auto file = dir.path() / "sub" / "data.txt";
    ASSERT_TRUE(engine::WriteFileAtomically(file, "first"));
    ASSERT_TRUE(engine::WriteFileAtomically(file, "second"));
    EXPECT_EQ(engine::ReadFile(file).value(), "second");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    engine::LogCapture log;
    // The parent of this path is a regular file, so no directory can be made there and the write
    // must report failure.
    EXPECT_FALSE(engine::WriteFileAtomically(file / "below-a-file", "x"));
}

// `--screenshot /dev/full` once replaced the device node with a PNG.
TEST(Files, AtomicWriteRefusesToReplaceWhatIsNotARegularFile) {
    TempDir dir;
    const auto fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = dir.path() / "folder";
    std::filesystem::create_directory(folder);
    for (const auto& path : {fifo, folder}) {
        SCOPED_TRACE(path.string());
        // Reads the type without opening the path, since opening a pipe that has no other end
        // could block the test.
        const auto before = std::filesystem::symlink_status(path).type();
        engine::LogCapture log;
        std::string why;
        EXPECT_FALSE(engine::WriteFileAtomically(path, "x", &why));
        EXPECT_EQ(why, "it is not a regular file");
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// Mixes a negative value, an implied one and a gap: Second follows First and so is 1, while Tenth
// jumps to 10.
VELKOR_ENUM(Sample, None = -1, First = 0, Second, Tenth = 10)

TEST(EnumNames, TablesFollowTheDeclaration) {
    EXPECT_EQ(engine::EnumToString(Sample::None), "None");
    EXPECT_EQ(engine::EnumToString(Sample::Second), "Second");
    EXPECT_EQ(static_cast<int>(*engine::TryParseEnum<Sample>("Second")), 1);
    EXPECT_EQ(*engine::TryParseEnum<Sample>("Tenth"), Sample::Tenth);
    EXPECT_FALSE(engine::TryParseEnum<Sample>("second"));
    // A value with no name is written as its number, and parsing, as the line above shows,
    // respects case.
    EXPECT_EQ(engine::EnumToString(static_cast<Sample>(42)), "42");
}

// Seeding resets the shared generator, so the second run of 50 draws must repeat the first one in
// order.
TEST(Random, SeededDrawsRepeatAndStayInRange) {
    engine::Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(engine::Random::Range(0, 3));
    engine::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        const int v = engine::Random::Range(0, 3);
        EXPECT_EQ(v, first[static_cast<std::size_t>(i)]);
        seen.insert(v);
    }
    // Whole-number ranges leave out the upper bound, so 0 to 3 yields 0, 1 and 2.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range returns its lower bound.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = engine::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

}  // namespace
