/*
 * Draws the start-up screen from its scene's loading state, with one saying that stays the same
 * for the life of the view. The constructor settles the saying; each Build then lays the whole
 * screen out again from the camera's size, back to front: landscape, title, saying, bar. Only the
 * bar's fill and the dots after the loading text are read from changing state, the scene and the
 * time passed in.
 */
#include "view/ViewSplash.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Random.h"

#include "game/SplashScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewTree.h"

ViewSplash::ViewSplash(SplashScene& splash) : scene(splash) {
    // The list has to be filled before Shown is called; Build later reads the result from
    // bubbleLabel.
    slogan.notification = {"Dig deep, dream big!",  "Every nugget counts.",       "More shafts, more gold!",
                           "Managers never sleep.", "The ore won't haul itself!", "Hard hats on!"};
    // The sayings draw from a stream of their own: a game's draws never depend on them.
    engine::SeededRandom random(std::random_device{}());
    slogan.Shown(random);
}

void ViewSplash::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    const float w = camera.ScreenWidth();
    const float h = camera.ScreenHeight();
    tree.BeginInterface();
    ViewNode& sky = tree.Add(ViewKind::Panel, {0, 0, w, h * 0.62F});
    sky.color = palette.skyTop;
    sky.secondary = palette.skyBottom;
    // The bands overlap so that no gap opens between them. On a screen 1000 high the hills span
    // 500 to 640, the earth starts at 620, and the grass covers that seam from 615 to 630.
    ViewNode& hills = tree.Add(ViewKind::Image, {0, h * 0.5F, w, h * 0.14F});
    hills.picture.assign("hills");
    hills.color = {232, 160, 96, 255};
    hills.secondary = {206, 128, 78, 255};
    ViewNode& earth = tree.Add(ViewKind::Panel, {0, h * 0.62F, w, h * 0.38F});
    earth.color = palette.earthTop;
    earth.secondary = palette.earthDeep;
    ViewNode& grass = tree.Add(ViewKind::Panel, {0, h * 0.615F, w, h * 0.015F});
    grass.color = palette.grass;
    grass.secondary = palette.grass.Scaled(0.8F);

    ViewNode& pick = tree.Add(ViewKind::Image, {w / 2 - 70, h * 0.16F, 140, 140});
    pick.picture.assign("pickaxe");
    pick.color = {214, 214, 220, 255};
    pick.secondary = palette.wood;
    ViewNode& title = tree.Add(ViewKind::Label, {0, h * 0.33F, w, 110});
    title.text.assign("Orefall");
    title.textSize = 88;
    title.bold = true;
    title.textColor = palette.coin;
    title.textOutline = palette.outline;
    title.id.assign("splash.title");

    // The saying, in a bubble over the grass.
    if (!slogan.bubbleLabel.empty()) {
        // Leaves 20 on either side of a narrow screen: 400 wide gives 360. From a width of 460 on,
        // the bubble stays at 420.
        const float bw = std::min(w - 40, 420.0F);
        ViewNode& bubble = tree.Add(ViewKind::Panel, {(w - bw) / 2, h * 0.665F, bw, 58});
        bubble.color = palette.cream;
        bubble.secondary = palette.creamDark;
        bubble.border = palette.wood;
        bubble.borderWidth = 2;
        // Half the height of 58, which makes the ends round; the bar's 17 is likewise half of its
        // 34.
        bubble.radius = 29;
        bubble.shadow = 4;
        bubble.id.assign("splash.slogan");
        ViewNode& saying = tree.Add(ViewKind::Label, {(w - bw) / 2 + 12, h * 0.665F, bw - 24, 58});
        saying.text = slogan.bubbleLabel;
        saying.textSize = 24;
        saying.bold = true;
        saying.textColor = palette.text;
    }

    const Loading& loading = scene.GetLoading();
    ViewNode& bar = tree.Add(ViewKind::Bar, {w * 0.15F, h * 0.78F, w * 0.7F, 34});
    // Taken from the scene at each build, so the bar moves only as far as the loading itself has
    // come.
    bar.fill = loading.fillBar.fillAmount;
    bar.color = palette.buttonTop;
    bar.secondary = palette.woodDark.WithAlpha(170);
    bar.border = palette.cream;
    bar.borderWidth = 3;
    bar.radius = 17;
    bar.id.assign("splash.bar");
    // Three dots that come and go while the bar fills.
    const int dots = 1 + static_cast<int>(std::fmod(time * 2.5, 3.0));
    ViewNode& text = tree.Add(ViewKind::Label, {0, h * 0.78F + 44, w, 40});
    text.text.assign("Loading");
    text.text.append(static_cast<std::size_t>(dots), '.');
    text.textSize = 24;
    text.bold = true;
    text.textColor = palette.cream;
    text.textOutline = palette.outline;
}
