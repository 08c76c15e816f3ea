// The `velkor` program: one executable, one sub-command per job.
#include "apps/commands/command_line.h"

// Declares the command line, parses it and hands over to one job, whose result becomes the exit
// code. The headless commands are added first, then `play`, whose options write straight into one
// PlayOptions. Nothing runs while the options are declared: parsing fills the struct, and only
// then is the chosen sub-command known and started.
int main(int argc, char** argv) {
    CLI::App app{"Velkor: a top-down arena ball game.", "velkor"};
    app.require_subcommand(1);
    Velkor::HeadlessCommands headless;
    headless.AddTo(app);

    // CLI11 keeps references to these fields and writes to them during the parse, so the struct
    // must stay alive until then. A field whose option is not given keeps its default.
    Velkor::PlayOptions play;
    auto* playCommand = app.add_subcommand("play", "Play a match in a window.");
    playCommand->add_option("--mode", play.mode, "Game mode")->capture_default_str();
    playCommand->add_option("--character", play.character, "Your character (default: the profile's)");
    playCommand->add_option("--seed", play.seed, "Random seed (default: drawn)");
    playCommand->add_flag("--autopilot", play.autopilot, "Fly your seat by the mode's computer player");
    playCommand->add_option("--frames", play.frames, "Quit after N frames (0: when you quit)");
    playCommand->add_option("--record-input", play.recordInput, "Write the device input by frame to FILE");
    playCommand->add_option("--replay-input", play.replayInput, "Play FILE's recorded input instead of the devices");
    playCommand->add_option("--watch", play.watch, "Watch a match's replay FILE (the data directory keeps the last 20)");
    playCommand->add_option("--at", play.watchAt, "With --watch: start at M:SS into the match");
    playCommand->add_option("--speed", play.watchSpeed, "With --watch: play at this speed, 0.25 to 4");
    playCommand->add_option("--room-record", play.roomRecord, "Write the last match's room record to FILE at exit");
    playCommand->add_option("--input", play.inputType, "Mouse or VirtualJoystick (on-screen sticks)");
    playCommand->add_option("--size", play.size, "Window size, WIDTHxHEIGHT (720x1280 is a phone held upright); by default 1280x720, turned upright on an upright screen");
    playCommand->add_option("--screenshot", play.screenshot, "Write a PNG of the last frame");
    playCommand->add_flag("--stats", play.stats, "Print one JSON line of frame figures at exit");
    playCommand->add_option("--data-dir", play.dataDir, "Data directory to use (default: yours; with --frames a fresh temporary one)");
    playCommand->add_option("--server", play.serverUrl, "Keep the account and profile on this server (ws://HOST:PORT)");
    playCommand->add_flag("--offline", play.offline, "Play on this device's own store, whatever server is chosen");

    // A value here is an exit code to leave with at once, before a job has started.
    if (auto stop = Velkor::ParseCommandLine(app, argc, argv)) return *stop;
    if (playCommand->parsed()) return Velkor::RunPlay(play);
    // Reached when `play` was not chosen. With no headless command to run either, the code is 2,
    // which PlayOnce also returns for bad arguments.
    return headless.RunChosen().value_or(2);
}
