// Recordings of random device input, window sizes of every extreme among it, replayed by the real
// program: each must play to its end. Bounded (a few short runs), so it runs with every test.
#include "engine/input/input_recording.h"
#include "tests/support/test_app.h"
#include "tests/support/velkor_program.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using engine::InputEvent;
using velkor::testing::RunVelkor;
using velkor::testing::TempDir;
using velkor::testing::VelkorProgram;

constexpr int kRecordings = 4;
constexpr int kFramesEach = 30;

// Sides a window event may claim: nothing, negative, around the limits, far past them, and one
// past what a float holds (read as infinity).
const double kSides[] = {0, -1, 1, 63, 64, 320, 8192, 8193, 1e5, 1e8, 3e38, 1e39};

InputEvent RandomEvent(std::mt19937& rng) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    InputEvent e;
    e.type = static_cast<InputEvent::Type>(pick(int(InputEvent::Type::Quit)));  // every type but Quit
    e.key = static_cast<engine::Key>(pick(int(engine::Key::Backquote) + 1));
    e.mouseButton = static_cast<engine::MouseButton>(pick(int(engine::MouseButton::Other) + 1));
    e.padButton = static_cast<engine::PadButton>(pick(int(engine::PadButton::DpadRight) + 1));
    e.padAxis = static_cast<engine::PadAxis>(pick(int(engine::PadAxis::RightTrigger) + 1));
    e.delta = {float(pick(200)) - 100.0f, float(pick(200)) - 100.0f};
    e.finger = pick(3);
    e.pad = pick(3) - 1;
    e.value = std::uniform_real_distribution<float>(-2.0f, 2.0f)(rng);
    return e;
}

TEST(ReplayFuzz, RandomInputWithWildWindowSizesPlaysToTheEnd) {
    if (!std::filesystem::exists(VelkorProgram())) GTEST_SKIP() << "the velkor program is not built";
    TempDir dir;
    std::mt19937 rng(20270102);
    for (int r = 0; r < kRecordings; ++r) {
        SCOPED_TRACE(r);
        const auto file = dir.path() / ("fuzz-" + std::to_string(r) + ".jsonl");
        {
            std::ofstream out(file);
            const char* modes[] = {"LastManStanding", "TeamSoccer", "DodgeBall"};
            out << nlohmann::json({{"meta",
                                    {{"mode", modes[r % 3]},
                                     {"character", ""},
                                     {"seed", std::to_string(r)},
                                     {"input", r % 2 ? "VirtualJoystick" : "Mouse"},
                                     {"autopilot", "0"},
                                     {"width", "320"},
                                     {"height", "180"}}}})
                       .dump()
                << "\n";
            for (int f = 0; f < kFramesEach; ++f) {
                nlohmann::json frame = {{"dt", 0.02}};
                const int events = std::uniform_int_distribution<int>(0, 4)(rng);
                // A wild size every fifth frame, a small one the frame after: a software driver
                // drawing 8192 pixels square each frame would make the test slow, not better.
                if (f % 5 == 1) {
                    InputEvent back;
                    back.type = InputEvent::Type::WindowResized;
                    back.position = {320, 180};
                    frame["e"].push_back(nlohmann::json::parse(engine::InputEventToJson(back)));
                }
                for (int i = 0; i < events; ++i) {
                    InputEvent e = RandomEvent(rng);
                    if (i == 0 && f % 5 == 0) e.type = InputEvent::Type::WindowResized;
                    if (f % 5 != 0 && e.type == InputEvent::Type::WindowResized) e.type = InputEvent::Type::FocusLost;
                    auto json = nlohmann::json::parse(engine::InputEventToJson(e));
                    // Written as the file holds them: a side past a float's range too.
                    auto side = [&] { return kSides[std::uniform_int_distribution<std::size_t>(0, std::size(kSides) - 1)(rng)]; };
                    json["p"] = {side(), side()};
                    frame["e"].push_back(std::move(json));
                }
                out << frame.dump() << "\n";
            }
        }
        auto [code, out] = RunVelkor("play --replay-input " + file.string() + " --data-dir " + (dir.path() / "data").string(),
                                     "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(code, 0) << out;
    }
}

}  // namespace
