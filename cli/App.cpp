#include "cli/App.h"

#include <algorithm>
#include <cstdio>
#include <exception>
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
                     AddTimeServerCommand, AddIconCommand, AddBalanceCommand})
        commands.push_back(add(app));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    // No command: the game starts, as from a desktop menu or a double click.
    const bool none = std::none_of(commands.begin(), commands.end(), [](const Command& c) { return c.sub->parsed(); });
    for (auto& command : commands) {
        if (!command.sub->parsed() && !(none && command.sub->get_name() == "play")) continue;
        try {
            return command.run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orefall %s: %s\n", command.sub->get_name().c_str(), e.what());
            return 1;
        }
    }
    return 2;
}

} // namespace cli
