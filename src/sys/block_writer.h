// Blocks of files that grow by appends, written by a thread of their own while the
// caller goes on: the link index's work files, tens of megabytes a scan. Their writes
// are most of the system's time in the serial part of a scan on many processors; on
// another processor they cost that part nothing. On one processor they cost what they
// cost written in place.
#pragma once

#include <pthread.h>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "sys/room_ahead.h"

namespace vorlane::sys {

class BlockWriter {
  public:
    // Blocks queued or being written at most; a block queued beyond them waits for one to
    // be written, so that the memory of a scan's blocks stays a few of them.
    static constexpr size_t kMostInFlight = 2;

    // Every block is of blockBytes.
    explicit BlockWriter(size_t blockBytes) : blockBytes_(blockBytes) {}
    // Waits for the blocks queued.
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    size_t blockBytes() const { return blockBytes_; }
    // A block: one written already, or a new one; null when the system gives no memory
    // for it.
    char* TakeBlock();
    // Gives back a block taken and not queued.
    void GiveBack(char* block);
    // Queues the first count bytes of block to be written at offset at of the file open
    // as descriptor; the block is free again once written. room, when given, is asked for
    // the room of the write first (by the writer: the caller leaves it alone until Wait).
    // tag names the file in failure(). Without a thread of its own (the system gives
    // none) the bytes are written here.
    void Queue(int descriptor, uint64_t at, char* block, size_t count, RoomAhead* room, int tag);
    // Waits until every block queued has been written.
    void Wait();
    // Wait, then ends the thread and frees the blocks not taken: a fork that follows
    // copies no thread of this writer. A later Queue starts a new one.
    void Drain();

    // The first write that failed: its errno and its tag; error 0 while none has. After
    // a failure the blocks queued are not written.
    struct Failure {
        int error = 0;
        int tag = 0;
    };
    Failure failure();

  private:
    struct Job {
        int descriptor = -1;
        uint64_t at = 0;
        char* block = nullptr;
        size_t count = 0;
        RoomAhead* room = nullptr;
        int tag = 0;
    };
    static void* Run(void* writer);
    void Loop();
    // 0, or the errno of the failed write.
    static int Write(const Job& job);
    void Done(const Job& job, int error);

    const size_t blockBytes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // The jobs queued, in order: inFlight_ from first_ on (one may be being written).
    std::array<Job, kMostInFlight> jobs_;
    size_t first_ = 0;
    size_t queued_ = 0;
    size_t inFlight_ = 0;  // queued or being written
    bool running_ = false;
    bool stop_ = false;
    pthread_t thread_{};
    // The blocks not taken, each holding the next one's address at its start: giving one
    // back allocates nothing (the writer's thread cannot fail for want of memory, nor can
    // a destructor).
    char* free_ = nullptr;
    void PushFree(char* block);
    Failure failure_;
};

}  // namespace vorlane::sys
