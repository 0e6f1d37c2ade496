#include "sys/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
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

// Set by the clean-up of a stop signal before it waits for a commit under way.
std::atomic<bool> g_stopRequested{false};

// The temporary names of a target: ".NAME.vorlane-PID-N", NAME cut to its first 100
// bytes, so that the temporary name of a target whose name is as long as the system
// allows is not too long itself.
constexpr size_t kNameBytesKept = 100;
constexpr int kTemporaryNames = 100;  // N from 0 on, per file made

std::string TemporaryStem(const fs::path& target) {
    return "." + target.filename().native().substr(0, kNameBytesKept) + ".vorlane-";
}
std::string TemporaryName(const fs::path& target, int n) {
    return (target.parent_path() /
            (TemporaryStem(target) + std::to_string(::getpid()) + "-" + std::to_string(n)))
        .native();
}

// The process number of a temporary name of the stem, or 0 when name is not one.
long TemporaryOwner(std::string_view name, std::string_view stem) {
    if (name.substr(0, stem.size()) != stem) {
        return 0;
    }
    const std::string_view rest = name.substr(stem.size());
    const size_t dash = rest.find('-');
    const auto allDigits = [](std::string_view digits) {
        return !digits.empty() && digits.size() <= 9 &&
               std::all_of(digits.begin(), digits.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string_view::npos || !allDigits(rest.substr(0, dash)) ||
        !allDigits(rest.substr(dash + 1))) {
        return 0;
    }
    return std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
}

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

void RemoveStaleTemporaries(const std::string& target) {
    const fs::path path(target);
    const std::string folder = path.has_parent_path() ? path.parent_path().native() : ".";
    const std::string stem = TemporaryStem(path);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return;
    }
    DIR* entries = ::fdopendir(dir);
    if (entries == nullptr) {
        ::close(dir);
        return;
    }
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(entries)) {
        const long pid = TemporaryOwner(entry->d_name, stem);
        if (pid <= 0 || pid == self) {
            continue;
        }
        // Only a regular file of the user's own, looked at where it is (a link is never
        // followed, and is left), and only when its run is gone: no process has the
        // number any more. A number taken again by another process keeps the file, which
        // is the safe side.
        struct stat st {};
        if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid()) {
            continue;
        }
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            ::unlinkat(dir, entry->d_name, 0);
        }
    }
    ::closedir(entries);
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
        RemoveStaleTemporaries(target_);
        const std::lock_guard<std::mutex> hold(PendingLock());
        for (int n = 0; n < kTemporaryNames && fd < 0; ++n) {
            // Everything that may want memory comes before the file is made, so that no
            // want of it leaves a file that nobody removes.
            const std::string name = TemporaryName(target, n);
            temp_.reserve(name.size());
            Pending().push_back(name);
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                temp_.assign(name);
                break;
            }
            const int cause = errno;
            Pending().pop_back();
            if (cause != EEXIST && cause != EINTR) {
                return failure_ = Failure(u"Не удалось создать файл", path, cause);
            }
        }
        if (fd < 0) {
            return failure_ = FailTemporaryNamesTaken(path, TemporaryName(target, 0),
                                                      TemporaryName(target, kTemporaryNames - 1));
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
    written_ = 0;
    started_ = 0;
    settled_ = 0;
    writesBehind_ = !direct_;
    StartBlockWrites(fd);
    return IoResult::Ok();
}

void OutputFile::FreeBlock::operator()(char* block) const {
    std::free(block);
}

void OutputFile::StartBlockWrites(int fd) {
    void* block = nullptr;
    // Aligned as one huge page of memory, which also meets the alignment every disk asks
    // of direct I/O: the system then pins the block for each write as one piece instead
    // of page by page, and the disk takes it in as one request (about a third of the
    // system's time in writing a protocol of hundreds of megabytes). Where the system
    // gives no huge page the block is ordinary pages and written the same way. A block
    // not given leaves the writes to the stream's own buffer.
    if (::posix_memalign(&block, kBlockBytes, kBlockBytes) != 0) {
        return;
    }
    ::madvise(block, kBlockBytes, MADV_HUGEPAGE);
    block_.reset(static_cast<char*>(block));
    blockUsed_ = 0;
    if (!direct_ && writing_ == Writing::kDirect) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) {
            ::fcntl(fd, F_SETFL, flags | O_DIRECT);
        }
    }
}

// The bytes from here on go through the page cache: the tail of the file, which is no
// whole block, or all of it on a file system that refuses a direct write.
void OutputFile::EndDirectWrites() {
    const int fd = ::fileno(stream_);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_DIRECT) != 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_DIRECT);
    }
}

// Writes what waits in the block: past the page cache when the file is written so (a
// whole block), else through it.
bool OutputFile::WriteBlock() {
    const int fd = ::fileno(stream_);
    bool direct = (::fcntl(fd, F_GETFL) & O_DIRECT) != 0;
    size_t done = 0;
    while (done < blockUsed_) {
        const ssize_t count = ::write(fd, block_.get() + done, blockUsed_ - done);
        if (count > 0) {
            done += static_cast<size_t>(count);
            if (done < blockUsed_ && direct) {
                EndDirectWrites();  // the rest is no whole block
                direct = false;
            }
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && errno == EINVAL && direct) {
            EndDirectWrites();
            direct = false;
            continue;
        }
        failure_ = Failure(u"Ошибка записи в файл", path_, count < 0 ? errno : EIO);
        return false;
    }
    written_ += blockUsed_;
    blockUsed_ = 0;
    if (direct) {
        started_ = settled_ = written_;  // on disk, and never in the page cache
    } else if (writesBehind_ && written_ - started_ >= kWrittenBehindBytes) {
        SettleWritten();
    }
    return failure_.ok();
}

// The rest of the file goes through the stream: what waits in the block is written (the
// tail, through the page cache) and the block let go. false when that write fails.
bool OutputFile::EndBlockWrites() {
    if (block_ == nullptr) {
        return true;
    }
    EndDirectWrites();
    if (!WriteBlock()) {
        return false;
    }
    block_.reset();
    return true;
}

IoResult OutputFile::Write(std::string_view bytes) {
    if (!failure_ || stream_ == nullptr) {
        return failure_;
    }
    if (block_ != nullptr) {
        while (!bytes.empty()) {
            const size_t piece = std::min(bytes.size(), kBlockBytes - blockUsed_);
            std::memcpy(block_.get() + blockUsed_, bytes.data(), piece);
            blockUsed_ += piece;
            bytes.remove_prefix(piece);
            if (blockUsed_ == kBlockBytes && !WriteBlock()) {
                break;
            }
        }
        return failure_;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        failure_ = Failure(u"Ошибка записи в файл", path_, errno != 0 ? errno : EIO);
        return failure_;
    }
    written_ += bytes.size();
    if (writesBehind_ && written_ - started_ >= kWrittenBehindBytes) {
        SettleWritten();
    }
    return failure_;
}

IoResult OutputFile::WriteUtf16Le(std::u16string_view text) {
    if constexpr (std::endian::native == std::endian::little) {
        // The units are held in the order the file wants.
        return Write(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    }
    std::string bytes;
    AppendUtf16Le(text, bytes);
    return Write(bytes);
}

void OutputFile::SettleWritten() {
    errno = 0;
    if (std::fflush(stream_) != 0) {
        failure_ = Failure(u"Ошибка записи в файл", path_, errno != 0 ? errno : EIO);
        return;
    }
    // The bytes since the last call go to disk while the run goes on; those of the call
    // before, on their way since then, are waited for and leave the page cache.
    if (WriteBehind(started_, written_, settled_, started_)) {
        settled_ = started_;
        started_ = written_;
    }
}

bool OutputFile::WriteBehind(std::uint64_t from, std::uint64_t to, std::uint64_t settleFrom,
                             std::uint64_t settleTo) {
    const int fd = ::fileno(stream_);
    const auto range = [&](std::uint64_t first, std::uint64_t end, unsigned flags) {
        int result = 0;
        do {
            result = ::sync_file_range(fd, static_cast<off_t>(first),
                                       static_cast<off_t>(end - first), flags);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            if (errno == EIO || errno == ENOSPC) {
                failure_ = Failure(u"Ошибка записи в файл", path_, errno);
            } else {
                writesBehind_ = false;  // a file system that cannot say: fsync at the end
            }
        }
        return result == 0;
    };
    if (from < to && !range(from, to, SYNC_FILE_RANGE_WRITE)) {
        return false;
    }
    if (settleFrom < settleTo) {
        if (!range(
                settleFrom, settleTo,
                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER)) {
            return false;
        }
        // Pages only: the file and its bytes stay as they are.
        ::posix_fadvise(fd, static_cast<off_t>(settleFrom),
                        static_cast<off_t>(settleTo - settleFrom), POSIX_FADV_DONTNEED);
    }
    return true;
}

bool OutputFile::BeginPlacedWrites(std::uint64_t& end) {
    if (!failure_ || stream_ == nullptr || direct_) {
        return false;
    }
    // The pieces placed land anywhere, and the processes that place them share the file's
    // flags: from here on the file goes through the page cache, through the stream, as the
    // appends after the pieces do.
    if (!EndBlockWrites()) {
        return false;
    }
    errno = 0;
    if (std::fflush(stream_) != 0) {
        failure_ = Failure(u"Ошибка записи в файл", path_, errno != 0 ? errno : EIO);
        return false;
    }
    const off_t size = ::lseek(::fileno(stream_), 0, SEEK_END);
    if (size < 0) {
        return false;
    }
    end = static_cast<std::uint64_t>(size);
    placedOnTheirWay_.clear();
    placedBytesOnTheirWay_ = 0;
    return true;
}

IoResult OutputFile::WriteAt(std::uint64_t at, std::string_view bytes) {
    if (!failure_ || stream_ == nullptr) {
        return failure_;
    }
    const int fd = ::fileno(stream_);
    const std::uint64_t from = at;
    const size_t count = bytes.size();
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failure_ = Failure(u"Ошибка записи в файл", path_, n < 0 ? errno : EIO);
            break;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        at += static_cast<std::uint64_t>(n);
    }
    // As the appends: each piece goes to the disk from now on, beside the others, not all
    // at once in Finish, and the pieces this writer placed before, on their way since
    // then, are waited for and leave the page cache, whose pages the next pieces take
    // again. But only those more than kWrittenBehindBytes behind, as the appends wait:
    // the disk takes the pieces of all the writers by turns, and a writer that waited for
    // its last piece alone would mostly stand idle while the others' were written.
    if (failure_ && writesBehind_ && count > 0) {
        placedOnTheirWay_.emplace_back(from, from + count);
        placedBytesOnTheirWay_ += count;
        bool behind = WriteBehind(from, from + count, 0, 0);
        while (behind && placedBytesOnTheirWay_ - count > kWrittenBehindBytes) {
            const auto [settleFrom, settleTo] = placedOnTheirWay_.front();
            behind = WriteBehind(0, 0, settleFrom, settleTo);
            placedBytesOnTheirWay_ -= settleTo - settleFrom;
            placedOnTheirWay_.pop_front();
        }
    }
    return failure_;
}

IoResult OutputFile::EndPlacedWrites(std::uint64_t end) {
    if (!failure_ || stream_ == nullptr) {
        return failure_;
    }
    if (::fseeko(stream_, static_cast<off_t>(end), SEEK_SET) != 0) {
        failure_ = Failure(u"Ошибка записи в файл", path_, errno != 0 ? errno : EIO);
    }
    // The pieces placed are their writers' to put on disk (Finish waits for them all);
    // the appends are put on disk from here on.
    placedOnTheirWay_.clear();
    placedBytesOnTheirWay_ = 0;
    written_ = end;
    started_ = end;
    settled_ = end;
    return failure_;
}

IoResult OutputFile::Finish() {
    if (!failure_ || stream_ == nullptr) {
        return failure_;
    }
    if (!EndBlockWrites()) {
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

int OutputFile::OpenAgain() const {
    if (stream_ == nullptr || direct_ || temp_.empty()) {
        return -1;
    }
    struct stat own {};
    if (::fstat(::fileno(stream_), &own) != 0) {
        return -1;
    }
    // Whichever way the user may open it; the file is only synced through it.
    for (const int mode : {O_RDONLY, O_WRONLY}) {
        int fd = -1;
        do {
            fd = ::open(temp_.c_str(), mode | O_CLOEXEC | O_NOFOLLOW);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            continue;
        }
        // The temporary name is this run's, but a file put there in its place is not.
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == own.st_dev &&
            opened.st_ino == own.st_ino) {
            return fd;
        }
        ::close(fd);
        return -1;
    }
    return -1;
}

void OutputFile::KeepSyncFailure(int error) {
    if (failure_) {
        failure_ = Failure(u"Ошибка записи в файл", path_, error);
    }
}

IoResult OutputFile::Commit() {
    OutputFile* const self[] = {this};
    return CommitOutputs(self);
}

void OutputFile::Discard() {
    finished_ = false;
    block_.reset();
    blockUsed_ = 0;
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

namespace {

// Makes a rename (or its undoing) durable; the file is in place whatever this gives.
void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The locks on the folders a commit puts files in, held while it lasts: another run
// putting files in one of them waits. Released when the descriptors close.
class FolderLocks {
  public:
    ~FolderLocks() {
        for (const int fd : held_) {
            ::close(fd);
        }
    }

    // Takes the lock of every folder, in the order of their device and inode numbers so
    // that two runs never wait on each other. A file system that has no locks (some
    // network ones) is used without: the lock only keeps runs of the program apart.
    IoResult Take(const std::vector<std::string>& folders, std::chrono::milliseconds wait) {
        struct Folder {
            dev_t device;
            ino_t inode;
            int fd;
            const std::string* name;
        };
        std::vector<Folder> opened;
        // Room first: every descriptor opened is held, to be closed, whatever follows.
        opened.reserve(folders.size());
        held_.reserve(folders.size());
        for (const std::string& folder : folders) {
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st {};
            if (fd >= 0) {
                held_.push_back(fd);
            }
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                return Failure(u"Не удалось открыть папку", folder, errno);
            }
            opened.push_back({st.st_dev, st.st_ino, fd, &folder});
        }
        std::sort(opened.begin(), opened.end(), [](const Folder& a, const Folder& b) {
            return std::pair(a.device, a.inode) < std::pair(b.device, b.inode);
        });
        for (size_t i = 0; i < opened.size(); ++i) {
            if (i > 0 && opened[i].device == opened[i - 1].device &&
                opened[i].inode == opened[i - 1].inode) {
                continue;  // one folder under two names: locked once
            }
            const auto giveUp = std::chrono::steady_clock::now() + wait;
            while (::flock(opened[i].fd, LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    break;
                }
                if (std::chrono::steady_clock::now() >= giveUp) {
                    return IoResult::Failure(
                        u"Не удалось заменить файлы: в папке «" + DecodeUtf8(*opened[i].name) +
                        u"» другой запуск программы заменяет файлы и не закончил за " +
                        DecodeUtf8(std::to_string(wait.count() / 1000)) +
                        u" с. Прежние файлы оставлены как были.");
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return IoResult::Ok();
    }

  private:
    std::vector<int> held_;
};

}  // namespace

// One commit of several files, its steps kept so that any of them can be undone.
struct OutputCommit {
    struct Step {
        OutputFile* file;
        std::string backup;  // where the earlier target is kept; empty: there was none
        bool aside = false;  // the earlier target is renamed to backup, not linked
        bool renamed = false;
    };

    std::vector<Step> steps;
    std::vector<std::string> folders;

    static std::string FolderOf(const std::string& target) {
        return fs::path(target).parent_path().native();
    }

    // Keeps the earlier target of a step under a temporary name, before anything is
    // renamed: a hard link, or, where the file system has none, a name kept free for
    // renaming it aside.
    IoResult KeepEarlier(Step& step) {
        const OutputFile& file = *step.file;
        struct stat st {};
        if (::stat(file.target_.c_str(), &st) != 0) {
            return errno == ENOENT ? IoResult::Ok()
                                   : Failure(u"Не удалось заменить файл", file.path_, errno);
        }
        if (S_ISDIR(st.st_mode)) {
            return Failure(u"Не удалось заменить файл", file.path_, EISDIR);
        }
        const fs::path target(file.target_);
        for (int n = 0; n < kTemporaryNames; ++n) {
            std::string name = TemporaryName(target, n);
            if (::link(file.target_.c_str(), name.c_str()) == 0) {
                step.backup = std::move(name);
                return IoResult::Ok();
            }
            if (errno == EEXIST) {
                continue;
            }
            if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK &&
                errno != EXDEV) {
                return Failure(u"Не удалось сохранить прежний файл", file.path_, errno);
            }
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                step.backup = std::move(name);
                step.aside = true;
                return IoResult::Ok();
            }
            if (errno != EEXIST) {
                return Failure(u"Не удалось сохранить прежний файл", file.path_, errno);
            }
        }
        return FailTemporaryNamesTaken(file.path_, TemporaryName(target, 0),
                                       TemporaryName(target, kTemporaryNames - 1));
    }

    // Puts the new file of a step in place; on failure the step is as before.
    IoResult Rename(Step& step) {
        OutputFile& file = *step.file;
        if (step.aside && ::rename(file.target_.c_str(), step.backup.c_str()) != 0) {
            return Failure(u"Не удалось заменить файл", file.path_, errno);
        }
        if (::rename(file.temp_.c_str(), file.target_.c_str()) != 0) {
            const int error = errno;
            if (step.aside) {
                ::rename(step.backup.c_str(), file.target_.c_str());
            }
            return Failure(u"Не удалось заменить файл", file.path_, error);
        }
        step.renamed = true;
        // The temporary name is the target's now, whatever follows.
        Forget(file.temp_);
        file.temp_.clear();
        return IoResult::Ok();
    }

    // Gives every target its earlier file back (a target that had none is removed), and
    // removes the names that kept them. A failure to do so says where the earlier file is.
    std::u16string Undo() {
        std::u16string trouble;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            const OutputFile& file = *step->file;
            if (step->renamed) {
                const bool back = step->backup.empty()
                                      ? ::unlink(file.target_.c_str()) == 0
                                      : ::rename(step->backup.c_str(), file.target_.c_str()) == 0;
                if (!back) {
                    trouble += u" Прежний файл «" + DecodeUtf8(file.path_) + u"» " +
                               (step->backup.empty()
                                    ? u"не существовал, а новый удалить не удалось: " +
                                          DescribeSystemError(errno)
                                    : u"сохранён как «" + DecodeUtf8(step->backup) + u"».");
                }
            } else if (!step->backup.empty()) {
                ::unlink(step->backup.c_str());
            }
            step->renamed = false;
            step->backup.clear();
        }
        for (const std::string& folder : folders) {
            SyncFolder(folder);
        }
        return trouble;
    }

    void Done() {
        for (const std::string& folder : folders) {
            SyncFolder(folder);
        }
        for (Step& step : steps) {
            if (!step.backup.empty()) {
                ::unlink(step.backup.c_str());
            }
            step.file->finished_ = false;
        }
    }
};

IoResult CommitOutputs(std::span<OutputFile* const> files, const CommitHooks& hooks) {
    OutputCommit commit;
    for (OutputFile* file : files) {
        if (file->stream_ != nullptr) {
            (void)file->Finish();
        }
        if (!file->failure_) {
            return file->failure_;
        }
        if (file->finished_ && !file->direct_ && !file->temp_.empty()) {
            commit.steps.push_back(OutputCommit::Step{file, {}, false, false});
            const std::string folder = OutputCommit::FolderOf(file->target_);
            if (std::find(commit.folders.begin(), commit.folders.end(), folder) ==
                commit.folders.end()) {
                commit.folders.push_back(folder);
            }
        }
    }
    if (commit.steps.empty()) {
        return IoResult::Ok();
    }
    FolderLocks locks;
    if (IoResult taken = locks.Take(commit.folders, hooks.lockWait); !taken) {
        return taken;
    }
    IoResult result = IoResult::Ok();
    bool stopped = false;
    {
        // A stop signal's clean-up waits for this lock: the commit is not cut in two.
        const std::lock_guard<std::mutex> hold(PendingLock());
        // A want of memory on the way (a name, a message) undoes what was done.
        try {
            for (OutputCommit::Step& step : commit.steps) {
                if (!result) {
                    break;
                }
                result = commit.KeepEarlier(step);
            }
            for (size_t i = 0; i < commit.steps.size() && result; ++i) {
                result = commit.Rename(commit.steps[i]);
                if (result && i == 0 && commit.steps.size() > 1 && hooks.betweenRenames) {
                    hooks.betweenRenames();
                }
                stopped = StopRequested();
                if (stopped) {
                    break;
                }
            }
            if (!result || stopped) {
                const std::u16string trouble = commit.Undo();
                if (stopped) {
                    result = IoResult::Failure(
                        u"Запуск остановлен сигналом: прежние файлы оставлены как были." + trouble);
                } else {
                    result = IoResult::Failure(result.message() +
                                               u" Прежние файлы оставлены как были." + trouble);
                }
            } else {
                commit.Done();
            }
        } catch (const std::bad_alloc&) {
            commit.Undo();
            throw;
        }
    }
    if (stopped) {
        // The clean-up of the stop ends the program as soon as the lock is free.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
    }
    return result;
}

void RemoveOutputsForExit() {
    g_stopRequested.store(true);
    // Taken for good: the program ends right after, and nothing may make or commit a
    // file in between.
    PendingLock().lock();
    for (const std::string& name : Pending()) {
        ::unlink(name.c_str());
    }
    Pending().clear();
}

bool StopRequested() {
    return g_stopRequested.load();
}

}  // namespace vorlane::sys
