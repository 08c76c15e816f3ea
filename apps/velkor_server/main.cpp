// The `velkor-server` program: the sub-commands of `velkor` that need no window, sound or fonts
// (the online back end, the simulator, the load-test devices and the profile), for a machine that
// has none of them.
#include "apps/commands/command_line.h"

int main(int argc, char** argv) {
    CLI::App app{"Velkor's server and headless tools.", "velkor-server"};
    app.require_subcommand(1);
    Velkor::HeadlessCommands headless;
    headless.AddTo(app);
    if (auto stop = Velkor::ParseCommandLine(app, argc, argv)) return *stop;
    return headless.RunChosen().value_or(2);
}
