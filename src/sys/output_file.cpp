#include "sys/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "sys/utf8.h"

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

// The temporary files not committed yet, for the clean-up of a run stopped by a
// signal. The lock is held while a file is made or renamed, so that the clean-up
// sees each one either before it exists or with its name listed.
std::mutex& PendingLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::string>& Pending() {
    static std::vector<std::string> names;
    return names;
}

void Forget(const std::string& name) {
    std::vector<std::string>& names = Pending();
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

std::atomic<unsigned> g_outputCounter{0};

// The path that a name stands for once every symbolic link of its last component is
// followed; a link that names nothing yet gives the path it names.
fs::path FollowLinks(const fs::path& path, int& error) {
    fs::path at = path;
    error = 0;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return at;
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(at, ec);
        if (ec) {
            error = ec.value();
            return at;
        }
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    error = ELOOP;
    return at;
}

fs::path Resolved(const std::string& path, int& error) {
    const fs::path followed = FollowLinks(fs::path(path), error);
    std::error_code ec;
    fs::path absolute = fs::weakly_canonical(fs::absolute(followed, ec), ec);
    return ec ? fs::absolute(followed) : absolute;
}

IoResult Failure(std::u16string_view what, const std::string& path, int error) {
    return IoResult::Failure(std::u16string(what) + u" «" + DecodeUtf8(path) + u"»: " +
                             DescribeSystemError(error) + u".");
}

}  // namespace

FileIdentity IdentifyFile(const std::string& path) {
    FileIdentity identity;
    int error = 0;
    identity.path = Resolved(path, error).native();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        identity.exists = true;
        identity.device = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
        identity.deviceNumber = st.st_dev;
        identity.inode = st.st_ino;
    }
    return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.device || b.device) {
        return false;
    }
    if (a.exists && b.exists) {
        return a.deviceNumber == b.deviceNumber && a.inode == b.inode;
    }
    return !a.exists && !b.exists && a.path == b.path;
}

OutputFile::~OutputFile() {
    Discard();
}

IoResult OutputFile::Create(const std::string& path) {
    Discard();
    path_ = path;
    failure_ = IoResult::Ok();
    if (path.empty()) {
        return failure_ = Failure(u"Не удалось создать файл", path, ENOENT);
    }
    // The system follows the links of the name itself (also those of /dev/stdout).
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        return failure_ = Failure(u"Не удалось создать файл", path, EISDIR);
    }
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        return failure_ = Failure(u"Не удалось создать файл", path, errno);
    }
    int fd = -1;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a pipe is written as it stands: renaming over it would put a
        // plain file in its place.
        direct_ = true;
        do {
            fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            return failure_ = Failure(u"Не удалось открыть файл", path, errno);
        }
    } else {
        int error = 0;
        const fs::path target = Resolved(path, error);
        if (error != 0) {
            return failure_ = Failure(u"Не удалось создать файл", path, error);
        }
        target_ = target.native();
        const fs::path folder = target.parent_path();
        // At most 100 bytes of the name, so that the temporary name of a target whose
        // name is as long as the system allows is not too long itself.
        const std::string stem = "." + target.filename().native().substr(0, 100) + ".vorlane-" +
                                 std::to_string(::getpid()) + "-";
        const std::lock_guard<std::mutex> hold(PendingLock());
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const std::string name =
                (folder / (stem + std::to_string(g_outputCounter.fetch_add(1)))).native();
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                temp_ = name;
                Pending().push_back(name);
            } else if (errno != EEXIST && errno != EINTR) {
                return failure_ = Failure(u"Не удалось создать файл", path, errno);
            }
        }
        if (fd < 0) {
            return failure_ = Failure(u"Не удалось создать файл", path, EEXIST);
        }
        if (exists) {
            ::fchmod(fd, existing.st_mode & 07777);
        }
    }
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        const int cause = errno;
        ::close(fd);
        Discard();
        return failure_ = Failure(u"Не удалось создать файл", path, cause);
    }
    return IoResult::Ok();
}

IoResult OutputFile::Write(std::string_view bytes) {
    if (!failure_ || stream_ == nullptr) {
        return failure_;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        failure_ = Failure(u"Ошибка записи в файл", path_, errno != 0 ? errno : EIO);
    }
    return failure_;
}

IoResult OutputFile::Finish() {
    if (!failure_ || stream_ == nullptr) {
        return failure_;
    }
    errno = 0;
    if (std::fflush(stream_) != 0 || (!direct_ && ::fsync(::fileno(stream_)) != 0)) {
        failure_ = Failure(u"Ошибка записи в файл", path_, errno != 0 ? errno : EIO);
    }
    std::FILE* stream = stream_;
    stream_ = nullptr;
    if (std::fclose(stream) != 0 && failure_) {
        failure_ = Failure(u"Ошибка записи в файл", path_, errno != 0 ? errno : EIO);
    }
    finished_ = failure_.ok();
    return failure_;
}

IoResult OutputFile::Commit() {
    if (stream_ != nullptr) {
        (void)Finish();
    }
    if (!failure_ || !finished_ || direct_) {
        return failure_;
    }
    {
        const std::lock_guard<std::mutex> hold(PendingLock());
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            failure_ = Failure(u"Не удалось заменить файл", path_, errno);
            return failure_;
        }
        Forget(temp_);
        temp_.clear();
    }
    // Makes the rename itself durable; the file is in place whatever this gives.
    const std::string folder = fs::path(target_).parent_path().native();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return failure_;
}

void OutputFile::Discard() {
    finished_ = false;
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temp_.empty()) {
        const std::lock_guard<std::mutex> hold(PendingLock());
        ::unlink(temp_.c_str());
        Forget(temp_);
        temp_.clear();
    }
    direct_ = false;
}

void RemoveOutputsForExit() {
    // Taken for good: the program ends right after, and nothing may make or commit a
    // file in between.
    PendingLock().lock();
    for (const std::string& name : Pending()) {
        ::unlink(name.c_str());
    }
    Pending().clear();
}

}  // namespace vorlane::sys
