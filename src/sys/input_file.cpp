#include "sys/input_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/file_io.h"

namespace vorlane::sys {

namespace {

// Closes the stream on every path of a read.
struct StreamCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// Memory for the content of a file that is read, not filled before the read fills it:
// zeroing it first would touch every page twice.
class ContentMemory {
  public:
    explicit ContentMemory(size_t size) : data_(new (std::nothrow) char[size == 0 ? 1 : size]) {}
    ~ContentMemory() { delete[] data_; }
    ContentMemory(const ContentMemory&) = delete;
    ContentMemory& operator=(const ContentMemory&) = delete;

    char* data() const { return data_; }

  private:
    char* data_;
};

// The mapped inputs, for the bus-error handler: a file cut short under its mapping makes
// every access to a page it lost raise SIGBUS. The handler puts a page of zeros in the
// lost page's place and marks the mapping changed, so the access reads zeros and the run
// goes on. It may neither lock nor allocate, so the mappings sit in a fixed table of
// atomics; a mapping that finds no free place in it is not made (the file is read).
struct GuardedRange {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> changed{false};
};
constexpr int kGuardedRanges = 64;
GuardedRange g_guardedRanges[kGuardedRanges];
std::uintptr_t g_pageSize = 0;
struct sigaction g_earlierBusAction {};

// A bus error outside every mapping goes on as it would have without this handler.
void PassOnBusError(int signal, siginfo_t* info, void* context) {
    const struct sigaction& earlier = g_earlierBusAction;
    if (earlier.sa_handler != SIG_DFL && earlier.sa_handler != SIG_IGN) {
        if ((earlier.sa_flags & SA_SIGINFO) != 0) {
            earlier.sa_sigaction(signal, info, context);
        } else {
            earlier.sa_handler(signal);
        }
        return;
    }
    if (earlier.sa_handler == SIG_IGN && info->si_code <= 0) {
        return;  // sent by a program, and ignored before this handler was installed
    }
    // The default action, which stops the program (an ignored bus error of an access
    // would only fault again for ever): raised again, it arrives as this handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
    ::raise(SIGBUS);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    // Only a fault of an access has an address; a bus error sent by a program has none.
    const auto at = info->si_code > 0 ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
    for (GuardedRange& range : g_guardedRanges) {
        const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= range.end.load(std::memory_order_acquire)) {
            continue;
        }
        void* page = reinterpret_cast<void*>(at & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) !=
            MAP_FAILED) {
            range.changed.store(true, std::memory_order_release);
            return;
        }
        break;
    }
    PassOnBusError(signal, info, context);
}

// Installs the handler once in the process; false when it cannot be installed.
bool BusErrorHandlerInstalled() {
    static const bool installed = [] {
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (pageSize <= 0) {
            return false;
        }
        g_pageSize = static_cast<std::uintptr_t>(pageSize);
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &g_earlierBusAction) == 0;
    }();
    return installed;
}

GuardedRange* GuardRange(const char* data, size_t size) {
    for (GuardedRange& range : g_guardedRanges) {
        bool free = false;
        if (range.taken.compare_exchange_strong(free, true, std::memory_order_acq_rel)) {
            const auto begin = reinterpret_cast<std::uintptr_t>(data);
            range.changed.store(false, std::memory_order_relaxed);
            range.end.store(begin + size, std::memory_order_release);
            range.begin.store(begin, std::memory_order_release);
            return &range;
        }
    }
    return nullptr;
}

void ReleaseRange(GuardedRange& range) {
    range.begin.store(0, std::memory_order_release);
    range.end.store(0, std::memory_order_release);
    range.taken.store(false, std::memory_order_release);
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

// A regular file mapped read-only. A file rewritten in place to its old size again gives
// no bus error, only pages of new content, and a fault taken in a worker process is not
// seen by this one: so the file its path names is also compared with the one that was
// mapped (its size and time of change). A path that now names another file, or none,
// leaves the mapped one as it was: replaced or removed, its content stays.
class MappedContent {
  public:
    // The mapping of an open file of the given state and path, or nullptr when it cannot
    // be made. The descriptor may be closed once it is made.
    static std::shared_ptr<const MappedContent> Map(int descriptor, const struct stat& state,
                                                    const std::string& path) {
        const auto size = static_cast<size_t>(state.st_size);
        if (!BusErrorHandlerInstalled()) {
            return nullptr;
        }
        // Not populated: the pages are read as the scan reaches them, so a file larger
        // than the memory free is paged as it is read instead of being faulted in whole
        // before the first record.
        void* pages = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (pages == MAP_FAILED) {
            return nullptr;
        }
        GuardedRange* range = GuardRange(static_cast<const char*>(pages), size);
        if (range == nullptr) {
            ::munmap(pages, size);
            return nullptr;
        }
        return std::shared_ptr<const MappedContent>(
            new MappedContent(path, state, static_cast<const char*>(pages), *range));
    }
    ~MappedContent() {
        // Out of the table before the pages go, so that no later mapping at the same
        // address is taken for this one.
        ReleaseRange(range_);
        ::munmap(const_cast<char*>(data_), size_);
    }
    MappedContent(const MappedContent&) = delete;
    MappedContent& operator=(const MappedContent&) = delete;

    const char* data() const { return data_; }
    size_t size() const { return size_; }

    bool Changed() const {
        if (range_.changed.load(std::memory_order_acquire)) {
            return true;
        }
        struct stat now {};
        return ::stat(path_.c_str(), &now) == 0 && now.st_dev == mapped_.st_dev &&
               now.st_ino == mapped_.st_ino &&
               (now.st_size != mapped_.st_size || !SameTime(now.st_mtim, mapped_.st_mtim));
    }

  private:
    MappedContent(std::string path, const struct stat& state, const char* data, GuardedRange& range)
        : path_(std::move(path)),
          mapped_(state),
          data_(data),
          size_(static_cast<size_t>(state.st_size)),
          range_(range) {}

    std::string path_;
    struct stat mapped_;
    const char* data_;
    size_t size_;
    GuardedRange& range_;
};

namespace {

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
    // A named pipe with no writer would hold a plain open for ever.
    const int descriptor = OpenWithoutWaiting(path);
    if (descriptor < 0) {
        return false;
    }
    struct stat state {};
    if (::fstat(descriptor, &state) == 0 && S_ISREG(state.st_mode)) {
        if (state.st_size > 0) {
            if (auto content = MappedContent::Map(descriptor, state, path)) {
                ::close(descriptor);
                const MappedContent* mapping = content.get();
                Hold(std::move(content), mapping->data(), mapping->size());
                mapped_ = mapping;
                return true;
            }
        }
    }
    // Not a file that can be mapped: it is read whole. The stream's buffer would only
    // copy the content twice.
    const Stream file(::fdopen(descriptor, "rb"));
    if (file == nullptr) {
        const int fault = errno;
        ::close(descriptor);
        errno = fault;
        return false;
    }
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

bool InputFile::ChangedWhileOpen() const {
    return mapped_ != nullptr && mapped_->Changed();
}

bool InputFile::CanOpen(const std::string& path) {
    const int descriptor = OpenWithoutWaiting(path);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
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
    mapped_ = nullptr;
    bytes_ = bytes;
    size_ = size;
    at_ = 0;
    aheadTo_ = 0;
}

void InputFile::Close() {
    content_.reset();
    mapped_ = nullptr;
    bytes_ = "";
    size_ = 0;
    at_ = 0;
    aheadTo_ = 0;
}

bool InputFile::Seek(std::int64_t offset) {
    if (!IsOpen() || offset < 0 || offset > Size()) {
        return false;
    }
    const auto to = static_cast<size_t>(offset);
    // Onward within what was asked for ahead, the rest of it need not be asked for again.
    if (to < at_ || to > aheadTo_) {
        aheadTo_ = 0;
    }
    at_ = to;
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
