// Feeds arbitrary bytes to the reader of a game carried as one line of text: it must either read a
// whole game or refuse the text with a SaveArchiveError, and a game it reads must write and read
// back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Database.h"
#include "core/SaveArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    try {
        const SaveArchive archive = SaveArchive::Decode(text, Database::kDefaultDataName);
        if (!(SaveArchive::Decode(archive.Encode(), Database::kDefaultDataName) == archive)) std::abort();
    } catch (const SaveArchiveError&) {
    }
    return 0;
}
