#pragma once
// The desktop's local notification scheduler as the game sees it: a reminder shown after a delay,
// and cancelling every reminder of the game.

#include <cstdint>
#include <string>
#include <string_view>

// The small icon a reminder carries.
enum class NotificationIcon : std::int32_t { Bell = 0, Clock = 1, Event = 2, Heart = 3, Message = 4, Star = 5 };

// One reminder to show `seconds` from now.
struct Reminder {
    std::string title;
    std::string message;
    std::int32_t seconds = 0;
    NotificationIcon icon = NotificationIcon::Bell;
    // The accent colour, red, green, blue and alpha from 0 to 1.
    float red = 0, green = 0, blue = 0, alpha = 1;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // Schedules one reminder; false when the desktop refused it (the game goes on regardless).
    virtual bool Schedule(const Reminder& reminder) = 0;
    // Takes back every reminder of the game, also those an earlier run scheduled.
    virtual void CancelAll() = 0;
    // What shows the reminders, for the log and the scripts.
    virtual std::string_view Name() const = 0;
};
