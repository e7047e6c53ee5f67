// A bought level in a station's popup: the values count up to the new numbers, and end on them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Database.h"
#include "game/GameScene.h"
#include "mine/MineShaft.h"
#include "support/GameHarness.h"
#include "ui/Motion.h"

namespace {

using testing_support::GameHarness;

// The shaft popup's values after buying ten levels; `frames` played after the purchase.
std::vector<std::string> ValuesAfterPurchase(bool reduced, int frames) {
    GameHarness h;
    Database::Data data;
    data.Initialize();
    data.cash = 1e7;
    h.Save(data);
    h.store.SetInt("Tutorial", 8);
    if (reduced) motion::SetReduced(h.store, true);
    Controller& game = h.StartGame();
    game.UnlockMineShaftWithCash();
    GameScene& scene = h.Scene();
    game.MineShaftPropertyDisplay(*game.MineShafts()[0]);
    scene.graphic.mineShaftPopup.stepButtons[1].Click(false);
    scene.graphic.mineShaftPopup.upgradeButton.Click(false);
    EXPECT_EQ(game.MineShafts()[0]->Property().level, 11);
    h.RunFrames(frames);
    const auto& p = scene.graphic.mineShaftPopup;
    return {p.totalExtraction.value.text, p.miners.value.text, p.walkingSpeed.value.text, p.miningSpeed.value.text,
            p.workerCapacity.value.text};
}

TEST(UpgradeCountTest, ThePopupsValuesCountToTheirNewNumbersOrJumpWithReducedMotion) {
    const std::vector<std::string> jumped = ValuesAfterPurchase(true, 0);
    const std::vector<std::string> counting = ValuesAfterPurchase(false, 10);
    const std::vector<std::string> counted = ValuesAfterPurchase(false, 120);
    EXPECT_EQ(counted, jumped) << "the count ends on the new numbers exactly";
    EXPECT_NE(counting, jumped) << "a sixth of a second in, the values are on their way";
    EXPECT_EQ(counting[0].substr(counting[0].size() - 2), "/s");
}

} // namespace
