#include "cli/MineState.h"

#include "core/Controller.h"
#include "core/GameApp.h"
#include "engine/Scheduler.h"
#include "mine/Elevator.h"
#include "mine/Miner.h"
#include "mine/MineShaft.h"
#include "mine/Transporter.h"
#include "mine/Warehouse.h"
#include "ui/Notify.h"

namespace cli {
namespace {

using engine::Json;

Json Position(const engine::Vector3& v) { return Json{{"x", v.x}, {"y", v.y}}; }

Json Button(const GUIButton& button) { return Json{{"interactable", button.IsInteractable()}}; }

Json Arrows(const std::array<engine::Transform, 3>& arrows) {
    int shown = 0;
    for (const auto& arrow : arrows) shown += arrow.active ? 1 : 0;
    return shown;
}

Json ManagerJson(const std::shared_ptr<Profile>& profile) {
    if (!profile) return nullptr;
    return engine::ToJson(*profile);
}

Json ShaftJson(const MineShaft& shaft) {
    Json miners = Json::array();
    for (const auto& miner : shaft.Miners())
        miners.push_back(Json{{"phase", std::string(Miner::PhaseName(miner->CurrentPhase()))},
                              {"position", Position(miner->transform.position)},
                              {"clip", miner->animator.clip},
                              {"skin", miner->figure.skin}});
    return Json{{"properties", engine::ToJson(shaft.Property())},
                {"crate", shaft.Property().cash},
                {"manager", ManagerJson(shaft.Profiles())},
                {"idleMiners", shaft.IdleMinerCount()},
                {"miners", miners},
                {"labels", Json{{"cash", shaft.cashLabel.text}, {"level", shaft.levelLabel.text}}},
                {"buttons", Json{{"level", Button(shaft.levelButton)},
                                 {"manager", Button(shaft.managerButton)},
                                 {"appoint", Button(shaft.appointButton)}}},
                {"levelUpArrows", Arrows(shaft.levelUpArrows)}};
}

Json ElevatorJson(Elevator& elevator) {
    return Json{{"properties", engine::ToJson(elevator.Property())},
                {"topStorage", elevator.Property().cash},
                {"cabin", elevator.TotalCashTransport()},
                {"cabinFill", elevator.cabin.mineral.fillAmount},
                {"cabinPosition", Position(elevator.cabinTransform.position)},
                {"phase", std::string(Elevator::PhaseName(elevator.CurrentPhase()))},
                {"manager", ManagerJson(elevator.Profiles())},
                {"labels", Json{{"cash", elevator.cashLabel.text},
                                {"level", elevator.levelLabel.text},
                                {"cabin", elevator.cabinLabel.text}}},
                {"buttons", Json{{"level", Button(elevator.levelButton)},
                                 {"manager", Button(elevator.managerButton)},
                                 {"appoint", Button(elevator.appointButton)}}},
                {"levelUpArrows", Arrows(elevator.levelUpArrows)}};
}

Json WarehouseJson(Warehouse& warehouse) {
    Json transporters = Json::array();
    for (const auto& t : warehouse.transporterList)
        transporters.push_back(Json{{"phase", std::string(Transporter::PhaseName(t->CurrentPhase()))},
                                    {"position", Position(t->transform.position)},
                                    {"carrying", t->cashLabel.text}});
    return Json{{"properties", engine::ToJson(warehouse.Property())},
                {"manager", ManagerJson(warehouse.Profiles())},
                {"idleTransporters", warehouse.IdleTransporters()},
                {"transporters", transporters},
                {"labels", Json{{"level", warehouse.levelLabel.text}}},
                {"buttons", Json{{"level", Button(warehouse.levelButton)},
                                 {"manager", Button(warehouse.managerButton)},
                                 {"appoint", Button(warehouse.appointButton)}}},
                {"levelUpArrows", Arrows(warehouse.levelUpArrows)}};
}

} // namespace

Json MineStateJson(GameApp& app) {
    Json state{{"scene", app.SceneName()}};
    Controller* controller = app.MainController();
    if (!controller) return state;
    state["time"] = controller->GetScheduler().Time();
    state["cash"] = controller->GetCash();
    state["superCash"] = controller->GetSuperCash();
    state["idleCash"] = controller->GetIdleCash();
    state["offlineCash"] = controller->OfflineCash();
    state["labels"] = Json{{"cash", controller->cashLabel.text},
                           {"superCash", controller->superCashLabel.text},
                           {"unlockPrice", controller->unlockPriceLabel.text},
                           {"notification", controller->GetNotify().label.text}};
    state["marker"] = Json{{"shown", controller->barrier.active},
                           {"position", Position(controller->barrier.position)},
                           {"unlockButton", Button(controller->unlockButton)}};
    Json shafts = Json::array();
    for (const auto& shaft : controller->MineShafts()) shafts.push_back(ShaftJson(*shaft));
    state["mineShafts"] = shafts;
    state["elevator"] = ElevatorJson(controller->GetElevator());
    state["warehouse"] = WarehouseJson(controller->GetWarehouse());
    return state;
}

} // namespace cli
