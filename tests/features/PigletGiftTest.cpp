/*
 * Drives the piglet gift through whole rounds of waiting, flying, offering, returning and cooling
 * down, without real time, chance or videos. PigletRig binds a piglet to a manual clock, scripted
 * draws and recording callbacks; a test plays frames through Update, queues a draw, taps, answers
 * the popup and then reads the rig's counters and the store. Frames and the clock are separate:
 * Play moves the flight and the cooldown, while the twelve-hour video window moves when a test
 * sets the clock. The last test feeds gift data as text to ParseGiftData and checks which field a
 * refusal names.
 */
#include "features/PigletGift.h"

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "features/GiftData.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"
#include "ui/WorkerLooks.h"

namespace {

using Phase = PigletGift::Phase;
using Offer = PigletGift::Offer;
using Tap = PigletGift::TapOutcome;

class NoLooks final : public WorkerLooks {
public:
    float GetSkinEffective(SkinTYPE) const override { return 1; }
    std::string EquippedSkinName(SkinTYPE) const override { return {}; }
};

// Short flights over a small area, one resting spot, and a super cash offer for draws up to 20.
PigletGift::Configuration Values() {
    PigletGift::Configuration values;
    values.delayTime = 5;
    values.flyingTime = 10;
    values.flyingSpeed = 1;
    values.returnSpeed = 100;
    // An odd number, so a percentage off can leave a fraction and the rounding shows: half of 301
    // is 150.5, and the cooldown test expects 151.
    values.cooldownTime = 301;
    // The limit itself still counts: a draw of 20 brings super cash and 21 brings cash.
    values.superCashAdsRatio = 20;
    values.superCashAdsValue = 5;
    // Replaces an idle income below it, such as the rig's starting income of 0: the free gift is
    // then 50 * 60 = 3000 and the video gift 50 * 300 = 15000.
    values.minCashBonus = 50;
    values.freeGiftValueTime = 60;
    values.adsGiftValueTime = 300;
    values.screenWidth = 4;
    values.screenHeight = 4;
    values.resting = {{6, 0, 0}};
    return values;
}

// A bound piglet with scripted draws and a settable clock; coins, super cash, videos and stores
// are recorded.
struct PigletRig {
    // The callbacks capture this, so a rig must stay where it was built: a copy's piglet would
    // still pay into the first rig. Bind must come before Initialize, which already uses the store
    // and opens an offer kept there.
    PigletRig() : sound(store, audio), graphic(sound, notify, looks, confirm) {
        piglet.Bind(PigletGift::Services{
                        .random = random,
                        .store = store,
                        .clock = clock,
                        .graphic = graphic,
                        .notify = notify,
                        .sound = sound,
                        .idleCash = [this] { return idleCash; },
                        .collectCash = [this](double cash, engine::Vector3) { coins += cash; },
                        .addSuperCash = [this](std::int32_t value) { superCash += value; },
                        .showReward =
                            [this](std::function<void()> onRewarded, std::function<void()> onFailed) {
                                ++videos;
                                // Both callbacks are kept rather than run, so the test decides
                                // when and how the video ends. Calling either before a video was
                                // asked for would throw std::bad_function_call.
                                reward = std::move(onRewarded);
                                failed = std::move(onFailed);
                            },
                        .storeGame = [this] { ++stores; },
                    },
                    Values());
        piglet.Initialize();
    }

    // Updates run while the summed time is below `seconds`, so a length between two steps is
    // rounded up: 5.05 gives 51 updates, about 5.1 s. The rig's clock stands still meanwhile.
    void Play(float seconds, float step = 0.1F) {
        for (float t = 0; t < seconds; t += step)
            piglet.Update(step);
    }
    // Through the cooldown into the next flight.
    void PlayUntilFlying() {
        // 20000 steps are about 2000 s of play, far more than the 301 s cooldown. They end the
        // loop if the flight never comes, so the caller must check the phase. With a flight
        // already on, nothing is played.
        for (int i = 0; i < 20000 && piglet.CurrentPhase() != Phase::Flying; ++i)
            piglet.Update(0.1F);
    }
    // Into the first flight, then a tap with the draw `r`.
    Tap TapWith(std::int32_t r) {
        // Half a step beyond the 5 s delay, so rounding in the summed floats cannot cost the frame
        // that starts the flight. In other phases no time is played: after the first round the
        // caller has to bring the piglet into flight itself.
        if (piglet.CurrentPhase() == Phase::Waiting) Play(5.05F);
        random.Push(r);
        return piglet.ClickOnPiglet();
    }

    // Declaration order is construction order: sound is built from store and audio, graphic from
    // sound, notify, looks and confirm. The piglet comes last, so it is destroyed before the
    // services it was bound to.
    engine::MemoryStore store;
    engine::ManualClock clock{*engine::DateTime::FromCivil(2026, 3, 5, 10, 0, 0)};
    engine::ScriptedRandom random;
    engine::RecordingAudioPlayer audio;
    Sound sound;
    Notify notify;
    NoLooks looks;
    Confirm confirm;
    GraphicGame graphic;
    double idleCash = 0;
    double coins = 0;
    std::int32_t superCash = 0;
    int videos = 0;
    int stores = 0;
    std::function<void()> reward;
    std::function<void()> failed;
    PigletGift piglet;
};

// One whole round, checked shortly before and after the changes of phase: 4.9 s is still short of
// the 5 s delay and 5.1 s is past it.
TEST(PigletGiftTest, ItWaitsFliesReturnsAndCoolsDown) {
    PigletRig rig;
    EXPECT_EQ(rig.piglet.CurrentPhase(), Phase::Waiting);
    rig.Play(4.9F);
    EXPECT_FALSE(rig.piglet.piglet.active);
    rig.Play(0.2F);
    EXPECT_EQ(rig.piglet.CurrentPhase(), Phase::Flying);
    EXPECT_TRUE(rig.piglet.piglet.active);
    EXPECT_TRUE(rig.piglet.pigletButton.IsInteractable());
    // It starts at the resting spot right of the screen and turns left toward the flying area.
    EXPECT_FALSE(rig.piglet.FacingRight());

    // 10 s of flight plus 0.2 s for the return, which is quick because returnSpeed is 100. The
    // cooldown has hardly begun by then and still reads its full 301.
    rig.Play(10.2F);
    EXPECT_EQ(rig.piglet.CurrentPhase(), Phase::Cooldown);
    EXPECT_FALSE(rig.piglet.piglet.active);
    EXPECT_EQ(rig.piglet.CooldownLeft(), 301);
    rig.Play(300.5F);
    EXPECT_EQ(rig.piglet.CurrentPhase(), Phase::Cooldown);
    rig.Play(1.0F);
    EXPECT_EQ(rig.piglet.CurrentPhase(), Phase::Flying);
}

// The reduction is a percentage of 301, and the fraction left is not cut off: 30 percent off
// leaves 210.7 and so 211, 50 percent leaves 150.5 and so 151.
TEST(PigletGiftTest, AWarehouseSkillCutsTheNextCooldown) {
    const struct {
        std::int32_t reduceTime;
        std::int32_t cooldown;
    } cases[] = {{0, 301}, {50, 151}, {100, 0}, {30, 211}};
    for (const auto& c : cases) {
        PigletRig rig;
        rig.piglet.SetReduceTime(c.reduceTime);
        // A draw of 100 is above the super cash limit, so the cash offer opens. ForceClose then
        // skips the return and starts the cooldown at once, which lets the full number be read
        // without playing a frame.
        ASSERT_EQ(rig.TapWith(100), Tap::Opened);
        rig.piglet.ForceClose();
        if (c.cooldown == 0) {
            rig.Play(0.1F);
            EXPECT_EQ(rig.piglet.CurrentPhase(), Phase::Flying) << c.reduceTime;
        } else {
            EXPECT_EQ(rig.piglet.CooldownLeft(), c.cooldown) << c.reduceTime;
        }
    }
}

TEST(PigletGiftTest, ThePopupHoldsTheFlightAndTheFreeGiftSendsItHome) {
    PigletRig rig;
    // 21 is the lowest draw that gives cash. The open popup stops both position and timing, even
    // for three times the flying time; the answer lets the piglet go on, but homeward.
    ASSERT_EQ(rig.TapWith(21), Tap::Opened);
    EXPECT_TRUE(rig.piglet.PopupShown());
    EXPECT_EQ(rig.piglet.CurrentOffer(), Offer::Cash);
    EXPECT_TRUE(rig.piglet.cashLayout.active);
    // With no idle income the gift is the least base amount; the video label shows five times.
    EXPECT_EQ(rig.graphic.piggyBankPopup.cash.text, "3K");
    EXPECT_EQ(rig.graphic.piggyBankPopup.fiveFoldCash.text, "15K");
    const auto where = rig.piglet.Position();
    const float timing = rig.piglet.Timing();
    rig.Play(30);
    EXPECT_EQ(rig.piglet.Position(), where);
    EXPECT_EQ(rig.piglet.Timing(), timing);

    rig.piglet.CollectFreeGift();
    EXPECT_DOUBLE_EQ(rig.coins, 3000);
    EXPECT_EQ(rig.stores, 1);
    EXPECT_FALSE(rig.piglet.PopupShown());
    // The button is switched off by the answer itself, before the updates that bring the phase to
    // Returning.
    EXPECT_FALSE(rig.piglet.pigletButton.IsInteractable());
    rig.Play(0.2F);
    EXPECT_EQ(rig.piglet.CurrentPhase(), Phase::Returning);
}

TEST(PigletGiftTest, ATapAfterTheGiftIsTakenOrDeclinedDoesNothing) {
    for (const bool take : {true, false}) {
        PigletRig rig;
        ASSERT_EQ(rig.TapWith(50), Tap::Opened);
        take ? rig.piglet.CollectFreeGift() : rig.piglet.Cancel();
        const double coins = rig.coins;
        rig.random.Push(50);
        EXPECT_EQ(rig.piglet.ClickOnPiglet(), Tap::Ignored);
        EXPECT_FALSE(rig.piglet.PopupShown());
        rig.piglet.CollectFreeGift();
        EXPECT_EQ(rig.coins, coins) << (take ? "taken" : "declined");
        // Hidden while it cools down, it takes no tap either.
        rig.Play(2);
        ASSERT_EQ(rig.piglet.CurrentPhase(), Phase::Cooldown);
        EXPECT_EQ(rig.piglet.ClickOnPiglet(), Tap::Ignored);
    }
}

TEST(PigletGiftTest, TheVideoGiftPaysItsOwnMultipleAndNoVideoLeavesThePopupAsItWas) {
    PigletRig rig;
    // Above the least amount of 50, so the income itself is the base and the video gift is 200 *
    // 300 = 60000.
    rig.idleCash = 200;
    ASSERT_EQ(rig.TapWith(80), Tap::Opened);
    rig.piglet.CollectAdsGift();
    ASSERT_EQ(rig.videos, 1);
    rig.failed();
    EXPECT_EQ(rig.notify.label.text, "No video rewarded.");
    EXPECT_TRUE(rig.piglet.PopupShown());
    EXPECT_TRUE(rig.piglet.OnFocus());
    EXPECT_EQ(rig.coins, 0);

    rig.piglet.CollectAdsGift();
    rig.reward();
    EXPECT_DOUBLE_EQ(rig.coins, 200.0 * 300);
    EXPECT_FALSE(rig.piglet.PopupShown());
    EXPECT_EQ(rig.stores, 1);
}

// The clock stays at 10:00:00 through all three rounds because playing frames does not move it.
// The window is therefore dated 10:00:00 and stays full up to and including 22:00:00; a tap at
// 22:00:01 starts a new count.
TEST(PigletGiftTest, SuperCashComesForThreeVideosInTwelveHours) {
    PigletRig rig;
    for (int video = 1; video <= 3; ++video) {
        ASSERT_EQ(rig.TapWith(20), Tap::Opened);
        ASSERT_EQ(rig.piglet.CurrentOffer(), Offer::SuperCash) << video;
        rig.piglet.WatchAdsToGetSuperCash();
        // The popup closes and the piglet flies home while the video plays.
        EXPECT_FALSE(rig.piglet.PopupShown());
        EXPECT_TRUE(rig.piglet.Collect());
        rig.reward();
        EXPECT_EQ(rig.superCash, 5 * video);
        EXPECT_EQ(rig.notify.label.text, "Received 5 Super Cash");
        // Only the video that fills the window dates it.
        EXPECT_EQ(rig.store.HasKey(PigletGift::pigAdsTimeKey), video == 3);
        // The phase may still be Flying right after the answer, and PlayUntilFlying would then
        // stop at once. A second of play takes the piglet out of the old flight first.
        rig.Play(1);
        rig.PlayUntilFlying();
        ASSERT_EQ(rig.piglet.CurrentPhase(), Phase::Flying);
    }
    EXPECT_EQ(rig.piglet.PigAdsCount(), 3);

    // Eleven hours on every tap offers cash, whatever the draw would have been.
    rig.clock.Advance(11 * 3600);
    rig.random.Push(0);
    ASSERT_EQ(rig.piglet.ClickOnPiglet(), Tap::Opened);
    EXPECT_EQ(rig.piglet.CurrentOffer(), Offer::Cash);
    EXPECT_EQ(rig.random.Remaining(), 1U) << "no draw is made while the window is full";
    rig.piglet.Cancel();
    rig.Play(1);
    rig.PlayUntilFlying();

    // Twelve hours to the second are still the window's.
    rig.clock.Advance(3600);
    // The earlier 0 is still queued too. As the numbers left are all 0, whichever is drawn first
    // is within the super cash limit.
    rig.random.Push(0);
    ASSERT_EQ(rig.piglet.ClickOnPiglet(), Tap::Opened);
    EXPECT_EQ(rig.piglet.CurrentOffer(), Offer::Cash);
    rig.piglet.Cancel();
    rig.Play(1);
    rig.PlayUntilFlying();

    // Twelve hours and one second after the third video the count starts over.
    rig.clock.Set(*engine::DateTime::FromCivil(2026, 3, 5, 22, 0, 1));
    ASSERT_EQ(rig.store.GetText(PigletGift::pigAdsTimeKey, ""), "2026-03-05 10:00:00");
    rig.random.Push(0);
    ASSERT_EQ(rig.piglet.ClickOnPiglet(), Tap::Opened);
    EXPECT_EQ(rig.piglet.CurrentOffer(), Offer::SuperCash);
    EXPECT_EQ(rig.piglet.PigAdsCount(), 0);
}

// The stored date lies five days ahead of the rig's clock. Left as it is, it would hold the window
// shut until twelve hours after that date; the tap sets it to now instead, so the wait ends at
// 22:00 the same day.
TEST(PigletGiftTest, AWindowDatedInTheFutureLastsNoLongerThanTwelveHoursFromNow) {
    PigletRig rig;
    rig.store.SetInt(PigletGift::pigAdsCountKey, 3);
    rig.store.SetText(PigletGift::pigAdsTimeKey, "2026-03-10 10:00:00");
    ASSERT_EQ(rig.TapWith(0), Tap::Opened);
    EXPECT_EQ(rig.piglet.CurrentOffer(), Offer::Cash);
    EXPECT_EQ(rig.store.GetText(PigletGift::pigAdsTimeKey, ""), rig.clock.Now().ToText());
}

TEST(PigletGiftTest, ForceCloseHidesItAtOnceAndTheNextFlightOffersAgain) {
    PigletRig rig;
    ASSERT_EQ(rig.TapWith(50), Tap::Opened);
    // Closing all popups from the screen reaches the piglet too: with no update in between it is
    // hidden and cooling down, without passing through Returning.
    rig.graphic.CloseAllPopup();
    EXPECT_FALSE(rig.piglet.PopupShown());
    EXPECT_FALSE(rig.piglet.OnFocus());
    EXPECT_EQ(rig.piglet.CurrentPhase(), Phase::Cooldown);
    EXPECT_FALSE(rig.piglet.piglet.active);
    rig.Play(302);
    ASSERT_EQ(rig.piglet.CurrentPhase(), Phase::Flying);
    rig.random.Push(50);
    EXPECT_EQ(rig.piglet.ClickOnPiglet(), Tap::Opened);
}

TEST(PigletGiftTest, AnOfferOnScreenSurvivesAQuitAndIsGoneOnceAnswered) {
    for (const bool cash : {true, false}) {
        PigletRig first;
        ASSERT_EQ(first.TapWith(cash ? 90 : 10), Tap::Opened);
        EXPECT_EQ(first.store.GetInt(PigletGift::pigOfferKey, 0), cash ? 1 : 2);

        // The next run finds the offer and opens it at once, without a draw or a delay.
        PigletRig next;
        // The rig's own piglet was initialized before any offer was stored, so a second piglet,
        // bound to the same services, plays the next run. The key must be in the store before that
        // piglet's Initialize.
        next.store.SetInt(PigletGift::pigOfferKey, first.store.GetInt(PigletGift::pigOfferKey, 0));
        PigletGift again;
        again.Bind(PigletGift::Services{.random = next.random,
                                        .store = next.store,
                                        .clock = next.clock,
                                        .graphic = next.graphic,
                                        .notify = next.notify,
                                        .sound = next.sound,
                                        .idleCash = {},
                                        .collectCash = [&next](double value, engine::Vector3) { next.coins += value; },
                                        .addSuperCash = {},
                                        .showReward = {},
                                        .storeGame = {}},
                   Values());
        again.Initialize();
        EXPECT_EQ(again.CurrentPhase(), Phase::Flying);
        ASSERT_TRUE(again.PopupShown());
        EXPECT_EQ(again.CurrentOffer(), cash ? Offer::Cash : Offer::SuperCash);
        again.Cancel();
        EXPECT_FALSE(next.store.HasKey(PigletGift::pigOfferKey));
    }
}

// ---- The scene data ---------------------------------------------------------------------------

TEST(GiftDataTest, TheLoaderRefusesDataTheGiftsCannotRunWith) {
    const std::string piglet = R"("piglet": {"delayTime": 1, "flyingTime": 1, "flyingSpeed": 1, "returnSpeed": 1,
        "cooldownTime": 1, "superCashAdsRatio": 20, "superCashAdsValue": 5, "minCashBonus": 1,
        "freeGiftValueTime": 60, "adsGiftValueTime": 300, "screenWidth": 4, "screenHeight": 4,
        "resting": [{"x": 6, "y": 0, "z": 0}]})";
    const std::string day = R"({"gifts": [{"itemTYPE": 3, "superCash": 5}]})";
    // Repeats the plain day `count` times and appends the given one, so the default makes seven
    // days with the special one at index 6. Counts of 5 and 7 make six and eight days.
    auto days = [&day](const std::string& seventh, int count = 6) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += day + ",";
        return "\"days\": [" + text + seventh + "]";
    };
    // A case spoils one part of otherwise accepted data, and the error must name that part by its
    // path. The last case puts the odd day first: substr(9) drops the nine characters that open
    // the list, so the other six days follow in the same array.
    const struct {
        std::string text;
        const char* field;
    } cases[] = {
        {"{" + days(day, 5) + "," + piglet + "}", "days"},
        {"{" + days(day, 7) + "," + piglet + "}", "days"},
        {"{" + days(R"({"gifts": []})") + "," + piglet + "}", "days[6].gifts"},
        {"{" + days(R"({"gifts": [{"itemTYPE": 2}]})") + "," + piglet + "}", "days[6].gifts[0].itemTYPE"},
        {"{" + days(R"({"gifts": [{"itemTYPE": 9}]})") + "," + piglet + "}", "days[6].gifts[0].itemTYPE"},
        {"{" + days(R"({"gifts": [{"itemTYPE": 1, "count": 1, "boostDuration": 60, "boostEffective": 1}]})") + "," +
             piglet + "}",
         "days[6].gifts[0].boostEffective"},
        {"{" + days(R"({"gifts": [{"itemTYPE": 0, "instantCashFactor": 0}]})") + "," + piglet + "}",
         "days[6].gifts[0].instantCashFactor"},
        {R"({"days": [{"gifts": [{"itemTYPE": 3, "superCash": 1}, {"itemTYPE": 3, "superCash": 1}]},)" +
             days(day, 5).substr(9) + "," + piglet + "}",
         "days[0].gifts"},
    };
    for (const auto& c : cases) {
        try {
            ParseGiftData(c.text, "gifts.json");
            ADD_FAILURE() << "accepted " << c.field;
        } catch (const BalanceError& e) {
            EXPECT_EQ(e.Field(), c.field) << e.what();
        }
    }
    // A video gift the label would not tell.
    std::string lying = "{" + days(day) + "," + piglet + "}";
    // 300 occurs once in the text, as adsGiftValueTime. It is five times the free gift's 60, as
    // the popup's label tells; 301 no longer is.
    lying.replace(lying.find("300"), 3, "301");
    EXPECT_THROW(ParseGiftData(lying, "gifts.json"), BalanceError);
    EXPECT_NO_THROW(ParseGiftData("{" + days(day) + "," + piglet + "}", "gifts.json"));
}

} // namespace
