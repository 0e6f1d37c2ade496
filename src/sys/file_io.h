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

// Paths as the program's texts: the file system holds names in UTF-8, the program
// holds them in UTF-16.
std::filesystem::path PathFromText(std::u16string_view text);
std::u16string TextFromPath(const std::filesystem::path& path);

// size := the size in bytes of the file; a folder is a failure.
IoResult GetFileSize(const std::filesystem::path& path, std::uint64_t& size);

// bytes := the whole file. On failure bytes is left as it was.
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
