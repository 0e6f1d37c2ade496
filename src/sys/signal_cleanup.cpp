#include "sys/signal_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "sys/output_file.h"
#include "sys/work_folder.h"

namespace vorlane::sys {

namespace {

bool IgnoredAtStart(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void InstallSignalCleanup() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    bool any = false;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A blocked signal is never discarded, even when ignored: blocking an ignored
        // one would let the clean-up thread take it and stop the run.
        if (!IgnoredAtStart(signal)) {
            sigaddset(&stopSignals, signal);
            any = true;
        }
    }
    if (!any || pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr) != 0) {
        return;
    }
    std::thread([stopSignals] {
        int signal = 0;
        if (sigwait(&stopSignals, &signal) == 0) {
            RemoveOutputsForExit();
            RemoveWorkFolder();
            _exit(128 + signal);
        }
    }).detach();
}

void OpenStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1) {
            const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
}

}  // namespace vorlane::sys
