/*
 * Checks a cloud backend that keeps its database and account in one file under the test's data
 * directory. Path parsing is tested alone first; the other tests open a backend on that file and
 * go through its database, sign-in and function calls. These calls hand back tasks, which the
 * helpers below expect to be complete already, so no frames or threads are run. Opening a second
 * backend on the same path stands for a restart and shows what was stored.
 */
#include "services/local_cloud/local_cloud_backend.h"
#include "store/tree/cloud_error.h"
#include "store/tree/database_path.h"
#include "tests/support/test_app.h"

#include <fstream>
#include <set>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::AppTest;

// Doesn't wait: a task still running on return is a test failure. A faulted task throws from
// Result(), so an unexpected error ends the test there.
template <typename T>
T Await(engine::Task<T> task) {
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}
// Result() is called although there is no value, because that is what brings out the error of a
// failed write.
void Await(engine::Task<void> task) {
    EXPECT_TRUE(task.IsCompleted());
    task.Result();
}

class LocalCloud : public AppTest {
protected:
    std::filesystem::path file() const { return dataDir.path() / "cloud.sqlite3"; }
    std::unique_ptr<LocalCloudBackend> Open() { return std::make_unique<LocalCloudBackend>(file()); }
};

TEST(DatabasePath, RefusesHostileKeys) {
    // One byte over the limit. The "a/" put before it below keeps the first key valid, so the
    // length of the second is what gets refused.
    const std::string longKey(DatabasePath::kMaxKeyBytes + 1, 'a');
    // In turn: an empty key between slashes, dot keys, the characters . $ # [ ], control bytes at
    // both ends of ASCII, and the overlong key.
    for (const std::string& bad : std::vector<std::string>{"a//b", "a/../b", "..", "a/./b", "a/b.c", "a/$x", "a/#", "a/[0]", "a\x01", "a/\x7f",
                                                           std::string("a/") + longKey}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DatabasePath::Parse(bad), CloudError);
    }
    // One slash at the front and one at the end are dropped, which leaves four keys: user_data,
    // v1, Ab3_-x and basic.
    const auto p = DatabasePath::Parse("/user_data/v1/Ab3_-x/basic/");
    EXPECT_EQ(p.text(), "user_data/v1/Ab3_-x/basic");
    EXPECT_EQ(p.keys().size(), 4u);
    // Contains runs from ancestor to descendant, and not the other way round.
    EXPECT_TRUE(DatabasePath::Parse("user_data").Contains(p));
    EXPECT_FALSE(p.Contains(DatabasePath::Parse("user_data")));
    EXPECT_TRUE(DatabasePath::Parse("ключ/日本").keys().size() == 2);  // any other text is a fine key
}

TEST_F(LocalCloud, WritesReplaceSubtreesAndKeepArrays) {
    auto cloud = Open();
    auto& db = cloud->database();
    Await(db.SetRawJsonValueAsync("rooms/r1", R"({"state":2,"players":[{"uid":"a"},{"uid":"b"}],"empty":[],"o":{}})"));
    EXPECT_EQ(Await(db.GetValueAsync("rooms/r1")),
              json::parse(R"({"state":2,"players":[{"uid":"a"},{"uid":"b"}],"empty":[],"o":{}})"));
    // Array elements are addressed by index as a path key: 1 is the second player, "b".
    EXPECT_EQ(Await(db.GetValueAsync("rooms/r1/players/1/uid")), "b");

    // An array longer than ten keeps its order (keys compare as text inside the store).
    json big = json::array();
    // Twelve elements reach the two-digit indexes. In text order they would come back as 0, 1, 10,
    // 11, 2 and so on; ten elements would hide that.
    for (int i = 0; i < 12; ++i) big.push_back(i);
    Await(db.SetRawJsonValueAsync("rooms/r1/players", big.dump()));
    EXPECT_EQ(Await(db.GetValueAsync("rooms/r1/players")), big);

    Await(db.SetRawJsonValueAsync("rooms/r1/state", "5"));
    Await(db.SetRawJsonValueAsync("rooms/r1/state/deeper", "true"));  // a value in the way becomes an object
    EXPECT_EQ(Await(db.GetValueAsync("rooms/r1/state")), json::parse(R"({"deeper":true})"));

    Await(db.RemoveValueAsync("rooms/r1"));
    EXPECT_TRUE(Await(db.GetValueAsync("rooms/r1")).is_null());
    EXPECT_TRUE(Await(db.GetValueAsync("rooms")).is_null());  // emptied parents go too
}

TEST_F(LocalCloud, BadPathsAndValuesFailWithoutTouchingTheStore) {
    auto cloud = Open();
    auto& db = cloud->database();
    Await(db.SetRawJsonValueAsync("keep", R"({"a":1})"));
    // The calls run while this list is built, so errors have to arrive inside the tasks; a throw
    // from a call would end the test before the loop.
    for (auto task : {db.SetRawJsonValueAsync("keep/../x", "1"), db.SetRawJsonValueAsync("", "1"),
                      db.SetRawJsonValueAsync("keep", R"({"bad/key":1})"), db.SetRawJsonValueAsync("keep", "{nope"),
                      db.RemoveValueAsync("keep/.")}) {
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.Result(), CloudError);
    }
    // Quotes, spaces and semicolons are ordinary key characters, so reading this absent path
    // completes without a fault.
    EXPECT_TRUE(db.GetValueAsync("a'; DROP TABLE nodes; --").IsFaulted() == false);
    EXPECT_EQ(Await(db.GetValueAsync("keep")), json::parse(R"({"a":1})"));
}

TEST_F(LocalCloud, DataAndAccountSurviveReopening) {
    std::string uid;
    {
        // The block destroys this backend before the next one opens, so what is checked afterwards
        // comes from the file.
        auto cloud = Open();
        auto user = Await(cloud->auth().SignInAnonymouslyAsync());
        ASSERT_TRUE(user);
        uid = user->userId;
        EXPECT_EQ(uid.size(), 28u);
        Await(cloud->auth().UpdateDisplayNameAsync("Ada"));
        Await(cloud->database().SetRawJsonValueAsync("user_data/v1/" + uid + "/basic", R"({"coins":[1,2]})"));
    }
    auto cloud = Open();
    // The account is back before any sign-in call. Signing in anonymously then returns that same
    // user, until SignOut makes the next sign-in create a new one.
    ASSERT_TRUE(cloud->auth().CurrentUser());
    EXPECT_EQ(cloud->auth().CurrentUser()->userId, uid);
    EXPECT_EQ(cloud->auth().CurrentUser()->displayName, "Ada");
    EXPECT_EQ(Await(cloud->auth().SignInAnonymouslyAsync())->userId, uid);
    EXPECT_EQ(Await(cloud->database().GetValueAsync("user_data/v1/" + uid + "/basic")), json::parse(R"({"coins":[1,2]})"));
    cloud->auth().SignOut();
    EXPECT_NE(Await(cloud->auth().SignInAnonymouslyAsync())->userId, uid);
}

TEST_F(LocalCloud, ACorruptStoreIsReportedAndLeftAsItIs) {
    { std::ofstream(file()) << "this is not a database, but it is the player's"; }
    // Opening a corrupt file doesn't throw. The backend exists, reports the reason through its
    // check and openError(), and faults its reads.
    auto cloud = Open();
    engine::LogCapture log;
    EXPECT_EQ(Await(cloud->CheckAndFixDependenciesAsync()), DependencyStatus::UnavailableInvalid);
    EXPECT_NE(cloud->openError().find("corrupt"), std::string::npos);
    EXPECT_TRUE(cloud->database().GetValueAsync("a").IsFaulted());
    std::ifstream in(file());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "this is not a database, but it is the player's");
}

TEST_F(LocalCloud, SubscribersSeeTheWholeValueOnEveryChangeBelow) {
    auto cloud = Open();
    auto& db = cloud->database();
    std::vector<json> seen;
    // The handler is also called on subscribing, with the current value. Nothing is stored yet, so
    // seen[0] is null.
    auto id = db.SubscribeValueChanged("rooms/r1", [&](const json& v) { seen.push_back(v); });
    Await(db.SetRawJsonValueAsync("rooms/r1/state", "2"));
    Await(db.SetRawJsonValueAsync("rooms/other", "1"));                // elsewhere: not seen
    Await(db.SetRawJsonValueAsync("rooms", R"({"r1":{"state":3}})"));  // above: seen
    db.Unsubscribe(id);
    Await(db.SetRawJsonValueAsync("rooms/r1/state", "4"));
    // Three calls: the one on subscribing, the write of 2 and the replaced parent. The write of 4
    // comes after Unsubscribe.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].is_null());
    EXPECT_EQ(seen[1], json::parse(R"({"state":2})"));
    EXPECT_EQ(seen[2], json::parse(R"({"state":3})"));
}

TEST_F(LocalCloud, QueriesAndPushKeys) {
    auto cloud = Open();
    auto& db = cloud->database();
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) keys.push_back(db.Push("game_rooms/v5/teamsoccer"));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // is_sorted accepts equal neighbours, so the set is needed to show that the 200 keys are
    // distinct.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    for (const auto& k : keys) EXPECT_TRUE(DatabasePath::IsValidKey(k));

    // States 2, 5 and 2 under the first three keys: a query for 2 must give the first and third,
    // in key order.
    Await(db.SetRawJsonValueAsync("game_rooms/v5/teamsoccer", json{{keys[0], {{"state", 2}}}, {keys[1], {{"state", 5}}}, {keys[2], {{"state", 2}}}}.dump()));
    auto waiting = Await(db.QueryEqualToAsync("game_rooms/v5/teamsoccer", "state", 2));
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].first, keys[0]);
    EXPECT_EQ(waiting[1].first, keys[2]);
    EXPECT_TRUE(Await(db.QueryEqualToAsync("game_rooms/v5/none", "state", 2)).empty());

    auto time = Await(cloud->functions().CallAsync("getTime", std::nullopt));
    EXPECT_EQ(time["isoFormat"].get<std::string>().size(), 28u);  // 2026-12-23T02:11:46.0000000Z
    EXPECT_TRUE(cloud->functions().CallAsync("nope", std::nullopt).IsFaulted());
}

}  // namespace
}  // namespace Velkor
