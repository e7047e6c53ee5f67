#include "app/InstanceLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

std::filesystem::path InstanceLock::ForSave(const std::filesystem::path& save) {
    std::filesystem::path lock = save;
    lock += ".lock";
    return lock;
}

InstanceLock::InstanceLock(std::filesystem::path path_) : path(std::move(path_)) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        problem = fmt::format("the lock file {} cannot be opened: {}", path.string(), std::strerror(errno));
        return;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        // The holder wrote its process number into the file.
        char text[32] = {};
        const ssize_t got = pread(file, text, sizeof(text) - 1, 0);
        close(file);
        const std::string holder = got > 0 ? std::string(text, static_cast<std::size_t>(got)) : std::string();
        if (why == EWOULDBLOCK) {
            problem = holder.empty()
                          ? fmt::format("Orefall is already running with this save (lock {}).", path.string())
                          : fmt::format("Orefall is already running with this save (process {}, lock {}).", holder,
                                        path.string());
        } else {
            problem = fmt::format("the lock file {} cannot be locked: {}", path.string(), std::strerror(why));
        }
        return;
    }
    fd = file;
    const std::string pid = fmt::format("{}", getpid());
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
}

InstanceLock::~InstanceLock() {
    // The file stays: removing it would let a third copy lock a new file while a second still
    // waits on the old one.
    if (fd >= 0) close(fd);
}

} // namespace app
