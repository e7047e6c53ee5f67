#pragma once
// The whole game under test: the shipped balance and layout, test doubles for every runtime
// service, and the app on top, driven frame by frame with the wall clock kept in step.

#include <functional>
#include <stdexcept>
#include <string>

#include "core/Database.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/Clipboard.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "support/TestPaths.h"

namespace testing_support {

class GameHarness {
public:
    GameHarness() : GameHarness([](Setting&) {}) {}
    // The shipped balance as `tune` changes it, for a mine of a balance of its own.
    explicit GameHarness(const std::function<void(Setting&)>& tune)
        : setting(Tuned(LoadSetting(SourceDir() / "data" / "setting.json"), tune)),
          layout(LoadMineLayout(SourceDir() / "data" / "scenes" / "game.json")), app(GameApp::Services{clock,
                                                                                                       store,
                                                                                                       random,
                                                                                                       &request,
                                                                                                       audio,
                                                                                                       nullptr,
                                                                                                       nullptr,
                                                                                                       {},
                                                                                                       nullptr,
                                                                                                       nullptr,
                                                                                                       nullptr,
                                                                                                       {},
                                                                                                       nullptr,
                                                                                                       {},
                                                                                                       &clipboard},
                                                                                     setting, layout) {}

    // Puts a saved game in the store, as a previous run would have left it.
    void Save(const Database::Data& data) { store.SetText(Database::kDefaultDataName, Database::ToText(data)); }
    // The saved game as the store holds it now.
    Database::Data Stored() const {
        auto text = store.GetText(Database::kDefaultDataName);
        if (!text) throw std::logic_error("GameHarness: nothing is stored");
        return Database::FromText(*text);
    }

    // One frame of game time each; the wall clock moves with the game.
    void RunFrames(int frames, double fps = 60) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / fps);
            app.Step(1.0 / fps);
        }
    }
    void RunSeconds(double seconds, double fps = 60) { RunFrames(static_cast<int>(seconds * fps + 0.5), fps); }

    // The application spends `seconds` in the background.
    void AwayFor(double seconds) {
        app.Pause(true);
        clock.Advance(seconds);
        app.Pause(false);
    }

    // Starts the app (or carries out the change of scene it was asked for) and runs frames
    // until the main mine is open.
    Controller& StartGame(double fps = 60) {
        if (app.SceneName().empty()) {
            app.Start();
        } else if (!app.Scenes().PendingName().empty()) {
            RunFrames(1, fps);
        }
        for (int i = 0; i < 100000 && app.SceneName() != GameScene::sceneName; ++i)
            RunFrames(1, fps);
        return Game();
    }

    Controller& Game() {
        Controller* controller = app.MainController();
        if (!controller) throw std::logic_error("GameHarness: the main mine is not open");
        return *controller;
    }
    GameScene& Scene() {
        auto* scene = dynamic_cast<GameScene*>(app.Scenes().Current());
        if (!scene) throw std::logic_error("GameHarness: the main mine is not open");
        return *scene;
    }

    // The clip of the last effect played, empty when none.
    std::string LastEffect() const {
        for (auto it = audio.calls.rbegin(); it != audio.calls.rend(); ++it)
            if (it->what == "effect") return it->clip;
        return {};
    }

private:
    static Setting Tuned(Setting value, const std::function<void(Setting&)>& tune) {
        tune(value);
        return value;
    }

public:
    Setting setting;
    MineLayout layout;
    engine::ManualClock clock;
    engine::MemoryStore store;
    engine::SeededRandom random{7};
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    engine::MemoryClipboard clipboard;
    // Last, so it goes first and stores into the doubles above.
    GameApp app;
};

} // namespace testing_support
