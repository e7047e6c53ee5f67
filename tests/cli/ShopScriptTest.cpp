// The shop's simulate steps and printout: the example's free super cash, videos, purchases and the
// next day; the steps the shop refuses; and `orefall validate` on the shop's data file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/App.h"
#include "cli/ScriptRunner.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "core/ShopCatalogueLoader.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

std::filesystem::path DataDir() { return testing_support::SourceDir() / "data"; }

// Runs shop scripts against the shipped data. The catalogue belongs to the fixture and is lent to
// each runner by pointer, so it outlives them.
class ShopScriptTest : public testing::Test {
protected:
    // With stocked false the runner gets a null catalogue, which is how a game without a shop is
    // played; opening the shop is then refused.
    Json Run(const Json& script, bool stocked = true) {
        cli::ScriptRunner runner(setting, layout, script.is_object() ? script : Json::object(), nullptr, nullptr,
                                 stocked ? &shop : nullptr);
        return runner.Run(script);
    }
    // Returns the refusal's message, or "accepted" if nothing was thrown, which matches none of
    // the phrases looked for. Exceptions of other kinds pass through and fail the test.
    std::string Refusal(const char* steps, bool stocked = true) {
        try {
            Run(Json::parse(steps), stocked);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "accepted";
    }

    Setting setting = LoadSetting(DataDir() / "setting.json");
    MineLayout layout = LoadMineLayout(DataDir() / "scenes" / "game.json");
    ShopCatalogue shop = LoadShopCatalogue(DataDir() / "scenes" / "shop.json");
};

TEST_F(ShopScriptTest, TheShopExamplePaysTheFreeSuperCashBuysAndComesBackTheNextDay) {
    std::ifstream in(testing_support::SourceDir() / "examples" / "shop.json");
    const Json prints = Run(Json::parse(std::string(std::istreambuf_iterator<char>(in), {})));
    // Everything after this reads prints 0 to 2 by index, so the test cannot go on with fewer.
    ASSERT_EQ(prints.size(), 3U);

    const Json& opened = prints[0]["shop"];
    EXPECT_TRUE(opened["open"].get<bool>());
    EXPECT_TRUE(opened["button"]["badge"].get<bool>());
    EXPECT_EQ(opened["free"]["state"], "free");
    EXPECT_EQ(opened["free"]["labels"]["superCashBonus"], "5");
    // Counted against the loaded catalogue, so a product added to the data file does not break
    // this line. The checks by index below do depend on the order of products in that file.
    ASSERT_EQ(opened["products"].size(), shop.superCashProduct.size());
    EXPECT_EQ(opened["products"][0]["name"], "Boost2_3600");
    // The name carries the length in seconds and the label shows it in hours: 3600 seconds read as
    // "1h".
    EXPECT_EQ(opened["products"][0]["labels"], (Json{{"value", "1h"}, {"price", "30"}}));
    EXPECT_EQ(opened["products"][4]["name"], "x4IdleCashIn12h");
    // Instant cash is priced by the mine's income as it is when the shop opens.
    EXPECT_GT(opened["products"][4]["instantCash"].get<double>(), 1e6);
    // The server's time as answered at the start, moved on by the seconds played since.
    EXPECT_EQ(opened["dateCheck"]["server"].get<std::string>().substr(0, 16), "2026-03-14 22:30");

    // The free press and three videos (5 each), one x2 hour (30); the 250 of x24 is refused.
    const Json& spent = prints[1];
    // The free press and the three videos bring 4 x 5 = 20 and the boost costs 30, so the balance
    // ends 10 lower. The refused purchase must take nothing.
    EXPECT_EQ(spent["superCash"].get<int>(), prints[0]["superCash"].get<int>() + 20 - 30);
    EXPECT_EQ(spent["labels"]["notification"], "Not enough super cash.");
    EXPECT_EQ(spent["shop"]["free"]["state"], "wait");
    EXPECT_EQ(spent["shop"]["free"]["videosLeft"], 0);
    EXPECT_FALSE(spent["shop"]["free"]["button"]["interactable"].get<bool>());
    EXPECT_EQ(spent["shop"]["free"]["labels"]["cooldownRemaining"], "3h59m");
    EXPECT_FALSE(spent["shop"]["button"]["badge"].get<bool>());
    ASSERT_EQ(spent["inventory"]["slots"].size(), 1U);
    EXPECT_EQ(spent["inventory"]["slots"][0]["value"], "1h");
    std::vector<std::string> events;
    // Each event becomes one string of its name and its parameters, so a single comparison covers
    // the number of events, their order and the order of the parameter keys.
    for (const Json& event : spent["analytics"])
        events.push_back(event["name"].get<std::string>() + " " + event["parameters"].dump());
    // Three entries for the three videos and one for the purchase that went through. Neither the
    // free press nor the refused purchase may add an event.
    EXPECT_EQ(events, (std::vector<std::string>{
                          R"(ads_revenue {"position":"GetSuperCash"})",
                          R"(ads_revenue {"position":"GetSuperCash"})",
                          R"(ads_revenue {"position":"GetSuperCash"})",
                          R"(cash_use {"cash_number":"30","type_items":"Boost2_3600","action_type":"buy_boost"})",
                      }));

    // Four hours away and a new day by the time server: the free super cash and the videos are back.
    const Json& nextDay = prints[2]["shop"];
    // Four hours after 22:30 is 02:30 on the following date, so this step passes both the wait and
    // midnight.
    EXPECT_EQ(nextDay["dateCheck"]["server"].get<std::string>().substr(0, 16), "2026-03-15 02:30");
    EXPECT_EQ(nextDay["free"]["state"], "free");
    EXPECT_EQ(nextDay["free"]["videosLeft"], 3);
    EXPECT_TRUE(nextDay["button"]["badge"].get<bool>());
}

TEST_F(ShopScriptTest, StepsTheShopRefuses) {
    // Each case pairs a script with a phrase its refusal must contain. The long one takes the free
    // press and then three videos, so the fifth freeSuperCash is the one refused; its ads always
    // fill and do not fail to show, which leaves the video limit as the reason.
    const struct {
        const char* steps;
        const char* says;
        bool stocked;
    } cases[] = {
        {R"([{"do": "buy", "product": 0}])", "the shop is not open", true},
        {R"([{"do": "freeSuperCash"}])", "the shop is not open", true},
        {R"([{"do": "openShop"}, {"do": "buy"}])", "needs \"product\"", true},
        {R"([{"do": "openShop"}, {"do": "buy", "product": "Boost9_60"}])", "sells no product \"Boost9_60\"", true},
        {R"([{"do": "openShop"}, {"do": "buy", "product": 7}])", "sells no product 7", true},
        {R"([{"do": "openShop"}, {"do": "buy", "product": -1}])", "sells no product -1", true},
        {R"({"ads": {"sdk": {"fillPercent": 100}, "service": {"fillPercent": 100, "showFailPercent": 0}},
             "steps": [{"do": "openShop"}, {"do": "freeSuperCash"}, {"do": "advance", "seconds": 2},
             {"do": "freeSuperCash"}, {"do": "watchVideo"}, {"do": "advance", "seconds": 2},
             {"do": "freeSuperCash"}, {"do": "watchVideo"}, {"do": "advance", "seconds": 2},
             {"do": "freeSuperCash"}, {"do": "watchVideo"}, {"do": "advance", "seconds": 2},
             {"do": "freeSuperCash"}]})",
         "every video of the window is watched", true},
        {R"([{"do": "openShop"}])", "the shop is not stocked", false},
    };
    for (const auto& c : cases) {
        // Prints the script with a failed check, since the cases share the same lines.
        SCOPED_TRACE(c.steps);
        const std::string said = Refusal(c.steps, c.stocked);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

// `orefall validate` checks the shop file with the others and names its file, field and rule.
TEST(ShopValidateTest, ABrokenShopFileIsRefused) {
    // The test spoils a file, so it works on a copy of the data. The copy has to be recursive
    // because the shop file lies in the scenes folder.
    const auto dir = testing_support::FreshTempDir("validate-shop");
    std::filesystem::copy(DataDir(), dir, std::filesystem::copy_options::recursive);
    // Calls the command in this process and returns its exit code with all it printed. The words
    // are held in local strings because argv wants writable characters that stay alive during the
    // call.
    auto validate = [&dir] {
        std::string folder = dir.string();
        std::string command = "orefall";
        std::string verb = "validate";
        std::vector<char*> argv{command.data(), verb.data(), folder.data()};
        // A capture must be fetched before another one of the same stream starts, so each call of
        // the lambda begins and ends its own pair.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = cli::Run(static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return std::make_pair(code, out);
    };
    // The untouched copy has to pass first; only then can the later failure be put down to the one
    // changed price.
    const auto [shippedCode, shipped] = validate();
    EXPECT_EQ(shippedCode, 0) << shipped;
    EXPECT_NE(shipped.find("shop.json (7 products"), std::string::npos) << shipped;

    const auto file = dir / "scenes" / "shop.json";
    Json json = Json::parse(std::ifstream(file));
    json["superCashProduct"][2]["productPrice"] = -5;
    // The stream is a temporary, so it is closed and its text is on file before validate reads it.
    std::ofstream(file) << json.dump(2);
    const auto [code, out] = validate();
    EXPECT_NE(code, 0);
    EXPECT_NE(out.find(file.string() + ": superCashProduct[2].productPrice: must not be negative (is -5)"),
              std::string::npos)
        << out;
    std::filesystem::remove_all(dir);
}

} // namespace
