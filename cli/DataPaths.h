#pragma once
// Where the command line finds the game's data files and the player's save.

#include <filesystem>

namespace cli {

// The data folder: $OREFALL_DATA_DIR, else data/ beside the program, else the installed
// share/orefall/data, else ./data.
std::filesystem::path FindDataDir();

} // namespace cli
