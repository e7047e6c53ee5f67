#pragma once
// The running game as one object: the command line, the window and the tests all drive it.

#include <functional>
#include <memory>
#include <string>

#include "core/MineLayout.h"
#include "core/Setting.h"
#include "engine/AppContext.h"
#include "engine/SceneManager.h"
#include "features/SkinCatalogue.h"

namespace engine {
class AudioPlayer;
class Clipboard;
class Clock;
class KeyValueStore;
class Random;
class TextRequest;
} // namespace engine

class AnalyticsSink;
class Controller;
class LocalNotifications;
class PushNotification;
class RecordedReminders;
struct PlatformFacades;
struct PlatformSettings;
class Database;
namespace event {
class Database;
struct Configuration;
} // namespace event
class PlatformServices;
class RecordingAnalyticsSink;
struct ShopCatalogue;
struct SimulatedAdSettings;

// Owns the long-lived services of one run (context, scenes, the store of progress) and steps
// the current scene frame by frame.
class GameApp {
public:
    // The runtime services, owned by the caller and outliving the app.
    struct Services {
        engine::Clock& clock;
        engine::KeyValueStore& store;
        engine::Random& random;
        engine::TextRequest* request;
        engine::AudioPlayer& audio;
        // Where analytics events go; without one they are only kept in memory.
        AnalyticsSink* analytics = nullptr;
        // How often the simulated ad networks have a video; the defaults without.
        const SimulatedAdSettings* ads = nullptr;
        // The time server's address, "http://host:port/"; empty for none (see AppContext).
        std::string timeServer = {};
        // The skins the workers wear (the data folder's catalogue); without one the catalogue the
        // game was built with.
        const SkinCatalogue* skins = nullptr;
        // What the super cash shop sells (the data folder's shop file); without one the shop
        // stays shut.
        const ShopCatalogue* shop = nullptr;
        // Where the reminders go while the game is away; without one they are only kept in memory.
        LocalNotifications* reminders = nullptr;
        // Opens a web link in the desktop's browser (the rating's store page); without one the
        // link is only logged.
        std::function<bool(const std::string& url)> openUrl = {};
        // The store page, the leaderboard id and the more-games list; the defaults without.
        const PlatformSettings* platform = nullptr;
        // Where an exported game goes (a file beside the save) and the clipboard it is copied to.
        std::string exportFile = {};
        engine::Clipboard* clipboard = nullptr;
        // When events run and what they pay (the data folder's event file); without one no event
        // is ever available.
        const event::Configuration* events = nullptr;
    };

    // The setting and the layout are kept by reference: they must outlive the app.
    GameApp(Services services, const Setting& setting, const MineLayout& layout);
    // Quits cleanly if still running, so the state is stored.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Creates the Database (which becomes Database::instance) and opens "Splash" at once.
    void Start();
    // One frame: a pending scene change, then the scene's scheduler, then request->Poll().
    void Step(double deltaSeconds);
    // The application goes to the background (true) or returns (false).
    void Pause(bool paused);
    // The application closes: the scene stores the state. Afterwards Step, Pause and Quit do
    // nothing; the last scene stays in place until the app is destroyed.
    void Quit();

    // The current scene's name; empty before Start.
    const std::string& SceneName() const;
    // The running "Game" scene's controller, or nullptr.
    Controller* MainController();
    // Throws std::logic_error before Start.
    Database& GetDatabase();
    // The event's store, made with the game's store; nullptr before Start.
    event::Database* EventDatabase() { return eventDatabase.get(); }
    // The scenes of the app; "Splash" and "Game" are registered when the app is built.
    engine::SceneManager& Scenes();
    // Analytics and the ad networks, which live across scenes.
    PlatformServices& Platform() { return *platform; }
    // The leaderboard, social and push facades, and the reminders, which live across scenes too.
    PlatformFacades& Facades() { return *facades; }
    PushNotification& Reminders() { return *reminders; }

    const Setting& GetSetting() const { return setting; }
    const MineLayout& Layout() const { return layout; }

private:
    Services services;
    const Setting& setting;
    const MineLayout& layout;
    engine::AppContext context;
    std::unique_ptr<RecordingAnalyticsSink> ownSink;
    // Made before the scenes and gone after them: a scene holds its binding to the ads provider.
    std::unique_ptr<PlatformServices> platform;
    std::unique_ptr<PlatformSettings> ownPlatformSettings;
    std::unique_ptr<PlatformFacades> facades;
    std::unique_ptr<RecordedReminders> ownReminders;
    std::unique_ptr<PushNotification> reminders;
    std::unique_ptr<Database> database;
    std::unique_ptr<event::Database> eventDatabase;
    std::unique_ptr<engine::SceneManager> scenes;
    bool quit = false;
};
