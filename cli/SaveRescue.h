#pragma once
// The rescue copy of a game whose store could not be written when it closed (the disk full,
// another program holding the save): the game's text goes to a file beside the save, and the next
// start takes it back into the store before the game opens.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Clock;
class KeyValueStore;
} // namespace engine

namespace cli {

// Where the rescue copy of `save` goes: the save's name with ".rescue.json" added.
std::filesystem::path RescuePath(const std::filesystem::path& save);

// Writes `text` to the rescue file of `save` (whole or not at all: through a new file renamed
// over it). Returns the problem when it could not be written.
std::optional<std::string> WriteRescue(const std::filesystem::path& save, const std::string& text);

// Takes a rescue copy left by the last run back into `store` under `dataName`, keeping what the
// store held as the copy before it, and moves the file aside (".rescued-<time>"). Returns what
// the player is to be told, or nothing when there was no rescue copy. A copy that cannot be read
// stays where it is, and is said to.
std::optional<std::string> RestoreRescue(const std::filesystem::path& save, engine::KeyValueStore& store,
                                         const engine::Clock& clock, const std::string& dataName);

} // namespace cli
