#include "cli/App.h"

#include <cstdio>
#include <exception>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Commands.h"

namespace cli {

int Run(int argc, char** argv) {
    CLI::App app{"Orefall, an idle mining tycoon game"};
    app.require_subcommand(1);
    std::vector<Command> commands;
    for (auto add : {AddPlayCommand, AddSimulateCommand, AddScreenshotCommand, AddValidateCommand, AddModelCommand,
                     AddTimeServerCommand})
        commands.push_back(add(app));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    for (auto& command : commands) {
        if (!command.sub->parsed()) continue;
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
