/*
 * Connects the popup buttons to the upgrade flow, which keeps the state, and gives the screen a
 * closer for each popup whose owner must forget something when it closes. Handlers are appended,
 * so binding twice would run each click twice; closers are taken back by setting empty ones.
 */
#include "game/StationPopups.h"

#include <cstddef>
#include <cstdint>

#include "core/Enums.h"
#include "game/UpgradeFlow.h"
#include "mine/Manager.h"
#include "ui/GraphicGame.h"

namespace station_popups {

void Bind(GraphicGame& graphic, Manager& manager, UpgradeFlow& upgrades) {
    using Dialog = GraphicGame::Dialog;
    struct Kind {
        GraphicGame::UpgradePopup& popup;
        Position position;
        Dialog dialog;
    };
    for (const Kind& kind : {Kind{graphic.mineShaftPopup, Position::MineShaft, Dialog::MineShaft},
                             Kind{graphic.elevatorPopup, Position::Elevator, Dialog::Elevator},
                             Kind{graphic.warehousePopup, Position::Warehouse, Dialog::Warehouse}}) {
        // Copied because the handlers run long after the temporary list that kind refers to is
        // gone.
        const Position position = kind.position;
        kind.popup.upgradeButton.onClicked.push_back([&upgrades, position] { upgrades.Buy(position); });
        kind.popup.closeButton.onClicked.push_back([&upgrades, position] { upgrades.Close(position); });
        for (std::size_t i = 0; i < GraphicGame::kStepChoices.size(); ++i) {
            const std::int32_t step = GraphicGame::kStepChoices[i];
            kind.popup.stepButtons[i].onClicked.push_back(
                [&upgrades, position, step] { upgrades.SetStep(position, step); });
        }
        // Closing goes through the flow rather than just hiding the popup, so its open flag and
        // target shaft are cleared too.
        graphic.SetCloser(kind.dialog, [&upgrades, position] { upgrades.Close(position); });
    }
    graphic.settingPopup.closeButton.onClicked.push_back([&graphic] { graphic.ShowPopup(false, Dialog::Setting); });
    graphic.mainScreen.settingButton.onClicked.push_back([&graphic] { graphic.ShowPopup(true, Dialog::Setting); });
    // The roster forgets its rows, open station and sale target along with its popups.
    graphic.SetCloser(Dialog::Manager, [&graphic, &manager] {
        manager.CloseConfirm();
        manager.CloseOverview();
        manager.CloseManagerPopup();
        graphic.ShowPopup(false, Dialog::Overview);
        graphic.ShowPopup(false, Dialog::Manager);
    });
}

void Unbind(GraphicGame& graphic) {
    using Dialog = GraphicGame::Dialog;
    // Matches the four closers Bind registers; the settings popup has none to take back.
    for (Dialog dialog : {Dialog::Manager, Dialog::Elevator, Dialog::MineShaft, Dialog::Warehouse})
        graphic.SetCloser(dialog, {});
}

} // namespace station_popups
