/*
 * Reads and writes files by path and turns failures into Russian sentences that name the file and
 * the cause. The readers open through OpenRegularFile, which turns away pipes, devices and
 * folders, and they hand over their bytes only on success. Writing either truncates the file in
 * place or fills a temporary file beside it and renames that over the target. Names that are not
 * valid UTF-8 cannot be recovered from their displayed text, so FindPathShownAs searches the paths
 * kept by RememberGivenPath and then the folders themselves.
 */
#include "sys/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <system_error>
#include <vector>

#include "sys/utf8.h"

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

std::u16string Quoted(const fs::path& path) {
    return u"«" + TextFromPath(path) + u"»";
}

}  // namespace

// Gives only the cause, without a capital or a full stop, because the callers set it inside a
// sentence of their own. A code not listed keeps its number, so that the message can still be
// traced to an errno.
std::u16string DescribeSystemError(int error) {
    // The causes a file, a folder, a process or memory can fail with, in words: the
    // system's own texts would be English inside a Russian message.
    switch (error) {
        case ENOENT:
            return u"нет такого файла или папки";
        case EACCES:
        case EPERM:
            return u"нет прав доступа";
        case ENOSPC:
            return u"нет места на диске";
#ifdef EDQUOT
        case EDQUOT:
            return u"превышена дисковая квота";
#endif
        case EROFS:
            return u"диск доступен только для чтения";
        case EISDIR:
            return u"это папка, а не файл";
        case ENOTDIR:
            return u"часть пути не является папкой";
        case ENAMETOOLONG:
            return u"слишком длинное имя";
        case EIO:
            return u"ошибка ввода-вывода";
        case EMFILE:
        case ENFILE:
            return u"открыто слишком много файлов";
        case ELOOP:
            return u"слишком много символических ссылок";
        case EFBIG:
            return u"файл слишком велик";
        case EEXIST:
            return u"файл уже существует";
        case ENOTEMPTY:
            return u"папка не пуста";
        case EBUSY:
        case ETXTBSY:
            return u"файл занят";
        case ENXIO:
        case ENODEV:
            return u"нет такого устройства";
#ifdef ENOMEDIUM
        case ENOMEDIUM:
            return u"в устройстве нет носителя";
#endif
        case EPIPE:
            return u"канал закрыт читающей стороной";
        case ESPIPE:
            return u"это канал или устройство, а не обычный файл";
        case EXDEV:
            return u"файл назначения на другой файловой системе (например, точка монтирования)";
        case EMLINK:
            return u"слишком много ссылок на файл";
        case ENOMEM:
            return u"недостаточно памяти";
        case EAGAIN:
            return u"ресурс временно недоступен";
        case EINTR:
            return u"операция прервана сигналом";
        case EINVAL:
            return u"недопустимое имя или значение";
        case EILSEQ:
            return u"имя недопустимо в этой файловой системе";
        case EOVERFLOW:
            return u"файл слишком велик для этой операции";
        case ENOLCK:
            return u"файловая система не даёт заблокировать файл";
        case EDEADLK:
            return u"блокировка файла привела бы к взаимной блокировке";
        // Where the two constants have the same value, a second case label would not compile,
        // hence the preprocessor test below.
        case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
        case EOPNOTSUPP:
#endif
        case ENOSYS:
            return u"операция не поддерживается этой файловой системой";
        case ESTALE:
            return u"файл на сетевом диске больше недоступен";
        case ETIMEDOUT:
            return u"истекло время ожидания (сетевой диск не отвечает)";
        case ENOTCONN:
        case ECONNREFUSED:
        case ECONNRESET:
        case ENETDOWN:
        case ENETUNREACH:
        case EHOSTUNREACH:
            return u"нет связи с сетевым диском";
        case EBADF:
            return u"файл не открыт для этой операции";
        case EFAULT:
            return u"неверный адрес в памяти программы";
        case ECHILD:
            return u"нет такого процесса";
        case ESRCH:
            return u"процесс не найден";
        case ENOBUFS:
            return u"не хватает системных буферов";
        default:
            return u"системная ошибка " + DecodeUtf8(std::to_string(error));
    }
}

std::u16string DescribeFileKind(unsigned mode) {
    // The mask drops the permission bits: mode 0100644 becomes 0100000, a regular file.
    switch (mode & S_IFMT) {
        case S_IFREG:
            return u"обычный файл";
        case S_IFDIR:
            return u"папка";
        case S_IFIFO:
            return u"именованный канал (FIFO)";
        case S_IFCHR:
            return u"символьное устройство";
        case S_IFBLK:
            return u"блочное устройство";
        case S_IFSOCK:
            return u"сокет";
        case S_IFLNK:
            return u"символическая ссылка";
        default:
            return u"файл особого вида";
    }
}

std::u16string DescribeNotRegularFile(unsigned mode) {
    // A folder gets the same words as EISDIR, so the message does not depend on whether the system
    // or the mode check found it.
    if (S_ISDIR(mode)) {
        return DescribeSystemError(EISDIR);
    }
    return u"это не обычный файл, а " + DescribeFileKind(mode);
}

namespace {

// Builds "what «path»: cause." for the helpers below. The error comes by value, so callers pass
// errno at once, before building the text can change it.
IoResult Fail(std::u16string_view what, const fs::path& path, int error) {
    return IoResult::Failure(std::u16string(what) + u" " + Quoted(path) + u": " +
                             DescribeSystemError(error) + u".");
}

IoResult FailToOpen(const fs::path& path, int error) {
    return Fail(u"Не удалось открыть файл", path, error);
}
IoResult FailToRead(const fs::path& path, int error) {
    return Fail(u"Ошибка чтения файла", path, error);
}
IoResult FailToCreate(const fs::path& path, int error) {
    return Fail(u"Не удалось создать файл", path, error);
}
IoResult FailToWrite(const fs::path& path, int error) {
    return Fail(u"Ошибка записи в файл", path, error);
}

// Closes the descriptor on every path out of a function.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same number twice, and by the second time it could belong to another
    // file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and gives the error of close (0 when it succeeded).
    int Close() {
        int error = 0;
        if (fd_ >= 0 && ::close(fd_) != 0) {
            error = errno;
        }
        // Forgotten even when close fails: Linux has released the number by then, and another
        // thread may already have it. This also makes a second Close, or the destructor after it,
        // do nothing.
        fd_ = -1;
        return error;
    }

  private:
    int fd_;
};

// For failures of OpenRegularFile, where error 0 with a mode set means that the file opened but is
// of the wrong kind.
IoResult FailToOpenRegular(const fs::path& path, int error, unsigned mode) {
    return IoResult::Failure(u"Не удалось открыть файл " + Quoted(path) + u": " +
                             DescribeOpenFailure(error, mode) + u".");
}

// Writes all of bytes; gives 0 or the error.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done: if 4096 of 10000 bytes
    // were taken, the next call offers 5904 from position 4096. Empty input makes no call and
    // succeeds.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // No progress and no errno: reported as EIO rather than tried for ever.
        if (n == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Shared by all threads of the process, so that no two attempts at a temporary name get the same
// number until it wraps.
std::atomic<unsigned> g_tempCounter{0};

}  // namespace

// Opens for reading, where O_NONBLOCK keeps the open of a FIFO without a writer from blocking. The
// caller owns the descriptor; on failure the result is negative and errno holds the cause.
int OpenWithoutWaiting(const std::filesystem::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        // Reads wait as they always do.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) {
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    return fd;
}

// Has three outcomes. On success the descriptor is the caller's to close and error is 0. When a
// system call fails, the result is negative, error holds the errno and mode is 0. When the file is
// not regular, the result is negative, error is 0 and mode tells its kind. size is written only on
// success.
int OpenRegularFile(const std::filesystem::path& path, int& error, unsigned& mode,
                    std::uint64_t* size) {
    mode = 0;
    const int fd = OpenWithoutWaiting(path);
    if (fd < 0) {
        error = errno;
        return fd;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved before close, which may change errno.
        error = errno;
        ::close(fd);
        return -1;
    }
    mode = st.st_mode;
    if (!S_ISREG(st.st_mode)) {
        error = 0;
        ::close(fd);
        return -1;
    }
    if (size != nullptr) {
        *size = static_cast<std::uint64_t>(st.st_size);
    }
    error = 0;
    return fd;
}

std::u16string DescribeOpenFailure(int error, unsigned mode) {
    // mode must be nonzero as well: error 0 with mode 0 says nothing about the kind of file and
    // goes to the general description.
    return error == 0 && mode != 0 ? DescribeNotRegularFile(mode) : DescribeSystemError(error);
}

std::filesystem::path PathFromText(std::u16string_view text) {
    const std::string utf8 = EncodeUtf8(text);
    return fs::path(utf8);
}

std::u16string TextFromPath(const std::filesystem::path& path) {
    return DecodeUtf8(path.native());
}

namespace {

// Paths in their original bytes, in the order they were remembered. Being a local static, the list
// is built at first use.
std::vector<fs::path>& GivenPaths() {
    static std::vector<fs::path> paths;
    return paths;
}

// The entry of folder shown as name: found := it; false when several are.
bool FindEntryShownAs(const fs::path& folder, std::u16string_view name, fs::path& found) {
    DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr) {
        return true;
    }
    int alike = 0;
    while (const dirent* entry = ::readdir(entries)) {
        // The count goes up only for a matching name, and only the first match is stored; a second
        // one makes the result false.
        if (DecodeUtf8(entry->d_name) == name && ++alike == 1) {
            found = entry->d_name;
        }
    }
    ::closedir(entries);
    return alike <= 1;
}

}  // namespace

// first and last must be in the same folder, as only the folder of first is named in the message.
IoResult FailTemporaryNamesTaken(const std::filesystem::path& file,
                                 const std::filesystem::path& first,
                                 const std::filesystem::path& last) {
    return IoResult::Failure(u"Не удалось создать временный файл для " + Quoted(file) +
                             u": все имена от «" + TextFromPath(first.filename()) + u"» до «" +
                             TextFromPath(last.filename()) + u"» в папке " +
                             Quoted(first.parent_path()) + u" заняты другими файлами.");
}

void RememberGivenPath(const std::filesystem::path& path) {
    GivenPaths().push_back(path);
}

// Turns displayed text back into a path. Text without U+FFFD converts directly. Otherwise a
// remembered path with the same display wins, and failing that the path is rebuilt part by part,
// looking in the folder for each part that holds the replacement character. path is left alone on
// failure.
IoResult FindPathShownAs(std::u16string_view shown, std::filesystem::path& path) {
    constexpr char16_t kReplacement = u'\uFFFD';
    if (shown.find(kReplacement) == std::u16string_view::npos) {
        path = PathFromText(shown);
        return IoResult::Ok();
    }
    for (const fs::path& given : GivenPaths()) {
        if (TextFromPath(given) == shown) {
            path = given;
            return IoResult::Ok();
        }
    }
    // front() is valid here, because the text holds at least one U+FFFD. The loop skips empty
    // parts, so the leading slash has to be put in first.
    fs::path found = shown.front() == u'/' ? fs::path("/") : fs::path();
    size_t at = 0;
    while (at <= shown.size()) {
        size_t end = shown.find(u'/', at);
        end = end == std::u16string_view::npos ? shown.size() : end;
        const std::u16string_view part = shown.substr(at, end - at);
        // Steps past the slash, or past the end after the last part: for "a/b" at goes 0, 2, 4,
        // and 4 exceeds the size 3.
        at = end + 1;
        if (part.empty()) {
            continue;
        }
        // The direct conversion stands unless the folder has an entry shown the same way.
        fs::path entry = PathFromText(part);
        if (part.find(kReplacement) != std::u16string_view::npos &&
            !FindEntryShownAs(found, part, entry)) {
            return IoResult::Failure(
                u"В папке «" + TextFromPath(found.empty() ? fs::path(".") : found) +
                u"» несколько файлов показаны как «" + std::u16string(part) +
                u"»: их имена не в кодировке UTF-8, и какой из них выбран, не узнать. "
                u"Переименуйте файл или назовите его в командной строке.");
        }
        found /= entry;
    }
    path = found;
    return IoResult::Ok();
}

// Asks by path without opening the file, so read permission on the file itself is not needed. size
// is set only for a regular file.
IoResult GetFileSize(const std::filesystem::path& path, std::uint64_t& size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return FailToOpen(path, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return FailToOpenRegular(path, 0, st.st_mode);
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return IoResult::Ok();
}

IoResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    int error = 0;
    unsigned mode = 0;
    Descriptor fd(OpenRegularFile(path, error, mode));
    if (!fd.valid()) {
        return FailToOpenRegular(path, error, mode);
    }
    std::string data;
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) {
        // Only a hint that saves reallocations. The loop reads to the end whatever the size said,
        // so a file that grows, or one that reports size 0, is still read whole.
        data.reserve(static_cast<std::size_t>(st.st_size));
    }
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FailToRead(path, errno);
        }
        if (n == 0) {
            break;
        }
        data.append(chunk, static_cast<std::size_t>(n));
    }
    bytes = std::move(data);
    return IoResult::Ok();
}

// Gives exactly count bytes or fails; a file that ends early is an error and leaves bytes
// untouched. With count 0 the file is still opened and checked, but nothing is read.
IoResult ReadFileRange(const std::filesystem::path& path, std::uint64_t offset, std::size_t count,
                       std::string& bytes) {
    int error = 0;
    unsigned mode = 0;
    Descriptor fd(OpenRegularFile(path, error, mode));
    if (!fd.valid()) {
        return FailToOpenRegular(path, error, mode);
    }
    std::string data(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(fd.get(), data.data() + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FailToRead(path, errno);
        }
        if (n == 0) {
            return IoResult::Failure(u"Файл " + Quoted(path) +
                                     u" кончается раньше, чем ожидалось: нужно " +
                                     DecodeUtf8(std::to_string(count)) + u" байт с позиции " +
                                     DecodeUtf8(std::to_string(offset)) + u", а прочитано только " +
                                     DecodeUtf8(std::to_string(done)) + u".");
        }
        done += static_cast<std::size_t>(n);
    }
    bytes = std::move(data);
    return IoResult::Ok();
}

// Truncates the file before writing, so a failure part way leaves it incomplete;
// WriteFileAtomically keeps the old content in that case.
IoResult WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return FailToCreate(path, errno);
    }
    Descriptor file(fd);
    if (const int error = WriteAll(file.get(), bytes); error != 0) {
        return FailToWrite(path, error);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (const int error = file.Close(); error != 0) {
        return FailToWrite(path, error);
    }
    return IoResult::Ok();
}

// Replaces the file in one step: a reader finds either the old content or the new. The order
// matters: write, fsync, close, then rename, so that the name never points to data that has not
// been flushed. Failures before the rename succeeds remove the temporary file and leave the target
// as it was.
IoResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    // A path such as "folder/" has no file name and is refused here.
    if (path.empty() || !path.has_filename()) {
        return IoResult::Failure(u"Не удалось создать файл " + Quoted(path) +
                                 u": не задано имя файла.");
    }
    // The file that is replaced: the one a symbolic link names, not the link.
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::canonical(path, ec);
        // When the link cannot be resolved, target stays the path as given.
        if (!ec) {
            target = resolved;
        }
    }
    struct stat existing {};
    const bool targetExists = ::stat(target.c_str(), &existing) == 0;
    if (targetExists && S_ISDIR(existing.st_mode)) {
        return FailToCreate(path, EISDIR);
    }

    // The temporary file goes into the target's own folder, because rename does not work across
    // file systems.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // For report.txt, process 4321 and counter 0 the name is ".report.txt.tmp-4321-0".
    const std::string stem =
        "." + target.filename().native() + ".tmp-" + std::to_string(::getpid());
    fs::path temp;
    fs::path first;
    int fd = -1;
    for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
        temp = folder / (stem + "-" + std::to_string(g_tempCounter.fetch_add(1)));
        first = attempt == 0 ? temp : first;
        // O_EXCL makes the open fail with EEXIST if the name is taken, so another file is never
        // overwritten; the next attempt uses the next number. An interrupted open also uses up an
        // attempt.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) {
            return FailToCreate(path, errno);
        }
    }
    if (fd < 0) {
        return FailTemporaryNamesTaken(path, first, temp);
    }
    Descriptor file(fd);
    // The result is built before this runs, so close and unlink cannot disturb the errno it
    // describes. After an earlier Close the one here does nothing.
    auto discard = [&](IoResult result) {
        file.Close();
        ::unlink(temp.c_str());
        return result;
    };
    // The new file was created with 0666 less the umask; an existing target's permission bits are
    // carried over to it.
    if (targetExists) {
        ::fchmod(file.get(), existing.st_mode & 07777);
    }
    if (const int error = WriteAll(file.get(), bytes); error != 0) {
        return discard(FailToWrite(path, error));
    }
    if (::fsync(file.get()) != 0) {
        return discard(FailToWrite(path, errno));
    }
    if (const int error = file.Close(); error != 0) {
        return discard(FailToWrite(path, error));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Kept before unlink can change errno. The descriptor is already closed, so only the name
        // is left to remove.
        const int error = errno;
        ::unlink(temp.c_str());
        return Fail(u"Не удалось заменить файл", path, error);
    }
    // Make the rename itself durable; the file is in place whatever this gives.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return IoResult::Ok();
}

void AppendUtf16Le(std::u16string_view text, std::string& bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        // The units are held in the order the file wants: copied whole.
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        return;
    }
    size_t at = bytes.size();
    bytes.resize(at + text.size() * 2);
    // The low byte goes first: U+0410 is written as 0x10, 0x04.
    for (const char16_t unit : text) {
        bytes[at++] = static_cast<char>(unit & 0xFF);
        bytes[at++] = static_cast<char>(unit >> 8);
    }
}

std::string EncodeUtf16Le(std::u16string_view text) {
    std::string bytes;
    AppendUtf16Le(text, bytes);
    return bytes;
}

std::string EncodeUtf16LeWithBom(std::u16string_view text) {
    // FF FE is U+FEFF in little-endian order, the mark by which readers recognise UTF-16LE.
    return "\xFF\xFE" + EncodeUtf16Le(text);
}

IoResult WriteUtf16TextFile(const std::filesystem::path& path, std::u16string_view text) {
    return WriteFileAtomically(path, EncodeUtf16LeWithBom(text));
}

}  // namespace vorlane::sys
