// The effects and the tutorial's arrow over the main mine: moving, or still with reduced motion.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/Database.h"
#include "support/StageHarness.h"
#include "ui/Motion.h"

namespace {

using testing_support::StageOpening;

class EffectsViewTest : public testing_support::StageHarness {
protected:
    void Open(bool reduced) {
        if (reduced) motion::SetReduced(h.store, true);
        Database::Data data;
        data.Initialize();
        data.cash = 5000;
        OpenGame(data, StageOpening{.shafts = 1, .tutorial = 1});
    }
    // Over two seconds of frames: how many different arrow places, and the most nodes the
    // effects laid out in one frame (everything that lets taps through).
    std::tuple<std::size_t, std::size_t> Watch() {
        std::set<std::tuple<float, float, float>> places;
        std::size_t most = 0;
        for (int frame = 0; frame < 120; ++frame) {
            Frame();
            const ViewRect arrow = Node("tutorial.arrow").rect;
            places.insert({arrow.x, arrow.y, arrow.w});
            std::size_t through = 0;
            for (std::size_t i = 0; i < stage.Tree().Size(); ++i)
                through += stage.Tree()[i].touchThrough ? 1 : 0;
            most = std::max(most, through);
        }
        return {places.size(), most};
    }
};

TEST_F(EffectsViewTest, TheArrowPulsesAndItsButtonSparkles) {
    Open(false);
    const auto [places, most] = Watch();
    EXPECT_GT(places, 10U);
    // The arrow, its bubble and line, and at least a ring and a ray's star.
    EXPECT_GE(most, 3U + 3U);
}

TEST_F(EffectsViewTest, ReducedMotionStillsTheArrowAndDrawsNoSparkleOrShine) {
    Open(true);
    const auto [places, most] = Watch();
    EXPECT_EQ(places, 1U);
    EXPECT_EQ(most, 3U) << "the arrow, its bubble and its line only";
}

} // namespace

namespace {

TEST_F(EffectsViewTest, TheSettingsPopupSwitchesReducedMotionAndTheStoreKeepsIt) {
    Open(false);
    TapOn("hud.settings");
    const ViewRect window = Node("settings").rect;
    const ViewRect toggle = Node("settings.motion").rect;
    EXPECT_GE(toggle.y, window.y);
    EXPECT_LE(toggle.Bottom(), window.Bottom()) << "inside the popup";
    EXPECT_EQ(Node("settings.motion").text, "REDUCED MOTION OFF");
    TapOn("settings.motion");
    EXPECT_EQ(h.store.GetInt("ReducedMotion", 0), 1);
    EXPECT_EQ(Node("settings.motion").text, "REDUCED MOTION ON");
    TapOn("settings.motion");
    EXPECT_EQ(h.store.GetInt("ReducedMotion", -1), 0);
}

} // namespace
