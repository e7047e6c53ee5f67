/*
 * Opens an SDL window with its renderer, converts input positions to renderer pixels and saves
 * frames as PNG. The constructor goes through driver, size and position, window and renderer in
 * that order, and a failure undoes the earlier steps before throwing WindowUnavailable. Placement
 * and ToggleFullscreen share `windowed`, the plain rectangle remembered while the window is full
 * screen. Window coordinates and renderer pixels are separate units here, and they differ on
 * high-density displays.
 */
#include "app/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include "app/QuietStderr.h"

namespace app {

namespace {

// The phone-like window a player first sees, before resizing it.
constexpr int kPhoneWidth = 540;
constexpr int kPhoneHeight = 960;

// These drivers accept a window but show it on no display.
bool Invisible(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    int started = 0;
    {
        QuietStderr quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    // The driver is chosen now; a later window of this process picks its own again.
    if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) throw WindowUnavailable(fmt::format("the video system cannot start: {}", SDL_GetError()));
    const char* driver = SDL_GetCurrentVideoDriver();
    // An invisible driver is accepted only for an off-screen window or when SDL_VIDEODRIVER names
    // that very driver; otherwise the game would run with nothing to see.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!options.offscreen && Invisible(driver) && !(asked && std::strcmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowUnavailable("there is no display to open a window on");
    }

    int width = options.width;
    int height = options.height;
    if (width <= 0 || height <= 0) {
        width = kPhoneWidth;
        height = kPhoneHeight;
        // A window that fits the screen with room for the title bar and the task bar.
        SDL_Rect usable;
        if (!options.offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
            usable.h * 9 / 10 < height) {
            // A usable height of 1000 gives 900, and the width follows the phone's proportions:
            // 900 * 540 / 960 = 506.
            height = usable.h * 9 / 10;
            width = height * kPhoneWidth / kPhoneHeight;
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    // The remembered size applies in either case, but the remembered position only when Reachable
    // accepts it for the connected displays; otherwise the window stays centred.
    if (options.place && !options.offscreen) {
        width = options.place->w;
        height = options.place->h;
        std::vector<ScreenRect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayUsableBounds(i, &bounds) == 0)
                displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
        }
        if (WindowPlacement{*options.place, false}.Reachable(displays)) {
            x = options.place->x;
            y = options.place->y;
        }
    }
    window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (window && options.fullscreen) {
        // Opened full screen: the plain window it leaves for is the one it would have opened as.
        windowed = {x, y, width, height};
        SDL_Rect usable;
        // SDL_WINDOWPOS_CENTERED is a marker and not a coordinate, so the centre is worked out in
        // numbers: a 540 wide window on a 1920 wide area starting at 0 gets x = 690.
        if (x == SDL_WINDOWPOS_CENTERED && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            windowed.x = usable.x + (usable.w - width) / 2;
            windowed.y = usable.y + (usable.h - height) / 2;
        } else if (x == SDL_WINDOWPOS_CENTERED) {
            windowed.x = windowed.y = 0;
        }
    }
    if (!window) {
        // The message is copied first, because the cleanup calls can replace SDL's error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowUnavailable(fmt::format("the window cannot open: {}", why));
    }
    // A window the player sizes keeps the screen readable; an off-screen picture is the size asked.
    if (!options.offscreen) SDL_SetWindowMinimumSize(window, kPhoneWidth / 4, kPhoneHeight / 4);

    if (!options.software) {
        Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
        if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
        renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    }
    // Reached without a renderer either because software was asked for or because the accelerated
    // one could not be created.
    if (!renderer) {
        // The software renderer draws into the window's own pixels; SDL would otherwise bring up
        // a graphics driver just to show them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    if (!renderer) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowUnavailable(fmt::format("the window cannot be drawn into: {}", why));
    }
    SDL_RendererInfo info;
    // Read back from the renderer, since a request for vsync may not have been met, for instance
    // after falling back to software.
    if (SDL_GetRendererInfo(renderer, &info) == 0) vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // SDL's fills and lines ignore alpha unless blending is switched on.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlWindow::~SdlWindow() {
    // The renderer goes before the window it draws into, and both before the video subsystem.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
}

Letterbox SdlWindow::Box(float logicalWidth, float logicalHeight) const {
    int w = 0;
    int h = 0;
    // Asked for on each call, so the box follows a resize or a switch to full screen.
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return Letterbox::Fit(logicalWidth, logicalHeight, static_cast<float>(w), static_cast<float>(h));
}

// With a window 540 wide and an output of 1080 pixels, x = 100 becomes 200. A window without a
// size returns the point unchanged, which avoids dividing by zero.
ViewPoint SdlWindow::WindowToPixels(float x, float y) const {
    int ww = 0;
    int wh = 0;
    int pw = 0;
    int ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * static_cast<float>(pw) / static_cast<float>(ww), y * static_cast<float>(ph) / static_cast<float>(wh)};
}

// SDL reports touches as fractions of the window from 0 to 1, so the output size alone scales
// them: 0.5 of 1080 pixels is 540.
ViewPoint SdlWindow::TouchToPixels(float x, float y) const {
    int pw = 0;
    int ph = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    return {x * static_cast<float>(pw), y * static_cast<float>(ph)};
}

// The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so this test is true for either kind
// of full screen.
bool SdlWindow::Fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

namespace {

// Where the plain window stands, as SDL_CreateWindow takes it. X11 reports where the window's
// content is but places a new window's frame there: without the frame taken off, the window
// would creep down by its title bar every time it opens.
ScreenRect PlainRect(SDL_Window* window) {
    ScreenRect rect;
    SDL_GetWindowPosition(window, &rect.x, &rect.y);
    SDL_GetWindowSize(window, &rect.w, &rect.h);
    const char* driver = SDL_GetCurrentVideoDriver();
    int top = 0;
    int left = 0;
    if (driver && std::strcmp(driver, "x11") == 0 &&
        SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        // Content reported at y = 137 under a 37 pixel title bar is stored as 100.
        rect.x -= left;
        rect.y -= top;
    }
    return rect;
}

} // namespace

WindowPlacement SdlWindow::Placement() const {
    WindowPlacement placement;
    placement.fullscreen = Fullscreen();
    // A `windowed` of zero width holds no remembered rectangle, so the window's current one is
    // used instead.
    placement.rect = placement.fullscreen && windowed.w > 0 ? windowed : PlainRect(window);
    return placement;
}

void SdlWindow::ToggleFullscreen() {
    // Must be read before the switch; afterwards the window reports its full-screen rectangle.
    if (!Fullscreen()) windowed = PlainRect(window);
    SDL_SetWindowFullscreen(window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::SavePng(const std::filesystem::path& file) const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        throw std::runtime_error(fmt::format("{}: the frame has no size: {}", file.string(), SDL_GetError()));
    // The owning pointer frees the surface on the throwing paths too. Its pixel format matches the
    // one requested from the renderer below, so the pixels need no conversion afterwards.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!surface)
        throw std::runtime_error(fmt::format("{}: no memory for the frame: {}", file.string(), SDL_GetError()));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0)
        throw std::runtime_error(fmt::format("{}: the frame cannot be read: {}", file.string(), SDL_GetError()));
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
        throw std::runtime_error(fmt::format("{}: cannot be written: {}", file.string(), IMG_GetError()));
}

} // namespace app
