// `orefall screenshot`: one frame of the game as a PNG, drawn without a display, after a script
// (the format `orefall simulate` plays) or in a new game with its first shaft bought; and
// `orefall icon`, the game's icon at one size, which the build draws for the desktop.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/Icon.h"
#include "app/Screenshot.h"
#include "app/SdlWindow.h"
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

namespace {

using engine::Json;

// The command's options as parsed.
struct ScreenshotRequest {
    // Empty means no script was given, and the steps of FirstShaft are played instead.
    std::string script;
    std::string out;
    std::string size = "540x960";
    // Measured in world units, not pixels, so it does not depend on the picture size. Zero is the
    // top of the mine.
    float depth = 0;
};

// "WxH" in pixels, each from 1 to 8192.
std::pair<int, int> ParseSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char x = 0;
    char extra = 0;
    // Exactly three conversions must succeed. The fourth, a single character, is there to catch
    // trailing text: "540x960" gives 3 and passes, "540x960p" gives 4 and "540x" gives 2, and both
    // are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &extra) != 3 || (x != 'x' && x != 'X') ||
        width < 1 || height < 1 || width > 8192 || height > 8192)
        throw std::invalid_argument(
            fmt::format("--size \"{}\" must read WxH, each from 1 to 8192 (e.g. 540x960)", text));
    return {width, height};
}

// The steps when no script is given: a new game whose first shaft has just been bought.
Json FirstShaft() {
    // The order matters: the shaft is bought in the game the first step starts, and the last step
    // lets one second of game time pass before the frame is drawn.
    return Json::array({Json{{"do", "newGame"}}, Json{{"do", "unlockShaft"}}, Json{{"do", "advance"}, {"seconds", 1}}});
}

} // namespace

Command AddScreenshotCommand(CLI::App& app) {
    // Shared between the parser, which fills it, and the action, which reads it after this
    // function has returned.
    auto request = std::make_shared<ScreenshotRequest>();
    auto* sub = app.add_subcommand("screenshot", "Draw one frame of the game into a PNG file, without a display");
    sub->add_option("--script", request->script, "play this script first (the format of `orefall simulate`)");
    sub->add_option("--out", request->out, "the PNG file to write")->required();
    sub->add_option("--size", request->size, "picture size in pixels, WxH (default 540x960)");
    // The range is checked during parsing, so a depth outside it stops the command before the
    // action runs.
    sub->add_option("--depth", request->depth, "look this many world units below the top of the mine")
        ->check(CLI::Range(0.0F, 10000.0F));
    return {sub, [request]() {
                // Parsed before anything is loaded, so a malformed size fails at once.
                const auto [width, height] = ParseSize(request->size);
                const auto dataDir = FindDataDir();
                // These stay in the action's scope until the picture is written. The runner is
                // handed the addresses of several of them, so they must outlive it.
                const auto setting = LoadSetting(dataDir / "setting.json");
                const auto layout = LoadMineLayout(dataDir / "scenes" / "game.json");
                const auto skins = LoadSkinCatalogue(dataDir / "scenes" / "skins.json");
                const auto shop = LoadShopCatalogue(dataDir / "scenes" / "shop.json");
                const auto platform = PlatformSettings::Load(dataDir / "services.json");
                const auto missionConfiguration = LoadMissionConfiguration(dataDir / "mission.json");
                const auto eventConfiguration = LoadEventConfiguration(dataDir / "event.json");
                // Needs both configurations, so it comes after the loads. It runs before any step
                // is played, so a mismatch does not surface halfway through a script.
                CheckEventBarriers(eventConfiguration, (dataDir / "event.json").string(), missionConfiguration);

                // The script object holds the settings around the steps, and the steps are kept
                // apart from it. Without a script file the object stays empty and FirstShaft
                // supplies the steps.
                Json script = Json::object();
                Json steps = FirstShaft();
                if (!request->script.empty()) {
                    try {
                        // Text that is not valid JSON is reported with the script's name and ends
                        // with status 2, before a game is set up.
                        script = engine::ParseJson(ReadFile(request->script));
                    } catch (const engine::JsonError& e) {
                        std::fprintf(stderr, "orefall screenshot: %s: %s\n", request->script.c_str(), e.what());
                        return 2;
                    }
                    // Two shapes are accepted: an object with its steps under "steps", or the bare
                    // list of steps. An object without "steps" is refused, not quietly played as
                    // the default steps.
                    if (script.is_object()) {
                        if (!script.contains("steps")) {
                            std::fprintf(stderr, "orefall screenshot: %s: needs \"steps\"\n", request->script.c_str());
                            return 2;
                        }
                        steps = script.at("steps");
                    } else {
                        steps = script;
                        // The bare list has moved into steps, so script becomes an empty object
                        // again. The tutorial default below needs one, since a JSON array cannot
                        // be indexed by a text key.
                        script = Json::object();
                    }
                }
                // A picture shows the game as a new player meets it: the tutorial from its start,
                // unless the script says how far it got.
                if (!script.contains("tutorial")) script["tutorial"] = 0;
                try {
                    ScriptRunner runner(setting, layout, script, &missionConfiguration, &skins, &shop, &platform);
                    // The events are handed over before Run, so they are in place from the first
                    // step.
                    runner.SetEvents(&eventConfiguration);
                    runner.Run(steps);
                    app::ScreenshotOptions options;
                    options.width = width;
                    options.height = height;
                    options.out = request->out;
                    options.fontDir = dataDir / "fonts";
                    options.depth = request->depth;
                    // Draws the game as the last step left it; no further step is played between
                    // Run and the picture.
                    app::SaveScreenshot(runner.Game(), options);
                } catch (const std::invalid_argument& e) {
                    std::fprintf(stderr, "orefall screenshot: %s\n", e.what());
                    return 2;
                } catch (const nlohmann::json::exception& e) {
                    std::fprintf(stderr, "orefall screenshot: %s: %s\n", request->script.c_str(), e.what());
                    return 2;
                }
                std::printf("%s: %dx%d\n", request->out.c_str(), width, height);
                return 0;
            }};
}

Command AddIconCommand(CLI::App& app) {
    // The default lives here: the parser writes to this value only when --size is given, so 256
    // stands otherwise.
    auto size = std::make_shared<int>(256);
    auto out = std::make_shared<std::string>();
    auto* sub = app.add_subcommand("icon", "Draw the game's icon into a PNG file, without a display");
    // Sizes outside 16 to 1024 are refused during parsing, so SaveIcon is not reached with one.
    sub->add_option("--size", *size, "the icon's side in pixels (16 to 1024, default 256)")
        ->check(CLI::Range(16, 1024));
    sub->add_option("--out", *out, "the PNG file to write")->required();
    return {sub, [size, out]() {
                app::SaveIcon(*size, *out, FindDataDir() / "fonts");
                std::printf("%s: %dx%d\n", out->c_str(), *size, *size);
                return 0;
            }};
}

} // namespace cli
