#include "app/Screenshot.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Letterbox.h"
#include "app/ViewRenderer.h"
#include "app/WindowTestSupport.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "support/GameHarness.h"
#include "support/TestPaths.h"
#include "view/ViewStage.h"

namespace {

using testing_support::GameHarness;
using window_testing::Distance;
using window_testing::Picture;

// Screenshots of a running mine, checked against the layout they were drawn from.
class ScreenshotTest : public ::testing::Test {
protected:
    ~ScreenshotTest() override { std::filesystem::remove_all(dir); }

    void Open(double cash, int shafts) {
        Database::Data data;
        data.Initialize();
        data.cash = cash;
        h.Save(data);
        h.store.SetInt("Tutorial", 8);
        h.StartGame();
        for (int i = 0; i < shafts; ++i)
            h.Game().UnlockMineShaftWithCash();
    }

    Picture Shot(int width, int height) {
        app::ScreenshotOptions options;
        options.width = width;
        options.height = height;
        options.out = dir / "shot.png";
        options.fontDir = window_testing::FontDir();
        app::SaveScreenshot(h.app, options);
        return Picture(options.out);
    }

    // The node of the layout the screenshot was drawn from, and where a point of it (fractions of
    // its width and height) lands in a picture of that size.
    ViewNode NodeOf(const std::string& id) {
        ViewStage stage(h.app);
        stage.Build(0);
        const ViewNode* node = stage.Tree().Find(id);
        if (!node) throw std::logic_error("no node " + id);
        return *node;
    }
    static std::pair<int, int> PixelOf(const ViewNode& node, float u, float v, int width, int height) {
        const auto box = app::Letterbox::Fit(ViewStage::kWidth, ViewStage::kHeight, static_cast<float>(width),
                                             static_cast<float>(height));
        return {static_cast<int>(box.ToPixelX(node.rect.x + node.rect.w * u)),
                static_cast<int>(box.ToPixelY(node.rect.y + node.rect.h * v))};
    }

    // Not blank, not one colour: many colours, none of them covering most of the picture.
    static void ExpectAPicture(const Picture& picture) {
        std::map<std::uint32_t, int> counts;
        for (int y = 0; y < picture.Height(); y += 2)
            for (int x = 0; x < picture.Width(); x += 2)
                ++counts[picture.At(x, y).Packed()];
        int most = 0;
        for (const auto& [color, count] : counts)
            most = std::max(most, count);
        const int samples = (picture.Width() / 2) * (picture.Height() / 2);
        EXPECT_GT(counts.size(), 500U);
        EXPECT_LT(most, samples / 3);
    }

    // The wooden side of a shaft's crate, below its ore.
    void ExpectCrateAt(const Picture& picture, int floor) {
        const auto [x, y] = PixelOf(NodeOf("shaft." + std::to_string(floor) + ".crate"), 0.3F, 0.75F, picture.Width(),
                                    picture.Height());
        const ViewColor wood = picture.At(x, y);
        EXPECT_LT(Distance(wood, {155, 101, 52, 255}), 45) << "crate of floor " << floor << " at " << x << "," << y;
        EXPECT_TRUE(wood.r > wood.g && wood.g > wood.b);
    }

    GameHarness h;
    std::filesystem::path dir = testing_support::FreshTempDir("screenshot");
};

TEST_F(ScreenshotTest, ANewGameWithItsFirstShaftShowsTheMineWhereTheLayoutPutsIt) {
    Open(50, 1);
    const Picture picture = Shot(540, 960);
    ASSERT_EQ(picture.Width(), 540);
    ExpectAPicture(picture);
    ExpectCrateAt(picture, 0);
    // The marker's button, at its lower right away from coin and price, in its (dead) colours.
    const ViewNode unlock = NodeOf("marker.unlock");
    EXPECT_FALSE(unlock.enabled);
    const auto [x, y] = PixelOf(unlock, 0.93F, 0.8F, 540, 960);
    EXPECT_LT(Distance(picture.At(x, y), unlock.color.Mix(unlock.secondary, 0.8F)), 40);
}

TEST_F(ScreenshotTest, AMineAfterASessionIsDrawnWholeInAWindowOfAnotherShape) {
    Open(1e6, 3);
    // Managers keep every station going for a while.
    for (std::size_t floor = 0; floor < 3; ++floor) {
        auto profile = std::make_shared<Profile>();
        profile->assign = true;
        profile->position = Position::MineShaft;
        profile->floor = static_cast<std::int32_t>(floor);
        profile->experience = Experience::Junior;
        MineShaft& shaft = *h.Game().MineShafts()[floor];
        shaft.SetProfiles(profile);
        shaft.ManagerAssign();
    }
    h.Scene().elevator.appointButton.Click(false);
    h.Scene().warehouse.appointButton.Click(false);
    h.RunSeconds(20);

    const Picture picture = Shot(800, 1000);
    ExpectAPicture(picture);
    for (int floor = 0; floor < 3; ++floor)
        ExpectCrateAt(picture, floor);
    // Bars at the sides of the phone-shaped screen.
    EXPECT_EQ(picture.At(3, 500), app::ViewRenderer::kBars);
    EXPECT_EQ(picture.At(796, 20), app::ViewRenderer::kBars);
    // The unlock button is live now, in green.
    const ViewNode unlock = NodeOf("marker.unlock");
    EXPECT_TRUE(unlock.enabled);
}

// The three mines with two shafts each: their rooms are of their own rock.
TEST_F(ScreenshotTest, DiamondAndRubyMinesAreDrawnInTheirOwnRockUnlikeGold) {
    std::vector<ViewColor> walls;
    for (const Mineral mineral : {Mineral::Gold, Mineral::Diamond, Mineral::Ruby}) {
        GameHarness game;
        Database::Data data;
        data.Initialize();
        data.cash = 1e6;
        for (int i = 1; i <= static_cast<int>(mineral); ++i) {
            Database::Mine more;
            more.Initialize();
            data.mine.push_back(more);
        }
        data.targetMine = static_cast<std::int32_t>(mineral);
        game.Save(data);
        game.store.SetInt("Tutorial", 8);
        game.StartGame();
        game.Game().UnlockMineShaftWithCash();
        game.Game().UnlockMineShaftWithCash();
        game.RunSeconds(0.5);

        app::ScreenshotOptions options;
        options.out = dir / "shot.png";
        options.fontDir = window_testing::FontDir();
        app::SaveScreenshot(game.app, options);
        const Picture picture(options.out);
        ExpectAPicture(picture);

        // The average colour of the first shaft's wall, between the lamp and the rock face, below
        // the lamp and above the floor boards, where nothing stands while the miners rest.
        ViewStage stage(game.app);
        stage.Build(0);
        const ViewNode* room = stage.Tree().Find("shaft.0.room");
        ASSERT_NE(room, nullptr);
        std::array<long, 3> sum{};
        long count = 0;
        for (float v = 0.45F; v < 0.85F; v += 0.01F)
            for (float u = 0.45F; u < 0.68F; u += 0.005F) {
                const auto [x, y] = PixelOf(*room, u, v, picture.Width(), picture.Height());
                const ViewColor c = picture.At(x, y);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                ++count;
            }
        walls.push_back({static_cast<std::uint8_t>(sum[0] / count), static_cast<std::uint8_t>(sum[1] / count),
                         static_cast<std::uint8_t>(sum[2] / count), 255});
    }
    ASSERT_EQ(walls.size(), 3U);
    const ViewColor gold = walls[0], diamond = walls[1], ruby = walls[2];
    auto text = [](ViewColor c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); };
    // Gold: warm brown. Diamond: cool grey-blue. Ruby: red-purple.
    EXPECT_TRUE(gold.r > gold.g && gold.g > gold.b) << text(gold);
    EXPECT_TRUE(diamond.b > diamond.r && diamond.g > diamond.r) << text(diamond);
    EXPECT_TRUE(ruby.r > ruby.b && ruby.b > ruby.g) << text(ruby);
    EXPECT_GT(Distance(gold, diamond), 20);
    EXPECT_GT(Distance(gold, ruby), 20);
}

TEST_F(ScreenshotTest, TheStartUpScreenShowsItsLoadingBarFilling) {
    h.app.Start();
    h.RunSeconds(h.layout.loadingTime / 2);
    ASSERT_EQ(h.app.SceneName(), "Splash");
    const Picture picture = Shot(540, 960);
    ExpectAPicture(picture);
    const ViewNode bar = NodeOf("splash.bar");
    EXPECT_GT(bar.fill, 0.2F);
    EXPECT_LT(bar.fill, 0.8F);
    // Filled at its left end, empty at its right.
    const auto [fx, fy] = PixelOf(bar, 0.08F, 0.5F, 540, 960);
    const auto [ex, ey] = PixelOf(bar, 0.95F, 0.5F, 540, 960);
    EXPECT_LT(Distance(picture.At(fx, fy), bar.color), 60);
    EXPECT_GT(Distance(picture.At(ex, ey), bar.color), 60);
    if (const char* keep = std::getenv("OREFALL_KEEP_SCREENSHOT")) std::filesystem::copy_file(dir / "shot.png", keep);
}

TEST_F(ScreenshotTest, APictureSizeOutOfRangeIsRefused) {
    Open(50, 1);
    app::ScreenshotOptions options;
    options.width = 0;
    options.out = dir / "never.png";
    options.fontDir = window_testing::FontDir();
    EXPECT_THROW(app::SaveScreenshot(h.app, options), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(options.out));
}

} // namespace
