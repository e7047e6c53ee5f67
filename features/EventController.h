#pragma once
// The event as the main mine shows it: whether an event runs now (by the schedule and the time
// server's time), the time it has left, the popup with its three difficulties, the reward track
// and the claims, and the turn from one event to the next.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventConfiguration.h"
#include "features/EventDatabase.h"
#include "ui/GUIButton.h"

class Notify;
class Sound;

namespace event {

class EventHost;

class EventController {
public:
    static constexpr std::string_view eventNotAvailable = "Event not available";
    static constexpr std::string_view notification = "Claim reward successfully";
    static constexpr std::size_t kMissionCount = 3;

    struct Services {
        Database& database;
        const Configuration& configuration;
        EventHost& host;
        Notify& notify;
        Sound& sound;
    };

    enum class ClaimOutcome {
        Claimed,
        // No event runs now.
        NotAvailable,
        NoSuchReward,
        AlreadyClaimed,
        NotEnoughPoints,
        // The claim could not be stored: nothing was paid, and it can be claimed again.
        NotStored,
    };

    enum class SelectOutcome {
        Selected,
        NotAvailable,
        NoSuchMission,
        // Another difficulty's run is under way, or this one is not unlocked yet.
        Locked,
        NotStored,
    };

    EventController() = default;
    // A time answer still on its way when the main mine closes finds no one listening.
    ~EventController();
    // The buttons' handlers point at this controller.
    EventController(const EventController&) = delete;
    EventController& operator=(const EventController&) = delete;

    // Done once by the scene; until then nothing is available.
    void Bind(Services bound);
    // The main mine starts: takes the stored event, hears the time server and decides.
    void Start();
    // Decides whether an event runs now. A server time and a scheduled window are needed; a new
    // event (another id than the stored state's) first pays every reward earned but not claimed
    // in the last one, then starts with no points, no difficulty opened and no claims.
    void CheckEvent();
    // Paused: nothing is available until the decision is taken again on return.
    void OnPause(bool paused);

    bool Available() const { return available; }
    // The running event; empty while none is available.
    const std::string& EventId() const { return window.id; }
    // Whole seconds until the running event ends; 0 while none is available.
    std::int32_t TotalSeconds() const;
    // "Time left: ..." while an event runs, "Event not available" otherwise.
    std::string RemainingText() const;

    // The difficulty row's button may be pressed: the run under way, or an unlocked one.
    bool Selectable(std::size_t row) const;
    bool InProgress(std::size_t row) const;
    bool Claimable(std::size_t index) const;
    // The marker on the event button: some reward waits to be claimed.
    bool CheckNotification() const;
    std::string RewardCaption(std::size_t index) const;
    std::string RewardAmount(std::size_t index) const;

    void EventPopupDisplay();
    void RewardPopupDisplay();
    void CloseEventRewardPopup();
    void CloseAllPopup();
    bool EventPopupShown() const { return eventPopupShown; }
    bool RewardPopupShown() const { return rewardPopupShown; }

    // Chooses difficulty `index`, stores it, and enters the event mine.
    SelectOutcome SelectEventMine(std::int32_t index);
    // Claims reward `index`: stored as claimed first, then paid, then the main save stored.
    ClaimOutcome ClaimReward(std::int32_t index);
    // After a completed run the main mine clears the flag and stores the event.
    void NoticeCompletedRun();

    const Database::Data& Data() const { return data; }
    const Configuration* GetConfiguration() const { return configuration; }

    // Sets every button's state from the event as it stands; the window calls it each frame.
    void Refresh();

    // What the window draws and taps: the main screen's event button, the popup's close and
    // reward-track buttons, a select button per difficulty, the track's back button and a claim
    // button per reward.
    GUIButton openButton;
    GUIButton closeButton;
    GUIButton rewardsButton;
    GUIButton backButton;
    std::array<GUIButton, kMissionCount> selectButtons;
    std::vector<GUIButton> claimButtons;

private:
    bool Earned(std::size_t index) const;
    void Pay(const Configuration::EventReward& reward);
    // Marks `indexes` claimed, stores, then pays them; false (nothing paid) when not stored.
    bool ClaimAll(const std::vector<std::int32_t>& indexes);
    void StartNewEvent();

    Database* database = nullptr;
    const Configuration* configuration = nullptr;
    EventHost* host = nullptr;
    Notify* notify = nullptr;
    Sound* sound = nullptr;
    Database::Data data;
    bool available = false;
    Configuration::Window window;
    bool eventPopupShown = false;
    bool rewardPopupShown = false;
};

} // namespace event
