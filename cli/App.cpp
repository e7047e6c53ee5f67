#include "cli/App.h"

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Commands.h"

namespace cli {

int Run(int argc, char** argv) {
    CLI::App app{"Orefall, an idle mining tycoon game"};
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", std::string("orefall ") + OREFALL_VERSION, "print the version and exit");
    std::vector<Command> commands;
    for (auto add : {AddPlayCommand, AddSimulateCommand, AddScreenshotCommand, AddValidateCommand, AddModelCommand,
                     AddTimeServerCommand, AddIconCommand, AddSaveCommand, AddBalanceCommand})
        commands.push_back(add(app));
    // No command: the game starts, as from a desktop menu or a double click.
    return RunCommands(app, commands, argc, argv, "orefall", "play");
}

} // namespace cli
