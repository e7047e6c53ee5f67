/*
 * Checks that the shipped skin file loads into the catalogue built into the game, and that a file
 * breaking a rule is refused. Each bad case starts from the shipped file, spoils one spot in the
 * parsed JSON and hands the text to ParseSkinCatalogue. The BalanceError thrown must then name the
 * file, the field and the rule. Because the rest of the file stays valid, the error can be put
 * down to the one edit.
 */
#include "features/SkinCatalogue.h"

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/SettingLoader.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

const std::filesystem::path kShipped = testing_support::SourceDir() / "data" / "scenes" / "skins.json";

TEST(SkinCatalogueTest, TheShippedFileIsTheCatalogueTheGameIsBuiltWith) {
    const SkinCatalogue catalogue = LoadSkinCatalogue(kShipped);
    EXPECT_EQ(catalogue, ShippedSkinCatalogue());
    // Guards the loop below, which would pass without checking anything on an empty catalogue.
    ASSERT_EQ(catalogue.size(), 9U);
    // The epic and legend skins of every kind carry half as much again and twice as much.
    for (const SkinData& skin : catalogue) {
        SCOPED_TRACE(skin.look);
        EXPECT_FLOAT_EQ(skin.effective, skin.skinID == 0 ? 1.0F : skin.skinID == 1 ? 1.5F : 2.0F);
    }
}

// A rule of the catalogue, broken on the shipped file: the field it names and what it says.
struct BadCatalogue {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    std::function<void(Json&)> spoil;
    const char* field;
    const char* rule;
};

class BadSkinCatalogueTest : public testing::TestWithParam<BadCatalogue> {};

TEST_P(BadSkinCatalogueTest, IsRefusedNamingFileFieldAndRule) {
    // Read anew for each case, so one case's edit can't leak into the next.
    Json json = Json::parse(std::ifstream(kShipped));
    GetParam().spoil(json);
    try {
        ParseSkinCatalogue(json.dump(), "skins.json");
        FAIL() << "accepted";
    } catch (const BalanceError& e) {
        EXPECT_EQ(e.File(), "skins.json");
        // The field must match exactly, while for the rule a part of the text is enough.
        EXPECT_EQ(e.Field(), GetParam().field);
        EXPECT_NE(e.Rule().find(GetParam().rule), std::string::npos) << e.Rule();
    }
}

// For a duplicate the later entry is the one reported. SharedNumber changes assistant[1] to skin
// 2, yet the error names assistant[2], where the number turns up a second time. Looks must differ
// across kinds as well, which is why a transporter with a miner's look is refused. A kind missing
// altogether falls under the same rule as one without skin 0, and "1.5" in quotes is not converted
// to a number.
INSTANTIATE_TEST_SUITE_P(
    Rules, BadSkinCatalogueTest,
    testing::Values(BadCatalogue{"SharedMultiplier", [](Json& j) { j["miner"][2]["effective"] = 1.5; },
                                 "miner[2].effective", "multiplier 1.5 is used twice in miner (also miner[1])"},
                    BadCatalogue{"SharedNumber", [](Json& j) { j["assistant"][1]["skinID"] = 2; },
                                 "assistant[2].skinID", "skin 2 is numbered twice in assistant"},
                    BadCatalogue{"SharedLook", [](Json& j) { j["transporter"][2]["look"] = "miner3Epic"; },
                                 "transporter[2].look", "look \"miner3Epic\" is used twice"},
                    BadCatalogue{"ZeroMultiplier", [](Json& j) { j["miner"][1]["effective"] = 0; },
                                 "miner[1].effective", "must be greater than 0"},
                    BadCatalogue{"NegativeMultiplier", [](Json& j) { j["transporter"][2]["effective"] = -2; },
                                 "transporter[2].effective", "must be greater than 0"},
                    BadCatalogue{"NoDefaultSkin", [](Json& j) { j["assistant"].erase(0); }, "assistant",
                                 "needs the default skin, skinID 0"},
                    BadCatalogue{"NoKind", [](Json& j) { j.erase("transporter"); }, "transporter",
                                 "needs the default skin, skinID 0"},
                    BadCatalogue{"DefaultCarriesMore", [](Json& j) { j["miner"][0]["effective"] = 1.2; },
                                 "miner[0].effective", "the default skin (skinID 0) must carry x1"},
                    BadCatalogue{"NoNumber", [](Json& j) { j["miner"][1].erase("skinID"); }, "miner[1].skinID",
                                 "must be a skin number of 0 or more"},
                    BadCatalogue{"NoLook", [](Json& j) { j["assistant"][2]["look"] = ""; }, "assistant[2].look",
                                 "must name the look"},
                    BadCatalogue{"NoName", [](Json& j) { j["miner"][2].erase("name"); }, "miner[2].name",
                                 "must give the name"},
                    BadCatalogue{"NotANumber", [](Json& j) { j["miner"][1]["effective"] = "1.5"; },
                                 "miner[1].effective", "expected a number"}),
    [](const testing::TestParamInfo<BadCatalogue>& param) { return std::string(param.param.name); });

} // namespace
