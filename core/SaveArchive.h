#pragma once
// The whole game as one line of text, to carry to another machine or keep aside: every key of the
// store that belongs to the game (the main save and any other save or switch beside it), but not
// the copies kept for safety (backups, the previous copy, damaged copies). The line is versioned,
// compressed and checksummed, and the reader checks all of it before anything is replaced.

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class KeyValueStore;
struct StoreChange;
} // namespace engine

// A text that is not a readable game: what() says what is wrong, in words the player is shown.
class SaveArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SaveArchive {
    using Value = std::variant<std::string, std::int64_t>;

    // The game's keys and values, sorted by key.
    std::map<std::string, Value> entries;
    // When the game was captured ("yyyy-MM-dd HH:mm:ss"), as the line carries it.
    std::string made;

    // The format this game writes and reads; a line of another format is refused.
    static constexpr int kFormat = 1;
    // The line starts "OREFALL<format>." so a player can tell it at a glance.
    static constexpr std::string_view kMagic = "OREFALL";
    // A game is far smaller; a line or a content past these is not one.
    static constexpr std::size_t kMaxLineBytes = std::size_t{16} * 1024 * 1024;
    static constexpr std::size_t kMaxContentBytes = std::size_t{32} * 1024 * 1024;
    static constexpr std::size_t kMaxKeys = 10'000;

    // Whether `key` is part of the game, not a copy kept for its safety.
    static bool IsGameKey(std::string_view key);

    // Every game key of `store` as it is now.
    static SaveArchive Capture(const engine::KeyValueStore& store, std::string made);

    // The one line: "OREFALL<format>.<content bytes>.<base64 of the zlib-compressed content>.<crc32>",
    // the checksum taken over everything before it.
    std::string Encode() const;
    // The line that carries `content` as it is (Encode packs the game's content with it).
    static std::string Pack(const std::string& content);
    // Reads the line `text` (blanks around it, as a clipboard or a file adds them, are ignored)
    // and checks everything: the format, the checksum, the sizes, the nesting, the store's kinds of
    // value, and the main save `dataName` field by field as the game's loader does. Throws
    // SaveArchiveError.
    static SaveArchive Decode(std::string_view text, std::string_view dataName);

    // The changes that make `store`'s game this one: every key set, and every other game key removed.
    std::vector<engine::StoreChange> Replacing(const engine::KeyValueStore& store) const;

    bool operator==(const SaveArchive&) const = default;
};
