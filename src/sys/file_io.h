// Checked file reads and writes in binary mode, the safe write that never leaves a
// half-written file behind, and the UTF-16LE text writer of every text file the
// program makes. Nothing here throws: every failure comes back as an IoResult whose
// message, in Russian, says what failed and names the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace vorlane::sys {

// The outcome of a file operation: success, or the message for the user.
class [[nodiscard]] IoResult {
  public:
    static IoResult Ok() { return IoResult(); }
    static IoResult Failure(std::u16string message) { return IoResult(std::move(message)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty on success.
    const std::u16string& message() const { return message_; }

  private:
    IoResult() = default;
    explicit IoResult(std::u16string message) : ok_(false), message_(std::move(message)) {}

    bool ok_ = true;
    std::u16string message_;
};

// The cause of a failed system call (an errno value) in words, as the messages give it.
std::u16string DescribeSystemError(int error);
// What a file of that mode (st_mode) is, for a file that was to be a regular one:
// "это папка, а не файл", "это не обычный файл, а именованный канал (FIFO)"...
std::u16string DescribeNotRegularFile(unsigned mode);

// Opens path for reading without waiting: a named pipe that no program writes to opens
// at once instead of holding the run for ever. Reads of the descriptor wait as usual.
// -1 and errno on failure.
int OpenWithoutWaiting(const std::filesystem::path& path);
// The same for a regular file only (symbolic links followed): anything else is closed
// again and refused with error 0 and mode telling what it is; a failure of the open
// itself gives its error. -1 on failure; size, when given, := the file's size.
int OpenRegularFile(const std::filesystem::path& path, int& error, unsigned& mode,
                    std::uint64_t* size = nullptr);
// The cause of a failure of OpenRegularFile, in words.
std::u16string DescribeOpenFailure(int error, unsigned mode);

// Paths as the program's texts. A path the system gave (the command line, a folder's
// entries) is kept as its bytes, which need not be UTF-8 (names copied from Windows
// are often in code page 1251 or 866): PathFromText is only for a name the program
// holds as text. TextFromPath is the path as the messages show it, each byte that is
// not UTF-8 shown as U+FFFD.
std::filesystem::path PathFromText(std::u16string_view text);
std::u16string TextFromPath(const std::filesystem::path& path);

// The failure of a file that can have no temporary name beside it: every name tried,
// first to last, is taken by other files (planted there, or left by a run whose process
// number this one has now). Not that the file itself exists: it may well not.
IoResult FailTemporaryNamesTaken(const std::filesystem::path& file,
                                 const std::filesystem::path& first,
                                 const std::filesystem::path& last);

// A path the system gave as bytes (the window's file on the command line), kept so that
// FindPathShownAs gives those very bytes for the text they are shown as.
void RememberGivenPath(const std::filesystem::path& path);
// path := the path that shown is the text of (TextFromPath), for the window, whose
// toolkit holds paths as text and shows a byte that is not UTF-8 as U+FFFD. A path
// remembered by RememberGivenPath is given back as it was; otherwise each part of the
// path that holds U+FFFD is looked for among its folder's entries, and the one entry
// shown alike is taken (a part found nowhere, as a file still to be made, is taken as
// it is written). When several entries of a folder are shown alike, which one is meant
// cannot be told: the failure says so, and path is left as it was.
IoResult FindPathShownAs(std::u16string_view shown, std::filesystem::path& path);

// size := the size in bytes of the file; anything but a regular file is a failure.
IoResult GetFileSize(const std::filesystem::path& path, std::uint64_t& size);

// bytes := the whole file, which must be a regular one (a named pipe is refused, never
// waited on). On failure bytes is left as it was.
IoResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// bytes := count bytes from byte offset on. A file that ends before offset + count
// is a failure; on failure bytes is left as it was.
IoResult ReadFileRange(const std::filesystem::path& path, std::uint64_t offset, std::size_t count,
                       std::string& bytes);

// Creates the file, or truncates it when it exists, and writes bytes. Not safe
// against an interrupted write: for work files, which a failed run throws away.
IoResult WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Writes bytes to a new temporary file in the target's folder, flushes it to disk and
// renames it over the target, so that the target is either left as it was or holds
// all of bytes, whatever happens during the write. A target that exists keeps its
// access rights; a symbolic link is followed and the file it names is replaced. On
// failure the temporary file is removed.
IoResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The UTF-16LE code units of text, two bytes each, low byte first.
std::string EncodeUtf16Le(std::u16string_view text);
// EncodeUtf16Le appended to bytes.
void AppendUtf16Le(std::u16string_view text, std::string& bytes);
// The same preceded by the byte-order mark FF FE: the bytes of a text file.
std::string EncodeUtf16LeWithBom(std::u16string_view text);

// Writes text as a UTF-16LE text file with byte-order mark, safely (WriteFileAtomically).
IoResult WriteUtf16TextFile(const std::filesystem::path& path, std::u16string_view text);

}  // namespace vorlane::sys
