/*
 * Hands the link to SDL and, on a nonzero result, logs the link with SDL's own error text.
 */
#include "app/OpenUrl.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/Log.h"

namespace app {

bool OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    engine::Log(engine::LogLevel::Warning, fmt::format("the link {} could not be opened: {}", url, SDL_GetError()));
    return false;
}

} // namespace app
