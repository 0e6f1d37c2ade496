// The files a run writes, made durable as they grow by a thread of their own.
//
// A sync asks the disk to hold for good everything written to it so far, and a disk
// with a cache of its own (the disk of a virtual machine, most drives) takes in writes
// far faster than it makes them durable: the sync that each file's rename waits for at
// the end of a run (OutputFile::Finish) then waited for the disk to make the whole run's
// hundreds of megabytes durable, longer than the part of the run that wrote them. Synced
// every few megabytes while the run goes on, a file leaves the end's sync only the bytes
// of the last few milliseconds. No sync is left out: the end's still comes before each
// rename.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace vorlane::sys {

class OutputFile;

class SyncBehind {
  public:
    struct Options {
        // A file is synced again once it has grown by this many bytes since its last sync
        // (0: each time it is looked at).
        std::uint64_t everyBytes = std::uint64_t{8} << 20;
        // How often the files are looked at.
        std::chrono::milliseconds every{5};
        // For the tests of a sync that fails: called in place of fdatasync, errno set
        // where it gives -1.
        std::function<int(int descriptor)> sync;
    };

    SyncBehind() = default;
    explicit SyncBehind(Options options) : options_(std::move(options)) {}
    // Stop.
    ~SyncBehind();
    SyncBehind(const SyncBehind&) = delete;
    SyncBehind& operator=(const SyncBehind&) = delete;

    // Starts syncing the files (after any started before are stopped). Null entries and
    // files that are devices or pipes are left out, and so is a file that cannot be
    // opened again (its end's sync does all). Each is synced through a descriptor of its
    // own, so that a write error those syncs meet is told by the file's own sync at its
    // end as well. Without a thread (the system gives none) nothing is synced here.
    void Start(std::span<OutputFile* const> files);
    // Waits for a sync under way and ends the thread; the first failure a file's syncs
    // met is kept by the file as a failed write, which its Finish tells. Before the files
    // are finished.
    void Stop();

    // The syncs made so far (for the tests).
    int syncs();

  private:
    struct Watched {
        OutputFile* file;
        int descriptor;
        std::uint64_t synced;  // the file's size at its last sync
        int error;             // of its first sync that failed; 0: none has
        bool unsyncable;       // its file system takes no sync
    };

    static void* Run(void* self);
    void Loop();
    int Sync(int descriptor) const;

    Options options_;
    std::vector<Watched> watched_;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stop_ = false;
    bool running_ = false;
    int syncs_ = 0;
    pthread_t thread_{};
};

}  // namespace vorlane::sys
