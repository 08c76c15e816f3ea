/*
 * Runs seeded matches both in this process and as the real program, and judges them by the JSON
 * lines, exit codes and files they leave. The in-process tests set the settings root first, then
 * start a GameRuntime on a temporary data directory and drive a MatchSimulator over it, one
 * RunMatch call and one JSON object per match. The command tests start the built program in a
 * child process and skip themselves when it is not there. Each test has its own temporary
 * directory wherever it looks at files, so a leftover from another run cannot decide a result.
 */
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "profile/user/user_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"
#include "tests/support/test_app.h"
#include "tests/support/velkor_program.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

// Gives each call its own empty data directory and runtime, with a fixed account id, so two calls
// with equal options start from equal state. The directory is declared before the runtime and so
// is removed after it. Match numbers count from 1, and each line ends in a newline, which the
// callers' parsing relies on.
std::string RunSimulation(const SimulationOptions& options) {
    TempDir dir;
    RuntimeOptions runtimeOptions;
    runtimeOptions.dataDir = dir.path();
    runtimeOptions.newAccountId = "simulated-pilot";
    GameRuntime runtime(runtimeOptions);
    EXPECT_TRUE(runtime.RunStartUp());
    MatchSimulator simulator(runtime, options);
    std::string out;
    for (int i = 1; i <= options.matches; ++i) out += simulator.RunMatch(i).dump() + "\n";
    return out;
}

// Comparing the whole text catches any difference in the reported fields, down to their order and
// number formatting.
TEST(Simulator, SeededRunsRepeatByteForByteAndFinish) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    SimulationOptions options;
    options.mode = GameMode::LastManStanding;
    options.matches = 20;
    options.seed = 7;
    const std::string first = RunSimulation(options);
    const std::string second = RunSimulation(options);
    EXPECT_EQ(first, second);
    int lines = 0;
    std::size_t start = 0;
    // Each pass takes the text up to the next newline. As the last line ends in one too, the
    // search then finds nothing and the loop stops with every line counted.
    for (std::size_t end; (end = first.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
        auto line = nlohmann::json::parse(first.substr(start, end - start));
        EXPECT_NE(line["result"], "Unfinished") << line.dump();
        EXPECT_EQ(line["players"].size(), 4u);
        EXPECT_EQ(line["seed"], 7 + lines);
    }
    EXPECT_EQ(lines, 20);
}

TEST(Simulator, TestLabRunsToItsCap) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    SimulationOptions options;
    options.mode = GameMode::TestLab;
    options.maxSeconds = 20.0;
    options.seed = 1;
    // The whole output is parsed as one JSON value, so this works only while a run defaults to a
    // single match; the newline at the end is plain whitespace to the parser.
    auto line = nlohmann::json::parse(RunSimulation(options));
    EXPECT_EQ(line["result"], "Unfinished");
    EXPECT_NEAR(line["playSeconds"].get<double>(), 20.0, 0.05);
    EXPECT_TRUE(line["winnerTeam"].is_null());
}

// The first runtime is closed by the inner block before the second opens the same directory, so
// the numbers checked at the end come from what was saved, not from memory.
TEST(Simulator, AppliedResultsReachTheSavedProfile) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    TempDir dir;
    SimulationOptions options;
    options.mode = GameMode::TeamSoccer;
    options.matches = 4;
    options.seed = 5;
    options.applyToProfile = true;
    int finished = 0, bolts = 0;
    {
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = dir.path();
        GameRuntime runtime(runtimeOptions);
        ASSERT_TRUE(runtime.RunStartUp());
        MatchSimulator simulator(runtime, options);
        for (int i = 1; i <= options.matches; ++i) {
            auto line = simulator.RunMatch(i);
            // A match without a reward adds neither a play nor bolts, so it must not be counted as
            // finished either.
            if (!line.contains("reward")) continue;
            ++finished;
            bolts += line["reward"]["killBolt"].get<int>() + line["reward"]["rankUpBolt"].get<int>();
        }
    }
    RuntimeOptions again;
    again.dataDir = dir.path();
    GameRuntime runtime(again);
    ASSERT_TRUE(runtime.RunStartUp());
    auto* users = UserManager::Instance();
    EXPECT_EQ(users->Stats()->totalGameStats->playCount, finished);
    EXPECT_EQ(users->BoltCount(), bolts);
    // Without this, a run in which no match finished would pass by comparing zero with zero.
    EXPECT_GT(finished, 0);
}

// The program itself: bad arguments give one line and exit code 2 before any match runs.
std::filesystem::path Velkor() { return velkor::testing::VelkorProgram(); }
using velkor::testing::RunVelkor;

TEST(SimCommand, BadArgumentsAreOneLineAndExitTwo) {
    if (!std::filesystem::exists(Velkor())) GTEST_SKIP() << "the velkor program is not built";
    // The seeds sit on the edge of 64 bits: 18446744073709551616 is 2^64 and does not fit, while
    // 18446744073709551615 fits but leaves no seed for a second match.
    for (const char* args : {"sim --mode Volleyball", "sim --character Pirate", "sim --matches -1", "sim --matches 0",
                             "sim --record-dir /proc/velkor-cannot-write", "sim --level 99", "sim --bogus",
                             "sim --seed -1", "sim --seed +7", "sim --seed ' 7'", "sim --seed '7 '", "sim --seed 0x10",
                             "sim --seed 18446744073709551616", "sim --seed 18446744073709551615 --matches 2",
                             "sim --max-seconds nan", "sim --max-seconds inf", "sim --max-seconds -5",
                             "sim --max-seconds 0", "sim --mode Tutorial", "bogus", "profile bogus"}) {
        SCOPED_TRACE(args);
        auto [code, out] = RunVelkor(args);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(out.find("\"match\""), std::string::npos);
    }
}

TEST(SimCommand, AnUnknownSubCommandIsNamedWithTheRealOnes) {
    if (!std::filesystem::exists(Velkor())) GTEST_SKIP() << "the velkor program is not built";
    auto [code, out] = RunVelkor("bogus");
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("unknown sub-command \"bogus\""), std::string::npos) << out;
    EXPECT_NE(out.find("sim, profile"), std::string::npos) << out;
    // The same top seed with one match needs no seed after it, so it is accepted. The short cap
    // keeps the run brief.
    auto [seedCode, seedOut] = RunVelkor("sim --seed 18446744073709551615 --matches 1 --mode TestLab --max-seconds 0.1");
    EXPECT_EQ(seedCode, 0) << seedOut;  // the top seed itself is a seed
}

// A data directory that is refused gets nothing made for the run, not even the record directory.
TEST(SimCommand, ARefusedDataDirectoryIsRefusedBeforeAnythingIsMade) {
    if (!std::filesystem::exists(Velkor())) GTEST_SKIP() << "the velkor program is not built";
    TempDir dir;
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    { std::ofstream(data / "cloud.sqlite3") << "garbage"; }
    const auto records = dir.path() / "records";
    auto [code, out] = RunVelkor("sim --seed 1 --data-dir " + data.string() + " --record-dir " + records.string());
    // The arguments are well formed here, so the code is 1, for a run that could not start, and
    // not the 2 of a bad command line.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_FALSE(std::filesystem::exists(records));
    EXPECT_FALSE(std::filesystem::exists(data / "analytics.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(data / "preferences.json"));
}

// SIGTERM ends a run between frames; its temporary data directory goes with it.
TEST(SimCommand, ATerminatedRunRemovesItsTemporaryDirectory) {
    if (!std::filesystem::exists(Velkor())) GTEST_SKIP() << "the velkor program is not built";
    TempDir tmp;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child changes only its own environment, then replaces itself with the program. No shell
    // stands between, so the signal sent to this pid reaches the program itself.
    if (child == 0) {
        ::setenv("TMPDIR", tmp.path().c_str(), 1);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
        ::execl(Velkor().c_str(), "velkor", "sim", "--mode", "TestLab", "--max-seconds", "100000", "--seed", "1", nullptr);
        ::_exit(127);
    }
    // Wait for the run to have made its directory and opened its store in it.
    auto storeMade = [&] {
        // The name of the run's directory is not known here, so every entry is searched for the
        // store.
        for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
            if (std::filesystem::exists(e.path() / "cloud.sqlite3")) return true;
        return false;
    };
    // Polls every 5 ms, 2000 times at most, which is about ten seconds.
    for (int i = 0; i < 2000 && !storeMade(); ++i) ::usleep(5000);
    ASSERT_TRUE(storeMade());
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The program has to die of the signal itself: a normal exit, whatever its code, fails this.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

// Entity ids come from a process-wide counter, so the room record is compared between two runs of
// the program rather than two matches of one process.
TEST(SimCommand, AFixedSeedMatchLeavesTheSameRoomRecord) {
    if (!std::filesystem::exists(Velkor())) GTEST_SKIP() << "the velkor program is not built";
    std::vector<std::string> records;
    TempDir dir;
    for (int run = 0; run < 2; ++run) {
        const auto out = dir.path() / std::to_string(run);
        auto [code, text] = RunVelkor("sim --mode TeamSoccer --seed 21 --record-dir " + out.string());
        ASSERT_EQ(code, 0) << text;
        auto record = engine::ReadFile(out / "match-1.json");
        ASSERT_TRUE(record);
        // Two nearly empty records would also be equal, so the size is checked before the
        // comparison means anything.
        EXPECT_GT(record->size(), 1000u);
        // Both hashes are made in this one process, so std::hash is good enough to compare them,
        // and a failure prints two short numbers instead of two whole records.
        records.push_back(std::to_string(std::hash<std::string>{}(*record)));
    }
    EXPECT_EQ(records[0], records[1]);
}

}  // namespace
}  // namespace Velkor
