/*
 * Prepares damaged, foreign or incomplete database files and checks that they are reported instead
 * of repaired or replaced. Files are made either through a short-lived store or with plain SQL,
 * and then opened through the backend or the tree store. The backend reports a refusal through
 * isOpen and openError and makes sign-in throw, while the tree store throws CloudError when the
 * damaged part is read. Several tests compare the file's bytes before and after, because a refusal
 * must not write to it.
 */
#include "services/local_cloud/local_cloud_backend.h"
#include "store/sqlite/json_tree_store.h"
#include "store/tree/cloud_error.h"
#include "tests/support/test_app.h"

#include <sqlite3.h>

#include <fstream>

namespace Velkor {
namespace {

using velkor::testing::AppTest;
namespace fs = std::filesystem;

class LocalCloudDamage : public AppTest {
protected:
    fs::path file() const { return dataDir.path() / "cloud.sqlite3"; }
    // A file that cannot be read gives an empty string.
    std::string Bytes() const { return engine::ReadFile(file()).value_or(""); }
    // Runs SQL on the file with a plain connection, as another program would.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        // SQLite allocated the message, so it is freed with SQLite's own function, after the check
        // above has printed it. Freeing null does nothing.
        sqlite3_free(err);
        sqlite3_close(db);
    }
};

TEST_F(LocalCloudDamage, AZeroByteFileIsANewStore) {
    // The temporary stream creates the empty file and closes it at the end of the statement,
    // before the backend opens it.
    std::ofstream{file()};
    LocalCloudBackend cloud(file());
    EXPECT_TRUE(cloud.isOpen()) << cloud.openError();
    EXPECT_TRUE(cloud.auth().SignInAnonymouslyAsync().Result());
}

// Another program's database at our path is refused as it is: no tables added, no journal switch.
TEST_F(LocalCloudDamage, ADatabaseThatIsNotOursIsLeftUntouched) {
    // The cases come closer to a real store step by step: an unrelated table, no table but a
    // foreign version number, a nodes table without a meta table, and both table names with other
    // columns. Matching names alone must not be enough.
    for (const char* theirs : {"CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos VALUES (1, x'00');",
                               "PRAGMA user_version = 7;",
                               "CREATE TABLE nodes(path TEXT PRIMARY KEY, kind INTEGER, value TEXT);",
                               "CREATE TABLE meta(id INTEGER); CREATE TABLE nodes(id INTEGER, name TEXT);"}) {
        SCOPED_TRACE(theirs);
        fs::remove(file());
        Sql(theirs);
        const std::string before = Bytes();
        LocalCloudBackend cloud(file());
        EXPECT_FALSE(cloud.isOpen());
        EXPECT_NE(cloud.openError().find("not a velkor store"), std::string::npos) << cloud.openError();
        EXPECT_EQ(Bytes(), before);
        // A -wal file beside the database would show that the journal mode had been switched to
        // write-ahead logging.
        EXPECT_FALSE(fs::exists(file().string() + "-wal"));
    }
}

// The remembered account must read: otherwise a new account would be made and the profile
// stored under the old one orphaned.
TEST_F(LocalCloudDamage, ADamagedAccountRecordIsReportedNotReplaced) {
    struct Case {
        const char* record;
        const char* problem;
    };
    // The first record does not parse, the second parses but lacks the id, and the third has a
    // number for an id, which is treated like a missing one.
    for (const Case& c : {Case{"{not json", "not JSON"}, Case{R"({"displayName":"Ada"})", "no userId"},
                          Case{R"({"userId":42})", "no userId"}}) {
        SCOPED_TRACE(c.record);
        fs::remove(file());
        { JsonTreeStore(file()).SetMeta("auth.current_user", c.record); }
        // Taken after the store that wrote the record has closed and before the backend opens the
        // file.
        const std::string before = Bytes();
        LocalCloudBackend cloud(file());
        EXPECT_FALSE(cloud.isOpen());
        EXPECT_NE(cloud.openError().find("account record"), std::string::npos) << cloud.openError();
        EXPECT_NE(cloud.openError().find(c.problem), std::string::npos) << cloud.openError();
        // The error recorded at opening must also stop sign-in, or a new account would take the
        // damaged one's place.
        EXPECT_THROW(cloud.auth().SignInAnonymouslyAsync().Result(), CloudError);
        EXPECT_EQ(Bytes(), before);
    }
}

// The account's optional members are outside data too: one of another type reads as missing.
TEST_F(LocalCloudDamage, AnAccountRecordWithOddOptionalMembersStillSignsIn) {
    { JsonTreeStore(file()).SetMeta("auth.current_user", R"({"userId":"u","displayName":5,"isAnonymous":"yes"})"); }
    LocalCloudBackend cloud(file());
    ASSERT_TRUE(cloud.isOpen()) << cloud.openError();
    auto user = cloud.auth().SignInAnonymouslyAsync().Result();
    ASSERT_TRUE(user);
    // The userId alone is enough to sign in. The number given as displayName is read as an empty
    // name.
    EXPECT_EQ(user->userId, "u");
    EXPECT_EQ(user->displayName, "");
}

// Profile rows with no account row: signing in anew would orphan them.
TEST_F(LocalCloudDamage, AStoreWithProfilesButNoAccountIsReportedNotGivenANewAccount) {
    { JsonTreeStore(file()).Set(DatabasePath::Parse("user_data/v1/u/basic"), nlohmann::json::parse(R"({"coins":5})")); }
    const std::string before = Bytes();
    LocalCloudBackend cloud(file());
    EXPECT_FALSE(cloud.isOpen());
    EXPECT_NE(cloud.openError().find("account record"), std::string::npos) << cloud.openError();
    // No account may be made even when a caller ignores isOpen and signs in anyway.
    EXPECT_THROW(cloud.auth().SignInAnonymouslyAsync().Result(), CloudError);
    EXPECT_EQ(Bytes(), before);
}

// Reading nests once per level: a damaged store's depth is refused, not recursed into.
TEST_F(LocalCloudDamage, NodesNestedTooDeepAreReported) {
    const auto profile = DatabasePath::Parse("user_data/v1/u/basic");
    // Well-formed JSON that nests 300000 arrays, so its depth is the one thing wrong with it.
    const std::string deepValue = std::string(300000, '[') + std::string(300000, ']');
    struct Case {
        std::string sql;
        const char* problem;
    };
    // Depth can come from one row or from many. The first case puts the deep value into a single
    // node. The second adds 100 rows, /a, /a/a and so on below the profile, each with its parent
    // present, so the depth is refused and not a gap in the tree.
    for (const Case& c : {Case{"INSERT INTO nodes VALUES ('user_data/v1/u/basic/deep', 3, '" + deepValue + "')", "nests too deep"},
                          Case{"INSERT INTO nodes SELECT 'user_data/v1/u/basic' || s, 1, NULL FROM (WITH RECURSIVE r(n, s) AS "
                               "(SELECT 1, '/a' UNION ALL SELECT n + 1, s || '/a' FROM r WHERE n < 100) SELECT s FROM r)",
                               "nests deeper than"}}) {
        // Traces the expected problem and not the SQL, which in the first case holds 600000
        // brackets.
        SCOPED_TRACE(c.problem);
        fs::remove(file());
        { JsonTreeStore(file()).Set(profile, nlohmann::json::parse(R"({"coins":5})")); }
        Sql(c.sql);
        // Opening is outside the try block, so the damage must go unreported until Get reads the
        // profile.
        JsonTreeStore store(file());
        try {
            store.Get(profile);
            ADD_FAILURE() << "read a tree nested too deep";
        } catch (const CloudError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

// A node whose parent row is gone is damage to report, not a subtree to drop silently (and lose
// for good at the next write).
TEST_F(LocalCloudDamage, NodesThatDoNotFormATreeAreReported) {
    const auto profile = DatabasePath::Parse("user_data/v1/u/basic");
    struct Case {
        const char* sql;
        const char* where;
    };
    // The first case removes the stats row and leaves playCount without a parent. The second turns
    // stats into a plain value that still has a child below it. Both must name the child,
    // basic/stats/playCount. The third gives coins a kind that the store does not accept and must
    // name coins itself.
    for (const Case& c : {Case{"DELETE FROM nodes WHERE path = 'user_data/v1/u/basic/stats'", "basic/stats/playCount"},
                          Case{"UPDATE nodes SET kind = 3, value = '1' WHERE path = 'user_data/v1/u/basic/stats'",
                               "basic/stats/playCount"},
                          Case{"UPDATE nodes SET kind = 9 WHERE path = 'user_data/v1/u/basic/coins'", "basic/coins"}}) {
        SCOPED_TRACE(c.sql);
        fs::remove(file());
        { JsonTreeStore(file()).Set(profile, nlohmann::json::parse(R"({"stats":{"playCount":3},"coins":5})")); }
        Sql(c.sql);
        JsonTreeStore store(file());
        try {
            store.Get(profile);
            // Reached when Get returns instead of throwing, so a damaged tree that reads without
            // complaint fails the test.
            ADD_FAILURE() << "read a damaged tree";
        } catch (const CloudError& e) {
            // The message has to contain the path of the offending node, not just say that
            // something is damaged.
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Velkor
