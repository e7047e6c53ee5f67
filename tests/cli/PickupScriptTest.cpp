// The pickups' simulate printouts and the collect-again step: the coins of a collection in flight,
// the offer with its countdown, and the video that pays the amount again.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "support/ScriptHarness.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

class PickupScriptTest : public testing_support::ScriptHarness {};

TEST_F(PickupScriptTest, TheExampleFliesTheCashInAndCollectsItAgainByVideo) {
    std::ifstream in(testing_support::SourceDir() / "examples" / "pickups.json");
    const Json prints = Run(Json::parse(std::string(std::istreambuf_iterator<char>(in), {})));
    ASSERT_EQ(prints.size(), 5U);
    EXPECT_EQ(prints[1]["pickups"], Json({{"count", 0}, {"left", 0.0}}));

    // Collected undoubled: the coins carry the whole amount, and the offer repeats it.
    const Json& collected = prints[2];
    const double offered = collected["pickups"]["left"].get<double>();
    EXPECT_GT(offered, 0);
    EXPECT_EQ(collected["offlineCash"], 0.0);
    EXPECT_EQ(collected["pickups"]["count"], 8);
    EXPECT_EQ(collected["recollect"],
              Json({{"shown", true}, {"amount", offered}, {"secondsLeft", 600}, {"popup", false}}));

    // A video closed early pays nothing: the offer stays, its popup open.
    EXPECT_EQ(prints[3]["recollect"]["shown"], true);
    EXPECT_EQ(prints[3]["recollect"]["popup"], true);

    // Watched: the amount flies in again and the offer is over.
    const Json& paid = prints[4];
    EXPECT_EQ(paid["pickups"]["left"], offered);
    EXPECT_EQ(paid["recollect"], Json({{"shown", false}, {"amount", 0.0}, {"secondsLeft", 0}, {"popup", false}}));
    EXPECT_EQ(paid["cash"], collected["cash"].get<double>() + offered);
}

TEST_F(PickupScriptTest, TheStepIsRefusedWithoutAnOffer) {
    EXPECT_NE(Refusal(R"([{"do": "newGame"}, {"do": "recollect"}])").find("no collect-again offer runs"),
              std::string::npos);
}

} // namespace
