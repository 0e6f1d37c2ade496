#include "sys/signal_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "sys/output_file.h"
#include "sys/work_folder.h"

namespace vorlane::sys {

namespace {

bool IgnoredAtStart(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

IoResult InstallSignalCleanup() {
    static bool installed = false;
    if (installed) {
        return IoResult::Ok();
    }
    ::signal(SIGPIPE, SIG_IGN);
    static sigset_t stopSignals;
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
        installed = true;
        return IoResult::Ok();
    }
    // A thread made without the exceptions of std::thread: one that cannot be had (a
    // limit on the user's processes, no memory) is told, not a crash.
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error == 0) {
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        pthread_t thread;
        error = pthread_create(
            &thread, &attributes,
            [](void*) -> void* {
                int signal = 0;
                if (sigwait(&stopSignals, &signal) == 0) {
                    // Whatever the clean-up meets (no memory left), the program ends as
                    // the signal asks.
                    try {
                        RemoveOutputsForExit();
                        RemoveWorkFolder();
                    } catch (...) {
                    }
                    _exit(128 + signal);
                }
                return nullptr;
            },
            nullptr);
        pthread_attr_destroy(&attributes);
    }
    if (error != 0) {
        // Without the thread the signals would stay blocked and never stop the run.
        pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
        return IoResult::Failure(
            u"Не удалось запустить программу: система не дала ей потока для уборки при "
            u"остановке (" +
            (error == EAGAIN ? std::u16string(u"не хватает ресурсов или достигнут предел числа "
                                              u"процессов пользователя")
                             : DescribeSystemError(error)) +
            u"). Ничего не записано.");
    }
    installed = true;
    return IoResult::Ok();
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
