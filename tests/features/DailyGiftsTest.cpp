#include "features/DailyGifts.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Database.h"
#include "core/Wallet.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Scheduler.h"
#include "engine/ScriptedTextRequest.h"
#include "features/GiftData.h"
#include "features/Inventory.h"
#include "services/RecordingAnalyticsSink.h"
#include "services/Tracking.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"
#include "ui/WorkerLooks.h"

namespace {

using engine::DateTime;
using engine::TextResult;
using Outcome = DailyGifts::CollectOutcome;

DateTime At(const char* text) {
    auto parsed = DateTime::Parse(text);
    // Throws on text that does not parse, so a typing error in a test date fails loudly instead of
    // reading an empty result.
    if (!parsed) throw std::invalid_argument(text);
    return *parsed;
}

// What the time server writes for a local time of this process's time zone.
std::string ServerAnswer(const DateTime& local) {
    // The first guess treats the local time as if it were UTC; the loop then corrects it by the
    // time zone's offset.
    double seconds = local.SecondsSince(*DateTime::FromCivil(1970, 1, 1));
    // Each round adds the gap between the wanted local time and the one the guess gives. In a zone
    // two hours ahead, 10:00 first reads as 12:00, so two hours come off and the next gap is 0.
    // Further rounds matter when the first guess falls on the other side of a clock change.
    for (int i = 0; i < 3; ++i)
        seconds += local.SecondsSince(*DateTime::FromUnixLocal(seconds));
    return fmt::format("{:.0f}", seconds);
}

class NoLooks final : public WorkerLooks {
public:
    // A factor of 1 keeps worker skins from changing any amount.
    float GetSkinEffective(SkinTYPE) const override { return 1; }
    std::string EquippedSkinName(SkinTYPE) const override { return {}; }
};

using Gift = DailyGifts::Gifts;
// The factor multiplies the instant cash the rig supplies, which is 1000: Cash(4) flies in 4000.
Gift Cash(std::int32_t factor) { return {.itemTYPE = ItemTYPE::InstantCash, .instantCashFactor = factor}; }
Gift Super(std::int32_t superCash) { return {.itemTYPE = ItemTYPE::SuperCash, .superCash = superCash}; }
Gift Items(std::int32_t count) {
    return {.itemTYPE = ItemTYPE::BoostIncome, .count = count, .boostDuration = 3600, .boostEffective = 2};
}

// Day n of days 1 to 6 gives n super cash; day 7 gives cash, super cash and items.
std::vector<DailyGifts::Days> Calendar() {
    // Each of the first six days gives a different amount, so the wallet's total tells which days
    // were paid.
    std::vector<DailyGifts::Days> days;
    for (std::int32_t n = 1; n <= 6; ++n)
        days.push_back({.gifts = {Super(n)}});
    days.push_back({.gifts = {Cash(4), Super(50), Items(2)}});
    return days;
}

// A stocked calendar bound to a screen, a wallet and an inventory and a scripted time server;
// the coins, the stores and the rating prompts it asks for are recorded.
struct GiftsRig {
    GiftsRig() : sound(store, audio), graphic(sound, notify, looks, confirm), tracking(sink, store) {
        // With 8 stored, the date check may show the daily button; at 7 it stays hidden, as a
        // later test shows.
        store.SetInt("Tutorial", 8);
        gifts.Bind(DailyGifts::Services{
            .scheduler = scheduler,
            .store = store,
            .wallet = wallet,
            .inventory = inventory,
            .graphic = graphic,
            .notify = notify,
            .sound = sound,
            .instantCash = [] { return 1000.0; },
            .collectCash = [this](double cash) { flownIn += cash; },
            .storeGame =
                [this] {
                    // Saves at the moment the calendar asks for it, so `stored` holds what a game
                    // stopped right after collecting would find.
                    ++stores;
                    gifts.Save(stored);
                },
            .showRating = [this] { ++ratings; },
            .rated = [this] { return rated; },
            .request = &request,
            .timeServer = "http://time.test/",
        });
        gifts.Stock(Calendar());
    }

    // A date check (the mine's start or a return) answered with `answer`.
    void Check(const TextResult& answer) {
        // The answer is scripted before Initialize sends the question, and Poll then delivers it.
        // Without the Poll the calendar would still be waiting when the test looks at it.
        request.Answer("get_time", answer);
        gifts.Initialize();
        request.Poll();
    }
    void CheckAt(const char* local) { Check(TextResult::Success(ServerAnswer(At(local)))); }
    // Opens the calendar on `local` and presses collect.
    Outcome CollectOn(const char* local) {
        // The date check has to come first, since it decides whether there is a gift to collect. A
        // test can call this again on the same rig to play the next date.
        CheckAt(local);
        gifts.DailyGiftDisplay();
        return gifts.CollectGift();
    }

    engine::Scheduler scheduler;
    engine::MemoryStore store;
    engine::RecordingAudioPlayer audio;
    Sound sound;
    Notify notify;
    NoLooks looks;
    Confirm confirm;
    GraphicGame graphic;
    RecordingAnalyticsSink sink;
    Tracking tracking;
    Wallet wallet;
    Inventory inventory;
    engine::ScriptedTextRequest request;
    double flownIn = 0;
    int stores = 0;
    int ratings = 0;
    bool rated = false;
    Database::Data stored;
    // Declared last, so it is destroyed first, while the services it was bound to still exist.
    DailyGifts gifts;
};

// ---- The date check ---------------------------------------------------------------------------

TEST(DailyGiftsTest, AGiftWaitsOnAnotherCalendarDateOnly) {
    const struct {
        const char* taken;
        const char* checked;
        bool collectable;
    } cases[] = {
        {"2026-03-05 23:59:00", "2026-03-06 00:01:00", true},
        {"2026-03-05 00:00:00", "2026-03-05 23:59:59", false},
        {"2026-03-05 12:00:00", "2026-03-05 12:00:01", false},
        {"2026-12-31 23:30:00", "2027-01-01 00:10:00", true},
        // The same day and month a year on is another date.
        {"2026-03-05 12:00:00", "2027-03-05 12:00:00", true},
        {"2026-03-05 12:00:00", "2026-04-05 12:00:00", true},
    };
    for (const auto& c : cases) {
        // A new rig for each case, so the collected date is the only history the check can see.
        GiftsRig rig;
        ASSERT_EQ(rig.CollectOn(c.taken), Outcome::Collected) << c.taken;
        rig.CheckAt(c.checked);
        // The calendar date decides, not the time passed: two minutes across midnight open a gift,
        // while nearly 24 hours within one date do not.
        EXPECT_EQ(rig.gifts.Collectable(), c.collectable) << c.taken << " then " << c.checked;
        EXPECT_EQ(rig.gifts.collectButton.IsInteractable(), c.collectable);
        EXPECT_EQ(rig.gifts.AnimationLoops(), c.collectable);
        // The frame marks the day to take, or the one taken last.
        EXPECT_EQ(rig.gifts.CurrentDay(), c.collectable ? 1U : 0U);
    }
}

TEST(DailyGiftsTest, AGameThatNeverCollectedMayCollectOnTheFirstOfJanuaryToo) {
    // The empty last-gift date is 1 January of year 1: a bare day-and-month comparison would lock
    // the first gift on every 1 January and put the frame before the first day.
    for (const char* today : {"2027-01-01 08:00:00", "2027-01-02 08:00:00"}) {
        GiftsRig rig;
        Database::Data data;
        // Loads data that was never played, so the calendar starts from the empty date and not
        // from a collected one.
        rig.gifts.Load(data);
        EXPECT_EQ(data.lastGift, "0001-01-01 00:00:00");
        rig.CheckAt(today);
        EXPECT_TRUE(rig.gifts.Collectable()) << today;
        EXPECT_EQ(rig.gifts.CurrentDay(), 0U);
        EXPECT_EQ(rig.gifts.CollectGift(), Outcome::Collected);
        EXPECT_EQ(rig.wallet.SuperCash(), 1);
    }
}

TEST(DailyGiftsTest, WithoutTheTimeServerNothingOpensUntilAReturnIsAnswered) {
    GiftsRig rig;
    rig.Check(TextResult::Failure("no route to host"));
    EXPECT_FALSE(rig.gifts.dailyButton.active);
    EXPECT_FALSE(rig.gifts.Collectable());
    // No server time is known yet, and the calendar does not fall back on the device's clock.
    EXPECT_FALSE(rig.gifts.ServerNow());
    // Even pressed, the inert button gives nothing.
    rig.gifts.DailyGiftDisplay();
    EXPECT_FALSE(rig.gifts.collectButton.IsInteractable());
    // Collecting is refused by the calendar itself and not just by the disabled button, so a
    // direct call gives nothing either.
    EXPECT_EQ(rig.gifts.CollectGift(), Outcome::NothingToCollect);
    EXPECT_EQ(rig.wallet.SuperCash(), 0);
    EXPECT_EQ(rig.stores, 0);

    // A garbled answer is no answer either.
    rig.Check(TextResult::Success("tomorrow"));
    EXPECT_FALSE(rig.gifts.dailyButton.active);

    rig.CheckAt("2026-03-05 10:00:00");
    EXPECT_TRUE(rig.gifts.dailyButton.active);
    EXPECT_TRUE(rig.gifts.Collectable());

    // A failed check later leaves what the last answer opened.
    rig.Check(TextResult::Failure("timed out"));
    // The last good answer still counts, so a lost connection does not take back a gift that was
    // already open.
    EXPECT_TRUE(rig.gifts.Collectable());
    EXPECT_EQ(rig.gifts.CollectGift(), Outcome::Collected);
}

TEST(DailyGiftsTest, TheButtonWaitsForTheTutorialsEnd) {
    GiftsRig rig;
    rig.store.SetInt("Tutorial", 7);
    rig.CheckAt("2026-03-05 10:00:00");
    EXPECT_FALSE(rig.gifts.dailyButton.active);
    // The gift was ready all along; this call shows the button without asking the server again.
    rig.gifts.ActiveDailyButton();
    EXPECT_TRUE(rig.gifts.dailyButton.active);
}

// ---- Collecting -------------------------------------------------------------------------------

TEST(DailyGiftsTest, SevenDatesGiveTheWholeCycleAndTheEighthStartsItAgain) {
    // The local total mirrors the wallet: days 1 to 6 add up to 21, day 7 makes it 71, and day 1
    // of the next cycle 72.
    GiftsRig rig;
    std::int32_t superCash = 0;
    for (int day = 1; day <= 6; ++day) {
        ASSERT_EQ(rig.CollectOn(fmt::format("2026-03-{:02} 10:00:00", day).c_str()), Outcome::Collected);
        superCash += day;
        // DailyGift counts the days taken in this cycle, while daysItem is indexed from 0; day 1
        // therefore marks cell 0.
        EXPECT_EQ(rig.gifts.DailyGift, day);
        EXPECT_EQ(rig.wallet.SuperCash(), superCash);
        EXPECT_TRUE(rig.gifts.daysItem[static_cast<std::size_t>(day - 1)].collectedMark.active);
    }
    // Day 7 gives every gift it holds, each counted for analytics.
    const std::int32_t countBefore = rig.tracking.DailyRewardCount();
    ASSERT_EQ(rig.CollectOn("2026-03-07 10:00:00"), Outcome::Collected);
    EXPECT_EQ(rig.gifts.DailyGift, 7);
    EXPECT_EQ(rig.wallet.SuperCash(), superCash + 50);
    EXPECT_DOUBLE_EQ(rig.flownIn, 4000);
    // The two boosts arrive as one inventory entry with a count of 2, not as two entries.
    ASSERT_EQ(rig.inventory.Items().size(), 1U);
    EXPECT_EQ(rig.inventory.Items()[0]->itemCount, 2);
    // Analytics counts gifts, not days: cash, super cash and items make three.
    EXPECT_EQ(rig.tracking.DailyRewardCount(), countBefore + 3);
    EXPECT_EQ(rig.gifts.CurrentDay(), 6U);
    // Later on the same date the finished cycle stays as it is, with the frame on the seventh
    // cell. The return to day 1 waits for a new date.
    rig.CheckAt("2026-03-07 22:00:00");
    EXPECT_FALSE(rig.gifts.Collectable());
    EXPECT_EQ(rig.gifts.CurrentDay(), 6U);

    // The next date starts over at day 1, and the calendar shows no day taken.
    rig.CheckAt("2026-03-08 07:00:00");
    // The date check has already reset the count, before anything is collected, so the calendar
    // opens with a clean row of cells.
    EXPECT_EQ(rig.gifts.DailyGift, 0);
    EXPECT_EQ(rig.gifts.CurrentDay(), 0U);
    rig.gifts.DailyGiftDisplay();
    for (const auto& cell : rig.gifts.daysItem)
        EXPECT_FALSE(cell.collectedMark.active);
    EXPECT_EQ(rig.gifts.CollectGift(), Outcome::Collected);
    EXPECT_EQ(rig.gifts.DailyGift, 1);
    EXPECT_EQ(rig.wallet.SuperCash(), superCash + 50 + 1);
}

TEST(DailyGiftsTest, AMissedDayOnlyDelaysTheNextGift) {
    GiftsRig rig;
    ASSERT_EQ(rig.CollectOn("2026-03-01 10:00:00"), Outcome::Collected);
    ASSERT_EQ(rig.CollectOn("2026-03-09 10:00:00"), Outcome::Collected);
    // Eight days have passed, yet the second visit takes the gift of day 2: gifts follow the
    // number of visits, and a gap neither skips a day nor restarts the cycle.
    EXPECT_EQ(rig.gifts.DailyGift, 2);
    EXPECT_EQ(rig.wallet.SuperCash(), 1 + 2);
}

TEST(DailyGiftsTest, ASecondPressOnOneDateGivesNothingAndTheGiftIsStoredAtOnce) {
    GiftsRig rig;
    ASSERT_EQ(rig.CollectOn("2026-03-05 10:00:00"), Outcome::Collected);
    EXPECT_EQ(rig.stores, 1);
    EXPECT_EQ(rig.stored.dailyGifts, 1);
    // The saved date is the server's time of the collection, which the next check compares with.
    EXPECT_EQ(rig.stored.lastGift, "2026-03-05 10:00:00");
    EXPECT_EQ(rig.notify.label.text, "Collect successfully.");
    EXPECT_FALSE(rig.gifts.collectButton.IsInteractable());

    // Both ways in are tried, the button and the direct call; neither may pay or store a second
    // time.
    rig.gifts.collectButton.Click(false);
    EXPECT_EQ(rig.gifts.CollectGift(), Outcome::NothingToCollect);
    EXPECT_EQ(rig.wallet.SuperCash(), 1);
    EXPECT_EQ(rig.stores, 1);
}

TEST(DailyGiftsTest, APhoneClockSetBackBringsNoSecondGift) {
    GiftsRig rig;
    // The calendar has no use for the phone's clock: the gift is dated by the time server, so a
    // phone set to the day before cannot make the server's same date look new.
    ASSERT_EQ(rig.CollectOn("2026-03-05 10:00:00"), Outcome::Collected);
    // Ninety seconds pass in the game, matching the server's next answer of 10:01:30; the date of
    // the gift must not move along with them.
    rig.scheduler.Step(90);
    EXPECT_EQ(rig.gifts.LastGift, At("2026-03-05 10:00:00"));
    rig.CheckAt("2026-03-05 10:01:30");
    EXPECT_FALSE(rig.gifts.Collectable());
    EXPECT_EQ(rig.gifts.CollectGift(), Outcome::NothingToCollect);
    EXPECT_EQ(rig.wallet.SuperCash(), 1);
}

TEST(DailyGiftsTest, TheCalendarShowsEachGiftsNumberAndTheDaysTaken) {
    GiftsRig rig;
    // Replaces the rig's calendar with one whose first three days hold a different kind of gift
    // each, as each kind takes its number from another field.
    rig.gifts.Stock({{.gifts = {Cash(3)}},
                     {.gifts = {Items(4)}},
                     {.gifts = {Super(7)}},
                     {.gifts = {Super(1)}},
                     {.gifts = {Super(1)}},
                     {.gifts = {Super(1)}},
                     {.gifts = {Cash(1), Super(9)}}});
    ASSERT_EQ(rig.CollectOn("2026-03-05 10:00:00"), Outcome::Collected);
    EXPECT_DOUBLE_EQ(rig.flownIn, 3000);
    rig.gifts.DailyGiftDisplay();
    EXPECT_TRUE(rig.gifts.IsOpen());
    // A cash gift shows the amount it pays, 3 times 1000 shortened to "3K", and not its factor.
    EXPECT_EQ(rig.gifts.daysItem[0].labels[0].text, "3K");
    EXPECT_EQ(rig.gifts.daysItem[1].labels[0].text, "4");
    EXPECT_EQ(rig.gifts.daysItem[2].labels[0].text, "7");
    // A day has one label for each of its gifts; the size is asserted because the next line reads
    // the second label.
    ASSERT_EQ(rig.gifts.daysItem[6].labels.size(), 2U);
    EXPECT_EQ(rig.gifts.daysItem[6].labels[1].text, "9");
    EXPECT_TRUE(rig.gifts.daysItem[0].collectedMark.active);
    EXPECT_FALSE(rig.gifts.daysItem[1].collectedMark.active);
}

// ---- Closing, rating and the save ----------------------------------------------------------------

TEST(DailyGiftsTest, ClosingOnDayThreeOrSevenOffersTheRatingOncePerRunAndNeverOnceRated) {
    GiftsRig rig;
    for (int day = 1; day <= 3; ++day)
        ASSERT_EQ(rig.CollectOn(fmt::format("2026-03-{:02} 10:00:00", day).c_str()), Outcome::Collected);
    rig.gifts.CloseDailyGiftPopup();
    EXPECT_EQ(rig.ratings, 1);
    // Opened and closed again on the same day: the count still stands at 3, but the offer was
    // already made in this run.
    rig.gifts.DailyGiftDisplay();
    rig.gifts.CloseDailyGiftPopup();
    EXPECT_EQ(rig.ratings, 1);

    // Needs a rig of its own, since the first one has used up its single offer and would stay
    // silent for that reason alone.
    GiftsRig ratedRig;
    ratedRig.rated = true;
    for (int day = 1; day <= 3; ++day)
        ASSERT_EQ(ratedRig.CollectOn(fmt::format("2026-03-{:02} 10:00:00", day).c_str()), Outcome::Collected);
    ratedRig.gifts.CloseDailyGiftPopup();
    EXPECT_EQ(ratedRig.ratings, 0);

    // Closing every popup while the calendar is shut offers nothing.
    GiftsRig shutRig;
    for (int day = 1; day <= 3; ++day)
        ASSERT_EQ(shutRig.CollectOn(fmt::format("2026-03-{:02} 10:00:00", day).c_str()), Outcome::Collected);
    // Hides the calendar without going through its own close, so that closing every popup
    // afterwards finds it already shut.
    shutRig.graphic.ShowPopup(false, GraphicGame::Dialog::DailyGift);
    shutRig.graphic.CloseAllPopup();
    EXPECT_EQ(shutRig.ratings, 0);
}

TEST(DailyGiftsTest, ASavedCountPastTheCalendarOrAnUnreadableDateStartsTheCycleOver) {
    const struct {
        std::int32_t dailyGifts;
        const char* lastGift;
        std::int32_t expected;
        const char* expectedDate;
    } cases[] = {
        {7, "2026-03-05 10:00:00", 7, "2026-03-05 10:00:00"},
        {8, "2026-03-05 10:00:00", 0, "2026-03-05 10:00:00"},
        {-1, "2026-03-05 10:00:00", 0, "2026-03-05 10:00:00"},
        {400, "2026-03-05 10:00:00", 0, "2026-03-05 10:00:00"},
        {3, "5 March", 3, "0001-01-01 00:00:00"},
        {3, "", 3, "0001-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        GiftsRig rig;
        Database::Data data;
        data.dailyGifts = c.dailyGifts;
        data.lastGift = c.lastGift;
        rig.gifts.Load(data);
        EXPECT_EQ(rig.gifts.DailyGift, c.expected) << c.dailyGifts;
        EXPECT_EQ(rig.gifts.LastGift.ToText(), c.expectedDate) << c.lastGift;
        Database::Data saved;
        // Saving writes the corrected count, so a bad value does not survive the next store.
        rig.gifts.Save(saved);
        EXPECT_EQ(saved.dailyGifts, c.expected);
    }
}

// ---- The shipped calendar ---------------------------------------------------------------------------

TEST(DailyGiftsTest, TheShippedCalendarHasSevenDaysOfGiftsThatGiveSomething) {
    const GiftData& data = ShippedGiftData();
    // Asserted first because back() on an empty list is undefined. The screen's cells and the
    // cycle both rest on seven days, so a shipped table of another length must fail here.
    ASSERT_EQ(data.days.size(), DailyGifts::kDayCount);
    EXPECT_GT(data.days.back().gifts.size(), 1U);
}

} // namespace
