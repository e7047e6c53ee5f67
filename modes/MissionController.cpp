/*
 * Runs a mission mine from its first shaft to its reward: it builds shafts downwards, keeps the
 * buttons in step with the cash, counts the shafts that reach the top level and pays out when
 * enough have. Without a Run it is the daily mission, rewarded in the main save; with one, given
 * by SetRun before Start, state is loaded, kept and paid through the Run. Every cash change passes
 * through the wallet, whose listeners refresh the screen. Each keeping records the time and the
 * boost left, and time away is charged against those two values.
 */
#include "modes/MissionController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/SavedPiece.h"
#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "engine/SceneManager.h"
#include "features/Boost.h"
#include "features/CollectItem.h"
#include "features/SkillBuilder.h"
#include "game/StationPopups.h"
#include "mine/BoostBinding.h"
#include "mine/Elevator.h"
#include "mine/Fence.h"
#include "mine/IdleIncome.h"
#include "mine/LoadedManagers.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "modes/MissionGraphic.h"
#include "services/MyAdvertisement.h"
#include "services/Tracking.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace mission {

namespace {

constexpr const char* kSplashScene = "Splash";

// A grant of super cash stops at the largest count instead of wrapping round.
std::int32_t AddCapped(std::int32_t value, std::int32_t add) {
    // Added in 64 bits, because overflow of a signed 32-bit sum is undefined: 2147483600 + 100
    // becomes 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + add;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void Report(std::string_view position) {
    if (Tracking::instance) Tracking::instance->AdsRevenue(position);
}

} // namespace

Controller* Controller::instance = nullptr;

// Only wiring happens here. The shafts, the stations and the starting cash wait for Start, so that
// SetRun can come in between.
Controller::Controller(Collaborators collaborators)
    : c(collaborators), upgrades(UpgradeFlow::Collaborators{
                            .economy = c.system,
                            .mineShaftOffset = c.configuration.mineShaft.mineShaftOffset,
                            .graphic = c.graphic,
                            .sound = c.sound,
                            .wallet = wallet,
                            .elevator = c.elevator,
                            .warehouse = c.warehouse,
                            .shafts = mineShafts,
                            // No leaderboard and no super cash at milestones here.
                            .payLevels = [](std::int32_t, std::int32_t) {},
                            .updateIdleCash = [this] { UpdateIdleCash(); },
                            .mineMultiplier = [] { return 1.0F; },
                            .upgraded =
                                [this](Position position, std::int32_t before, std::int32_t) {
                                    // The level before the upgrade is passed on because the shaft
                                    // already holds its new one, and only the two together show
                                    // whether it has just reached the top.
                                    if (position == Position::MineShaft) CountFinishedShaft(before);
                                },
                        }),
      income(OfflineIncome::Collaborators{
          // The daily mission mine only shows its idle income: it never counts a time away.
          .terms = {.idleCashRate = static_cast<double>(c.configuration.general.idleCashRate)},
          .clock = c.clock,
          .graphic = c.graphic,
          .notify = c.notify,
          .sound = c.sound,
          .wallet = wallet,
          .elevator = c.elevator,
          .warehouse = c.warehouse,
          .shafts = mineShafts,
          .savedAt = [this] { return savedAt; },
          // Doubled when the video boost still ran as the run was kept.
          .multiply = [this](double amount) { return boostAtSave > 0 ? amount * 2 : amount; },
          .showReward =
              [this](std::function<void()> onRewarded, std::function<void()> onFailed) {
                  // The doubled amount is kept at once, so a crash does not take the video away.
                  ShowReward(
                      [this, rewarded = std::move(onRewarded)] {
                          // The payout comes first, so that the state kept on the next line
                          // already holds the doubled amount. In a daily mission KeepRun does
                          // nothing.
                          rewarded();
                          KeepRun();
                      },
                      std::move(onFailed));
              },
          .closeAllPopups = [this] { CloseAllPopup(); },
          .clearCompletedEvent = {},
          .recollectOffer =
              [this](std::int32_t seconds, double cash) {
                  if (recollect) recollect->Initialize(seconds, cash);
              },
          .payCollected =
              [this](double cash) {
                  if (collectItem) {
                      // Collected cash travels as flying coins here, so it is not in the wallet
                      // yet; CurrentRun adds what is still in flight to the saved balance.
                      collectItem->Collect(cash);
                  } else {
                      SetCash(cash);
                  }
              },
      }) {
    // What follows every change of cash, in this order: the label, the unlock button, the
    // upgrade buttons of the shafts, the elevator and the warehouse, then the hire button.
    wallet.OnCashChanged([this](double cash) { c.graphic.CashDisplay(cash); });
    wallet.OnCashChanged([this](double) { CheckUnlockButton(); });
    wallet.OnCashChanged([this](double) { CheckUpdateMineShaft(); });
    wallet.OnCashChanged([this](double) { CheckUpdateElevator(); });
    wallet.OnCashChanged([this](double) { CheckUpdateWarehouse(); });
    wallet.OnCashChanged([this](double cash) {
        if (fences) fences->Check(ShaftCount(), cash);
    });
    wallet.OnCashChanged([this](double) { CheckHireManager(); });
    // A purchase in a kept run is never lost to a crash.
    wallet.OnCashChanged([this](double cash) {
        // Only a fall in cash asks for a save; income does not. lastCash must be updated after
        // this comparison, or a purchase would never show as a fall.
        if (run && cash < lastCash) autosave.Soon();
        lastCash = cash;
    });
    instance = this;

    c.manager.Bind(*this);
    c.manager.hireVideoPosition = "HireManagerMission";
    c.manager.sellVideoPosition = "SellManagerMission";
    station_popups::Bind(c.graphic, c.manager, upgrades);
    c.boost.adsPosition = "BoostIncomeMission";
    BindBoost(c.boost, *this, c.scheduler);

    barrier.position = c.layout.barrierPosition;
    unlockButton.onClicked.push_back([this] { UnlockMineShaft(); });
    Graphic& screen = c.missionGraphic;
    screen.completePopup.doubleButton.onClicked.push_back([this] { DoubleReward(); });
    screen.completePopup.claimButton.onClicked.push_back([this] { Claim(); });
    screen.exitButton.onClicked.push_back([this] { ExitPopupDisplay(true); });
    screen.exitPopup.leaveButton.onClicked.push_back([this] { Claim(); });
    screen.exitPopup.stayButton.onClicked.push_back([this] { ExitPopupDisplay(false); });
    c.graphic.collectPopup.collectButton.onClicked.push_back([this] { CollectIdleCash(); });
    c.graphic.collectPopup.claimButton.onClicked.push_back([this] { CollectIdleCash(); });
    c.graphic.collectPopup.doubleButton.onClicked.push_back([this] { DoubleIdleCashReward(); });
    c.graphic.shaftCount = [this] { return ShaftCount(); };
}

Controller::~Controller() {
    station_popups::Unbind(c.graphic);
    c.graphic.shaftCount = {};
    // A controller built before this one went away has already taken the pointer and keeps it.
    if (instance == this) instance = nullptr;
}

// ---- Start ---------------------------------------------------------------------------------

void Controller::SetRun(Run* value) {
    run = value;
    // The fence controller was built over fenceGroup, so it goes before the group is emptied.
    // Passing null stops here and leaves a daily mission without barriers.
    fences.reset();
    fenceGroup.clear();
    if (!run) return;
    c.boost.adsPosition = run->BoostPosition();
    income.SetTerms(run->Offline());
    const std::int32_t step = run->FloorStep();
    // A step of 0 or less means a run without barriers; fences then stays empty, and the other
    // methods test it before use.
    if (step <= 0) return;
    fenceGroup =
        FenceGroup::Build(run->FenceCount(), c.layout.barrierPosition, c.configuration.mineShaft.mineShaftOffset, step);
    // No super cash is spent in this mine, so the barriers withdraw that offer and its button
    // cannot be pressed.
    for (auto& fence : fenceGroup) {
        fence->superCashOffer = false;
        fence->superCashButton.Interactable(false);
    }
    // The run's shaft count is known from Start on.
    fences.emplace(
        fenceGroup, *this, [this](std::int32_t floor) { return run->GetFenceProperties(floor); }, step, 0);
}

void Controller::Start() {
    // A working copy of the main save: rewards and quest changes made to it reach the store only
    // through StoreReward.
    data = c.database.GetData();
    currentUnlocked = 0;
    const Configuration::Mission* mission = c.configuration.FindMission(data.quest.missionTYPE);
    // The run's own condition wins; otherwise the daily mission's is used, or 0 when the
    // configuration does not know the mission.
    unlockCondition = run ? run->UnlockCondition() : mission ? mission->unlockMineCondition : 0;
    // SetRun built the barriers with a last floor of 0, because the shaft count was not known
    // until now.
    if (fences) fences->SetLastFloor(unlockCondition);
    ShowCondition();
    // The walls below the mission's last shaft: a ten-shaft mission opens the first, a fifteen-shaft
    // one both.
    barrierGroup[0].active = unlockCondition != 10 && unlockCondition != 15;
    barrierGroup[1].active = unlockCondition != 15;

    mineShafts.clear();
    // A negative condition is raised to 0 first, since as an unsigned size it would ask for an
    // enormous reservation.
    mineShafts.reserve(static_cast<std::size_t>(std::max(0, unlockCondition)));
    PlaceBarrier();

    const float offset = c.configuration.mineShaft.mineShaftOffset;
    c.elevator.SetProperty(c.system.GetElevatorProperties(offset, 1));
    // The elevator gets the address of the list itself, so shafts built later need no further
    // call.
    c.elevator.SetMineShafts(&mineShafts);
    c.elevator.Initialize(offset);
    const float distance = c.warehouse.GatheringPoint().x - c.warehouse.ExploitedPoint().x;
    c.warehouse.SetProperty(ToStation(c.system.GetWarehouseProperties(distance, 1)));
    c.warehouse.Initialize();

    if (!run) {
        SetCash(c.configuration.general.startCash);
    } else {
        // Each AddShaft call refreshes the elevator through UpdateCable, so the saved elevator
        // record goes in afterwards, where the rebuilding cannot overwrite it. If no shaft was
        // rebuilt, the level 1 records set above stand.
        const SavedRun saved = run->Load();
        BuildSavedShafts(saved.mineShaft);
        if (!mineShafts.empty()) {
            c.elevator.SetProperty(saved.elevator);
            c.warehouse.SetProperty(saved.warehouse);
        }
        currentUnlocked = saved.currentUnlocked;
        elevatorRecruiment = saved.elevatorRecruitment;
        warehouseRecruiment = saved.warehouseRecruitment;
        mineShaftRecruiment = saved.mineShaftRecruitment;
        c.manager.Profiles = Shared(saved.profile);
        AssignLoadedManagers(*this, c.manager.Profiles);
        LoadFences(saved);
        ShowCondition();
        // This must come before the completion check below: once missionComplete is set, SetCash
        // ignores every change and the saved balance would be lost.
        SetCash(saved.cash);
        // A run kept after its last shaft reached the top is complete again, its points paid.
        if (unlockCondition > 0 && currentUnlocked >= unlockCondition) {
            missionComplete = true;
            wallet.FreezeCash();
        }
        // Comes after the completion check, because PayTimeAway offers no idle income to a run
        // that is already complete.
        LoadIncome(saved);
    }
    UpdateIdleCash();
    CheckUnlockButton();
}

void Controller::LoadIncome(const SavedRun& saved) {
    // Both values are set before anything is offered: the income's callbacks read savedAt to
    // measure the time away and boostAtSave to decide on doubling.
    savedAt = saved.offline;
    boostAtSave = std::max(0, saved.adsBoostRemaining);
    // What waited comes back first; the collect-again offer charges its own time away.
    income.Restore(saved.waiting);
    if (recollect) recollect->Restore(saved.recollect);
    UpdateIdleCash();
    PayTimeAway(income.SecondsAway());
}

// The boost is worked out from its value at the last keeping, not from the live one: 300 seconds
// kept and 120 away leave 180, while 500 away leave 0.
void Controller::PayTimeAway(std::int32_t away) {
    // A completed run earns nothing more.
    if (!missionComplete) income.Offer(away);
    // The boost stood still while the run was away; what it had left runs on.
    c.boost.SetAdsBoostRemaining(std::max(0, boostAtSave - away));
}

void Controller::OnPause(bool value) {
    if (value) {
        paused = true;
        KeepRun();
        return;
    }
    // Only a return after a pause is charged: the time away counts from the keeping made then.
    if (!run || !paused) return;
    // Cleared so that a second return without a new pause does not pay the same time away twice.
    paused = false;
    Resume();
}

void Controller::Resume() {
    // Measured once, so that income, boost, the collect-again offer and the barrier are all
    // charged the same number of seconds.
    const std::int32_t away = income.SecondsAway();
    PayTimeAway(away);
    c.boost.BoostCalculate();
    if (recollect) recollect->ChargeAway(away);
    // A barrier's removal ran on while the game was away.
    if (fences) fences->Return(fenceIndex, away);
}

// Without a run this does nothing, so callers need not test for one. With a run, savedAt and
// boostAtSave come from the very snapshot that is stored, so a later charge starts from exactly
// what was saved.
void Controller::KeepRun() {
    if (!run) return;
    const SavedRun kept = CurrentRun();
    savedAt = kept.offline;
    boostAtSave = kept.adsBoostRemaining;
    run->Save(kept);
    autosave.Stored();
}

void Controller::DoubleIdleCashReward() { income.DoubleIdleCashReward(); }

void Controller::CollectIdleCash() {
    income.CollectIdleCash();
    // Kept at once: a crash now must not pay the same time away again.
    KeepRun();
}

void Controller::BuildSavedShafts(const std::vector<MineShaftProperties>& saved) {
    for (const MineShaftProperties& properties : saved) {
        // Extra saved shafts are dropped: with a condition of 10, a save of 12 builds the first
        // 10. A condition of 0 sets no limit.
        if (unlockCondition > 0 && ShaftCount() >= unlockCondition) break;
        AddShaft(&properties);
        PlaceBarrier();
    }
}

void Controller::LoadFences(const SavedRun& saved) {
    // Taken over even when there are no barriers, so the next keeping writes the same index back.
    fenceIndex = saved.fenceIndex;
    if (!fences) return;
    // A removal under way ran on while the run was away.
    fences->Load(ShaftCount(), fenceIndex, saved.fence.value_or(FenceProperties{}),
                 std::max(0, Utilities::GetOfflineTime(saved.offline, c.clock)));
    // The marker was placed while the shafts were rebuilt, before the barriers were loaded;
    // whether one of them blocks the way is known only now.
    PlaceBarrier();
}

// With 500 in the wallet and 40 in flight, 540 is saved. CompleteMission sets its flag before
// calling this, so a finished run is saved with the wallet's balance alone.
Controller::SavedRun Controller::CurrentRun() const {
    // Coins still flying are the player's, until the run is complete and its cash stands still.
    const double flying = collectItem && !missionComplete ? collectItem->AmountInFlight() : 0.0;
    SavedRun saved{.cash = wallet.Cash() + flying,
                   .currentUnlocked = currentUnlocked,
                   .mineShaft = {},
                   .elevator = c.elevator.Property(),
                   .warehouse = c.warehouse.Property(),
                   .profile = Values(c.manager.Profiles),
                   .elevatorRecruitment = elevatorRecruiment,
                   .warehouseRecruitment = warehouseRecruiment,
                   .mineShaftRecruitment = mineShaftRecruiment,
                   .fenceIndex = fenceIndex,
                   .fence = fences ? fences->Saved(ShaftCount(), fenceIndex) : std::nullopt,
                   .idleCash = income.IdleCash(),
                   .offline = c.clock.Now().ToText(),
                   .adsBoostRemaining = c.boost.AdsBoostRemaining(),
                   .waiting = income.Kept(),
                   .recollect = recollect ? recollect->Keep() : Recollect::Kept{}};
    // Written from the top floor down. BuildSavedShafts relies on that order, since it numbers the
    // floors by their place in the list.
    for (const auto& shaft : mineShafts)
        saved.mineShaft.push_back(shaft->Property());
    return saved;
}

// ---- Cash and buttons ----------------------------------------------------------------------

void Controller::SetCash(double value) {
    // The value is a change, not a new balance: a purchase passes its price as a negative amount.
    // After completion both income and purchases are ignored.
    if (missionComplete) return;
    wallet.AddCash(value);
}

MineShaft* Controller::ShaftAt(std::int32_t floor) {
    // Null for a floor that is not built, a negative one included.
    return floor >= 0 && floor < ShaftCount() ? mineShafts[static_cast<std::size_t>(floor)].get() : nullptr;
}

void Controller::CheckUnlockButton() {
    // The price depends on how many shafts stand, so this has to run again whenever one is added,
    // not only when the cash changes. Cash equal to the price is enough.
    const double price = c.system.GetMineShaftUnlockPrice(ShaftCount());
    unlockButton.Interactable(price <= wallet.Cash());
    unlockPriceText.text = Utilities::FormatCash(price);
}

void Controller::UpdateIdleCash() { income.UpdateIdleCash(); }

void Controller::CheckHireManager() {
    // The price follows whichever station's manager list is on display; with none on display it
    // stays 0.
    double price = 0;
    if (c.manager.ElevatorManagerDisplay()) price = c.system.GetManagerPrice(elevatorRecruiment, Position::Elevator);
    if (c.manager.MineShaftManagerDisplay()) price = c.system.GetManagerPrice(mineShaftRecruiment, Position::MineShaft);
    if (c.manager.WarehouseManagerDisplay()) price = c.system.GetManagerPrice(warehouseRecruiment, Position::Warehouse);
    c.manager.UpdateHireManager(price, wallet.Cash() >= price);
}

std::shared_ptr<Profile> Controller::GetManagerProfile(Position position, bool noJunior) {
    std::int32_t& counter = position == Position::Elevator    ? elevatorRecruiment
                            : position == Position::Warehouse ? warehouseRecruiment
                                                              : mineShaftRecruiment;
    // The price is set by the hires made before this one, but the counter goes up first: SetCash
    // below sets off CheckHireManager, which must already show the price of the next hire.
    const std::int32_t before = counter;
    ++counter;
    if (noJunior) {
        // The balance file is refused unless a grade above Junior can be drawn, so this ends.
        std::shared_ptr<Profile> profile;
        // A price of 0 is passed and nothing is charged on this path; the draw is repeated until
        // the grade is above Junior.
        do {
            profile = c.system.GetManagerProfile(position, 0);
        } while (profile->experience == Experience::Junior);
        // No cash changes on this path, so no wallet listener would refresh the hire button after
        // the counter went up.
        CheckHireManager();
        return profile;
    }
    const double price = c.system.GetManagerPrice(before, position);
    SetCash(-price);
    return c.system.GetManagerProfile(position, price);
}

// ---- Shafts --------------------------------------------------------------------------------

void Controller::UnlockMineShaft() {
    // Read before AddShaft raises the shaft count; read afterwards, it would be the price of the
    // next shaft.
    const double price = c.system.GetMineShaftUnlockPrice(ShaftCount());
    // The marker goes once the mission has all its shafts; no shaft is built past it.
    if (price > wallet.Cash() || !barrier.active) return;
    MineShaft& shaft = AddShaft(nullptr);
    debrisPosition = {0, shaft.transform.position.y, 0};
    debrisParticle.Play();
    c.sound.Play(Constant::explosion);
    // A shaft that completes a block puts up the barrier below it, priced before the shaft is paid.
    if (fences) fences->Update(ShaftCount(), fenceIndex, wallet.Cash());
    SetCash(-price);
    PlaceBarrier();
    CheckUnlockButton();
}

MineShaft& Controller::AddShaft(const MineShaftProperties* kept) {
    const float offset = c.configuration.mineShaft.mineShaftOffset;
    // The first shaft takes the marker's place and each later one hangs one offset below the last:
    // with the last at y -2 and an offset of 3, the new one stands at y -5.
    const engine::Vector3 position =
        mineShafts.empty() ? barrier.position : mineShafts.back()->transform.position - engine::Vector3{0, offset, 0};
    // Taken before the shaft joins the list, so floors count from 0.
    const std::int32_t floor = ShaftCount();
    auto& shaft = *mineShafts.emplace_back(std::make_unique<MineShaft>(*this, position, c.layout.shaft));
    if (kept) {
        MineShaftProperties properties = *kept;
        // The floor follows from the place in the list, whatever number the saved record carries.
        properties.floor = floor;
        shaft.SetProperty(properties);
    } else {
        const float distance = shaft.ExploitedPoint().x - shaft.GatheringPoint().x;
        shaft.SetProperty(c.system.GetMineShaftProperties(distance, floor, 1, 1));
    }
    shaft.Initialize();
    if (onShaftBuilt) onShaftBuilt(shaft);

    // The count now includes the new shaft: for the third one with an offset of 3, the cable goes
    // to floor index 2 and the performance is worked out over a depth of 9.
    const std::int32_t count = ShaftCount();
    const ElevatorProperties cabin = c.elevator.Property();
    c.elevator.UpdateCable(count - 1, offset,
                           c.system.GetTotalPerformance(1, offset * static_cast<float>(count), cabin.movementSpeed,
                                                        cabin.loadingSpeed, cabin.load));
    return shaft;
}

void Controller::UnlockFence() {
    // When Open refuses, the marker and the unlock button are left as they are.
    if (!fences || !fences->Open(ShaftCount(), fenceIndex, debrisPosition, debrisParticle)) return;
    PlaceBarrier();
    CheckUnlockButton();
    // The purchase listener reacts only to falling cash, so an opened barrier asks for its own
    // save.
    if (run) autosave.Soon();
}

void Controller::PlaceBarrier() {
    const std::int32_t count = ShaftCount();
    // With a condition of 10 the marker shows from 0 to 9 shafts and goes at 10. It also goes
    // while a barrier blocks the next floor. UnlockMineShaft refuses to build without the marker,
    // so this test limits the mine as well as the picture.
    if (count == unlockCondition || (count > 0 && unlockCondition > 0 && count % unlockCondition == 0) ||
        (fences && fences->Blocks(count, fenceIndex))) {
        barrier.active = false;
        return;
    }
    barrier.active = true;
    // With no shaft yet, the marker keeps the layout position given in the constructor, and the
    // first shaft is built there.
    if (count > 0) {
        barrier.position =
            mineShafts.back()->transform.position - engine::Vector3{0, c.configuration.mineShaft.mineShaftOffset, 0};
    }
}

void Controller::ShowCondition() {
    c.missionGraphic.conditionLabel.text = fmt::format("{}/{}", currentUnlocked, unlockCondition);
}

// ---- Upgrades ------------------------------------------------------------------------------

void Controller::ElevatorPropertiesDisplay() { upgrades.Show(c.elevator); }
void Controller::WarehousePropertiesDisplay() { upgrades.Show(c.warehouse); }
void Controller::MineShaftPropertiesDisplay(MineShaft& shaft) { upgrades.Show(shaft); }

void Controller::CountFinishedShaft(std::int32_t levelBefore) {
    const MineShaft* shaft = upgrades.TargetMineShaft();
    const std::int32_t top = c.configuration.mineShaft.maxLevel;
    // Only the step onto the top level counts: with a top of 50, going from 48 to 50 counts once,
    // while 48 to 49 does not and a shaft already at 50 cannot count again.
    if (shaft == nullptr || levelBefore >= top || shaft->Property().level != top) return;
    ++currentUnlocked;
    ShowCondition();
    if (currentUnlocked == unlockCondition && !missionComplete) CompleteMission();
}

// ---- Completion and reward -----------------------------------------------------------------

void Controller::CompleteMission() {
    // Set before the run is saved and paid below, because CurrentRun reads it to leave flying
    // coins out, and so that a further finished shaft cannot complete the mission again.
    missionComplete = true;
    // The stations keep running, but what they earn no longer counts.
    wallet.FreezeCash();
    if (run) {
        const Run::Paid paid = run->Complete(CurrentRun());
        CloseMineShaftPopup();
        Graphic::CompletePopup& popup = c.missionGraphic.completePopup;
        popup.points.text = fmt::format("{}", paid.points);
        popup.totalPoints.text = fmt::format("Total Event Points:  <color=#F1FF00FF>{}</color>", paid.total);
        // An event run pays points, which cannot be doubled by a video; DoubleReward refuses a run
        // as well.
        popup.doubleButtonView.active = false;
        c.missionGraphic.ShowPopup(true, Graphic::Dialog::Complete);
        return;
    }
    DailyMissionProperties& quest = data.quest;
    // Copied before the current time is cleared further down; the other way round would lose it.
    quest.lastMissionTime = quest.currentMissionTime;
    // The bonus goes to the main mine's cash in the save, not to this mine's wallet, which is
    // frozen by now.
    data.cash += quest.cashBonus;
    data.superCash = AddCapped(data.superCash, quest.superCashBonus);
    quest.missionState = MissionState::Complete;
    quest.currentMissionTime.clear();
    // In the main save before anything shows: a game closed now keeps its reward.
    StoreReward();

    CloseMineShaftPopup();
    Graphic::CompletePopup& popup = c.missionGraphic.completePopup;
    popup.cashBonus.text = Utilities::FormatCash(quest.cashBonus);
    popup.superCashBonus.text = fmt::format("{}", quest.superCashBonus);
    popup.doubleButtonView.active = true;
    c.missionGraphic.ShowPopup(true, Graphic::Dialog::Complete);
}

// The player is told only about the first failure in a row: the flag stays up until a save
// succeeds, so repeated failures are silent. Claim reads the same flag to decide whether to try
// again.
bool Controller::StoreReward() {
    if (c.database.SetData(data)) {
        rewardUnsaved = false;
        return true;
    }
    // The reward stays in the store's memory: the main mine stores it again as it starts.
    if (!rewardUnsaved) {
        c.notify.ShowNotification(
            fmt::format("Your game could not be saved ({}). It is tried again.", c.database.WriteProblem()));
        c.sound.Play(Constant::notification);
    }
    rewardUnsaved = true;
    return false;
}

void Controller::DoubleReward() {
    if (!missionComplete || rewardDoubled || run) return;
    ShowReward(
        [this] {
            // Paid once, whatever becomes of the video afterwards.
            if (rewardDoubled) return;
            rewardDoubled = true;
            const DailyMissionProperties& quest = data.quest;
            // The single bonus was already added at completion, so one more makes the double: a
            // bonus of 1000 leaves 2000 in total, which is what the popup then shows.
            data.cash += quest.cashBonus;
            data.superCash = AddCapped(data.superCash, quest.superCashBonus);
            StoreReward();
            Graphic::CompletePopup& popup = c.missionGraphic.completePopup;
            popup.cashBonus.text = Utilities::FormatCash(quest.cashBonus * 2);
            // Widened to 64 bits so that doubling a large bonus cannot overflow in the text.
            popup.superCashBonus.text = fmt::format("{}", static_cast<std::int64_t>(quest.superCashBonus) * 2);
            popup.doubleButtonView.active = false;
            Report("DoubleMissionReward");
        },
        [this] { NoVideo(); });
}

void Controller::NoVideo() {
    c.notify.ShowNotification(std::string(Constant::noVideoReward));
    c.sound.Play(Constant::notification);
}

void Controller::ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) {
    // When this hook is set it stands in for the advertisement service. Otherwise a service that
    // is absent or not ready fails at once, so the caller's failure path still runs; an empty
    // onFailed is allowed there.
    if (showRewardedVideo) {
        showRewardedVideo(std::move(onRewarded), std::move(onFailed));
        return;
    }
    MyAdvertisement* ads = MyAdvertisement::instance;
    if (ads && ads->IsReady()) {
        ads->ShowReward(std::move(onRewarded), std::move(onFailed));
    } else if (onFailed) {
        onFailed();
    }
}

// Serves both the claim button of the completion popup and the leave button of the exit popup, so
// missionComplete decides which of the two is meant. Each path ends by loading the splash scene.
void Controller::Claim() {
    if (run) {
        // Complete: the run is over. Left unfinished: it is kept for the next visit.
        if (missionComplete) {
            // Nothing is kept first, because CompleteMission has already saved the final state and
            // paid the points.
            run->Claim();
        } else {
            KeepRun();
        }
        c.scenes.LoadScene(kSplashScene);
        return;
    }
    if (!missionComplete) {
        // A mission left unfinished is over: the player may start a new one at once.
        data.quest.missionState = MissionState::None;
        StoreReward();
    } else if (rewardUnsaved) {
        // The reward is already in data, so this only repeats the write that failed and adds
        // nothing to it.
        StoreReward();
    }
    c.scenes.LoadScene(kSplashScene);
}

// ---- Popups --------------------------------------------------------------------------------

void Controller::ExitPopupDisplay(bool value) { c.missionGraphic.ShowPopup(value, Graphic::Dialog::Exit); }
void Controller::SettingDisplay() { c.missionGraphic.ShowPopup(true, Graphic::Dialog::Setting); }
void Controller::CloseSettingPopup() { c.missionGraphic.ShowPopup(false, Graphic::Dialog::Setting); }
void Controller::CloseAllPopup() { c.missionGraphic.CloseAllPopup(); }

} // namespace mission
