#pragma once
// One frame of the running game written to a PNG, drawn off screen: how the screenshot command
// and the window tests see the game without a display.

#include <filesystem>

class GameApp;

namespace app {

// What to draw and where to write it.
struct ScreenshotOptions {
    // The picture's size in pixels; the phone-shaped screen is letterboxed into it.
    int width = 540;
    int height = 960;
    std::filesystem::path out;
    // How far below the top (world units) the camera looks, within the mine's limits.
    float depth = 0;
    std::filesystem::path fontDir;
};

// Draws the app's current scene (as a freshly opened window would show it, camera at the top or
// `depth` below it) and writes it. Throws WindowUnavailable or std::runtime_error naming what failed.
void SaveScreenshot(GameApp& app, const ScreenshotOptions& options);

} // namespace app
