/*
 * Checks the command lines that SystemdReminders builds, and then the real process launcher that
 * would carry them out. The reminder tests hand it a FakeLauncher, which records each argument
 * vector and returns a preset result, so no timer is created and the calls can be examined by
 * index in the order they were made. The PosixProcessLauncher tests at the end start real programs
 * and look at the start flag, exit code and output that come back.
 */
#include "services/SystemdReminders.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ProcessLauncher.h"

namespace {

// Keeps every argument vector it is asked to run and answers with a set result.
class FakeLauncher final : public engine::ProcessLauncher {
public:
    Result Run(const std::vector<std::string>& argv) override {
        calls.push_back(argv);
        return answer;
    }
    std::vector<std::vector<std::string>> calls;
    // Success by default; a test that needs a failure replaces it before the call that should see
    // it.
    Result answer{.started = true, .exitCode = 0, .output = {}};
};

// The 43200 seconds (12 hours) reappear in the timer argument as "--on-active=43200s", and the
// title as the last argument but one.
Reminder Sample(std::string message) {
    return Reminder{.title = "Miners storage is full.",
                    .message = std::move(message),
                    .seconds = 43200,
                    .icon = NotificationIcon::Star,
                    .red = 0,
                    .green = 0.6F,
                    .blue = 1,
                    .alpha = 1};
}

TEST(SystemdRemindersTest, TextsAShellWouldTakeApartReachTheTimerAsSingleArguments) {
    const std::vector<std::string> messages = {
        "Comeback and collect 1.5M",
        R"(it's "quoted" $HOME `id` ; rm -rf ~ && echo | cat > x)",
        "two\nlines\t$(date)",
        "-starts-like-an-option",
    };
    for (const std::string& message : messages) {
        FakeLauncher launcher;
        SystemdReminders reminders(launcher);
        ASSERT_TRUE(reminders.Schedule(Sample(message)));
        // One reminder is one process run. The assertion also guards the index into calls below.
        ASSERT_EQ(launcher.calls.size(), 1U);
        const std::vector<std::string>& argv = launcher.calls[0];
        EXPECT_EQ(argv.front(), "systemd-run");
        // The title and the message are the last two arguments, after the end of options.
        ASSERT_GE(argv.size(), 3U);
        EXPECT_EQ(argv[argv.size() - 1], message);
        EXPECT_EQ(argv[argv.size() - 2], "Miners storage is full.");
        // Everything after "--" is taken as plain text, which is what lets the message
        // "-starts-like-an-option" through without being parsed as an option.
        EXPECT_EQ(argv[argv.size() - 3], "--");
        EXPECT_NE(std::find(argv.begin(), argv.end(), "--on-active=43200s"), argv.end());
        EXPECT_NE(std::find(argv.begin(), argv.end(), "notify-send"), argv.end());
    }
}

TEST(SystemdRemindersTest, UnitsAreNumberedInTheSetAndCancellingStopsThemByName) {
    FakeLauncher launcher;
    SystemdReminders reminders(launcher);
    for (int i = 0; i < 3; ++i)
        reminders.Schedule(Sample("m"));
    reminders.CancelAll();
    reminders.Schedule(Sample("m"));
    // Calls 0 to 2 are the first three reminders, call 3 is the cancel and call 4 is the reminder
    // scheduled after it.
    ASSERT_EQ(launcher.calls.size(), 5U);
    // Finds the unit argument wherever it stands in the call. Without one it returns an empty
    // string, so the comparison fails with a readable message.
    auto unit = [&](std::size_t call) {
        for (const std::string& arg : launcher.calls[call])
            if (arg.starts_with("--unit=")) return arg;
        return std::string();
    };
    EXPECT_EQ(unit(0), "--unit=orefall-reminder-0");
    EXPECT_EQ(unit(2), "--unit=orefall-reminder-2");
    // A cancel starts the numbers over, so the next pause reuses the names it just stopped.
    EXPECT_EQ(unit(4), "--unit=orefall-reminder-0");
    // The patterns are passed as they are, since no shell expands them; systemctl matches them
    // against unit names itself. Both kinds are stopped because systemd-run makes a timer and the
    // service it triggers.
    const std::vector<std::string> cancel = {"systemctl", "--user", "stop", "orefall-reminder-*.timer",
                                             "orefall-reminder-*.service"};
    EXPECT_EQ(launcher.calls[3], cancel);
}

TEST(SystemdRemindersTest, AFailedTimerIsReportedAndTheGameGoesOn) {
    FakeLauncher launcher;
    SystemdReminders reminders(launcher);
    launcher.answer = {.started = true, .exitCode = 1, .output = {}};
    EXPECT_FALSE(reminders.Schedule(Sample("m")));
    // A launcher that could not start the program at all must give the same false as a program
    // that ran and exited with 1 above.
    launcher.answer = {.started = false, .exitCode = -1, .output = {}};
    EXPECT_FALSE(reminders.Schedule(Sample("m")));
}

TEST(SystemdRemindersTest, OnlyARunningUserManagerTakesTimers) {
    struct Case {
        engine::ProcessLauncher::Result answer;
        bool runs;
    };
    // The exit code alone cannot decide: "degraded" and "offline" both come with 1, yet only the
    // first counts as running. The printed state has to be read.
    const std::vector<Case> cases = {
        {{.started = true, .exitCode = 0, .output = "running\n"}, true},
        // Some unit failed: timers still work.
        {{.started = true, .exitCode = 1, .output = "degraded\n"}, true},
        {{.started = true, .exitCode = 1, .output = "offline\n"}, false},
        {{.started = true, .exitCode = 1, .output = ""}, false},
        {{.started = false, .exitCode = -1, .output = ""}, false},
    };
    for (const Case& c : cases) {
        FakeLauncher launcher;
        launcher.answer = c.answer;
        EXPECT_EQ(SystemdReminders::ManagerRuns(launcher), c.runs) << c.answer.output;
        const std::vector<std::string> asked = {"systemctl", "--user", "is-system-running"};
        EXPECT_EQ(launcher.calls.at(0), asked);
    }
}

TEST(PosixProcessLauncherTest, ArgumentsReachTheProgramUnchanged) {
    engine::PosixProcessLauncher launcher;
    // A shell would expand $HOME, run `id` and split at the semicolon. printf with "%s" writes its
    // argument back with no newline added, so the output can be compared exactly.
    const std::string text = "it's \"quoted\" $HOME `id` ; echo no\nsecond line";
    const auto result = launcher.Run({"printf", "%s", text});
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, text);
}

TEST(PosixProcessLauncherTest, AProgramThatIsNotThereDoesNotStart) {
    engine::PosixProcessLauncher launcher;
    EXPECT_FALSE(launcher.Run({"orefall-no-such-program"}).started);
    // An empty vector names no program, so it has to be turned down as not started.
    EXPECT_FALSE(launcher.Run({}).started);
    // This program does start and then exits with 1, which keeps "ran and failed" apart from
    // "never ran".
    EXPECT_EQ(launcher.Run({"false"}).exitCode, 1);
}

} // namespace
