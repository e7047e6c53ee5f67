#include "app/StillLayer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/SdlWindow.h"
#include "app/ViewRenderer.h"
#include "app/WindowTestSupport.h"
#include "ui/ViewTree.h"

namespace {

// A small mine drawn twice each frame into the same off-screen window: once by a renderer that
// keeps what stays put in its still picture, once by one that draws every node, and the pixels
// compared.
class StillLayerTest : public ::testing::Test {
protected:
    StillLayerTest()
        : window(Options()), kept(window.Renderer(), window_testing::FontDir()),
          whole(window.Renderer(), window_testing::FontDir()) {
        whole.KeepStill(false);
    }

    static app::WindowOptions Options() {
        app::WindowOptions options;
        options.width = 540;
        options.height = 960;
        options.offscreen = true;
        options.software = true;
        options.vsync = false;
        return options;
    }

    // The rock, two rooms with a worker walking across them and one digging, the cash count, a
    // label drawn over the walker's path, a slid list and, when open, a popup over all of it.
    void Build(int at) {
        tree.Clear();
        ViewNode& rock = tree.Add(ViewKind::Panel, {0, 0, 540, 960});
        rock.color = {90, 60, 40, 255};
        rock.secondary = {60, 40, 30, 255};
        for (int room = 0; room < 2; ++room) {
            ViewNode& panel = tree.Add(ViewKind::Panel, {30, 200.0F + 250.0F * static_cast<float>(room), 480, 200});
            panel.color = {200, 170, 120, 255};
            panel.secondary = {150, 120, 80, 255};
            panel.radius = 16;
            panel.shadow = 6;
            panel.border = {40, 20, 10, 255};
            panel.borderWidth = 3;
            ViewNode& crate = tree.Add(ViewKind::Image, {60, 300.0F + 250.0F * static_cast<float>(room), 80, 70});
            crate.picture = "crate";
            crate.color = {255, 200, 60, 255};
            crate.secondary = {180, 120, 20, 255};
            crate.fill = room == 0 ? crateFill : 0.5F;
        }
        ViewNode& worker = tree.Add(ViewKind::Figure, {40.0F + static_cast<float>(at % 60) * 6, 240, 90, 150});
        worker.picture = "Miner1";
        worker.clip = "Walk";
        worker.clipTime = static_cast<float>(at) / 60;
        // A digger whose pick swings well out of its rectangle, and a post just beside it that
        // only the pick reaches.
        ViewNode& digger = tree.Add(ViewKind::Figure, {300, 480, 90, 150});
        digger.picture = "Miner1";
        digger.clip = "Digging";
        digger.clipTime = static_cast<float>(at) / 60;
        ViewNode& post = tree.Add(ViewKind::Panel, {404, 463, 12, 167});
        post.color = post.secondary = {120, 200, 255, 255};
        ViewNode& sign = tree.Add(ViewKind::Label, {200, 330, 200, 40});
        sign.text = "Shaft 1";
        sign.textSize = 24;
        sign.textOutline = {0, 0, 0, 255};
        ViewNode& cash = tree.Add(ViewKind::Label, {20, 20, 300, 60});
        cash.text = cashText;
        cash.textSize = 30;
        ViewNode& bar = tree.Add(ViewKind::Bar, {20, 100, 300, 24});
        bar.color = {80, 200, 80, 255};
        bar.secondary = {30, 30, 30, 255};
        bar.radius = 12;
        bar.fill = 0.4F;

        tree.BeginInterface();
        tree.BeginScroll("list", {300, 700, 220, 200}, 600);
        for (int row = 0; row < 5; ++row) {
            ViewNode& line = tree.Add(ViewKind::Button, {300, 700.0F + 110.0F * static_cast<float>(row), 220, 100});
            line.color = {255, 160, 40, 255};
            line.secondary = {230, 110, 20, 255};
            line.radius = 14;
            line.text = "Row " + std::to_string(row);
        }
        tree.EndScroll();
        if (popup) {
            ViewNode& shade = tree.Add(ViewKind::Panel, {0, 0, 540, 960});
            shade.color = shade.secondary = {0, 0, 0, 140};
            ViewNode& card = tree.Add(ViewKind::Panel, {60, 250, 420, 400});
            card.color = {250, 240, 220, 255};
            card.secondary = {230, 210, 180, 255};
            card.radius = 24;
            card.shadow = 10;
            ViewNode& close = tree.Add(ViewKind::Button, {180, 540, 180, 80});
            close.color = {80, 180, 255, 255};
            close.secondary = {40, 120, 220, 255};
            close.radius = 20;
            close.text = "Close";
            close.scale = pressed ? 1.1F : 1.0F;
        }
    }

    std::vector<std::uint32_t> Pixels() {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(window.Renderer(), &width, &height);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        SDL_RenderReadPixels(window.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
        return pixels;
    }

    // Draws `frames` frames both ways; every one must come out the same.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            Build(frame);
            const app::Letterbox box = window.Box(540, 960);
            whole.Draw(tree, box);
            const auto expected = Pixels();
            kept.Draw(tree, box);
            const auto actual = Pixels();
            std::size_t differing = 0;
            for (std::size_t p = 0; p < expected.size(); ++p)
                differing += expected[p] != actual[p] ? 1 : 0;
            ASSERT_EQ(differing, 0U) << "frame " << frame;
        }
    }

    app::SdlWindow window;
    app::ViewRenderer kept;
    app::ViewRenderer whole;
    ViewTree tree;
    int frame = 0;
    std::string cashText = "12.5K";
    float crateFill = 1;
    bool popup = false;
    bool pressed = false;
};

TEST_F(StillLayerTest, KeptFramesHaveTheSamePixelsAsFramesDrawnWhole) {
    Run(2 * static_cast<int>(app::StillLayer::kSettleFrames));
    const std::size_t settled = kept.Still().Redraws();
    EXPECT_GE(settled, 1U) << "the rooms settled into the picture";
    EXPECT_TRUE(kept.Still().Holding());
    EXPECT_FALSE(whole.Still().Holding());

    // A kept node changes: the crate in the first room fills up, then the cash count runs.
    crateFill = 0.25F;
    Run(3);
    EXPECT_GT(kept.Still().Redraws(), settled);
    for (int tick = 0; tick < 4; ++tick) {
        cashText = std::to_string(13 + tick) + ".0K";
        Run(20);
    }

    // A popup opens over everything, its button is held, then it closes.
    popup = true;
    Run(40);
    pressed = true;
    Run(5);
    pressed = false;
    popup = false;
    Run(40);

    // The list slides.
    tree.ScrollTo("list", 130);
    Run(3);
    tree.ScrollTo("list", 0);

    // The window is resized twice: the picture follows the output's size, one texture at a time.
    SDL_SetWindowSize(window.Handle(), 700, 900);
    Run(40);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(kept.Still().Holding());
    SDL_QueryTexture(kept.Still().Texture(), nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 700);
    EXPECT_EQ(height, 900);
    SDL_SetWindowSize(window.Handle(), 333, 777);
    Run(40);
    SDL_QueryTexture(kept.Still().Texture(), nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 333);
    EXPECT_EQ(height, 777);
}

// Workers walking and digging on and on stay out of the picture, and once what they reach now and
// then has been left out too, the picture is not drawn again for them.
TEST_F(StillLayerTest, MovingWorkersDoNotRedrawThePicture) {
    Run(static_cast<int>(app::StillLayer::kSettleFrames + app::StillLayer::kQuietFrames) + 60);
    const std::size_t before = kept.Still().Redraws();
    EXPECT_GE(before, 1U);
    // Four seconds: the walk and the dig come round several times.
    Run(240);
    EXPECT_EQ(kept.Still().Redraws(), before);
}

TEST_F(StillLayerTest, NotKeepingLetsThePictureGo) {
    Run(static_cast<int>(app::StillLayer::kSettleFrames) + 2);
    ASSERT_TRUE(kept.Still().Holding());
    kept.KeepStill(false);
    Run(2);
    EXPECT_FALSE(kept.Still().Holding());
}

} // namespace
