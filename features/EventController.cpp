/*
 * Decides whether an event runs now and drives its popups, difficulty choice and reward claims for
 * the main mine. Bind comes first, then Start, which has CheckEvent run as soon as a server time
 * is known; CheckEvent sets `window` and `available`, and selecting and claiming depend on the
 * latter. The methods work on `data`, a local copy of the database's state that is taken again
 * before a decision that changes it. Choices and claims reach the store before they take effect,
 * so a failed write leaves the player where they were.
 */
#include "features/EventController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "features/EventHost.h"
#include "services/Tracking.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace event {

namespace {

// A boost item of the reward track lasts an hour.
constexpr std::int32_t kBoostDuration = 3600;

} // namespace

// The services are kept as pointers, so they must outlive this controller. Handlers are appended,
// so a second call would make the fixed buttons fire twice.
void EventController::Bind(Services bound) {
    database = &bound.database;
    configuration = &bound.configuration;
    host = &bound.host;
    notify = &bound.notify;
    sound = &bound.sound;
    openButton.onClicked.push_back([this] { EventPopupDisplay(); });
    closeButton.onClicked.push_back([this] { CloseAllPopup(); });
    rewardsButton.onClicked.push_back([this] { RewardPopupDisplay(); });
    backButton.onClicked.push_back([this] { CloseEventRewardPopup(); });
    for (std::size_t i = 0; i < kMissionCount; ++i)
        selectButtons[i].onClicked.push_back([this, i] { SelectEventMine(static_cast<std::int32_t>(i)); });
    // One button per configured reward: the position in this list is the reward index used by
    // Claimable and ClaimReward.
    claimButtons = std::vector<GUIButton>(configuration->eventReward.size());
    for (std::size_t i = 0; i < claimButtons.size(); ++i)
        claimButtons[i].onClicked.push_back([this, i] { ClaimReward(static_cast<std::int32_t>(i)); });
}

// Reads the local copy, not the database, so a change made elsewhere shows only after `data` is
// taken again.
void EventController::Refresh() {
    for (std::size_t i = 0; i < kMissionCount; ++i)
        selectButtons[i].Interactable(Selectable(i));
    for (std::size_t i = 0; i < claimButtons.size(); ++i)
        claimButtons[i].Interactable(Claimable(i));
}

// The handler set in Start captures this controller and is replaced by an empty one, so the
// database must still be alive here.
EventController::~EventController() {
    if (database) database->OnTime({});
}

void EventController::Start() {
    if (!database) return;
    data = database->GetData();
    if (auto problem = database->TakeNotice()) {
        notify->ShowNotification(*problem);
        sound->Play(Constant::notification);
    }
    // Registered before any time is asked for, so the answer finds its handler.
    database->OnTime([this] { CheckEvent(); });
    // With a server time already heard the decision is made at once; otherwise it waits for the
    // answer to call the handler.
    if (database->Actived()) {
        CheckEvent();
    } else {
        database->GetCurrentTimeFromInternet();
    }
}

void EventController::CheckEvent() {
    // Cleared first, so each early return below leaves no event running and no window from an
    // earlier decision.
    available = false;
    window = {};
    if (!database || !database->Actived()) return;
    auto found = configuration->WindowAt(database->GetCurrentTime());
    if (!found) return;
    window = *found;
    data = database->GetData();
    if (data.eventId != window.id) StartNewEvent();
    available = true;
}

void EventController::StartNewEvent() {
    // A save from before events were named belongs to the first event it meets.
    if (!data.eventId.empty()) {
        // Earned is asked rather than Claimable: `available` is still false while CheckEvent
        // decides, so Claimable would refuse every reward.
        std::vector<std::int32_t> waiting;
        for (std::size_t i = 0; i < configuration->eventReward.size(); ++i)
            if (Earned(i) && !data.Claimed(static_cast<std::int32_t>(i)))
                waiting.push_back(static_cast<std::int32_t>(i));
        // Nothing the player earned is lost: what waited is paid before the event turns. A store
        // that fails leaves the old event in place, to be tried again at the next decision.
        if (!waiting.empty() && !ClaimAll(waiting)) return;
        // Initialize clears only the mine run; the points, unlocks, claims and flags that belong
        // to the event are reset one by one after it.
        data.Initialize();
        data.eventPoints = 0;
        data.missionUnlocked = 0;
        data.missionTYPE = MissionTYPE::Beginner;
        data.rewardedClaim.clear();
        data.onGoing = false;
        data.completed = false;
    }
    // With an empty stored id the block above is skipped, so points and claims carry over and only
    // the id is added.
    data.eventId = window.id;
    database->SetData(data);
}

void EventController::OnPause(bool paused) {
    if (paused) {
        available = false;
        return;
    }
    if (!database) return;
    // Decided at once on the time heard last, and again when the fresh answer comes.
    CheckEvent();
    database->OnResume();
}

std::int32_t EventController::TotalSeconds() const {
    if (!available) return 0;
    const double left = window.end.SecondsSince(database->GetCurrentTime());
    // Rounded up, so 0.2 seconds left still shows as 1. A window that has ended since the last
    // decision gives a negative number, raised to 0, and the upper bound keeps the cast within 32
    // bits.
    return static_cast<std::int32_t>(std::clamp(std::ceil(left), 0.0, 2'000'000'000.0));
}

std::string EventController::RemainingText() const {
    const std::int32_t left = TotalSeconds();
    if (left <= 0) return std::string(eventNotAvailable);
    return fmt::format("Time left: <color=#FFEE00FF>{}</color>", Utilities::ConvertTime(left));
}

// A run under way pins the choice to its own difficulty: with `missionTYPE` 1 only row 1 passes,
// even if row 2 is unlocked. With no run, `missionUnlocked` 1 opens rows 0 and 1.
bool EventController::Selectable(std::size_t row) const {
    if (!available || row >= kMissionCount) return false;
    if (data.onGoing) return static_cast<std::int32_t>(row) == static_cast<std::int32_t>(data.missionTYPE);
    return static_cast<std::int32_t>(row) <= data.missionUnlocked;
}

bool EventController::InProgress(std::size_t row) const {
    return data.onGoing && static_cast<std::int32_t>(row) == static_cast<std::int32_t>(data.missionTYPE);
}

// Claims do not spend points, so one total counts toward every reward: 250 points earn both a
// 100-point and a 200-point reward. An index past the list is simply not earned.
bool EventController::Earned(std::size_t index) const {
    return configuration && index < configuration->eventReward.size() &&
           data.eventPoints >= configuration->eventReward[index].eventPointToClaim;
}

bool EventController::Claimable(std::size_t index) const {
    return available && Earned(index) && !data.Claimed(static_cast<std::int32_t>(index));
}

bool EventController::CheckNotification() const {
    if (!available) return false;
    for (std::size_t i = 0; i < configuration->eventReward.size(); ++i)
        if (Claimable(i)) return true;
    return false;
}

// An index past the reward list throws here, unlike in Earned, and the configuration must be
// bound.
std::string EventController::RewardCaption(std::size_t index) const {
    const auto& reward = configuration->eventReward.at(index);
    return fmt::format("Get  <color=#F1FF00FF>{}</color>  Event Points",
                       Utilities::ConvertCash(static_cast<double>(reward.eventPointToClaim)));
}

std::string EventController::RewardAmount(std::size_t index) const {
    const auto& reward = configuration->eventReward.at(index);
    // Super cash keeps its amount in `rewardValue`; for a boost that field is the strength, so the
    // other types show their count.
    return fmt::format("{}", reward.rewardTYPE == RewardTYPE::SuperCash ? reward.rewardValue : reward.rewardCount);
}

void EventController::EventPopupDisplay() {
    if (!database) return;
    data = database->GetData();
    eventPopupShown = true;
    rewardPopupShown = false;
    sound->Play(Constant::popup);
}

void EventController::RewardPopupDisplay() {
    if (!database) return;
    data = database->GetData();
    eventPopupShown = false;
    rewardPopupShown = true;
    sound->Play(Constant::popup);
}

// Goes back to the event popup instead of closing both; the two flags are never set together.
void EventController::CloseEventRewardPopup() {
    rewardPopupShown = false;
    eventPopupShown = true;
}

void EventController::CloseAllPopup() {
    eventPopupShown = false;
    rewardPopupShown = false;
}

EventController::SelectOutcome EventController::SelectEventMine(std::int32_t index) {
    if (!available) return SelectOutcome::NotAvailable;
    if (index < 0 || index >= static_cast<std::int32_t>(kMissionCount)) return SelectOutcome::NoSuchMission;
    data = database->GetData();
    // Checked on the state just read. Choosing the difficulty already under way passes, which is
    // how a player returns to their run.
    if (!Selectable(static_cast<std::size_t>(index))) return SelectOutcome::Locked;
    // Changed on a copy, so a failed store leaves both `data` and the database's state without the
    // new choice.
    Database::Data chosen = data;
    chosen.missionTYPE = static_cast<MissionTYPE>(index);
    chosen.onGoing = true;
    if (!database->SetDataIfStored(chosen)) {
        notify->ShowNotification(
            fmt::format("Your event could not be saved ({}). It is tried again.", database->WriteProblem()));
        sound->Play(Constant::notification);
        return SelectOutcome::NotStored;
    }
    data = chosen;
    CloseAllPopup();
    host->EnterEventMine();
    return SelectOutcome::Selected;
}

// Callers must pass valid, earned and unclaimed indexes from a current `data`; nothing is checked
// again here. Several rewards share one write, so they are all marked claimed or none is.
bool EventController::ClaimAll(const std::vector<std::int32_t>& indexes) {
    Database::Data claimed = data;
    for (std::int32_t index : indexes)
        claimed.rewardedClaim.push_back(index);
    // Stored as claimed before anything is paid: a claim can never be paid twice.
    if (!database->SetDataIfStored(claimed)) {
        notify->ShowNotification(
            fmt::format("Your event could not be saved ({}). It is tried again.", database->WriteProblem()));
        sound->Play(Constant::notification);
        return false;
    }
    data = claimed;
    for (std::int32_t index : indexes) {
        Pay(configuration->eventReward[static_cast<std::size_t>(index)]);
        // Tracking counts rewards from 1: index 0 is reported as 1.
        if (Tracking::instance) Tracking::instance->EventRewarded(index + 1);
    }
    // And the payment in the main save at once.
    host->StoreMainSave();
    return true;
}

// Claimed is tested before the points, so a reward already taken reports AlreadyClaimed whatever
// the total is.
EventController::ClaimOutcome EventController::ClaimReward(std::int32_t index) {
    if (!available) return ClaimOutcome::NotAvailable;
    if (!configuration || index < 0 || static_cast<std::size_t>(index) >= configuration->eventReward.size())
        return ClaimOutcome::NoSuchReward;
    data = database->GetData();
    if (data.Claimed(index)) return ClaimOutcome::AlreadyClaimed;
    if (!Earned(static_cast<std::size_t>(index))) return ClaimOutcome::NotEnoughPoints;
    if (!ClaimAll({index})) return ClaimOutcome::NotStored;
    notify->ShowNotification(std::string(notification));
    sound->Play(Constant::rewarded);
    return ClaimOutcome::Claimed;
}

// Hands the reward to the host without checking or recording anything; ClaimAll must have stored
// the claim before.
void EventController::Pay(const Configuration::EventReward& reward) {
    switch (reward.rewardTYPE) {
    case RewardTYPE::Chest: host->OpenEventChest(); break;
    case RewardTYPE::Boost:
        host->AddEventItem(Item{.itemTYPE = ItemTYPE::BoostIncome,
                                .itemCount = reward.rewardCount,
                                .boostDuration = kBoostDuration,
                                .boostEffective = reward.rewardValue,
                                .instantCash = 0,
                                .instantCashFactor = 0});
        break;
    case RewardTYPE::SuperCash: host->AddEventSuperCash(reward.rewardValue); break;
    case RewardTYPE::ManagerCard:
        host->AddEventManagerCard(ManagerCard{.skill = Skill::MultiplyTotalTransportation,
                                              .level = 0,
                                              .addCard = reward.rewardCount,
                                              .leftCard = reward.rewardCount,
                                              .position = Position::Elevator});
        break;
    }
}

// Writes only when the flag is set, so calling it again costs no store.
void EventController::NoticeCompletedRun() {
    if (!database) return;
    data = database->GetData();
    if (!data.completed) return;
    data.completed = false;
    database->SetData(data);
}

} // namespace event
