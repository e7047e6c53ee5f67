/*
 * Turns pause and quit events into calls on the local notification service. Both events go through
 * CancelNoti first and then ScheduleSet, which builds the list with ReminderSet and hands its
 * entries to SendNoti. Nothing about scheduled reminders is remembered here, so cancelling clears
 * the service as a whole.
 */
#include "features/PushNotification.h"

#include <utility>

PushNotification* PushNotification::instance = nullptr;

namespace {
constexpr std::int32_t kDay = 86400;
constexpr std::int32_t kEightHours = 28800;
constexpr std::int32_t kTwelveHours = 43200;
} // namespace

PushNotification::PushNotification(LocalNotifications& service_,
                                   std::function<std::optional<std::string>()> fullOfflineCash_)
    : service(service_), fullOfflineCash(std::move(fullOfflineCash_)) {
    // The first live object takes the shared pointer; a second one leaves it alone, and the
    // destructor clears it only for the object it points to.
    if (!instance) instance = this;
    CancelNoti();
}

PushNotification::~PushNotification() {
    if (instance == this) instance = nullptr;
}

void PushNotification::OnPause(bool paused) {
    // Runs for both values: coming back just clears, and a repeated pause replaces the set instead
    // of adding a second one.
    CancelNoti();
    if (paused) ScheduleSet();
}

void PushNotification::OnQuit() {
    CancelNoti();
    ScheduleSet();
}

std::vector<Reminder> PushNotification::ReminderSet() const {
    auto make = [](std::string title, std::string message, std::int32_t seconds, NotificationIcon icon) {
        return Reminder{.title = std::move(title),
                        .message = std::move(message),
                        .seconds = seconds,
                        .icon = icon,
                        .red = 0,
                        .green = 0.6F,
                        .blue = 1,
                        .alpha = 1};
    };
    std::vector<Reminder> set;
    set.push_back(make(dailyGiftTitle, dailyGiftMessage, kDay, NotificationIcon::Star));
    set.push_back(make(workingTitle, workingMessage, kEightHours, NotificationIcon::Message));
    // Calling an empty std::function throws, so an unset one counts as no cash text.
    const std::optional<std::string> cash = fullOfflineCash ? fullOfflineCash() : std::nullopt;
    if (cash) {
        // With a cash text of "5M" the message reads "Comeback and collect 5M".
        set.push_back(make(storageFullTitle, storageFullMessage + *cash, kTwelveHours, NotificationIcon::Star));
    } else {
        set.push_back(make(allDayTitle, allDayMessage, kTwelveHours, NotificationIcon::Star));
    }
    return set;
}

void PushNotification::SendNoti(std::string title, std::string message, std::int32_t seconds, NotificationIcon icon) {
    service.Schedule(Reminder{.title = std::move(title),
                              .message = std::move(message),
                              .seconds = seconds,
                              .icon = icon,
                              .red = 0,
                              .green = 0.6F,
                              .blue = 1,
                              .alpha = 1});
}

void PushNotification::ScheduleSet() {
    for (Reminder& reminder : ReminderSet())
        SendNoti(std::move(reminder.title), std::move(reminder.message), reminder.seconds, reminder.icon);
}

void PushNotification::CancelNoti() { service.CancelAll(); }
