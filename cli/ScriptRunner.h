#pragma once
// The script format of `orefall simulate` (and `orefall screenshot --script`): a list of steps
// played against a game of its own.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ScriptSettings.h"
#include "engine/AudioPlayer.h"
#include "engine/Clipboard.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "features/SkinCatalogue.h"
#include "services/PlatformSettings.h"
#include "services/RecordedReminders.h"
#include "services/RecordingAnalyticsSink.h"
#include "services/SimulatedAdSettings.h"

class Controller;
class DailyMission;
class GameApp;
class WorldMap;
struct MineLayout;
struct Setting;
struct ShopCatalogue;

namespace event {
struct Configuration;
} // namespace event

namespace mission {
struct Configuration;
class Scene;
} // namespace mission

namespace cli {

class ScriptMine;
class ScriptStep;

// The whole text of a file; throws std::runtime_error naming the file when it cannot be read.
// Runs one script against a game of its own: an in-memory store, a clock that moves only when
// the script says so, and no network.
class ScriptRunner {
public:
    // `script` is the script object (or an empty object for a bare list of steps): its "seed",
    // "clock", "fps" and "tutorial". Throws std::invalid_argument naming a bad field. With the
    // mission balance the daily mission mine ("Cheese") is one of the game's scenes; without it a
    // started mission is dropped at the start-up scene. The workers wear the skins of `skins`, or
    // without it the catalogue the game was built with. The shop sells what `shop` lists, and stays
    // shut without it. Everything given outlives the runner.
    ScriptRunner(const Setting& setting, const MineLayout& layout, const engine::Json& script,
                 const mission::Configuration* missionConfiguration = nullptr, const SkinCatalogue* skins = nullptr,
                 const ShopCatalogue* shop = nullptr, const PlatformSettings* platform = nullptr);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Plays the steps (a list, or a script object's "steps") and returns one state per "print"
    // step. A bad step throws std::invalid_argument naming the step and what is wrong with it.
    engine::Json Run(const engine::Json& script);

    // Closes the game, as a player closing it would, and returns the saved game it stored.
    std::string CloseAndStoredText();

    // Whether "advance" works the scene's waits and walks out ahead (the default) or checks each
    // every frame; the state is the same either way.
    void PlanAhead(bool on) { planAhead = on; }

    // The game the script plays, started (a new game with the mine open) if no step started it.
    GameApp& Game();

    // With the event file the main mine offers its events; given before the first step.
    void SetEvents(const event::Configuration* events) { eventConfiguration = events; }
    // Starts the game from a saved game's text (as a "load" step does from a file), unless one
    // runs already.
    void StartFrom(const std::string& savedText);
    // The script's clock: it moves only as the steps play.
    engine::DateTime Now() const { return clock.Now(); }

private:
    ScriptRunner(const Setting& setting, const MineLayout& layout, const ScriptSettings& settings,
                 const mission::Configuration* missionConfiguration, const SkinCatalogue* skins,
                 const ShopCatalogue* shop, const PlatformSettings* platform);

    void StartGame();
    void Frame();
    // Plays the frame that opens the start-up scene after a step that leaves the mine.
    void SceneChangeFrame();
    void QuitGame();
    // The mine running now, main or mission; a step needs one.
    std::unique_ptr<ScriptMine> Mine(const ScriptStep& step);
    // The main mine's controller, for `what` only the main mine has; refused elsewhere.
    Controller& MainMine(const ScriptStep& step, std::string_view what);
    // The main mine or the event mine, the mines that earn offline income; refused elsewhere.
    std::unique_ptr<ScriptMine> OfflineMine(const ScriptStep& step, std::string_view what);
    // The mission mine, for `what` only it has; refused elsewhere.
    mission::Scene& MissionMine(const ScriptStep& step, std::string_view what);
    void Perform(const ScriptStep& step, bool first);
    // Opens or closes the popup a step names; "close" without a popup closes them all.
    void Popup(const ScriptStep& step, bool open);
    // The world map's steps, through the buttons a player would press.
    WorldMap& WorldMapOf(const ScriptStep& step);
    void WorldMapStep(const ScriptStep& step);
    // Plays out a change of mine (unlock, travel, prestige) until the main mine is up again.
    void FollowSceneChange();
    // The rewarded video on screen, or null.
    engine::Json VideoJson();
    // The daily mission's steps, through the buttons a player would press.
    DailyMission& DailyMissionOf(const ScriptStep& step);
    void StartMission(const ScriptStep& step);
    // The mission mine's own buttons: the completion popup's and the way out.
    void MissionStep(const ScriptStep& step);
    // The shop's steps, through the buttons a player would press.
    void ShopStep(const ScriptStep& step);
    // The event popup's steps, through the buttons a player would press.
    void EventStep(const ScriptStep& step);
    // The time server answers `serverTime` from now on (the answers still on their way too).
    void AnswerServerTime();
    // The rating popup, the leaderboard, the more-games popup and the sign-in's answer.
    void ServicesStep(const ScriptStep& step);

    const Setting& setting;
    const MineLayout& layout;
    const mission::Configuration* missionConfiguration;
    const SkinCatalogue* skins;
    const ShopCatalogue* shopCatalogue;
    const event::Configuration* eventConfiguration = nullptr;
    engine::SeededRandom random;
    engine::ManualClock clock;
    engine::MemoryStore store;
    // Where an exported game goes and an imported one is taken from.
    engine::MemoryClipboard clipboard;
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    // The game's analytics events; each print shows the ones since the print before.
    RecordingAnalyticsSink analytics;
    std::size_t printedEvents = 0;
    std::unique_ptr<GameApp> app;
    engine::Json prints = engine::Json::array();
    double fps = 60;
    int tutorial = 8;
    SimulatedAdSettings adSettings;
    std::optional<engine::DateTime> serverTime;
    // The reminders the game schedules, the links it opens, and what the stand-in games service
    // answers a sign-in.
    RecordedReminders reminders{false};
    std::vector<std::string> openedUrls;
    PlatformSettings platformSettings;
    bool signInAnswer = true;
    bool quit = false;
    bool planAhead = true;
};

} // namespace cli
