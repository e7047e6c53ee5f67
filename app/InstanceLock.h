#pragma once
// Keeps two copies of the game from playing the same save at once: the first holds a lock on a
// file beside the save, a second one finds it taken and refuses to start.

#include <filesystem>
#include <string>

namespace app {

// An exclusive advisory lock (flock) on a lock file, held until destruction; the operating
// system lets go of it when the process ends in any way, so a crash never leaves it stuck.
class InstanceLock {
public:
    // Tries to take the lock at `path` (creating the file); Held() tells whether it worked.
    explicit InstanceLock(std::filesystem::path path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool Held() const { return fd >= 0; }
    // Why the lock is not held, in a sentence for the player; empty when held.
    const std::string& Problem() const { return problem; }
    const std::filesystem::path& Path() const { return path; }

    // The lock file that guards a save: the save's name with ".lock" added.
    static std::filesystem::path ForSave(const std::filesystem::path& save);

private:
    std::filesystem::path path;
    int fd = -1;
    std::string problem;
};

} // namespace app
