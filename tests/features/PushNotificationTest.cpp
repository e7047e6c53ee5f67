/*
 * Checks which reminders are left with the service when the player goes away, and when they are
 * taken back. PushNotification builds a set of three, asking a callback for the cash text at that
 * time, and hands it to the service; RecordedReminders keeps what was scheduled so the tests can
 * read it. Pausing or quitting schedules the set, and starting or resuming clears it.
 */
#include "features/PushNotification.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/RecordedReminders.h"

namespace {

struct Expected {
    std::int32_t seconds;
    std::string title;
    std::string message;
    NotificationIcon icon;
};

// A size mismatch leaves this helper before the loop could index past the shorter set. The colour
// is not part of Expected because all reminders checked here share one.
void ExpectSet(const std::vector<Reminder>& set, const std::vector<Expected>& expected) {
    ASSERT_EQ(set.size(), expected.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        EXPECT_EQ(set[i].seconds, expected[i].seconds) << i;
        EXPECT_EQ(set[i].title, expected[i].title) << i;
        EXPECT_EQ(set[i].message, expected[i].message) << i;
        EXPECT_EQ(set[i].icon, expected[i].icon) << i;
        EXPECT_FLOAT_EQ(set[i].red, 0);
        EXPECT_FLOAT_EQ(set[i].green, 0.6F);
        EXPECT_FLOAT_EQ(set[i].blue, 1);
        EXPECT_FLOAT_EQ(set[i].alpha, 1);
    }
}

TEST(PushNotificationTest, TheSetInOrderWithBothFormsOfTheTwelveHourReminder) {
    RecordedReminders service(false);
    std::optional<std::string> cash = "1.5M";
    // The callback reads the local by reference, so resetting it below changes the next set
    // without a new object.
    PushNotification reminders(service, [&] { return cash; });
    // The set is not sorted by time: 24 hours comes first, then 8, then 12. The reminder that
    // depends on the cash is therefore at index 2.
    const Expected gift{86400, "Daily Gift!...", "Don't miss out on today's daily gift!", NotificationIcon::Star};
    const Expected working{28800, "The miners are working hard.", "And ready for you to collect a nice offline bonus",
                           NotificationIcon::Message};
    ExpectSet(reminders.ReminderSet(),
              {gift, working, {43200, "Miners storage is full.", "Comeback and collect 1.5M", NotificationIcon::Star}});
    // No main mine (the mission or event mine, the start-up scene).
    cash.reset();
    ExpectSet(reminders.ReminderSet(), {gift,
                                        working,
                                        {43200, "The miners have been working all day.",
                                         "and the coin storage is nearly full.", NotificationIcon::Star}});
}

TEST(PushNotificationTest, EachTripAwayReplacesTheSetAndComingBackClearsIt) {
    RecordedReminders service(false);
    PushNotification reminders(service, [] { return std::optional<std::string>("7"); });
    EXPECT_EQ(service.Cancels(), 1) << "a new run takes back what the last one left";
    reminders.OnPause(true);
    reminders.OnPause(true);
    EXPECT_EQ(service.Scheduled().size(), 3U);
    reminders.OnPause(false);
    EXPECT_TRUE(service.Scheduled().empty());
    reminders.OnPause(false);
    EXPECT_TRUE(service.Scheduled().empty());
    reminders.OnQuit();
    EXPECT_EQ(service.Scheduled().size(), 3U);
    EXPECT_EQ(service.Scheduled()[2].message, "Comeback and collect 7");
}

} // namespace
