// The sub-commands both programs have, and the parse they share.
#include "apps/commands/command_line.h"

#include <iostream>
#include <string>
#include <string_view>

namespace Velkor {
namespace {

// CLI11 reads an unknown word where a sub-command belongs as a stray argument; name it instead.
bool KnownSubcommand(const std::string& root, CLI::App& parent, int argc, char** argv, int index) {
    if (index >= argc) return true;
    const std::string_view word = argv[index];
    if (word.empty() || word.front() == '-') return true;
    std::string names;
    for (const auto* c : parent.get_subcommands([](CLI::App*) { return true; })) {
        if (c->get_name() == word) return true;
        names += (names.empty() ? "" : ", ") + c->get_name();
    }
    std::cerr << root << ": unknown sub-command \"" << word << "\" (the sub-commands of " << parent.get_name()
              << " are: " << names << ")\n";
    return false;
}

}  // namespace

void HeadlessCommands::AddTo(CLI::App& app) {
    simCommand = app.add_subcommand("sim", "Run headless matches flown by computer players.");
    simCommand->add_option("--mode", sim.mode, "Game mode: LastManStanding, TeamSoccer, DodgeBall, Tutorial, TestLab")
        ->capture_default_str();
    simCommand->add_option("--matches", sim.matches, "Number of matches")->capture_default_str();
    simCommand->add_option("--seed", sim.seed, "Random seed (default: drawn and printed)");
    simCommand->add_option("--character", sim.character, "The person's character (default: the profile's)");
    simCommand->add_option("--level", sim.level, "The autopilot's level, 1 to 35 (default: the computer seats' level)");
    simCommand->add_option("--max-seconds", sim.maxSeconds, "Cap on simulated play time per match")->capture_default_str();
    simCommand->add_option("--record-dir", sim.recordDir, "Write each match's final room record to DIR/match-N.json");
    simCommand->add_option("--data-dir", sim.dataDir, "Data directory to use (default: a fresh temporary one)");
    simCommand->add_flag("--profile", sim.applyToProfile, "Apply every finished match's rewards to the profile and save it");
    simCommand->add_flag("--verbose", sim.verbose, "Write the game's info log lines to stderr");

    profileCommand = app.add_subcommand("profile", "Inspect the stored profile of a data directory.");
    profileCommand->require_subcommand(1);
    auto* show = profileCommand->add_subcommand("show", "Print the stored profile as JSON (creating it on first use).");
    profilePath = profileCommand->add_subcommand("path", "Print the database file and the profile's path in it.");
    for (auto* c : {show, profilePath}) {
        c->add_option("--data-dir", profile.dataDir, "Data directory (default: your own)");
        c->add_flag("--verbose", profile.verbose, "Write the game's log lines to stderr");
    }
    show->add_option("--server", profile.serverUrl, "Use the account on this server (ws://HOST:PORT) instead of the embedded store");

    serverCommand = app.add_subcommand("server", "Run the online back end: WebSocket and HTTP on one port.");
    serverCommand->footer(
        "HTTP GET: /healthz (ok), /api/v1/versions (the --versions file), /api/v1/stats (JSON: rooms open, and how late "
        "the rooms' 20 ms steps start against their fixed timeline in ms, p50/p90/p99/max, in all and over the last "
        "10 s; the same figures go to the log every 10 s while rooms are open, and once at stop; in a cluster also its "
        "nodes and rooms as \"cluster\").");
    serverCommand->add_option("--bind", server.bind, "Address to listen on")->capture_default_str();
    serverCommand->add_option("--port", server.port, "Port to listen on (0: any free one, printed)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    serverCommand->add_option("--data-dir", server.dataDir, "Directory of the server's store")->required();
    serverCommand
        ->add_option("--store", server.storeUrl,
                     "Keep accounts and profiles in this PostgreSQL database (postgresql://USER[:PASSWORD]@HOST:PORT/DB, "
                     "or ?host=/socket/folder) shared by a cluster of servers, instead of the data directory; its tables "
                     "are made or brought up to date at start")
        ->check([](const std::string& url) {
            return url.starts_with("postgresql://") || url.starts_with("postgres://") ? std::string()
                                                                                      : std::string("a postgresql:// URL");
        });
    serverCommand->add_option("--cluster", server.clusterUrl,
                              "Be one node of a cluster whose directory is this Redis (redis://HOST:PORT or "
                              "unix:/path/to/socket); needs --store and --public-url");
    serverCommand->add_option("--public-url", server.publicUrl, "In a cluster: the ws:// URL devices reach this node at");
    serverCommand
        ->add_option("--heartbeat-ms", server.heartbeatMs,
                     "In a cluster: how long this node's announcement lives unless renewed (renewed five times as often)")
        ->capture_default_str()
        ->check(CLI::Range(100, 60000));
    serverCommand->add_option("--versions", server.versionsFile, "JSON file answered at GET /api/v1/versions");
    serverCommand->add_option("--play-dir", server.playDir, "The game's browser page (tools/web.sh builds build/web/page), served at /play/");
    serverCommand->add_option("--max-message-bytes", server.maxMessageBytes, "Largest message a device may send")
        ->capture_default_str()
        ->check(CLI::Range(std::size_t{256}, std::size_t{64} * 1024 * 1024));
    serverCommand->add_option("--max-messages-per-second", server.maxMessagesPerSecond, "Per connection")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 1e9));
    serverCommand
        ->add_option("--max-bytes-per-second", server.maxBytesPerSecond,
                     "Per connection; the devices of one address share eight times as much")
        ->capture_default_str()
        ->check(CLI::Range(1024.0, 1e12));
    serverCommand->add_option("--max-connections-per-address", server.maxConnectionsPerAddress, "Open at once")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    serverCommand
        ->add_option("--max-signups-per-minute", server.maxSignupsPerMinute,
                     "New accounts one address may make (IPv6: one /64 network)")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 1e9));
    serverCommand
        ->add_option("--allowed-origins", server.allowedOrigins,
                     "Comma-separated origins a WebSocket upgrade may name (default: any; an upgrade naming none, as "
                     "the game's own devices do, is always let in)")
        ->delimiter(',');
    serverCommand
        ->add_option("--room-steps-per-tick", server.roomStepsPerTick,
                     "Match steps every room takes per 20 ms (above 1: faster than real time, for tests)")
        ->capture_default_str()
        ->check(CLI::Range(1, 100));
    serverCommand
        ->add_option("--room-threads", server.roomThreads,
                     "Threads the rooms' matches step on (default: the machine's cores less one, for the network)")
        ->check(CLI::Range(1, 1024));
    serverCommand
        ->add_option("--step-report-seconds", server.stepReportSeconds,
                     "How often the room steps' lateness is logged and the stats' last window renewed")
        ->capture_default_str()
        ->check(CLI::Range(0.5, 3600.0));
    serverCommand
        ->add_option("--max-rooms-per-thread", server.maxRoomsPerThread,
                     "Rooms open at once, per room thread: a server with more threads hosts more")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    serverCommand->add_option("--max-rooms-per-address", server.maxRoomsPerAddress, "Rooms the devices of one address may have open")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    serverCommand
        ->add_option("--ready-wait-seconds", server.readyWaitSeconds,
                     "How long a room waits for a seat to get ready before a computer player flies it")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 3600.0));

    botCommand = app.add_subcommand("bot", "Devices that play online matches on a server by themselves (load runs).");
    botCommand
        ->add_option("--server", bot.serverUrl,
                     "The server (ws://HOST:PORT), or the nodes of a cluster separated by commas: the devices take them "
                     "in turn")
        ->required();
    botCommand->add_option("--mode", bot.mode, "Game mode")->capture_default_str();
    botCommand->add_option("--clients", bot.clients, "Devices at once")->capture_default_str()->check(CLI::Range(1, 1000));
    botCommand->add_option("--matches", bot.matches, "Matches per device")->capture_default_str()->check(CLI::Range(1, 100000));
    botCommand->add_option("--seed", bot.seed, "Seed of the computer pilots flying the devices")->capture_default_str();
    botCommand
        ->add_option("--start-spacing-ms", bot.startSpacingMs,
                     "Pause between the devices' first asks for a room (above about 3000 each device opens a room of its "
                     "own, the rest of its seats computer players)")
        ->capture_default_str()
        ->check(CLI::Range(0, 600000));
    botCommand->add_flag("--ask-on-input", bot.askOnInput,
                         "The devices sign in, say {\"signedIn\":N} and ask for their first rooms once a line comes on "
                         "stdin: so they share a room with a device started elsewhere");
    botCommand
        ->add_option("--json-devices", bot.jsonDevices,
                     "The first this many devices follow their rooms as JSON, as a device that knows no other form; the "
                     "summary's perDeviceByForm gives each form's traffic")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000));
    botCommand->add_option("--max-seconds", bot.maxSeconds, "Cap on each match's play time; a match cut short is Unfinished")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 86400.0));
    botCommand->footer(
        "Prints one JSON line per match per device, then a summary: rooms, input-to-view latency in ms (from writing a "
        "new direction to seeing it on the device's own ship in its room record; latencyFrames counts the samples by "
        "the device's 20 ms frames, 1 being the next frame), and messages and bytes per second "
        "per device at its socket. For many rooms run several bot processes at once against one server (all on "
        "127.0.0.1: raise the server's --max-connections-per-address and --max-rooms-per-address and, past 30 devices a minute, its --max-signups-per-minute); devices that ask within a few seconds of each other share rooms.");
    botCommand->add_flag("--keep-replays", bot.keepReplays,
                         "Each device fetches the stream the server kept of each match it finished and keeps its "
                         "replay in its data directory; the match's line names the file and a fingerprint of the room "
                         "record the device saw last (roomHash)");
    botCommand->add_option("--data-dir", bot.dataDir, "Where the devices keep their accounts (default: a fresh temporary one)");
}

std::optional<int> HeadlessCommands::RunChosen() {
    if (simCommand->parsed()) return RunSim(sim);
    if (serverCommand->parsed()) return RunServer(server);
    if (botCommand->parsed()) return RunBot(bot);
    if (profileCommand->parsed()) {
        profile.action = profilePath->parsed() ? ProfileOptions::Action::Path : ProfileOptions::Action::Show;
        return RunProfile(profile);
    }
    return std::nullopt;
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv) {
    const std::string root = app.get_name();
    if (!KnownSubcommand(root, app, argc, argv, 1)) return 2;
    if (argc > 1) {
        // A sub-command with sub-commands of its own names an unknown one as clearly.
        for (auto* c : app.get_subcommands([](CLI::App*) { return true; }))
            if (c->get_name() == argv[1] && !c->get_subcommands([](CLI::App*) { return true; }).empty() &&
                !KnownSubcommand(root, *c, argc, argv, 2))
                return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One clear line, not the whole usage text.
        std::cerr << root << ": " << e.what() << " (see " << root << " --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace Velkor
