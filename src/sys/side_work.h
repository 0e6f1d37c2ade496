// One piece of work done in a process of its own beside the caller, which goes on with
// its own and takes the work's outcome later: the link index's work files, written while
// the output pass renders. The process is a fork of the caller, so the work reads a copy
// of what the caller held when it began, and changes nothing the caller sees. It outlives
// no caller, ends with _exit (nothing of the caller's is finished or removed by it), and
// hands back only its outcome. Where no process can be had, or the process ends without
// handing it back (killed), the caller does the work itself: the outcome is always the
// work's.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace vorlane::sys {

class SideWork {
  public:
    // What the work gives back: empty when it succeeded, else why it failed.
    using Work = std::function<std::string()>;

    SideWork() = default;
    // A process still working is stopped and waited for.
    ~SideWork();
    SideWork(const SideWork&) = delete;
    SideWork& operator=(const SideWork&) = delete;

    // Begins work in a process of its own (here, now, when none can be had, or when
    // inProcess says so).
    void Start(Work work, bool inProcess = false);
    // Waits for the work's end and gives back its outcome (empty: it succeeded, or none
    // was started).
    std::string Finish();
    // Whether the work ran in a process of its own (for the tests).
    bool ranAside() const { return ranAside_; }

  private:
    void Stop();

    Work work_;
    pid_t pid_ = -1;
    int pipe_ = -1;  // the outcome's way back
    bool done_ = false;
    bool ranAside_ = false;
    std::string outcome_;
};

}  // namespace vorlane::sys
