/*
 * Exercises how a data directory is guarded: one lock holder at a time, writes that do not follow
 * links, a probe for writable directories, and naming of asset files that fail to parse. Each test
 * works in its own temporary directory, with victim files showing whether a link's target was
 * touched. The resource root is shared static state, so the last test points it back at the
 * shipped settings when done.
 */
#include "engine/io/directory_lock.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "tests/support/test_app.h"

#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using velkor::testing::TempDir;
namespace fs = std::filesystem;

TEST(DirectoryLock, OneHolderAtATimeAcrossProcessesAndReleasedWhenItEnds) {
    TempDir dir;
    // Held in an optional so that the lock can be released in mid-test by reset.
    std::optional<engine::DirectoryLock> first(std::in_place, dir.path());
    EXPECT_THROW(engine::DirectoryLock{dir.path()}, std::runtime_error);  // a second open, same process

    // Another process is refused too, and its holder dying lets the next one in.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code: 3 when the lock was refused, 0 when it was granted.
    // It leaves by _exit, which runs no destructors, so its copies of the lock and the temporary
    // directory clean up nothing that the parent still uses.
    if (child == 0) {
        try {
            engine::DirectoryLock again(dir.path());
            ::_exit(0);
        } catch (const std::runtime_error&) {
            ::_exit(3);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 3);

    first.reset();
    EXPECT_NO_THROW(engine::DirectoryLock{dir.path()});
}

TEST(DirectoryLock, RefusesALinkInPlaceOfTheLockFile) {
    TempDir dir;
    const auto victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, dir.path() / engine::DirectoryLock::kFileName);
    EXPECT_THROW(engine::DirectoryLock{dir.path()}, std::runtime_error);
    // The contents must survive as well, since opening the lock file through the link could have
    // truncated the target.
    EXPECT_EQ(engine::ReadFile(victim).value(), "keep");
}

// A link planted where the writer puts its temporary file, or at the file itself, never gets
// its target written: the temporary is a new file of the writer's own.
TEST(Files, AtomicWritesNeverWriteThroughLinks) {
    // The two places are a predictable temporary name beside the file and the final name itself.
    for (const char* planted : {"match-1.json.tmp", "match-1.json"}) {
        SCOPED_TRACE(planted);
        TempDir dir;
        const auto victim = dir.path() / "victim.txt";
        std::ofstream(victim) << "precious";
        fs::create_symlink(victim, dir.path() / planted);
        const auto file = dir.path() / "match-1.json";
        ASSERT_TRUE(engine::WriteFileAtomically(file, "record"));
        EXPECT_EQ(engine::ReadFile(victim).value(), "precious");
        // When the link stood at the final name, the finished file must have replaced the link and
        // not its target.
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_EQ(engine::ReadFile(file).value(), "record");
        // The search is for ".tmp-", so the planted match-1.json.tmp does not count as a leftover.
        for (const auto& entry : fs::directory_iterator(dir.path()))  // no temporary left behind
            EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST(Files, CanCreateFilesInTellsWritableDirectories) {
    TempDir dir;
    EXPECT_TRUE(engine::CanCreateFilesIn(dir.path()));
    EXPECT_FALSE(engine::CanCreateFilesIn(dir.path() / "missing"));
    // The proc filesystem refuses new files even to root, so this holds whoever runs the test.
    EXPECT_FALSE(engine::CanCreateFilesIn("/proc"));
    // The probe must leave nothing of its own behind.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Resources, UnreadableFilesAreNamed) {
    TempDir dir;
    fs::create_directories(dir.path() / "Characters");
    std::ofstream(dir.path() / "Game.json") << R"({"a": 1})";
    std::ofstream(dir.path() / "Characters" / "A.json") << R"({"b": 1})";
    engine::Resources::SetRoot(dir.path());
    EXPECT_FALSE(engine::Resources::FindUnreadable());
    // The "Settings/" prefix stands for the root, so this name finds Game.json directly beneath
    // it.
    EXPECT_TRUE(engine::Resources::Exists("Settings/Game"));
    EXPECT_FALSE(engine::Resources::Exists("Settings/Missing"));

    // The text stops after a comma, which makes it invalid JSON beside the valid A.json.
    std::ofstream(dir.path() / "Characters" / "Bomber.json") << R"({"id": 0,)";
    engine::LogCapture log;
    std::vector<std::string> unreadable;
    // A broken file does not stop the rest: A.json is returned, and Bomber.json is listed by its
    // file name.
    EXPECT_EQ(engine::Resources::LoadAll("Settings/Characters", &unreadable).size(), 1u);
    EXPECT_EQ(unreadable, std::vector<std::string>{"Bomber.json"});
    const auto broken = engine::Resources::FindUnreadable();
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->find("Characters/Bomber.json is not valid JSON"), std::string::npos) << *broken;
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    EXPECT_FALSE(engine::Resources::FindUnreadable());  // every shipped asset reads
}

}  // namespace
