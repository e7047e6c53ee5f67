#include "app/WindowPlacement.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/MemoryStore.h"

namespace {

using app::ScreenRect;
using app::WindowPlacement;

TEST(WindowPlacementTest, ThePlaceSurvivesARestartAndAnAbsurdOneIsForgotten) {
    engine::MemoryStore store;
    EXPECT_FALSE(WindowPlacement::Load(store));
    const WindowPlacement placed{{-300, 40, 600, 1000}, true};
    placed.Store(store);
    const auto loaded = WindowPlacement::Load(store);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rect, placed.rect);
    EXPECT_TRUE(loaded->fullscreen);

    for (const char* text :
         {"", "not json", "[]", R"({"x":0,"y":0,"width":600})", R"({"x":0,"y":0,"width":"600","height":900})",
          R"({"x":0,"y":0,"width":100,"height":900})", // smaller than the window may be
          R"({"x":0,"y":0,"width":600,"height":20000})", R"({"x":1e300,"y":0,"width":600,"height":900})",
          R"({"x":9000000000,"y":0,"width":600,"height":900})"}) {
        store.SetText(WindowPlacement::storeKey, text);
        EXPECT_FALSE(WindowPlacement::Load(store)) << text;
    }
}

TEST(WindowPlacementTest, APlaceOffEveryDisplayIsNotReachable) {
    const std::vector<ScreenRect> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        ScreenRect rect;
        bool reachable;
    } cases[] = {
        {{100, 100, 540, 960}, true},
        {{2000, 10, 540, 960}, true},             // on the second display
        {{1920 + 1280 - 48, 0, 540, 960}, true},  // a title bar's worth still on it
        {{1920 + 1280 - 47, 0, 540, 960}, false}, // less than that
        {{-540 + 48, 0, 540, 960}, true},
        {{-540 + 47, 0, 540, 960}, false},
        {{100, -10, 540, 960}, false},       // the title bar above every display
        {{100, 1080 - 24, 540, 960}, false}, // the title bar at the very bottom edge
        {{100, 1079 - 24, 540, 960}, true},
        {{10'000'000, 10'000'000, 540, 960}, false}, // a monitor unplugged long ago
    };
    for (const auto& c : cases)
        EXPECT_EQ((WindowPlacement{c.rect, false}.Reachable(displays)), c.reachable) << c.rect.x << "," << c.rect.y;
    EXPECT_FALSE((WindowPlacement{{0, 0, 540, 960}, false}.Reachable({})));
}

} // namespace
