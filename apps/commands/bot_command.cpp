#include "apps/commands/commands.h"
#include "engine/log/log.h"
#include "engine/util/enum_names.h"
#include "scenes/online/online_bot.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace Velkor {

int RunBot(const BotOptions& options) {
    const auto mode = engine::TryParseEnum<GameMode>(options.mode);
    if (!mode || (*mode != GameMode::TeamSoccer && *mode != GameMode::DodgeBall && *mode != GameMode::LastManStanding)) {
        std::fprintf(stderr, "velkor bot: \"%s\" is not an online mode (TeamSoccer, DodgeBall, LastManStanding)\n",
                     options.mode.c_str());
        return 2;
    }
    // The lines on stdout are the report; the log is for stderr.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const bool temporary = options.dataDir.empty();
    const auto dir = temporary ? std::filesystem::temp_directory_path() / ("velkor-bot-" + std::to_string(::getpid()))
                               : std::filesystem::path(options.dataDir);
    int code = 1;
    try {
        OnlineBot::Options o;
        o.serverUrl = options.serverUrl;
        o.mode = *mode;
        o.clients = options.clients;
        o.matches = options.matches;
        o.seed = options.seed;
        o.maxMatchSeconds = options.maxSeconds;
        o.startSpacing = std::chrono::milliseconds(options.startSpacingMs);
        o.jsonDevices = options.jsonDevices;
        o.dataDir = dir;
        code = OnlineBot(o).Run(std::cout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor bot: %s\n", e.what());
    }
    std::error_code ec;
    if (temporary) std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace Velkor
