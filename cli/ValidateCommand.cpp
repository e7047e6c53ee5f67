#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/DataPaths.h"
#include "core/SettingLoader.h"

namespace cli {

Command AddValidateCommand(CLI::App& app) {
    auto dir = std::make_shared<std::string>();
    auto* sub = app.add_subcommand("validate", "Check the balance and scene data files; exit 0 when all are sound");
    sub->add_option("DIR", *dir, "data folder (default: the game's own)");
    return {sub, [dir]() {
        std::filesystem::path folder = dir->empty() ? FindDataDir() : std::filesystem::path(*dir);
        try {
            auto setting = LoadSetting(folder / "setting.json");
            std::printf("ok: %s (%zu mines, %d shafts at most)\n", (folder / "setting.json").string().c_str(),
                        setting.mine.size(), setting.mineShaft.maxFloor);
        } catch (const BalanceError& e) {
            std::fprintf(stderr, "invalid: %s\n", e.what());
            return 1;
        }
        return 0;
    }};
}

} // namespace cli
