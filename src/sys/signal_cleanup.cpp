#include "sys/signal_cleanup.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "sys/work_folder.h"

namespace vorlane::sys {

void InstallSignalCleanup() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    if (pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr) != 0) {
        return;
    }
    std::thread([stopSignals] {
        int signal = 0;
        if (sigwait(&stopSignals, &signal) == 0) {
            RemoveWorkFolder();
            _exit(128 + signal);
        }
    }).detach();
}

}  // namespace vorlane::sys
