#pragma once
// The daily mission mine's screen: the popups the mine shares with the main mine (upgrades,
// managers, boost, settings, the question whether to quit) on the shared screen, and its own: the
// mission's progress, the completion with its reward, and the question whether to leave.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/SceneObjects.h"
#include "ui/GUIButton.h"
#include "ui/GraphicGame.h"

namespace mission {

class Graphic {
public:
    // The mission mine's popups by their numbers.
    enum class Dialog : std::int32_t {
        Exit = 0,
        Boost = 1,
        Setting = 2,
        Manager = 3,
        Elevator = 4,
        Overview = 5,
        Complete = 6,
        Warehouse = 7,
        MineShaft = 8,
        // The event mine's offline cash and its collect-again offer.
        Collect = 9,
        Recollect = 10,
    };

    static constexpr std::string_view supportThanks = GraphicGame::supportThanks;

    // The live screen of the running mission mine, or nullptr.
    static Graphic* instance;

    // The shared screen belongs to the scene and outlives this one.
    explicit Graphic(GraphicGame& shared);
    ~Graphic();
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;

    // The shared screen's dialog of a mission popup, or nothing for the mission's own.
    static std::optional<GraphicGame::Dialog> SharedDialog(Dialog dialog);

    // Shows or hides a popup: the dimming behind it, the camera held still while one shows.
    void ShowPopup(bool value, Dialog dialog);
    bool IsShown(Dialog dialog) const;
    bool PopupIsShow() const { return shared.PopupIsShow() || completeShown || exitShown; }
    // Every popup closes, the completion's excepted: it stays until its claim.
    void CloseAllPopup();
    // The back key: closes the exit question or the shared popups; with none open (or only the
    // completion), asks whether to quit the game.
    void BackKey();

    GraphicGame& Shared() { return shared; }

    // The mission's progress on the main screen: "3/5".
    engine::Label conditionLabel;

    // The completion: the reward, the video that doubles it and the way back.
    struct CompletePopup {
        engine::Transform view{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        engine::Label cashBonus;
        engine::Label superCashBonus;
        // The event mine's: the points the run paid, and all the event's points so far.
        engine::Label points;
        engine::Label totalPoints;
        GUIButton doubleButton;
        engine::Transform doubleButtonView;
        GUIButton claimButton;
    };
    CompletePopup completePopup;

    // The question whether to leave the mission for the main mine; a mission left unfinished
    // is gone.
    struct ExitPopup {
        engine::Transform view{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        GUIButton leaveButton;
        GUIButton stayButton;
    };
    ExitPopup exitPopup;
    // Opens the exit question.
    GUIButton exitButton;

private:
    void Dim();

    GraphicGame& shared;
    bool completeShown = false;
    bool exitShown = false;
};

} // namespace mission
