#include "sys/work_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "sys/utf8.h"

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderPrefix = "vorlane-";
constexpr size_t kRandomPartLength = 6;  // what mkdtemp puts in place of "XXXXXX"
constexpr const char* kPidFileName = "pid";

// The folder made for this run; empty while there is none. Constructed before the
// exit handler is registered, so the handler runs while it still exists.
fs::path& CurrentFolder() {
    static fs::path folder;
    return folder;
}

bool IsOwnFolder(const fs::path& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void RemoveAtExit() {
    // An exception out of an exit handler would end the program with an abort.
    try {
        RemoveWorkFolder();
    } catch (...) {
    }
}

// Removes a folder just made, with at most its pid file in it, without allocating: it
// runs when memory may be wanting.
void RemoveUnfinishedFolder(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ::unlinkat(fd, kPidFileName, 0);
        ::close(fd);
    }
    ::rmdir(path);
}

fs::path TempRoot() {
    const char* tmpdir = std::getenv("TMPDIR");
    fs::path root = (tmpdir != nullptr && *tmpdir != '\0') ? fs::path(tmpdir) : fs::path("/tmp");
    std::error_code ec;
    const fs::path absolute = fs::absolute(root, ec);
    return ec ? root : absolute;
}

std::u16string FolderFailure(const fs::path& where, int error) {
    return u"Не удалось создать рабочую папку программы в «" + TextFromPath(where) + u"»: " +
           DescribeSystemError(error) + u".";
}

}  // namespace

IoResult GetWorkFolder(std::filesystem::path& folder) {
    fs::path& current = CurrentFolder();
    if (IsOwnFolder(current)) {
        folder = current;
        return IoResult::Ok();
    }
    // Registered before any folder is made, so that whichever way the run ends after it
    // (a want of memory among them), the folder it holds goes with it.
    static bool exitHandlerRegistered = false;
    if (!exitHandlerRegistered) {
        exitHandlerRegistered = std::atexit(RemoveAtExit) == 0;
    }
    const fs::path root = TempRoot();
    std::string pattern = (root / (std::string(kFolderPrefix) + "XXXXXX")).native();
    // The run's process number, by which a later run tells a folder left by a run that
    // was killed (and could not remove it) from one still in use.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // mkdtemp makes the folder with rights 0700 and a name no other run has.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return IoResult::Failure(FolderFailure(root, errno));
    }
    // Until the folder is this run's and holds its number, nothing else would ever remove
    // it: a later run cannot tell it from one being made.
    try {
        current = fs::path(pattern);
        if (const IoResult written = WriteWholeFile(current / kPidFileName, pid); !written) {
            RemoveUnfinishedFolder(pattern.c_str());
            current.clear();
            return written;
        }
    } catch (...) {
        RemoveUnfinishedFolder(pattern.c_str());
        current.clear();
        throw;
    }
    folder = current;
    return IoResult::Ok();
}

IoResult GetWorkSubfolder(std::string_view name, std::filesystem::path& folder) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return IoResult::Failure(u"Недопустимое имя рабочей папки «" +
                                 DecodeUtf8(std::string(name)) + u"».");
    }
    fs::path root;
    if (IoResult result = GetWorkFolder(root); !result) {
        return result;
    }
    const fs::path sub = root / std::string(name);
    if (::mkdir(sub.c_str(), 0700) != 0 && errno != EEXIST) {
        return IoResult::Failure(FolderFailure(root, errno));
    }
    if (!IsOwnFolder(sub)) {
        return IoResult::Failure(u"Не удалось создать рабочую папку «" + TextFromPath(sub) +
                                 u"»: на её месте уже есть файл.");
    }
    folder = sub;
    return IoResult::Ok();
}

void RemoveStaleWorkFolders() {
    const fs::path root = TempRoot();
    std::error_code ec;
    fs::directory_iterator entries(root, ec);
    if (ec) {
        return;
    }
    const std::string prefix = kFolderPrefix;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().native();
        if (name.size() != prefix.size() + kRandomPartLength || name.rfind(prefix, 0) != 0) {
            continue;
        }
        // Only a real folder of the user's own, never a link to one.
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid()) {
            continue;
        }
        // Only a regular file is read: a named pipe of that name would hold the start
        // for ever, a link may lead anywhere. ReadWholeFile never waits on a pipe that
        // takes the file's place meanwhile.
        const fs::path pidFile = entry.path() / kPidFileName;
        struct stat pidState {};
        std::string text;
        if (::lstat(pidFile.c_str(), &pidState) != 0 || !S_ISREG(pidState.st_mode) ||
            !ReadWholeFile(pidFile, text)) {
            continue;  // a folder being made right now, or one of an older program
        }
        char* end = nullptr;
        const long pid = std::strtol(text.c_str(), &end, 10);
        if (pid <= 0 || end == text.c_str() || pid == ::getpid()) {
            continue;
        }
        // Gone: no process has the number any more. A number taken again by another
        // process keeps the folder, which is the safe side.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
        }
    }
}

void RemoveWorkFolder() {
    fs::path& current = CurrentFolder();
    if (current.empty()) {
        return;
    }
    std::error_code ec;
    fs::remove_all(current, ec);
    current.clear();
}

}  // namespace vorlane::sys
