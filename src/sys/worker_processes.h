// Numbered chunks of work done by several worker processes, their results handed back
// in chunk order.
//
// Each worker is a fork of the caller, so it works on its own copy of everything the
// caller holds (the record shown, the settings in force, the card being built...): what
// one worker changes no other worker and not the caller ever sees. Chunk c goes to
// worker c % workers; a worker does its chunks in ascending order and writes each result
// to a file that has no name (a memory file, or a nameless file in the run's private
// work folder where the system has none), then tells the caller over a socket. The
// caller takes the results in chunk order, one at a time, so that no more than one
// result is held in its memory, and a worker may be only a few chunks ahead of the
// caller (it writes its results in turn into lead + 1 files), so that the results
// waiting stay few. Nothing is left behind: the files are gone with their descriptors.
//
// A worker that cannot be started, ends before it has handed back all its chunks (an
// exit, a signal), or hands back a result that is not whole, is stopped, and the caller
// does the rest of that worker's chunks itself: the results stay complete and in order.
// A worker ends with _exit: nothing of the caller's (its output files, its work folder,
// its exit handlers) is finished, committed or removed by a worker, and every worker dies
// with its caller.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane::sys {

// How one worker is made to fail, for the tests of the caller's fallback.
enum class WorkerFault {
    kNone,
    kExitNonZero,  // the worker ends with status 3 instead of handing the chunk back
    kKilled,       // the worker is killed by SIGKILL instead of handing the chunk back
    kShortResult,  // the chunk's file is written short, with its full length announced (in
                   // place: written with its second half zeros, and never told written)
    kWrongChunk,   // the chunk is announced under another number
    kNotStarted,   // the worker that has the chunk is not started, as when fork fails
};

struct WorkerPlan {
    int workers = 1;  // 1 or fewer: the caller does every chunk itself, in order
    int lead = 4;     // results a worker may have ready before the caller takes them
    WorkerFault fault = WorkerFault::kNone;
    int faultChunk = -1;  // the chunk at which the worker that has it fails
};

struct WorkerRunReport {
    int started = 0;         // workers that were forked
    int failed = 0;          // workers that could not be started or failed
    int chunksByCaller = 0;  // chunks the caller did itself, no worker having made them
    int chunksRemade = 0;    // chunks in place made again by the caller: their worker failed
                             // before it had written them
    bool stopped = false;    // the consumer asked to stop before the last chunk, or a
                             // write in place failed
};

// result := the result of chunk (empty on entry). Runs in a worker, or in the caller
// for a chunk whose worker failed.
using ChunkProducer = std::function<void(int chunk, std::string& result)>;
// Takes the result of chunk, in chunk order, in the caller. false: stop, the chunks
// after it are not wanted.
using ChunkConsumer = std::function<bool(int chunk, std::string_view result)>;

// Runs produce over chunks 0 .. chunkCount-1 in the plan's workers and hands each
// result to consume in chunk order. Every worker has ended, and every file it used is
// closed, when it returns.
WorkerRunReport RunChunksInWorkers(int chunkCount, const WorkerPlan& plan,
                                   const ChunkProducer& produce, const ChunkConsumer& consume);

// Results written where they belong by whoever made them, not handed to the caller: a
// result is cut into parts, and part i of each chunk goes into file i right after part i
// of the chunk before it. The caller gives each chunk's parts their places as the chunks
// come in order (a worker tells it the sizes as soon as it has made a result), so the
// workers write side by side and no result passes through the caller. A worker that
// fails after it was given places, before it has told the caller that it wrote there, has
// those chunks made again by the caller and written at the same places.
struct PlacedResults {
    static constexpr int kMostParts = 4;
    int parts = 1;
    // sizes[0..parts-1] := the byte count of each part of a result; false when the result
    // is not what produce makes.
    std::function<bool(std::string_view result, std::span<std::uint64_t> sizes)> measure;
    // Writes each part of a result at its place (with pwrite: workers write at once);
    // false when it cannot.
    std::function<bool(std::string_view result, std::span<const std::uint64_t> places)> write;
};

struct PlacedRunReport : WorkerRunReport {
    // A chunk made again gave other sizes than its worker had told: the places after it
    // are wrong, and the files are not whole (stopped is set too).
    bool notWhole = false;
};

// As RunChunksInWorkers, the results written in place: next[i] is where part i of chunk
// 0 goes, and on return where part i of a chunk after the last would go. The chunks are
// not dealt out in turn: each worker takes the next one itself whenever it has room for
// one more result (plan.lead of them may wait for their places), so a worker that gets
// more of its processor makes more of them. stopped: a write failed (in the caller) or the
// files are not whole; what was written is then no use.
PlacedRunReport RunChunksInPlace(int chunkCount, const WorkerPlan& plan,
                                 const ChunkProducer& produce, const PlacedResults& placed,
                                 std::span<std::uint64_t> next);

// The processors this process may run on (at least 1).
int UsableProcessorCount();

}  // namespace vorlane::sys
