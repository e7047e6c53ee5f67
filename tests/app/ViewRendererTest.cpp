/*
 * Builds small node trees by hand, draws them into an off-screen window and judges the renderer by
 * the pixels read back and by the counters of its text and look caches. A test fills the tree,
 * draws, and compares the frame with another one or samples it at known places. The tree keeps its
 * nodes until it is cleared, so a test clears it before laying out the next picture. The renderer
 * lives as long as its test, so its caches and counters carry over from one draw to the next, and
 * the counting tests rely on that.
 */
#include "app/ViewRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/FigurePainter.h"
#include "app/SdlWindow.h"
#include "app/WindowTestSupport.h"
#include "features/SkinCatalogue.h"
#include "ui/ViewPalette.h"
#include "ui/ViewTree.h"

namespace {

// Draws small layouts into an off-screen phone-sized window and reads the pixels back.
class ViewRendererTest : public ::testing::Test {
protected:
    ViewRendererTest() : window(Options()), renderer(window.Renderer(), window_testing::FontDir()) {}

    // The window has the size of the layout the tests draw, 540 by 960, so one layout unit is one
    // pixel and a node's coordinates can be used directly to find its pixels.
    static app::WindowOptions Options() {
        app::WindowOptions options;
        options.width = 540;
        options.height = 960;
        options.offscreen = true;
        options.software = true;
        options.vsync = false;
        return options;
    }

    std::vector<std::uint32_t> Draw() {
        renderer.Draw(tree, window.Box(540, 960));
        std::vector<std::uint32_t> pixels(540 * 960);
        // The pitch is in bytes: 540 pixels of 4 bytes each, with no padding, so pixel (x, y) is
        // at index y * 540 + x.
        SDL_RenderReadPixels(window.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 540 * 4);
        return pixels;
    }
    // Both frames must have the same size, since `b` is indexed by the length of `a`.
    static int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        int count = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    }
    // The node returned is the one in the tree, so a caller can still change its look before
    // drawing.
    ViewNode& Label(const std::string& text) {
        ViewNode& label = tree.Add(ViewKind::Label, {20, 20, 300, 60});
        label.text = text;
        label.textSize = 30;
        return label;
    }

    app::SdlWindow window;
    app::ViewRenderer renderer;
    ViewTree tree;
};

TEST_F(ViewRendererTest, AnUnchangedLabelIsRasterizedOnce) {
    Label("12.5K");
    for (int i = 0; i < 10; ++i)
        Draw();
    // Ten draws of one label: the first rasterizes it, the other nine reuse the result. The
    // counters are not reset, so the checks below expect running totals of 2 and then 3.
    EXPECT_EQ(renderer.Texts().Rasterized(), 1U);
    EXPECT_EQ(renderer.Texts().Reused(), 9U);
    tree.Clear();
    Label("12.6K");
    Draw();
    EXPECT_EQ(renderer.Texts().Rasterized(), 2U);
    tree.Clear();
    Label("12.6K").textColor = {255, 0, 0, 255};
    Draw();
    EXPECT_EQ(renderer.Texts().Rasterized(), 3U) << "the colour is part of the label's look";
}

TEST_F(ViewRendererTest, DiggingAndPickingLookDifferentAndSoDoTheMinerals) {
    // Place, size, worker and clip time stay the same, so a difference between two frames comes
    // from the clip alone.
    auto figure = [this](const char* clip) {
        tree.Clear();
        ViewNode& node = tree.Add(ViewKind::Figure, {200, 300, 140, 230});
        node.picture = "Miner1";
        node.clip = clip;
        node.clipTime = 0.3F;
        return Draw();
    };
    const auto digging = figure("Digging");
    const auto picking = figure("Pick");
    const auto idle = figure("Idle");
    EXPECT_GT(Differing(digging, picking), 200);
    EXPECT_GT(Differing(digging, idle), 200);

    auto crate = [this](Mineral mineral) {
        tree.Clear();
        ViewNode& node = tree.Add(ViewKind::Image, {100, 100, 200, 160});
        node.picture = "crate";
        node.fill = 1;
        node.color = ViewPalette::For(mineral).ore;
        node.secondary = ViewPalette::For(mineral).oreDark;
        return Draw();
    };
    const auto gold = crate(Mineral::Gold);
    EXPECT_GT(Differing(gold, crate(Mineral::Diamond)), 500);
    EXPECT_GT(Differing(gold, crate(Mineral::Ruby)), 500);
}

// A player tells the skins of a worker apart at a glance: each has a shape of its own (a crest, a
// crown, a cape), not only other colours.
TEST_F(ViewRendererTest, EverySkinOfAKindHasAShapeOfItsOwn) {
    tree.Clear();
    const auto empty = Draw();
    // A pixel belongs to the shape when it differs from the empty frame. The colour itself is
    // dropped, so two skins that differ only in their colours would give equal shapes.
    auto silhouette = [&](const std::string& look) {
        tree.Clear();
        ViewNode& node = tree.Add(ViewKind::Figure, {200, 300, 140, 230});
        node.picture = look;
        node.clip = "Idle";
        const auto pixels = Draw();
        std::vector<bool> shape(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            shape[i] = pixels[i] != empty[i];
        return shape;
    };
    const SkinCatalogue& skins = ShippedSkinCatalogue();
    for (std::size_t a = 0; a < skins.size(); ++a) {
        // Starting at a + 1 compares each pair once and no skin with itself; skins of different
        // kinds are skipped.
        for (std::size_t b = a + 1; b < skins.size(); ++b) {
            if (skins[a].skinTYPE != skins[b].skinTYPE) continue;
            SCOPED_TRACE(skins[a].look + " and " + skins[b].look);
            const auto first = silhouette(skins[a].look);
            const auto second = silhouette(skins[b].look);
            // Counts the pixels that one skin covers and the other leaves empty.
            int apart = 0;
            for (std::size_t i = 0; i < first.size(); ++i)
                apart += first[i] != second[i] ? 1 : 0;
            EXPECT_GT(apart, 600);
        }
    }
}

TEST_F(ViewRendererTest, APressedButtonGrowsWithTheIconOnIt) {
    auto draw = [this](float scale) {
        tree.Clear();
        ViewNode& button = tree.Add(ViewKind::Button, {200, 400, 140, 80});
        button.color = {255, 160, 40, 255};
        button.secondary = {230, 110, 20, 255};
        button.radius = 20;
        button.scale = scale;
        // Nodes added between Open and Close belong to the button. The icon gets no scale of its
        // own.
        tree.Open();
        ViewNode& icon = tree.Add(ViewKind::Image, {210, 410, 60, 60});
        icon.picture = "coin";
        icon.color = {255, 206, 60, 255};
        icon.secondary = {214, 138, 22, 255};
        tree.Close();
        return Draw();
    };
    const auto rest = draw(1);
    const auto pressed = draw(1.1F);
    // Just left of the resting button's edge the pressed one already paints.
    const std::size_t outside = 440 * 540 + 196;
    // The pixel is in row 440, the button's middle, where the rounded corners do not matter, at x
    // 196. The button rests from x 200 to 340; grown by 1.1 about its centre at 270, its left edge
    // moves to 193 and takes in the pixel.
    EXPECT_NE(rest[outside], pressed[outside]);
    EXPECT_GT(Differing(rest, pressed), 1000);
}

TEST_F(ViewRendererTest, WhatASlidListHoldsIsCutAtTheListsEdge) {
    constexpr ViewRect kList{100, 200, 240, 300};
    tree.BeginInterface();
    tree.BeginScroll("list", kList, 1000);
    // A rounded panel (drawn from the look cache), a plain one and a label, all reaching out of the list.
    ViewNode& rounded = tree.Add(ViewKind::Panel, {60, 150, 200, 200});
    rounded.color = rounded.secondary = {230, 40, 40, 255};
    rounded.radius = 12;
    rounded.shadow = 6;
    // Of this panel 140 by 100 units lie inside the list, of the rounded one 160 by 150: about
    // 38000 pixels together, well above the 20000 asked for below.
    ViewNode& plain = tree.Add(ViewKind::Panel, {200, 400, 300, 200});
    plain.color = plain.secondary = {40, 200, 40, 255};
    ViewNode& label = tree.Add(ViewKind::Label, {0, 460, 540, 80});
    label.text = "A row of text far wider than its list";
    label.textSize = 40;
    tree.EndScroll();

    // The second frame draws the same tree again, so looks kept from the first frame have to be
    // cut at the edge as well.
    for (int frame = 0; frame < 2; ++frame) {
        const auto pixels = Draw();
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                // The mask drops the alpha byte, so a pixel counts as drawn when its colour is not
                // black.
                const bool drawn = (pixels[static_cast<std::size_t>(y * 540 + x)] & 0xFFFFFFU) != 0;
                // Half a pixel is added to test the pixel's centre: at the left edge of 100, pixel
                // 99 (99.5) is outside and pixel 100 (100.5) inside.
                const bool in = kList.Contains(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F);
                (in ? inside : outside) += drawn ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0) << "frame " << frame;
        EXPECT_GT(inside, 20000) << "frame " << frame;
    }
    // Shows that the look cache was really in use, so the cut was tested on a cached picture too.
    EXPECT_GE(renderer.Looks().Cached(), 1U);
}

// A worker shows one of a few poses of its clip's cycle, so walking on for minutes draws the same
// few pictures over and over, and a cycle later (even past the clip's wrap at 1000 seconds) it
// looks exactly as it did.
TEST_F(ViewRendererTest, AWorkerRepeatsAFewPosesRoundAfterRound) {
    // Only lays the worker out. The long loop below draws without reading pixels back; `figure`
    // does both, for comparing frames.
    auto place = [this](const char* clip, float time) {
        tree.Clear();
        ViewNode& node = tree.Add(ViewKind::Figure, {200, 300, 90, 150});
        node.picture = "Miner1";
        node.clip = clip;
        node.clipTime = time;
    };
    auto figure = [&](const char* clip, float time) {
        place(clip, time);
        return Draw();
    };
    for (const char* clip : {"Walk", "Digging", "Pick", "Idle"}) {
        SCOPED_TRACE(clip);
        // The count runs on through all four clips, so each clip is measured from where it began.
        const std::size_t before = renderer.Looks().Drawn();
        // Ten seconds at 60 frames a second (every clip's cycle many times), far into a session.
        for (int frame = 0; frame < 60 * 10; ++frame) {
            place(clip, 700 + static_cast<float>(frame) / 60);
            renderer.Draw(tree, window.Box(540, 960));
        }
        // 600 frames may add at most one new picture for each pose of the clip. The lower bound
        // after it fails for a worker frozen in a pose or two.
        EXPECT_LE(renderer.Looks().Drawn() - before, static_cast<std::size_t>(app::FigurePainter::Poses(clip)));
        EXPECT_GT(renderer.Looks().Drawn() - before, 3U) << "it still moves";
        const float cycle = app::FigurePainter::Cycle(clip);
        // Three whole cycles later the clip is at the same point, so not one pixel may differ.
        EXPECT_EQ(Differing(figure(clip, 0.3F), figure(clip, 0.3F + 3 * cycle)), 0);
        // The clip's time wraps at 1000 seconds: a whole number of cycles.
        EXPECT_EQ(Differing(figure(clip, 999.99F), figure(clip, 0.0F)), 0);
    }
}

} // namespace
