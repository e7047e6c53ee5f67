/*
 * Checks that the simulated ad settings load from JSON, fall back to defaults and refuse bad
 * values with an error that names the file and the field.
 */
#include "services/SimulatedAdSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SettingLoader.h"
#include "support/TestPaths.h"

namespace {

TEST(SimulatedAdSettingsTest, TheShippedFileLoadsAndAnAbsentOneGivesTheDefaults) {
    EXPECT_NO_THROW(SimulatedAdSettings::Load(testing_support::SourceDir() / "data" / "ads.json"));
    EXPECT_EQ(SimulatedAdSettings::Load(testing_support::SourceDir() / "data" / "no-such-ads.json"),
              SimulatedAdSettings{});
}

TEST(SimulatedAdSettingsTest, FieldsLeftOutKeepTheirDefaults) {
    auto settings = SimulatedAdSettings::Parse(R"({"sdk": {"fillPercent": 0}, "videoSeconds": 2.5})", "ads.json");
    // Starting from a default object and changing the two given fields makes the comparison cover
    // the fields left out as well.
    SimulatedAdSettings expected;
    expected.sdk.fillPercent = 0;
    expected.videoSeconds = 2.5;
    EXPECT_EQ(settings, expected);
}

TEST(SimulatedAdSettingsTest, BadValuesAreRefusedNamingTheField) {
    struct Case {
        const char* text;
        // The dotted path the error must carry exactly. It is empty when the text as a whole is at
        // fault, such as a list instead of an object or JSON that breaks off.
        std::string field;
    };
    const std::vector<Case> cases = {
        {R"({"videoSeconds": 0})", "videoSeconds"},
        {R"({"sdk": {"loadSeconds": -1}})", "sdk.loadSeconds"},
        {R"({"sdk": {"fillPercent": 101}})", "sdk.fillPercent"},
        {R"({"sdk": 3})", "sdk"},
        {R"({"service": {"placementId": ""}})", "service.placementId"},
        {R"({"service": {"retrySeconds": 0}})", "service.retrySeconds"},
        {R"({"service": {"showFailPercent": -5}})", "service.showFailPercent"},
        {R"({"service": {"fillPercent": "most"}})", "service.fillPercent"},
        {R"([1, 2])", ""},
        {R"({"videoSeconds": )", ""},
    };
    for (const auto& c : cases) {
        try {
            SimulatedAdSettings::Parse(c.text, "ads.json");
            // Records a failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const BalanceError& e) {
            EXPECT_EQ(e.File(), "ads.json") << c.text;
            EXPECT_EQ(e.Field(), c.field) << c.text << ": " << e.what();
        }
    }
}

} // namespace
