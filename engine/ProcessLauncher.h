#pragma once
// Starting another program of the desktop with an argument list, never through a shell, so what
// the arguments carry (quotes, dollars, semicolons, newlines) reaches the program as it is.

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Runs a program found on PATH and waits for it to end.
class ProcessLauncher {
public:
    struct Result {
        // False when the program could not be started at all (not installed, say).
        bool started = false;
        // The exit status; -1 when it did not exit normally.
        int exitCode = -1;
        // What it wrote to standard output.
        std::string output;
    };

    virtual ~ProcessLauncher() = default;
    // `argv[0]` is the program; an empty list starts nothing.
    virtual Result Run(const std::vector<std::string>& argv) = 0;
};

// The real one: posix_spawnp with the argument vector as given, standard output read back and
// standard error discarded.
class PosixProcessLauncher final : public ProcessLauncher {
public:
    Result Run(const std::vector<std::string>& argv) override;
};

// Where `program` lies on PATH, or nothing.
std::optional<std::string> FindOnPath(const std::string& program);

} // namespace engine
