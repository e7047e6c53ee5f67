// The super manager cards of the roster: their levels from the copies collected, the hour of idle
// income a maxed card's surplus pays, the values a super manager takes from its card as it fires
// and as its row is shown, the hires a card opens, and the list every mine shares.
#include "mine/Manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/Utilities.h"
#include "game/Controller.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/ProfileItem.h"
#include "mine/SkillTimer.h"
#include "mine/Warehouse.h"
#include "modes/MissionScene.h"
#include "support/Cards.h"
#include "support/GameHarness.h"
#include "support/MissionHarness.h"

namespace {

using testing_support::GameHarness;

using testing_support::CardGrant;
using testing_support::HeldCard;

// A running main mine with two shafts whose cards rise at 10, 20 and 30 copies to a top level of
// 3. The elevator, the warehouse and the top shaft are managed, so the mine has idle income.
class ManagerCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The card table and the stored value are put in place before StartGame, so the game finds
        // them when it starts.
        auto& config = h.setting.superManagerConfig;
        config.maxLevel = 3;
        config.superManagerCard = {{.level = 1, .cards = 10}, {.level = 2, .cards = 20}, {.level = 3, .cards = 30}};
        h.store.SetInt("Tutorial", 100);
        game = &h.StartGame();
        game->SetCash(1e12);
        game->UnlockMineShaftWithCash();
        game->UnlockMineShaftWithCash();
        // Videos are answered at once, so a hire by video is complete as soon as its button click
        // returns.
        game->showRewardedVideo = [](const std::function<void()>& onRewarded, const std::function<void()>&) {
            onRewarded();
        };
        // The hire button takes no target: it hires for the place shown last, so each display call
        // has to come right before its click.
        Roster().ManagerPropertyDisplay(h.Scene().elevator);
        Roster().hireButton.Click(false);
        Roster().ManagerPropertyDisplay(h.Scene().warehouse);
        Roster().hireButton.Click(false);
        Roster().ManagerPropertyDisplay(Shaft(0));
        Roster().hireButton.Click(false);
        Roster().CloseManagerPopup();
        // Without idle income the payment checks would compare 0 with 0 and prove nothing. A fatal
        // failure here also keeps the test body from running.
        ASSERT_GT(game->GetIdleCash(), 0);
    }

    Manager& Roster() { return h.Scene().manager; }
    // Floors count from 0 and the index is not checked. Shaft 0 got its manager in SetUp; shaft 1
    // is left free for the tests to fill.
    MineShaft& Shaft(std::size_t floor) { return *game->MineShafts()[floor]; }
    // The lookup result is dereferenced directly, so the skill and level must have an entry in the
    // settings. Tests that use level 0 keep it away from this call.
    const Setting::SuperManagerProfile& Values(Skill skill, std::int32_t level) const {
        return *h.setting.FindSuperManagerProfile(skill, level);
    }
    // An Expert of `skill` made from the roster's card, as a hire draws it, seated on shaft 1.
    std::shared_ptr<Profile> SeatExpert(Skill skill) {
        // The card has to be in the roster before this call, as the draw is not told which skill
        // is wanted. The two checks below catch a draw that brought someone else.
        auto profile = h.Scene().model.GetSuperManagerProfile(Position::MineShaft, 0);
        EXPECT_EQ(profile->experience, Experience::Expert);
        EXPECT_EQ(profile->skill, skill);
        profile->assign = true;
        profile->floor = 1;
        // Roster, shaft and caller share one profile object, so a test can read from the returned
        // pointer what the shaft changed when it fired.
        Roster().Profiles.push_back(profile);
        Shaft(1).SetProfiles(profile);
        Shaft(1).ManagerAssign();
        return profile;
    }

    GameHarness h;
    Controller* game = nullptr;
};

TEST_F(ManagerCardTest, CopiesRaiseTheLevelAtEachThresholdAndAMaxedCardsSurplusPaysOneHourOnce) {
    struct Case {
        const char* name;
        std::optional<ManagerCard> held;
        std::int32_t copies;
        std::int32_t level;
        // Copies left over towards the next level; at the top level this is 0.
        std::int32_t left;
        int payments;
    };
    // Each level uses up its own threshold, so 35 copies pay 10 and 20 for level 2 and leave 5. A
    // level 2 card with 5 left and 30 more has 35, spends 30 to reach the top, and the 5 over
    // bring the payment. The amount does not grow with the surplus: one copy pays as much as a
    // million.
    const Case cases[] = {
        {"three held and ten more: level 1, three left", HeldCard(Skill::MiningSpeed, 0, 3), 10, 1, 3, 0},
        {"exactly the first threshold", std::nullopt, 10, 1, 0, 0},
        {"one short of it", std::nullopt, 9, 0, 9, 0},
        {"two levels in one grant", std::nullopt, 30, 2, 0, 0},
        {"two levels and some over", HeldCard(Skill::MiningSpeed, 0, 0), 35, 2, 5, 0},
        {"exactly up to the top", HeldCard(Skill::MiningSpeed, 2, 0), 30, 3, 0, 0},
        {"one below the top and more than it needs", HeldCard(Skill::MiningSpeed, 2, 5), 30, 3, 0, 1},
        {"a card at the top: one copy pays", HeldCard(Skill::MiningSpeed, 3, 0), 1, 3, 0, 1},
        {"a card at the top: a million copies pay once", HeldCard(Skill::MiningSpeed, 3, 0), 1'000'000, 3, 0, 1},
        {"far past every threshold", std::nullopt, 1'000'000, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that the size check below tells whether the grant joined the
        // held card or made a second one.
        Roster().Cards.clear();
        if (c.held) Roster().Cards.push_back(*c.held);
        const double before = game->GetCash();
        ASSERT_TRUE(Roster().AddManagerCard(CardGrant(Skill::MiningSpeed, c.copies)));
        ASSERT_EQ(Roster().Cards.size(), 1U);
        const ManagerCard& card = Roster().Cards[0];
        EXPECT_EQ(card.level, c.level);
        EXPECT_EQ(card.leftCard, c.left);
        // This field holds the size of the latest grant, not a running total.
        EXPECT_EQ(card.addCard, c.copies);
        // One payment is 3600 seconds of idle income. No frames are run between the two cash
        // readings, so ordinary income does not blur the difference.
        EXPECT_DOUBLE_EQ(game->GetCash() - before, c.payments * game->GetIdleCash() * 3600);
    }
}

TEST_F(ManagerCardTest, CardsLevelApartAndAGrantJoinsTheCardOfItsSkill) {
    ASSERT_TRUE(Roster().AddManagerCard(CardGrant(Skill::MiningSpeed, 12)));
    ASSERT_TRUE(Roster().AddManagerCard(CardGrant(Skill::GiftPigAppearRate, 4)));
    ASSERT_TRUE(Roster().AddManagerCard(CardGrant(Skill::MiningSpeed, 20)));
    ASSERT_EQ(Roster().Cards.size(), 2U);
    // 12 copies give level 1 with 2 left; 20 more make 22, of which 20 buy level 2 and 2 stay. The
    // 4 copies of the other skill lie below the first threshold and must not be mixed in.
    EXPECT_EQ(Roster().Cards[0].level, 2);
    EXPECT_EQ(Roster().Cards[0].leftCard, 2);
    EXPECT_EQ(Roster().Cards[0].addCard, 20);
    EXPECT_EQ(Roster().Cards[1].level, 0);
    EXPECT_EQ(Roster().Cards[1].leftCard, 4);
}

// Two grants name a skill that has no super manager card and two have a count of zero or less.
// Besides returning false, a refusal must not leave an empty card behind.
TEST_F(ManagerCardTest, AGrantOfNoSuperSkillOrNoCopiesIsRefused) {
    for (const ManagerCard& grant : {CardGrant(Skill::UpgradeCost, 5), CardGrant(Skill::LoadingSpeed, 5),
                                     CardGrant(Skill::MiningSpeed, 0), CardGrant(Skill::MiningSpeed, -3)}) {
        EXPECT_FALSE(Roster().AddManagerCard(grant));
    }
    EXPECT_TRUE(Roster().Cards.empty());
}

TEST(ManagerCardIdleTest, WithoutIdleIncomeAMaxedCardsSurplusIsSpentForNothing) {
    // Uses a harness of its own, because the fixture hires managers and would bring idle income.
    // The card table is the default one here, so the top level is read from the settings.
    GameHarness h;
    Controller& game = h.StartGame();
    ASSERT_EQ(game.GetIdleCash(), 0);
    Manager& roster = h.Scene().manager;
    const std::int32_t top = h.setting.superManagerConfig.maxLevel;
    roster.Cards.push_back(HeldCard(Skill::MiningSpeed, top));
    const double before = game.GetCash();
    ASSERT_TRUE(roster.AddManagerCard(CardGrant(Skill::MiningSpeed, 7)));
    // The 7 copies are used up although they pay nothing; they are not kept for a time when there
    // is income.
    EXPECT_EQ(roster.Cards[0].leftCard, 0);
    EXPECT_EQ(game.GetCash(), before);
}

TEST_F(ManagerCardTest, AnExpertTakesWhatItsSkillUsesFromItsCardAsItFires) {
    struct Case {
        const char* name;
        Experience experience;
        Skill skill;
        // The card of the skill: none, or at this level.
        std::optional<std::int32_t> card;
        // These three flags say which values firing takes from the card; a value whose flag is
        // false must stay the profile's own.
        bool effective;
        bool cooldown;
        bool maintain;
    };
    const Case cases[] = {
        {"a speed skill: its strength", Experience::Expert, Skill::MiningSpeed, 2, true, false, false},
        {"the big bonus: its strength and recharge", Experience::Expert, Skill::InstantBigBonusCash, 2, true, true,
         false},
        {"the spawning skill: its strength and duration", Experience::Expert, Skill::SpawnBonusCashEveryFiveSeconds, 2,
         true, false, true},
        {"the piglet's skill: its strength", Experience::Expert, Skill::GiftPigAppearRate, 3, true, false, false},
        {"an Executive keeps its own", Experience::Executive, Skill::MiningSpeed, 2, false, false, false},
        {"an Expert without a card keeps its own", Experience::Expert, Skill::MiningSpeed, std::nullopt, false, false,
         false},
        {"a card locked at level 0 gives nothing", Experience::Expert, Skill::MiningSpeed, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Roster().Cards.clear();
        if (c.card) Roster().Cards.push_back(HeldCard(c.skill, *c.card, 0));
        Profile own;
        // Three different numbers, so a value written to the wrong field is noticed.
        own.cooldown = 1;
        own.maintain = 2;
        own.effective = 3;
        own.skill = c.skill;
        own.experience = c.experience;
        Profile profile = own;
        Roster().RefreshSkillValues(profile);
        // Stays null without a card or at level 0. The checks below read through it only where a
        // flag is true, and those rows have a card at level 2 or 3.
        const auto* values = c.card && *c.card > 0 ? &Values(c.skill, *c.card) : nullptr;
        // The Executive row does have a card with values, so the experience has to be tested
        // separately.
        const auto* shown = c.experience == Experience::Expert ? values : nullptr;
        EXPECT_EQ(profile.effective, c.effective ? values->effective : own.effective);
        EXPECT_EQ(profile.cooldown, c.cooldown ? values->cooldown : own.cooldown);
        // What the settings call duration is held in the profile as maintain.
        EXPECT_EQ(profile.maintain, c.maintain ? values->duration : own.maintain);
        // What the rows show: duration and strength, whatever the skill.
        profile = own;
        // Works on a fresh copy of the starting values, so nothing left by the firing refresh can
        // pass for its result. Unlike that one it takes the duration for every skill and leaves
        // the recharge alone.
        Roster().RefreshShownValues(profile);
        EXPECT_EQ(profile.effective, shown ? shown->effective : own.effective);
        EXPECT_EQ(profile.maintain, shown ? shown->duration : own.maintain);
        EXPECT_EQ(profile.cooldown, own.cooldown);
    }
}

TEST_F(ManagerCardTest, ALevelledCardStrengthensARunningSuperManagerFromItsNextFiring) {
    Roster().Cards = {HeldCard(Skill::MiningSpeed, 1)};
    const auto expert = SeatExpert(Skill::MiningSpeed);
    const auto& first = Values(Skill::MiningSpeed, 1);
    const auto& second = Values(Skill::MiningSpeed, 2);
    // If both levels had the same numbers, the checks below could not tell the old level from the
    // new one.
    ASSERT_NE(first.effective, second.effective);
    ASSERT_NE(first.duration, second.duration);

    Shaft(1).ManagerSkill();
    EXPECT_EQ(Shaft(1).Boosts().miningSpeed, first.effective);
    // The card reaches level 2 while the skill runs: the running skill keeps its strength.
    ASSERT_TRUE(Roster().AddManagerCard(CardGrant(Skill::MiningSpeed, 20)));
    // 20 copies are exactly what a level 1 card needs for level 2.
    ASSERT_EQ(Roster().Cards[0].level, 2);
    EXPECT_EQ(Shaft(1).Boosts().miningSpeed, first.effective);
    EXPECT_EQ(expert->effective, first.effective);

    // Its next firing is at the new level's strength.
    h.RunSeconds(first.duration + first.cooldown + 2, 10);
    ASSERT_TRUE(SkillTimer::IsReady(*expert));
    Shaft(1).ManagerSkill();
    EXPECT_EQ(Shaft(1).Boosts().miningSpeed, second.effective);
    EXPECT_EQ(expert->effective, second.effective);
    // Firing a speed skill takes only the strength from the card. The new run therefore has the
    // level 2 strength but still lasts the level 1 duration, until the row is shown.
    EXPECT_EQ(expert->maintainRemaining, first.duration);

    // Its row shows the new level's duration.
    Roster().ManagerPropertyDisplay(Shaft(1));
    const auto rows = Manager::Shown(Roster().assignContent);
    ASSERT_EQ(rows.size(), 1U);
    // Showing the row writes the new duration into the shared profile itself, not just into the
    // label.
    EXPECT_EQ(expert->maintain, second.duration);
    EXPECT_EQ(rows[0]->skillTimeLabel.text, "Duration: " + Utilities::ConvertTime(second.duration));
    EXPECT_EQ(rows[0]->managerAvatar, Manager::GetManagerAvatar(Skill::MiningSpeed));
    EXPECT_EQ(rows[0]->managerIcon, rows[0]->superBorderImage);
    EXPECT_EQ(Shaft(1).targetManagerFigure.skin, "managerExpertMiningSpeed");
}

TEST_F(ManagerCardTest, TheSaleOfASuperManagerQuotesItsCardsValuesNow) {
    Roster().Cards = {HeldCard(Skill::MiningSpeed, 1)};
    // Drawn while the card is at level 1, so the profile holds level 1 values; the grant below
    // raises the card without touching the sale.
    auto expert = h.Scene().model.GetSuperManagerProfile(Position::MineShaft, 0);
    Roster().Profiles.push_back(expert);
    ASSERT_TRUE(Roster().AddManagerCard(CardGrant(Skill::MiningSpeed, 20)));
    const auto& now = Values(Skill::MiningSpeed, 2);
    Roster().SellConfirm(expert, nullptr);
    EXPECT_EQ(Roster().confirm.duration.text, "Duration: " + Utilities::ConvertTime(now.duration));
    EXPECT_EQ(Roster().confirm.effective.text, fmt::format("x{} Mining Speed", now.effective));
    EXPECT_EQ(Roster().confirm.managerAvatar, Manager::GetManagerAvatar(Skill::MiningSpeed));
}

TEST_F(ManagerCardTest, ACardOfLevelOneOrMoreOpensItsSuperManagerToHiresAtItsCurrentLevel) {
    // At this rate each of the five hires from an unlocked card is expected to be an Expert.
    h.setting.superManagerConfig.recruimentRate = 100;
    // A card still locked hires no Expert; an unlocked one hires its Expert at the level it has
    // when the hire is made.
    for (const std::int32_t level : {0, 1, 3}) {
        SCOPED_TRACE(level);
        Roster().Cards = {HeldCard(Skill::WalkingSpeed, level)};
        Roster().ManagerPropertyDisplay(Shaft(1));
        for (int i = 0; i < 5; ++i) {
            const std::size_t before = Roster().Profiles.size();
            Roster().videoHireButton.Click(false);
            // Fatal on purpose: if no one was hired, the last profile would be one from an earlier
            // hire and the checks would judge the wrong person.
            ASSERT_EQ(Roster().Profiles.size(), before + 1);
            const Profile& hired = *Roster().Profiles.back();
            if (level == 0) {
                // A locked card may bring any other experience. Moving on here also keeps level 0
                // away from the settings lookup.
                EXPECT_NE(hired.experience, Experience::Expert);
                continue;
            }
            EXPECT_EQ(hired.experience, Experience::Expert);
            EXPECT_EQ(hired.skill, Skill::WalkingSpeed);
            EXPECT_EQ(hired.effective, Values(Skill::WalkingSpeed, level).effective);
            EXPECT_EQ(hired.cooldown, Values(Skill::WalkingSpeed, level).cooldown);
            EXPECT_EQ(hired.maintain, Values(Skill::WalkingSpeed, level).duration);
        }
        Roster().CloseManagerPopup();
    }
}

TEST_F(ManagerCardTest, TheCardsAreStoredWithTheGameAndEveryMineHasThem) {
    ASSERT_TRUE(Roster().AddManagerCard(CardGrant(Skill::MultiplyTotalTransportation, 25)));
    // Copied by value, since the roster is reached through the current scene and a new game is
    // started before the last comparison. With 25 copies the card is level 1 with 15 left, so
    // level and remainder both have to survive.
    const std::vector<ManagerCard> cards = Roster().Cards;
    game->StoreData();
    ASSERT_TRUE(h.Stored().cards.has_value());
    EXPECT_EQ(*h.Stored().cards, cards);

    // Another mine opens with the same cards.
    game->SetCash(h.setting.mine[1].baseUnlockPrice);
    game->UnlockMine(1);
    // The same harness starts again from what was stored. The fixture's game pointer is not
    // updated, so the new controller is used from here on.
    Controller& diamond = h.StartGame();
    // Makes sure that another mine really opened; the cards would match trivially in the old one.
    ASSERT_EQ(diamond.GetMineral(), Mineral::Diamond);
    EXPECT_EQ(h.Scene().manager.Cards, cards);
}

TEST(ManagerCardMissionTest, TheMissionMineTakesNoCards) {
    testing_support::MissionHarness h;
    // The started mission has to be saved before the mission scene is entered.
    h.Save(testing_support::MissionHarness::StartedMission(MissionTYPE::Beginner, 100, 5));
    mission::Scene& scene = h.EnterMission();
    EXPECT_FALSE(scene.manager.AddManagerCard(CardGrant(Skill::MiningSpeed, 50)));
    EXPECT_TRUE(scene.manager.Cards.empty());
    // With no card in the roster, asking for the strength of the skill gives a result that tests
    // as false.
    EXPECT_FALSE(scene.manager.GetSuperManagerEffective(Skill::MiningSpeed));
}

} // namespace
