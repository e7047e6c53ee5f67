// The manager chests: the draw and its same-card guarantee over many seeds, the balance data the
// chests are refused without, a purchase refused when the super cash is short, a purchase stored
// before its show, and the show with the cards it lists and where it returns to.
#include "features/ManagerChest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "core/ManagerCards.h"
#include "core/SettingLoader.h"
#include "engine/Random.h"
#include "game/Controller.h"
#include "support/Cards.h"
#include "support/GameHarness.h"
#include "support/TestPaths.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"

namespace {

using testing_support::GameHarness;
using testing_support::HeldCard;
using Dialog = GraphicGame::Dialog;

// Takes the first skills of the table in order. A count beyond the table gives a smaller pool
// without an error, so a case's pool size holds only while the table is that long.
std::vector<Skill> SuperSkills(std::size_t count) {
    std::vector<Skill> pool;
    for (std::size_t i = 0; i < count && i < manager_cards::kSuperSkills.size(); ++i)
        pool.push_back(manager_cards::kSuperSkills[i].skill);
    return pool;
}

// Counts the draws a chest asks of its random.
class CountingRandom final : public engine::Random {
public:
    // Wraps a seeded generator, so a failing seed gives the same chest again when it is rerun.
    explicit CountingRandom(std::uint32_t seed) : inner(seed) {}
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        // Only whole-number draws are counted; the other calls pass straight through. The exact
        // draw count checked below therefore covers Range alone.
        ++draws;
        return inner.Range(min, max);
    }
    float RangeFloat(float min, float max) override { return inner.RangeFloat(min, max); }
    float Value() override { return inner.Value(); }
    engine::Vector3 InsideUnitSphere() override { return inner.InsideUnitSphere(); }
    int draws = 0;

private:
    engine::SeededRandom inner;
};

TEST(ManagerChestDrawTest, EveryChestKeepsItsSameCardGuaranteeOverManySeeds) {
    struct Case {
        std::size_t pool;
        std::int32_t total;
        std::int32_t same;
    };
    // Besides ordinary chests, the rows cover a pool of one skill, a chest that is all bundle (5
    // of 5), one with no guarantee, one with far more cards than slots, and a single card.
    const Case cases[] = {{12, 5, 3}, {12, 25, 13}, {1, 5, 3}, {3, 5, 5}, {9, 25, 0}, {12, 200, 1}, {12, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pool << " skills, " << c.total << " cards, " << c.same << " same");
        const std::vector<Skill> pool = SuperSkills(c.pool);
        for (std::uint32_t seed = 0; seed < 2000; ++seed) {
            CountingRandom random(seed);
            const std::vector<ManagerCard> drawn = ManagerChest::Draw(pool, c.total, c.same, random);
            // Checked with ASSERT because front() below is undefined on an empty list.
            ASSERT_FALSE(drawn.empty());
            std::int32_t cards = 0;
            std::set<Skill> skills;
            for (const ManagerCard& card : drawn) {
                // Copies of one skill share one entry, so the chest's size is the sum of addCard
                // and not the number of entries. Five cards with three the same give at most three
                // entries: the bundle and two singles.
                cards += card.addCard;
                // A drawn card is described as if nobody held it: level 0, with all its copies
                // still unspent.
                EXPECT_EQ(card.leftCard, card.addCard);
                EXPECT_EQ(card.level, 0);
                EXPECT_EQ(card.position, manager_cards::PositionOf(card.skill));
                EXPECT_NE(std::find(pool.begin(), pool.end(), card.skill), pool.end());
                ASSERT_TRUE(skills.insert(card.skill).second) << "a skill drawn twice, seed " << seed;
            }
            ASSERT_EQ(cards, c.total) << "seed " << seed;
            // The guaranteed bundle comes first and may only have grown.
            ASSERT_GE(drawn.front().addCard, c.same) << "seed " << seed;
            // The show has one slot per entry, so even a pool of 12 skills with 200 cards must
            // fold into that many entries.
            ASSERT_LE(drawn.size(), ManagerChest::kSlotCount) << "seed " << seed;
            if (c.same == c.total) {
                // With every card guaranteed there are no singles left to bring in a second skill.
                ASSERT_EQ(drawn.size(), 1U);
            }
            // A pool of up to nine skills never draws again: one draw for the bundle, one per card.
            if (c.pool <= ManagerChest::kSlotCount) {
                // For 9 skills, 25 cards and no guarantee this gives 25 draws; for 3 skills with 5
                // of 5 the same it gives 1. A larger pool is left out because it may need to draw
                // again once the slots are taken.
                ASSERT_EQ(random.draws, (c.same > 0 ? 1 : 0) + c.total - c.same) << "seed " << seed;
            }
        }
    }
}

TEST(ManagerChestDrawTest, EveryCardIsAlikeOverThePool) {
    const std::vector<Skill> pool = SuperSkills(4);
    std::map<Skill, int> bundles;
    std::map<Skill, int> singles;
    // The seeds are fixed, so the tallies are the same on each run and the tolerances below cannot
    // fail by chance from one run to the next.
    for (std::uint32_t seed = 0; seed < 4000; ++seed) {
        engine::SeededRandom random(seed);
        const auto drawn = ManagerChest::Draw(pool, 5, 3, random);
        ++bundles[drawn.front().skill];
        // The first entry holds the three bundled copies plus any single of the same skill, so
        // three are taken off to count singles alone. The address comparison works because the
        // loop variable is a reference into the list.
        for (const ManagerCard& card : drawn)
            singles[card.skill] += card.addCard - (&card == &drawn.front() ? 3 : 0);
    }
    for (const Skill skill : pool) {
        SCOPED_TRACE(enums::Name(skill));
        // 4000 bundles over four skills give about 1000 each. The standard deviation is near 27,
        // so 120 leaves more than four of them as margin.
        EXPECT_NEAR(bundles[skill], 1000, 120);
        // Each chest has 5 - 3 = 2 singles, so 8000 over four skills give about 2000 each, with a
        // standard deviation near 39.
        EXPECT_NEAR(singles[skill], 2000, 200);
    }
}

TEST(ManagerChestDrawTest, NothingToDrawFromGivesAnEmptyChest) {
    engine::SeededRandom random(1);
    // An empty pool must end the draw even though five cards are asked for; the next check has
    // skills but asks for no cards.
    EXPECT_TRUE(ManagerChest::Draw({}, 5, 3, random).empty());
    EXPECT_TRUE(ManagerChest::Draw(SuperSkills(3), 0, 0, random).empty());
}

// A chest balance the loader refuses, and the field and rule it names.
struct BadChest {
    // Becomes part of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique among the rows.
    const char* name;
    // A JSON pointer relative to the managerChest object; it starts with a slash and numbers array
    // elements, as in /skills/2.
    const char* pointer;
    engine::Json value;
    // The same place in the loader's own notation, dotted from the root with indices in brackets.
    // It is compared whole, whereas the rule only has to occur somewhere in the message.
    const char* field;
    const char* rule;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const BadChest& c, std::ostream* out) { *out << c.name; }

class BadChestDataTest : public testing::TestWithParam<BadChest> {};

TEST_P(BadChestDataTest, IsRefusedNamingFieldAndRule) {
    const BadChest& c = GetParam();
    // Starts from the shipped balance and changes a single value, so the refusal can be traced to
    // that value.
    engine::Json document = engine::ParseJson(ReadDataFile(testing_support::SourceDir() / "data" / "setting.json"));
    // Indexing by pointer creates a key that does not exist yet, so a misspelled path here would
    // not be reported as such.
    document[engine::Json::json_pointer(std::string("/superManagerConfig/managerChest") + c.pointer)] = c.value;
    try {
        ParseSetting(document.dump(), "data/setting.json");
        // Reached only if parsing did not throw. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "accepted";
    } catch (const BalanceError& e) {
        EXPECT_EQ(e.Field(), c.field);
        EXPECT_NE(e.Rule().find(c.rule), std::string::npos) << e.what();
    }
}

// The count rows sit one step past a limit: 6 same cards in a chest of 5, 26 in one of 25, 0 cards
// where 1 is the least, and 10001 where 10000 is the most. A change to the shipped chest sizes
// also changes the numbers expected in these messages.
INSTANTIATE_TEST_SUITE_P(
    ManagerChest, BadChestDataTest,
    testing::Values(BadChest{"EmptyPool", "/skills", engine::Json::array(), "superManagerConfig.managerChest.skills",
                             "needs at least one skill"},
                    BadChest{"PoolSkillWithoutSuperManager", "/skills/2", 3,
                             "superManagerConfig.managerChest.skills[2]", "LoadingSpeed has no super manager"},
                    BadChest{"PoolSkillUnknown", "/skills/0", 16, "superManagerConfig.managerChest.skills[0]",
                             "16 is not a valid Skill"},
                    BadChest{"SmallSameAboveItsCards", "/smallBoxSameCard", 6,
                             "superManagerConfig.managerChest.smallBoxSameCard",
                             "must not exceed smallBoxMaxCard (6 > 5)"},
                    BadChest{"MediumSameAboveItsCards", "/mediumBoxSameCard", 26,
                             "superManagerConfig.managerChest.mediumBoxSameCard",
                             "must not exceed mediumBoxMaxCard (26 > 25)"},
                    BadChest{"NegativeSmallPrice", "/smallBoxPrice", -1,
                             "superManagerConfig.managerChest.smallBoxPrice", "must not be negative"},
                    BadChest{"NegativeMediumPrice", "/mediumBoxPrice", -250,
                             "superManagerConfig.managerChest.mediumBoxPrice", "must not be negative"},
                    BadChest{"NegativeSame", "/smallBoxSameCard", -1,
                             "superManagerConfig.managerChest.smallBoxSameCard", "must not be negative"},
                    BadChest{"ChestWithoutCards", "/mediumBoxMaxCard", 0,
                             "superManagerConfig.managerChest.mediumBoxMaxCard", "at least 1"},
                    BadChest{"ChestTooBigToOpen", "/smallBoxMaxCard", 10001,
                             "superManagerConfig.managerChest.smallBoxMaxCard", "at most 10000"}),
    [](const testing::TestParamInfo<BadChest>& param) { return std::string(param.param.name); });

TEST(ManagerChestDataTest, AFreeChestAndOneOfASingleSkillAreSound) {
    engine::Json document = engine::ParseJson(ReadDataFile(testing_support::SourceDir() / "data" / "setting.json"));
    auto& chest = document["superManagerConfig"]["managerChest"];
    // Zero is the lowest price allowed; the refused rows begin at -1.
    chest["smallBoxPrice"] = 0;
    // Equality is the upper bound of the guarantee: a chest may consist of one skill entirely.
    chest["smallBoxSameCard"] = chest["smallBoxMaxCard"];
    // One skill is enough for a pool, since a chest may repeat it for all its cards.
    chest["skills"] = engine::Json::array({15});
    EXPECT_NO_THROW(ParseSetting(document.dump(), "data/setting.json"));
}

// The main mine with super cash to spend; the chests draw from `pool` (the shipped one when
// empty).
class ManagerChestTest : public testing::Test {
protected:
    // The pool goes into the setting before StartGame, so the game is started with it.
    void Start(std::vector<Skill> pool = {}, std::int32_t superCash = 1000) {
        if (!pool.empty()) h.setting.superManagerConfig.managerChest.skills = std::move(pool);
        game = &h.StartGame();
        // SetSuperCash adds its argument to the balance and does not replace it. The tests rely on
        // this: price - 1 followed by 1 leaves exactly the price, and -1 takes one away.
        game->SetSuperCash(superCash);
    }
    ManagerChest& Chest() { return h.Scene().managerChest; }
    Manager& Roster() { return h.Scene().manager; }
    Confirm& Question() { return h.Scene().confirm; }
    GraphicGame& Screen() { return h.Scene().graphic; }
    std::int32_t Price(ManagerChest::Kind kind) { return Chest().Price(kind); }
    // The chest popup's buy button and a yes to its question.
    void Buy(ManagerChest::Kind kind) {
        // The Kind's numeric value is also the index into the offers, so the order of the two must
        // match.
        Chest().offers[static_cast<std::size_t>(kind)].buyButton.Click(false);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(Question().IsShowing());
        Question().ApplyConfirm();
    }

    GameHarness h;
    // Null until Start has run, so each test calls that first.
    Controller* game = nullptr;
};

TEST_F(ManagerChestTest, AChestIsRefusedWhenTheSuperCashIsShortAndNothingIsSpentOrDrawn) {
    Start({}, 0);
    const std::int32_t price = Price(ManagerChest::Kind::Small);
    // One short of the price, the largest balance that must still be refused.
    game->SetSuperCash(price - 1);
    Chest().OpenChestPopup();
    EXPECT_EQ(Chest().BuyBox(0), ManagerChest::BuyOutcome::NotEnoughSuperCash);
    EXPECT_EQ(h.Scene().notify.label.text, Constant::notEnoughSuperCash);
    EXPECT_EQ(h.LastEffect(), "Notification");
    // The shortage is found before the question is asked, so the player never gets to confirm a
    // chest that cannot be paid for.
    EXPECT_FALSE(Question().IsShowing());
    EXPECT_EQ(game->GetSuperCash(), price - 1);
    EXPECT_TRUE(Roster().Cards.empty());
    EXPECT_TRUE(Chest().ManagerCards().empty());
    EXPECT_EQ(Chest().CurrentScreen(), ManagerChest::Screen::Offer);

    // Exactly the price asks; a no buys nothing either.
    game->SetSuperCash(1);
    EXPECT_EQ(Chest().BuyBox(0), ManagerChest::BuyOutcome::Asked);
    EXPECT_EQ(Question().content.text, "Do you want to buy manager chest for <color=#5CEC1FFF>" +
                                           std::to_string(price) + "</color> super cash?");
    Question().CloseConfirm();
    EXPECT_EQ(game->GetSuperCash(), price);
    EXPECT_TRUE(Roster().Cards.empty());
    // The valid indices are 0 and 1, so this checks the first one past each end.
    EXPECT_EQ(Chest().BuyBox(2), ManagerChest::BuyOutcome::NoSuchChest);
    EXPECT_EQ(Chest().BuyBox(-1), ManagerChest::BuyOutcome::NoSuchChest);
}

TEST_F(ManagerChestTest, SuperCashSpentWhileTheQuestionWaitedBuysNothing) {
    Start({}, 0);
    // Exactly the price, so the first check passes and the question appears.
    game->SetSuperCash(Price(ManagerChest::Kind::Medium));
    Chest().OpenChestPopup();
    Chest().offers[1].buyButton.Click(false);
    // Takes one away while the question is open. The yes below must check the balance again, or it
    // would go below zero.
    game->SetSuperCash(-1);
    Question().ApplyConfirm();
    // The balance is short by the one taken above and by nothing else: the refused purchase
    // charged nothing.
    EXPECT_EQ(game->GetSuperCash(), Price(ManagerChest::Kind::Medium) - 1);
    EXPECT_TRUE(Roster().Cards.empty());
    EXPECT_EQ(h.Scene().notify.label.text, Constant::notEnoughSuperCash);
}

TEST_F(ManagerChestTest, AChestPaidForIsInTheSaveBeforeItsShowBegins) {
    Start();
    Chest().OpenChestPopup();
    Buy(ManagerChest::Kind::Medium);
    // Not one frame has run: a game killed now comes back with the chest's cards and without
    // the super cash it cost.
    ASSERT_EQ(Chest().CurrentPhase(), ManagerChest::Phase::Waiting);
    const Database::Data stored = h.Stored();
    EXPECT_EQ(stored.superCash, 1000 - Price(ManagerChest::Kind::Medium));
    // Has to hold before the optional is dereferenced below.
    ASSERT_TRUE(stored.cards.has_value());
    EXPECT_EQ(*stored.cards, Roster().Cards);
    std::int32_t copies = 0;
    for (const ManagerCard& drawn : Chest().ManagerCards()) {
        copies += drawn.addCard;
        const ManagerCard* card = manager_cards::Find(*stored.cards, drawn.skill);
        ASSERT_NE(card, nullptr);
        // The roster began empty, so each stored copy total must equal what this chest gave.
        // addCard keeps the whole total even when some of those copies went into levels.
        EXPECT_EQ(card->addCard, drawn.addCard);
    }
    EXPECT_EQ(copies, h.setting.superManagerConfig.managerChest.mediumBoxMaxCard);
}

TEST_F(ManagerChestTest, TheShowListsEachCardWithItsNewLevelAndProgress) {
    struct Case {
        const char* name;
        // Empty when the player does not hold the skill yet.
        std::optional<ManagerCard> held;
        const char* level;
        const char* progress;
        // The bar has a least width: 2/10 and 3/25 are shares of 20 and 12 percent, yet both rows
        // expect 28. 5/10 gives 50 and a top-level card 100.
        float bar;
        // Stays false at the top level, even in the row that has just gone from 4 to 5.
        bool levelUp;
    };
    // Five copies of one skill (shipped thresholds 3, 10, 25, 50, 100 up to level 5).
    const Case cases[] = {
        {"a new card reaches level 1 with two over", std::nullopt, "Level 1", "2/10", 28, true},
        {"copies toward the next level", HeldCard(Skill::MiningSpeed, 1, 0), "Level 1", "5/10", 50, false},
        {"a level reached with three over", HeldCard(Skill::MiningSpeed, 1, 8), "Level 2", "3/25", 28, true},
        {"the top level reached", HeldCard(Skill::MiningSpeed, 4, 99), "Level 5", "Max", 100, false},
        {"a card at the top already", HeldCard(Skill::MiningSpeed, 5, 0), "Level 5", "Max", 100, false},
    };
    // With one skill in the pool all five cards land in the first slot, so the expected texts do
    // not depend on the draw.
    Start({Skill::MiningSpeed});
    // The rows are worked out for five copies, so a different chest size must stop the test here.
    ASSERT_EQ(Chest().MaxCard(ManagerChest::Kind::Small), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The card levelled by the previous row would otherwise add its copies to this one.
        Roster().Cards.clear();
        if (c.held) Roster().Cards.push_back(*c.held);
        Chest().OpenChestPopup();
        Buy(ManagerChest::Kind::Small);
        // No frame has run since the purchase, so the slots are already filled while the show is
        // still waiting to begin.
        const ManagerChest::Slot& slot = Chest().properties[0];
        EXPECT_TRUE(slot.shown);
        EXPECT_FALSE(Chest().properties[1].shown);
        EXPECT_EQ(slot.cardCount.text, "+5");
        EXPECT_EQ(slot.cardLevel.text, c.level);
        EXPECT_EQ(slot.cardProcess.text, c.progress);
        EXPECT_FLOAT_EQ(slot.barWidth, c.bar);
        EXPECT_EQ(slot.levelUp, c.levelUp);
        EXPECT_EQ(slot.managerAvatar, "superManagerAvatarMiningSpeed");
        // Ends this row's show so the next one can open the popup and buy again.
        Chest().CloseGachaPopup();
    }
}

TEST_F(ManagerChestTest, TheShowOpensTheChestAndDealsTheCardsOneByOne) {
    Start();
    Chest().OpenChestPopup();
    Buy(ManagerChest::Kind::Medium);
    const std::size_t count = Chest().ManagerCards().size();
    // A single card could not show that the cards are dealt one after another.
    ASSERT_GE(count, 2U);
    std::vector<ManagerChest::Phase> phases{Chest().CurrentPhase()};
    std::vector<std::size_t> dealt;
    // Steps one frame at a time, because a larger step could jump over a short phase or over two
    // cards dealt in turn.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        h.RunFrames(1);
        // Only changes are recorded, so the list gives the order of the phases whatever time each
        // one takes.
        if (Chest().CurrentPhase() != phases.back()) phases.push_back(Chest().CurrentPhase());
        std::size_t n = 0;
        for (const auto& slot : Chest().properties)
            n += slot.dealt ? 1 : 0;
        // The first sample is always kept, so the list starts at the number dealt after the first
        // frame, which must be 0.
        if (dealt.empty() || n != dealt.back()) dealt.push_back(n);
    }
    using P = ManagerChest::Phase;
    EXPECT_EQ(phases, (std::vector{P::Waiting, P::ZoomIn, P::Opening, P::ZoomOut, P::Dealing, P::Done}));
    // 0, 1, 2, ... every card, one at a time.
    ASSERT_EQ(dealt.size(), count + 1);
    for (std::size_t i = 0; i < dealt.size(); ++i)
        EXPECT_EQ(dealt[i], i);
    EXPECT_TRUE(Chest().showCloseButtonView.active);
    EXPECT_EQ(Chest().chestTrigger, "Active");
    EXPECT_EQ(h.LastEffect(), "Card Reward");
}

TEST_F(ManagerChestTest, ClosingTheShowReturnsWhereTheChestWasBoughtAndLosesNothing) {
    Start();
    // From the chest popup: back to its chests.
    Chest().OpenChestPopup();
    Buy(ManagerChest::Kind::Small);
    h.RunSeconds(3.5);
    Chest().showCloseButton.Click(false);
    EXPECT_EQ(Chest().CurrentScreen(), ManagerChest::Screen::Offer);
    EXPECT_TRUE(Screen().IsShown(Dialog::Gacha));

    // From the shop: the shop hides for the show and comes back after it.
    Chest().CloseGachaPopup();
    Screen().ShowPopup(true, Dialog::Shop);
    // Called directly, with the shop open and the chest popup closed, which is what makes the shop
    // the place to return to.
    ASSERT_EQ(Chest().BuyBox(0), ManagerChest::BuyOutcome::Asked);
    Question().ApplyConfirm();
    EXPECT_FALSE(Screen().IsShown(Dialog::Shop));
    EXPECT_TRUE(Screen().IsShown(Dialog::Gacha));
    h.RunSeconds(3.5);
    Chest().showCloseButton.Click(false);
    EXPECT_TRUE(Screen().IsShown(Dialog::Shop));
    EXPECT_FALSE(Screen().IsShown(Dialog::Gacha));
    EXPECT_EQ(Chest().CurrentScreen(), ManagerChest::Screen::Closed);

    // Closed in the middle of its show: the cards stay given and stored, the show is over.
    Screen().ShowPopup(false, Dialog::Shop);
    Chest().OpenChestPopup();
    Buy(ManagerChest::Kind::Small);
    // A copy and not a reference, so the later comparisons are against the roster as it was right
    // after the purchase.
    const auto cards = Roster().Cards;
    // Stops while the show is running, so closing has to cut it short.
    h.RunSeconds(1);
    game->CloseAllPopup();
    EXPECT_FALSE(Screen().IsShown(Dialog::Gacha));
    EXPECT_EQ(Chest().CurrentPhase(), ManagerChest::Phase::None);
    // Time goes on past the closing to show that no leftover step of the show moves the phase
    // again.
    h.RunSeconds(3);
    EXPECT_EQ(Chest().CurrentPhase(), ManagerChest::Phase::None);
    EXPECT_EQ(Roster().Cards, cards);
    EXPECT_EQ(*h.Stored().cards, cards);
    // Three small chests were bought, from the popup, the shop and the popup again, and each was
    // charged once.
    EXPECT_EQ(game->GetSuperCash(), 1000 - 3 * Price(ManagerChest::Kind::Small));
}

} // namespace
