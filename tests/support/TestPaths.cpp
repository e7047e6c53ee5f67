/*
 * Locates the source tree, letting an environment variable override the path compiled in, and
 * makes scratch directories.
 */
#include "support/TestPaths.h"

#include <cstdlib>
#include <random>
#include <unistd.h>

namespace testing_support {

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("OREFALL_SOURCE_DIR")) return dir;
    return OREFALL_SOURCE_DIR;
}

std::filesystem::path FreshTempDir(const std::string& name) {
    // Seeded once per process, so later calls with the same name go on to further numbers.
    static std::mt19937 generator(static_cast<unsigned>(::getpid()));
    auto dir = std::filesystem::temp_directory_path() /
               ("orefall-test-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(generator()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace testing_support
