/*
 * Sets up the windowless tool from four of the subcommands and hands parsing and running to
 * RunCommands.
 */
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/App.h"

namespace cli {

int RunDesign(int argc, char** argv) {
    CLI::App app{"Orefall's designer commands: evaluate, check and play the balance without a window"};
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", std::string("orefall-design ") + OREFALL_VERSION, "print the version and exit");
    std::vector<Command> commands;
    for (auto add : {AddModelCommand, AddValidateCommand, AddSimulateCommand, AddBalanceCommand})
        commands.push_back(add(app));
    // With an empty fallback, a call without a subcommand prints the help and returns 2.
    return RunCommands(app, commands, argc, argv, "orefall-design", "");
}

} // namespace cli
