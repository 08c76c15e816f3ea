#include "apps/commands/commands.h"
#include "apps/commands/temporary_data_dir.h"
#include "arbiter/network/room_poses.h"
#include "arbiter/records/game_room_data.h"
#include "core/json/json_form.h"
#include "core/settings/settings_loader.h"
#include "core/time/date_string.h"
#include "core/util/application_info.h"
#include "engine/log/log.h"
#include "engine/util/enum_names.h"
#include "engine/util/fnv1a.h"
#include "match/game_manager.h"
#include "rules/modes/game_mode_settings.h"
#include "scenes/online/online_bot.h"
#include "scenes/replay/match_replay_recorder.h"
#include "scenes/replay/replay_keeper.h"
#include "scenes/replay/room_stream_fetch.h"
#include "scenes/runtime/game_runtime.h"
#include "services/cloud/cloud_backend.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Velkor {

namespace {

// The modes the shipped settings say are played online.
std::vector<GameMode> OnlineModes() {
    std::vector<GameMode> modes;
    ResourceSettingsLoader<GameModeManagerSettings> loader;
    if (!loader.Load()) return modes;
    for (const auto& m : loader.data->modes)
        if (m && m->supportNetwork && m->mode != GameMode::None && m->mode != GameMode::Max) modes.push_back(m->mode);
    return modes;
}

// The stream the server kept of the match the device just finished, fetched and kept as its
// replay; with a fingerprint of the record the device saw last, to tell the two agree.
nlohmann::ordered_json KeepRoomReplay(GameRuntime& device, const GameRoomData& seen) {
    constexpr float kFrame = 0.02f;  // seconds of the device's frames while it waits
    auto* match = GameManager::Instance();
    ReplaySummary summary;
    summary.gameVersion = ApplicationVersion();
    summary.mode = engine::EnumToString(seen.mode);
    summary.date = ToISOString(DateTime::UtcNow());
    summary.result = match ? MatchResultName(*match) : "Unfinished";
    auto fetch = FetchRoomReplay(ICloudBackend::Default()->functions(), RoomPathOf(seen.mode, seen.id), summary);
    for (int frames = 0; !fetch.IsCompleted() && frames < 3000; ++frames) {
        device.app().Tick(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    nlohmann::ordered_json more;
    // On the grids the room publishes its poses on: the device's own stick is held finer here
    // than it travels, so that alone would differ.
    more["roomHash"] = fmt::format("{:016x}", engine::Fnv1a64(ToJsonText(*RoomPoses::Published(seen))));
    std::string why = "the server did not answer";
    if (fetch.IsCompleted() && !fetch.IsFaulted() && fetch.Result()) {
        const auto kept = ReplayKeeper(device.paths().dataDir).Keep(*fetch.Result(), why);
        if (!kept.empty()) {
            more["replay"] = kept.string();
            return more;
        }
    }
    more["replayError"] = why;
    return more;
}

// Whether a line has come on stdin (or it closed), without waiting for one.
bool LineOnInput() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    char c = 0;
    while (poll(&in, 1, 0) > 0) {
        if (read(STDIN_FILENO, &c, 1) != 1 || c == '\n') return true;
    }
    return false;
}

}  // namespace

int RunBot(const BotOptions& options) {
    const auto online = OnlineModes();
    const auto mode = engine::TryParseEnum<GameMode>(options.mode);
    if (!mode || std::find(online.begin(), online.end(), *mode) == online.end()) {
        std::string names;
        for (GameMode m : online) {
            if (!names.empty()) names += ", ";
            names += engine::EnumToString(m);
        }
        std::fprintf(stderr, "velkor bot: \"%s\" is not an online mode (%s)\n", options.mode.c_str(), names.c_str());
        return 2;
    }
    // The lines on stdout are the report; the log is for stderr.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const bool temporary = options.dataDir.empty();
    std::filesystem::path dir = options.dataDir;
    int code = 1;
    try {
        if (temporary) dir = FreshTemporaryDataDir("velkor-bot-");
        OnlineBot::Options o;
        for (std::size_t from = 0; from <= options.serverUrl.size();) {
            const auto comma = std::min(options.serverUrl.find(',', from), options.serverUrl.size());
            if (comma > from) o.serverUrls.push_back(options.serverUrl.substr(from, comma - from));
            from = comma + 1;
        }
        o.mode = *mode;
        o.clients = options.clients;
        o.matches = options.matches;
        o.seed = options.seed;
        o.maxMatchSeconds = options.maxSeconds;
        o.startSpacing = std::chrono::milliseconds(options.startSpacingMs);
        o.jsonDevices = options.jsonDevices;
        if (options.askOnInput) o.mayAsk = LineOnInput;
        o.dataDir = dir;
        if (options.keepReplays) o.afterMatch = KeepRoomReplay;
        code = OnlineBot(o).Run(std::cout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor bot: %s\n", e.what());
    }
    std::error_code ec;
    if (temporary && !dir.empty()) std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace Velkor
