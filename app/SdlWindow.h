#pragma once
// The desktop window and its renderer: portrait, resizable, full screen on request, or drawn
// off screen for screenshots and tests.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/Letterbox.h"
#include "app/WindowPlacement.h"
#include "ui/ViewCamera.h"

struct SDL_Window;
struct SDL_Renderer;

namespace app {

// SDL could not give us a window to play in (no display, no video driver).
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the window opens.
struct WindowOptions {
    // Window size in screen units; 0 fits a phone-shaped window to the display.
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    // Where the window opens, when it was placed before; held to the screen's centre when that
    // place is on no display any more (a monitor unplugged).
    std::optional<ScreenRect> place;
    // SDL's offscreen video driver: no display needed.
    bool offscreen = false;
    // The software renderer even where a graphics card could draw: the same pixels everywhere,
    // for screenshots and tests.
    bool software = false;
    bool vsync = true;
    std::string title = "Orefall";
};

// Owns the SDL window and renderer (and SDL's video system while it lives).
class SdlWindow {
public:
    // Throws WindowUnavailable when there is no display to open a window on (SDL falls back to
    // its offscreen driver by itself then, which a player would never see), or SDL fails.
    explicit SdlWindow(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    // The renderer's name ("opengl", "software", ...).
    std::string RendererName() const;
    bool Vsync() const { return vsync; }

    // Where a logical screen of that size sits in the output now.
    Letterbox Box(float logicalWidth, float logicalHeight) const;
    // A position in window coordinates (as mouse events give them) in output pixels; they differ
    // on high-density displays.
    ViewPoint WindowToPixels(float x, float y) const;
    // A touch position (0 to 1 across the window) in output pixels.
    ViewPoint TouchToPixels(float x, float y) const;

    void ToggleFullscreen();
    bool Fullscreen() const;
    // Where the window stands now, to open there next time: the plain window's place and size
    // (the last ones it had before going full screen) and whether it is full screen.
    WindowPlacement Placement() const;

    // Writes what the renderer holds now (before presenting) as a PNG; throws std::runtime_error
    // naming the file on failure.
    void SavePng(const std::filesystem::path& file) const;

private:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    // The plain window's place before it last went full screen.
    ScreenRect windowed;
};

} // namespace app
