#pragma once

// CLI11 costs seconds per file that includes it: only the programs' main files and this one do.
#include "apps/commands/commands.h"

#include <CLI/CLI.hpp>

#include <optional>

namespace Velkor {

// The sub-commands that need no window, sound or fonts: sim, server, bot and profile. `velkor`
// and `velkor-server` both have them.
struct HeadlessCommands {
    SimOptions sim;
    ProfileOptions profile;
    ServerCommandOptions server;
    BotOptions bot;

    void AddTo(CLI::App& app);
    // Runs the one of them the command line chose; none: another program's sub-command was chosen.
    std::optional<int> RunChosen();

private:
    CLI::App* simCommand = nullptr;
    CLI::App* profileCommand = nullptr;
    CLI::App* profilePath = nullptr;
    CLI::App* serverCommand = nullptr;
    CLI::App* botCommand = nullptr;
};

// Parses the command line, naming an unknown sub-command and any other mistake in one line. Returns
// the exit code when the program should stop here (help shown, or the arguments refused).
std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace Velkor
