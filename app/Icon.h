#pragma once
// The game's icon, drawn by the game's own picture code: a gold nugget and a pickaxe on a rock
// tile under a strip of sky. The build draws it at the sizes a desktop asks for.

#include <filesystem>

namespace app {

// Draws the icon `size` pixels square and writes it as a PNG. Throws WindowUnavailable or
// std::runtime_error naming what failed; a size outside 16 to 1024 is refused with
// std::invalid_argument.
void SaveIcon(int size, const std::filesystem::path& out, const std::filesystem::path& fontDir);

} // namespace app
