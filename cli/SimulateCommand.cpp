#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "cli/Commands.h"
#include "cli/DataPaths.h"
#include "cli/MineState.h"
#include "core/Controller.h"
#include "core/Database.h"
#include "core/GameApp.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "mine/Elevator.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"

namespace cli {
namespace {

using engine::Json;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A step's fields, read with the step named in every complaint.
class Step {
public:
    Step(const Json& json_, std::size_t index_) : json(json_), index(index_) {
        if (!json.is_object()) Fail("must be an object such as {\"do\": \"advance\", \"seconds\": 10}");
        action = Text("do");
    }
    const std::string& Action() const { return action; }
    std::string Text(const char* key) const {
        auto it = json.find(key);
        if (it == json.end() || !it->is_string()) Fail(fmt::format("needs \"{}\" as a text", key));
        return it->get<std::string>();
    }
    double Number(const char* key, std::optional<double> fallback = std::nullopt) const {
        auto it = json.find(key);
        if (it == json.end()) {
            if (fallback) return *fallback;
            Fail(fmt::format("needs \"{}\" as a number", key));
        }
        if (!it->is_number() || it->get<double>() < 0)
            Fail(fmt::format("\"{}\" must be a number of 0 or more", key));
        return it->get<double>();
    }
    int Whole(const char* key, int fallback) const {
        auto it = json.find(key);
        if (it == json.end()) return fallback;
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 1'000'000)
            Fail(fmt::format("\"{}\" must be a whole number from 0 to 1000000", key));
        return it->get<int>();
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::invalid_argument(fmt::format("step {} ({}): {}", index + 1, action.empty() ? "?" : action, why));
    }

private:
    const Json& json;
    std::size_t index;
    std::string action;
};

// Runs one script against a game of its own: an in-memory store, a clock that moves only when
// the script says so, and no network.
class Simulation {
public:
    Simulation(const Setting& setting_, const MineLayout& layout_, const Json& script)
        : setting(setting_), layout(layout_), random(ReadSeed(script)), clock(ReadClock(script)) {
        fps = script.contains("fps") ? script.at("fps").get<double>() : 60;
        if (!(fps >= 1 && fps <= 1000)) throw std::invalid_argument("\"fps\" must be from 1 to 1000");
        // The first-run tutorial decides when the operator and the transporters appear; a script
        // starts past it unless it says otherwise.
        tutorial = script.contains("tutorial") ? script.at("tutorial").get<int>() : 8;
    }

    Json Run(const Json& steps) {
        if (!steps.is_array()) throw std::invalid_argument("\"steps\" must be a list");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            Step step(steps[i], i);
            Perform(step, i == 0);
        }
        return prints;
    }

    // Closes the game, as a player closing it would, and returns the saved game it stored.
    std::string CloseAndStoredText() {
        if (app && !quit) {
            app->Quit();
            quit = true;
        }
        return store.GetText(Database::kDefaultDataName, "");
    }

private:
    static std::uint32_t ReadSeed(const Json& script) {
        return script.contains("seed") ? script.at("seed").get<std::uint32_t>() : 1U;
    }
    static engine::DateTime ReadClock(const Json& script) {
        if (!script.contains("clock")) return *engine::DateTime::FromCivil(2026, 12, 23, 9, 0, 0);
        auto parsed = engine::DateTime::Parse(script.at("clock").get<std::string>());
        if (!parsed) throw std::invalid_argument("\"clock\" must read yyyy-MM-dd HH:mm:ss");
        return *parsed;
    }

    void StartGame() {
        if (app) return;
        store.SetInt("Tutorial", tutorial);
        app = std::make_unique<GameApp>(GameApp::Services{clock, store, random, &request, audio}, setting, layout);
        app->Start();
        // The start-up scene fills its bar; play it out until the mine is up.
        for (int frame = 0; frame < static_cast<int>(fps * 60) && app->SceneName() != "Game"; ++frame) Frame();
    }

    void Frame() {
        app->Step(1.0 / fps);
        clock.Advance(1.0 / fps);
    }

    Controller& Mine(const Step& step) {
        StartGame();
        if (quit) step.Fail("the game has quit");
        auto* controller = app->MainController();
        if (!controller) step.Fail("the main mine is not running (scene \"" + app->SceneName() + "\")");
        return *controller;
    }

    MineShaft& Shaft(const Step& step, Controller& controller) {
        int floor = step.Whole("floor", 0);
        if (floor >= static_cast<int>(controller.MineShafts().size()))
            step.Fail(fmt::format("there is no shaft on floor {} (the mine has {})", floor,
                                  controller.MineShafts().size()));
        return *controller.MineShafts()[static_cast<std::size_t>(floor)];
    }

    GUIButton& Button(const Step& step, Controller& controller) {
        auto station = step.Text("station");
        auto button = step.Text("button");
        auto pick = [&](GUIButton& level, GUIButton& manager, GUIButton& appoint) -> GUIButton& {
            if (button == "level") return level;
            if (button == "manager") return manager;
            if (button == "appoint") return appoint;
            step.Fail("\"button\" must be level, manager or appoint, not \"" + button + "\"");
        };
        if (station == "mineShaft") {
            auto& shaft = Shaft(step, controller);
            return pick(shaft.levelButton, shaft.managerButton, shaft.appointButton);
        }
        if (station == "elevator") {
            auto& e = controller.GetElevator();
            return pick(e.levelButton, e.managerButton, e.appointButton);
        }
        if (station == "warehouse") {
            auto& w = controller.GetWarehouse();
            return pick(w.levelButton, w.managerButton, w.appointButton);
        }
        step.Fail("\"station\" must be mineShaft, elevator or warehouse, not \"" + station + "\"");
    }

    void Assign(const Step& step, Controller& controller, bool assign) {
        auto station = step.Text("station");
        auto profile = std::make_shared<Profile>();
        profile->assign = true;
        profile->experience = Experience::Junior;
        auto& roster = controller.GetManager().Profiles;
        if (station == "mineShaft") {
            auto& shaft = Shaft(step, controller);
            if (!assign) return Release(shaft, roster);
            if (shaft.HasManager()) step.Fail("that shaft has a manager already");
            profile->position = Position::MineShaft;
            profile->floor = shaft.Property().floor;
            profile->skill = Skill::MiningSpeed;
            roster.push_back(profile);
            shaft.SetProfiles(profile);
            shaft.ManagerAssign();
        } else if (station == "elevator") {
            auto& e = controller.GetElevator();
            if (!assign) return Release(e, roster);
            if (e.Profiles()) step.Fail("the elevator has a manager already");
            profile->position = Position::Elevator;
            profile->skill = Skill::MovementSpeed;
            roster.push_back(profile);
            e.SetProfiles(profile);
            e.ManagerAssign();
        } else if (station == "warehouse") {
            auto& w = controller.GetWarehouse();
            if (!assign) return Release(w, roster);
            if (w.HasManager()) step.Fail("the warehouse has a manager already");
            profile->position = Position::Warehouse;
            profile->skill = Skill::WalkingSpeed;
            roster.push_back(profile);
            w.SetProfiles(profile);
            w.ManagerAssign();
        } else {
            step.Fail("\"station\" must be mineShaft, elevator or warehouse, not \"" + station + "\"");
        }
    }

    template <class Station> static void Release(Station& station, std::vector<std::shared_ptr<Profile>>& roster) {
        auto profile = station.Profiles();
        if (!profile) return;
        profile->assign = false;
        station.ManagerUnassign();
        std::erase(roster, profile);
    }

    void Perform(const Step& step, bool first) {
        const auto& action = step.Action();
        if (action == "newGame" || action == "load") {
            if (!first) step.Fail("a game is started or loaded by the first step only");
            if (action == "load") {
                auto text = ReadFile(step.Text("file"));
                try {
                    Database::FromText(text);
                } catch (const engine::JsonError& e) {
                    step.Fail(fmt::format("{} is not a saved game: {}", step.Text("file"), e.what()));
                }
                store.SetText(Database::kDefaultDataName, text);
            }
            StartGame();
        } else if (action == "tap") {
            auto& controller = Mine(step);
            auto& button = Button(step, controller);
            button.Press(false);
            button.Release();
            button.Click(false);
        } else if (action == "unlockShaft") {
            Mine(step).UnlockMineShaftWithCash();
        } else if (action == "assignManager" || action == "unassignManager") {
            auto& controller = Mine(step);
            Assign(step, controller, action == "assignManager");
        } else if (action == "advance") {
            Mine(step);
            double stepFps = step.Number("fps", fps);
            if (stepFps < 1 || stepFps > 1000) step.Fail("\"fps\" must be from 1 to 1000");
            auto frames = static_cast<long>(step.Number("seconds") * stepFps + 0.5);
            if (frames > 100'000'000) step.Fail("too many frames");
            for (long i = 0; i < frames; ++i) {
                app->Step(1.0 / stepFps);
                clock.Advance(1.0 / stepFps);
            }
        } else if (action == "pause") {
            Mine(step);
            app->Pause(true);
        } else if (action == "wait") {
            clock.Advance(step.Number("seconds"));
        } else if (action == "resume") {
            Mine(step);
            app->Pause(false);
        } else if (action == "print") {
            StartGame();
            auto state = MineStateJson(*app);
            state["step"] = prints.size();
            state["clock"] = clock.Now().ToText();
            prints.push_back(std::move(state));
        } else if (action == "quit") {
            StartGame();
            app->Quit();
            quit = true;
        } else {
            step.Fail("unknown action; use newGame, load, tap, unlockShaft, assignManager, unassignManager, "
                      "advance, pause, wait, resume, print or quit");
        }
    }

    const Setting& setting;
    const MineLayout& layout;
    engine::SeededRandom random;
    engine::ManualClock clock;
    engine::MemoryStore store;
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    std::unique_ptr<GameApp> app;
    Json prints = Json::array();
    double fps = 60;
    int tutorial = 8;
    bool quit = false;
};

} // namespace

Command AddSimulateCommand(CLI::App& app) {
    auto script = std::make_shared<std::string>();
    auto saveOut = std::make_shared<std::string>();
    auto* sub = app.add_subcommand("simulate", "Run the game headless from a script and print its state as JSON");
    sub->add_option("SCRIPT", *script, "the script: a JSON list of steps (see examples/)")->required();
    sub->add_option("--save-out", *saveOut, "write the stored game at the end to this file");
    return {sub, [script, saveOut]() {
                auto dataDir = FindDataDir();
                auto setting = LoadSetting(dataDir / "setting.json");
                auto layout = LoadMineLayout(dataDir / "scenes" / "game.json");
                Json json;
                try {
                    json = engine::ParseJson(ReadFile(*script));
                } catch (const engine::JsonError& e) {
                    std::fprintf(stderr, "orefall simulate: %s: %s\n", script->c_str(), e.what());
                    return 2;
                }
                const Json* steps = &json;
                if (json.is_object()) {
                    if (!json.contains("steps")) {
                        std::fprintf(stderr, "orefall simulate: %s: needs \"steps\"\n", script->c_str());
                        return 2;
                    }
                    steps = &json.at("steps");
                }
                try {
                    Simulation simulation(setting, layout, json.is_object() ? json : Json::object());
                    auto prints = simulation.Run(*steps);
                    std::printf("%s\n", prints.dump(2).c_str());
                    if (!saveOut->empty()) {
                        std::ofstream out(*saveOut, std::ios::binary | std::ios::trunc);
                        out << simulation.CloseAndStoredText();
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
