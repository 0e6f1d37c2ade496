#pragma once

// Limits the size of the files this process writes for one test, as a full disk would cut
// a write short: a write past the limit fails (with EFBIG) instead of stopping the
// process, and the old limit comes back with the scope.

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace vorlane::testing {

class FileSizeLimitScope {
  public:
    explicit FileSizeLimitScope(std::uint64_t bytes) {
        ok_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimitScope() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimitScope(const FileSizeLimitScope&) = delete;
    FileSizeLimitScope& operator=(const FileSizeLimitScope&) = delete;

    // Whether the limit is in force.
    bool ok() const { return ok_; }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

}  // namespace vorlane::testing
