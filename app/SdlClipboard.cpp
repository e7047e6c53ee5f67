/*
 * Passes text to and from SDL's clipboard; pasted text is copied into a string so that SDL's
 * buffer can be freed.
 */
#include "app/SdlClipboard.h"

#include <SDL.h>

namespace app {

bool SdlClipboard::Copy(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::optional<std::string> SdlClipboard::Paste() {
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    return copy;
}

} // namespace app
