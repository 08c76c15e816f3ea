// The profile's round trip through the on-device cloud store, and one small deep write.
#include "core/json/json_form.h"
#include "profile/user/user_data.h"
#include "services/local_cloud/local_cloud_backend.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace Velkor;
namespace fs = std::filesystem;

// A profile as a player who has played a while has it: every character, currencies, cool-downs.
std::shared_ptr<UserData> SeasonedProfile() {
    // Builds the fixture that both profile benchmarks use. Values follow the index, so character 5
    // has level 5 and 500 trophies, and the claimed trophy road indices run from 0 to 19.
    auto data = std::make_shared<UserData>();
    data->uid = "benchmarkUser0000000000000001";
    for (int i = 0; i < 6; ++i) {
        auto c = std::make_shared<UserCharacterData>();
        c->id = static_cast<CharacterId>(i);
        c->level = i;
        c->trophy = 100 * i;
        c->getTime = "2026-12-01T10:00:00.0000000Z";
        data->ownedCharactersMap[c->id] = c;
        data->stats->characterStats[c->id] = std::make_shared<CharacterStats>();
    }
    for (auto t : {CurrencyType::Bolt, CurrencyType::Star, CurrencyType::Coin})
        data->currencyMap[t] = std::make_shared<UserCurrencyData>(UserCurrencyData{t, 1234});
    for (int i = 0; i < 20; ++i) data->claimedTrophyRoadIndices.push_back(i);
    return data;
}

// A cloud store on disk that lives as long as one benchmark call. The directory is named by
// process id alone, so two Stores must not be alive at once in a process: they would share the
// directory, and each would delete it under the other.
struct Store {
    fs::path dir;
    std::unique_ptr<LocalCloudBackend> cloud;
    Store() {
        dir = fs::temp_directory_path() / ("velkor-bench-" + std::to_string(::getpid()));
        // A directory left behind by an earlier process with the same id would otherwise bring its
        // old database into this run.
        fs::remove_all(dir);
        fs::create_directories(dir);
        cloud = std::make_unique<LocalCloudBackend>(dir / "cloud.sqlite3");
    }
    ~Store() {
        // The backend goes before its directory. Left to member destruction, it would still be
        // alive, after this body, when its files were already gone.
        cloud.reset();
        fs::remove_all(dir);
    }
};

void BM_ProfileSave(benchmark::State& state) {
    Store store;
    auto profile = SeasonedProfile();
    const std::string path = "user_data/v1/" + profile->uid + "/basic";
    // ToJsonText sits inside the loop, so each pass pays for turning the profile into text as well
    // as for the write.
    for (auto _ : state) store.cloud->database().SetRawJsonValueAsync(path, ToJsonText(*profile)).Result();
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

void BM_ProfileLoad(benchmark::State& state) {
    Store store;
    auto profile = SeasonedProfile();
    const std::string path = "user_data/v1/" + profile->uid + "/basic";
    // One save before the loop gives the loads something to read and stays outside the timing.
    store.cloud->database().SetRawJsonValueAsync(path, ToJsonText(*profile)).Result();
    for (auto _ : state) {
        auto json = store.cloud->database().GetValueAsync(path).Result();
        // A fresh record each pass makes FromJson fill empty maps and lists, never those of the
        // pass before.
        UserData loaded;
        FromJson(std::move(json), loaded);
        benchmark::DoNotOptimize(loaded.uid);
    }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

void BM_DeepSmallWrite(benchmark::State& state) {
    Store store;
    const std::string value = "\"" + std::string(98, 'x') + "\"";  // 100 bytes of JSON
    for (auto _ : state)
        store.cloud->database().SetRawJsonValueAsync("game_rooms/v5/teamsoccer/room1/players/3/inputEvents/17/json", value).Result();
}
BENCHMARK(BM_DeepSmallWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
