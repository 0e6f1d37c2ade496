/*
 * Moves block writes to one background thread through a small ring of jobs. Queue adds a job, Loop
 * takes it out and writes it with the lock released, and Done records the result, frees the block
 * and wakes the waiters. One mutex guards the ring, the counters, the free list and the first
 * failure. One condition variable serves waits for different conditions, which is why it is
 * signalled with notify_all.
 */
#include "sys/block_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace vorlane::sys {

BlockWriter::~BlockWriter() {
    Drain();
}

char* BlockWriter::TakeBlock() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (char* block = free_; block != nullptr) {
            std::memcpy(&free_, block, sizeof free_);
            return block;
        }
    }
    // A free block holds the next one's address in its first bytes, so none may be smaller than a
    // pointer: for blockBytes_ 3 and 8-byte pointers, 8 bytes are allocated.
    return new (std::nothrow) char[std::max(blockBytes_, sizeof(char*))];
}

// The caller must hold mutex_.
void BlockWriter::PushFree(char* block) {
    std::memcpy(block, &free_, sizeof free_);
    free_ = block;
}

void BlockWriter::GiveBack(char* block) {
    if (block == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    PushFree(block);
}

int BlockWriter::Write(const Job& job) {
    if (job.room != nullptr) {
        job.room->Before(job.descriptor, job.at + job.count);
    }
    size_t done = 0;
    while (done < job.count) {
        const ssize_t n = ::pwrite(job.descriptor, job.block + done, job.count - done,
                                   static_cast<off_t>(job.at + done));
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes sets no errno and could repeat for ever, so it ends as EIO.
        return n < 0 ? errno : EIO;
    }
    return 0;
}

void BlockWriter::Done(const Job& job, int error) {
    if (error != 0 && failure_.error == 0) {
        failure_ = {error, job.tag};
    }
    PushFree(job.block);
    --inFlight_;
    changed_.notify_all();
}

void BlockWriter::Queue(int descriptor, uint64_t at, char* block, size_t count, RoomAhead* room,
                        int tag) {
    const Job job{descriptor, at, block, count, room, tag};
    std::unique_lock<std::mutex> lock(mutex_);
    if (failure_.error != 0) {
        PushFree(block);
        return;
    }
    if (!running_) {
        // The thread takes the caller's signal mask: the stop signals stay with the thread
        // that waits for them.
        running_ = ::pthread_create(&thread_, nullptr, &BlockWriter::Run, this) == 0;
        // The new thread cannot read stop_ before this line, since Loop first needs mutex_, still
        // held here.
        stop_ = false;
    }
    if (!running_) {
        ++inFlight_;
        lock.unlock();
        const int error = Write(job);
        lock.lock();
        Done(job, error);
        return;
    }
    changed_.wait(lock, [this] { return inFlight_ < kMostInFlight; });
    // The wait leaves at most one job queued, so the slot is free: first_ 1 and queued_ 1 give
    // slot 0.
    jobs_[(first_ + queued_) % kMostInFlight] = job;
    ++queued_;
    ++inFlight_;
    changed_.notify_all();
}

void* BlockWriter::Run(void* writer) {
    static_cast<BlockWriter*>(writer)->Loop();
    return nullptr;
}

void BlockWriter::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || queued_ > 0; });
        // stop_ ends the thread only when the ring is empty.
        if (queued_ == 0) {
            return;
        }
        const Job job = jobs_[first_];
        first_ = (first_ + 1) % kMostInFlight;
        --queued_;
        // Jobs queued before a failure still pass through Done, or their blocks would be lost and
        // inFlight_ would never reach 0.
        const bool skip = failure_.error != 0;
        lock.unlock();
        const int error = skip ? 0 : Write(job);
        lock.lock();
        Done(job, error);
    }
}

void BlockWriter::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return inFlight_ == 0; });
}

void BlockWriter::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return inFlight_ == 0; });
    if (running_) {
        stop_ = true;
        changed_.notify_all();
        // The thread needs the mutex to see stop_; joining with it held would deadlock.
        lock.unlock();
        ::pthread_join(thread_, nullptr);
        lock.lock();
        running_ = false;
        stop_ = false;
    }
    while (char* block = free_) {
        std::memcpy(&free_, block, sizeof free_);
        delete[] block;
    }
}

BlockWriter::Failure BlockWriter::failure() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

}  // namespace vorlane::sys
