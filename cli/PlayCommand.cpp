#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/GameWindow.h"
#include "app/InstanceLock.h"
#include "app/OpenUrl.h"
#include "app/SdlAudioPlayer.h"
#include "app/SdlClipboard.h"
#include "app/SdlWindow.h"
#include "cli/Commands.h"
#include "cli/DataPaths.h"
#include "cli/SaveRescue.h"
#include "core/Database.h"
#include "core/Enums.h"
#include "core/EventConfigurationLoader.h"
#include "core/MineLayoutLoader.h"
#include "core/MissionConfigurationLoader.h"
#include "core/Model.h"
#include "core/SettingLoader.h"
#include "core/ShopCatalogueLoader.h"
#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "engine/HttpTextRequest.h"
#include "engine/ProcessLauncher.h"
#include "engine/Random.h"
#include "engine/ServerTime.h"
#include "engine/SqliteStore.h"
#include "engine/TimeServer.h"
#include "features/SkinCatalogue.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "modes/EventMine.h"
#include "modes/MissionScene.h"
#include "services/FileAnalyticsSink.h"
#include "services/PlatformFacades.h"
#include "services/PlatformSettings.h"
#include "services/SimulatedAdSettings.h"
#include "services/SystemdReminders.h"
#include "ui/GraphicGame.h"

namespace cli {
namespace {

// The command's options as parsed.
struct PlayOptions {
    std::string save;
    int timePort = 0;
    bool headless = false;
    bool fullscreen = false;
    bool frameStats = false;
};

// The game in its window, until the player closes it; the game stores itself on the way out.
// `timeServer` is the bundled time server's address, which runs as long as the window; empty
// when it could not start.
int PlayInWindow(app::SdlWindow& window, const PlayOptions& options, const std::filesystem::path& dataDir,
                 const Setting& setting, const mission::Configuration& missionConfiguration,
                 engine::KeyValueStore& store, engine::Clock& clock, const std::filesystem::path& savePath,
                 const std::optional<std::string>& rescued, const std::string& timeServer) {
    const auto layout = LoadMineLayout(dataDir / "scenes" / "game.json");
    const auto skins = LoadSkinCatalogue(dataDir / "scenes" / "skins.json");
    const auto shop = LoadShopCatalogue(dataDir / "scenes" / "shop.json");
    const auto events = LoadEventConfiguration(dataDir / "event.json");
    CheckEventBarriers(events, (dataDir / "event.json").string(), missionConfiguration);
    app::SdlAudioPlayer audio(app::SdlAudioPlayer::GameClips());
    engine::HttpTextRequest request;
    engine::SeededRandom random(static_cast<std::uint32_t>(clock.Now().Micros()));
    // Analytics go to a file beside the save; the stand-in ad networks follow data/ads.json.
    FileAnalyticsSink analytics(savePath.parent_path() / "analytics.jsonl", clock);
    const auto ads = SimulatedAdSettings::Load(dataDir / "ads.json");
    const auto platform = PlatformSettings::Load(dataDir / "services.json");
    // The user's timers when the desktop runs them, otherwise a stand-in; said once in the log.
    engine::PosixProcessLauncher launcher;
    const auto reminders = ChooseLocalNotifications(launcher);
    // An exported game goes to the clipboard and to a file beside the save.
    app::SdlClipboard clipboard;
    const std::string exportFile = (savePath.parent_path() / "orefall-export.txt").string();
    GameApp game({clock, store, random, &request, audio, &analytics, &ads, timeServer, &skins, &shop, reminders.get(),
                  app::OpenUrl, &platform, exportFile, &clipboard, &events},
                 setting, layout);
    mission::RegisterScene(game, missionConfiguration, layout);
    event::RegisterScene(game, missionConfiguration, layout, events);
    game.Facades().SetVerbose(true);
    game.Start();
    if (rescued && Database::instance) Database::instance->AddNotice(*rescued);
    app::GameWindow play(window, game, dataDir / "fonts");
    // The back key closes the mine's popups, or asks whether to quit.
    play.onBack = [&game] {
        auto* mine = dynamic_cast<GameScene*>(game.Scenes().Current());
        if (mine && mine->statistics.IsOpen()) {
            mine->statistics.Close();
        } else if (Controller* controller = game.MainController()) {
            controller->GetGraphic().BackKey();
        } else if (auto* missionMine = dynamic_cast<mission::Scene*>(game.Scenes().Current())) {
            missionMine->missionGraphic.BackKey();
        }
    };
    play.Run();
    window.Placement().Store(store);
    // The store could not be written even at the end: the game goes to a rescue copy beside it.
    if (Database::instance && Database::instance->Unsaved()) {
        if (auto problem = WriteRescue(savePath, *Database::instance->Unsaved())) {
            std::fprintf(stderr, "orefall play: the game could not be saved, nor its rescue copy: %s\n",
                         problem->c_str());
            return 1;
        }
        std::fprintf(stderr, "orefall play: the game could not be saved (%s); it was kept in %s\n",
                     Database::instance->WriteProblem().c_str(), RescuePath(savePath).string().c_str());
    }
    if (options.frameStats)
        std::printf("frame figures (%s renderer): %s\n", window.RendererName().c_str(), play.Stats().Report().c_str());
    return 0;
}

// Asks the time server for the time through the game's own request path, pumping answers the
// way the frame loop does.
std::optional<double> FetchServerTime(int port) {
    engine::HttpTextRequest request;
    std::optional<double> answer;
    bool done = false;
    request.Send(fmt::format("http://127.0.0.1:{}/index.php?index=get_time", port),
                 [&](const engine::TextResult& result) {
                     done = true;
                     if (result.ok) answer = engine::ParseServerTime(result.text);
                 });
    for (int frame = 0; frame < 600 && !done; ++frame) {
        request.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return answer;
}

} // namespace

Command AddPlayCommand(CLI::App& app) {
    auto options = std::make_shared<PlayOptions>();
    auto* sub = app.add_subcommand("play", "Start the game");
    sub->add_option("--save", options->save, "save file (default: orefall.db in the per-user data folder)");
    sub->add_option("--time-port", options->timePort, "port of the bundled time server (0 picks a free one)")
        ->check(CLI::Range(0, 65535));
    sub->add_flag("--headless", options->headless, "do not open the window; report the save and quit");
    sub->add_flag("--fullscreen", options->fullscreen, "start in full screen (F11 or Alt+Enter switches)");
    sub->add_flag("--frame-stats", options->frameStats, "print the CPU time per frame when the window closes");
    return {sub, [options]() {
                auto dataDir = FindDataDir();
                auto setting = LoadSetting(dataDir / "setting.json");
                // Read before anything starts: a broken mission file is told with or without a window.
                const auto missions = LoadMissionConfiguration(dataDir / "mission.json");
                std::filesystem::path savePath =
                    options->save.empty() ? engine::SqliteStore::DefaultPath() : std::filesystem::path(options->save);
                // One copy of the game per save: a second would overwrite the first one's progress.
                app::InstanceLock lock(savePath);
                if (!lock.Held()) {
                    std::fprintf(stderr, "orefall play: %s\n", lock.Problem().c_str());
                    return 1;
                }
                engine::SqliteStore store(savePath);
                if (auto note = store.RecoveryNote()) std::printf("%s\n", note->c_str());
                engine::SystemClock clock;
                const auto rescued = RestoreRescue(savePath, store, clock, Database::kDefaultDataName);
                if (rescued) std::printf("%s\n", rescued->c_str());

                engine::TimeServer timeServer;
                bool serving = timeServer.Start(options->timePort);

                std::unique_ptr<app::SdlWindow> window;
                if (!options->headless) {
                    try {
                        app::WindowOptions windowOptions;
                        // The window opens where the player left it, full screen if it was.
                        const auto placement = app::WindowPlacement::Load(store);
                        windowOptions.fullscreen = options->fullscreen || (placement && placement->fullscreen);
                        if (placement) windowOptions.place = placement->rect;
                        window = std::make_unique<app::SdlWindow>(windowOptions);
                    } catch (const app::WindowUnavailable& e) {
                        std::printf("No window: %s. The game runs headless.\n", e.what());
                    }
                }
                if (window) {
                    if (!serving) std::printf("The time server could not start; daily features stay closed.\n");
                    // The server lives until this command returns, so it answers the whole game long.
                    return PlayInWindow(*window, *options, dataDir, setting, missions, store, clock, savePath, rescued,
                                        serving ? timeServer.BaseUrl() : std::string());
                }

                // Asked only here: with a window the game asks the server itself, without holding up
                // the first frame.
                std::optional<double> serverTime;
                if (serving) serverTime = FetchServerTime(timeServer.Port());

                Database database(store, clock);
                if (auto problem = database.LoadProblem()) std::printf("%s\n", problem->c_str());

                auto data = database.GetData();
                bool newGame = data.mine.empty();
                if (newGame) {
                    data.cash = setting.configuration.startedCash;
                    data.Initialize();
                }
                const auto& mine = data.mine[static_cast<std::size_t>(data.targetMine)];
                if (!newGame) {
                    // A save dated ahead of the clock was left no time ago.
                    auto away = std::max(0, Utilities::GetOfflineTime(mine.offline, clock));
                    std::printf("Welcome back: %s away.\n", Utilities::ConvertTime(away).c_str());
                }

                engine::SeededRandom random(static_cast<std::uint32_t>(clock.Now().Micros()));
                Model model(setting, random);
                auto shafts = static_cast<std::int32_t>(mine.mineShaft.size());
                std::printf("Orefall %s.\n", newGame ? "starts a new game" : "loads your mine");
                std::printf("  save: %s\n", savePath.string().c_str());
                std::printf("  cash: %s, super cash: %d, shafts: %d, mines owned: %zu\n",
                            Utilities::FormatCash(data.cash).c_str(), data.superCash, shafts, data.mine.size());
                if (shafts < setting.mineShaft.maxFloor)
                    std::printf("  next shaft costs %s\n",
                                Utilities::FormatCash(model.GetMineShaftPriceWithCash(shafts)).c_str());
                if (data.quest.missionState == MissionState::Received) {
                    // The next start with a window opens the mission mine.
                    const auto* started = missions.FindMission(data.quest.missionTYPE);
                    std::printf("  daily mission started: %s, %d shafts to the top, for %s cash and %d super cash\n",
                                std::string(enums::Name(data.quest.missionTYPE)).c_str(),
                                started ? started->unlockMineCondition : 0,
                                Utilities::FormatCash(data.quest.cashBonus).c_str(), data.quest.superCashBonus);
                }
                if (serving)
                    std::printf("  time server on 127.0.0.1:%d: %s\n", timeServer.Port(),
                                serverTime ? engine::DateTime::FromUnixLocal(*serverTime)->ToText().c_str()
                                           : "no answer");
                else
                    std::printf("  time server could not start; daily features stay closed\n");

                // The time away is left for the mine to charge when it runs; only a new game is written.
                if (newGame) database.SetData(data);
                std::printf("  progress is stored in the save above.\n");
                return 0;
            }};
}

} // namespace cli
