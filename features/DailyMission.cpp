#include "features/DailyMission.h"

#include <utility>

#include <fmt/format.h>

#include "core/Setting.h"
#include "core/Utilities.h"
#include "engine/Log.h"
#include "features/MissionHost.h"
#include "ui/GraphicGame.h"

DailyMission::DailyMission() {
    openButton.onClicked.push_back([this] { OpenDailyMissionPopup(); });
    closeButton.onClicked.push_back([this] { CloseDailyMissionPopup(); });
    for (std::size_t i = 0; i < kMissionCount; ++i) {
        const auto id = static_cast<std::int32_t>(i);
        missionElement[i].startButton.onClicked.push_back([this, id] { StartMission(id); });
    }
}

void DailyMission::Bind(Services bound) {
    host = &bound.host;
    graphic = &bound.graphic;
    setting = &bound.setting;
    dayCheck.Bind(bound.request, std::move(bound.timeServer));
}

void DailyMission::Load(Database::Data& saved) {
    Property = saved.quest;
    if (saved.mission) Initialize();
}

// ---- The day check --------------------------------------------------------------------------

void DailyMission::Initialize() {
    ++initializations;
    Initializing();
}

void DailyMission::Initializing() {
    // One question at a time: a return from the background while the answer is on its way
    // waits for that answer.
    dayCheck.Ask();
}

void DailyMission::DayCheckAnswered(const engine::DateTime& local) {
    dailyMissionButton.active = true;
    current = local;
    if (Property.lastMissionTime.empty()) Property.lastMissionTime = engine::DateTime::MinValue().ToText();
    if (auto parsed = engine::DateTime::Parse(Property.lastMissionTime)) {
        lastQuest = *parsed;
    } else {
        // An unreadable date cannot prove today's mission was done: it counts as long ago.
        engine::Log(engine::LogLevel::Warning,
                    fmt::format("the last daily mission's date \"{}\" cannot be read; it counts as long ago",
                                Property.lastMissionTime));
        lastQuest = engine::DateTime::MinValue();
    }
    // The year is not compared: a mission done on this day and month of another year still
    // counts as today's.
    if (lastQuest.Day() == current.Day() && lastQuest.Month() == current.Month()) return;
    if (Property.missionState != MissionState::Complete) return;
    Property.Initialize();
    // A popup left open over midnight offers the new day's missions at once.
    if (IsOpen()) OpenDailyMissionPopup();
}

// ---- The popup ------------------------------------------------------------------------------

double DailyMission::GetIdleCash() {
    if (!host) return 0;
    data = host->Data();
    double total = 0;
    for (std::size_t i = 0; i < data.mine.size(); ++i) {
        const bool running = static_cast<std::int32_t>(i) == data.targetMine;
        total += running ? host->GetIdleCash() : data.mine[i].idleCash;
    }
    return total;
}

bool DailyMission::Startable(std::size_t row) const {
    return static_cast<std::int32_t>(row) < OwnedMines() && Property.missionState != MissionState::Complete;
}

void DailyMission::OpenDailyMissionPopup() {
    if (!graphic || !setting) return;
    const double idleCash = GetIdleCash();
    const auto& rewards = setting->missionReward;
    for (std::size_t i = 0; i < kMissionCount; ++i) {
        MissionElement& row = missionElement[i];
        const Setting::MissionReward reward = i < rewards.size() ? rewards[i] : Setting::MissionReward{};
        row.bonusCash.text = Utilities::FormatCash(idleCash * reward.rewardTime);
        row.bonusSuperCash.text = fmt::format("{}", reward.superCashBonus);
        row.notification.active = static_cast<std::int32_t>(i) >= OwnedMines();
        row.startButton.Interactable(Startable(i));
    }
    const bool complete = Property.missionState == MissionState::Complete;
    descriptionLabel.text = fmt::format("{}{}", description, complete ? "0/1" : "1/1");
    missiontComplete.active = complete;
    graphic->ShowPopup(true, GraphicGame::Dialog::DailyMission);
}

void DailyMission::CloseDailyMissionPopup() {
    if (graphic) graphic->ShowPopup(false, GraphicGame::Dialog::DailyMission);
}

bool DailyMission::IsOpen() const { return graphic && graphic->IsShown(GraphicGame::Dialog::DailyMission); }

// ---- Starting a mission ---------------------------------------------------------------------

DailyMission::StartOutcome DailyMission::StartMission(std::int32_t missionID) {
    if (!host || !setting || missionID < 0 || static_cast<std::size_t>(missionID) >= kMissionCount ||
        static_cast<std::size_t>(missionID) >= setting->missionReward.size())
        return StartOutcome::NoSuchMission;
    // The row's button is dead in these cases; a start that reaches here anyway is refused too.
    if (Property.missionState == MissionState::Complete) return StartOutcome::DoneToday;
    if (Property.missionState == MissionState::Received) return StartOutcome::AlreadyStarted;
    // Worked out afresh: the income may have changed since the popup showed its rows.
    const double idleCash = GetIdleCash();
    if (missionID >= OwnedMines()) return StartOutcome::Locked;

    const Properties before = Property;
    const Setting::MissionReward& reward = setting->missionReward[static_cast<std::size_t>(missionID)];
    Property.cashBonus = idleCash * reward.rewardTime;
    Property.superCashBonus = reward.superCashBonus;
    Property.currentMissionTime = current.ToText();
    Property.missionState = MissionState::Received;
    Property.missionTYPE = static_cast<MissionTYPE>(missionID);
    if (host->ComeInMission()) return StartOutcome::Started;
    // Left in Received, the mission would reach the store with the next save and send the player
    // into a mission they were told did not start.
    Property = before;
    return StartOutcome::NotStored;
}
