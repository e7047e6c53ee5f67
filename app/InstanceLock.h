#pragma once
// Keeps two copies of the game from playing the same save at once: the first holds a lock on the
// save file itself, a second one finds it taken and refuses to start. The lock belongs to the file,
// not to its name, so a symbolic or a hard link to the same save is refused as well.

#include <filesystem>
#include <string>

namespace app {

// An exclusive advisory lock (flock) on the save file, held until destruction; the operating
// system lets go of it when the process ends in any way, so a crash never leaves it stuck. The
// holder's process number goes to a note beside the save, for the refusal to name it. The save's
// own store uses other locks (fcntl), which flock does not touch.
class InstanceLock {
public:
    // Tries to take the lock on `save` (creating an empty file when there is none, which the
    // store then takes as a new save); Held() tells whether it worked.
    explicit InstanceLock(std::filesystem::path save);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool Held() const { return fd >= 0; }
    // Why the lock is not held, in a sentence for the player; empty when held.
    const std::string& Problem() const { return problem; }
    const std::filesystem::path& Path() const { return path; }

    // The note beside a save that names the process holding it: the save's name with ".lock".
    static std::filesystem::path NoteFor(const std::filesystem::path& save);

private:
    std::filesystem::path path;
    int fd = -1;
    std::string problem;
};

} // namespace app
