// The collectibles' simulate steps and printout: skins unlocked, equipped and printed per kind, and
// the screen's tabs as a script opens them.
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "support/ScriptHarness.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

// Plays scripts through the harness and checks what they print. Run returns an array holding the
// JSON of the script's print steps in order, while Refusal returns the text a rejected script
// leaves behind. The tests cover the shipped example with the collectibles screen open, equipping
// a skin with that screen closed, and the wording of refused steps.
class CollectibleStepsTest : public testing_support::ScriptHarness {};

TEST_F(CollectibleStepsTest, TheExampleEquipsOnlyOwnedSkinsAndShowsEachTab) {
    std::ifstream in(testing_support::SourceDir() / "examples" / "collectibles.json");
    // The empty braces stand for the end-of-stream iterator, so the whole file is read into one
    // string before it is parsed.
    const Json prints = Run(Json::parse(std::string(std::istreambuf_iterator<char>(in), {})));
    ASSERT_EQ(prints.size(), 3U);

    // The epic miner is not owned: the game says so and the miners keep their skin.
    const Json& refused = prints[0];
    EXPECT_EQ(refused["labels"]["notification"], "This item has been not unlocked.");
    const Json& miner = refused["collectible"]["skins"]["miner"];
    EXPECT_EQ(miner["equipped"], 0);
    // The owned list leaves out skin 1, so a position in it is not a skin number: entry 1
    // describes skin 2.
    EXPECT_EQ(miner["owned"], Json::parse(R"([{"skin": 0, "effective": 1.0}, {"skin": 2, "effective": 2.0}])"));
    const Json& tiles = refused["collectible"]["screen"]["tiles"];
    EXPECT_EQ(refused["collectible"]["screen"]["tab"], "miner");
    // The tiles, unlike the owned list, include locked skins, and the multiplier is display text
    // here rather than a number.
    EXPECT_EQ(tiles[1], Json::parse(R"({"skin": 1, "name": "Epic", "effective": "x1.5", "state": "Locked",
                                        "locked": true, "equipped": false})"));
    EXPECT_EQ(tiles[2]["state"], "Equip");

    // Equipped: every worker of the kind carries by the skin's multiplier.
    const Json& equipped = prints[1];
    EXPECT_EQ(equipped["collectible"]["skins"]["miner"]["effective"], 2.0);
    EXPECT_EQ(equipped["collectible"]["skins"]["miner"]["look"], "miner1Legend");
    EXPECT_EQ(equipped["collectible"]["skins"]["assistant"]["effective"], 1.5);
    // The transporters keep skin 0 although miners and assistants have changed, which shows that
    // equipping goes by kind.
    EXPECT_EQ(equipped["collectible"]["skins"]["transporter"]["equipped"], 0);
    EXPECT_EQ(equipped["collectible"]["screen"]["tab"], "assistant");
    EXPECT_EQ(equipped["collectible"]["screen"]["tiles"][1]["state"], "Equipped");

    const Json& cards = prints[2]["collectible"]["screen"];
    EXPECT_EQ(cards["tab"], "card");
    EXPECT_EQ(cards["hired"], "Hired: 0/12");
    EXPECT_TRUE(cards["cards"].empty());
}

TEST_F(CollectibleStepsTest, ASkinIsEquippedWithTheScreenClosedAndTheMinersWearIt) {
    // The shaft is unlocked first so that there is a miner whose skin can be printed.
    const Json prints = Run(Json::parse(R"([{"do": "giveCash", "amount": 1000}, {"do": "unlockShaft"},
                                            {"do": "unlockSkin", "kind": "miner", "skin": 1},
                                            {"do": "equipSkin", "kind": "miner", "skin": 1}, {"do": "print"}])"));
    EXPECT_TRUE(prints[0]["collectible"]["screen"].is_null());
    EXPECT_EQ(prints[0]["collectible"]["skins"]["miner"]["effective"], 1.5);
    EXPECT_EQ(prints[0]["mineShafts"][0]["miners"][0]["skin"], "miner1Epic");
}

TEST_F(CollectibleStepsTest, BadStepsAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* steps;
        const char* refusal;
    };
    // Steps are counted from 1, so a case whose first step must succeed expects its refusal at
    // step 2.
    const Case cases[] = {
        {R"([{"do": "unlockSkin", "kind": "manager", "skin": 1}])",
         R"(step 1 (unlockSkin): "kind" must be miner, assistant or transporter, not "manager")"},
        {R"([{"do": "equipSkin", "kind": "miner", "skin": 7}])", "step 1 (equipSkin): the miner skins have no skin 7"},
        {R"([{"do": "unlockSkin", "kind": "miner"}])", R"(step 1 (unlockSkin): needs "skin")"},
        {R"([{"do": "collectiblesTab", "tab": "card"}])",
         "step 1 (collectiblesTab): the collectibles screen is not open"},
        {R"([{"do": "openCollectibles"}, {"do": "collectiblesTab", "tab": "skins"}])",
         R"(step 2 (collectiblesTab): "tab" must be miner, assistant, transporter or card, not "skins")"},
        {R"([{"do": "openCollectibles"}, {"do": "openCollectibles"}])",
         "step 2 (openCollectibles): the collectibles screen is open already"},
        {R"([{"do": "open", "popup": "settings"}, {"do": "openCollectibles"}])",
         "step 2 (openCollectibles): another popup holds the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // The text is searched for, not compared whole, and the script is played a second time for
        // the message if the check fails.
        EXPECT_NE(Refusal(c.steps).find(c.refusal), std::string::npos) << Refusal(c.steps);
    }
}

} // namespace
