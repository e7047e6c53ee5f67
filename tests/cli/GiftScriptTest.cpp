// The gift calendar's and the piglet's simulate steps and printouts: the example's gifts across
// two dates and a time server that does not answer, the piglet's super cash and a tap after it.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "support/ScriptHarness.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

class GiftScriptTest : public testing_support::ScriptHarness {};

TEST_F(GiftScriptTest, TheExampleCollectsOnTwoDatesAndTakesThePigletsGift) {
    std::ifstream in(testing_support::SourceDir() / "examples" / "daily-gifts.json");
    const Json prints = Run(Json::parse(std::string(std::istreambuf_iterator<char>(in), {})));
    ASSERT_EQ(prints.size(), 6U);

    // No answer yet: no button, nothing to collect.
    EXPECT_EQ(prints[0]["dailyGift"]["button"]["shown"], false);
    EXPECT_EQ(prints[0]["dailyGift"]["collectable"], false);

    // Day 1 taken once, though pressed twice; its instant cash flew in.
    const Json& first = prints[1]["dailyGift"];
    EXPECT_EQ(first["dailyGift"], 1);
    EXPECT_EQ(first["lastGift"], "2026-03-05 23:50:00");
    EXPECT_EQ(first["days"][0]["collected"], true);
    EXPECT_EQ(first["collectButton"]["interactable"], false);
    EXPECT_GT(prints[1]["cash"].get<double>(), prints[0]["cash"].get<double>());

    // A return the server does not answer changes nothing.
    EXPECT_EQ(prints[2]["dailyGift"]["dailyGift"], 1);
    EXPECT_EQ(prints[2]["dailyGift"]["collectable"], false);

    // After midnight by the server: day 2's super cash.
    EXPECT_EQ(prints[3]["dailyGift"]["dailyGift"], 2);
    EXPECT_EQ(prints[3]["labels"]["superCash"], "10");

    // The piglet's super cash offer: its video closes the popup at once, a tap while it flies home
    // does nothing, and the watched video pays.
    const Json& offered = prints[4]["piglet"];
    EXPECT_EQ(offered["phase"], "flying");
    EXPECT_EQ(offered["popup"]["offer"], "superCash");
    const Json& taken = prints[5]["piglet"];
    EXPECT_EQ(taken["collect"], true);
    EXPECT_EQ(taken["popup"], nullptr);
    EXPECT_EQ(taken["pigAdsCount"], 1);
    EXPECT_EQ(prints[5]["labels"]["superCash"], "15");
}

TEST_F(GiftScriptTest, TheStepsAreRefusedWhereTheScreenWouldNotOfferThem) {
    const struct {
        const char* steps;
        const char* says;
    } cases[] = {
        {R"([{"do": "newGame"}, {"do": "openGifts"}])", "waits for the time server's answer"},
        {R"([{"do": "newGame"}, {"do": "collectGift"}])", "the gift calendar is not open"},
        {R"([{"do": "newGame"}, {"do": "tapPiglet"}])", "third shaft"},
        {R"([{"do": "newGame"}, {"do": "piglet", "choice": "free"}])", "the piglet's popup is not open"},
    };
    for (const auto& c : cases)
        EXPECT_NE(Refusal(c.steps).find(c.says), std::string::npos) << c.steps << ": " << Refusal(c.steps);
}

} // namespace
