#pragma once
// The world map popup: the three mines along a path, unlocking the next one, travelling between
// owned mines, what the other mines have earned meanwhile, and the prestige of a mine.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/Database.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "ui/GUIButton.h"

namespace engine {
class Clock;
} // namespace engine

class MapHost;
class GraphicGame;
class Model;
class Sound;
struct Setting;

// Fills the map from a fresh copy of the saved game each time it opens, keeps the other mines'
// earnings ticking once a second while it shows, and hands unlocking, travelling and prestige to
// the controller, which saves and reloads the game through the start-up scene for each of them.
class WorldMap {
public:
    // One mine per mineral, Gold, Diamond and Ruby, in that order.
    static constexpr std::size_t kMineCount = 3;
    // Where the two bars rest while slid out, as horizontal anchored positions; slid in, both sit at 0.
    static constexpr float kCollectBarOut = 280;
    static constexpr float kPrestigeBarOut = -280;

    static constexpr std::string_view collectBarFadeIn = "Collect Bar Fade In";
    static constexpr std::string_view collectBarFadeOut = "Collect Bar Fade Out";
    static constexpr std::string_view prestigeBarFadeIn = "Prestige Bar Fade In";
    static constexpr std::string_view prestigeBarFadeOut = "Prestige Bar Fade Out";

    // All belong to the scene and outlive the map.
    struct Collaborators {
        MapHost& controller;
        Model& model;
        const Setting& setting;
        GraphicGame& graphic;
        Sound& sound;
        engine::Scheduler& scheduler;
        const engine::Clock& clock;
    };

    // One mine's place on the path. Its elements in path order: the current-mine marker, the
    // label (another owned mine's earnings, or the next mine's unlock price), the mine itself
    // (tapped to travel there), the unlock control and, last, the locked cover.
    struct MinePath {
        engine::Transform marker{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        engine::Label label{.text = {}, .active = false};
        engine::Transform mine{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        GUIButton enterButton;
        engine::Transform unlock{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        GUIButton unlockButton;
        engine::Transform cover{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        // Shown under the mine the player picked.
        engine::Transform highlight{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    };

    // One owned mine's line in the prestige bar.
    struct PrestigeRow {
        engine::Transform row{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        // Prestiges done so far, or "Max" once no more are allowed.
        engine::Label count;
        engine::Label multiplier;
        engine::Label idleCash;
        // Opens the prestige popup of this mine; dead at "Max".
        GUIButton prestigeButton;
    };

    struct PrestigePopup {
        engine::Label resetPrice;
        engine::Label resetBeforeIncome;
        engine::Label resetAfterIncome;
        engine::Label superCashBonus;
        GUIButton applyButton;
        GUIButton closeButton;
    };

    // The live map of the running main mine, or nullptr.
    static WorldMap* instance;

    explicit WorldMap(Collaborators collaborators);
    ~WorldMap();
    // The buttons' handlers and the refresh point at this map.
    WorldMap(const WorldMap&) = delete;
    WorldMap& operator=(const WorldMap&) = delete;

    // Saves the running mine, fills the map from the saved game and shows it.
    void OpenWorldMap();
    void CloseWorldMap();
    void SelectMine(std::int32_t index);
    // Slide one bar in or out; the other goes out when this one comes in.
    void CollectBar();
    void PrestigeBar();
    void PrestigePopupDisplay(std::int32_t index);
    void PrestigePopupClose();
    void PrestigeApply();

    bool IsOpen() const;
    bool IsRefreshing() const { return refresh.IsRunning(); }
    bool IsCollectBarIn() const { return collectBar; }
    bool IsPrestigeBarIn() const { return prestigeBar; }
    std::int32_t MineSelected() const { return mineSelected; }
    std::int32_t PrestigeSelected() const { return prestigeSelected; }
    // The saved game as the map last copied it.
    const Database::Data& Data() const { return data; }
    // What an owned mine other than the running one has earned since it was left, as the map shows it.
    double EarnedSinceLeft(const Database::Mine& mine) const;

    // Scene pieces the window draws.
    std::array<MinePath, kMineCount> minePaths;
    std::array<PrestigeRow, kMineCount> mineItems;
    PrestigePopup prestigePopup;
    engine::Transform overlay{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    engine::Transform prestige{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    engine::Transform collectBarRect{
        .position = {kCollectBarOut, 0, 0}, .yaw = 0, .localScale = {1, 1, 1}, .active = true};
    engine::Transform prestigeBarRect{
        .position = {kPrestigeBarOut, 0, 0}, .yaw = 0, .localScale = {1, 1, 1}, .active = true};
    engine::Animator collectBarAnimator;
    engine::Animator prestigeBarAnimator;
    // The main screen's map button, the map's close button and the two bars' tabs.
    GUIButton openButton;
    GUIButton closeButton;
    GUIButton collectBarButton;
    GUIButton prestigeBarButton;

private:
    // Shows what the other owned mines earned so far, once a second until the map closes.
    engine::Sequence Refresh();
    void ShowEarnings();
    std::int32_t OwnedCount() const { return static_cast<std::int32_t>(data.mine.size()); }

    MapHost& controller;
    Model& model;
    const Setting& setting;
    GraphicGame& graphic;
    Sound& sound;
    engine::Scheduler& scheduler;
    const engine::Clock& clock;

    Database::Data data;
    std::int32_t mineSelected = -1;
    std::int32_t prestigeSelected = -1;
    bool collectBar = false;
    bool prestigeBar = false;
    engine::SequenceHandle refresh;
};
