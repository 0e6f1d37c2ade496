#include "sys/late_release.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace vorlane::sys {

namespace {

// Closes every descriptor of this process but those in keep (ascending).
void CloseAllBut(const std::vector<int>& keep) {
    unsigned from = 0;
    for (const int fd : keep) {
        if (static_cast<unsigned>(fd) > from) {
            ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
        }
        from = static_cast<unsigned>(fd) + 1;
    }
    ::close_range(from, UINT_MAX, 0);
}

}  // namespace

LateRelease::~LateRelease() {
    CloseHeld();
}

void LateRelease::CloseHeld() {
    for (const int fd : held_) {
        ::close(fd);
    }
    held_.clear();
}

void LateRelease::Hold(const std::string& path) {
    held_.reserve(held_.size() + 1);  // so that a want of memory never loses a descriptor
    // O_PATH: the file is neither opened for reading nor can it block (a pipe), and it
    // stays while the descriptor does.
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    held_.push_back(fd);
}

void LateRelease::HoldFilesIn(const std::filesystem::path& folder) {
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) {
        return;
    }
    const int dir = ::dirfd(entries);
    while (const dirent* entry = ::readdir(entries)) {
        held_.reserve(held_.size() + 1);
        const int fd = ::openat(dir, entry->d_name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
        } else if (fd >= 0) {
            held_.push_back(fd);
        }
    }
    ::closedir(entries);
}

pid_t LateRelease::ReleaseBehind() {
    if (held_.empty()) {
        return -1;
    }
    // The process waits for this one to close the pipe's other end, which it does after
    // its own copies of the files: the last descriptor of each is then the process's.
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        CloseHeld();
        return -1;
    }
    std::vector<int> keep = held_;
    keep.push_back(ends[0]);
    std::sort(keep.begin(), keep.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Nothing else of the program's: its standard streams, its output files and its
        // pipes are not held open past its end.
        CloseAllBut(keep);
        char byte = 0;
        while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
        CloseAllBut({});
        ::_exit(0);
    }
    CloseHeld();
    ::close(ends[1]);
    ::close(ends[0]);
    return pid > 0 ? pid : -1;
}

}  // namespace vorlane::sys
