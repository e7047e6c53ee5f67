/*
 * Checks the requested size, opens an off-screen window with the software renderer, has GameWindow
 * draw the app's scene into it and saves the pixels as a PNG. With a depth, the camera moves down
 * and the frame is drawn again before saving.
 */
#include "app/Screenshot.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "app/GameWindow.h"
#include "app/SdlWindow.h"
#include "ui/FlyCam.h"

namespace app {

void SaveScreenshot(GameApp& app, const ScreenshotOptions& options) {
    if (options.width <= 0 || options.height <= 0 || options.width > 8192 || options.height > 8192)
        throw std::invalid_argument(
            fmt::format("the picture size {}x{} must be from 1x1 to 8192x8192", options.width, options.height));
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.offscreen = true;
    windowOptions.software = true;
    windowOptions.vsync = false;
    SdlWindow window(windowOptions);
    GameWindow game(window, app, options.fontDir);
    game.Draw();
    if (options.depth > 0) {
        if (FlyCam* fly = game.Stage().Fly()) {
            ViewCamera& camera = game.Stage().Camera();
            // Down is negative y: from 0, a depth of 50 asks for -50, which limits of -30 to 0
            // turn into -30. The inner min keeps the lower bound from passing the upper, as
            // std::clamp requires.
            camera.position.y = std::clamp(camera.position.y - options.depth,
                                           std::min(fly->minPosition, fly->maxPosition), fly->maxPosition);
            game.Draw();
        }
    }
    window.SavePng(options.out);
}

} // namespace app
