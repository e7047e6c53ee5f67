/*
 * Builds one JSON tree that describes the game as it stands, so a script can look at what a player
 * would see. MineStateJson picks one of three paths: a mission scene (which also serves the event
 * mine), a game with no main controller yet, or the main mine. Small helpers each render one part,
 * and both mines go through the same ones for stations, managers, popups and boosts, so a reader
 * finds those under the same keys. Many values are the text, width or active flag of a widget, not
 * a recomputed number. Some helpers only add keys to an object an earlier one created, so the
 * order of calls in the two mine paths matters.
 */
#include "cli/MineState.h"
#include "cli/PreferencesState.h"

#include <algorithm>
#include <array>

#include "cli/BackupState.h"
#include "cli/CollectibleState.h"
#include "cli/EventState.h"
#include "cli/GiftState.h"
#include "cli/PickupState.h"
#include "cli/ShopState.h"
#include "cli/SkillTowerState.h"
#include "core/Database.h"
#include "core/Enums.h"
#include "core/ManagerCards.h"
#include "core/Model.h"
#include "engine/Scheduler.h"
#include "features/Boost.h"
#include "features/DailyMission.h"
#include "features/EventDatabase.h"
#include "features/Inventory.h"
#include "features/ItemSlot.h"
#include "features/ManagerChest.h"
#include "features/WorldMap.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "mine/Elevator.h"
#include "mine/Fence.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Miner.h"
#include "mine/ProfileItem.h"
#include "mine/Transporter.h"
#include "mine/Warehouse.h"
#include "modes/EventMine.h"
#include "modes/MissionScene.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"

namespace cli {
namespace {

using engine::Json;

// Only x and y are printed; z is left out.
Json Position(const engine::Vector3& v) { return Json{{"x", v.x}, {"y", v.y}}; }

Json Button(const GUIButton& button) { return Json{{"interactable", button.IsInteractable()}}; }

// Gives just the number of active arrows, 0 to 3, and not which ones: flags on, on, off print 2.
Json Arrows(const std::array<engine::Transform, 3>& arrows) {
    int shown = 0;
    for (const auto& arrow : arrows)
        shown += arrow.active ? 1 : 0;
    return shown;
}

// A station without a manager prints null, so the key is present either way and a reader can test
// it directly.
Json ManagerJson(const std::shared_ptr<Profile>& profile) {
    if (!profile) return nullptr;
    return engine::ToJson(*profile);
}

// One shaft as its record plus what its widgets hold. The "crate" entry is the record's cash under
// a name of its own, while "labels" has the text on screen, so the two can be compared.
Json ShaftJson(const MineShaft& shaft) {
    Json miners = Json::array();
    // Miners keep the order of the shaft's own list, so an index names the same miner from one
    // print to the next as long as that list is unchanged.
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

// The cash waiting at the elevator shows up twice in different roles: "topStorage" is the station
// record's cash, and "cabin" is what TotalCashTransport reports for the load on its way.
// "cabinFill" is the fill amount of the mineral picture in the cabin, not a cash value.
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

// Has the elevator's shape for labels, buttons and arrows, but no cash entry of its own; the load
// shows per transporter.
Json WarehouseJson(Warehouse& warehouse) {
    Json transporters = Json::array();
    // "carrying" is the text of the transporter's label, so a reader gets the formatted string and
    // not a number to calculate with.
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

// The main screen's labels both mines show, with the marker's price and the notice.
Json LabelsJson(const GraphicGame& graphic, const engine::Label& unlockPrice, const Notify& notify) {
    // The price label and the notice come in as arguments because the two controllers keep them in
    // different members. Each caller then adds its own key to the result: "condition" for the
    // mission mine, "superCash" for the main one.
    return Json{{"cash", graphic.mainScreen.cash.text},
                {"idleCash", graphic.mainScreen.idleCash.text},
                {"unlockPrice", unlockPrice.text},
                {"notification", notify.label.text}};
}

// The marker below the last shaft and its button that buys the next one.
Json MarkerJson(const engine::Transform& marker, const GUIButton& unlockButton) {
    // The main mine adds "superCashPrice" to this object afterwards; the mission mine prints it as
    // it is.
    return Json{
        {"shown", marker.active}, {"position", Position(marker.position)}, {"unlockButton", Button(unlockButton)}};
}

// Every shaft, the elevator and the warehouse, under the keys both mines print them by.
void StationsJson(Json& state, const std::vector<std::unique_ptr<MineShaft>>& mineShafts, Elevator& elevator,
                  Warehouse& warehouse) {
    Json shafts = Json::array();
    // Array position follows the controller's list of shafts. Each pointer is dereferenced at
    // once, so the list must hold no null entry.
    for (const auto& shaft : mineShafts)
        shafts.push_back(ShaftJson(*shaft));
    // The finished array is moved into the tree to avoid copying every shaft; the local is not
    // used again after this.
    state["mineShafts"] = std::move(shafts);
    state["elevator"] = ElevatorJson(elevator);
    state["warehouse"] = WarehouseJson(warehouse);
}

// Turns named value labels into an object of text pairs. The labels are passed by pointer so that
// the list copies none of them; they must stay alive for the length of the call, which holds for
// the members of the popups passed below.
Json Values(std::initializer_list<std::pair<const char*, const GraphicGame::ValueLabel*>> values) {
    Json json = Json::object();
    for (const auto& [name, label] : values)
        json[name] = Json{{"value", label->value.text}, {"difference", label->difference.text}};
    return json;
}

// The part the three station popups share. What differs between stations comes in ready-made as
// `values`, built by Values from the labels that station has, and is moved into the result.
Json UpgradePopupJson(const GraphicGame::UpgradePopup& popup, Json values) {
    // The conversion to an unsigned index lets the single size test further down cover both ends.
    // A highlighted step of -1 becomes the largest std::size_t, fails the test and prints step 0,
    // just as an index past the last choice does.
    const auto index = static_cast<std::size_t>(popup.highlightedStep);
    // A bonus label that is hidden prints null instead of its text, since a hidden label may still
    // hold the text of an earlier upgrade.
    return Json{{"level", popup.level.text},
                {"nextBoost", popup.nextBoost.text},
                {"bonus", popup.bonusSuperCash.active ? Json(popup.bonusSuperCash.text) : Json(nullptr)},
                {"bars", Json{{"current", popup.currentBar.width}, {"preview", popup.previewBar.width}}},
                {"price", popup.upgradePrice.text},
                {"levels", popup.upgradeLevel.text},
                {"step", index < GraphicGame::kStepChoices.size() ? GraphicGame::kStepChoices[index] : 0},
                {"upgradeButton", Button(popup.upgradeButton)},
                {"values", std::move(values)},
                {"workerIcon", popup.workerIcon}};
}

// The station words the script steps use.
const char* StationName(::Position position) {
    // With no default branch, a compiler can warn when an enumerator is added without a word here.
    // The shaft case leaves the switch and meets the final return, which also answers for a value
    // outside the enumeration.
    switch (position) {
    case ::Position::Elevator: return "elevator";
    case ::Position::Warehouse: return "warehouse";
    case ::Position::MineShaft: break;
    }
    return "mineShaft";
}

// A manager by its place in the roster, as the steps name it; null for one no longer there.
Json RosterIndex(const Manager& manager, const std::shared_ptr<Profile>& profile) {
    // Compares the shared pointers and not the profiles' contents, so two managers with equal
    // skill, grade and price still get their own index. The index is a place in the roster as it
    // is now; it can mean another manager once the roster changes.
    for (std::size_t i = 0; i < manager.Profiles.size(); ++i)
        if (manager.Profiles[i] == profile) return i;
    return nullptr;
}

// Renders one side of the manager popup, assigned or unassigned. Each row carries the roster index
// of its profile, which links it to the "roster" entry with the full numbers; the rest of the row
// is label text, an icon and which of the three buttons are visible.
Json RowsJson(const Manager& manager, const std::vector<ProfileItem*>& area) {
    Json rows = Json::array();
    // The rows printed are those Manager::Shown picks from the area, in the order it returns them,
    // so a row's place here need not be its place in the area.
    for (const ProfileItem* row : Manager::Shown(area))
        rows.push_back(Json{{"manager", RosterIndex(manager, row->GetProfile())},
                            {"grade", row->experienceLabel.text},
                            {"skill", row->skillNameLabel.text},
                            {"duration", row->skillTimeLabel.text},
                            {"skillIcon", row->skillIcon},
                            {"buttons", Json{{"sell", row->sellButtonView.active},
                                             {"assign", row->assignButtonView.active},
                                             {"unassign", row->unassignButtonView.active}}}});
    return rows;
}

// The roster is printed whether or not a popup is open, while "popup" and "sell" are null until
// their own window is active. The two windows are tested separately, so both can be filled at
// once.
Json ManagersJson(const Manager& manager) {
    Json roster = Json::array();
    // The index written here is the same number RosterIndex finds for this profile, so rows and
    // the sell question can be matched with roster entries.
    for (std::size_t i = 0; i < manager.Profiles.size(); ++i) {
        const Profile& p = *manager.Profiles[i];
        // SkillText may have nothing to give for a profile; that prints as null, which a reader
        // can tell apart from an empty text.
        const auto text = manager.SkillText(p);
        roster.push_back(Json{{"index", i},
                              {"station", StationName(p.position)},
                              {"floor", p.floor},
                              {"grade", std::string(Manager::ExperienceName(p.experience))},
                              {"skill", std::string(enums::Name(p.skill))},
                              {"skillText", text ? Json(*text) : Json(nullptr)},
                              {"effective", p.effective},
                              {"assign", p.assign},
                              {"price", p.price},
                              {"timers", Json{{"maintain", p.maintain},
                                              {"cooldown", p.cooldown},
                                              {"maintainRemaining", p.maintainRemaining},
                                              {"cooldownRemaining", p.cooldownRemaining},
                                              {"skillTime", p.skillTime}}}});
    }
    Json popup = nullptr;
    if (manager.managerPopup.active) {
        // The popup's station is worked out from two flags: elevator first, then warehouse, and a
        // mine shaft when neither is set.
        const ::Position station = manager.ElevatorManagerDisplay()    ? ::Position::Elevator
                                   : manager.WarehouseManagerDisplay() ? ::Position::Warehouse
                                                                       : ::Position::MineShaft;
        popup = Json{{"station", StationName(station)},
                     {"hirePrice", manager.hirePriceLabel.text},
                     {"hireButton", Button(manager.hireButton)},
                     {"assigned", RowsJson(manager, manager.assignContent)},
                     {"unassigned", RowsJson(manager, manager.unassignContent)}};
        // Only a popup opened for a shaft has a floor. For the other stations the key is missing
        // altogether, not null.
        if (const MineShaft* shaft = manager.TargetMineShaft()) popup["floor"] = shaft->Property().floor;
    }
    Json sell = nullptr;
    if (manager.confirmPopup.active) {
        const Manager::SellPopup& c = manager.confirm;
        // The manager on sale is given by roster index like the rows above, and turns null if that
        // profile is not in the roster.
        sell = Json{{"manager", RosterIndex(manager, manager.TargetSell())},
                    {"price", c.price.text},
                    {"duration", c.duration.text},
                    {"effective", c.effective.text},
                    {"experience", c.experience.text}};
    }
    return Json{{"roster", roster}, {"readySkills", manager.ReadyCount()}, {"popup", popup}, {"sell", sell}};
}

// Callers pass the result of StandingFence, so null here means that no barrier is up at the
// moment, even if the mine has fences elsewhere.
Json BarrierJson(const Fence* fence) {
    if (!fence) return nullptr;
    // Takes one copy of the record, so the state word and the printed properties come from the
    // same reading.
    const FenceProperties p = fence->Property();
    // `process` is tested first, since the remaining time only counts once removal has begun. Not
    // in process with 90 left is "standing"; in process with 90 left is "removing"; in process
    // with 0 left is "cleared", which is a fence whose time has run out but which is not yet
    // unlocked, as StandingFence drops unlocked ones.
    const char* state = !p.process ? "standing" : p.remaining > 0 ? "removing" : "cleared";
    return Json{{"state", state},
                {"properties", engine::ToJson(p)},
                {"layout", Json{{"unlock", fence->unlockLayout.active}, {"process", fence->processLayout.active}}},
                {"labels", Json{{"duration", fence->durationLabel.text},
                                {"cashPrice", fence->cashPriceLabel.text},
                                {"processTime", fence->processTimeLabel.text},
                                {"reducedTime", fence->reducedTimeLabel.text},
                                {"superCashPrice", fence->superCashPriceLabel.text}}},
                {"fillBar", fence->processFillBar.width},
                {"buttons", Json{{"unlock", Json{{"shown", fence->unlockButtonView.active},
                                                 {"interactable", fence->unlockButton.IsInteractable()}}},
                                 {"video", Button(fence->videoButton)},
                                 {"superCash", Button(fence->superCashButton)}}}};
}

// The shared screen's popups, as both mines show them.
Json PopupsJson(GraphicGame& graphic, const UpgradeFlow& upgrades) {
    // Names the open dialogs in the order of the Dialog enumeration, not in the order they were
    // opened.
    Json open = Json::array();
    for (std::int32_t i = 0; i < GraphicGame::kDialogCount; ++i) {
        // The cast relies on the dialogs being numbered from 0 to kDialogCount - 1 without gaps.
        const auto dialog = static_cast<GraphicGame::Dialog>(i);
        if (graphic.IsShown(dialog)) open.push_back(std::string(GraphicGame::ScreenName(dialog)));
    }
    const Confirm& confirm = graphic.GetConfirm();
    // These entries are present at all times. The per-dialog details below are added only while
    // their dialog is open, so a reader must check for the key before using it.
    Json json{{"open", open},
              {"overlay", graphic.popup.overlay.active},
              {"popupIsShow", graphic.PopupIsShow()},
              {"cameraDrag", graphic.CanDrag()},
              {"exitQuestion", graphic.ExitIsShow()},
              {"confirm", confirm.IsShowing() ? Json{{"text", confirm.content.text}} : Json(nullptr)}};
    // The shaft popup needs a target as well as being open, because its floor is read through that
    // pointer below. The elevator and the warehouse exist once per mine and need no such test.
    if (upgrades.IsOpen(::Position::MineShaft) && upgrades.TargetMineShaft()) {
        // Bound by reference, so that the addresses handed to Values are those of the screen's own
        // labels and not of a copy.
        const auto& p = graphic.mineShaftPopup;
        json["mineShaft"] = UpgradePopupJson(p, Values({{"totalExtraction", &p.totalExtraction},
                                                        {"miners", &p.miners},
                                                        {"walkingSpeed", &p.walkingSpeed},
                                                        {"miningSpeed", &p.miningSpeed},
                                                        {"workerCapacity", &p.workerCapacity}}));
        // Added after the shared helper has run, because only a shaft has a floor to tell it from
        // others of its kind.
        json["mineShaft"]["floor"] = upgrades.TargetMineShaft()->Property().floor;
    }
    if (upgrades.IsOpen(::Position::Elevator)) {
        const auto& p = graphic.elevatorPopup;
        json["elevator"] = UpgradePopupJson(p, Values({{"load", &p.load},
                                                       {"movementSpeed", &p.movementSpeed},
                                                       {"loadingSpeed", &p.loadingSpeed},
                                                       {"totalTransportation", &p.totalTransportation}}));
    }
    if (upgrades.IsOpen(::Position::Warehouse)) {
        const auto& p = graphic.warehousePopup;
        json["warehouse"] = UpgradePopupJson(p, Values({{"transporter", &p.transporter},
                                                        {"walkingSpeed", &p.walkingSpeed},
                                                        {"loadingSpeed", &p.loadingSpeed},
                                                        {"loadPerTransporter", &p.loadPerTransporter},
                                                        {"totalTransportation", &p.totalTransportation}}));
    }
    if (graphic.IsShown(GraphicGame::Dialog::Collect)) {
        const GraphicGame::CollectPopup& p = graphic.collectPopup;
        // "doubled" and the "claim" button read the same flag: the claim button being visible is
        // what marks the offline cash as doubled. "collect" tells whether the button can be
        // pressed, while "double" and "claim" tell whether theirs are on screen.
        json["collect"] = Json{{"offlineCash", p.offlineCash.text},
                               {"doubleOfflineCash", p.doubleOfflineCash.text},
                               {"offlineTime", p.offlineTime.text},
                               {"doubled", p.claimButtonView.active},
                               {"buttons", Json{{"collect", Button(p.collectButton)},
                                                {"double", p.doubleButtonView.active},
                                                {"claim", p.claimButtonView.active}}}};
    }
    if (graphic.IsShown(GraphicGame::Dialog::Setting)) {
        json["settings"] =
            Json{{"music", graphic.settingPopup.musicLabel.text}, {"sound", graphic.settingPopup.soundLabel.text}};
    }
    return json;
}

// ---- The daily mission ----

Json MissionRecordJson(const DailyMissionProperties& record) {
    // Serves the live mission, the quest in the stored game and the start-up scene alike. The keys
    // are the record's own field names, spelling included, so a reader must use them exactly.
    return Json{{"cashBonus", record.cashBonus},
                {"superCashBonus", record.superCashBonus},
                {"lastMissionTime", record.lastMissionTime},
                {"currentMissionTime", record.currentMissionTime},
                {"missionTYPE", std::string(enums::Name(record.missionTYPE))},
                {"missionState", std::string(enums::Name(record.missionState))}};
}

// Whether missions are unlocked is passed in because the caller takes it from the game data, not
// from the mission object.
Json MissionJson(const DailyMission& mission, bool unlocked) {
    // "popup" starts as null and stays so when the function returns early for a closed popup.
    Json json{{"unlocked", unlocked},
              {"record", MissionRecordJson(mission.Property)},
              {"button", mission.dailyMissionButton.active},
              {"dayCheck", Json{{"waiting", mission.IsCheckingDay()}, {"current", mission.Current().ToText()}}},
              {"popup", nullptr}};
    if (!mission.IsOpen()) return json;
    Json rows = Json::array();
    // The row number is cast to a MissionTYPE for its name, so the elements must stand in the
    // order of that enumeration. "locked" is read from the row's notification being visible.
    for (std::size_t i = 0; i < DailyMission::kMissionCount; ++i) {
        const DailyMission::MissionElement& row = mission.missionElement[i];
        rows.push_back(Json{{"difficulty", std::string(enums::Name(static_cast<MissionTYPE>(i)))},
                            {"bonusCash", row.bonusCash.text},
                            {"bonusSuperCash", row.bonusSuperCash.text},
                            {"locked", row.notification.active},
                            {"interactable", row.startButton.IsInteractable()}});
    }
    // Replaces the null set above with the text and rows of the open popup.
    json["popup"] = Json{
        {"description", mission.descriptionLabel.text}, {"complete", mission.missiontComplete.active}, {"rows", rows}};
    return json;
}

// ---- Boosts and the inventory ----

Json BoostJson(const Boost& boost, const GraphicGame& graphic) {
    // The summary of all boosts comes first in the result, with the video boost and the item
    // boosts kept apart, because each has its own remaining time.
    Json items = Json::array();
    for (std::size_t i = 0; i < boost.itemBoost.size(); ++i) {
        const ItemBoost& item = *boost.itemBoost[i];
        // Boosts and icons are separate lists matched by index. The size test comes first, so a
        // boost without an icon of its own never reads past the end: with 5 boosts and 4 icons,
        // index 4 fails 4 < 4 and prints a null icon. A hidden icon prints null as well.
        const bool shown = i < boost.boostItemIcon.size() && boost.boostItemIcon[i].active;
        items.push_back(Json{{"effective", item.boostEffective},
                             {"remaining", item.boostRemaining},
                             {"maintant", item.boostMaintant},
                             {"icon", shown ? Json(boost.boostItemIcon[i].icon) : Json(nullptr)}});
    }
    // The idle cash boost appears twice: the number from the boost itself, and under "labels" the
    // text on screen, null while that label is hidden.
    Json json{{"total", boost.BoostEffective()},
              {"remaining", boost.totalBoostRemaining},
              {"boosting", boost.IsBoosting()},
              {"video", Json{{"remaining", boost.adsBoostRemaining},
                             {"bonusTime", boost.adsBoostBonusTime},
                             {"maxDuration", boost.adsBoostMaxDuration},
                             {"effective", boost.adsBoostEffective}}},
              {"items", items},
              {"forever", boost.foreverBoost},
              {"idleCashBoost", boost.idleCashBoost},
              {"border", boost.boostBorder.active},
              {"labels", Json{{"total", boost.boostTotalLabel.text},
                              {"videoRemaining", boost.boostRemaining.text},
                              {"idleCashBoost", boost.idleCashBoostLabel.active ? Json(boost.idleCashBoostLabel.text)
                                                                                : Json(nullptr)}}}};
    // The popup's labels and bars go in only while the boost dialog is open; otherwise the key is
    // missing.
    if (graphic.IsShown(GraphicGame::Dialog::Boost)) {
        json["popup"] = Json{{"enabled", boost.boostEnabledPanel.active},
                             {"disabled", boost.boostDisablePanel.active},
                             {"effective", boost.inventoryBoostEffective.text},
                             {"remaining", boost.inventoryBoostRemaining.text},
                             {"timeBonus", boost.boostTimeBonus.text},
                             {"effectiveBonus", boost.boostEffectiveBonus.text},
                             {"barNext", boost.fillBarInner.width},
                             {"barNow", boost.fillBarOuter.width}};
    }
    return json;
}

// Every slot is printed, hidden ones included with "shown" false, so the array index matches the
// slot's place in the inventory. An empty slot has a null item.
Json InventoryJson(const Inventory& inventory, const GraphicGame& graphic) {
    Json slots = Json::array();
    for (const auto& slot : inventory.Slots()) {
        const auto& item = slot->GetItem();
        slots.push_back(Json{{"shown", slot->transform.active},
                             {"value", slot->itemValue.text},
                             {"count", slot->itemCount.text},
                             {"icon", slot->itemIcon},
                             {"item", item ? engine::ToJson(*item) : Json(nullptr)}});
    }
    return Json{{"open", graphic.IsShown(GraphicGame::Dialog::Inventory)}, {"slots", slots}};
}

// Every owned mine as the saved game has it; the running one with its live values.
Json MinesJson(Controller& controller, const Model& model) {
    // Works from one copy of the game data, so all mines in the list are described from the same
    // moment.
    const Database::Data data = controller.Data();
    Json mines = Json::array();
    for (std::size_t i = 0; i < data.mine.size(); ++i) {
        const Database::Mine& mine = data.mine[i];
        // The place in the list is compared with the target mine as a signed number, so a negative
        // target matches no mine and every entry then uses its saved values.
        const bool running = static_cast<std::int32_t>(i) == data.targetMine;
        // A mine's place in the data doubles as its mineral, so the order of the list must match
        // the Mineral enumeration.
        const auto mineral = static_cast<Mineral>(i);
        // Starts from the saved boosts, which are right for a mine that is not running, and is
        // refilled below for the one that is.
        std::vector<ItemBoost> boosts = mine.itemBoost;
        if (running) {
            boosts.clear();
            // The running mine's boosts are held by pointer, and empty ones are skipped. Copying
            // them into the same kind of list as the saved ones lets one loop print both.
            for (const auto& boost : controller.ItemBoosts())
                if (boost) boosts.push_back(*boost);
        }
        Json items = Json::array();
        for (const ItemBoost& boost : boosts)
            items.push_back(Json{{"boostEffective", boost.boostEffective}, {"boostRemaining", boost.boostRemaining}});
        // For the running mine, idle cash, shaft count, video boost time and item boosts are read
        // live. Reset count, multiplier and offline come from the data copy for every mine. A
        // running mine with 3 shafts in the game and 2 in the copy therefore prints 3.
        mines.push_back(
            Json{{"index", i},
                 {"mineral", std::string(enums::Name(mineral))},
                 {"running", running},
                 {"resetCount", mine.resetCount},
                 {"multiplier", model.GetMineMultiplier(mineral, mine.resetCount)},
                 {"idleCash", running ? controller.GetIdleCash() : mine.idleCash},
                 {"offline", mine.offline},
                 {"shafts", running ? controller.MineShafts().size() : mine.mineShaft.size()},
                 {"adsBoostRemaining", running ? controller.GetBoost().adsBoostRemaining : mine.adsBoostRemaining},
                 {"itemBoosts", items}});
    }
    return mines;
}

// The map's labels and bars while it shows, with the prestige popup when that is open.
Json WorldMapJson(const WorldMap& map) {
    // A closed map prints null as a whole, so labels left over from its last opening are not
    // reported.
    if (!map.IsOpen()) return nullptr;
    Json paths = Json::array();
    for (const WorldMap::MinePath& path : map.minePaths) {
        paths.push_back(Json{{"marker", path.marker.active},
                             {"label", path.label.active ? Json(path.label.text) : Json(nullptr)},
                             {"owned", path.mine.active},
                             {"unlock", path.unlock.active},
                             {"cover", path.cover.active},
                             {"highlight", path.highlight.active}});
    }
    Json rows = Json::array();
    for (const WorldMap::PrestigeRow& row : map.mineItems) {
        if (!row.row.active) {
            // A hidden row leaves a null in its place so that later rows keep their index: with
            // rows 0 and 2 visible the array is an object, null, an object.
            rows.push_back(nullptr);
            continue;
        }
        rows.push_back(Json{{"count", row.count.text},
                            {"multiplier", row.multiplier.text},
                            {"idleCash", row.idleCash.text},
                            {"button", Button(row.prestigeButton)}});
    }
    // The prestige popup lies on top of the map, so it can only be reported while the map is open,
    // and is null until it is active itself.
    Json prestige = nullptr;
    if (map.prestige.active) {
        const WorldMap::PrestigePopup& p = map.prestigePopup;
        prestige = Json{{"mine", map.PrestigeSelected()},
                        {"resetPrice", p.resetPrice.text},
                        {"resetBeforeIncome", p.resetBeforeIncome.text},
                        {"resetAfterIncome", p.resetAfterIncome.text},
                        {"superCashBonus", p.superCashBonus.text}};
    }
    return Json{{"paths", paths},
                {"rows", rows},
                {"mineSelected", map.MineSelected()},
                {"collectBar", map.IsCollectBarIn()},
                {"prestigeBar", map.IsPrestigeBarIn()},
                {"prestigePopup", prestige}};
}

// ---- Super manager cards and the manager chests ----

// A card with its progress: the copies the next level takes (null at the top level) and how many
// of them are still missing.
Json CardJson(const Setting& setting, const ManagerCard& card) {
    // The amount needed depends on the game's settings as well as the card, which is why they are
    // passed down here. The missing copies are needed minus held, never below 0: 10 needed and 4
    // held gives 6, and 12 held gives 0, not -2.
    const manager_cards::Progress progress = manager_cards::ProgressOf(setting, card);
    return Json{{"skill", std::string(enums::Name(card.skill))},
                {"position", StationName(card.position)},
                {"level", card.level},
                {"leftCard", card.leftCard},
                {"addCard", card.addCard},
                {"needed", progress.max ? Json(nullptr) : Json(progress.needed)},
                {"stillNeeded", progress.max ? Json(nullptr) : Json(std::max(0, progress.needed - progress.held))},
                {"progress", progress.text}};
}

Json CardsJson(const Setting& setting, const Manager& manager) {
    Json cards = Json::array();
    // The order is that of the manager's own card list; nothing is sorted or left out.
    for (const ManagerCard& card : manager.Cards)
        cards.push_back(CardJson(setting, card));
    return cards;
}

// The chest popup: its screen, the two chests on offer, the show's step and the last chest's
// cards, each with its place in the show.
Json ChestJson(const ManagerChest& chest) {
    // This table and the next are indexed directly by the chest's screen and phase. Their words
    // must follow the order of those enumerations, and a new value there needs a word here as
    // well.
    static constexpr std::array<const char*, 3> kScreens{"closed", "offer", "show"};
    static constexpr std::array<const char*, 7> kPhases{"none",    "waiting", "zoomIn", "opening",
                                                        "zoomOut", "dealing", "done"};
    Json offers = Json::array();
    // The first kind is called "small" and whatever follows "medium", so the words fit a count of
    // two kinds.
    for (std::size_t i = 0; i < ManagerChest::kKindCount; ++i)
        offers.push_back(Json{{"chest", i == 0 ? "small" : "medium"},
                              {"price", chest.offers[i].price.text},
                              {"cards", chest.offers[i].cards.text},
                              {"buyButton", Button(chest.offers[i].buyButton)}});
    Json drawn = Json::array();
    // "count" is the card's addCard, the copies this chest gave, and not the total the player
    // owns.
    for (std::size_t i = 0; i < chest.ManagerCards().size(); ++i) {
        const ManagerCard& card = chest.ManagerCards()[i];
        Json entry{{"skill", std::string(enums::Name(card.skill))},
                   {"position", StationName(card.position)},
                   {"count", card.addCard}};
        // Cards and slots are two lists matched by index. A card with no slot at its index is
        // still listed, but without the "slot" key.
        if (i < chest.properties.size()) {
            const ManagerChest::Slot& slot = chest.properties[i];
            entry["slot"] = Json{{"dealt", slot.dealt},
                                 {"cardCount", slot.cardCount.text},
                                 {"cardLevel", slot.cardLevel.text},
                                 {"cardProcess", slot.cardProcess.text},
                                 {"barWidth", slot.barWidth},
                                 {"levelUp", slot.levelUp},
                                 {"avatar", slot.managerAvatar}};
        }
        drawn.push_back(std::move(entry));
    }
    // "closeButton" tells whether the show's close button is visible, so a script can wait for it
    // before closing.
    return Json{{"screen", kScreens[static_cast<std::size_t>(chest.CurrentScreen())]},
                {"phase", kPhases[static_cast<std::size_t>(chest.CurrentPhase())]},
                {"offers", offers},
                {"closeButton", chest.showCloseButtonView.active},
                {"drawn", drawn}};
}

// ---- The daily mission mine ----

// The mission mine's own popups: the completion with its reward, and the question whether to leave.
void MissionPopupsJson(Json& popups, const mission::Graphic& screen) {
    const mission::Graphic::CompletePopup& complete = screen.completePopup;
    // Overwrites the value PopupsJson wrote from the shared screen with the mission screen's own
    // answer, so this must run after PopupsJson.
    popups["popupIsShow"] = screen.PopupIsShow();
    // Both mission popups are printed even while hidden, with "shown" to tell. The label texts of
    // a hidden completion popup can therefore be old or not yet filled in.
    popups["complete"] = Json{{"shown", screen.IsShown(mission::Graphic::Dialog::Complete)},
                              {"cashBonus", complete.cashBonus.text},
                              {"superCashBonus", complete.superCashBonus.text},
                              {"doubleButton", complete.doubleButtonView.active}};
    popups["exit"] = Json{{"shown", screen.IsShown(mission::Graphic::Dialog::Exit)}};
}

// The mission mine in the main mine's shape, with the mission's progress and the main save as
// stored now (where the reward goes).
void MissionMineJson(Json& state, mission::Scene& scene, const Database::Data& stored) {
    // The cash and idle cash printed at the top level belong to the mission's own controller. The
    // main game's balance is found under "mission", "stored".
    mission::Controller& mine = scene.controller;
    state["time"] = mine.GetScheduler().Time();
    state["cash"] = mine.GetCash();
    state["idleCash"] = mine.GetIdleCash();
    state["labels"] = LabelsJson(scene.graphic, mine.unlockPriceText, scene.notify);
    // Adds the mission's goal text to the labels object, so the line above has to create that
    // object first.
    state["labels"]["condition"] = scene.missionGraphic.conditionLabel.text;
    state["marker"] = MarkerJson(mine.barrier, mine.unlockButton);
    state["barrierGroup"] = Json::array({mine.barrierGroup[0].active, mine.barrierGroup[1].active});
    StationsJson(state, mine.MineShafts(), scene.elevator, scene.warehouse);
    state["managers"] = ManagersJson(scene.manager);
    // Assigns the whole "popups" object. The mission's additions have to follow it, or they would
    // be replaced here.
    state["popups"] = PopupsJson(scene.graphic, mine.Upgrades());
    MissionPopupsJson(state["popups"], scene.missionGraphic);
    // The stored part is read from the database by the caller, not from this scene, so comparing
    // it before and after the claim shows whether the reward has reached the main save.
    state["mission"] = Json{
        {"unlockCondition", mine.UnlockCondition()},
        {"currentUnlocked", mine.CurrentUnlocked()},
        {"complete", mine.MissionComplete()},
        {"rewardDoubled", mine.RewardDoubled()},
        {"stored",
         Json{{"cash", stored.cash}, {"superCash", stored.superCash}, {"quest", MissionRecordJson(stored.quest)}}}};
    state["boost"] = BoostJson(scene.boost, scene.graphic);
    // Only a run with barriers has one to show.
    if (!mine.fenceGroup.empty()) state["barrier"] = BarrierJson(StandingFence(mine));
}

// Barriers of blocks not reached yet were never set up; an opened one is hidden.
Fence* Standing(Fence* fence) {
    // The order of the tests matters: null is ruled out before the pointer is used, and a fence
    // that was never set up is turned away before its content and record are looked at.
    if (!fence || !fence->IsInitialized() || !fence->content.active || fence->Property().unlock) return nullptr;
    return fence;
}

} // namespace

// Gives the barrier the player can act on now, or null. Both overloads go through Standing, so the
// two kinds of mine answer by the same test.
Fence* StandingFence(Controller& controller) { return Standing(controller.CurrentFence()); }

Fence* StandingFence(mission::Controller& controller) { return Standing(controller.CurrentFence()); }

// Entry point of the state print. "scene" is there on every path; which other keys follow depends
// on the path taken, so a reader should look at the scene name first.
Json MineStateJson(GameApp& app) {
    Json state{{"scene", app.SceneName()}};
    // The mission scene is tried first, as the cast gives null for any other kind of scene and
    // control then goes on to the main mine.
    if (auto* scene = dynamic_cast<mission::Scene*>(app.Scenes().Current())) {
        MissionMineJson(state, *scene, app.GetDatabase().GetData());
        // The event mine runs in the same scene class as a daily mission, so only the scene name
        // tells them apart. The database is tested too because it is dereferenced for the "event"
        // entry.
        if (app.SceneName() == event::MineRun::sceneName && app.EventDatabase()) {
            // The event mine's offline income: waiting in its collect popup, flying in, offered again.
            state["offlineCash"] = scene->controller.OfflineCash();
            state["pickups"] = PickupsJson(scene->collectCash);
            state["recollect"] = RecollectJson(scene->recollect);
            // Adds the points to the completion popup that MissionPopupsJson has already written,
            // next to its bonuses.
            state["popups"]["complete"]["points"] = scene->missionGraphic.completePopup.points.text;
            state["popups"]["complete"]["totalPoints"] = scene->missionGraphic.completePopup.totalPoints.text;
            state["event"] = EventMineJson(app.EventDatabase()->GetData());
        }
        // Returns before the main mine's part, so keys such as "mines", "shop" and "inventory" do
        // not appear for a mission or event mine.
        return state;
    }
    Controller* controller = app.MainController();
    if (!controller) {
        // Between mines (the start-up scene) the record is the stored game's.
        const Database::Data stored = app.GetDatabase().GetData();
        // Uses the same "unlocked" and "record" keys as the main mine's mission entry, but without
        // button, day check or popup, as there is no mission object to ask.
        state["mission"] = Json{{"unlocked", stored.mission}, {"record", MissionRecordJson(stored.quest)}};
        return state;
    }
    state["time"] = controller->GetScheduler().Time();
    state["cash"] = controller->GetCash();
    state["superCash"] = controller->GetSuperCash();
    state["idleCash"] = controller->GetIdleCash();
    state["offlineCash"] = controller->OfflineCash();
    state["labels"] = LabelsJson(controller->GetGraphic(), controller->unlockPriceLabel, controller->GetNotify());
    // This label exists only in the main mine, so it is added to the object the shared helper
    // returned.
    state["labels"]["superCash"] = controller->superCashLabel.text;
    state["marker"] = MarkerJson(controller->barrier, controller->unlockButton);
    // Null means the next shaft is not offered for super cash at the moment; the key itself is
    // there for every main mine.
    state["marker"]["superCashPrice"] =
        controller->unlockSuperCash.active ? Json(controller->unlockSuperCash.text) : Json(nullptr);
    StationsJson(state, controller->MineShafts(), controller->GetElevator(), controller->GetWarehouse());
    state["managers"] = ManagersJson(controller->GetManager());
    // Here the key is always written, as null when no barrier stands, whereas the mission mine
    // leaves it out when it has no fences at all.
    state["barrier"] = BarrierJson(StandingFence(*controller));
    state["popups"] = PopupsJson(controller->GetGraphic(), controller->Upgrades());
    // The parts below belong to the scene and not to the controller, so they are left out if the
    // current scene is not a GameScene.
    if (auto* scene = dynamic_cast<GameScene*>(app.Scenes().Current())) {
        state["mines"] = MinesJson(*controller, scene->model);
        state["worldMap"] = WorldMapJson(scene->worldMap);
        // The unlocked flag comes from the controller's current data, where the start-up path
        // above had to take it from the stored game.
        state["mission"] = MissionJson(scene->dailyMission, controller->Data().mission);
        state["shop"] = ShopStateJson(scene->shop);
        state["cards"] = CardsJson(app.GetSetting(), scene->manager);
        state["chest"] = ChestJson(scene->managerChest);
        state["collectible"] = CollectibleStateJson(scene->collectible);
        state["skillTower"] = SkillTowerStateJson(scene->skillBuilder);
        state["pickups"] = PickupsJson(scene->collectCash);
        state["recollect"] = RecollectJson(scene->recollect);
        state["dailyGift"] = DailyGiftJson(scene->dailyGifts);
        state["piglet"] = PigletJson(scene->controller.GetPigletGift());
        state["backups"] = BackupStateJson(controller->GetBackupScreen());
        state["settings"] = SettingsStateJson(*scene);
        state["statistics"] = StatisticsStateJson(scene->statistics);
        // The "event" key is added only if there is something to report, so a missing key and not
        // a null value means no event state.
        if (auto events = EventStateJson(scene->eventController); !events.is_null()) state["event"] = events;
    }
    // Boosts and inventory are reached through the controller alone, so they are printed whatever
    // the scene test above found.
    state["boost"] = BoostJson(controller->GetBoost(), controller->GetGraphic());
    state["inventory"] = InventoryJson(controller->GetInventory(), controller->GetGraphic());
    return state;
}

} // namespace cli
