#pragma once
// The command lines: `orefall` parses the subcommand and runs it; `orefall-design` offers only
// the commands that need no window and no network (model, validate, simulate).

#include <string_view>
#include <vector>

#include "cli/Commands.h"

namespace CLI {
class App;
}

namespace cli {
int Run(int argc, char** argv);
int RunDesign(int argc, char** argv);
// Parses the line and runs the chosen command (`fallback` when none was named, if not empty);
// a command's exception is printed under `program` and gives 1.
int RunCommands(CLI::App& app, std::vector<Command>& commands, int argc, char** argv, std::string_view program,
                std::string_view fallback);
} // namespace cli
