/*
 * Ties the game's scenes, store of progress, platform services and reminders into one running
 * application. The constructor only wires them and registers how each scene is built; Start then
 * creates the databases and loads the splash scene. From there Step and Pause reach the current
 * scene first and the services after it. Quit ends the run once, after which Step and Pause do
 * nothing.
 */
#include "game/GameApp.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "core/Database.h"
#include "engine/Log.h"
#include "engine/TextRequest.h"
#include "features/EventDatabase.h"
#include "features/PushNotification.h"
#include "game/Controller.h"
#include "game/GameScene.h"
#include "game/SplashScene.h"
#include "services/PlatformFacades.h"
#include "services/PlatformServices.h"
#include "services/RecordedReminders.h"
#include "services/RecordingAnalyticsSink.h"

GameApp::GameApp(Services services_, const Setting& setting_, const MineLayout& layout_)
    : services(std::move(services_)), setting(setting_),
      layout(layout_), context{services.clock,      services.store,      services.random,
                               services.request,    &services.audio,     nullptr,
                               services.timeServer, services.exportFile, services.clipboard},
      ownSink(services.analytics ? nullptr : std::make_unique<RecordingAnalyticsSink>()),
      platform(std::make_unique<PlatformServices>(services.store, services.random,
                                                  services.analytics ? *services.analytics : *ownSink,
                                                  services.ads ? *services.ads : SimulatedAdSettings{})),
      ownPlatformSettings(services.platform ? nullptr : std::make_unique<PlatformSettings>()),
      facades(std::make_unique<PlatformFacades>(services.store, services.clock,
                                                services.platform ? *services.platform : *ownPlatformSettings,
                                                [this]() -> std::optional<std::int32_t> {
                                                    // The mine exists only while its scene is current,
                                                    // so it is looked up on every call; on the splash
                                                    // scene the answer is empty.
                                                    if (Controller* main = MainController())
                                                        return main->Data().totalLevel;
                                                    return std::nullopt;
                                                })),
      ownReminders(services.reminders ? nullptr : std::make_unique<RecordedReminders>(false)),
      reminders(std::make_unique<PushNotification>(services.reminders ? *services.reminders : *ownReminders,
                                                   [this]() -> std::optional<std::string> {
                                                       if (Controller* main = MainController())
                                                           return main->GetFullOfflineCash();
                                                       return std::nullopt;
                                                   })),
      scenes(std::make_unique<engine::SceneManager>(context)) {
    // The factories run when a scene is loaded, not here, so GetDatabase may be named before Start
    // has created the database.
    scenes->Register(SplashScene::sceneName, [this](engine::AppContext& sceneContext) {
        return std::make_unique<SplashScene>(sceneContext, GetDatabase(), layout.loadingTime);
    });
    scenes->Register(GameScene::sceneName, [this](engine::AppContext& sceneContext) {
        auto scene = std::make_unique<GameScene>(sceneContext, GetDatabase(), setting, layout, services.skins);
        if (services.shop) scene->shop.Stock(*services.shop);
        const PlatformSettings& platformSettings = services.platform ? *services.platform : *ownPlatformSettings;
        scene->rating.storePage = platformSettings.storePage;
        scene->rating.openUrl = services.openUrl;
        scene->moreGame.content = platformSettings.moreGames;
        // The event needs both its services and its database; without either the scene runs with
        // no event bound.
        if (services.events && eventDatabase) scene->BindEvent(*eventDatabase, *services.events);
        return scene;
    });
}

GameApp::~GameApp() {
    // Stores only a game that was started and not yet quit.
    if (database && !quit) {
        try {
            Quit();
        } catch (const std::exception& e) {
            // A destructor must not throw; the player at least learns the last save failed.
            engine::Log(engine::LogLevel::Error, fmt::format("the game could not be stored on closing: {}", e.what()));
        }
    }
    // The scene goes before the store it saves into.
    scenes.reset();
}

void GameApp::Start() {
    // Both checks come before anything is created, so a refused Start leaves this object as it
    // was.
    if (database) throw std::logic_error("GameApp::Start: the game is already running");
    if (Database::instance) {
        throw std::logic_error("GameApp::Start: another game of this process holds the store of progress");
    }
    // The databases must exist before the splash scene loads, since its factory calls GetDatabase,
    // which throws without one.
    database = std::make_unique<Database>(services.store, services.clock);
    eventDatabase = std::make_unique<event::Database>(services.store, services.clock);
    eventDatabase->Bind(services.request, services.timeServer);
    platform->Start();
    facades->Start();
    scenes->LoadSceneNow(SplashScene::sceneName);
}

void GameApp::Step(double deltaSeconds) {
    if (quit) return;
    scenes->Step(deltaSeconds);
    // After the scene, so a reward asked for in this frame counts its delay from the next one.
    platform->Step(deltaSeconds);
    if (services.request) services.request->Poll();
}

void GameApp::Pause(bool paused) {
    if (quit) return;
    scenes->Pause(paused);
    // After the scene's save, with the mine still there to tell its full offline cash.
    reminders->OnPause(paused);
}

void GameApp::Quit() {
    if (quit) return;
    // Set before the scene is told, so if its save throws, the destructor does not quit a second
    // time.
    quit = true;
    scenes->Quit();
    reminders->OnQuit();
}

const std::string& GameApp::SceneName() const { return scenes->CurrentName(); }

Controller* GameApp::MainController() {
    // The cast gives null for any other scene and for no scene at all. The pointer is good only
    // until the scene changes, so callers fetch it anew.
    auto* game = dynamic_cast<GameScene*>(scenes->Current());
    return game ? &game->controller : nullptr;
}

Database& GameApp::GetDatabase() {
    if (!database) throw std::logic_error("GameApp::GetDatabase: the game has not been started");
    return *database;
}

engine::SceneManager& GameApp::Scenes() { return *scenes; }
