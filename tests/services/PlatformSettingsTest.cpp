/*
 * Checks that the platform settings load from the shipped file and that bad text is refused with
 * an error naming the field.
 */
#include "services/PlatformSettings.h"

#include <string>

#include <gtest/gtest.h>

#include "core/SettingLoader.h"
#include "support/TestPaths.h"

namespace {

TEST(PlatformSettingsTest, TheShippedFileIsSoundAndListsOurGames) {
    const auto settings = PlatformSettings::Load(testing_support::SourceDir() / "data" / "services.json");
    EXPECT_FALSE(settings.moreGames.empty());
    EXPECT_TRUE(settings.storePage.starts_with("https://"));
}

TEST(PlatformSettingsTest, ALinkTheDesktopWouldRunOrAnEmptyIdIsRefusedByName) {
    // The second member is the name the error must mention; an entry of a list is named with its
    // index, as in moreGames[0].title.
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {R"({"storePage": "file:///etc/passwd"})", "storePage"},
        {R"({"storePage": "/usr/bin/xterm"})", "storePage"},
        {R"({"storePage": ""})", "storePage"},
        {R"({"leaderboardId": ""})", "leaderboardId"},
        {R"({"pushAppId": ""})", "pushAppId"},
        {R"({"moreGames": [{"title": "", "text": "x"}]})", "moreGames[0].title"},
        {R"({"moreGames": 3})", "moreGames"},
    };
    for (const Case& c : cases) {
        try {
            PlatformSettings::Parse(c.text, "services.json");
            // Reached only when Parse did not throw; it records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const BalanceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    // Links need not be https: an appstream link is accepted and kept unchanged.
    EXPECT_EQ(PlatformSettings::Parse(R"({"storePage": "appstream:orefall.desktop"})", "s").storePage,
              "appstream:orefall.desktop");
}

} // namespace
