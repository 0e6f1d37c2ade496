#include "sys/input_file.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace vorlane::sys {

namespace {

// Closes the stream on every path of a read.
struct StreamCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// Memory for the content, not filled before the read fills it: zeroing the pages first
// would touch every one of them twice. A large file goes to pages of its own, which the
// system may back with huge pages, so that the read takes few page faults.
class ContentMemory {
  public:
    explicit ContentMemory(size_t size) : size_(size) {
        if (size >= kOwnPagesFrom) {
            void* pages =
                ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
                ::madvise(pages, size, MADV_HUGEPAGE);
#endif
                data_ = static_cast<char*>(pages);
                mapped_ = true;
                return;
            }
        }
        data_ = new (std::nothrow) char[size == 0 ? 1 : size];
    }
    ~ContentMemory() {
        if (mapped_) {
            ::munmap(data_, size_);
        } else {
            delete[] data_;
        }
    }
    ContentMemory(const ContentMemory&) = delete;
    ContentMemory& operator=(const ContentMemory&) = delete;

    char* data() const {
        return data_;
    }

  private:
    static constexpr size_t kOwnPagesFrom = size_t{4} << 20;
    char* data_ = nullptr;
    size_t size_;
    bool mapped_ = false;
};

// The whole content of an open stream, or false with errno set. The size found at the
// start only bounds the read: a file that shrinks meanwhile gives what is there, one
// that grows gives its first size bytes.
bool ReadWhole(std::FILE* file, std::shared_ptr<const ContentMemory>& memory, size_t& got) {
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
    auto content = std::make_shared<ContentMemory>(static_cast<size_t>(size));
    if (content->data() == nullptr) {
        errno = ENOMEM;
        return false;
    }
    got = 0;
    while (got < static_cast<size_t>(size)) {
        const size_t read =
            std::fread(content->data() + got, 1, static_cast<size_t>(size) - got, file);
        if (read == 0) {
            if (std::ferror(file) != 0) {
                return false;
            }
            break;
        }
        got += read;
    }
    memory = std::move(content);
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
    std::shared_ptr<const ContentMemory> memory;
    size_t size = 0;
    if (!ReadWhole(file.get(), memory, size)) {
        return false;
    }
    const char* bytes = memory->data();
    Hold(std::move(memory), bytes, size);
    return true;
}

bool InputFile::CanOpen(const std::string& path) {
    return Stream(std::fopen(path.c_str(), "rb")) != nullptr;
}

void InputFile::OpenBytes(std::string bytes) {
    Close();
    auto content = std::make_shared<const std::string>(std::move(bytes));
    const char* data = content->data();
    const size_t size = content->size();
    Hold(std::move(content), data, size);
}

void InputFile::Hold(std::shared_ptr<const void> content, const char* bytes, size_t size) {
    content_ = std::move(content);
    bytes_ = bytes;
    size_ = size;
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
