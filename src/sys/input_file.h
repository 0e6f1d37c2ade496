// The input file of a load: read in binary through a buffer of our own, so that
// every position is a real byte offset of the file, whatever its line ends.
//
// The record readers take two things from the DOS text-mode stream the format's
// files were made for, through ReadByte: a CR LF pair arrives as one LF (a record
// with line ends inside is then reported by the structure checks), and a byte 0x1A
// (the DOS end-of-file mark) ends the data. ReadRawByte gives every byte as stored.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::sys {

class InputFile {
  public:
    static constexpr int kEnd = -1;
    static constexpr unsigned char kDosEndOfFile = 0x1A;

    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens a file for reading; false when it cannot be opened (the file is then closed).
    bool Open(const std::string& path);
    // Reads from bytes held in memory, as from a file of that content.
    void OpenBytes(std::string bytes);
    void Close();
    bool IsOpen() const { return file_ != nullptr || inMemory_; }

    // Size of the file in bytes, as found when it was opened.
    std::int64_t Size() const { return size_; }
    // Real byte offset of the next byte to be read.
    std::int64_t Tell() const { return windowStart_ + static_cast<std::int64_t>(at_); }
    // Moves to a byte offset from 0 to Size(); false (and no move) for any other.
    bool Seek(std::int64_t offset);

    // Text view: CR LF gives one LF (two bytes passed); 0x1A ends the data and stays
    // unread, so every later call gives kEnd too until the file is moved.
    int ReadByte() {
        if (at_ < windowLength_) {
            const auto byte = static_cast<unsigned char>(window_[at_]);
            if (byte != '\r' && byte != kDosEndOfFile) {
                ++at_;
                return byte;
            }
        }
        return ReadByteSlow();
    }
    // Binary view: the next byte as stored, or kEnd at the end of the file.
    int ReadRawByte() {
        if (at_ < windowLength_ || Refill()) {
            return static_cast<unsigned char>(window_[at_++]);
        }
        return kEnd;
    }

    // The bytes from Tell() on that the buffer holds, as stored; empty only at the end
    // of the file. Skip passes over the first count of them. Together they let a
    // reader take runs of ordinary bytes at once.
    std::string_view Buffered() {
        if (at_ >= windowLength_) {
            Refill();
        }
        return at_ < windowLength_ ? std::string_view(window_ + at_, windowLength_ - at_)
                                   : std::string_view{};
    }
    void Skip(size_t count) { at_ += count < windowLength_ - at_ ? count : windowLength_ - at_; }

  private:
    int ReadByteSlow();
    // Makes the window hold the bytes from Tell() on; false at the end of the file.
    bool Refill();

    std::FILE* file_ = nullptr;
    bool inMemory_ = false;
    std::string memory_;
    std::vector<char> buffer_;
    std::int64_t size_ = 0;
    // The bytes of the file from windowStart_ on that are at hand.
    const char* window_ = nullptr;
    size_t windowLength_ = 0;
    std::int64_t windowStart_ = 0;
    size_t at_ = 0;
    // How much the next refill reads: small after a seek (a linked record is a few
    // kilobytes), doubling while the reads go on in order, up to the whole buffer.
    size_t nextReadSize_ = 0;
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
