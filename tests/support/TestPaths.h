#pragma once
// Where tests find the project's data files and a scratch directory of their own.

#include <filesystem>
#include <string>

namespace testing_support {

// The source tree (for data/ and examples/).
std::filesystem::path SourceDir();
// A fresh, empty directory under the system's temporary directory, removed by the caller or at exit.
std::filesystem::path FreshTempDir(const std::string& name);

} // namespace testing_support
