// The input file of a load, at hand whole, so every position is a real byte offset of
// the file, whatever its line ends, and a record anywhere in it (a linked one) is at
// hand without another read. A regular file, of any size, is mapped read-only and its
// pages are read as they are first reached, not when it is opened; anything that cannot
// be mapped (a pipe, a file of /proc, an empty file) is read whole into memory when it
// is opened.
//
// A mapped file that another program cuts short or writes over while it is open
// never makes a read crash: a page the file has lost reads as zeros (the structure
// checks then report the records it held), and ChangedWhileOpen() says so, for a run
// to report its results incomplete. A file read into memory stays as it was read.
//
// The record readers take two things from the DOS text-mode stream the format's
// files were made for, through ReadByte: a CR LF pair arrives as one LF (a record
// with line ends inside is then reported by the structure checks), and a byte 0x1A
// (the DOS end-of-file mark) ends the data. ReadRawByte gives every byte as stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorlane::sys {

class MappedContent;

class InputFile {
  public:
    static constexpr int kEnd = -1;
    static constexpr unsigned char kDosEndOfFile = 0x1A;

    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Maps a file, or reads it whole; false when it cannot be opened or read (errno then
    // says why; the file is closed).
    bool Open(const std::string& path);
    // Whether a file can be opened for reading, without reading it.
    static bool CanOpen(const std::string& path);
    // Reads from bytes held in memory, as from a file of that content.
    void OpenBytes(std::string bytes);
    void Close();
    bool IsOpen() const { return content_ != nullptr; }
    // Whether the mapped file has been cut short or written to since it was opened: some
    // of what was read may not be the file's content as it was. Always false for a file
    // read into memory.
    bool ChangedWhileOpen() const;

    // Size of the file in bytes, as read when it was opened.
    std::int64_t Size() const { return static_cast<std::int64_t>(size_); }
    // Real byte offset of the next byte to be read.
    std::int64_t Tell() const { return static_cast<std::int64_t>(at_); }
    // Moves to a byte offset from 0 to Size(); false (and no move) for any other.
    bool Seek(std::int64_t offset);

    // Text view: CR LF gives one LF (two bytes passed); 0x1A ends the data and stays
    // unread, so every later call gives kEnd too until the file is moved.
    int ReadByte() {
        if (at_ < size_) {
            const auto byte = static_cast<unsigned char>(bytes_[at_]);
            if (byte != '\r' && byte != kDosEndOfFile) {
                ++at_;
                return byte;
            }
        }
        return ReadByteSlow();
    }
    // Binary view: the next byte as stored, or kEnd at the end of the file.
    int ReadRawByte() { return at_ < size_ ? static_cast<unsigned char>(bytes_[at_++]) : kEnd; }

    // The bytes from Tell() to the end of the file, as stored; empty only at the end.
    // Skip passes over the first count of them. Together they let a reader take runs
    // of ordinary bytes at once.
    std::string_view Buffered() const { return {bytes_ + at_, size_ - at_}; }
    void Skip(size_t count) { at_ += count < size_ - at_ ? count : size_ - at_; }

    // For a reader that goes on through the file in order (the scan, the output pass),
    // after a record: the bytes after Tell() are most often read next. The first
    // kAheadBytes of them are asked of memory now, so that they are in the processor's
    // caches when their read begins, while the record just read is worked on; read only
    // when they are reached, each block of them would keep the read waiting. Nothing read
    // changes, and no page of a mapped file is reached any sooner. Of a reader going on in
    // order only the bytes not asked for after the record before are asked for (records
    // are mostly shorter than kAheadBytes); a move elsewhere asks for all of them again.
    static constexpr size_t kAheadBytes = 4096;
    // After a move elsewhere (most often to a linked record, read alone) only the lines
    // right after the record are asked for; a reader that goes on from there asks for the
    // rest after its next record.
    static constexpr size_t kAheadAfterMoveBytes = 256;
    // Inlined always: a call of it, which gives and writes nothing, could be left out
    // whole by the optimizer.
    [[gnu::always_inline]] void ReadAhead() {
        const size_t ahead = aheadTo_ == 0 ? kAheadAfterMoveBytes : kAheadBytes;
        const size_t end = size_ - at_ < ahead ? size_ : at_ + ahead;
        const size_t from = aheadTo_ > at_ ? aheadTo_ : at_;
        // Line by line: the first line asked for is the one that holds from.
        const auto first = reinterpret_cast<std::uintptr_t>(bytes_ + from) & ~(kCacheLineBytes - 1);
        const auto last = reinterpret_cast<std::uintptr_t>(bytes_ + end);
        for (std::uintptr_t line = first; line < last; line += kCacheLineBytes) {
            __builtin_prefetch(reinterpret_cast<const void*>(line));
        }
        aheadTo_ = end > aheadTo_ ? end : aheadTo_;
    }

    // The whole content as stored. A view of it stays valid while the file stays open;
    // Content() keeps the memory alive, so a record read from it outlives a Close or
    // another Open.
    std::string_view Bytes() const { return {bytes_, size_}; }
    const std::shared_ptr<const void>& Content() const { return content_; }

  private:
    static constexpr size_t kCacheLineBytes = 64;

    int ReadByteSlow();
    void Hold(std::shared_ptr<const void> content, const char* bytes, size_t size);

    std::shared_ptr<const void> content_;
    // The mapping content_ holds, when the file is mapped.
    const MappedContent* mapped_ = nullptr;
    const char* bytes_ = "";
    size_t size_ = 0;
    size_t at_ = 0;
    // The end of what ReadAhead has asked for since the reader last moved elsewhere.
    size_t aheadTo_ = 0;
};

// Borrows the position of an input file for a read elsewhere in it (a linked record)
// and gives it back on every path.
class InputPositionScope {
  public:
    explicit InputPositionScope(InputFile& file) : file_(file), saved_(file.Tell()) {}
    ~InputPositionScope() { file_.Seek(saved_); }
    InputPositionScope(const InputPositionScope&) = delete;
    InputPositionScope& operator=(const InputPositionScope&) = delete;

  private:
    InputFile& file_;
    std::int64_t saved_;
};

}  // namespace vorlane::sys
