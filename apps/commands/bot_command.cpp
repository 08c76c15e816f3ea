#include "apps/commands/commands.h"
#include "apps/commands/temporary_data_dir.h"
#include "core/settings/settings_loader.h"
#include "engine/log/log.h"
#include "engine/util/enum_names.h"
#include "rules/modes/game_mode_settings.h"
#include "scenes/online/online_bot.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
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
        o.dataDir = dir;
        code = OnlineBot(o).Run(std::cout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor bot: %s\n", e.what());
    }
    std::error_code ec;
    if (temporary && !dir.empty()) std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace Velkor
