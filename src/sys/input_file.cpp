#include "sys/input_file.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace vorlane::sys {

namespace {

// Closes the stream on every path of a read.
struct StreamCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// The whole content of an open stream, or false with errno set. The size found at the
// start only bounds the read: a file that shrinks meanwhile gives what is there, one
// that grows gives its first size bytes.
bool ReadWhole(std::FILE* file, std::string& out) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    if (size > InputFile::kLargestFile) {
        errno = EFBIG;
        return false;
    }
    out.resize(static_cast<size_t>(size));
    size_t got = 0;
    while (got < out.size()) {
        const size_t read = std::fread(out.data() + got, 1, out.size() - got, file);
        if (read == 0) {
            if (std::ferror(file) != 0) {
                return false;
            }
            break;
        }
        got += read;
    }
    out.resize(got);
    return true;
}

}  // namespace

bool InputFile::Open(const std::string& path) {
    Close();
    const Stream file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) {
        return false;
    }
    // The content is read in one go into memory of our own; the stream's buffer would
    // only copy it twice.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    auto content = std::make_shared<std::string>();
    if (!ReadWhole(file.get(), *content)) {
        return false;
    }
    Hold(std::move(content));
    return true;
}

bool InputFile::CanOpen(const std::string& path) {
    return Stream(std::fopen(path.c_str(), "rb")) != nullptr;
}

void InputFile::OpenBytes(std::string bytes) {
    Close();
    Hold(std::make_shared<const std::string>(std::move(bytes)));
}

void InputFile::Hold(std::shared_ptr<const std::string> content) {
    content_ = std::move(content);
    bytes_ = content_->data();
    size_ = content_->size();
    at_ = 0;
}

void InputFile::Close() {
    content_.reset();
    bytes_ = "";
    size_ = 0;
    at_ = 0;
}

bool InputFile::Seek(std::int64_t offset) {
    if (!IsOpen() || offset < 0 || offset > Size()) {
        return false;
    }
    at_ = static_cast<size_t>(offset);
    return true;
}

int InputFile::ReadByteSlow() {
    if (at_ >= size_) {
        return kEnd;
    }
    const auto byte = static_cast<unsigned char>(bytes_[at_]);
    if (byte == kDosEndOfFile) {
        return kEnd;
    }
    ++at_;
    if (byte == '\r' && at_ < size_ && bytes_[at_] == '\n') {
        ++at_;
        return '\n';
    }
    return byte;
}

}  // namespace vorlane::sys
