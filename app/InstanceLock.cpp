#include "app/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

std::filesystem::path InstanceLock::NoteFor(const std::filesystem::path& save) {
    std::filesystem::path note = save;
    note += ".lock";
    return note;
}

InstanceLock::InstanceLock(std::filesystem::path save) : path(std::move(save)) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    // Opened through any link, this is the one file the save's inode is.
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        problem = fmt::format("the save {} cannot be opened: {}", path.string(), std::strerror(errno));
        return;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        close(file);
        // The holder wrote its process number beside the save it opened, under that name.
        std::string holder;
        std::ifstream note(NoteFor(path));
        std::getline(note, holder);
        if (why == EWOULDBLOCK) {
            problem = holder.empty() ? fmt::format("Orefall is already running with this save ({}).", path.string())
                                     : fmt::format("Orefall is already running with this save (process {}, {}).",
                                                   holder, path.string());
        } else {
            problem = fmt::format("the save {} cannot be locked: {}", path.string(), std::strerror(why));
        }
        return;
    }
    fd = file;
    std::ofstream(NoteFor(path), std::ios::trunc) << getpid() << '\n';
}

InstanceLock::~InstanceLock() {
    // Closed last, after the store: closing another descriptor of the save would also drop the
    // store's own locks on it.
    if (fd >= 0) close(fd);
}

} // namespace app
