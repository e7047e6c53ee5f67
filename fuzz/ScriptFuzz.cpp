// Feeds arbitrary bytes to the script reader: it must either read the script's settings and steps
// or refuse them with a message, never fail any other way.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "cli/ScriptSettings.h"
#include "engine/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    try {
        const engine::Json script = engine::ParseJson(text);
        try {
            if (script.is_object()) cli::ReadScriptSettings(script);
            cli::ScriptSteps(script);
        } catch (const std::invalid_argument&) {
        }
    } catch (const engine::JsonError&) {
    }
    return 0;
}
