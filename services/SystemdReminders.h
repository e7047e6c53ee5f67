#pragma once
// Reminders as timers of the user's service manager: each one a transient timer unit that runs
// notify-send when it fires, so it shows even when the game is closed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/LocalNotifications.h"

namespace engine {
class ProcessLauncher;
} // namespace engine

class SystemdReminders final : public LocalNotifications {
public:
    // Every unit is named after this and its place in the set: orefall-reminder-0, -1, ...
    static constexpr const char* kUnitPrefix = "orefall-reminder-";

    // The launcher outlives this object.
    explicit SystemdReminders(engine::ProcessLauncher& launcher);

    // Whether the user's service manager runs and notify-send is there: asked once at start.
    static bool Available(engine::ProcessLauncher& launcher);
    // Whether the user's service manager answers that it runs.
    static bool ManagerRuns(engine::ProcessLauncher& launcher);

    bool Schedule(const Reminder& reminder) override;
    void CancelAll() override;
    std::string_view Name() const override { return "the desktop's user timers (systemd-run)"; }

    // The argument vector that schedules `reminder` as unit `index`.
    static std::vector<std::string> ScheduleCommand(const Reminder& reminder, std::int32_t index);
    static std::vector<std::string> CancelCommand();

private:
    engine::ProcessLauncher& launcher;
    // Units scheduled since the last cancel; the next unit's number.
    std::int32_t next = 0;
};

// The reminder service of this desktop, chosen once at start and said once in the log: the user's
// timers when they run, otherwise a stand-in that records and logs the schedule.
std::unique_ptr<LocalNotifications> ChooseLocalNotifications(engine::ProcessLauncher& launcher);
