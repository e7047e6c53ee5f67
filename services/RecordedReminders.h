#pragma once
// The stand-in reminder service where the desktop has none (a container, CI, the scripts): it
// keeps the schedule and logs it.

#include <string_view>
#include <vector>

#include "services/LocalNotifications.h"

class RecordedReminders final : public LocalNotifications {
public:
    // Log each schedule and cancel (the scripts keep quiet and print the schedule instead).
    explicit RecordedReminders(bool logged = true) : log(logged) {}

    bool Schedule(const Reminder& reminder) override;
    void CancelAll() override;
    std::string_view Name() const override { return "a stand-in that logs the reminders"; }

    // What is scheduled now, in the order it was.
    const std::vector<Reminder>& Scheduled() const { return scheduled; }
    // How many times everything was cancelled.
    int Cancels() const { return cancels; }

private:
    bool log;
    std::vector<Reminder> scheduled;
    int cancels = 0;
};
