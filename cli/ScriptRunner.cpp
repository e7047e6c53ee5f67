/*
 * Plays a script's JSON steps against a real game whose time moves only as the steps say. Run
 * wraps each step in a ScriptStep and Perform picks a branch by its "do" text; most branches find
 * the running mine, check that the popup or button a player would need is there, and then click
 * it. StartGame creates the game on first need from the runner's own clock, store, clipboard and
 * request, so steps can change what the game sees. A step that cannot be done throws
 * std::invalid_argument through ScriptStep::Fail and ends the run; print steps collect the JSON
 * that Run returns.
 */
#include "cli/ScriptRunner.h"

#include "core/SettingLoader.h"
#include "services/SimulatedAdSettings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "cli/GiftState.h"
#include "cli/MineState.h"
#include "cli/ScriptMine.h"
#include "cli/ServicesState.h"
#include "cli/ShopState.h"
#include "core/Database.h"
#include "core/Enums.h"
#include "core/ManagerCards.h"
#include "core/Utilities.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/ServerTime.h"
#include "features/Boost.h"
#include "features/Collectible.h"
#include "features/DailyMission.h"
#include "features/EventController.h"
#include "features/EventRun.h"
#include "features/Inventory.h"
#include "features/ItemSlot.h"
#include "features/ManagerChest.h"
#include "features/SkillBuilder.h"
#include "features/WorldMap.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "game/UpgradeFlow.h"
#include "mine/Elevator.h"
#include "mine/Fence.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/ProfileItem.h"
#include "mine/Warehouse.h"
#include "modes/EventMine.h"
#include "modes/MissionScene.h"
#include "services/MyAdvertisement.h"
#include "services/PlatformFacades.h"
#include "services/PlatformServices.h"
#include "services/VideoPlayback.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"

namespace cli {

using engine::Json;

// A step's fields, read with the step named in every complaint.
class ScriptStep {
public:
    // The members are set up before the body runs, so Fail already works here: while "do" is still
    // being read, action is empty and the complaint shows "?" in its place. The object check comes
    // first because the key lookups of the other readers rely on it.
    ScriptStep(const Json& json_, std::size_t index_) : json(json_), index(index_) {
        if (!json.is_object()) Fail(R"(must be an object such as {"do": "advance", "seconds": 10})");
        action = Text("do");
    }
    const std::string& Action() const { return action; }
    // A missing key and a value of another type give the same complaint. An empty text passes, so
    // a caller that needs one of several words has to compare it itself.
    std::string Text(const char* key) const {
        auto it = json.find(key);
        if (it == json.end() || !it->is_string()) Fail(fmt::format("needs \"{}\" as a text", key));
        return it->get<std::string>();
    }
    // The fallback stands in for a missing key only. A value that is present but negative or not a
    // number fails even when there is a fallback, and an upper limit is left to the caller.
    double Number(const char* key, std::optional<double> fallback = std::nullopt) const {
        auto it = json.find(key);
        if (it == json.end()) {
            if (fallback) return *fallback;
            Fail(fmt::format("needs \"{}\" as a number", key));
        }
        if (!it->is_number() || it->get<double>() < 0) Fail(fmt::format("\"{}\" must be a number of 0 or more", key));
        return it->get<double>();
    }
    // There is no default, and 0, 1 or "true" are refused, so a yes-or-no answer has to be spelled
    // out in the script.
    bool Flag(const char* key) const {
        auto it = json.find(key);
        if (it == json.end() || !it->is_boolean()) Fail(fmt::format("needs \"{}\" as true or false", key));
        return it->get<bool>();
    }
    bool Has(const char* key) const { return json.contains(key); }
    const Json& Object() const { return json; }
    // The fallback is returned without the range check. Callers use that to tell a missing key
    // from a given one: they pass -1, which a script cannot supply itself because a negative value
    // fails here. The comparison is made in 64 bits, before the value is narrowed to int, and a
    // fraction such as 2.5 is refused.
    int Whole(const char* key, int fallback) const {
        auto it = json.find(key);
        if (it == json.end()) return fallback;
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 1'000'000)
            Fail(fmt::format("\"{}\" must be a whole number from 0 to 1000000", key));
        return it->get<int>();
    }
    // Steps are counted from 1 for the reader, so the element at index 0 is reported as "step 1".
    // Being noreturn, it lets helpers that return a reference or a value end in a call to it
    // without a return statement.
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::invalid_argument(fmt::format("step {} ({}): {}", index + 1, action.empty() ? "?" : action, why));
    }

private:
    // This is a reference into the script, so the step must not outlive the JSON it was made from;
    // Run builds one for each element and drops it before the next.
    const Json& json;
    std::size_t index;
    std::string action;
};

namespace {

// The station kind whose upgrade popup is open; a step about "the open popup" needs one.
Position OpenStation(const ScriptStep& step, const UpgradeFlow& upgrades) {
    // The order decides when more than one popup is open: the mine shaft's is found first, then
    // the elevator's, then the warehouse's.
    for (Position position : {Position::MineShaft, Position::Elevator, Position::Warehouse})
        if (upgrades.IsOpen(position)) return position;
    // Both the "step" and the "upgrade" actions come through here, so neither names a station:
    // they act on whichever popup an earlier step opened.
    step.Fail(R"(no upgrade popup is open; open one first with {"do": "open", "popup": "elevator"})");
}

// This is the list quoted when Popup refuses a name. It is kept by hand, so a popup added to that
// chain of branches has to be added here too.
const char* const kPopups = "mineShaft (with \"floor\"), elevator, warehouse, settings, boost, inventory, "
                            "manager (with \"station\"), worldMap, dailyMission or statistics";

// Where a script's game asks the time; the scripted request answers it, nothing goes on a network.
constexpr const char* kScriptTimeServer = "http://time.script/";

// The local shared_ptr keeps the profile alive while the station lets go of it and it is erased
// from the roster. The erase compares pointers, so it relies on the station and the roster sharing
// one Profile object. A station without a manager is left as it is, without a complaint.
template <class Station> void Release(Station& station, std::vector<std::shared_ptr<Profile>>& roster) {
    auto profile = station.Profiles();
    if (!profile) return;
    profile->assign = false;
    station.ManagerUnassign();
    std::erase(roster, profile);
}

// ---- Managers, barriers and the offline cash, through the buttons a player would press ----

Position StationOf(const ScriptStep& step) {
    // The match is exact, including upper and lower case. Because anything else throws, callers
    // can switch over the three stations without handling an unknown one.
    const std::string station = step.Text("station");
    if (station == "mineShaft") return Position::MineShaft;
    if (station == "elevator") return Position::Elevator;
    if (station == "warehouse") return Position::Warehouse;
    step.Fail(fmt::format(R"("station" must be mineShaft, elevator or warehouse, not "{}")", station));
}

// Floors count from 0 and are indexes into the mine's shafts: with 3 shafts, floors 0 to 2 are
// found and 3 is refused. In a mine without shafts even floor 0 fails.
MineShaft& ShaftAt(const ScriptStep& step, const ScriptMine& mine, int floor) {
    const auto& shafts = mine.MineShafts();
    // The negative test has to come before the cast to size_t, where -1 would turn into a huge
    // index.
    if (floor < 0 || floor >= static_cast<int>(shafts.size()))
        step.Fail(fmt::format("there is no shaft on floor {} (the mine has {})", floor, shafts.size()));
    return *shafts[static_cast<std::size_t>(floor)];
}

// The station's manager button: the manager popup of that station opens.
void OpenManagerPopup(const ScriptStep& step, ScriptMine& mine, Position position, int floor) {
    // The floor matters to the mine shaft case alone; the callers pass 0 for the other two
    // stations and it is not looked at.
    switch (position) {
    case Position::Elevator: mine.GetElevator().managerButton.Click(false); break;
    case Position::Warehouse: mine.GetWarehouse().managerButton.Click(false); break;
    case Position::MineShaft: ShaftAt(step, mine, floor).managerButton.Click(false); break;
    }
    // Success is judged by the popup being up after the click, so a button that did nothing ends
    // the step here and not in a later, more confusing complaint about a missing row.
    if (!mine.GetManager().managerPopup.active) step.Fail("the station's manager popup did not open");
}

// The manager a step names by its index in the printed roster.
std::shared_ptr<Profile> RosterManager(const ScriptStep& step, ScriptMine& mine) {
    // The shared_ptr is returned by value, so the caller's manager stays valid even if the step
    // takes it off the roster. Indexes are positions and shift: once unassignManager has removed
    // manager 0, the former manager 1 answers to 0.
    const auto& roster = mine.GetManager().Profiles;
    // The fallback -1 marks a missing "manager" key. With a fallback of 0 a forgotten key would
    // quietly act on the first manager of the roster.
    const int index = step.Whole("manager", -1);
    if (index < 0) step.Fail("needs \"manager\": the manager's index in the printed roster (managers.roster)");
    if (index >= static_cast<int>(roster.size()))
        step.Fail(fmt::format("there is no manager {} (the roster has {})", index, roster.size()));
    return roster[static_cast<std::size_t>(index)];
}

// The right station's popup must have been opened before this is called, since the rows searched
// are those shown in its list. A row matches when it holds the very same Profile object; two
// managers with equal values are not confused.
ProfileItem& Row(const ScriptStep& step, const std::vector<ProfileItem*>& area,
                 const std::shared_ptr<Profile>& profile) {
    for (ProfileItem* row : Manager::Shown(area))
        if (row->GetProfile() == profile) return *row;
    step.Fail(fmt::format("manager {} is not listed in its station's manager popup", step.Whole("manager", 0)));
}

// "floor" is read for a mine shaft only and defaults to the first shaft. The popup is opened
// before the branch on video because both hire buttons sit in it.
void Hire(const ScriptStep& step, ScriptMine& mine, bool video) {
    const Position position = StationOf(step);
    OpenManagerPopup(step, mine, position, position == Position::MineShaft ? step.Whole("floor", 0) : 0);
    Manager& manager = mine.GetManager();
    if (video) {
        // Without a video on offer the game answers with its notice; the script goes on.
        manager.videoHireButton.Click(false);
        return;
    }
    // The button's own state decides whether the hire can be afforded, so the price rule stays in
    // the game; the label and the cash are read only to explain the refusal.
    if (!manager.hireButton.IsInteractable())
        step.Fail(fmt::format("the hire costs {} and the cash is {}", manager.hirePriceLabel.text,
                              Utilities::ConvertCash(mine.GetCash())));
    manager.hireButton.Click(false);
}

// Handles "assign", "unassign" and "sell" for a manager picked by roster index. It first works out
// which station's popup lists the manager, opens that popup, finds the manager's row and clicks
// the row's button, so the game's own handlers do the change.
void Roster(const ScriptStep& step, ScriptMine& mine) {
    const std::string& action = step.Action();
    const std::shared_ptr<Profile> profile = RosterManager(step, mine);
    const int index = step.Whole("manager", 0);
    Manager& manager = mine.GetManager();
    if (action == "unassign") {
        if (!profile->assign) step.Fail(fmt::format("manager {} is not assigned", index));
        // An assigned manager is listed in the popup of the station it works at, so the position
        // and floor come from the profile and the step needs to name neither.
        OpenManagerPopup(step, mine, profile->position, profile->floor);
        Row(step, manager.assignContent, profile).unassignButton.Click(false);
        return;
    }
    // This guards both remaining actions: a manager at work cannot be sold or moved directly,
    // since its row is not in the list of unassigned ones searched below.
    if (profile->assign) step.Fail(fmt::format("manager {} is assigned; unassign it first", index));
    int floor = 0;
    if (profile->position == Position::MineShaft) {
        const int shafts = static_cast<int>(mine.MineShafts().size());
        if (action == "assign") {
            // A shaft manager goes back to the shaft it ran last unless the step names another.
            floor = step.Whole("floor", profile->floor);
        } else {
            // Every shaft's popup lists the unassigned shaft managers.
            if (shafts == 0) step.Fail("the mine has no shaft whose manager popup would list a shaft manager");
            // The last floor may lie beyond this mine's shafts. With 3 shafts and a last floor of
            // 4, selling opens floor 0 and still finds the manager, while "assign" without a
            // "floor" asks for floor 4 and is refused by ShaftAt. The fallback to 0 is why an
            // empty mine is turned away first.
            floor = profile->floor < shafts ? profile->floor : 0;
        }
    }
    OpenManagerPopup(step, mine, profile->position, floor);
    // The row has to be looked up after the popup is open, as the popup's list is what is being
    // searched.
    ProfileItem& row = Row(step, manager.unassignContent, profile);
    (action == "assign" ? row.assignButton : row.sellButton).Click(false);
}

// The switch gathers the profile, the button and the button's view for the chosen station, so that
// the checks and the click below are written once for three unrelated station types.
void FireSkill(const ScriptStep& step, ScriptMine& mine) {
    const Position position = StationOf(step);
    std::shared_ptr<Profile> profile;
    GUIButton* button = nullptr;
    const engine::Transform* shown = nullptr;
    std::string where;
    switch (position) {
    case Position::MineShaft: {
        const int floor = step.Whole("floor", 0);
        MineShaft& shaft = ShaftAt(step, mine, floor);
        profile = shaft.Profiles();
        button = &shaft.boostButton;
        shown = &shaft.boostButtonView;
        where = fmt::format("the shaft on floor {}", floor);
        break;
    }
    case Position::Elevator:
        profile = mine.GetElevator().Profiles();
        button = &mine.GetElevator().boostButton;
        shown = &mine.GetElevator().boostButtonView;
        where = "the elevator";
        break;
    case Position::Warehouse:
        profile = mine.GetWarehouse().Profiles();
        button = &mine.GetWarehouse().boostButton;
        shown = &mine.GetWarehouse().boostButtonView;
        where = "the warehouse";
        break;
    }
    // This check must stay ahead of the ones on time left, which read the profile. It also gives
    // the plainest reason first: without a manager there is no skill to fire.
    if (!profile) step.Fail(where + " has no manager");
    // The view being shown is what says the skill can be fired. The remaining times serve only to
    // explain a refusal: a running skill is reported before a recharging one, and the last message
    // covers a hidden button with neither time left.
    if (!shown->active) {
        if (profile->maintainRemaining > 0)
            step.Fail(fmt::format("the skill of {} is running ({} left)", where,
                                  Utilities::ConvertTime(profile->maintainRemaining)));
        if (profile->cooldownRemaining > 0)
            step.Fail(fmt::format("the skill of {} is recharging ({} left)", where,
                                  Utilities::ConvertTime(profile->cooldownRemaining)));
        step.Fail(fmt::format("the skill of {} is not ready", where));
    }
    button->Click(false);
}

// The barrier standing in the way of `fence`'s mine, which has `cash`; `superCash` whether it can
// be skipped for super cash there.
void Barrier(const ScriptStep& step, Fence* fence, double cash, bool superCash) {
    // A barrier goes through three states here: not paid (process is false), being removed
    // (process is true with time remaining) and over (process is true with 0 remaining).
    // "payBarrier" needs the first, "barrierVideo" and "skipBarrier" the second, "openBarrier" the
    // third. The null check comes first because everything after it reads the fence.
    if (!fence) step.Fail("no barrier stands in the way now; one comes up below each full block of shafts");
    // The properties are copied before any click, so the checks and messages of one step describe
    // the barrier as the step found it.
    const FenceProperties p = fence->Property();
    const std::string& action = step.Action();
    if (action == "payBarrier") {
        if (p.process) step.Fail("the barrier is paid already");
        if (!fence->unlockButton.IsInteractable())
            step.Fail(fmt::format("the barrier costs {} and the cash is {}", Utilities::ConvertCash(p.cashPrice),
                                  Utilities::ConvertCash(cash)));
        fence->unlockButton.Click(false);
        return;
    }
    // Past this line the barrier is known to be paid, so the checks below need to look only at the
    // time remaining.
    if (!p.process) step.Fail(R"(the barrier is not paid yet; {"do": "payBarrier"} starts its removal)");
    if (action == "openBarrier") {
        if (p.remaining > 0)
            step.Fail(fmt::format("the barrier's removal has {} left", Utilities::ConvertTime(p.remaining)));
        // Paying and opening use the same button; which of the two it does follows from the
        // barrier's state, and the checks above make sure that state is the one the step named.
        fence->unlockButton.Click(false);
        return;
    }
    if (p.remaining == 0) step.Fail(R"(the barrier's removal is over; {"do": "openBarrier"} opens it)");
    if (action == "skipBarrier" && !superCash)
        step.Fail("this mine's barriers have no super cash price; a video shortens the wait");
    // The video and the super cash skip answer for themselves: a notice, a video or a question.
    (action == "barrierVideo" ? fence->videoButton : fence->superCashButton).Click(false);
}

void Collect(const ScriptStep& step, GraphicGame& graphic) {
    // The popup must be up before its buttons are read, since whether the amount is doubled is
    // told by the claim button being shown in it.
    if (!graphic.IsShown(GraphicGame::Dialog::Collect))
        step.Fail("the collect popup is not open; it opens when the game comes back from a time away to a mine "
                  "with idle income");
    GraphicGame::CollectPopup& popup = graphic.collectPopup;
    // The popup swaps its buttons once the amount is doubled, and this flag follows that.
    // "collect" then clicks the claim button, and otherwise the plain collect button, so a script
    // can use one action in either case.
    const bool doubled = popup.claimButtonView.active;
    if (step.Action() == "collectDouble") {
        if (doubled) step.Fail(R"(the amount is doubled already; {"do": "collect"} takes it)");
        popup.doubleButton.Click(false);
        return;
    }
    (doubled ? popup.claimButton : popup.collectButton).Click(false);
}

// ---- Boosts and the inventory ----

void GiveItem(const ScriptStep& step, Controller& controller) {
    // The fallback 0 is below the smallest allowed value, so a missing "effective" and an explicit
    // 0 end in the same complaint. A step with "effective": 2 and "duration": 60 adds one item
    // that doubles the income for 60 seconds.
    const int effective = step.Whole("effective", 0);
    if (effective < 1) step.Fail("needs \"effective\": the item's income multiplier, 1 or more");
    const int count = step.Whole("count", 1);
    if (count < 1) step.Fail("\"count\" must be 1 or more");
    // 0 seconds is the permanent kind ("Forever").
    const int duration = step.Whole("duration", 0);
    // The item goes straight into the inventory, with no shop or reward in between. Both instant
    // cash fields are 0 because this step makes income boosts only.
    controller.GetInventory().Add(Item{.itemTYPE = ItemTYPE::BoostIncome,
                                       .itemCount = count,
                                       .boostDuration = duration,
                                       .boostEffective = effective,
                                       .instantCash = 0,
                                       .instantCashFactor = 0});
}

// The index counts slots, not items, so a slot within the range can still be empty or hidden; that
// is checked separately before the click, which would otherwise have no item to use.
void UseItem(const ScriptStep& step, Controller& controller) {
    const auto& slots = controller.GetInventory().Slots();
    const int index = step.Whole("slot", -1);
    if (index < 0) step.Fail("needs \"slot\": the slot's index in the printed inventory (inventory.slots)");
    if (index >= static_cast<int>(slots.size()))
        step.Fail(fmt::format("there is no slot {} (the inventory has {})", index, slots.size()));
    ItemSlot& slot = *slots[static_cast<std::size_t>(index)];
    if (!slot.transform.active || !slot.GetItem()) step.Fail(fmt::format("slot {} is empty", index));
    slot.useButton.Click(false);
}

void BoostVideo(const ScriptStep& step, ScriptMine& mine) {
    // The boost button is reachable to a player only while its popup is up, so the step insists on
    // an earlier "open" and does not open the popup itself.
    if (!mine.GetGraphic().IsShown(GraphicGame::Dialog::Boost))
        step.Fail(R"(the boost popup is not open; {"do": "open", "popup": "boost"} opens it)");
    // The video answers for itself: it plays (watchVideo ends it) or the game says there is none.
    mine.GetBoost().videoButton.Click(false);
}

// The station button a tap names.
GUIButton& StationButton(const ScriptStep& step, ScriptMine& mine) {
    const std::string button = step.Text("button");
    // The reference return type is spelled out because a lambda would otherwise deduce a plain
    // GUIButton and return a copy, and the click would not reach the station's own button.
    auto pick = [&](GUIButton& level, GUIButton& manager, GUIButton& appoint) -> GUIButton& {
        if (button == "level") return level;
        if (button == "manager") return manager;
        if (button == "appoint") return appoint;
        step.Fail(fmt::format(R"("button" must be level, manager or appoint, not "{}")", button));
    };
    switch (StationOf(step)) {
    case Position::MineShaft: {
        MineShaft& shaft = ShaftAt(step, mine, step.Whole("floor", 0));
        return pick(shaft.levelButton, shaft.managerButton, shaft.appointButton);
    }
    case Position::Elevator: {
        Elevator& e = mine.GetElevator();
        return pick(e.levelButton, e.managerButton, e.appointButton);
    }
    // The warehouse is handled after the switch so that the function ends in a return on each
    // path. StationOf yields one of three stations or throws, so nothing else falls through to it.
    case Position::Warehouse: break;
    }
    Warehouse& w = mine.GetWarehouse();
    return pick(w.levelButton, w.managerButton, w.appointButton);
}

// Seats a made-up Junior with the station kind's skill on a free station, so it loops by itself;
// or takes the station's manager off the roster.
template <class Station>
void SeatJunior(const ScriptStep& step, ScriptMine& mine, Station& station, bool assign, std::string_view name,
                Skill skill) {
    // Seating goes around the hire and assign buttons and costs nothing, which lets a script set
    // up a working mine in one step. The other direction takes the manager off the roster for
    // good, unlike "unassign", which leaves it there to be used again.
    auto& roster = mine.GetManager().Profiles;
    if (!assign) return Release(station, roster);
    // Without this the roster would hold two managers marked as assigned to one station. A script
    // that wants to replace a manager has to take the old one away first.
    if (station.Profiles()) step.Fail(fmt::format("{} has a manager already", name));
    auto profile = std::make_shared<Profile>();
    profile->assign = true;
    profile->experience = Experience::Junior;
    profile->position = StationOf(step);
    // The floor is compiled in for shafts alone, so the other station types need no floor in their
    // properties and their managers keep the profile's default one.
    if constexpr (std::is_same_v<Station, MineShaft>) profile->floor = station.Property().floor;
    profile->skill = skill;
    // Called once the experience, position and skill are filled in, so the mine can choose the
    // values by them.
    mine.GiveJuniorValues(*profile);
    // The roster and the station are given the same object, which is what later lets Release and
    // Row find the manager by comparing pointers.
    roster.push_back(profile);
    // The profile is set before ManagerAssign, which is not handed one and so depends on this
    // order.
    station.SetProfiles(profile);
    station.ManagerAssign();
    // A managed station now counts toward the income earned while away.
    mine.UpdateIdleCash();
}

void Assign(const ScriptStep& step, ScriptMine& mine, bool assign) {
    // Pairs each station with the skill its made-up manager gets. The skill is ignored when a
    // manager is being taken away, but the station, and for a shaft the floor, are still needed to
    // find whom to remove.
    switch (StationOf(step)) {
    case Position::MineShaft:
        return SeatJunior(step, mine, ShaftAt(step, mine, step.Whole("floor", 0)), assign, "that shaft",
                          Skill::MiningSpeed);
    case Position::Elevator:
        return SeatJunior(step, mine, mine.GetElevator(), assign, "the elevator", Skill::MovementSpeed);
    case Position::Warehouse:
        return SeatJunior(step, mine, mine.GetWarehouse(), assign, "the warehouse", Skill::WalkingSpeed);
    }
}

// One answer settles one question. The order matters when more than one is up: the general
// question comes first, then the sale of a manager, then the question whether to quit. A script
// with two open questions therefore needs two "confirm" steps.
void Answer(const ScriptStep& step, ScriptMine& mine, const std::function<void()>& quitGame) {
    const bool yes = step.Flag("answer");
    GraphicGame& graphic = mine.GetGraphic();
    Confirm& confirm = graphic.GetConfirm();
    Manager& manager = mine.GetManager();
    if (confirm.IsShowing()) {
        yes ? confirm.ApplyConfirm() : confirm.CloseConfirm();
    } else if (manager.confirmPopup.active) {
        // The sale of a manager: its ordinary sell button, or its close button.
        (yes ? manager.confirm.sellButton : manager.confirm.closeButton).Click(false);
    } else if (graphic.ExitIsShow()) {
        // Quitting goes through the callback and not straight to the app, so that the runner's own
        // quit flag is set and later steps are refused.
        yes ? quitGame() : graphic.QuitCancel();
    } else {
        step.Fail("no question is asked now");
    }
}

// ---- Super manager cards and the manager chests, through the chest popup's buttons ----

// A skill a step names by its name or its number.
Skill SkillOf(const ScriptStep& step) {
    // Names and numbers share one parser: a number is first written out as text, so 1 is looked up
    // as "1". A value of another type, such as 1.5 or true, leaves the result empty and is refused
    // together with unknown skills.
    if (!step.Has("skill")) step.Fail(R"(needs "skill": a super skill's name or number, such as "MiningSpeed" or 1)");
    const Json& value = step.Object().at("skill");
    std::optional<Skill> skill;
    if (value.is_string()) skill = enums::Parse<Skill>(value.get<std::string>());
    if (value.is_number_integer()) skill = enums::Parse<Skill>(std::to_string(value.get<std::int64_t>()));
    // A real skill is still refused when no super manager has it, because the cards made from the
    // result exist for super skills only.
    if (!skill || !manager_cards::IsSuperSkill(*skill)) {
        std::string names;
        // The choices in the message are built from the same table the game uses, so the text
        // follows when a super skill is added there.
        for (const manager_cards::SuperSkill& super : manager_cards::kSuperSkills)
            names += fmt::format("{}{} ({})", names.empty() ? "" : ", ", enums::Name(super.skill),
                                 static_cast<int>(super.skill));
        step.Fail(fmt::format("\"skill\" must be one of the skills with a super manager: {}", names));
    }
    return *skill;
}

// "giveCards" and "openChest" work with the popup closed and are dealt with first. The checks then
// narrow: closing needs the popup on some screen, and what is left, "buyChest", needs the screen
// with the offers.
void CardStep(const ScriptStep& step, GameScene& scene) {
    const std::string& action = step.Action();
    ManagerChest& chest = scene.managerChest;
    if (action == "giveCards") {
        const Skill skill = SkillOf(step);
        const int count = step.Whole("count", 1);
        if (count < 1) step.Fail("\"count\" must be 1 or more");
        // A grant as a reward brings it: copies of a card not unlocked yet, for its station.
        scene.manager.AddManagerCard(ManagerCard{.skill = skill,
                                                 .level = 0,
                                                 .addCard = count,
                                                 .leftCard = count,
                                                 .position = manager_cards::PositionOf(skill)});
        return;
    }
    if (action == "openChest") {
        chest.OpenChestPopup();
        return;
    }
    if (chest.CurrentScreen() == ManagerChest::Screen::Closed)
        step.Fail(R"(the chest popup is not open; {"do": "openChest"} opens it)");
    // The popup has two close buttons, one for the offers and one for the opening show. Which one
    // to click follows from the current screen, and the second can be clicked only once the show
    // has brought it up.
    if (action == "closeChest") {
        if (chest.CurrentScreen() == ManagerChest::Screen::Offer) {
            chest.closeButton.Click(false);
        } else if (!chest.showCloseButtonView.active) {
            step.Fail("the opening show is still on; its close button comes at its end (advance 3 seconds)");
        } else {
            chest.showCloseButton.Click(false);
        }
        return;
    }
    if (chest.CurrentScreen() != ManagerChest::Screen::Offer)
        step.Fail(R"(the chest popup shows an opening; {"do": "closeChest"} goes back to the chests)");
    const std::string kind = step.Text("chest");
    // The name must be checked here because the line that picks the offer treats whatever is not
    // "small" as medium.
    if (kind != "small" && kind != "medium")
        step.Fail(fmt::format(R"("chest" must be small or medium, not "{}")", kind));
    // The game answers for itself: the question (then confirm) or "Not enough super cash.".
    chest.offers[kind == "small" ? 0 : 1].buyButton.Click(false);
}

// ---- The collectibles: the screen's buttons, and skins given as the skill tower will ----------

SkinTYPE SkinKindOf(const ScriptStep& step) {
    // The text is compared with the game's own key for each kind, so the accepted words come from
    // there; the words in the message are written by hand and have to be kept in step.
    const std::string kind = step.Text("kind");
    for (const SkinTYPE type : Collectible::kKinds)
        if (kind == SkinKindKey(type)) return type;
    step.Fail(fmt::format(R"("kind" must be miner, assistant or transporter, not "{}")", kind));
}

// Number 0 is a real skin, so a forgotten "skin" key cannot be told from it by a fallback and is
// tested with Has first. The id returned is known to exist for this kind, though it may still be
// locked.
std::int32_t SkinOf(const ScriptStep& step, const Collectible& collectible, SkinTYPE type) {
    if (!step.Has("skin")) step.Fail("needs \"skin\": the skin's number within its kind (0 is the default look)");
    const int id = step.Whole("skin", 0);
    if (!collectible.Find(type, id)) step.Fail(fmt::format("the {} skins have no skin {}", SkinKindKey(type), id));
    return id;
}

void CollectibleStep(const ScriptStep& step, GameScene& scene) {
    const std::string& action = step.Action();
    Collectible& collectible = scene.collectible;
    if (action == "unlockSkin") {
        // A developer's shortcut until the skill tower's floors unlock skins.
        const SkinTYPE type = SkinKindOf(step);
        collectible.Unlock(type, SkinOf(step, collectible, type));
    } else if (action == "equipSkin") {
        // The skin's tile on the screen; the game answers a locked one itself.
        const SkinTYPE type = SkinKindOf(step);
        const std::int32_t id = SkinOf(step, collectible, type);
        const auto& skins = collectible.Skins();
        // The screen's buttons are indexed by position in the list of skins of all kinds, not by
        // skin number. The same number can occur in more than one kind, so both kind and number
        // have to match to find the right tile.
        for (std::size_t i = 0; i < skins.size(); ++i)
            if (skins[i].skinTYPE == type && skins[i].skinID == id) collectible.SkinButton(i).Click(false);
    } else if (action == "openCollectibles") {
        if (collectible.IsOpen()) step.Fail("the collectibles screen is open already");
        if (scene.graphic.PopupIsShow()) step.Fail("another popup holds the screen; the Collection button waits");
        collectible.openButton.Click(false);
    } else {
        if (!collectible.IsOpen())
            step.Fail(R"(the collectibles screen is not open; {"do": "openCollectibles"} opens it)");
        const std::string tab = step.Text("tab");
        // The card tab's index doubles as "no kind matched". "card" and an unknown word both leave
        // it in place, and the test below tells them apart by the text. A kind's enum value is
        // used directly as its tab's index, so the tab buttons have to keep the order of SkinTYPE.
        std::size_t index = Collectible::kCardTab;
        for (const SkinTYPE type : Collectible::kKinds)
            if (tab == SkinKindKey(type)) index = static_cast<std::size_t>(type);
        if (index == Collectible::kCardTab && tab != "card")
            step.Fail(fmt::format(R"("tab" must be miner, assistant, transporter or card, not "{}")", tab));
        collectible.tabButtons[index].Click(false);
    }
}

// ---- The skill tower: its button, its build button and taps on its floors ----------------------

void SkillTowerStep(const ScriptStep& step, GameScene& scene) {
    // Opening is handled before the open check, as it is the one action here that needs the tower
    // closed. The tower's methods are called directly, and their results tell whether the step
    // could be done.
    const std::string& action = step.Action();
    SkillBuilder& tower = scene.skillBuilder;
    if (action == "openSkillTower") {
        if (tower.IsOpen()) step.Fail("the skill tower is open already");
        tower.OpenPrestigeTower();
        return;
    }
    if (!tower.IsOpen()) step.Fail(R"(the skill tower is not open; {"do": "openSkillTower"} opens it)");
    if (action == "buildFloor") {
        if (!tower.Build()) step.Fail("no point waits for a floor; a prestige in any mine earns one");
    } else if (action == "tapFloor") {
        // Only a floor that does not exist fails the step. Other outcomes of a tap leave the
        // script running, so a script can tap a floor and look at the effect in the next print.
        const int floor = step.Whole("floor", -1);
        if (tower.TapFloor(floor) == SkillBuilder::TapOutcome::NoSuchFloor)
            step.Fail(fmt::format("\"floor\" must be 0 to {} (is {})", tower.FloorCount() - 1, floor));
    } else {
        // "closeSkillTower" is what remains of the four actions Perform sends here. A new action
        // routed to this function needs its own branch above, or it would close the tower.
        tower.ClosePrestigeTower();
    }
}

// ---- The backups screen: backups made now, restores, and the game's transfer by clipboard ----------

void BackupStep(const ScriptStep& step, GameScene& scene, engine::MemoryClipboard& clipboard) {
    // "backup" needs no screen: it asks the schedule for a backup at once, as an hourly one unless
    // "kind" says otherwise. The actions after "openBackups" go through the screen's buttons and
    // need it open.
    const std::string& action = step.Action();
    BackupScreen& screen = scene.controller.GetBackupScreen();
    if (action == "backup") {
        const std::string kind = step.Has("kind") ? step.Text("kind") : "hourly";
        if (kind != "hourly" && kind != "prestige") step.Fail(R"("kind" must be hourly or prestige)");
        scene.controller.GetBackupSchedule().BackUp(kind == "hourly" ? SaveBackups::Kind::Hourly
                                                                     : SaveBackups::Kind::Prestige);
        return;
    }
    if (action == "openBackups") {
        scene.graphic.settingPopup.backupsButton.Click(false);
        return;
    }
    if (!screen.IsOpen()) step.Fail(R"(the backups screen is not open; {"do": "openBackups"} opens it)");
    if (action == "restoreBackup") {
        // A missing row and one past the end share a complaint. With no backups listed row 0 is
        // refused too, since 0 is not below a size of 0.
        const int row = step.Whole("row", -1);
        if (row < 0 || static_cast<std::size_t>(row) >= screen.Entries().size())
            step.Fail(
                fmt::format("\"row\" must be one of the {} backups listed (0 is the newest)", screen.Entries().size()));
        screen.restoreButtons[static_cast<std::size_t>(row)].Click(false);
    } else if (action == "exportGame") {
        screen.exportButton.Click(false);
    } else if (action == "importGame") {
        // This clipboard is the one StartGame hands to the game, so filling it stands for a player
        // copying text elsewhere. Without "text" the import works on what the clipboard already
        // holds.
        if (step.Has("text")) clipboard.text = step.Text("text");
        screen.importButton.Click(false);
    } else {
        screen.closeButton.Click(false);
    }
}

} // namespace

// Reads the settings out of the script before any member is set up and passes them on. The script
// itself is not kept, so Run has to be given it again.
ScriptRunner::ScriptRunner(const Setting& setting_, const MineLayout& layout_, const Json& script,
                           const mission::Configuration* missionConfiguration_, const SkinCatalogue* skins_,
                           const ShopCatalogue* shop_, const PlatformSettings* platform_)
    : ScriptRunner(setting_, layout_, ReadScriptSettings(script), missionConfiguration_, skins_, shop_, platform_) {}

// Takes the settings ready-made, for a caller that has no script to read them from. No game is
// made here; that waits for StartGame. A null platform_ gives default platform settings.
ScriptRunner::ScriptRunner(const Setting& setting_, const MineLayout& layout_, const ScriptSettings& settings,
                           const mission::Configuration* missionConfiguration_, const SkinCatalogue* skins_,
                           const ShopCatalogue* shop_, const PlatformSettings* platform_)
    : setting(setting_), layout(layout_), missionConfiguration(missionConfiguration_), skins(skins_),
      shopCatalogue(shop_), random(settings.seed), clock(settings.clock), fps(settings.fps),
      tutorial(settings.tutorial), adSettings(settings.ads), serverTime(settings.serverTime),
      platformSettings(platform_ ? *platform_ : PlatformSettings{}) {
    // The time server's answer is put in place before a game exists, so that a request made during
    // its start already finds it.
    AnswerServerTime();
}

ScriptRunner::~ScriptRunner() {
    // The game goes first: closing, it still schedules its reminders and writes to the store,
    // which are the runner's and go after it.
    app.reset();
}

// Steps run in order until one throws; the effects of the steps before it stay in the game and the
// prints made so far stay in the runner. "First" means the first step of this call.
Json ScriptRunner::Run(const Json& script) {
    const Json& steps = ScriptSteps(script);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ScriptStep step(steps[i], i);
        Perform(step, i == 0);
    }
    return prints;
}

// The game is made to quit before the store is read because closing still writes to it. The flag
// keeps a game that a step has already ended from being told to quit twice. With no game started
// the text is what the store holds, or empty.
std::string ScriptRunner::CloseAndStoredText() {
    if (app && !quit) {
        app->Quit();
        quit = true;
    }
    return store.GetText(Database::kDefaultDataName, "");
}

// Starts the game if no step has done so yet. The reference belongs to the runner and ends with
// it.
GameApp& ScriptRunner::Game() {
    StartGame();
    return *app;
}

// Works only before the game exists: afterwards the call does nothing and the text is dropped. The
// text goes into the store ahead of StartGame, so the game starts with it in place; unlike the
// "load" step, it is not parsed here first.
void ScriptRunner::StartFrom(const std::string& savedText) {
    if (app) return;
    store.SetText(Database::kDefaultDataName, savedText);
    StartGame();
}

void ScriptRunner::StartGame() {
    // Steps call this freely, since a second call does nothing. A game that has quit still counts
    // as started: app stays set, so no new game begins after "quit".
    if (app) return;
    // Written before the game is constructed, so that the setting is already there when the game
    // looks at its store.
    store.SetInt("Tutorial", tutorial);
    app = std::make_unique<GameApp>(GameApp::Services{clock,
                                                      store,
                                                      random,
                                                      &request,
                                                      audio,
                                                      &analytics,
                                                      &adSettings,
                                                      kScriptTimeServer,
                                                      skins,
                                                      shopCatalogue,
                                                      &reminders,
                                                      [this](const std::string& url) {
                                                          // Nothing is opened: the address is kept for the
                                                          // print step's rating section, and true tells the
                                                          // game that the opening worked.
                                                          openedUrls.push_back(url);
                                                          return true;
                                                      },
                                                      &platformSettings,
                                                      {},
                                                      &clipboard,
                                                      eventConfiguration},
                                    setting, layout);
    // Set between construction and Start, because the sign-in at the start already asks for this
    // answer.
    app->Facades().games.signInAnswer = signInAnswer;
    // Without the mission balance a started mission is dropped and the main mine opens.
    if (missionConfiguration) mission::RegisterScene(*app, *missionConfiguration, layout);
    // The event mine needs the mission configuration as well as its own, so either one missing
    // leaves it out. Both scenes are registered before Start, in time for a save that leads
    // straight into one of them.
    if (missionConfiguration && eventConfiguration)
        event::RegisterScene(*app, *missionConfiguration, layout, *eventConfiguration);
    // The loop after this stops at a mine or after fps * 60 frames, which at 30 frames a second is
    // 1800, a minute of game time. The limit keeps a start-up that does not reach a mine from
    // hanging the script; Mine then reports the scene it is stuck in.
    app->Start();
    // The start-up scene fills its bar; play it out until a mine is up: the main mine, or the
    // mission mine when the save has a mission started.
    for (int frame = 0; frame < static_cast<int>(fps * 60) && app->SceneName() != GameScene::sceneName &&
                        app->SceneName() != mission::Scene::sceneName;
         ++frame)
        Frame();
}

void ScriptRunner::Frame() {
    // The game takes its step before the clock moves, so a frame sees the time at which it began.
    // Both use the same length, 0.05 seconds at 20 frames a second, which keeps play time and
    // clock time together.
    app->Step(1.0 / fps);
    clock.Advance(1.0 / fps);
}

// Plays one frame at most, so the step ends with the start-up scene in place and a later "advance"
// has to play it out. FollowSceneChange differs in that it plays until the main mine is back.
void ScriptRunner::SceneChangeFrame() {
    // The start-up scene takes over on the next frame; a change refused (a store that failed)
    // keeps the mine, which says why.
    if (!app->Scenes().PendingName().empty()) Frame();
}

// The gate nearly all steps pass: it starts the game if needed, refuses one that has quit and
// throws when no mine is up, so the result is not null. The adapter only refers to the game's
// mine, which is why callers may keep a button or manager reached through it after the adapter
// itself is gone.
std::unique_ptr<ScriptMine> ScriptRunner::Mine(const ScriptStep& step) {
    StartGame();
    if (quit) step.Fail("the game has quit");
    auto mine = ScriptMine::Of(*app);
    if (!mine) step.Fail(fmt::format("no mine is running (scene \"{}\")", app->SceneName()));
    return mine;
}

// Besides giving the controller, this is used as a guard: once it returns, the current scene is
// the main mine and may be cast to GameScene. "what" opens the refusal, as in "the shop is not in
// the mission mine".
Controller& ScriptRunner::MainMine(const ScriptStep& step, std::string_view what) {
    const auto mine = Mine(step);
    Controller* controller = app->MainController();
    if (!controller) step.Fail(fmt::format("{} is not in {}", what, mine->Name()));
    return *controller;
}

std::unique_ptr<ScriptMine> ScriptRunner::OfflineMine(const ScriptStep& step, std::string_view what) {
    auto mine = Mine(step);
    // The daily mission mine earns nothing while it is away; the main mine and the event mine do.
    if (!app->MainController() && app->SceneName() != event::MineRun::sceneName)
        step.Fail(fmt::format("{} is not in {}", what, mine->Name()));
    return mine;
}

// Judges by the type of the current scene and not by its name, so a scene derived from the mission
// scene is accepted too.
mission::Scene& ScriptRunner::MissionMine(const ScriptStep& step, std::string_view what) {
    const auto mine = Mine(step);
    auto* scene = dynamic_cast<mission::Scene*>(app->Scenes().Current());
    if (!scene) step.Fail(fmt::format("{} is not in {}: it is the mission mine's", what, mine->Name()));
    return *scene;
}

// One chain of exact comparisons picks the branch. The grouped helpers compare the action again,
// so a new action has to be added to the chain, to the helper that handles it and to the list in
// the last message.
void ScriptRunner::Perform(const ScriptStep& step, bool first) {
    const auto& action = step.Action();
    if (action == "newGame" || action == "load") {
        // Once a game exists StartGame does nothing, so a later "load" could not take effect; it
        // is refused and not silently ignored.
        if (!first) step.Fail("a game is started or loaded by the first step only");
        if (action == "load") {
            auto text = ReadFile(step.Text("file"));
            try {
                // The parsed result is dropped: this call only finds out whether the text can be
                // read, so that a bad file is reported with its step. What goes into the store is
                // the text as it was in the file.
                Database::FromText(text);
            } catch (const engine::JsonError& e) {
                step.Fail(fmt::format("{} is not a saved game: {}", step.Text("file"), e.what()));
            }
            store.SetText(Database::kDefaultDataName, text);
        }
        StartGame();
    } else if (action == "tap") {
        GUIButton& button = StationButton(step, *Mine(step));
        // A tap sends the whole sequence of a touch, press, release and click, in that order. The
        // other steps send the click alone.
        button.Press(false);
        button.Release();
        button.Click(false);
    } else if (action == "unlockShaft") {
        Mine(step)->UnlockShaft();
    } else if (action == "assignManager" || action == "unassignManager") {
        Assign(step, *Mine(step), action == "assignManager");
    } else if (action == "hire" || action == "hireByVideo") {
        Hire(step, *Mine(step), action == "hireByVideo");
    } else if (action == "assign" || action == "unassign" || action == "sell") {
        Roster(step, *Mine(step));
    } else if (action == "sellByVideo") {
        Manager& manager = Mine(step)->GetManager();
        // The video button belongs to the question that "sell" brings up, so that step has to come
        // first; otherwise there would be no manager chosen for the sale.
        if (!manager.confirmPopup.active)
            step.Fail(R"(no sale is being confirmed; {"do": "sell", "manager": K} asks first)");
        manager.confirm.videoButton.Click(false);
    } else if (action == "skill") {
        FireSkill(step, *Mine(step));
    } else if (action == "payBarrier" || action == "barrierVideo" || action == "skipBarrier" ||
               action == "openBarrier") {
        const auto mine = Mine(step);
        // The main mine's barriers can be skipped for super cash, which the true passes on. In the
        // other mines the skip is refused inside Barrier.
        if (Controller* controller = app->MainController()) {
            Barrier(step, StandingFence(*controller), controller->GetCash(), true);
        } else {
            mission::Controller& side = MissionMine(step, "a barrier to clear").controller;
            // A mine built without barriers gets its own message here. Letting it reach Barrier
            // would give the complaint that no barrier stands in the way now, as if one might come
            // later.
            if (side.fenceGroup.empty()) step.Fail(fmt::format("a barrier to clear is not in {}", mine->Name()));
            Barrier(step, StandingFence(side), side.GetCash(), false);
        }
    } else if (action == "collect" || action == "collectDouble") {
        Collect(step, OfflineMine(step, "the offline cash")->GetGraphic());
    } else if (action == "giveItem") {
        GiveItem(step, MainMine(step, "the inventory"));
    } else if (action == "useItem") {
        UseItem(step, MainMine(step, "the inventory"));
    } else if (action == "boostVideo") {
        BoostVideo(step, *Mine(step));
    } else if (action == "advance") {
        // Any scene plays on: the start-up scene after a mission's start, say.
        StartGame();
        if (quit) step.Fail("the game has quit");
        // The rate applies to this step alone; the runner's own fps stays as it was for the next
        // one. The lower bound also keeps the division below from making very long frames.
        double stepFps = step.Number("fps", fps);
        if (stepFps < 1 || stepFps > 1000) step.Fail("\"fps\" must be from 1 to 1000");
        // Rounded and bounded while still a double: a huge "seconds" must not reach the cast.
        const double frameCount = std::round(step.Number("seconds") * stepFps);
        if (frameCount > kMaxAdvanceFrames)
            step.Fail(fmt::format("\"seconds\" at {} frames a second makes {} frames; a step plays at most {}", stepFps,
                                  frameCount, kMaxAdvanceFrames));
        const auto frames = static_cast<long>(frameCount);
        // The scene's waits and walks are worked out ahead and sleep until due: the same frames,
        // times and positions, without checking each of them every frame.
        engine::Scheduler* planned = nullptr;
        // There may be no current scene for a moment during a change, in which case this gives
        // null and planning is simply off.
        auto current = [this]() -> engine::Scheduler* {
            engine::Scene* scene = app->Scenes().Current();
            return scene ? &scene->GetScheduler() : nullptr;
        };
        for (long i = 0; i < frames; ++i) {
            // The scene can change in the middle of the step, so the scheduler is looked up before
            // each frame and a new one is switched over when it differs from the last. With
            // planAhead off both pointers stay null and the body is not entered.
            if (engine::Scheduler* now = planAhead ? current() : nullptr; now != planned) {
                if (now) now->PlanAhead(true);
                planned = now;
            }
            app->Step(1.0 / stepFps);
            clock.Advance(1.0 / stepFps);
        }
        // The scheduler is switched back only if it still belongs to the current scene. After a
        // change on the last frame the old scene may be gone, and the remembered pointer must not
        // be followed; comparing it does no harm.
        if (planned && planned == current()) planned->PlanAhead(false);
    } else if (action == "pause" || action == "resume") {
        // Called for its checks alone: a game that has quit or has no mine up is refused before
        // the app is told to pause.
        Mine(step);
        app->Pause(action == "pause");
    } else if (action == "wait") {
        const double seconds = step.Number("seconds");
        if (seconds > kMaxWaitSeconds)
            step.Fail(fmt::format("\"seconds\" may be at most {} (a hundred years)", kMaxWaitSeconds));
        // Only the clock moves; the game takes no step. Between "pause" and "resume" this is a
        // time away: a wait of 3600 makes the game come back an hour later.
        clock.Advance(seconds);
    } else if (action == "print") {
        if (prints.size() >= kMaxPrints) step.Fail(fmt::format("a script prints at most {} times", kMaxPrints));
        // Calls StartGame and not Mine, so a print also works during the start-up scene and after
        // "quit", when the final state can still be read.
        StartGame();
        auto state = MineStateJson(*app);
        // This is the number of the print, counted from 0, not the position of the step in the
        // script. The first print carries 0 wherever it stands.
        state["step"] = prints.size();
        state["clock"] = clock.Now().ToText();
        state["video"] = VideoJson();
        Json events = Json::array();
        // Each print lists the events recorded since the one before. If 5 were printed already and
        // 8 are recorded, those at indexes 5, 6 and 7 are listed and the next print begins at 8.
        for (std::size_t i = printedEvents; i < analytics.events.size(); ++i) {
            Json parameters = Json::object();
            for (const auto& [name, value] : analytics.events[i].parameters)
                parameters[name] = value;
            events.push_back(Json{{"name", analytics.events[i].name}, {"parameters", parameters}});
        }
        printedEvents = analytics.events.size();
        state["analytics"] = std::move(events);
        state["reminders"] = RemindersJson(reminders);
        state["rating"] = RatingJson(*app, store, openedUrls);
        state["leaderboard"] = LeaderboardJson(*app);
        state["moreGames"] = MoreGamesJson(*app);
        prints.push_back(std::move(state));
    } else if (action == "quit") {
        StartGame();
        QuitGame();
    } else if (action == "open" || action == "close") {
        Popup(step, action == "open");
    } else if (action == "settings") {
        // The settings a player chooses: any of the notation and the two volumes.
        auto* scene = dynamic_cast<GameScene*>(Mine(step) ? app->Scenes().Current() : nullptr);
        if (!scene) step.Fail("the settings are changed in the main mine");
        if (step.Has("notation")) {
            const auto chosen = notation::FromName(step.Text("notation"));
            if (!chosen) step.Fail(R"("notation" must be "suffix", "scientific" or "engineering")");
            // Set before the two calls that follow, so that what they write already uses the new
            // notation. An unknown name has thrown by then and leaves the old one in place.
            scene->preferences.SetNotation(*chosen);
            scene->graphic.NotationDisplay();
            scene->controller.RewriteAmounts();
        }
        // A key that is absent leaves its volume as it was, so "musicVolume": 0 silences the music
        // and does not touch the sounds. The keys are checked and applied one after the other, the
        // music first.
        for (const char* key : {"musicVolume", "soundVolume"}) {
            if (!step.Has(key)) continue;
            const int volume = step.Whole(key, 0);
            if (volume > 100) step.Fail(fmt::format("\"{}\" must be a whole number from 0 to 100", key));
            // The key is wrapped in a string_view because comparing two character pointers with ==
            // would compare addresses and not the words.
            std::string_view(key) == "musicVolume" ? scene->sound.SetMusicVolume(volume)
                                                   : scene->sound.SetSoundVolume(volume);
        }
    } else if (action == "openMap" || action == "closeMap" || action == "selectMine" || action == "collectBar" ||
               action == "prestigeBar" || action == "unlockMine" || action == "enterMine" ||
               action == "prestigePopup" || action == "prestige") {
        WorldMapStep(step);
    } else if (action == "serverTime") {
        // Null is a meaningful value here, the server that does not answer, so a missing key has
        // to be told apart from it and is refused.
        if (!step.Has("time")) step.Fail(R"(needs "time": the time server's local time, or null for no answer)");
        try {
            serverTime = ReadServerTime(step.Object(), "time");
        } catch (const std::invalid_argument& e) {
            // The reader knows nothing of steps, so its complaint is caught and thrown again with
            // the step's number and action in front.
            step.Fail(e.what());
        }
        // Changing the stored time has no effect on the game until the request's answer is made
        // anew from it.
        AnswerServerTime();
    } else if (action == "startMission") {
        StartMission(step);
    } else if (action == "openEvent" || action == "openEventRewards" || action == "closeEventRewards" ||
               action == "closeEvent" || action == "selectEvent" || action == "claimEvent" ||
               action == "completeEventRun") {
        EventStep(step);
    } else if (action == "doubleReward" || action == "claim" || action == "exitMission" || action == "leaveMission") {
        MissionStep(step);
    } else if (action == "openShop" || action == "closeShop" || action == "buy" || action == "freeSuperCash") {
        ShopStep(step);
    } else if (action == "rate" || action == "closeRating" || action == "openLeaderboard" ||
               action == "closeLeaderboard" || action == "openMoreGames" || action == "closeMoreGames" ||
               action == "signInAnswer") {
        ServicesStep(step);
    } else if (action == "giveCash") {
        // A developer's shortcut to a late game: cash as if earned, through the one cash change.
        Mine(step)->SetCash(step.Number("amount"));
    } else if (action == "openCollectibles" || action == "collectiblesTab" || action == "unlockSkin" ||
               action == "equipSkin") {
        // The call is made for its check, not its result: in another mine the cast to GameScene&
        // on the next line would throw std::bad_cast with no word about the step.
        MainMine(step, "the collectibles");
        CollectibleStep(step, dynamic_cast<GameScene&>(*app->Scenes().Current()));
    } else if (action == "openSkillTower" || action == "buildFloor" || action == "tapFloor" ||
               action == "closeSkillTower") {
        MainMine(step, "the skill tower");
        SkillTowerStep(step, dynamic_cast<GameScene&>(*app->Scenes().Current()));
    } else if (action == "backup" || action == "openBackups" || action == "restoreBackup" || action == "exportGame" ||
               action == "importGame" || action == "closeBackups") {
        MainMine(step, "the backups");
        BackupStep(step, dynamic_cast<GameScene&>(*app->Scenes().Current()), clipboard);
    } else if (action == "openChest" || action == "buyChest" || action == "closeChest" || action == "giveCards") {
        MainMine(step, "the manager chests and cards");
        CardStep(step, dynamic_cast<GameScene&>(*app->Scenes().Current()));
    } else if (action == "openGifts" || action == "collectGift" || action == "closeGifts") {
        MainMine(step, "the daily gift calendar");
        auto& scene = dynamic_cast<GameScene&>(*app->Scenes().Current());
        // The check applies only while the calendar is closed. If it is open it is itself the
        // popup that holds the screen, and DailyGiftStep is left to judge the step.
        if (action == "openGifts" && !scene.dailyGifts.IsOpen() && scene.graphic.PopupIsShow())
            step.Fail("another popup holds the screen; the daily gift button waits");
        // The helper is not given the step and returns its complaint as text, with an empty text
        // meaning that it was done. The failure is raised here so that it carries the step's
        // number.
        const std::string problem = DailyGiftStep(action, scene.dailyGifts);
        if (!problem.empty()) step.Fail(problem);
    } else if (action == "tapPiglet" || action == "piglet") {
        Controller& controller = MainMine(step, "the piglet");
        // "choice" is read for "piglet" alone, so "tapPiglet" does not have to give one.
        const std::string choice = action == "piglet" ? step.Text("choice") : std::string();
        const std::string problem = PigletStep(action, choice, controller.GetPigletGift());
        if (!problem.empty()) step.Fail(problem);
    } else if (action == "recollect") {
        const auto mine = OfflineMine(step, "the collect-again offer");
        // OfflineMine has let through only the main mine and the event mine, so a scene that
        // passes this cast is the event mine. Both scenes have an offer of their own, and the next
        // line picks the right one.
        auto* event = dynamic_cast<mission::Scene*>(app->Scenes().Current());
        Recollect& recollect = event ? event->recollect : dynamic_cast<GameScene&>(*app->Scenes().Current()).recollect;
        if (!recollect.Offered())
            step.Fail("no collect-again offer runs; offline cash collected without doubling makes one");
        // The offer's button opens its popup, whose video button asks for the video.
        if (!recollect.PopupShown()) recollect.recollectButton.Click(false);
        recollect.videoButton.Click(false);
    } else if (action == "back") {
        Mine(step)->BackKey();
    } else if (action == "step") {
        const auto mine = Mine(step);
        // 0 is a valid choice, as many levels as the cash buys, so the fallback has to be another
        // number for a missing "value" to be refused.
        const int value = step.Whole("value", -1);
        if (value != 1 && value != 10 && value != 50 && value != 0)
            step.Fail("needs \"value\": 1, 10, 50 or 0 (as many levels as the cash buys)");
        UpgradeFlow& upgrades = mine->Upgrades();
        upgrades.SetStep(OpenStation(step, upgrades), value);
    } else if (action == "upgrade") {
        UpgradeFlow& upgrades = Mine(step)->Upgrades();
        // How many levels are bought depends on the step size set earlier for that station; the
        // action itself names neither.
        upgrades.Buy(OpenStation(step, upgrades));
    } else if (action == "unlockShaftSuperCash") {
        MainMine(step, "the marker's super cash button").UnlockMineShaftWithSuperCash();
    } else if (action == "confirm") {
        Answer(step, *Mine(step), [this] { QuitGame(); });
    } else if (action == "supportUs") {
        MainMine(step, "the support button").GetGraphic().SupportUsAds();
    } else if (action == "watchVideo" || action == "closeVideo") {
        Mine(step);
        MyAdvertisement& ads = app->Platform().advertisement;
        // A false result means that there was no video to end or close, which is reported, so a
        // script does not go on as if a reward had been earned.
        const bool shown = action == "watchVideo" ? ads.WatchToEnd() : ads.CloseEarly();
        if (!shown) step.Fail(R"(no video is on screen; a step such as {"do": "boostVideo"} asks for one)");
    } else {
        step.Fail(
            "unknown action; use newGame, load, tap, unlockShaft, unlockShaftSuperCash, assignManager, "
            "unassignManager, hire, hireByVideo, assign, unassign, sell, sellByVideo, skill, payBarrier, "
            "barrierVideo, skipBarrier, openBarrier, collect, collectDouble, giveItem, useItem, boostVideo, open, "
            "close, back, step, upgrade, confirm, supportUs, watchVideo, closeVideo, openMap, closeMap, "
            "selectMine, collectBar, prestigeBar, unlockMine, enterMine, prestigePopup, prestige, startMission, "
            "doubleReward, claim, exitMission, leaveMission, serverTime, openShop, closeShop, buy, freeSuperCash, "
            "giveCash, recollect, openGifts, collectGift, closeGifts, tapPiglet, piglet, openChest, buyChest, "
            "closeChest, "
            "giveCards, openCollectibles, collectiblesTab, unlockSkin, equipSkin, openSkillTower, buildFloor, "
            "tapFloor, closeSkillTower, rate, closeRating, openLeaderboard, closeLeaderboard, openMoreGames, "
            "closeMoreGames, signInAnswer, openEvent, openEventRewards, closeEventRewards, closeEvent, selectEvent, "
            "claimEvent, completeEventRun, advance, pause, wait, resume, "
            "print or quit");
    }
}

// ---- The rating, the leaderboard and the more-games popup ---------------------------------

void ScriptRunner::ServicesStep(const ScriptStep& step) {
    // "signInAnswer" returns before MainMine is reached, because that would start the game and the
    // answer would come too late for the sign-in at the start. The other actions need the main
    // mine's screen.
    const auto& action = step.Action();
    if (action == "signInAnswer") {
        // Before the game starts it answers the sign-in at the start too.
        signInAnswer = step.Flag("answer");
        if (app) app->Facades().games.signInAnswer = signInAnswer;
        return;
    }
    MainMine(step, "the main screen's services");
    auto& scene = dynamic_cast<GameScene&>(*app->Scenes().Current());
    if (action == "rate") {
        if (!scene.rating.IsOpen())
            step.Fail(
                "the rating popup is not open; it opens when the fifth shaft is built, until the player has rated");
        const int stars = step.Whole("stars", 0);
        // Stars count from 1 in a script and from 0 in the popup, so 5 stars clicks the element at
        // index 4. A missing "stars" reads as 0 and is refused here, which keeps the subtraction
        // below from going under zero.
        if (stars < 1 || stars > Rating::kStars) step.Fail("needs \"stars\": 1 to 5");
        GUIButton& star = scene.rating.stars[static_cast<std::size_t>(stars - 1)].button;
        if (!star.IsInteractable()) step.Fail("the popup has been rated already: its stars take no more taps");
        star.Click(false);
    } else if (action == "closeRating") {
        if (!scene.rating.IsOpen()) step.Fail("the rating popup is not open");
        scene.rating.closeButton.Click(false);
    } else if (action == "openLeaderboard") {
        app->Facades().leaderboard.ShowLeaderBoard();
    } else if (action == "closeLeaderboard") {
        if (!app->Facades().games.ShownLeaderboard()) step.Fail("the leaderboard screen is not open");
        app->Facades().games.CloseScreen();
    } else if (action == "openMoreGames") {
        scene.moreGame.moreGameButton.Click(false);
    } else if (action == "closeMoreGames") {
        if (!scene.moreGame.IsOpen()) step.Fail("the more-games popup is not open");
        scene.moreGame.closeButton.Click(false);
    }
}

void ScriptRunner::QuitGame() {
    // The script's game ends as the application would.
    app->Quit();
    // The app is kept and only marked as ended: Mine refuses further steps, while print and
    // CloseAndStoredText can still read what is left.
    quit = true;
}

void ScriptRunner::Popup(const ScriptStep& step, bool open) {
    const auto mine = Mine(step);
    // "close" without a name shuts whatever is open. "open" without one goes on to the line that
    // reads the name and fails there, since there is no popup to assume.
    if (!open && !step.Has("popup")) {
        mine->CloseAllPopup();
        return;
    }
    const std::string popup = step.Text("popup");
    UpgradeFlow& upgrades = mine->Upgrades();
    if (popup == "mineShaft") {
        // "floor" is read only when opening. Closing goes by the kind of station, so a shaft's
        // popup closes without the step saying which shaft it belongs to.
        open ? upgrades.Show(ShaftAt(step, *mine, step.Whole("floor", 0))) : upgrades.Close(Position::MineShaft);
    } else if (popup == "elevator") {
        open ? upgrades.Show(mine->GetElevator()) : upgrades.Close(Position::Elevator);
    } else if (popup == "warehouse") {
        open ? upgrades.Show(mine->GetWarehouse()) : upgrades.Close(Position::Warehouse);
    } else if (popup == "settings") {
        mine->GetGraphic().ShowPopup(open, GraphicGame::Dialog::Setting);
    } else if (popup == "statistics") {
        auto* scene = dynamic_cast<GameScene*>(app->Scenes().Current());
        if (!scene) step.Fail("the statistics are the main mine's");
        open ? scene->statistics.Open() : scene->statistics.Close();
    } else if (popup == "boost") {
        open ? mine->GetBoost().OpenBoostPopup() : mine->GetBoost().CloseBoostPopup();
    } else if (popup == "inventory") {
        Controller& controller = MainMine(step, "the inventory");
        open ? controller.InventoryDisplay() : controller.CloseInventoryPopup();
    } else if (popup == "worldMap") {
        WorldMap& map = WorldMapOf(step);
        open ? map.OpenWorldMap() : map.CloseWorldMap();
    } else if (popup == "dailyMission") {
        DailyMission& mission = DailyMissionOf(step);
        // Opening and closing go through the popup's own buttons. For opening, the button must be
        // shown first, as the game holds it back until missions are unlocked and the time is
        // known.
        if (!open) {
            mission.closeButton.Click(false);
        } else if (!mission.dailyMissionButton.active) {
            step.Fail("the daily mission button is not shown: missions unlock with the first barrier opened or six "
                      "shafts, and the button waits for the time server's answer (\"serverTime\", then advance)");
        } else {
            mission.openButton.Click(false);
        }
    } else if (popup == "manager") {
        if (open) {
            // The station is needed only for opening; closing works on the one manager popup,
            // whichever station it was opened for.
            const Position position = StationOf(step);
            OpenManagerPopup(step, *mine, position, position == Position::MineShaft ? step.Whole("floor", 0) : 0);
        } else {
            mine->GetManager().CloseManagerPopup();
        }
    } else {
        step.Fail(fmt::format(R"("popup" must be {}, not "{}")", kPopups, popup));
    }
}

// ---- The world map, through its buttons -------------------------------------------------

WorldMap& ScriptRunner::WorldMapOf(const ScriptStep& step) {
    // MainMine vouches for the scene, so the cast that follows cannot fail. The map belongs to
    // that scene and must be fetched again after a scene change.
    MainMine(step, "the world map");
    return dynamic_cast<GameScene&>(*app->Scenes().Current()).worldMap;
}

void ScriptRunner::WorldMapStep(const ScriptStep& step) {
    const std::string& action = step.Action();
    WorldMap& map = WorldMapOf(step);
    // Reads the mine's index for the actions that name one. A missing key is refused and not taken
    // as 0, which would mean Gold. Only the upper end is tested, since Whole has turned negative
    // numbers away.
    auto mine = [&step] {
        if (!step.Has("mine")) step.Fail("needs \"mine\": 0 (Gold), 1 (Diamond) or 2 (Ruby)");
        const int index = step.Whole("mine", 0);
        if (index >= static_cast<int>(WorldMap::kMineCount)) step.Fail("\"mine\" must be 0, 1 or 2");
        return static_cast<std::size_t>(index);
    };
    auto needsMap = [&] {
        if (!map.IsOpen()) step.Fail(R"(the world map is not open; open it with {"do": "openMap"})");
    };
    if (action == "openMap") {
        map.openButton.Click(false);
    } else if (action == "closeMap") {
        needsMap();
        map.closeButton.Click(false);
    } else if (action == "selectMine") {
        needsMap();
        map.SelectMine(static_cast<std::int32_t>(mine()));
    } else if (action == "collectBar") {
        needsMap();
        map.collectBarButton.Click(false);
    } else if (action == "prestigeBar") {
        needsMap();
        map.prestigeBarButton.Click(false);
    } else if (action == "unlockMine" || action == "enterMine") {
        needsMap();
        const std::size_t index = mine();
        WorldMap::MinePath& path = map.minePaths[index];
        if (action == "unlockMine") {
            // The unlock part of the path is shown for the next mine in line only, so a mine
            // already owned and one further on are refused alike.
            if (!path.unlock.active) step.Fail(fmt::format("mine {} is not the next one to unlock", index));
            path.unlockButton.Click(false);
        } else {
            if (!path.mine.active) step.Fail(fmt::format("mine {} is not unlocked", index));
            path.enterButton.Click(false);
        }
        // Called after either click, whether or not the game accepted it. If no change was asked
        // for, nothing is pending and the scene is still "Game", so no frame is played.
        FollowSceneChange();
    } else if (action == "prestigePopup") {
        needsMap();
        const std::size_t index = mine();
        WorldMap::PrestigeRow& row = map.mineItems[index];
        if (!row.row.active) step.Fail(fmt::format("mine {} is not unlocked", index));
        if (!row.prestigeButton.IsInteractable())
            step.Fail(fmt::format("mine {} has had its last prestige (Max)", index));
        row.prestigeButton.Click(false);
    } else if (action == "prestige") {
        if (!map.prestige.active)
            step.Fail(R"(no prestige popup is open; open one with {"do": "prestigePopup", "mine": 0})");
        map.prestigePopup.applyButton.Click(false);
        FollowSceneChange();
    }
}

// Both halves of the loop's condition are needed. Right after the click the old mine is still
// current and only the pending name shows the change; once the start-up scene has taken over, only
// the scene's name does. The limit is fps * 60 frames, 3600 at 60 frames a second.
void ScriptRunner::FollowSceneChange() {
    // The start-up scene rebuilds the mine; play it out until the mine is up again.
    for (int frame = 0;
         frame < static_cast<int>(fps * 60) && (!app->Scenes().PendingName().empty() || app->SceneName() != "Game");
         ++frame)
        Frame();
}

// ---- The shop, through its buttons --------------------------------------------------------

void ScriptRunner::ShopStep(const ScriptStep& step) {
    const std::string& action = step.Action();
    MainMine(step, "the shop");
    Shop& shop = dynamic_cast<GameScene&>(*app->Scenes().Current()).shop;
    // Without its catalogue the shop has no booths to open or buy from, so this is tested before
    // any action.
    if (!shop.Stocked()) step.Fail("the shop is not stocked: the game runs without its shop file");
    if (action == "openShop") {
        if (!shop.shopButtonView.active) step.Fail("the shop button is not shown");
        shop.shopButton.Click(false);
        return;
    }
    if (!shop.IsOpen()) step.Fail(R"(the shop is not open; {"do": "openShop"} opens it)");
    if (action == "closeShop") {
        shop.closeButton.Click(false);
    } else if (action == "freeSuperCash") {
        if (!shop.superCashAds.watchAdsButton.IsInteractable())
            step.Fail(
                fmt::format("every video of the window is watched; the booth waits {}s more", shop.WaitRemaining()));
        // The booth answers for itself: it pays, asks for a video (watchVideo, then advance) or says
        // there is none.
        shop.superCashAds.watchAdsButton.Click(false);
    } else {
        // What is left here is "buy". The product may be given as an index or a name, so the raw
        // JSON value is passed on and not read as a text or a number.
        if (!step.Has("product"))
            step.Fail(R"(needs "product": a booth's index in shop.products or its name, such as "Boost2_3600")");
        // The booth found holds either a product or a chest. The product is looked at first, and
        // the chest is read only when there is none, which picks the list the button is taken
        // from.
        const auto booth = FindShopBooth(shop, step.Object().at("product"));
        if (!booth)
            step.Fail(fmt::format("the shop sells no product {}; shop.products lists them",
                                  step.Object().at("product").dump()));
        // A product asks first (confirm), or says the super cash is short.
        GUIButton& button = booth->product ? shop.superCashBooth[*booth->product].button
                                           : shop.chestBooth[static_cast<std::size_t>(*booth->chest)].button;
        button.Click(false);
    }
}

// ---- The daily mission, through its buttons ---------------------------------------------

DailyMission& ScriptRunner::DailyMissionOf(const ScriptStep& step) {
    MainMine(step, "the daily mission popup");
    return dynamic_cast<GameScene&>(*app->Scenes().Current()).dailyMission;
}

void ScriptRunner::StartMission(const ScriptStep& step) {
    DailyMission& mission = DailyMissionOf(step);
    if (!mission.IsOpen())
        step.Fail(R"(the daily mission popup is not open; {"do": "open", "popup": "dailyMission"} opens it)");
    if (!step.Has("mission")) step.Fail("needs \"mission\": 0 (Beginner), 1 (Intermediate) or 2 (Advanced)");
    const int index = step.Whole("mission", 0);
    if (index >= static_cast<int>(DailyMission::kMissionCount)) step.Fail("\"mission\" must be 0, 1 or 2");
    DailyMission::MissionElement& row = mission.missionElement[static_cast<std::size_t>(index)];
    // The notice on the row marks a locked mission. The count in the message is the index plus
    // one: Intermediate, index 1, needs 2 owned mines.
    if (row.notification.active)
        step.Fail(fmt::format("the {} mission is locked: it needs {} owned mines",
                              enums::Name(static_cast<MissionTYPE>(index)), index + 1));
    // Tested after the lock, so that a locked mission is not reported as done for today.
    if (!row.startButton.IsInteractable()) step.Fail("today's daily mission is done; a new one comes tomorrow");
    row.startButton.Click(false);
    // The start-up scene takes over once the game is stored.
    SceneChangeFrame();
}

// ---- The mission mine's own buttons -------------------------------------------------------

void ScriptRunner::MissionStep(const ScriptStep& step) {
    const std::string& action = step.Action();
    // The two ways out are handled before the completion check, since a mission can be left
    // unfinished. "exitMission" only brings up the question and "leaveMission" answers it, so a
    // script needs both.
    if (action == "exitMission" || action == "leaveMission") {
        mission::Graphic& screen = MissionMine(step, "the way out of a mission").missionGraphic;
        if (action == "exitMission") {
            screen.exitButton.Click(false);
            return;
        }
        if (!screen.IsShown(mission::Graphic::Dialog::Exit))
            step.Fail(R"(the question whether to leave is not open; {"do": "exitMission"} asks it)");
        const bool leave = step.Flag("answer");
        (leave ? screen.exitPopup.leaveButton : screen.exitPopup.stayButton).Click(false);
        // Staying closes the question and changes no scene, so a frame is played only when
        // leaving.
        if (leave) SceneChangeFrame();
        return;
    }
    mission::Scene& scene = MissionMine(step, "the completion popup");
    mission::Graphic::CompletePopup& popup = scene.missionGraphic.completePopup;
    if (!scene.missionGraphic.IsShown(mission::Graphic::Dialog::Complete))
        step.Fail(fmt::format("the mission is not complete: {} of its {} shafts are at the top level",
                              scene.controller.CurrentUnlocked(), scene.controller.UnlockCondition()));
    if (action == "doubleReward") {
        // The double button goes away once the reward is doubled, and its absence is how a second
        // doubling is recognised.
        if (!popup.doubleButtonView.active) step.Fail(R"(the reward is doubled already; {"do": "claim"} takes it)");
        // The video answers for itself: it plays (watchVideo ends it) or the game says there is none.
        popup.doubleButton.Click(false);
        return;
    }
    popup.claimButton.Click(false);
    // Claiming ends the mission, so the change of scene is carried out within this step and the
    // next one already meets the start-up scene.
    SceneChangeFrame();
}

void ScriptRunner::EventStep(const ScriptStep& step) {
    MainMine(step, "the event popup");
    auto* scene = dynamic_cast<GameScene*>(app->Scenes().Current());
    event::EventController& events = scene->eventController;
    // A game started without event settings has nothing for these actions to work on, and the last
    // branch reads the configuration through this pointer.
    if (!events.GetConfiguration()) step.Fail("the game has no event file");
    const auto& action = step.Action();
    if (action == "openEvent") {
        events.EventPopupDisplay();
    } else if (action == "openEventRewards") {
        events.RewardPopupDisplay();
    } else if (action == "closeEventRewards") {
        events.CloseEventRewardPopup();
    } else if (action == "closeEvent") {
        events.CloseAllPopup();
    } else if (action == "selectEvent") {
        // A refused choice leaves the popup as it was; the print shows why nothing moved.
        events.SelectEventMine(step.Whole("mission", 0));
        // Plays a frame only if the choice was accepted and a scene is pending, so a refused
        // choice costs no game time.
        SceneChangeFrame();
    } else if (action == "claimEvent") {
        events.ClaimReward(step.Whole("reward", 0));
    } else {
        // Until the event mine plays its runs, the script ends the run under way as the mine would.
        if (!events.Data().onGoing) step.Fail("no event run is under way; choose one with selectEvent");
        // The run is completed in the event database first, and the two calls after it let the
        // controller take notice of the result. The runner's seeded random is passed in, so the
        // same script with the same seed draws the same outcome.
        event::CompleteRun(*app->EventDatabase(), *events.GetConfiguration(), random);
        events.NoticeCompletedRun();
        events.CheckEvent();
    }
}

// Turns the stored time into the text the game's time request will receive, or into a failure when
// no time is set. It must be called again after serverTime changes, as the answer is worked out
// here and not when the game asks. Fractions are rounded: 90.4 is sent as "90".
void ScriptRunner::AnswerServerTime() {
    using engine::TextResult;
    // Whole seconds, as the time server writes them.
    request.Answer(std::string(engine::kServerTimeQuery),
                   serverTime ? TextResult::Success(fmt::format("{:.0f}", UnixSecondsOfLocal(*serverTime)))
                              : TextResult::Failure("the script's time server does not answer"));
}

// Gives JSON null when there is no game, no video or one that has stopped playing, so the "video"
// key is present in each print and a reader can test it for null.
Json ScriptRunner::VideoJson() {
    const VideoPlayback* video = app ? app->Platform().advertisement.Playback() : nullptr;
    if (!video || !video->IsPlaying()) return nullptr;
    return Json{{"network", std::string(video->SourceName())}, {"secondsLeft", video->SecondsLeft()}};
}

} // namespace cli
