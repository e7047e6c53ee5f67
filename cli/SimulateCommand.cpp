/*
 * Registers the simulate subcommand and supplies the action that runs it. The action loads the
 * game's data files, parses the script, hands both to a ScriptRunner, prints what the run returns
 * and, on request, writes the stored game. Errors in the script go to stderr with exit code 2;
 * errors in loading the data files are not caught here and pass to the caller of the action.
 */
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "cli/Commands.h"
#include "cli/DataPaths.h"
#include "cli/ScriptRunner.h"
#include "core/EventConfigurationLoader.h"
#include "core/MineLayoutLoader.h"
#include "core/MissionConfigurationLoader.h"
#include "core/SettingLoader.h"
#include "core/ShopCatalogueLoader.h"
#include "features/SkinCatalogue.h"
#include "services/PlatformSettings.h"

namespace cli {

using engine::Json;

Command AddSimulateCommand(CLI::App& app) {
    // The option values live on the heap because CLI11 fills them while parsing, after this
    // function has returned. The action captures the pointers by copy and so keeps them alive
    // until it runs.
    auto script = std::make_shared<std::string>();
    auto saveOut = std::make_shared<std::string>();
    auto* sub = app.add_subcommand("simulate", "Run the game headless from a script and print its state as JSON");
    sub->add_option("SCRIPT", *script, "the script: a JSON list of steps (see examples/)")->required();
    sub->add_option("--save-out", *saveOut, "write the stored game at the end to this file");
    auto frameByFrame = std::make_shared<bool>(false);
    sub->add_flag("--frame-by-frame", *frameByFrame,
                  "check every wait and walk every frame instead of working them out ahead (the same state, slower)");
    return {sub, [script, saveOut, frameByFrame]() {
                auto dataDir = FindDataDir();
                auto setting = LoadSetting(dataDir / "setting.json");
                auto layout = LoadMineLayout(dataDir / "scenes" / "game.json");
                const auto skins = LoadSkinCatalogue(dataDir / "scenes" / "skins.json");
                const auto shop = LoadShopCatalogue(dataDir / "scenes" / "shop.json");
                const auto platform = PlatformSettings::Load(dataDir / "services.json");
                const auto missionConfiguration = LoadMissionConfiguration(dataDir / "mission.json");
                const auto eventConfiguration = LoadEventConfiguration(dataDir / "event.json");
                // Compares two files with each other, so it can run only once both are loaded.
                CheckEventBarriers(eventConfiguration, (dataDir / "event.json").string(), missionConfiguration);
                Json json;
                try {
                    // ReadFile already puts the path into its messages, which is why only the
                    // JsonError handler below adds it.
                    json = engine::ParseJson(ReadFile(*script));
                } catch (const engine::JsonError& e) {
                    std::fprintf(stderr, "orefall simulate: %s: %s\n", script->c_str(), e.what());
                    return 2;
                } catch (const std::invalid_argument& e) {
                    std::fprintf(stderr, "orefall simulate: %s\n", e.what());
                    return 2;
                }
                try {
                    // A bare list of steps carries no settings, so an empty object is passed and
                    // the defaults apply. The runner receives pointers to the configurations,
                    // which are declared outside this block and so outlive it.
                    ScriptRunner simulation(setting, layout, json.is_object() ? json : Json::object(),
                                            &missionConfiguration, &skins, &shop, &platform);
                    simulation.SetEvents(&eventConfiguration);
                    // Planning ahead is on unless --frame-by-frame is given; it is set before Run
                    // so that it holds from the first step.
                    simulation.PlanAhead(!*frameByFrame);
                    auto prints = simulation.Run(json);
                    // Printed only after Run has returned, so a script refused halfway gets no
                    // JSON from this line.
                    std::printf("%s\n", prints.dump(2).c_str());
                    if (!saveOut->empty()) {
                        // Opened, and thereby emptied, only after a successful run: a script that
                        // Run refuses leaves an earlier save untouched.
                        std::ofstream out(*saveOut, std::ios::binary | std::ios::trunc);
                        out << simulation.CloseAndStoredText();
                        // A std::runtime_error matches neither handler below, so it leaves the
                        // action instead of being reported as a script error.
                        if (!out) throw std::runtime_error(fmt::format("{}: cannot be written", *saveOut));
                    }
                } catch (const std::invalid_argument& e) {
                    std::fprintf(stderr, "orefall simulate: %s: %s\n", script->c_str(), e.what());
                    return 2;
                } catch (const nlohmann::json::exception& e) {
                    std::fprintf(stderr, "orefall simulate: %s: %s\n", script->c_str(), e.what());
                    return 2;
                }
                return 0;
            }};
}

} // namespace cli
