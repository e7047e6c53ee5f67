/*
 * Tests the shop's two sides: the free booth, with one free payment a day and videos in a
 * four-hour window, and the products bought with super cash. ShopRig stocks a shop and records the
 * videos and stores it asks for. Two times matter: the server's answer decides whether a new day
 * has come, while the phone's clock measures the videos' wait. Purchases go from SelectProduct
 * through the confirm box to the wallet, the inventory and the store. The last test presses the
 * buttons in a running game and reads the stored data.
 */
#include "features/Shop.h"

#include <functional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/ShopCatalogueLoader.h"
#include "core/Wallet.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Scheduler.h"
#include "engine/ScriptedTextRequest.h"
#include "features/Inventory.h"
#include "support/GameHarness.h"
#include "support/TestPaths.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"
#include "ui/WorkerLooks.h"

namespace {

using engine::DateTime;
using engine::TextResult;
using Booth = Shop::FreeBooth;

constexpr const char* kTimeServer = "http://time.test/";
constexpr std::int32_t kWindow = 14400;

// A mistyped date in a test throws here and shows its text, instead of an empty optional being
// dereferenced.
DateTime At(const char* text) {
    auto parsed = DateTime::Parse(text);
    if (!parsed) throw std::invalid_argument(text);
    return *parsed;
}

// What the time server writes for a local time of this process's time zone: the seconds whose
// local reading is `local`.
std::string ServerAnswer(const DateTime& local) {
    // The first guess reads the local time as if it were UTC. A round adds the gap between the
    // wanted reading and the guess's own: two hours east of UTC, a wanted 10:00 first reads 12:00,
    // so 7200 s come off and the next gap is 0. The further rounds matter when the offset differs
    // between guess and answer, as around a change to summer time.
    double seconds = local.SecondsSince(*DateTime::FromCivil(1970, 1, 1));
    for (int i = 0; i < 3; ++i)
        seconds += local.SecondsSince(*DateTime::FromUnixLocal(seconds));
    return fmt::format("{:.0f}", seconds);
}

// Plain workers: the screen needs looks, the shop none.
class NoLooks final : public WorkerLooks {
public:
    float GetSkinEffective(SkinTYPE) const override { return 1; }
    std::string EquippedSkinName(SkinTYPE) const override { return {}; }
};

// Two products, a boost item and instant cash, and the free booth's usual terms.
ShopCatalogue Catalogue() {
    // The buying tests rely on the order and the prices: index 0 costs 30 and index 1 costs 60,
    // and the latter pays 4 times the rig's instantCash of 1000.
    ShopCatalogue catalogue;
    catalogue.superCashProduct = {
        {.productTYPE = ProductTYPE::Boost,
         .productPrice = 30,
         .boostDuration = 3600,
         .boostEffective = 2,
         .instantCashFactor = 0},
        {.productTYPE = ProductTYPE::InstantCash,
         .productPrice = 60,
         .boostDuration = 0,
         .boostEffective = 0,
         .instantCashFactor = 4},
    };
    catalogue.superCashAds = {.bonusSuperCash = 5, .videosPerWindow = 3, .windowSeconds = kWindow};
    return catalogue;
}

// A stocked shop bound to a screen, a wallet and an inventory, a settable clock and a scripted
// time server; the videos and the stores it asks for are recorded.
struct ShopRig {
    // The shop is bound before it is stocked. No server answer is delivered here, so until a
    // DateCheck the shop dates its gifts with the phone's clock. The callbacks capture this, so
    // the rig must not be copied or moved.
    ShopRig() : sound(store, audio), graphic(sound, notify, looks, confirm) {
        shop.Bind(Shop::Services{
            .scheduler = scheduler,
            .store = store,
            .clock = clock,
            .wallet = wallet,
            .inventory = inventory,
            .graphic = graphic,
            .notify = notify,
            .sound = sound,
            .instantCash = [this] { return instantCash; },
            .showReward =
                [this](std::function<void()> onRewarded, std::function<void()> onFailed) {
                    ++videos;
                    reward = std::move(onRewarded);
                    failed = std::move(onFailed);
                },
            .showConfirm = [this](std::function<void()> action,
                                  const std::string& text) { confirm.ShowConfirm(std::move(action), text); },
            .storeGame =
                [this] {
                    ++stores;
                    // The balance is noted at the moment of storing, so a shop that stored before
                    // it paid would show the old sum here. The starting -1 means that nothing has
                    // been stored yet.
                    storedSuperCash = wallet.SuperCash();
                },
            .request = &request,
            .timeServer = kTimeServer,
        });
        shop.Stock(Catalogue());
    }

    // A date check answered by the server with `answer`.
    void DateCheck(const TextResult& answer) {
        // The answer is queued before Initialize asks for the time, and Poll then delivers it.
        // Tests that call Initialize alone get no new server time.
        request.Answer("get_time", answer);
        shop.Initialize();
        request.Poll();
    }
    void DateCheckAt(const DateTime& local) { DateCheck(TextResult::Success(ServerAnswer(local))); }

    // Today's free super cash, then every video of the window, each watched to its end.
    void WatchEveryVideo() {
        // The free payment is taken first, since the booth asks for no video while one is due.
        // From a new install the whole helper earns 5 + 3 * 5 = 20.
        if (!shop.FreeTaken()) shop.WatchAdsToGetSuperCash();
        while (shop.VideosLeft() > 0) {
            ASSERT_EQ(shop.WatchAdsToGetSuperCash(), Shop::FreeOutcome::VideoAsked);
            reward();
        }
    }

    // Seconds of play: the game's time and the wall clock move together.
    void Play(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The clock moves first, so work the scheduler runs in this step already sees the new
            // second. The other way round, a countdown read from the clock would lag a second
            // behind.
            clock.Advance(1);
            scheduler.Step(1);
        }
    }

    // The shop is declared last, after all it is bound to, so it is also destroyed first.
    engine::Scheduler scheduler;
    engine::MemoryStore store;
    engine::ManualClock clock{At("2026-03-14 10:00:00")};
    engine::RecordingAudioPlayer audio;
    Sound sound;
    Notify notify;
    NoLooks looks;
    Confirm confirm;
    GraphicGame graphic;
    Wallet wallet;
    Inventory inventory;
    engine::ScriptedTextRequest request;
    double instantCash = 1000;
    int videos = 0;
    int stores = 0;
    std::int32_t storedSuperCash = -1;
    std::function<void()> reward;
    std::function<void()> failed;
    Shop shop;
};

// ---- The free booth --------------------------------------------------------------------------

TEST(ShopFreeBoothTest, ANewInstallPaysTheFirstPressAtOnceThenAsksForAVideo) {
    ShopRig rig;
    EXPECT_EQ(rig.shop.Booth(), Booth::Free);
    EXPECT_TRUE(rig.shop.superCashAds.notification.active);

    EXPECT_EQ(rig.shop.WatchAdsToGetSuperCash(), Shop::FreeOutcome::Paid);
    EXPECT_EQ(rig.videos, 0);
    EXPECT_EQ(rig.wallet.SuperCash(), 5);
    EXPECT_EQ(rig.storedSuperCash, 5) << "the free super cash is in the stored game at once";
    EXPECT_EQ(rig.notify.label.text, "Received 5 Super Cash");
    EXPECT_EQ(rig.store.GetInt(Shop::freeSuperCashKey, 0), 1);
    // No server has answered yet: the phone dates the gift.
    EXPECT_EQ(rig.store.GetText(Shop::lastGetAdsKey, ""), rig.clock.Now().ToText());
    EXPECT_FALSE(rig.shop.superCashAds.notification.active);
    EXPECT_EQ(rig.shop.Booth(), Booth::Video);

    // Asking and paying are separate steps: the press only hands over two callbacks, and the
    // balance goes from 5 to 10 when the reward one runs.
    EXPECT_EQ(rig.shop.WatchAdsToGetSuperCash(), Shop::FreeOutcome::VideoAsked);
    EXPECT_EQ(rig.wallet.SuperCash(), 5) << "a video pays only once watched";
    rig.reward();
    EXPECT_EQ(rig.wallet.SuperCash(), 10);
    EXPECT_EQ(rig.storedSuperCash, 10);
    EXPECT_EQ(rig.shop.VideosWatched(), 1);

    // A video that did not play pays nothing and says so.
    rig.shop.WatchAdsToGetSuperCash();
    rig.failed();
    EXPECT_EQ(rig.wallet.SuperCash(), 10);
    EXPECT_EQ(rig.notify.label.text, "No video rewarded.");
    EXPECT_EQ(rig.shop.VideosWatched(), 1);
}

// The calendar date counts, not the hours passed: one second across midnight brings the gift back,
// while 23:59:59 later on the same date does not.
TEST(ShopFreeBoothTest, ANewCalendarDateBringsTheFreeSuperCashBack) {
    const struct {
        const char* taken;
        const char* checked;
        bool freeAgain;
    } cases[] = {
        {"2026-03-14 23:00:00", "2026-03-15 00:30:00", true},
        {"2026-03-14 23:59:59", "2026-03-15 00:00:00", true},
        {"2026-03-14 00:00:00", "2026-03-14 23:59:59", false},
        {"2026-03-14 09:00:00", "2026-03-14 09:00:01", false},
        {"2026-12-31 23:30:00", "2027-01-01 00:10:00", true},
        // The same day and month a year on is another date.
        {"2026-03-14 12:00:00", "2027-03-14 12:00:00", true},
        {"2026-03-14 12:00:00", "2026-04-14 12:00:00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("taken {}, checked {}", c.taken, c.checked));
        ShopRig rig;
        rig.DateCheckAt(At(c.taken));
        ASSERT_EQ(rig.shop.WatchAdsToGetSuperCash(), Shop::FreeOutcome::Paid);
        EXPECT_EQ(rig.store.GetText(Shop::lastGetAdsKey, ""), c.taken) << "dated by the time server";
        // The phone's clock stays at its starting time in all these cases, so the outcome comes
        // from the two server answers alone.
        rig.DateCheckAt(At(c.checked));
        EXPECT_EQ(rig.shop.Booth(), c.freeAgain ? Booth::Free : Booth::Video);
        EXPECT_EQ(rig.shop.superCashAds.notification.active, c.freeAgain);
        EXPECT_EQ(rig.shop.WatchAdsToGetSuperCash(),
                  c.freeAgain ? Shop::FreeOutcome::Paid : Shop::FreeOutcome::VideoAsked);
        EXPECT_EQ(rig.wallet.SuperCash(), c.freeAgain ? 10 : 5);
    }
}

TEST(ShopFreeBoothTest, WithoutAReadableServerTimeATakenGiftStaysTaken) {
    // The first two answers are failures; the last two arrive as successes, but their text is no
    // usable time. All four must leave the gift taken.
    const TextResult answers[] = {
        TextResult::Failure("no route to the time server"),
        TextResult::Failure("Service Unavailable", 503),
        TextResult::Success("tomorrow"),
        TextResult::Success("-5"),
    };
    for (const TextResult& answer : answers) {
        SCOPED_TRACE(answer.ok ? answer.text : answer.error);
        ShopRig rig;
        rig.DateCheckAt(At("2026-03-14 23:00:00"));
        rig.shop.WatchAdsToGetSuperCash();
        // The phone says it is another day; only the server may say so.
        rig.clock.Set(At("2026-03-20 12:00:00"));
        rig.DateCheck(answer);
        EXPECT_TRUE(rig.shop.FreeTaken());
        EXPECT_EQ(rig.shop.Booth(), Booth::Video);
        // The next check that is answered brings it back.
        rig.DateCheckAt(At("2026-03-15 08:00:00"));
        EXPECT_EQ(rig.shop.Booth(), Booth::Free);
    }
}

TEST(ShopFreeBoothTest, APhoneSetToAnotherDayCannotBringTheGiftBack) {
    ShopRig rig;
    rig.DateCheckAt(At("2026-03-14 10:00:00"));
    // The server's time is already known, so the gift is dated the 14th although the phone says
    // the 20th. The later check, also on the 14th, then finds the same date.
    rig.clock.Set(At("2026-03-20 10:00:00"));
    rig.shop.WatchAdsToGetSuperCash();
    EXPECT_EQ(rig.store.GetText(Shop::lastGetAdsKey, ""), "2026-03-14 10:00:00");
    rig.DateCheckAt(At("2026-03-14 10:05:00"));
    EXPECT_TRUE(rig.shop.FreeTaken());
}

// ---- The videos' window ----------------------------------------------------------------------

TEST(ShopFreeBoothTest, AFourthVideoWaitsFourHoursFromTheThird) {
    ShopRig rig;
    rig.WatchEveryVideo();
    EXPECT_EQ(rig.wallet.SuperCash(), 20);
    EXPECT_EQ(rig.shop.Booth(), Booth::Wait);
    EXPECT_EQ(rig.store.GetText(Shop::lastWatchAdsKey, ""), rig.clock.Now().ToText());
    EXPECT_FALSE(rig.shop.superCashAds.watchAdsButton.IsInteractable());
    EXPECT_TRUE(rig.shop.superCashAds.unavailable.active);
    EXPECT_EQ(rig.shop.superCashAds.cooldownRemaining.text, "4h");
    const int asked = rig.videos;
    EXPECT_EQ(rig.shop.WatchAdsToGetSuperCash(), Shop::FreeOutcome::NoVideoLeft);
    EXPECT_EQ(rig.videos, asked);

    // The button counts down while the game is played, and works again at four hours exactly.
    rig.Play(kWindow - 1);
    // 14399 of the 14400 s have passed. Booth and label got here through the scheduler's steps
    // alone, with no new Initialize.
    EXPECT_EQ(rig.shop.Booth(), Booth::Wait);
    EXPECT_EQ(rig.shop.WaitRemaining(), 1);
    EXPECT_EQ(rig.shop.superCashAds.cooldownRemaining.text, "1s");
    rig.Play(1);
    EXPECT_EQ(rig.shop.Booth(), Booth::Video);
    EXPECT_FALSE(rig.shop.IsCountingDown());
    EXPECT_EQ(rig.shop.VideosLeft(), 3);
    EXPECT_TRUE(rig.shop.superCashAds.watchAdsButton.IsInteractable());
    EXPECT_EQ(rig.store.GetText(Shop::lastWatchAdsKey, "x"), "");
}

// The remaining wait is the window less the time since the third video, kept between 0 and the
// whole window: 14399 s away leaves 1, and a clock set a day back leaves 14400 rather than 100800.
TEST(ShopFreeBoothTest, TimeAwayCountsTowardsTheWait) {
    const struct {
        double away;
        Booth booth;
        std::int32_t remaining;
    } cases[] = {
        {0, Booth::Wait, kWindow},
        {kWindow - 1, Booth::Wait, 1},
        {kWindow, Booth::Video, 0},
        {kWindow + 1, Booth::Video, 0},
        {10 * 3600, Booth::Video, 0},
        {400 * 86400.0, Booth::Video, 0},
        // A clock set back never makes the wait longer than the window.
        {-86400, Booth::Wait, kWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} s away", c.away));
        ShopRig rig;
        rig.WatchEveryVideo();
        // These 60 s count as part of the time away and are taken off below, so the clock ends
        // exactly `away` seconds after the third video. For 0 it is turned back by a minute.
        rig.Play(60);
        // Away in the background: the game's time stands still, the wall clock does not.
        rig.clock.Advance(c.away - 60);
        rig.shop.Initialize();
        EXPECT_EQ(rig.shop.Booth(), c.booth);
        EXPECT_EQ(rig.shop.WaitRemaining(), c.remaining);
        // The countdown running from before the time away follows the clock as well.
        rig.Play(1);
        // One more second ends a wait of 1 but not one of 14400, and a wait that was over stays
        // over.
        EXPECT_EQ(rig.shop.Booth() == Booth::Wait, c.remaining > 1);
    }
}

TEST(ShopFreeBoothTest, ANewDateGivesTheFreeSuperCashWhileTheWindowWaits) {
    ShopRig rig;
    // The server says 22:00 while the phone is still at 10:00. The day comes from the first and
    // the wait from the second, so two hours on the phone leave 14400 - 7200 = 7200. A free
    // payment that is due is shown ahead of that wait.
    rig.DateCheckAt(At("2026-03-14 22:00:00"));
    rig.WatchEveryVideo();
    rig.clock.Advance(7200);
    rig.DateCheckAt(At("2026-03-15 00:00:00"));
    EXPECT_EQ(rig.shop.Booth(), Booth::Free);
    EXPECT_EQ(rig.shop.WatchAdsToGetSuperCash(), Shop::FreeOutcome::Paid);
    // The window's wait goes on: the videos come back four hours after the third.
    EXPECT_EQ(rig.shop.Booth(), Booth::Wait);
    EXPECT_EQ(rig.shop.WaitRemaining(), 7200);
}

// ---- Buying ----------------------------------------------------------------------------------

TEST(ShopBuyTest, EveryProductIsPaidGivenAndStoredAtOnce) {
    const struct {
        std::int32_t index;
        std::int32_t price;
        const char* notice;
        double cash;
        std::size_t items;
    } cases[] = {
        {0, 30, "Item moved to inventory.", 0, 1},
        {1, 60, "Purchase Complete.", 4000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ShopRig rig;
        rig.wallet.AddSuperCash(100);
        ASSERT_EQ(rig.shop.SelectProduct(c.index), Shop::SelectOutcome::Asked);
        EXPECT_EQ(rig.confirm.content.text,
                  fmt::format("Do you want to buy this item for <color=#5CEC1FFF>{}</color> super cash?", c.price));
        EXPECT_EQ(rig.wallet.SuperCash(), 100) << "nothing is spent before the yes";
        // Paying, giving and storing all happen inside this call. From 100, the boost leaves 70
        // and one item; the instant cash leaves 40 and pays 4 * 1000 = 4000.
        rig.confirm.ApplyConfirm();
        EXPECT_EQ(rig.wallet.SuperCash(), 100 - c.price);
        EXPECT_EQ(rig.stores, 1);
        EXPECT_EQ(rig.storedSuperCash, 100 - c.price) << "the purchase is in the stored game at once";
        EXPECT_DOUBLE_EQ(rig.wallet.Cash(), c.cash);
        ASSERT_EQ(rig.inventory.Items().size(), c.items);
        if (c.items == 1) {
            const Item& item = *rig.inventory.Items()[0];
            EXPECT_EQ(item.itemTYPE, ItemTYPE::BoostIncome);
            EXPECT_EQ(item.itemCount, 1);
            EXPECT_EQ(item.boostDuration, 3600);
            EXPECT_EQ(item.boostEffective, 2);
        }
        EXPECT_EQ(rig.notify.label.text, c.notice);
        EXPECT_EQ(rig.audio.calls.back().clip, "Purchased");
    }
}

// The price of 30 is checked twice, at the question and again at the yes, because the balance can
// change while the box is open: 30 at the question and 29 at the yes buys nothing.
TEST(ShopBuyTest, ShortOfSuperCashNothingIsSpentOrGiven) {
    ShopRig rig;
    rig.wallet.AddSuperCash(29);
    EXPECT_EQ(rig.shop.SelectProduct(0), Shop::SelectOutcome::NotEnoughSuperCash);
    EXPECT_FALSE(rig.confirm.IsShowing());
    EXPECT_EQ(rig.notify.label.text, "Not enough super cash.");
    EXPECT_EQ(rig.audio.calls.back().clip, "Notification");

    // Enough when asked, spent elsewhere before the yes: refused then too.
    rig.wallet.AddSuperCash(1);
    ASSERT_EQ(rig.shop.SelectProduct(0), Shop::SelectOutcome::Asked);
    rig.wallet.AddSuperCash(-1);
    rig.confirm.ApplyConfirm();
    EXPECT_EQ(rig.notify.label.text, "Not enough super cash.");

    // A no buys nothing either.
    rig.wallet.AddSuperCash(1);
    ASSERT_EQ(rig.shop.SelectProduct(0), Shop::SelectOutcome::Asked);
    rig.confirm.CloseConfirm();
    EXPECT_EQ(rig.wallet.SuperCash(), 30);
    EXPECT_TRUE(rig.inventory.Items().empty());
    EXPECT_EQ(rig.stores, 0);
    // With two products, 0 and 1 are valid and 2 is the first index past the end.
    EXPECT_EQ(rig.shop.SelectProduct(2), Shop::SelectOutcome::NoSuchProduct);
}

// The label is worked out anew when the shop opens: 4 * 1000 shows 4K, and after a close and a
// reopen 4 * 2.5 million shows 10M.
TEST(ShopBuyTest, TheInstantCashBoothFollowsTheMinesIncomeEachTimeTheShopOpens) {
    ShopRig rig;
    rig.shop.OpenShop();
    EXPECT_TRUE(rig.shop.IsOpen());
    EXPECT_EQ(rig.shop.superCashBooth[1].value.text, "4K");
    EXPECT_EQ(rig.shop.superCashBooth[1].price.text, "60");
    EXPECT_EQ(rig.shop.superCashBooth[0].value.text, "1h");
    rig.shop.CloseShop();
    rig.instantCash = 2.5e6;
    rig.shop.OpenShop();
    EXPECT_EQ(rig.shop.superCashBooth[1].value.text, "10M");
}

// This shop has no services bound either, so the calls have to give up before they reach for one.
TEST(ShopBuyTest, AnUnstockedShopStaysShut) {
    Shop shop;
    EXPECT_FALSE(shop.shopButtonView.active);
    EXPECT_EQ(shop.WatchAdsToGetSuperCash(), Shop::FreeOutcome::Closed);
    EXPECT_EQ(shop.SelectProduct(0), Shop::SelectOutcome::NoSuchProduct);
    shop.OpenShop();
    EXPECT_FALSE(shop.IsOpen());
}

// ---- In the running game ---------------------------------------------------------------------

// The main mine with the shipped shop: what the shop pays is in the stored game before the next
// frame, not only with the next autosave.
class ShopGameTest : public ::testing::Test {
protected:
    // The save is written first because StartGame loads it, which gives the game its 100 super
    // cash. Stocking and the video hook come after, as they act on the started game and its scene.
    void SetUp() override {
        Database::Data data;
        data.Initialize();
        data.superCash = 100;
        h.Save(data);
        h.StartGame();
        h.Scene().shop.Stock(LoadShopCatalogue(testing_support::SourceDir() / "data" / "scenes" / "shop.json"));
        // No video plays: the reward is kept until the test calls it, and the failure callback is
        // dropped.
        h.Game().showRewardedVideo = [this](std::function<void()> onRewarded, const std::function<void()>&) {
            reward = std::move(onRewarded);
        };
    }
    Shop& TheShop() { return h.Scene().shop; }
    testing_support::GameHarness h;
    std::function<void()> reward;
};

// The stored super cash goes 100, 70, 10, 15, 20: purchases of 30 and 60, then the free payment
// and one video at 5 each. No frame is played between a press and its check, so an autosave cannot
// account for a change.
TEST_F(ShopGameTest, PurchasesAndFreeSuperCashAreStoredAtOnce) {
    Shop& shop = TheShop();
    shop.shopButton.Click(false);
    ASSERT_TRUE(shop.IsOpen());

    shop.superCashBooth[0].button.Click(false);
    h.Scene().confirm.yesButton.Click(false);
    EXPECT_EQ(h.Stored().superCash, 70);
    ASSERT_TRUE(h.Stored().itemList);
    EXPECT_EQ(h.Stored().itemList->size(), 1U);

    // Read before the purchase raises it. The product at index 4 of the shipped shop is instant
    // cash with a factor of 4.
    const double cash = h.Game().GetCash();
    shop.superCashBooth[4].button.Click(false);
    h.Scene().confirm.yesButton.Click(false);
    EXPECT_EQ(h.Stored().superCash, 10);
    EXPECT_DOUBLE_EQ(h.Stored().cash, cash + 4 * h.Game().GetInstantCash());

    shop.superCashAds.watchAdsButton.Click(false);
    EXPECT_EQ(h.Stored().superCash, 15);
    shop.superCashAds.watchAdsButton.Click(false);
    ASSERT_TRUE(reward);
    reward();
    EXPECT_EQ(h.Stored().superCash, 20);
}

} // namespace
