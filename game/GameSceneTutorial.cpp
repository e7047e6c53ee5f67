// The main mine's first-run tutorial: which buttons its steps watch, and what their completion
// does to the mine.

#include "game/GameScene.h"
#include "mine/MineShaft.h"

void GameScene::BindTutorial() {
    using Target = Tutorial::Target;
    tutorial.Begin(controller.Store(),
                   Tutorial::Hooks{
                       .showOperator = [this] { elevator.ShowAssistant(); },
                       .sendTransporters = [this] { warehouse.SetTransporter(warehouse.Property().transporter); },
                       .cash = [this] { return controller.GetCash(); },
                       .finished = [this] { controller.SetActiveDailyButton(); },
                   });
    controller.unlockButton.onClicked.emplace_back([this] { tutorial.Clicked(Target::NewShaft); });
    elevator.appointButton.onClicked.emplace_back([this] { tutorial.Clicked(Target::Elevator); });
    elevator.appointButton.onEnabled.emplace_back([this] { tutorial.Enabled(Target::Elevator); });
    warehouse.appointButton.onClicked.emplace_back([this] { tutorial.Clicked(Target::Warehouse); });
    warehouse.appointButton.onEnabled.emplace_back([this] { tutorial.Enabled(Target::Warehouse); });
    // The purchase that completes step 6 changed the cash before the step was stored: the
    // managers' step is asked for again, as after any change of cash.
    graphic.PopupOf(Position::MineShaft).upgradeButton.onClicked.emplace_back([this] {
        tutorial.Clicked(Target::ShaftUpgrade);
        controller.CheckUpdateElevator();
    });
    // Opening the elevator's or the warehouse's popup with the cash for a manager starts its step.
    elevator.levelButton.onClicked.emplace_back([this] { tutorial.ActiveStep(7); });
    warehouse.levelButton.onClicked.emplace_back([this] { tutorial.ActiveStep(8); });
    manager.completeTutorialStep = [this](std::int32_t) { tutorial.Hired(Position::Elevator); };
    manager.onStationAssigned = [this](Position position) { tutorial.Assigned(position); };
}

void GameScene::WatchShaftForTutorial(MineShaft& shaft) {
    // Only the first shaft teaches.
    if (shaft.Property().floor != 0) return;
    using Target = Tutorial::Target;
    shaft.appointButton.onClicked.emplace_back([this] { tutorial.Clicked(Target::ShaftMiners); });
    shaft.appointButton.onEnabled.emplace_back([this] { tutorial.Enabled(Target::ShaftMiners); });
    shaft.levelButton.onClicked.emplace_back([this] { tutorial.Clicked(Target::ShaftLevel); });
}
