// Feeds arbitrary bytes to the balance readers (the main mine's and the daily mission mine's): each
// must either accept the text or refuse it with a BalanceError, and a balance it accepts must write
// out and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/MissionConfigurationLoader.h"
#include "core/SettingLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    try {
        const Setting setting = ParseSetting(text, "fuzz.json");
        const auto written = engine::ToJson(setting);
        if (engine::ToJson(ParseSetting(written.dump(), "fuzz.json")) != written) std::abort();
    } catch (const BalanceError&) {
    }
    try {
        const mission::Configuration mission = ParseMissionConfiguration(text, "fuzz.json");
        const auto written = engine::ToJson(mission);
        if (engine::ToJson(ParseMissionConfiguration(written.dump(), "fuzz.json")) != written) std::abort();
    } catch (const BalanceError&) {
    }
    return 0;
}
