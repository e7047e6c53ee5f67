// Scripts that open manager chests and grant cards: the example plays through, the script's seed
// repeats a chest, and a step the game cannot take is refused with what to do instead.
#include "cli/ScriptRunner.h"

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "engine/Json.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

// Plays scripts that buy chests or grant cards and compares the printed Json with the prices and
// sizes in the loaded setting. Run is the way into the game for all tests: Refusal wraps it to get
// the text of a rejected step, and Chest wraps it to get the cards of one seeded purchase. Each
// call makes a new runner, so two calls are two separate games, and super cash is put in before
// the first step is played.
class ChestScriptTest : public testing::Test {
protected:
    // Takes a bare array of steps or a whole script object. The object also goes to the runner,
    // which is how a seed beside "steps" reaches the game; an array brings no such options. A
    // superCash of 0 leaves the starting balance as it is rather than emptying it.
    Json Run(const Json& script, std::int32_t superCash = 0) {
        cli::ScriptRunner runner(setting, layout, script.is_object() ? script : Json::object());
        if (superCash > 0) runner.Game().MainController()->SetSuperCash(superCash);
        return runner.Run(script.contains("steps") ? script["steps"] : script);
    }
    std::string Refusal(const char* steps, std::int32_t superCash = 0) {
        try {
            Run(Json::parse(steps), superCash);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "accepted";
    }
    // The cards of a chest bought with the seed given.
    Json Chest(std::uint32_t seed) {
        // The print follows the confirmation with no time advanced, so the cards are read as soon
        // as the chest is paid for. The 1000 super cash given below is there to cover the medium
        // chest's price.
        const Json script{{"seed", seed},
                          {"steps", Json::parse(R"([{"do": "openChest"}, {"do": "buyChest", "chest": "medium"},
                                                     {"do": "confirm", "answer": true}, {"do": "print"}])")}};
        return Run(script, 1000).at(0).at("chest").at("drawn");
    }

    Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(testing_support::SourceDir() / "data" / "scenes" / "game.json");
};

// The example's six prints are read by position: the offer, the small chest half dealt, the same
// chest finished, the medium chest, then the elevator's manager at level 1 and at level 2. Adding
// or moving a print step in the example shifts these indexes.
TEST_F(ChestScriptTest, TheExampleBuysBothChestsAndLevelsARunningSuperManager) {
    std::ifstream in(testing_support::SourceDir() / "examples" / "super-managers.json");
    const Json script = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    const Json prints = Run(script);
    ASSERT_EQ(prints.size(), 6U);
    // Expected prices and card numbers come from the setting, so a new balance needs no new
    // numbers here as long as the example can still pay for both chests.
    const auto& chest = setting.superManagerConfig.managerChest;
    EXPECT_EQ(prints[0]["chest"]["screen"], "offer");
    EXPECT_EQ(prints[0]["chest"]["offers"][0]["price"], std::to_string(chest.smallBoxPrice));
    EXPECT_GE(prints[0]["superCash"].get<int>(), chest.smallBoxPrice + chest.mediumBoxPrice);

    // Half way through the small chest's deal, then at its end.
    const Json& dealing = prints[1]["chest"];
    EXPECT_EQ(dealing["phase"], "dealing");
    std::size_t dealt = 0;
    for (const Json& card : dealing["drawn"])
        dealt += card["slot"]["dealt"].get<bool>() ? 1 : 0;
    // Strictly between none and all: a deal not yet begun and one already over would both fail.
    EXPECT_GT(dealt, 0U);
    EXPECT_LT(dealt, dealing["drawn"].size());
    const Json& done = prints[2]["chest"];
    EXPECT_EQ(done["phase"], "done");
    EXPECT_TRUE(done["closeButton"].get<bool>());
    // One entry can stand for several copies of a card, so the counts are added up, not the
    // entries.
    int copies = 0;
    for (const Json& card : done["drawn"]) {
        EXPECT_TRUE(card["slot"]["dealt"].get<bool>());
        copies += card["count"].get<int>();
    }
    EXPECT_EQ(copies, chest.smallBoxMaxCard);
    // The first entry holds the guaranteed copies of one skill; it may hold more, as the remaining
    // draws can hit the same skill.
    EXPECT_GE(done["drawn"][0]["count"].get<int>(), chest.smallBoxSameCard);
    EXPECT_EQ(prints[2]["superCash"], prints[0]["superCash"].get<int>() - chest.smallBoxPrice);
    EXPECT_EQ(prints[3]["superCash"], prints[2]["superCash"].get<int>() - chest.mediumBoxPrice);
    // Analytics hears of each chest bought, by its name.
    for (const auto& [print, box] : {std::pair{1, "boxRandom5Card"}, std::pair{3, "boxRandom25Card"}}) {
        // One event at each of the two prints also means that the small chest's purchase is not
        // listed again when the medium one is reported.
        ASSERT_EQ(prints[print]["analytics"].size(), 1U);
        EXPECT_EQ(prints[print]["analytics"][0]["parameters"]["type_items"], box);
    }

    // The elevator's super manager, first from a level-1 card, then from its card at level 2.
    for (const auto& [print, level] : {std::pair{4, 1}, std::pair{5, 2}}) {
        SCOPED_TRACE(level);
        const Json& manager = prints[print]["elevator"]["manager"];
        ASSERT_FALSE(manager.is_null());
        EXPECT_EQ(manager["experience"], static_cast<int>(Experience::Expert));
        EXPECT_EQ(manager["skill"], static_cast<int>(Skill::MovementSpeedAndLoadingSpeed));
        EXPECT_EQ(manager["effective"],
                  setting.FindSuperManagerProfile(Skill::MovementSpeedAndLoadingSpeed, level)->effective);
        bool listed = false;
        // The chests add cards of their own choosing to the list, so the elevator's card is found
        // by skill and not by index.
        for (const Json& card : prints[print]["cards"])
            if (card["skill"] == "MovementSpeedAndLoadingSpeed") listed = card["level"] == level;
        EXPECT_TRUE(listed);
    }
}

TEST_F(ChestScriptTest, TheScriptsSeedRepeatsAChest) {
    EXPECT_EQ(Chest(5), Chest(5));
    // Four seeds need to give only two different chests between them, since two seeds may draw
    // alike by chance. This also catches chests that come out empty, which the comparison of equal
    // seeds would let pass.
    std::set<std::string> draws;
    for (std::uint32_t seed = 1; seed <= 4; ++seed)
        draws.insert(Chest(seed).dump());
    EXPECT_GT(draws.size(), 1U);
}

TEST_F(ChestScriptTest, CardGrantsLevelUpAndPrintTheirProgress) {
    // With 15 copies the card reaches level 2 and keeps 2, so the two level-ups took 13. The next
    // one needs 25, which leaves 25 - 2 = 23 to find.
    const Json prints = Run(Json::parse(R"([{"do": "giveCards", "skill": "GiftPigAppearRate", "count": 15},
                                            {"do": "giveCards", "skill": 1}, {"do": "print"}])"));
    const Json& cards = prints.at(0).at("cards");
    ASSERT_EQ(cards.size(), 2U);
    EXPECT_EQ(cards[0]["position"], "warehouse");
    EXPECT_EQ(cards[0]["level"], 2);
    EXPECT_EQ(cards[0]["leftCard"], 2);
    EXPECT_EQ(cards[0]["needed"], 25);
    EXPECT_EQ(cards[0]["stillNeeded"], 23);
    EXPECT_EQ(cards[0]["progress"], "2/25");
    // The skill was given as the number 1 and prints by name. Without a count one copy is granted,
    // too few for the first level, so the card stays at level 0 with 1 of 3.
    EXPECT_EQ(cards[1]["skill"], "MiningSpeed");
    EXPECT_EQ(cards[1]["level"], 0);
    EXPECT_EQ(cards[1]["progress"], "1/3");
}

// One super cash below the price is the closest balance that must fail. Here the step itself is
// valid, so Run does not throw: the game answers with a notification and leaves balance, chest and
// cards untouched.
TEST_F(ChestScriptTest, AChestShortOfSuperCashIsRefusedByTheGame) {
    const Json prints = Run(Json::parse(R"([{"do": "openChest"}, {"do": "buyChest", "chest": "small"},
                                            {"do": "print"}])"),
                            setting.superManagerConfig.managerChest.smallBoxPrice - 1);
    EXPECT_EQ(prints[0]["labels"]["notification"], Constant::notEnoughSuperCash);
    EXPECT_EQ(prints[0]["superCash"], setting.superManagerConfig.managerChest.smallBoxPrice - 1);
    EXPECT_TRUE(prints[0]["chest"]["drawn"].empty());
    EXPECT_TRUE(prints[0]["cards"].empty());
}

TEST_F(ChestScriptTest, StepsTheGameCannotTakeAreRefusedWithWhatToDo) {
    struct Case {
        const char* steps;
        const char* says;
    };
    // A paid chest blocks the next purchase until closeChest, and closeChest in turn is refused
    // while the deal is running. A skill without a super manager and a number outside the skills
    // get the same answer.
    const Case cases[] = {
        {R"([{"do": "buyChest", "chest": "small"}])", "openChest"},
        {R"([{"do": "closeChest"}])", "the chest popup is not open"},
        {R"([{"do": "openChest"}, {"do": "buyChest", "chest": "large"}])", "small or medium"},
        {R"([{"do": "openChest"}, {"do": "buyChest", "chest": "small"}, {"do": "confirm", "answer": true},
             {"do": "buyChest", "chest": "small"}])",
         "closeChest"},
        {R"([{"do": "openChest"}, {"do": "buyChest", "chest": "small"}, {"do": "confirm", "answer": true},
             {"do": "closeChest"}])",
         "still on"},
        {R"([{"do": "giveCards", "skill": "LoadingSpeed"}])", "skills with a super manager"},
        {R"([{"do": "giveCards", "skill": 99}])", "skills with a super manager"},
        {R"([{"do": "giveCards"}])", "needs \"skill\""},
        {R"([{"do": "giveCards", "skill": "MiningSpeed", "count": 0}])", "\"count\" must be 1 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // The 1000 super cash lets the purchases in the longer cases go through, so that the
        // refusal comes from the step under test and not from a lack of money.
        const std::string refusal = Refusal(c.steps, 1000);
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    }
}

} // namespace
