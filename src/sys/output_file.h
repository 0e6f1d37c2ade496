// The files a run writes for the user (batch mode's protocol and output file): each is
// written under a temporary name in its target's folder, and the run's files are put in
// their targets' places together only when the run has succeeded, so that a run that
// fails, or is stopped by a signal, leaves the earlier files of those names exactly as
// they were.
//
// Also how the program tells that two names are one file: an output must never be
// the input, the settings file or the other output, whichever way it is named (a
// "./" path, a symbolic link, a hard link).
#pragma once

#include <sys/types.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "sys/file_io.h"

namespace vorlane::sys {

// What a name stands for: the file (device and inode) where one exists, otherwise the
// path it would be created at, symbolic links followed, as an absolute path.
struct FileIdentity {
    bool exists = false;
    bool device = false;  // a device or a pipe: written in place, never replaced
    dev_t deviceNumber = 0;
    ino_t inode = 0;
    std::string path;  // the resolved path (also kept for a file that exists)
};

FileIdentity IdentifyFile(const std::string& path);
// Two devices or pipes are never the same file: writing both to /dev/null destroys
// nothing.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

struct CommitHooks;

class OutputFile {
  public:
    // How Write puts the bytes of a file on disk; a device or a pipe is written as it
    // stands either way.
    // Either way the bytes are gathered in a block of kBlockBytes of the file's own.
    enum class Writing {
        // Each block straight from memory to the disk, past the page cache, where the file
        // system allows it; else as kBehind.
        kDirect,
        // Through the page cache, put on disk kWrittenBehindBytes at a time behind the
        // writes, and what is on disk leaves the page cache.
        kBehind,
    };

    explicit OutputFile(Writing writing = Writing::kDirect) : writing_(writing) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file not committed is removed; the target stays as it was.
    ~OutputFile();

    // Makes the temporary file ".NAME.vorlane-PID-N" beside the target that path names
    // (a symbolic link is followed: the file it names is the one replaced), after
    // removing the temporary files of NAME that runs killed outright left there (see
    // RemoveStaleTemporaries). Refuses a target that is a folder or that the user may
    // not write. Nothing of the target is touched.
    IoResult Create(const std::string& path);
    // Appends bytes; the first failure is kept and every later write does nothing.
    // A file (not a device or a pipe) is put on disk as it grows (see Writing): a protocol
    // of hundreds of megabytes then goes through the same few megabytes of memory, not
    // through fresh pages of the page cache that the system must first clear, which cost
    // about as much as the run itself.
    IoResult Write(std::string_view bytes);
    // Write of the text in UTF-16LE.
    IoResult WriteUtf16Le(std::u16string_view text);
    // Write and WriteUtf16Le for a writer that writes piece after piece: whether the file
    // has not failed, failure() saying why when it has. Most pieces only join the block,
    // here, with no result copied for them.
    bool Add(std::string_view bytes) {
        if (failure_.ok() && stream_ != nullptr && block_ != nullptr && !bytes.empty() &&
            bytes.size() < kBlockBytes - blockUsed_) {
            std::memcpy(block_.get() + blockUsed_, bytes.data(), bytes.size());
            blockUsed_ += bytes.size();
            return true;
        }
        return Write(bytes).ok();
    }
    bool AddUtf16Le(std::u16string_view text) {
        if constexpr (std::endian::native == std::endian::little) {
            // The units are held in the order the file wants.
            return Add(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2));
        }
        return WriteUtf16Le(text).ok();
    }
    // For a writer that composes UTF-16LE text where the file gathers it, with no copy:
    // the room left in the block, in units, which AddedUtf16Le then counts as written.
    // Empty when there is none (no block, a failure, a block that is full or holds an odd
    // byte count, a machine whose units are not held in the file's order): Add serves.
    std::span<char16_t> RoomUtf16Le() {
        if (std::endian::native != std::endian::little || !failure_.ok() || stream_ == nullptr ||
            block_ == nullptr || blockUsed_ % 2 != 0) {
            return {};
        }
        return {reinterpret_cast<char16_t*>(block_.get() + blockUsed_),
                (kBlockBytes - blockUsed_) / 2};
    }
    // The first units of RoomUtf16Le, written there, join the block.
    void AddedUtf16Le(size_t units) { blockUsed_ += units * 2; }
    const IoResult& failure() const { return failure_; }
    static constexpr std::uint64_t kWrittenBehindBytes = std::uint64_t{8} << 20;
    // A huge page of memory (see StartBlockWrites).
    static constexpr size_t kBlockBytes = size_t{2} << 20;
    // For writers that put pieces of the file at their places, several processes at once:
    // what was appended so far goes to the file, and end := its size. false for a device
    // or a pipe, which is written in sequence only, or after a failure.
    bool BeginPlacedWrites(std::uint64_t& end);
    // Writes bytes at offset at, after BeginPlacedWrites, without moving the place of the
    // appends; a failure is kept as Write keeps it.
    IoResult WriteAt(std::uint64_t at, std::string_view bytes);
    // Appends go on from end, after the pieces placed.
    IoResult EndPlacedWrites(std::uint64_t end);
    // Flushes the file to disk and closes it: the last step that can fail for want of
    // room. A run with several outputs finishes them all before it commits any.
    IoResult Finish();
    // CommitOutputs of this file alone.
    IoResult Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

  private:
    friend struct OutputCommit;
    friend class SyncBehind;

    // For SyncBehind: a descriptor of the temporary file of its own (an open file of its
    // own, not a copy of this one's), -1 for a device or a pipe or when none can be had.
    int OpenAgain() const;
    // A sync behind the writes that failed with error: kept as a failed write is.
    void KeepSyncFailure(int error);

    void SettleWritten();
    // Starts the writeback of from..to (none when empty), waits for that of
    // settleFrom..settleTo (started before) and drops its pages; false when the file
    // system could not (a write error it reports is kept as a failed write).
    bool WriteBehind(std::uint64_t from, std::uint64_t to, std::uint64_t settleFrom,
                     std::uint64_t settleTo);
    void StartBlockWrites(int fd);
    void EndDirectWrites();
    bool WriteBlock();
    bool EndBlockWrites();

    struct FreeBlock {
        void operator()(char* block) const;
    };

    friend IoResult CommitOutputs(std::span<OutputFile* const> files, const CommitHooks& hooks);

    std::string path_;    // as the user gave it, for the messages
    std::string target_;  // the file replaced at the commit
    std::string temp_;    // empty: nothing to remove
    std::FILE* stream_ = nullptr;
    bool direct_ = false;  // a device or a pipe: written in place, never renamed over
    // Bytes written, how many of them are on their way to disk, and how many are on disk
    // and out of the page cache; a file system that cannot say when its pages are on
    // disk keeps them all.
    std::uint64_t written_ = 0;
    std::uint64_t started_ = 0;
    std::uint64_t settled_ = 0;
    bool writesBehind_ = false;
    // The pieces this process placed (WriteAt) that are on their way to disk and still in
    // the page cache, the oldest first, and their bytes.
    std::deque<std::pair<std::uint64_t, std::uint64_t>> placedOnTheirWay_;
    std::uint64_t placedBytesOnTheirWay_ = 0;
    Writing writing_;
    // The bytes gathered for the next write, aligned as a disk wants them for direct I/O,
    // and how many it holds; null when no memory was given for it (the stream's buffer
    // then serves).
    std::unique_ptr<char[], FreeBlock> block_;
    size_t blockUsed_ = 0;
    bool finished_ = false;
    IoResult failure_ = IoResult::Ok();
};

// For the tests of a commit that is stopped or fails on the way.
struct CommitHooks {
    // Called after the first of several renames, with the others still to come.
    std::function<void()> betweenRenames;
    // How long to wait for another run that is putting files in place in one of the
    // targets' folders.
    std::chrono::milliseconds lockWait{60000};
};

// Finishes the files and puts each in its target's place, all of them or none: when a
// file cannot be finished, or a rename fails (its target became a folder meanwhile...),
// the targets renamed already get their earlier files back, kept until then under a
// temporary name, and the failure is told. A stop signal that arrives during the commit
// waits for it, and the commit then puts the earlier files back too: the run ends with
// every earlier file as it was, and this call does not return. Runs of the program that
// put files in place in the same folder take turns (a lock on the folder), so two runs
// on the same outputs never leave a pair mixed of both; a run that finds a folder taken
// for longer than hooks.lockWait gives up with a message. Devices and pipes, written in
// place, take no part.
IoResult CommitOutputs(std::span<OutputFile* const> files, const CommitHooks& hooks = {});

// Removes, from the folder of the target that path names, the temporary files of that
// name (".NAME.vorlane-PID-N") that a run left when it was killed outright: only regular
// files of the user's own (never a link, whatever it names), whose process is gone.
void RemoveStaleTemporaries(const std::string& target);

// Removes every temporary file not committed yet, and keeps any new one from being
// made or committed: for the clean-up of a run stopped by a signal, just before the
// program ends. A commit under way finishes first (putting the earlier files back).
// Runs as ordinary code (the signal thread), never in a signal handler.
void RemoveOutputsForExit();

// Whether RemoveOutputsForExit has been called: the program is ending on a stop signal.
bool StopRequested();

}  // namespace vorlane::sys
