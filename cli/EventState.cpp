/*
 * Builds two JSON views of the event. EventStateJson asks the running controller, combining its
 * configuration, its stored data and what it reports as open or claimable. EventMineJson needs no
 * controller and copies fields of the stored data alone, so its figures are as old as the last
 * store.
 */
#include "cli/EventState.h"

#include "features/EventController.h"

namespace cli {

using engine::Json;

Json EventStateJson(const event::EventController& events) {
    const event::Configuration* configuration = events.GetConfiguration();
    // Without a configuration there are no missions or rewards to list, so the whole view is a
    // JSON null.
    if (!configuration) return nullptr;
    const event::Database::Data& data = events.Data();
    Json missions = Json::array();
    for (std::size_t i = 0; i < event::EventController::kMissionCount; ++i) {
        // The index doubles as the MissionTYPE value; a mission the configuration lacks keeps its
        // place in the list with 0 points.
        const auto* mission = configuration->FindMission(static_cast<MissionTYPE>(i));
        missions.push_back(Json{{"points", mission ? mission->eventRewardMidPoints : 0},
                                {"selectable", events.Selectable(i)},
                                {"inProgress", events.InProgress(i)}});
    }
    Json rewards = Json::array();
    // The same index picks the reward, its caption and its claimed mark, so the list must keep the
    // configuration's order.
    for (std::size_t i = 0; i < configuration->eventReward.size(); ++i) {
        const auto& reward = configuration->eventReward[i];
        rewards.push_back(Json{{"type", static_cast<int>(reward.rewardTYPE)},
                               {"caption", events.RewardCaption(i)},
                               {"amount", events.RewardAmount(i)},
                               {"claimed", data.Claimed(static_cast<std::int32_t>(i))},
                               {"claimable", events.Claimable(i)}});
    }
    return Json{{"available", events.Available()},
                {"id", events.EventId()},
                {"timeLeft", events.RemainingText()},
                {"seconds", events.TotalSeconds()},
                {"points", data.eventPoints},
                {"missionUnlocked", data.missionUnlocked},
                {"onGoing", data.onGoing},
                {"missionTYPE", static_cast<int>(data.missionTYPE)},
                {"marker", events.CheckNotification()},
                {"popup", events.EventPopupShown()},
                {"rewardPopup", events.RewardPopupShown()},
                {"missions", missions},
                {"rewards", rewards}};
}

// Enumerations are written as their numbers, here as above, so reordering MissionTYPE would change
// the output.
Json EventMineJson(const event::Database::Data& data) {
    return Json{
        {"id", data.eventId},
        {"points", data.eventPoints},
        {"missionUnlocked", data.missionUnlocked},
        {"onGoing", data.onGoing},
        {"missionTYPE", static_cast<int>(data.missionTYPE)},
        {"storedShafts", data.mineShaft.size()},
        {"storedCash", data.cash},
        {"storedOffline", data.offline},
        {"storedOffer",
         Json{{"cash", data.offlineOffer}, {"factor", data.offlineOfferFactor}, {"seconds", data.offlineOfferTime}}},
        {"storedRecollect", Json{{"cash", data.recollectCash}, {"secondsLeft", data.recollectTime}}}};
}

} // namespace cli
