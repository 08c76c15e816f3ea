/*
 * Checks that writes made between BeginGroup and CommitGroup reach the file together or not at
 * all. Each test writes through one store, lets it close at the end of its scope and reads through
 * a second one, so the results come from the file and not from the first store's memory.
 */
#include "store/sqlite/json_tree_store.h"
#include "store/tree/cloud_error.h"
#include "tests/support/test_app.h"

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::TempDir;

DatabasePath P(const char* text) { return DatabasePath::Parse(text); }

TEST(JsonTreeStoreGroup, CommitsItsWritesTogetherAndARefusedOneTakesNoOtherWithIt) {
    TempDir dir;
    const auto file = dir.path() / "store.sqlite3";
    {
        JsonTreeStore store(file);
        store.BeginGroup();
        EXPECT_TRUE(store.inGroup());
        store.Set(P("user_data/v1/a/basic"), json{{"coins", 1}});
        // The dot makes the key invalid. The throw comes in the middle of the group, which must
        // stay open and keep the write before it.
        EXPECT_THROW(store.Set(P("user_data/v1/b/basic"), json{{"bad.key", 1}}), CloudError);
        store.Set(P("user_data/v1/c/basic"), json{{"coins", 3}});
        // Account metadata takes part in the same group as tree writes.
        store.SetMeta("server.account.c", "{}");
        EXPECT_EQ(store.Get(P("user_data/v1/a/basic/coins")), 1);  // the group reads its own writes
        store.CommitGroup();
        EXPECT_FALSE(store.inGroup());
    }
    JsonTreeStore reopened(file);
    EXPECT_EQ(reopened.Get(P("user_data/v1/a/basic")), json({{"coins", 1}}));
    EXPECT_TRUE(reopened.Get(P("user_data/v1/b")).is_null());
    EXPECT_EQ(reopened.Get(P("user_data/v1/c/basic")), json({{"coins", 3}}));
    EXPECT_EQ(reopened.GetMeta("server.account.c"), "{}");
}

TEST(JsonTreeStoreGroup, AGroupNeverCommittedLeavesNothing) {
    TempDir dir;
    const auto file = dir.path() / "store.sqlite3";
    {
        JsonTreeStore store(file);
        // Written outside a group, so it is committed by itself and is the state that must come
        // back.
        store.Set(P("user_data/v1/a/basic"), json{{"coins", 1}});
        store.BeginGroup();
        // One write changes an existing value and the other adds a new path. After reopening,
        // coins must be 1 again and the added path gone.
        store.Set(P("user_data/v1/a/basic"), json{{"coins", 2}});
        store.Set(P("user_data/v1/d/basic"), json{{"coins", 4}});
    }  // closed with the group open, as a crash before the commit leaves it
    JsonTreeStore reopened(file);
    EXPECT_EQ(reopened.Get(P("user_data/v1/a/basic/coins")), 1);
    EXPECT_TRUE(reopened.Get(P("user_data/v1/d")).is_null());
}

}  // namespace
}  // namespace Velkor
