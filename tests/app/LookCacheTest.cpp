#include "app/LookCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Letterbox.h"
#include "app/Painter.h"

namespace {

using app::Letterbox;
using app::LookCache;
using app::Painter;

// A software renderer over a surface: the cache's textures without a window.
class LookCacheTest : public ::testing::Test {
protected:
    LookCacheTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)), box(Letterbox::Fit(540, 960, 540, 960)) {}
    ~LookCacheTest() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    LookCacheTest(const LookCacheTest&) = delete;
    LookCacheTest& operator=(const LookCacheTest&) = delete;

    // A 100x100 panel (about 40 KB of texture) in the colour `shade`, which makes it a look of its own.
    void DrawPanel(LookCache& cache, int shade) {
        const ViewRect rect{20, 20, 100, 100};
        cache.Key(rect, box);
        cache.Add(shade);
        Painter screen(renderer);
        screen.SetLetterbox(box);
        const auto colour = static_cast<std::uint8_t>(shade);
        ASSERT_TRUE(cache.Draw(screen, [&](Painter& painter) {
            painter.RoundRect(rect, 10, {colour, 40, 40, 255}, {colour, 40, 40, 255});
        }));
        screen.Flush();
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Letterbox box;
};

TEST_F(LookCacheTest, StaleLooksGoAndTheLeastRecentlyUsedGoFirstBeyondTheBudget) {
    ASSERT_NE(renderer, nullptr);
    // Room for about five panels.
    LookCache cache(renderer, 5 * 110 * 110 * 4);
    // One frame uses twelve looks: none goes while the frame needs it, even above the budget.
    for (int shade = 0; shade < 12; ++shade)
        DrawPanel(cache, shade);
    EXPECT_EQ(cache.Cached(), 12U);
    EXPECT_GT(cache.Bytes(), 5U * 110 * 110 * 4);
    cache.EndFrame();
    EXPECT_EQ(cache.Cached(), 12U) << "every look was used in the frame that just ended";

    // Next frame uses only looks 10 and 11 again (found, not drawn again) and one new look: at its
    // end the oldest go until the budget holds, and the ones used stay.
    const std::size_t drawnBefore = cache.Drawn();
    DrawPanel(cache, 10);
    DrawPanel(cache, 11);
    DrawPanel(cache, 200);
    EXPECT_EQ(cache.Drawn(), drawnBefore + 1);
    cache.EndFrame();
    EXPECT_LE(cache.Bytes(), 5U * 110 * 110 * 4);
    EXPECT_GE(cache.Cached(), 3U);
    DrawPanel(cache, 10);
    DrawPanel(cache, 11);
    DrawPanel(cache, 200);
    EXPECT_EQ(cache.Drawn(), drawnBefore + 1) << "the looks in use were kept";
    DrawPanel(cache, 0);
    EXPECT_EQ(cache.Drawn(), drawnBefore + 2) << "the least recently used look was let go";

    // Unused for longer than the frames kept: let go whatever the budget.
    for (int frame = 0; frame < 3; ++frame)
        cache.EndFrame(1);
    EXPECT_EQ(cache.Cached(), 0U);
    EXPECT_EQ(cache.Bytes(), 0U);
}

} // namespace
