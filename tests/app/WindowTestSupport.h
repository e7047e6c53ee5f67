#pragma once
// What the window tests share: the fonts the build copies beside the programs, and reading the
// pixels of a written picture.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "ui/ViewNode.h"

namespace window_testing {

// The build's data/fonts, next to the tests/ folder the test programs live in.
inline std::filesystem::path FontDir() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw std::runtime_error("the test program cannot find itself");
    return exe.parent_path().parent_path() / "data" / "fonts";
}

// A picture read back from a file, for sampling its pixels.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) throw std::runtime_error(file.string() + ": " + IMG_GetError());
        surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
        if (!surface) throw std::runtime_error(file.string() + ": cannot be converted");
    }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    ViewColor At(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
};

// How far apart two colours are: the largest difference of a channel.
inline int Distance(ViewColor a, ViewColor b) {
    auto d = [](std::uint8_t x, std::uint8_t y) { return x > y ? x - y : y - x; };
    return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)});
}

} // namespace window_testing
