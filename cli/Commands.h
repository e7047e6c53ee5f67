#pragma once
// The subcommands of `orefall`. Each adds itself to the parser and runs when chosen; the
// result is the process's exit code.

#include <functional>

namespace CLI {
class App;
}

namespace cli {

// A parsed subcommand and what it does when chosen.
struct Command {
    CLI::App* sub = nullptr;
    std::function<int()> run;
};

Command AddValidateCommand(CLI::App& app);
Command AddModelCommand(CLI::App& app);
Command AddTimeServerCommand(CLI::App& app);
Command AddPlayCommand(CLI::App& app);
Command AddSimulateCommand(CLI::App& app);
Command AddScreenshotCommand(CLI::App& app);
Command AddIconCommand(CLI::App& app);
Command AddSaveCommand(CLI::App& app);
Command AddBalanceCommand(CLI::App& app);

} // namespace cli
