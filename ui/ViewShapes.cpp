/*
 * Appends ready-styled nodes to a ViewTree. Panel, Text, Picture and Button fill in a single node;
 * the window pieces are put together from those, so a change to Panel or Text also reaches
 * windows, ribbons and close crosses. Nodes are drawn in the order they are added and the hit test
 * walks them backwards, so the order of calls inside a piece decides what lies on top. Apart from
 * ScrollThumb, the functions hand back a node so that the caller can change its id, size or
 * colours.
 */
#include "ui/ViewShapes.h"

#include <algorithm>

#include <fmt/format.h>

#include "ui/GUIButton.h"
#include "ui/ViewCamera.h"
#include "ui/ViewPalette.h"
#include "ui/ViewTree.h"

namespace shapes {

ViewNode& Panel(ViewTree& tree, const ViewRect& rect, ViewColor top, ViewColor bottom, float radius, float shadow) {
    ViewNode& node = tree.Add(ViewKind::Panel, rect);
    node.color = top;
    node.secondary = bottom;
    node.radius = radius;
    node.shadow = shadow;
    return node;
}

ViewNode& Text(ViewTree& tree, const ViewRect& rect, const std::string& text, float size, ViewColor color, bool bold,
               ViewAlign align, ViewColor outline) {
    ViewNode& node = tree.Add(ViewKind::Label, rect);
    node.text = text;
    node.textSize = size;
    node.textColor = color;
    node.textOutline = outline;
    node.bold = bold;
    node.align = align;
    return node;
}

ViewNode& Picture(ViewTree& tree, const ViewRect& rect, const char* picture, ViewColor color, ViewColor secondary,
                  float fill) {
    ViewNode& node = tree.Add(ViewKind::Image, rect);
    node.picture.assign(picture);
    node.color = color;
    node.secondary = secondary;
    node.fill = fill;
    return node;
}

ViewNode& Cover(ViewTree& tree, const ViewCamera& camera, ViewColor color) {
    // The hit test looks at rectangles and flags, not colours, so a cover in a clear colour still
    // takes the points under it.
    return Panel(tree, {0, 0, camera.ScreenWidth(), camera.ScreenHeight()}, color, color, 0, 0);
}

ViewNode& WindowPanel(ViewTree& tree, const ViewPalette& palette, const ViewRect& rect, ViewColor top,
                      ViewColor bottom) {
    ViewNode& window = Panel(tree, rect, top, bottom, 28, 10);
    window.border = palette.wood;
    window.borderWidth = 4;
    return window;
}

ViewNode& TitleRibbon(ViewTree& tree, const ViewPalette& palette, const ViewRect& ribbon, const std::string& title,
                      float titleSize) {
    // The border is set before Text adds the label, because adding a node may move the ones
    // already in the tree.
    ViewNode& band = Panel(tree, ribbon, palette.wood, palette.woodDark, 20, 5);
    band.border = palette.outline;
    band.borderWidth = 3;
    return Text(tree, ribbon, title, titleSize, palette.cream, true, ViewAlign::Center, palette.outline);
}

ViewNode& Window(ViewTree& tree, const ViewPalette& palette, const ViewCamera& camera, const ViewRect& rect,
                 const std::string& title, std::string_view id, float titleSize) {
    // The dimming goes in first so that the window body and ribbon are drawn over it and win the
    // hit test.
    Cover(tree, camera, kDim).id = fmt::format("{}.dim", id);
    ViewNode& window = WindowPanel(tree, palette, rect, palette.cream, palette.creamDark);
    window.id.assign(id);
    // 12% is left free on both sides, which centres the ribbon: a window 600 wide gets one 456
    // wide, starting 72 in. It stands 26 above the window's top edge and reaches 30 below it.
    const ViewRect ribbon{rect.x + rect.w * 0.12F, rect.y - 26, rect.w * 0.76F, 56};
    TitleRibbon(tree, palette, ribbon, title, titleSize).id = fmt::format("{}.title", id);
    return window;
}

ViewNode& Button(ViewTree& tree, const ViewPalette& palette, const ViewRect& rect, GUIButton& button,
                 const std::string& text, bool green, const std::string& id) {
    ViewNode& node = tree.Add(ViewKind::Button, rect);
    node.id = id;
    // The node only points at the game's button, so the button has to live as long as this layout
    // is used.
    node.button = &button;
    node.enabled = button.IsInteractable();
    node.scale = button.LocalScale().x;
    const ViewColor top = green ? palette.greenTop : palette.buttonTop;
    const ViewColor bottom = green ? palette.greenBottom : palette.buttonBottom;
    node.color = node.enabled ? top : palette.disabledTop;
    node.secondary = node.enabled ? bottom : palette.disabledBottom;
    node.border = palette.outline;
    node.borderWidth = 3;
    // Corners and text grow with the height up to a cap: a button 50 tall gets radius 17.5 and
    // text 19, one 80 tall stops at 22 and 26.
    node.radius = std::min(rect.h * 0.35F, 22.0F);
    node.shadow = 5;
    node.text = text;
    node.textSize = std::min(rect.h * 0.38F, 26.0F);
    node.textOutline = palette.outline;
    node.bold = true;
    return node;
}

void ScrollThumb(ViewTree& tree, const ViewPalette& palette, const ViewRect& area, float content, float offset) {
    // Written as a negation so that a NaN height also draws nothing. Past this line content
    // exceeds area.h, so neither division below can be by zero.
    if (!(content > area.h) || area.h <= 0) return;
    constexpr float kWidth = 5;
    constexpr float kShortest = 28;
    const float track = area.h - 8;
    // The thumb takes the share of the track that the view takes of the content. In a view 208
    // tall the track is 200; content 800 tall gives a thumb of 52, and an offset of 296 out of 592
    // puts it 74 down its travel of 148. Very long content would shrink it to a speck, hence the
    // floor of 28, itself held to the track.
    const float length = std::max(track * area.h / content, std::min(kShortest, track));
    const float travel = track - length;
    const float at = travel * std::clamp(offset / (content - area.h), 0.0F, 1.0F);
    const ViewColor color = palette.wood.WithAlpha(150);
    Panel(tree, {area.Right() - kWidth - 1, area.y + 4 + at, kWidth, length}, color, color, kWidth / 2, 0);
}

ViewNode& CloseButton(ViewTree& tree, const ViewPalette& palette, const ViewRect& window, GUIButton& button,
                      std::string_view id) {
    // A square of 58 with radius 29 makes a circle. It sticks out 16 past the window's right edge
    // and 20 above its top.
    ViewNode& close = Button(tree, palette, {window.Right() - 42, window.y - 20, 58, 58}, button, "X", false,
                             fmt::format("{}.close", id));
    // Replaces the colours Button picked, the greyed ones included.
    close.color = kRedTop;
    close.secondary = kRedBottom;
    close.radius = 29;
    close.textSize = 28;
    return close;
}

} // namespace shapes
