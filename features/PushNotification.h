#pragma once
// The reminders that bring the player back: scheduled whenever the game goes to the background or
// quits, and all taken back whenever it is in front again, so none fires during play.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/LocalNotifications.h"

// The code's PushNotification schedules the game's local reminders.
class PushNotification {
public:
    // The reminder set's texts.
    static constexpr const char* dailyGiftTitle = "Daily Gift!...";
    static constexpr const char* dailyGiftMessage = "Don't miss out on today's daily gift!";
    static constexpr const char* workingTitle = "The miners are working hard.";
    static constexpr const char* workingMessage = "And ready for you to collect a nice offline bonus";
    static constexpr const char* storageFullTitle = "Miners storage is full.";
    static constexpr const char* storageFullMessage = "Comeback and collect ";
    static constexpr const char* allDayTitle = "The miners have been working all day.";
    static constexpr const char* allDayMessage = "and the coin storage is nearly full.";

    // The live reminders of this run, or nullptr.
    static PushNotification* instance;

    // `fullOfflineCash` tells the cash text of a full offline storage while the main mine is
    // loaded, and nothing elsewhere. The service outlives this object. Cancels every reminder.
    PushNotification(LocalNotifications& service, std::function<std::optional<std::string>()> fullOfflineCash);
    ~PushNotification();
    PushNotification(const PushNotification&) = delete;
    PushNotification& operator=(const PushNotification&) = delete;

    // The application goes to the background (true) or comes back (false).
    void OnPause(bool paused);
    void OnQuit();

    // The reminders that would be scheduled now, in their order.
    std::vector<Reminder> ReminderSet() const;
    // Schedules one reminder after `seconds` with the game's accent colour.
    void SendNoti(std::string title, std::string message, std::int32_t seconds, NotificationIcon icon);
    void CancelNoti();
    void CancelDisplay() { CancelNoti(); }

    LocalNotifications& Service() { return service; }

private:
    void ScheduleSet();

    LocalNotifications& service;
    std::function<std::optional<std::string>()> fullOfflineCash;
};
