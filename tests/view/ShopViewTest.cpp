/*
 * Buys from the shop by tapping its booths and follows the super cash through each purchase. The
 * fixture starts each test with 40, the figure the sums below rest on: a free 5 makes 45, a booth
 * for 30 leaves 10, and one for 250 is refused. A paid booth asks through the confirm popup first,
 * while the free one pays without asking. The remaining tests cover scrolling, the wait for more
 * videos and the button's place on the HUD.
 */
#include "view/ShopView.h"

#include <string>

#include <gtest/gtest.h>

#include "core/ShopCatalogueLoader.h"
#include "support/StageHarness.h"
#include "support/TestPaths.h"

namespace {

using testing_support::StageHarness;

// The main mine with the shipped shop and every overlay drawn over it, tapped through the stage
// the way the window taps it.
class ShopViewTest : public StageHarness {
protected:
    void SetUp() override {
        Database::Data data;
        data.Initialize();
        data.superCash = 40;
        OpenGame(data);
        // Stocking comes after `OpenGame` because the shop belongs to the scene, and the frame
        // after it lays out the stocked shop for the tests.
        TheShop().Stock(LoadShopCatalogue(testing_support::SourceDir() / "data" / "scenes" / "shop.json"));
        Frame();
    }
    Shop& TheShop() { return h.Scene().shop; }
    std::int32_t SuperCash() { return h.Game().GetSuperCash(); }
};

TEST_F(ShopViewTest, TheHudButtonOpensTheShopWhoseFreeBoothPaysAtOnce) {
    EXPECT_TRUE(Has("hud.shop.badge")) << "today's free super cash waits";
    TapOn("hud.shop");
    ASSERT_TRUE(TheShop().IsOpen());
    EXPECT_TRUE(stage.Modal());
    EXPECT_FALSE(Has("hud.shop"));
    EXPECT_EQ(Node("shop.superCash").text, "40");
    EXPECT_EQ(Node("shop.free.amount").text, "+5");
    EXPECT_EQ(Node("shop.free.button").text, "Free");

    TapOn("shop.free.button");
    EXPECT_EQ(SuperCash(), 45);
    EXPECT_EQ(Node("shop.superCash").text, "45");
    EXPECT_EQ(Node("shop.free.button").text, "Watch video");
    EXPECT_EQ(Node("shop.free.state").text, "Watch a video for more (3 left)");

    TapOn("shop.close");
    EXPECT_FALSE(TheShop().IsOpen());
    EXPECT_TRUE(Has("hud.shop"));
    EXPECT_FALSE(Has("hud.shop.badge"));
}

TEST_F(ShopViewTest, ABoothAsksOverTheShopAndAYesBuys) {
    TapOn("hud.shop");
    EXPECT_EQ(Node("shop.product.0.value").text, "1h");
    EXPECT_EQ(Node("shop.product.0.buy.price").text, "30");
    TapOn("shop.product.0.buy");
    ASSERT_TRUE(Has("confirm.yes"));
    // The window draws the question without the colour tags of its price.
    EXPECT_EQ(Node("confirm.content").text, "Do you want to buy this item for 30 super cash?");
    TapOn("confirm.yes");
    EXPECT_EQ(SuperCash(), 10);
    EXPECT_EQ(h.Scene().inventory.Items().size(), 1U);
    EXPECT_TRUE(TheShop().IsOpen()) << "the shop stays open for the next purchase";
}

TEST_F(ShopViewTest, TheLastBoothsComeIntoReachByDraggingTheList) {
    TapOn("hud.shop");
    // Booth ids count from 0, so the last is the size less one. It is worked out from the stock,
    // which lets the catalogue grow without changing this test.
    const std::size_t last = TheShop().superCashBooth.size() - 1;
    const std::string buy = "shop.product." + std::to_string(last) + ".buy";
    EXPECT_FALSE(Has(buy)) << "booths below the window are not laid out";
    Drag("shop.free", -3000);
    const ViewTree::ScrollArea& list = Area(ShopView::listId);
    EXPECT_GT(list.MaxOffset(), 0);
    const ViewRect button = Node(buy).rect;
    // Two opposite corners inside the list prove that the whole rectangle is. The far corner is
    // taken one pixel in, so that it is a point of the button and not its outer edge.
    EXPECT_TRUE(list.rect.Contains(button.x, button.y) && list.rect.Contains(button.Right() - 1, button.Bottom() - 1))
        << "the last booth's button shows whole";
    // Short of the 250 it costs: refused, nothing asked.
    TapOn(buy);
    EXPECT_FALSE(Has("confirm.yes"));
    EXPECT_EQ(h.Scene().notify.label.text, "Not enough super cash.");
    EXPECT_EQ(SuperCash(), 40);
}

TEST_F(ShopViewTest, AWaitingBoothCountsDownOnADeadButton) {
    Shop& shop = TheShop();
    // Stands in for the video player: it pays the reward at once and ignores the second callback,
    // so no video has to run.
    h.Game().showRewardedVideo = [](const std::function<void()>& onRewarded, const std::function<void()>&) {
        onRewarded();
    };
    // The first call takes the free super cash, the loop the three videos after it. Together they
    // bring 20, 5 of it from the free one, so the balance stands at 60; the tap on the disabled
    // button at the end must leave it there.
    shop.WatchAdsToGetSuperCash();
    while (shop.VideosLeft() > 0)
        shop.WatchAdsToGetSuperCash();
    TapOn("hud.shop");
    const ViewNode& button = Node("shop.free.button");
    EXPECT_FALSE(button.enabled);
    EXPECT_EQ(button.text, "4h");
    EXPECT_EQ(Node("shop.free.state").text, "More videos soon");
    TapOn("shop.free.button");
    EXPECT_EQ(SuperCash(), 60);
}

TEST_F(ShopViewTest, TheShopButtonKeepsClearOfTheOtherHudButtons) {
    const ViewRect rect = Node("hud.shop").rect;
    for (const ViewNode& node : stage.Tree()) {
        // The button itself is left out because it would overlap its own rectangle. Nodes outside
        // the interface layer are left out too, as are those without an id, which the message
        // couldn't name.
        if (node.kind != ViewKind::Button || !node.interface || node.id == "hud.shop" || node.id.empty()) continue;
        EXPECT_FALSE(rect.Intersects(node.rect)) << "hud.shop covers " << node.id;
    }
}

} // namespace
