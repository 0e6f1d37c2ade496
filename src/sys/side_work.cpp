#include "sys/side_work.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <utility>

namespace vorlane::sys {

namespace {

// The status of a work that handed its outcome back whole.
constexpr int kHandedBack = 0;
constexpr int kNotHandedBack = 1;
// The longest outcome handed back, within the room of every pipe.
constexpr size_t kMostOutcome = size_t{PIPE_BUF} * 8;

bool WriteAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Reads what the pipe holds, with nothing more to come: false when it is not an outcome
// whole (its length, then its bytes).
bool ReadOutcome(int fd, std::string& outcome) {
    std::string bytes;
    char block[4096];
    while (true) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        bytes.append(block, static_cast<size_t>(n));
    }
    std::uint64_t length = 0;
    if (bytes.size() < sizeof length) {
        return false;
    }
    bytes.copy(reinterpret_cast<char*>(&length), sizeof length);
    if (bytes.size() - sizeof length != length) {
        return false;
    }
    outcome = bytes.substr(sizeof length);
    return true;
}

}  // namespace

SideWork::~SideWork() {
    Stop();
}

void SideWork::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
}

void SideWork::Start(Work work, bool inProcess) {
    Stop();
    work_ = std::move(work);
    done_ = false;
    ranAside_ = false;
    outcome_.clear();
    int ends[2] = {-1, -1};
    // The outcome is read once the process has ended, without a wait for the pipe's
    // end: the processes forked after this one hold a copy of it. It stays below the
    // pipe's room.
    if (inProcess || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        outcome_ = work_();
        done_ = true;
        return;
    }
    const pid_t caller = ::getpid();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        outcome_ = work_();
        done_ = true;
        return;
    }
    if (pid == 0) {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != caller) {
            ::_exit(kNotHandedBack);
        }
        ::close(ends[0]);
        // Nothing it throws may unwind past here, into the caller's frames copied into
        // this process: the caller does the work again.
        int status = kNotHandedBack;
        try {
            const std::string outcome = work_();
            const std::uint64_t length = outcome.size();
            std::string message(reinterpret_cast<const char*>(&length), sizeof length);
            message += outcome;
            if (message.size() <= kMostOutcome &&
                WriteAll(ends[1], message.data(), message.size())) {
                status = kHandedBack;
            }
        } catch (...) {
        }
        ::_exit(status);
    }
    ::close(ends[1]);
    pid_ = pid;
    pipe_ = ends[0];
    ranAside_ = true;
}

std::string SideWork::Finish() {
    if (done_ || !work_) {
        return outcome_;
    }
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    const bool handedBack = got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == kHandedBack &&
                            ReadOutcome(pipe_, outcome_);
    ::close(pipe_);
    pipe_ = -1;
    if (!handedBack) {
        outcome_ = work_();
    }
    done_ = true;
    return outcome_;
}

}  // namespace vorlane::sys
