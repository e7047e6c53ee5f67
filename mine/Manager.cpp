/*
 * Hires, seats, unseats and sells a mine's managers, and builds the popups and skill texts that
 * show them. The roster, the stations and the popup rows all refer to the same Profile objects, so
 * a change of seat has to keep the assign flag, the station and the row lists in step. Opening a
 * manager popup records which station it serves, and hiring or assigning reads that back. A
 * video's reward may arrive after the popup has changed, so those paths carry their target with
 * them. Bind has to come first, since the actions return without effect while there is no
 * controller.
 */
#include "mine/Manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/ManagerCards.h"
#include "core/Rounding.h"
#include "core/Setting.h"
#include "core/Utilities.h"
#include "engine/KeyValueStore.h"
#include "features/SkillBuilder.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/OverviewItem.h"
#include "mine/ProfileItem.h"
#include "mine/RosterHost.h"
#include "mine/Warehouse.h"
#include "services/Tracking.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"
#include "ui/Tutorial.h"

namespace {

// The tutorial waits at this step for the first elevator manager, and completes the next one.
constexpr std::int32_t kTutorialHireStep = 6;
constexpr std::int32_t kTutorialHireDone = 7;

// An empty station gives a null profile and is never ready; a manager is ready only when both
// counters are exactly 0. CheckActiveAll and ActiveAllManager share this test, so the button is
// enabled by the same rule that fires the skills.
bool Ready(const std::shared_ptr<Profile>& profile) {
    return profile && profile->cooldownRemaining == 0 && profile->maintainRemaining == 0;
}

// Takes out the pointer only, since the row itself belongs to `pools`; a list that does not hold
// the item stays as it was.
void Detach(std::vector<ProfileItem*>& area, const ProfileItem* item) {
    area.erase(std::remove(area.begin(), area.end(), item), area.end());
}

// One hour of idle income: what the surplus copies of a card at the top level pay.
constexpr double kSurplusSeconds = 3600;

// A super skill's values at its card's level, in a mine that has super managers.
const Setting::SuperManagerProfile* CardValues(const RosterHost* host, const std::vector<ManagerCard>& cards,
                                               Skill skill) {
    // An unbound manager and a mine without a super manager balance both end in null here, so
    // callers need a single check.
    const Setting* balance = host ? host->SuperManagerBalance() : nullptr;
    return balance ? manager_cards::Values(*balance, cards, skill) : nullptr;
}

} // namespace

// The handlers capture `this`, so the object has to stay at the same address for as long as its
// buttons can be clicked.
Manager::Manager() {
    hireButton.onClicked.push_back([this] { HireManager(false); });
    videoHireButton.onClicked.push_back([this] { HireManagerNoJunior(); });
    closeButton.onClicked.push_back([this] { CloseManagerPopup(); });
    activeButton.onClicked.push_back([this] { ActiveAllManager(); });
    overviewCloseButton.onClicked.push_back([this] { CloseOverview(); });
    confirm.sellButton.onClicked.push_back([this] { Sell(sellFactor); });
    confirm.videoButton.onClicked.push_back([this] { WatchAdsToSellFullPrice(); });
    confirm.closeButton.onClicked.push_back([this] { CloseConfirm(); });
}

Manager::~Manager() = default;

// Keeps only the address: the host has to outlive this manager or be replaced by another Bind.
void Manager::Bind(RosterHost& value) { controller = &value; }

// ---- The manager popup ------------------------------------------------------------------------

void Manager::ManagerPropertyDisplay(MineShaft& shaft) {
    // Noted before the controller check, so the request is remembered even when no popup can open
    // yet.
    lastRequest = Request{Position::MineShaft, shaft.Property().floor};
    if (!controller) return;
    // Has to run before the flag and the target are set, because it resets both; it also frees the
    // rows that AddEntry is about to reuse.
    ClearPopup();
    mineShaftManagerDisplay = true;
    targetMineShaft = &shaft;
    if (auto profile = shaft.Profiles()) AddEntry(assignContent, profile);
    for (const auto& profile : Profiles) {
        // A manager seated on another shaft has `assign` set and is left out, so this popup offers
        // only those without a seat.
        if (profile->position == Position::MineShaft && !profile->assign) {
            cache.push_back(profile);
            AddEntry(unassignContent, profile);
        }
    }
    controller->CheckHireManager();
    managerPopup.active = true;
    ShowPopup(true, managerDialog);
}

// Follows the shaft version, but targetMineShaft stays null after ClearPopup, which makes
// HireManager pass floor 0.
void Manager::ManagerPropertyDisplay(Elevator& elevator) {
    lastRequest = Request{Position::Elevator, 0};
    if (!controller) return;
    ClearPopup();
    elevatorManagerDisplay = true;
    if (auto profile = elevator.Profiles()) AddEntry(assignContent, profile);
    for (const auto& profile : Profiles) {
        if (profile->position == Position::Elevator && !profile->assign) {
            cache.push_back(profile);
            AddEntry(unassignContent, profile);
        }
    }
    controller->CheckHireManager();
    managerPopup.active = true;
    ShowPopup(true, managerDialog);
}

void Manager::ManagerPropertyDisplay(Warehouse& warehouse) {
    lastRequest = Request{Position::Warehouse, 0};
    if (!controller) return;
    ClearPopup();
    // OpenPosition tells the popups apart by these flags, so just one may be up; ClearPopup has
    // lowered the others.
    warehouseManagerDisplay = true;
    if (auto profile = warehouse.Profiles()) AddEntry(assignContent, profile);
    for (const auto& profile : Profiles) {
        if (profile->position == Position::Warehouse && !profile->assign) {
            cache.push_back(profile);
            AddEntry(unassignContent, profile);
        }
    }
    controller->CheckHireManager();
    managerPopup.active = true;
    ShowPopup(true, managerDialog);
}

// Shows `profile` in a row at the top of `area`, taking the first hidden row of the pool and
// creating one only when all are in use. Adding A, B and C in turn therefore lists them as C, B,
// A.
void Manager::AddEntry(std::vector<ProfileItem*>& area, const std::shared_ptr<Profile>& profile) {
    ProfileItem* item = nullptr;
    for (const auto& pooled : pools) {
        if (!pooled->transform.active) {
            item = pooled.get();
            break;
        }
    }
    if (!item) {
        pools.push_back(std::make_unique<ProfileItem>(*this));
        item = pools.back().get();
    }
    item->transform.active = true;
    // A row hidden by Assign or Sell stays in its old list until it is reused. Without these calls
    // the same row could stand in two lists, or twice in one.
    Detach(assignContent, item);
    Detach(unassignContent, item);
    Detach(profileItemPool, item);
    area.insert(area.begin(), item);
    item->Initialize(profile);
    unassignScroll = 0;
}

// Rebuilds the free list from `pools`, which owns the rows, so they survive for the next popup.
// managerPopup.active is left alone: callers decide whether the popup counts as open.
void Manager::ClearPopup() {
    assignContent.clear();
    unassignContent.clear();
    profileItemPool.clear();
    for (const auto& pooled : pools) {
        pooled->transform.active = false;
        profileItemPool.push_back(pooled.get());
    }
    cache.clear();
    elevatorManagerDisplay = false;
    mineShaftManagerDisplay = false;
    warehouseManagerDisplay = false;
    targetMineShaft = nullptr;
}

void Manager::CloseManagerPopup() {
    // Closing all popups closes this one too; a popup that is not open leaves the screen alone.
    const bool wasOpen = managerPopup.active;
    ClearPopup();
    managerPopup.active = false;
    if (wasOpen) ShowPopup(false, managerDialog);
}

// The content lists can still hold hidden rows, so their size is not the number of managers on
// show.
std::vector<ProfileItem*> Manager::Shown(const std::vector<ProfileItem*>& area) {
    std::vector<ProfileItem*> shown;
    for (ProfileItem* item : area)
        if (item->transform.active) shown.push_back(item);
    return shown;
}

// MineShaft is also the answer when no popup is open, so callers check PopupOpen() as well.
Position Manager::OpenPosition() const {
    if (elevatorManagerDisplay) return Position::Elevator;
    if (warehouseManagerDisplay) return Position::Warehouse;
    return Position::MineShaft;
}

// A set showPopup callback replaces the controller's graphics and receives the raw dialog number;
// on the other path a number that FromNumber does not know is ignored.
void Manager::ShowPopup(bool value, std::int32_t dialog) {
    if (showPopup) {
        showPopup(value, dialog);
    } else if (controller) {
        if (auto known = GraphicGame::FromNumber(dialog)) controller->GetGraphic().ShowPopup(value, *known);
    }
}

// ---- Hiring -------------------------------------------------------------------------------------

void Manager::HireManager(bool noJunior) {
    if (!controller || !PopupOpen()) return;
    // The shaft popup needs its target, or Hire would be sent to floor 0 instead of the shaft the
    // player opened.
    if (mineShaftManagerDisplay && !targetMineShaft) return;
    // The button is only enabled for an affordable price; a call past a dead button buys nothing.
    if (!noJunior && !hireButton.IsInteractable()) return;
    Hire(OpenPosition(), targetMineShaft ? targetMineShaft->Property().floor : 0, noJunior);
}

void Manager::HireManagerNoJunior() {
    if (!controller || !PopupOpen()) return;
    if (mineShaftManagerDisplay && !targetMineShaft) return;
    // The station is settled at the click and copied into the callback, because the popup may show
    // another one by the time the video ends.
    const Position position = OpenPosition();
    const std::int32_t floor = targetMineShaft ? targetMineShaft->Property().floor : 0;
    controller->ShowReward(
        [this, position, floor] {
            Hire(position, floor, true);
            if (Tracking::instance) Tracking::instance->AdsRevenue(hireVideoPosition);
        },
        [this] { RefuseVideo(); });
}

void Manager::Hire(Position position, std::int32_t floor, bool noJunior) {
    // Tested before a profile is requested, so a floor without a shaft ends the hire with nothing
    // drawn and nothing added to the roster.
    if (position == Position::MineShaft && !controller->ShaftAt(floor)) return;
    if (position == Position::Elevator && controller->Store().GetInt(Tutorial::key, 0) == kTutorialHireStep &&
        completeTutorialStep) {
        completeTutorialStep(kTutorialHireDone);
    }
    std::shared_ptr<Profile> profile = controller->GetManagerProfile(position, noJunior);
    // The popup may have closed, or moved to another station, while a video played.
    const bool listsKind = PopupOpen() && OpenPosition() == position;
    // Say a video was started for shaft 2 and the popup now shows shaft 5: listsKind is true and
    // showsStation false. If shaft 2 is free, the new manager is seated there without a row, since
    // shaft 5's popup must not show it as its own. If shaft 2 is taken, the manager joins the
    // unassigned list, which is the same for every shaft.
    const bool showsStation =
        listsKind && (position != Position::MineShaft || targetMineShaft == controller->ShaftAt(floor));
    if (!StationProfile(position, floor)) {
        profile->assign = true;
        // The floor has to be on the profile before it is seated, because Assign, Unassign and
        // FireSkill find a manager's shaft through it.
        if (position == Position::MineShaft) profile->floor = floor;
        if (showsStation) AddEntry(assignContent, profile);
        StationAssign(position, floor, profile);
    } else if (listsKind) {
        cache.push_back(profile);
        AddEntry(unassignContent, profile);
    }
    // Joins the roster whether or not a seat was free; Assign and Sell turn down a profile that is
    // not in it.
    Profiles.push_back(profile);
    controller->UpdateIdleCash();
    controller->GetSound().Play(Constant::paper);
}

void Manager::UpdateHireManager(double price, bool canHire) {
    // Set on each call, since the player's cash can change while the price does not; the label
    // below is formatted again only for a new price.
    hireButton.Interactable(canHire);
    if (price != shownHirePrice) {
        shownHirePrice = price;
        hirePriceLabel.text = Utilities::FormatCash(price);
    }
}

void Manager::RefuseVideo() {
    if (!controller) return;
    controller->GetNotify().ShowNotification(Constant::noVideoReward);
    controller->GetSound().Play(Constant::notification);
}

// ---- Assignment ---------------------------------------------------------------------------------

std::shared_ptr<Profile> Manager::StationProfile(Position position, std::int32_t floor) const {
    // Asks the station who runs it instead of trusting the profile's assign flag. `floor` counts
    // for shafts only, and a floor without a shaft gives null just like an empty station. The
    // controller is used unchecked, so callers test it first.
    switch (position) {
    case Position::Elevator: return controller->GetElevator().Profiles();
    case Position::Warehouse: return controller->GetWarehouse().Profiles();
    case Position::MineShaft: {
        MineShaft* shaft = controller->ShaftAt(floor);
        return shaft ? shaft->Profiles() : nullptr;
    }
    }
    return nullptr;
}

// Seats the profile at the station and nothing more: the assign flag, the floor and the popup rows
// are the caller's part. The profile is set before ManagerAssign, and whoever held the seat must
// have left by then.
void Manager::StationAssign(Position position, std::int32_t floor, const std::shared_ptr<Profile>& profile) {
    switch (position) {
    case Position::Elevator:
        controller->GetElevator().SetProfiles(profile);
        controller->GetElevator().ManagerAssign();
        break;
    case Position::Warehouse:
        controller->GetWarehouse().SetProfiles(profile);
        controller->GetWarehouse().ManagerAssign();
        break;
    case Position::MineShaft:
        if (MineShaft* shaft = controller->ShaftAt(floor)) {
            shaft->SetProfiles(profile);
            shaft->ManagerAssign();
        }
        break;
    }
    // Comes after the switch, so a listener that looks at the station finds the new manager
    // already seated.
    if (onStationAssigned) onStationAssigned(position);
}

// Only tells the station; clearing the flag and listing the manager again is done in Unassign.
void Manager::StationUnassign(Position position, std::int32_t floor) {
    switch (position) {
    case Position::Elevator: controller->GetElevator().ManagerUnassign(); break;
    case Position::Warehouse: controller->GetWarehouse().ManagerUnassign(); break;
    case Position::MineShaft:
        if (MineShaft* shaft = controller->ShaftAt(floor)) shaft->ManagerUnassign();
        break;
    }
}

// Compares pointers, so two managers with identical values still count as different ones.
bool Manager::Listed(const std::shared_ptr<Profile>& profile) const {
    return std::find(Profiles.begin(), Profiles.end(), profile) != Profiles.end();
}

// Moves `profile` to the open popup's station: it leaves its old seat, the manager in charge steps
// down, then it takes the new one. That order keeps a manager from holding two seats, or a seat
// from holding two managers.
void Manager::Assign(const std::shared_ptr<Profile>& profile, Position position) {
    if (!controller || !profile) return;
    // Only the open popup's station can take a manager, and only one of its own kind.
    if (!PopupOpen() || OpenPosition() != position || profile->position != position || !Listed(profile) ||
        (position == Position::MineShaft && !targetMineShaft)) {
        // A refused request still puts the flag right: it ends up true only if the station named
        // by the profile's own record really holds it.
        profile->assign = StationProfile(profile->position, profile->floor) == profile;
        return;
    }
    const std::int32_t floor = position == Position::MineShaft ? targetMineShaft->Property().floor : 0;
    if (StationProfile(position, floor) == profile) return;
    // The manager leaves whatever shaft it ran before, so no two shafts share one.
    if (StationProfile(position, profile->floor) == profile) StationUnassign(position, profile->floor);
    // Overwritten only after the old seat is freed, because the old floor is the only way to find
    // it. In a move from shaft 3 to shaft 7, the 3 is needed to empty shaft 3 before the 7
    // replaces it.
    profile->floor = floor;
    profile->assign = true;
    if (std::shared_ptr<Profile> current = StationProfile(position, floor)) {
        // The manager in charge steps down into the unassigned list, its row with it.
        current->assign = false;
        // Hidden before Unassign runs, so the row is back in the pool and its AddEntry can use it
        // again for the unassigned list.
        for (ProfileItem* item : assignContent)
            if (item->GetProfile() == current) item->transform.active = false;
        // This already recomputes the idle cash with the seat empty; the call at the end of Assign
        // brings it up to date with the new manager.
        Unassign(current, position);
    }
    // `cache` holds the managers waiting without a seat, so one that is about to work leaves it.
    cache.erase(std::remove(cache.begin(), cache.end(), profile), cache.end());
    AddEntry(assignContent, profile);
    StationAssign(position, floor, profile);
    controller->UpdateIdleCash();
}

// Takes a manager off its station and lists it as free. The station is touched only if it really
// holds this profile, so a stale floor cannot throw out somebody else.
void Manager::Unassign(const std::shared_ptr<Profile>& profile, Position position) {
    if (!controller || !profile || profile->position != position) return;
    if (StationProfile(position, profile->floor) == profile) StationUnassign(position, profile->floor);
    profile->assign = false;
    // The row is added only when the open popup lists this kind of manager, and not for one that
    // has left the roster by a sale.
    if (PopupOpen() && OpenPosition() == position && Listed(profile)) {
        if (std::find(cache.begin(), cache.end(), profile) == cache.end()) cache.push_back(profile);
        AddEntry(unassignContent, profile);
    }
    controller->UpdateIdleCash();
}

// ---- Sale ---------------------------------------------------------------------------------------

void Manager::SellConfirm(const std::shared_ptr<Profile>& profile, ProfileItem* profileItem) {
    // A manager at work is never sold; only unassigned rows carry a sell button.
    if (!profile || profile->assign) return;
    // Remembered until CloseConfirm, because the sell and video buttons carry no manager of their
    // own.
    targetSell = profile;
    targetItem = profileItem;
    // An Expert shows its card's values: taken before the duration is written, so the popup
    // never quotes a duration its card has outgrown.
    RefreshShownValues(*profile);
    const Profile& p = *profile;
    confirm.duration.text = std::string(Constant::duration) + Utilities::ConvertTime(p.maintain);
    switch (p.experience) {
    case Experience::Junior:
        confirm.managerImage = confirm.juniorBorder;
        confirm.experienceColor = confirm.juniorColor;
        break;
    case Experience::Senior:
        confirm.managerImage = confirm.seniorBorder;
        confirm.experienceColor = confirm.seniorColor;
        break;
    case Experience::Executive:
        confirm.managerImage = confirm.executiveBorder;
        confirm.experienceColor = confirm.executiveColor;
        break;
    case Experience::Expert:
        confirm.managerImage = confirm.superBorder;
        confirm.experienceColor = confirm.superColor;
        break;
    }
    if (auto text = SkillText(p)) confirm.effective.text = std::move(*text);
    // An Expert's portrait follows its skill, while each of the other ranks has one portrait
    // whatever the skill.
    const bool expert = p.experience == Experience::Expert;
    confirm.managerAvatar = expert ? GetManagerAvatar(p.skill) : GetManagerAvatar(p.experience);
    confirm.experience.text = ExperienceName(p.experience);
    confirm.price.text = Utilities::FormatCash(p.price);
    confirm.skillIcon = GetSkillSprite(p.skill, true, expert);
    overlay.active = true;
    confirmPopup.active = true;
}

// Pays price divided by `factor`, so a larger factor pays less: a manager priced 1000 brings 250
// at factor 4 and the full 1000 at factor 1, which the video sale uses.
void Manager::Sell(double factor) {
    // Written as a negated comparison so that NaN fails too; `factor <= 0` would let it through.
    // Infinity needs its own test, as dividing by it would sell the manager for 0.
    if (!(factor > 0) || !std::isfinite(factor)) {
        throw std::invalid_argument(
            fmt::format("Manager::Sell: the sale factor must be a number above 0, not {}", factor));
    }
    if (!controller || !targetSell) return;
    // Own reference to the profile: CloseConfirm resets targetSell, and the roster gives up its
    // reference during the sale.
    const std::shared_ptr<Profile> sold = targetSell;
    // Sold already, or put to work since the confirmation opened: nothing to pay for.
    if (sold->assign || !Listed(sold)) {
        CloseConfirm();
        return;
    }
    const double refund = RoundEven(sold->price / factor);
    // Passes the refund alone, not a balance with the refund added.
    controller->SetCash(refund);
    Profiles.erase(std::remove(Profiles.begin(), Profiles.end(), sold), Profiles.end());
    cache.erase(std::remove(cache.begin(), cache.end(), sold), cache.end());
    // The row may show another manager by now if the popup was reopened meanwhile.
    if (targetItem && targetItem->GetProfile() == sold) targetItem->transform.active = false;
    CloseConfirm();
    controller->GetNotify().ShowNotification(std::string(Constant::managerSoldFor) + Utilities::FormatCash(refund) +
                                             std::string(Constant::spaceCash));
    controller->GetSound().Play(Constant::rewarded);
}

void Manager::WatchAdsToSellFullPrice() {
    if (!controller || !targetSell) return;
    // The reward comes after the video: it sells the manager the player asked about then.
    const std::shared_ptr<Profile> profile = targetSell;
    ProfileItem* item = targetItem;
    controller->ShowReward(
        [this, profile, item] {
            // Sell works on these two fields, and during the video the confirmation may have
            // closed or moved to another manager. Sell still checks the roster and the assign
            // flag, so a manager sold or seated meanwhile brings no cash.
            targetSell = profile;
            targetItem = item;
            Sell(1);
            if (Tracking::instance) Tracking::instance->AdsRevenue(sellVideoPosition);
        },
        [this] { RefuseVideo(); });
}

void Manager::CloseConfirm() {
    targetSell.reset();
    targetItem = nullptr;
    overlay.active = false;
    confirmPopup.active = false;
}

// ---- Overview -----------------------------------------------------------------------------------

void Manager::OverviewDisplay() {
    if (!controller) return;
    // Rebuilt at each opening, so the rows start from the stations' current figures; a station
    // without a manager gets a row too, with a null profile.
    overviews.clear();
    auto add = [this](std::shared_ptr<Profile> profile, Position position, double production, std::int32_t level) {
        overviews.push_back(std::make_unique<OverviewItem>(*this));
        overviews.back()->Initialize(std::move(profile), position, production, level);
    };
    const Elevator& elevator = controller->GetElevator();
    add(elevator.Profiles(), Position::Elevator, elevator.Property().totalTransportation, elevator.Property().level);
    const Warehouse& warehouse = controller->GetWarehouse();
    add(warehouse.Profiles(), Position::Warehouse, warehouse.Property().totalTransportation,
        warehouse.Property().level);
    // Adds up every shaft, managed or not, and applies no cap, so the label can show more than
    // ManagedIdleIncome yields.
    double extraction = 0;
    for (const auto& shaft : controller->MineShafts()) {
        const MineShaftProperties properties = shaft->Property();
        add(shaft->Profiles(), Position::MineShaft, properties.totalExtraction, properties.level);
        extraction += properties.totalExtraction;
    }
    totalExtractionLabel.text = Utilities::FormatCash(extraction) + std::string(Constant::perSeconds);
    CheckActiveAll();
    overviewPopup.active = true;
    ShowPopup(true, overviewDialog);
}

// Enables the button when at least one seated manager is ready; managers waiting in the roster do
// not count.
void Manager::CheckActiveAll() {
    if (!controller) return;
    std::int32_t ready = 0;
    if (Ready(controller->GetElevator().Profiles())) ++ready;
    if (Ready(controller->GetWarehouse().Profiles())) ++ready;
    for (const auto& shaft : controller->MineShafts())
        if (Ready(shaft->Profiles())) ++ready;
    activeButton.Interactable(ready > 0);
}

void Manager::ActiveAllManager() {
    if (!controller) return;
    // Switched off before any skill fires, and not switched on again here; that takes another
    // CheckActiveAll.
    activeButton.Interactable(false);
    for (const auto& overview : overviews)
        overview->Active();
    // Readiness is read after the rows' Active calls, so a manager whose counters became nonzero
    // there is passed over.
    if (Ready(controller->GetElevator().Profiles())) controller->GetElevator().ManagerSkill();
    if (Ready(controller->GetWarehouse().Profiles())) controller->GetWarehouse().ManagerSkill();
    for (const auto& shaft : controller->MineShafts())
        if (Ready(shaft->Profiles())) shaft->ManagerSkill();
}

void Manager::CloseOverview() {
    // Read before the flag is cleared; as in CloseManagerPopup, the rows always go, but ShowPopup
    // is told only if the popup was open.
    const bool wasOpen = overviewPopup.active;
    overviews.clear();
    overviewPopup.active = false;
    if (wasOpen) ShowPopup(false, overviewDialog);
}

// ---- Texts, pictures and the panels' helpers ---------------------------------------------------

std::string Manager::GetManagerAvatar(Experience experience) {
    // Senior, for example, gives "managerAvatarSenior".
    return fmt::format("managerAvatar{}", ExperienceName(experience));
}

std::string Manager::GetManagerAvatar(Skill skill) { return manager_cards::Avatar(skill); }

// The texts are part of picture names as well as labels, so changing one also changes the avatar
// that is asked for. The views point at literals and stay valid; a value outside the enum gives an
// empty view.
std::string_view Manager::ExperienceName(Experience experience) {
    switch (experience) {
    case Experience::Expert: return "Expert";
    case Experience::Junior: return "Junior";
    case Experience::Senior: return "Senior";
    case Experience::Executive: return "Executive";
    }
    return {};
}

// The last two parameters matter only to the skills worded as an amount of cash: with an effect of
// 5, a totalExtraction of 200 reads as 1000 cash. A skill that matches no case gives nullopt, and
// SellConfirm then leaves its label unchanged.
std::optional<std::string> Manager::SkillText(const Profile& profile, double totalExtraction, double idleCash) {
    const std::int32_t e = profile.effective;
    switch (profile.skill) {
    case Skill::UpgradeCost: return fmt::format("{}{}{}", Constant::minus, e, Constant::upgradeCost);
    case Skill::MiningSpeed:
    case Skill::WalkingSpeed:
    case Skill::LoadingSpeed:
    case Skill::MovementSpeed:
    case Skill::LoadExpansion:
    case Skill::WalkingSpeedAndMiningSpeed:
    case Skill::WalkingSpeedAndLoadingSpeed:
    case Skill::MovementSpeedAndLoadingSpeed:
    case Skill::MultiplyIncomesCurrentAboveBelowShafts:
    case Skill::MultiplyTotalTransportation:
        return fmt::format("{}{}{}", Constant::x, e, Constant::SkillLabel(profile.skill));
    case Skill::InstantCashToWarehousePerSeconds: return fmt::format("Instant x{} Cash To Warehouse", e);
    case Skill::InstantCashToElevatorPerSeconds: return fmt::format("Instant x{} Cash To Elevator", e);
    case Skill::InstantBigBonusCash:
        return fmt::format("Instant {} Cash", Utilities::FormatCash(totalExtraction * static_cast<double>(e)));
    case Skill::SpawnBonusCashEveryFiveSeconds:
        return fmt::format("Spawn {} Cash Every 5 Seconds", Utilities::FormatCash(idleCash * static_cast<double>(e)));
    case Skill::GiftPigAppearRate:
        return fmt::format("{}{}{}{}", Constant::giftPigAppearRate, Constant::plus, e, Constant::percent);
    }
    return std::nullopt;
}

std::optional<std::string> Manager::SkillText(const Profile& profile) const {
    // Without a controller the text still comes out, with cash amounts worked out from 0.
    if (!controller) return SkillText(profile, 0, 0);
    MineShaft* shaft = controller->ShaftAt(profile.floor);
    return SkillText(profile, shaft ? shaft->Property().totalExtraction : 0, controller->GetIdleCash());
}

// Counts from the moment the skill was used, not from the last refresh, so repeated calls do not
// subtract the same time twice. A cooldown of 600 with 250 elapsed leaves 350, and with 700
// elapsed it leaves 0.
void Manager::RefreshCooldown(Profile& profile, const engine::Clock& clock) {
    // A cooldown that has run out stays at 0; the stored skill time is not looked at again.
    if (profile.cooldownRemaining <= 0) return;
    // A clock set back before the skill time counts as no time passed, never as a longer wait.
    const std::int32_t elapsed = std::max(0, Utilities::GetOfflineTime(profile.skillTime, clock));
    profile.cooldownRemaining = std::max(0, profile.cooldown - elapsed);
}

const engine::Clock* Manager::Clock() const { return controller ? &controller->GetClock() : nullptr; }

float Manager::ManagerBoostTime() const {
    return controller ? controller->GetSkillBuilder().Property.managerBoostTime : 0.0F;
}

void Manager::FireSkill(const Profile& profile) {
    if (!controller) return;
    std::shared_ptr<Profile> station = StationProfile(profile.position, profile.floor);
    // Compares addresses: the skill fires only for the very profile its station holds, not for a
    // copy or a manager without a seat.
    if (station.get() != &profile) return;
    switch (profile.position) {
    case Position::Elevator: controller->GetElevator().ManagerSkill(); break;
    case Position::Warehouse: controller->GetWarehouse().ManagerSkill(); break;
    case Position::MineShaft:
        if (MineShaft* shaft = controller->ShaftAt(profile.floor)) shaft->ManagerSkill();
        break;
    }
}

// ---- Super manager cards -----------------------------------------------------------------------

bool Manager::AddManagerCard(const ManagerCard& managerCard) {
    // Both refusals come before Cards is touched, so false means that the collection is unchanged.
    if (!controller || !controller->SuperManagerBalance()) return false;
    if (!manager_cards::IsSuperSkill(managerCard.skill) || managerCard.leftCard <= 0) return false;
    // Merged before the check, because the added copies may be the ones that CardValidate turns
    // into a payment.
    manager_cards::Merge(Cards, managerCard);
    CardValidate();
    return true;
}

// Settles the card collection and pays out what Validate reports as surplus.
void Manager::CardValidate() {
    const Setting* balance = controller ? controller->SuperManagerBalance() : nullptr;
    if (!balance) return;
    // The income is read once: the payments never change it.
    const double hour = controller->GetIdleCash() * kSurplusSeconds;
    // Runs before the income is tested, so the cards are settled even when nothing can be paid.
    const std::int32_t payments = manager_cards::Validate(*balance, Cards);
    // Without idle income (a station unmanaged) the surplus is spent for nothing.
    if (!(hour > 0)) return;
    for (std::int32_t i = 0; i < payments; ++i)
        controller->SetCash(hour);
}

// Empty when there are no card values for the skill, which callers can tell apart from a value of
// 0; the cooldown and duration getters follow the same rule.
std::optional<std::int32_t> Manager::GetSuperManagerEffective(Skill skill) const {
    const auto* values = CardValues(controller, Cards, skill);
    return values ? std::optional(values->effective) : std::nullopt;
}

std::optional<std::int32_t> Manager::GetSuperManagerCooldown(Skill skill) const {
    const auto* values = CardValues(controller, Cards, skill);
    return values ? std::optional(values->cooldown) : std::nullopt;
}

std::optional<std::int32_t> Manager::GetSuperManagerDuration(Skill skill) const {
    const auto* values = CardValues(controller, Cards, skill);
    return values ? std::optional(values->duration) : std::nullopt;
}

// Brings an Expert in line with its card. The effect is always copied, cooldown and duration only
// for the one skill each belongs to. Other ranks, and an Expert without card values, keep the
// numbers they have.
void Manager::RefreshSkillValues(Profile& profile) const {
    if (profile.experience != Experience::Expert) return;
    const auto* values = CardValues(controller, Cards, profile.skill);
    if (!values) return;
    profile.effective = values->effective;
    // The big bonus pays at once and recharges at once; the spawning skill's phase is its duration.
    if (profile.skill == Skill::InstantBigBonusCash) profile.cooldown = values->cooldown;
    if (profile.skill == Skill::SpawnBonusCashEveryFiveSeconds) profile.maintain = values->duration;
}

// Unlike RefreshSkillValues, this copies the duration for every skill and leaves the cooldown
// alone. It writes into the profile itself, not into a copy made for display.
void Manager::RefreshShownValues(Profile& profile) const {
    if (profile.experience != Experience::Expert) return;
    const auto* values = CardValues(controller, Cards, profile.skill);
    if (!values) return;
    profile.maintain = values->duration;
    profile.effective = values->effective;
}
