#include "services/SystemdReminders.h"

#include <string_view>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/ProcessLauncher.h"
#include "services/RecordedReminders.h"

namespace {

// The desktop icon names closest to each small icon.
std::string_view IconName(NotificationIcon icon) {
    switch (icon) {
    case NotificationIcon::Bell: return "appointment-soon";
    case NotificationIcon::Clock: return "alarm";
    case NotificationIcon::Event: return "x-office-calendar";
    case NotificationIcon::Heart: return "emblem-favorite";
    case NotificationIcon::Message: return "mail-unread";
    case NotificationIcon::Star: return "starred";
    }
    return "dialog-information";
}

} // namespace

SystemdReminders::SystemdReminders(engine::ProcessLauncher& launcher_) : launcher(launcher_) {}

bool SystemdReminders::Available(engine::ProcessLauncher& launcher) {
    if (!engine::FindOnPath("systemd-run") || !engine::FindOnPath("systemctl") || !engine::FindOnPath("notify-send"))
        return false;
    return ManagerRuns(launcher);
}

bool SystemdReminders::ManagerRuns(engine::ProcessLauncher& launcher) {
    // "running" or "degraded" (some unit failed) both mean timers work; a missing user bus or
    // manager answers "offline" or nothing.
    const auto answer = launcher.Run({"systemctl", "--user", "is-system-running"});
    if (!answer.started) return false;
    const std::string_view state(answer.output);
    return state.starts_with("running") || state.starts_with("degraded");
}

std::vector<std::string> SystemdReminders::ScheduleCommand(const Reminder& reminder, std::int32_t index) {
    return {
        "systemd-run",
        "--user",
        "--quiet",
        "--collect",
        fmt::format("--on-active={}s", reminder.seconds),
        "--timer-property=AccuracySec=1s",
        fmt::format("--unit={}{}", kUnitPrefix, index),
        "--description=Orefall reminder",
        "--",
        "notify-send",
        "--app-name=Orefall",
        fmt::format("--icon={}", IconName(reminder.icon)),
        // Whatever the texts start with, they are the notification's and not options.
        "--",
        reminder.title,
        reminder.message,
    };
}

std::vector<std::string> SystemdReminders::CancelCommand() {
    // The pattern is systemctl's own (no shell sees it): every timer of the game, also those of
    // an earlier run, and a reminder that is showing right now.
    return {"systemctl", "--user", "stop", fmt::format("{}*.timer", kUnitPrefix),
            fmt::format("{}*.service", kUnitPrefix)};
}

bool SystemdReminders::Schedule(const Reminder& reminder) {
    const auto result = launcher.Run(ScheduleCommand(reminder, next));
    ++next;
    if (result.started && result.exitCode == 0) return true;
    engine::Log(engine::LogLevel::Warning,
                fmt::format("the reminder \"{}\" could not be scheduled (systemd-run {})", reminder.title,
                            result.started ? fmt::format("exit {}", result.exitCode) : std::string("did not start")));
    return false;
}

void SystemdReminders::CancelAll() {
    launcher.Run(CancelCommand());
    next = 0;
}

std::unique_ptr<LocalNotifications> ChooseLocalNotifications(engine::ProcessLauncher& launcher) {
    std::unique_ptr<LocalNotifications> chosen;
    if (SystemdReminders::Available(launcher)) {
        chosen = std::make_unique<SystemdReminders>(launcher);
    } else {
        chosen = std::make_unique<RecordedReminders>();
    }
    engine::Log(engine::LogLevel::Info, fmt::format("reminders go to {}", chosen->Name()));
    return chosen;
}
