/*
 * Parses the command line and runs the chosen subcommand, or the one named by the fallback when
 * none was given, and turns the outcome into an exit code.
 */
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/App.h"

namespace cli {

int RunCommands(CLI::App& app, std::vector<Command>& commands, int argc, char** argv, std::string_view program,
                std::string_view fallback) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Requests for help and for the version also arrive as parse errors; exit prints them and
        // picks the code.
        return app.exit(e);
    }
    const bool none = std::none_of(commands.begin(), commands.end(), [](const Command& c) { return c.sub->parsed(); });
    for (auto& command : commands) {
        if (!command.sub->parsed() && !(none && command.sub->get_name() == fallback)) continue;
        try {
            return command.run();
        } catch (const std::exception& e) {
            // The precision bounds the print, since a string_view need not end in a null.
            std::fprintf(stderr, "%.*s %s: %s\n", static_cast<int>(program.size()), program.data(),
                         command.sub->get_name().c_str(), e.what());
            return 1;
        }
    }
    if (none && fallback.empty()) std::fputs(app.help().c_str(), stderr);
    return 2;
}

} // namespace cli
