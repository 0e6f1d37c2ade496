/*
 * Opens a second descriptor for each output file and has one thread sync those that have grown
 * enough. Start fills watched_ before the thread exists and Stop reads it only after the join, so
 * the list needs no lock; the mutex covers stop_ and syncs_ alone. Errors wait in watched_ until
 * Stop hands them to the files.
 */
#include "sys/sync_behind.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "sys/output_file.h"

namespace vorlane::sys {

SyncBehind::~SyncBehind() {
    Stop();
}

void SyncBehind::Start(std::span<OutputFile* const> files) {
    Stop();
    for (OutputFile* file : files) {
        if (file == nullptr) {
            continue;
        }
        const int descriptor = file->OpenAgain();
        if (descriptor >= 0) {
            watched_.push_back({file, descriptor, 0, 0, false});
        }
    }
    if (watched_.empty()) {
        return;
    }
    stop_ = false;
    // The thread takes the caller's signal mask: the stop signals stay with the thread
    // that waits for them.
    running_ = ::pthread_create(&thread_, nullptr, &SyncBehind::Run, this) == 0;
}

void SyncBehind::Stop() {
    if (running_) {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        stopping_.notify_all();
        ::pthread_join(thread_, nullptr);
        running_ = false;
    }
    // Runs even when no thread was created, since Start has opened the descriptors by then.
    for (const Watched& watched : watched_) {
        if (watched.error != 0) {
            watched.file->KeepSyncFailure(watched.error);
        }
        ::close(watched.descriptor);
    }
    watched_.clear();
}

int SyncBehind::syncs() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return syncs_;
}

void* SyncBehind::Run(void* self) {
    static_cast<SyncBehind*>(self)->Loop();
    return nullptr;
}

int SyncBehind::Sync(int descriptor) const {
    int result = 0;
    do {
        result = options_.sync ? options_.sync(descriptor) : ::fdatasync(descriptor);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

void SyncBehind::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_.wait_for(lock, options_.every, [this] { return stop_; })) {
        // The disk is waited for without the lock, so syncs() does not block meanwhile. stop_ is
        // looked at only between passes: a pass once begun goes through all the files.
        lock.unlock();
        int synced = 0;
        for (Watched& watched : watched_) {
            struct stat st {};
            if (watched.error != 0 || watched.unsyncable || ::fstat(watched.descriptor, &st) != 0 ||
                static_cast<std::uint64_t>(st.st_size) < watched.synced + options_.everyBytes) {
                continue;
            }
            const int error = Sync(watched.descriptor);
            if (error == EINVAL || error == EROFS) {
                // A file that takes no sync: its end's sync tells what it has to.
                watched.unsyncable = true;
            } else if (error != 0) {
                watched.error = error;
            } else {
                // The size read before the sync, so bytes written during it still count as new.
                // With the default 8 MiB, a file synced at 9 MiB is due again at 17 MiB.
                watched.synced = static_cast<std::uint64_t>(st.st_size);
                ++synced;
            }
        }
        lock.lock();
        syncs_ += synced;
    }
}

}  // namespace vorlane::sys
