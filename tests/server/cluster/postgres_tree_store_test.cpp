/*
 * Tests the PostgreSQL tree store against a real server, with a new database for each test. One
 * test replays the same writes on it and on the SQLite store and compares the trees and their
 * usage after each step; the others open several stores on one database to see what commits,
 * reopening and change notices look like from another connection. The outage test stops the
 * PostgreSQL shared by the test program and starts it again, so tests running after it depend on
 * that restart.
 */
#include "store/postgres/postgres_tree_store.h"

#include "store/sqlite/json_tree_store.h"
#include "store/tree/cloud_error.h"
#include "tests/server/cluster/cluster_stores.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

using nlohmann::json;
using Velkor::CloudError;
using Velkor::CloudUnavailable;
using Velkor::DatabasePath;
using Velkor::JsonTreeStore;
using Velkor::PostgresTreeStore;
using Velkor::TreeStore;
using velkor::testing::ClusterStores;

DatabasePath P(const std::string& text) { return DatabasePath::Parse(text); }

class PostgresTreeStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            url_ = ClusterStores::Shared().NewDatabase();
        } catch (const std::exception& e) {
            FAIL() << "the test's own PostgreSQL and Redis did not start: " << e.what();
        }
    }
    // Runs for each test, though only the comparison creates this folder; removing a missing
    // folder is not an error.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(sqliteDir_, ec);
    }
    std::filesystem::path SqliteFile() {
        std::filesystem::create_directories(sqliteDir_);
        return sqliteDir_ / "embedded.sqlite3";
    }

    std::string url_;
    // The process id and the test's name keep programs and tests that run at the same time out of
    // each other's files.
    std::filesystem::path sqliteDir_ = std::filesystem::temp_directory_path() /
                                       ("velkor-pg-parity-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The same writes give the same tree and the same usage as in the embedded store: paths, arrays,
// ancestors replaced, removals pruning empty parents, text that looks like SQL.
TEST_F(PostgresTreeStoreTest, AgreesWithTheEmbeddedStoreWriteForWrite) {
    struct Write {
        const char* path;
        json value;
    };
    // The order matters, as later writes hit what earlier ones left: "coins/deep" goes below the
    // number 5, "list/5" lies past the end of a four-item array, and the null at "users/b/z/y/x"
    // takes the only leaf under "users/b".
    const std::vector<Write> writes = {
        {"users/a/profile", {{"coins", 5}, {"name", "O'Brien\"; DROP TABLE velkor_nodes; --"}}},
        {"users/a/profile/list", json::array({1, nullptr, json::object(), json::array()})},
        {"users/a/profile/list/5", "far"},
        {"users/a/profile/list/x", true},
        {"users/a/profile/coins/deep", 1.5},
        {"users/a/other/x", "é ü 漢"},
        {"users/a/other/x", nullptr},
        {"users/b", {{"z", {{"y", {{"x", 1}}}}}}},
        {"users/b/z/y/x", nullptr},
        {"users/a/profile", json::object()},
    };
    JsonTreeStore embedded(SqliteFile());
    PostgresTreeStore shared(url_);
    // Compared after each write, not just at the end, so the trace names the first write on which
    // the stores part.
    for (const auto& w : writes) {
        SCOPED_TRACE(std::string(w.path) + " = " + w.value.dump());
        embedded.Set(P(w.path), w.value);
        shared.Set(P(w.path), w.value);
        for (const char* read : {"", "users", "users/a", "users/a/profile", "users/b/z"}) {
            EXPECT_EQ(shared.Get(P(read)), embedded.Get(P(read))) << read;
            const auto a = shared.SubtreeUsage(P(read)), b = embedded.SubtreeUsage(P(read));
            EXPECT_EQ(a.nodes, b.nodes) << read;
            EXPECT_EQ(a.bytes, b.bytes) << read;
        }
    }
    EXPECT_THROW(shared.Set(P(""), json::object()), CloudError);
    EXPECT_THROW(shared.Set(P("users/c"), {{"bad.key", 1}}), CloudError);
    // The refused write left nothing behind, not even an empty parent.
    EXPECT_EQ(shared.Get(P("users/c")), nullptr);
}

TEST_F(PostgresTreeStoreTest, AGroupIsSeenElsewhereOnlyOnceCommittedAndARefusedWriteTakesNothingWithIt) {
    PostgresTreeStore writer(url_), reader(url_);
    writer.BeginGroup();
    writer.Set(P("users/a/coins"), 1);
    // Refused inside an open group: the group has to stay usable, since the write before it and
    // the meta entry after it are both expected in the commit.
    EXPECT_THROW(writer.Set(P("users/a/bad"), {{"a$b", 1}}), CloudError);
    writer.SetMeta("server.account.a", "{}");
    // The writer sees its own uncommitted writes, while the reader, on the same database, sees
    // nothing until the commit.
    EXPECT_EQ(writer.Get(P("users/a")), json({{"coins", 1}}));
    EXPECT_EQ(reader.Get(P("users/a")), nullptr);
    EXPECT_EQ(reader.GetMeta("server.account.a"), std::nullopt);
    writer.CommitGroup();
    EXPECT_EQ(reader.Get(P("users/a")), json({{"coins", 1}}));
    EXPECT_EQ(reader.GetMeta("server.account.a"), "{}");
    // Outside a group a change takes effect at once, with no commit call.
    reader.DeleteMeta("server.account.a");
    EXPECT_EQ(writer.GetMeta("server.account.a"), std::nullopt);
}

TEST_F(PostgresTreeStoreTest, OpeningAgainMigratesNothingAndKeepsWhatIsStored) {
    { PostgresTreeStore(url_).Set(P("users/a/coins"), 7); }
    // The first store is already destroyed here, so the value can come only from the database; the
    // second of these opens while the other is still open.
    PostgresTreeStore again(url_), andAgain(url_);
    EXPECT_EQ(andAgain.Get(P("users/a/coins")), 7);
}

TEST_F(PostgresTreeStoreTest, AFollowerHearsOtherStoresWritesOnlyOnceCommittedAndNotItsOwn) {
    PostgresTreeStore writer(url_), follower(url_);
    std::mutex mutex;
    std::condition_variable heard;
    std::vector<std::string> paths;
    auto feed = follower.FollowOthers([&](const DatabasePath& path) {
        // The lock guards `paths`, which the test's thread reads while waiting, should news arrive
        // on another thread.
        std::lock_guard lock(mutex);
        paths.push_back(path.text());
        heard.notify_all();
    });
    follower.Set(P("users/b/coins"), 1);  // its own: not heard
    writer.BeginGroup();
    writer.Set(P("users/a/coins"), 2);
    writer.Set(P("users/a/gems"), 3);
    // Nothing is heard of a group before it commits: the follower's first news is the commit.
    writer.CommitGroup();
    std::unique_lock lock(mutex);
    // Waits on the count, so news that came before this line is not missed; the minute is only a
    // limit for failure.
    ASSERT_TRUE(heard.wait_for(lock, std::chrono::minutes(1), [&] { return paths.size() >= 2; })) << "nothing heard";
    // The exact list also proves the silence about the follower's own write: it was made first, so
    // "users/b/coins" would show up as an extra entry.
    EXPECT_EQ(paths, (std::vector<std::string>{"users/a/coins", "users/a/gems"}));
}

// Last in the program's order: it restarts the shared PostgreSQL.
TEST_F(PostgresTreeStoreTest, WhileTheDatabaseIsDownWritesFailClearlyAndAfterItNothingAcknowledgedIsLost) {
    PostgresTreeStore store(url_);
    int acknowledged = 0;
    // The counter is both the key and the number of writes that returned; one that throws would
    // end the test before being counted.
    for (; acknowledged < 5; ++acknowledged) store.Set(P("users/a/writes/" + std::to_string(acknowledged)), acknowledged);
    store.BeginGroup();
    store.Set(P("users/a/pending"), true);
    ClusterStores::Shared().StopPostgres();
    // The group open when it went is refused as a whole.
    EXPECT_THROW(store.CommitGroup(), CloudUnavailable);
    try {
        store.Set(P("users/a/writes/x"), 1);
        ADD_FAILURE() << "a write with the database down was acknowledged";
    } catch (const CloudUnavailable& e) {
        EXPECT_NE(std::string(e.what()).find("profile database is unavailable"), std::string::npos) << e.what();
    }
    ClusterStores::Shared().StartPostgres();
    // The same store object is used again, so it has to find the restarted server by itself.
    store.Set(P("users/a/writes/" + std::to_string(acknowledged)), acknowledged);
    ++acknowledged;
    const json stored = store.Get(P("users/a"));
    ASSERT_TRUE(stored.contains("writes"));
    // Keys 0 to 4 from before the outage and 5 from after it make six; had the refused "x" been
    // stored, there would be seven.
    EXPECT_EQ(stored["writes"].size(), static_cast<std::size_t>(acknowledged));
    EXPECT_FALSE(stored.contains("pending"));
}

}  // namespace
