/*
 * Keeps reminders in a list instead of showing them; the log flag affects only the messages, not
 * what is kept.
 */
#include "services/RecordedReminders.h"

#include <fmt/format.h>

#include "engine/Log.h"

bool RecordedReminders::Schedule(const Reminder& reminder) {
    scheduled.push_back(reminder);
    if (log)
        engine::Log(engine::LogLevel::Info, fmt::format(R"(reminder in {} s: "{}" / "{}")", reminder.seconds,
                                                        reminder.title, reminder.message));
    return true;
}

void RecordedReminders::CancelAll() {
    // Cancelling an empty schedule logs nothing but still counts.
    if (log && !scheduled.empty()) engine::Log(engine::LogLevel::Info, "reminders cancelled");
    scheduled.clear();
    ++cancels;
}
