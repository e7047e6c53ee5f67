/*
 * Presses named keys on the stage and checks that they act on whatever a tap could reach at that
 * moment. Open starts a mine with the wanted cash and shafts, and Key sends one key, runs a frame
 * and reports whether it was taken. The tests then read the popup, the controller or the camera to
 * see the effect. The last one works the settings by taps alone.
 */
#include "view/KeyBindings.h"

#include <gtest/gtest.h>

#include "features/Statistics.h"
#include "features/WorldMap.h"
#include "mine/MineShaft.h"
#include "support/StageHarness.h"
#include "view/ViewStage.h"

namespace {

using testing_support::StageHarness;
using Dialog = GraphicGame::Dialog;

// The keys reach the buttons a tap would, and only those a tap could reach now.
class KeyBindingsTest : public StageHarness {
protected:
    void Open(double cash, int shafts) {
        Database::Data data;
        data.Initialize();
        data.cash = cash;
        OpenGame(data, {.shafts = shafts});
    }
    bool Key(const char* name) {
        // The answer is kept before the frame runs, so a test gets the key's own result and still
        // finds the layout up to date afterwards.
        const bool handled = stage.Key(name);
        Frame();
        return handled;
    }
    GraphicGame& Graphic() { return h.Scene().graphic; }
};

TEST_F(KeyBindingsTest, StepAndBuyKeysWorkTheOpenPopupAndTheHudKeysWaitUnderIt) {
    Open(1e6, 1);
    // Without a popup the step and buy keys have nothing to press.
    EXPECT_FALSE(Key("3"));
    TapOn("shaft.0.level");
    ASSERT_TRUE(Graphic().IsShown(Dialog::MineShaft));
    const struct {
        const char* key;
        std::int32_t step;
    } steps[] = {{"2", 1}, {"3", 2}, {"4", 3}, {"1", 0}};
    // Key 1 comes last on purpose: the step stands at 3 by then, so finding 0 proves that the key
    // moved it.
    for (const auto& s : steps) {
        EXPECT_TRUE(Key(s.key)) << s.key;
        EXPECT_EQ(Graphic().mineShaftPopup.highlightedStep, s.step) << s.key;
    }
    MineShaft& shaft = *h.Game().MineShafts()[0];
    // A copy, because the purchase rewrites the label in place and a reference would compare the
    // new text with itself.
    const std::string before = shaft.levelLabel.text;
    EXPECT_TRUE(Key("Return"));
    EXPECT_NE(shaft.levelLabel.text, before);
    // The map's button lies under the dimmed screen: its key does nothing, as a tap would.
    EXPECT_FALSE(Key("M"));
    EXPECT_FALSE(h.Scene().worldMap.IsOpen());
    TapOn("upgrade.mineShaft.close");
    // With no popup, Enter buys the next shaft.
    EXPECT_TRUE(Key("Return"));
    EXPECT_EQ(h.Game().MineShafts().size(), 2U);
    EXPECT_TRUE(Key("M"));
    EXPECT_TRUE(h.Scene().worldMap.IsOpen());
    EXPECT_FALSE(Key("Q"));
}

TEST_F(KeyBindingsTest, ArrowsPagesHomeAndEndMoveTheMine) {
    Open(1e9, 8);
    const float top = stage.Camera().TopWorldY();
    EXPECT_TRUE(Key("End"));
    // Ten seconds of frames let the camera finish its travel, so the position read next is its
    // resting place. World y falls going down, which is why the bottom is the smaller value.
    for (int i = 0; i < 600; ++i)
        Frame();
    const float bottom = stage.Camera().TopWorldY();
    EXPECT_LT(bottom, top);
    EXPECT_TRUE(Key("Up"));
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_GT(stage.Camera().TopWorldY(), bottom);
    EXPECT_TRUE(Key("Home"));
    for (int i = 0; i < 600; ++i)
        Frame();
    EXPECT_NEAR(stage.Camera().TopWorldY(), top, 0.05F);
}

TEST_F(KeyBindingsTest, TheSettingsCycleTheNotationSetTheVolumeAndOpenTheStatistics) {
    Open(1000, 0);
    TapOn("hud.settings");
    EXPECT_EQ(Node("settings.notation").text, "Numbers\nSuffixes");
    TapOn("settings.notation");
    EXPECT_EQ(Node("settings.notation").text, "Numbers\nScientific");
    TapOn("settings.music.volumeDown");
    EXPECT_EQ(Node("settings.music.volumeText").text, "90%");
    TapOn("settings.statistics");
    EXPECT_TRUE(h.Scene().statistics.IsOpen());
    EXPECT_TRUE(stage.Modal());
    EXPECT_EQ(Node("statistics.row.3").text, "0");
    TapOn("statistics.close");
    EXPECT_FALSE(h.Scene().statistics.IsOpen());
}

} // namespace
