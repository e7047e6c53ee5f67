#pragma once
// The script format of `orefall simulate` (and `orefall screenshot --script`): a list of steps
// played against a game of its own.

#include <filesystem>
#include <memory>
#include <string>

#include "cli/ScriptSettings.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "services/RecordingAnalyticsSink.h"
#include "services/SimulatedAdSettings.h"

class Controller;
struct Profile;
class GameApp;
class GUIButton;
class MineShaft;
class WorldMap;
struct MineLayout;
struct Setting;

namespace cli {

class ScriptStep;

// The whole text of a file; throws std::runtime_error naming the file when it cannot be read.
// Runs one script against a game of its own: an in-memory store, a clock that moves only when
// the script says so, and no network.
class ScriptRunner {
public:
    // `script` is the script object (or an empty object for a bare list of steps): its "seed",
    // "clock", "fps" and "tutorial". Throws std::invalid_argument naming a bad field.
    ScriptRunner(const Setting& setting, const MineLayout& layout, const engine::Json& script);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Plays the steps (a list, or a script object's "steps") and returns one state per "print"
    // step. A bad step throws std::invalid_argument naming the step and what is wrong with it.
    engine::Json Run(const engine::Json& script);

    // Closes the game, as a player closing it would, and returns the saved game it stored.
    std::string CloseAndStoredText();

    // The game the script plays, started (a new game with the mine open) if no step started it.
    GameApp& Game();

private:
    ScriptRunner(const Setting& setting, const MineLayout& layout, const ScriptSettings& settings);

    void StartGame();
    void Frame();
    Controller& Mine(const ScriptStep& step);
    MineShaft& Shaft(const ScriptStep& step, Controller& controller);
    GUIButton& Button(const ScriptStep& step, Controller& controller);
    void GiveJuniorValues(Profile& profile) const;
    void Assign(const ScriptStep& step, Controller& controller, bool assign);
    void Perform(const ScriptStep& step, bool first);
    // Opens or closes the popup a step names; "close" without a popup closes them all.
    void Popup(const ScriptStep& step, Controller& controller, bool open);
    // The world map's steps, through the buttons a player would press.
    WorldMap& WorldMapOf(const ScriptStep& step);
    void WorldMapStep(const ScriptStep& step);
    // Plays out a change of mine (unlock, travel, prestige) until the main mine is up again.
    void FollowSceneChange();
    // Answers the question that shows: the game's yes/no question, or whether to quit.
    void Answer(const ScriptStep& step, Controller& controller);
    // The rewarded video on screen, or null.
    engine::Json VideoJson();

    const Setting& setting;
    const MineLayout& layout;
    engine::SeededRandom random;
    engine::ManualClock clock;
    engine::MemoryStore store;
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
    bool quit = false;
};

} // namespace cli
