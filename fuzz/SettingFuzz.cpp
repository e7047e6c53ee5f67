// Feeds arbitrary bytes to the balance reader: it must either accept the text or refuse it with a
// BalanceError, and a balance it accepts must write out and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/SettingLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    try {
        const Setting setting = ParseSetting(text, "fuzz.json");
        const auto written = engine::ToJson(setting);
        if (engine::ToJson(ParseSetting(written.dump(), "fuzz.json")) != written) std::abort();
    } catch (const BalanceError&) {
    }
    return 0;
}
