// A new player plays the first-run tutorial in a window, tapping where each arrow points.

#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/GameWindow.h"
#include "app/SdlWindow.h"
#include "app/WindowTestSupport.h"
#include "game/GameScene.h"
#include "support/GameHarness.h"
#include "view/ViewStage.h"

namespace {

using testing_support::GameHarness;

// The parameter is the window's size, so the whole play-through runs once for each shape. `game`
// stays empty until the test has started the harness, and being declared last it is destroyed
// first, while the window and the app it was built from still exist.
class TutorialWindowTest : public ::testing::TestWithParam<SDL_Point> {
protected:
    TutorialWindowTest() : window(Options(GetParam())) {}

    static app::WindowOptions Options(SDL_Point size) {
        app::WindowOptions options;
        options.width = size.x;
        options.height = size.y;
        options.offscreen = true;
        options.software = true;
        options.vsync = false;
        return options;
    }

    const ViewNode* Node(const std::string& id) { return game->Stage().Tree().Find(id); }
    // Node rectangles are in the stage's layout units, mouse events in window pixels. The
    // letterbox converts between them, so the same ids can be tapped in a window of another shape.
    SDL_Point Centre(const ViewNode& node) {
        const app::Letterbox box = window.Box(ViewStage::kWidth, ViewStage::kHeight);
        return {static_cast<int>(box.ToPixelX(node.rect.CenterX())),
                static_cast<int>(box.ToPixelY(node.rect.CenterY()))};
    }
    // Press and release reuse one event, so both land on the same point. The frame afterwards lets
    // the game take in the tap before the caller looks at the step or the nodes.
    void Click(SDL_Point at) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = at.x;
        event.button.y = at.y;
        game->HandleEvent(event);
        event.type = SDL_MOUSEBUTTONUP;
        game->HandleEvent(event);
        Frame();
    }
    void Frame() {
        game->StepOnce();
        game->Draw();
    }
    // A store without the key reads as step 0, the step a new game starts from.
    std::int64_t Step() const { return h.store.GetInt("Tutorial", 0); }
    // Plays until the stored step reaches `step`, for at most a minute.
    void PlayUntil(std::int64_t step) {
        // 3600 steps are a minute at 60 a second, run without drawing. The Frame below steps once
        // more, so the equality also fails for a tutorial that ran past the awaited step.
        for (int frame = 0; frame < 3600 && Step() < step; ++frame)
            game->StepOnce();
        Frame();
        ASSERT_EQ(Step(), step);
    }
    // The arrow shows over `id` (right above or below it): a tap on the middle of `id`.
    void TapWhereTheArrowPoints(const std::string& id) {
        Frame();
        const ViewNode* arrow = Node("tutorial.arrow");
        const ViewNode* target = Node(id);
        ASSERT_NE(arrow, nullptr) << "no arrow for " << id;
        ASSERT_NE(target, nullptr) << id;
        // Right above or below the target, or level with it beside it, never on it.
        const ViewRect a = arrow->rect;
        const ViewRect t = target->rect;
        // With a target from x 100 to 200, an arrow centred at x 150 counts as over it, whatever
        // its height; `level` is the same test on the y axis. One of the two is enough.
        const bool over = a.CenterX() >= t.x && a.CenterX() <= t.Right();
        const bool level = a.CenterY() >= t.y && a.CenterY() <= t.Bottom();
        EXPECT_TRUE(over || level) << "the arrow points past " << id;
        EXPECT_FALSE(a.Inset(4).Intersects(t)) << "the arrow covers " << id;
        EXPECT_NE(Node("tutorial.text"), nullptr);
        Click(Centre(*target));
    }

    GameHarness h;
    app::SdlWindow window;
    std::unique_ptr<app::GameWindow> game;
};

TEST_P(TutorialWindowTest, ANewGameIsTaughtByArrowsFromItsFirstShaftToItsManagers) {
    h.StartGame();
    game = std::make_unique<app::GameWindow>(window, h.app, window_testing::FontDir());
    Frame();
    ASSERT_EQ(Step(), 0);

    TapWhereTheArrowPoints("marker.unlock");
    ASSERT_EQ(Step(), 1);
    TapWhereTheArrowPoints("shaft.0.appoint");
    EXPECT_EQ(Node("tutorial.arrow"), nullptr) << "the miners are on their way";
    PlayUntil(2);
    EXPECT_NE(Node("elevator.operator"), nullptr);
    TapWhereTheArrowPoints("elevator.appoint");
    PlayUntil(3);
    TapWhereTheArrowPoints("warehouse.appoint");
    PlayUntil(4);
    EXPECT_EQ(Node("elevator.manager"), nullptr) << "the elevator's manager comes with its step";
    EXPECT_EQ(Node("warehouse.manager"), nullptr);
    TapWhereTheArrowPoints("shaft.0.level");
    ASSERT_EQ(Step(), 5);
    // The cash is set outright, so buying the upgrade does not depend on what the miners have
    // earned by now.
    h.Game().SetCash(1000);
    TapWhereTheArrowPoints("upgrade.mineShaft.upgrade");
    ASSERT_EQ(Step(), 6);
    // The elevator's manager step waits behind the popup.
    Frame();
    EXPECT_EQ(Node("tutorial.arrow"), nullptr);
    // The arrow is hidden while the popup is open, so its close button is clicked directly instead
    // of through TapWhereTheArrowPoints, which requires an arrow.
    Click(Centre(*Node("upgrade.mineShaft.close")));
    TapWhereTheArrowPoints("elevator.manager");
    TapWhereTheArrowPoints("manager.hire");
    ASSERT_EQ(Step(), 7);
    Click(Centre(*Node("manager.close")));
    TapWhereTheArrowPoints("warehouse.manager");
    TapWhereTheArrowPoints("manager.hire");
    EXPECT_EQ(Step(), 8);
    Frame();
    EXPECT_EQ(Node("tutorial.arrow"), nullptr);
    EXPECT_TRUE(h.Scene().tutorial.DailyGiftShown());
}

// A phone's shape, a wide window and a tall one.
INSTANTIATE_TEST_SUITE_P(WindowSizes, TutorialWindowTest,
                         ::testing::Values(SDL_Point{540, 960}, SDL_Point{1600, 900}, SDL_Point{600, 1400}));

} // namespace
