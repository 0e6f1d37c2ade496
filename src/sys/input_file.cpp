#include "sys/input_file.h"

#include <algorithm>

#include <utility>

namespace vorlane::sys {

namespace {
constexpr size_t kRandomReadSize = 4096;
}  // namespace
namespace {

// Large enough that a scan of a big file costs few system calls.
constexpr size_t kBufferSize = 1 << 16;

}  // namespace

InputFile::~InputFile() {
    Close();
}

bool InputFile::Open(const std::string& path) {
    Close();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // Our own buffer does the buffering; the stream's would only copy twice.
    std::setvbuf(file, nullptr, _IONBF, 0);
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return false;
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    file_ = file;
    size_ = size;
    buffer_.resize(kBufferSize);
    return true;
}

void InputFile::OpenBytes(std::string bytes) {
    Close();
    memory_ = std::move(bytes);
    inMemory_ = true;
    size_ = static_cast<std::int64_t>(memory_.size());
    window_ = memory_.data();
    windowLength_ = memory_.size();
}

void InputFile::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    inMemory_ = false;
    memory_.clear();
    buffer_.clear();
    buffer_.shrink_to_fit();
    size_ = 0;
    window_ = nullptr;
    windowLength_ = 0;
    windowStart_ = 0;
    at_ = 0;
}

bool InputFile::Seek(std::int64_t offset) {
    if (!IsOpen() || offset < 0 || offset > size_) {
        return false;
    }
    if (inMemory_ || (offset >= windowStart_ &&
                      offset <= windowStart_ + static_cast<std::int64_t>(windowLength_))) {
        at_ = static_cast<size_t>(offset - windowStart_);
        return true;
    }
    windowStart_ = offset;
    windowLength_ = 0;
    at_ = 0;
    nextReadSize_ = kRandomReadSize;
    return true;
}

bool InputFile::Refill() {
    if (inMemory_ || file_ == nullptr) {
        return false;
    }
    const std::int64_t position = Tell();
    if (position >= size_) {
        return false;
    }
    if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0) {
        return false;
    }
    const size_t wanted =
        nextReadSize_ == 0 ? buffer_.size() : std::min(nextReadSize_, buffer_.size());
    nextReadSize_ = std::min(wanted * 2, buffer_.size());
    const size_t got = std::fread(buffer_.data(), 1, wanted, file_);
    window_ = buffer_.data();
    windowStart_ = position;
    windowLength_ = got;
    at_ = 0;
    return got > 0;
}

int InputFile::ReadByteSlow() {
    if (at_ >= windowLength_ && !Refill()) {
        return kEnd;
    }
    const auto byte = static_cast<unsigned char>(window_[at_]);
    if (byte == kDosEndOfFile) {
        return kEnd;
    }
    ++at_;
    if (byte == '\r') {
        if (at_ >= windowLength_) {
            Refill();
        }
        if (at_ < windowLength_ && window_[at_] == '\n') {
            ++at_;
            return '\n';
        }
    }
    return byte;
}

}  // namespace vorlane::sys
