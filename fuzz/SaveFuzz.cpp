// Feeds arbitrary bytes to the save reader: it must either read a record or refuse the text with
// a JsonError, and a record it reads must write and read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);
    try {
        auto data = Database::FromText(text);
        auto again = Database::FromText(Database::ToText(data));
        // NaN never reaches a save (JSON has no literal for it), so equality must hold.
        if (!(again == data)) std::abort();
    } catch (const engine::JsonError&) {
    }
    return 0;
}
