/*
 * Looks for the data folder in a fixed order and returns the first match.
 */
#include "cli/DataPaths.h"

#include <cstdlib>
#include <system_error>

namespace cli {

namespace {
std::filesystem::path ProgramDir() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty path means the program's place is unknown, and the candidates beside it are then
    // passed over.
    return error ? std::filesystem::path() : exe.parent_path();
}
} // namespace

std::filesystem::path FindDataDir() {
    if (const char* dir = std::getenv("OREFALL_DATA_DIR"); dir && *dir) return dir;
    auto exeDir = ProgramDir();
    for (const auto& candidate : {exeDir / "data", exeDir / ".." / "share" / "orefall" / "data"}) {
        std::error_code error;
        // A folder counts only if it holds setting.json.
        if (!exeDir.empty() && std::filesystem::exists(candidate / "setting.json", error)) return candidate;
    }
    return "data";
}

} // namespace cli
