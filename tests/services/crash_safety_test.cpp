/*
 * Kills a child process in the middle of endless writes to a store, then checks that the file
 * still holds one whole document. The child reports through a pipe once five writes have
 * completed, and the parent kills it, waits for it and reopens the file. Each round starts from
 * the file the previous kill left behind.
 */
#include "store/sqlite/json_tree_store.h"
#include "tests/support/test_app.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

// A document whose every member carries the same version, so a torn write would show.
nlohmann::json Document(int version) {
    nlohmann::json doc = {{"version", version}, {"items", nlohmann::json::array()}};
    for (int i = 0; i < 50; ++i) doc["items"].push_back({{"v", version}, {"name", "item" + std::to_string(i)}});
    return doc;
}

TEST(CrashSafety, AProcessKilledWhileWritingLeavesTheLastCompletedWrite) {
    TempDir dir;
    const auto file = dir.path() / "cloud.sqlite3";
    const auto path = DatabasePath::Parse("user_data/v1/someone/basic");
    { JsonTreeStore(file).Set(path, Document(0)); }

    for (int round = 0; round < 3; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            // Opened after the fork, since an SQLite connection must not be carried into a child
            // process.
            JsonTreeStore store(file);
            for (int v = 1;; ++v) {
                store.Set(path, Document(v));
                char done = 1;
                // Reported once the fifth Set has returned, so version 5 is a lower bound. _exit
                // leaves without running the parent's test code or destructors in the child.
                if (v == 5 && ::write(pipeFds[1], &done, 1) != 1) ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        char ready = 0;
        // Blocks until the child reports; a child that dies early closes the pipe, and the read
        // returns 0.
        ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1);  // five writes completed, more under way
        ::close(pipeFds[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        JsonTreeStore store(file);
        const auto doc = store.Get(path);
        ASSERT_TRUE(doc.is_object());
        const int version = doc["version"].get<int>();
        EXPECT_GE(version, 5);
        // Rebuilding the document from its own version number exposes a mix of two writes,
        // whichever version survived.
        EXPECT_EQ(doc, Document(version));
    }
}

}  // namespace
}  // namespace Velkor
