#include "view/ViewSplash.h"

#include <cmath>

#include "game/SplashScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewTree.h"

void ViewSplash::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    const float w = camera.ScreenWidth();
    const float h = camera.ScreenHeight();
    tree.BeginInterface();
    ViewNode& sky = tree.Add(ViewKind::Panel, {0, 0, w, h * 0.62F});
    sky.color = palette.skyTop;
    sky.secondary = palette.skyBottom;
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

    const Loading& loading = scene.GetLoading();
    ViewNode& bar = tree.Add(ViewKind::Bar, {w * 0.15F, h * 0.78F, w * 0.7F, 34});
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
