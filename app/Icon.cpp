#include "app/Icon.h"

#include <stdexcept>

#include <fmt/format.h>

#include "app/Letterbox.h"
#include "app/SdlWindow.h"
#include "app/ViewRenderer.h"
#include "ui/ViewTree.h"

namespace app {

namespace {

// The icon is laid out on a square of this many logical pixels and scaled to the size asked.
constexpr float kSide = 256;

void Layout(ViewTree& tree) {
    // The tile: sky at the top fading into the warm brown rock of the gold mine.
    ViewNode& tile = tree.Add(ViewKind::Panel, {0, 0, kSide, kSide});
    tile.color = {120, 190, 235, 255};
    tile.secondary = {92, 58, 34, 255};
    tile.border = {52, 32, 18, 255};
    tile.borderWidth = 8;

    ViewNode& rock = tree.Add(ViewKind::Image, {20, 96, kSide - 40, kSide - 112});
    rock.picture = "rockFace";
    rock.color = {128, 84, 52, 255};
    rock.secondary = {96, 60, 36, 255};

    ViewNode& nugget = tree.Add(ViewKind::Image, {60, 104, 136, 112});
    nugget.picture = "nugget";
    nugget.color = {255, 206, 64, 255};
    nugget.secondary = {214, 150, 30, 255};

    ViewNode& pickaxe = tree.Add(ViewKind::Image, {96, 28, 132, 132});
    pickaxe.picture = "pickaxe";
    pickaxe.color = {200, 204, 212, 255};
    pickaxe.secondary = {132, 86, 44, 255};
}

} // namespace

void SaveIcon(int size, const std::filesystem::path& out, const std::filesystem::path& fontDir) {
    if (size < 16 || size > 1024)
        throw std::invalid_argument(fmt::format("the icon size {} must be from 16 to 1024 pixels", size));
    WindowOptions options;
    options.width = size;
    options.height = size;
    options.offscreen = true;
    options.software = true;
    options.vsync = false;
    SdlWindow window(options);
    ViewRenderer renderer(window.Renderer(), fontDir);
    ViewTree tree;
    Layout(tree);
    const auto side = static_cast<float>(size);
    renderer.Draw(tree, Letterbox::Fit(kSide, kSide, side, side));
    window.SavePng(out);
}

} // namespace app
