#include "sys/worker_processes.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "sys/work_folder.h"

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

// Chunks this process has produced: each worker counts its own.
int g_producedHere = 0;

// A result that tells the chunk and its size apart: the chunk number repeated.
std::string ExpectedResult(int chunk, size_t repeat) {
    std::string result;
    for (size_t i = 0; i < repeat; ++i) {
        result += std::to_string(chunk) + ";";
    }
    return result;
}

struct ChunkRun {
    WorkerRunReport report;
    std::vector<int> order;            // the chunks in the order consume saw them
    std::vector<std::string> results;  // by chunk
};

ChunkRun RunChunks(int chunks, const WorkerPlan& plan, size_t repeat = 3, int stopAfter = -1) {
    ChunkRun run;
    run.results.resize(static_cast<size_t>(chunks));
    run.report = RunChunksInWorkers(
        chunks, plan,
        [repeat](int chunk, std::string& result) {
            ++g_producedHere;
            result = ExpectedResult(chunk, repeat);
        },
        [&run, stopAfter](int chunk, std::string_view result) {
            run.order.push_back(chunk);
            run.results[static_cast<size_t>(chunk)] = std::string(result);
            return chunk != stopAfter;
        });
    return run;
}

// What a run could leave behind: the process's open descriptors and the entries of the
// run's work folder.
std::vector<std::string> OpenFilesAndWorkFiles() {
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        left.push_back("fd " + entry.path().filename().native());
    }
    fs::path folder;
    EXPECT_TRUE(GetWorkFolder(folder).ok());
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        left.push_back(entry.path().filename().native());
    }
    std::sort(left.begin(), left.end());
    return left;
}

void ExpectWholeAndInOrder(const ChunkRun& run, int chunks, size_t repeat) {
    ASSERT_EQ(run.order.size(), static_cast<size_t>(chunks));
    for (int chunk = 0; chunk < chunks; ++chunk) {
        EXPECT_EQ(run.order[static_cast<size_t>(chunk)], chunk);
        EXPECT_EQ(run.results[static_cast<size_t>(chunk)], ExpectedResult(chunk, repeat))
            << "chunk " << chunk;
    }
}

TEST(WorkerProcesses, ResultsComeBackWholeAndInChunkOrder) {
    struct Case {
        int chunks;
        int workers;
        int lead;
        size_t repeat;  // large: results of a few megabytes that fill the socket and disk
    };
    const Case cases[] = {{0, 4, 4, 3},  {1, 4, 4, 3},     {5, 8, 4, 3},     {40, 3, 1, 3},
                          {40, 3, 4, 0}, {97, 7, 2, 1000}, {6, 2, 3, 400000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chunks << " chunks, " << c.workers << " workers");
        const int before = g_producedHere;
        const std::vector<std::string> files = OpenFilesAndWorkFiles();
        const ChunkRun run = RunChunks(c.chunks, {.workers = c.workers, .lead = c.lead}, c.repeat);
        ExpectWholeAndInOrder(run, c.chunks, c.repeat);
        EXPECT_EQ(run.report.failed, 0);
        EXPECT_EQ(run.report.chunksByCaller, c.chunks > 1 ? 0 : c.chunks);
        EXPECT_EQ(run.report.started, c.chunks > 1 ? std::min(c.workers, c.chunks) : 0);
        // Every chunk was produced in a worker: the caller's own count did not move.
        EXPECT_EQ(g_producedHere - before, run.report.chunksByCaller);
        EXPECT_EQ(OpenFilesAndWorkFiles(), files);
    }
}

TEST(WorkerProcesses, OneWorkerIsTheCallerDoingEveryChunkInOrder) {
    const int before = g_producedHere;
    const ChunkRun run = RunChunks(9, {.workers = 1});
    ExpectWholeAndInOrder(run, 9, 3);
    EXPECT_EQ(run.report.started, 0);
    EXPECT_EQ(run.report.chunksByCaller, 9);
    EXPECT_EQ(g_producedHere - before, 9);
}

TEST(WorkerProcesses, EachWorkerWorksOnItsOwnCopyOfTheCallersState) {
    // Chunk c is the (c / 3 + 1)-th chunk of worker c % 3, whatever the others did.
    g_producedHere = 100;
    std::vector<std::string> seen(12);
    RunChunksInWorkers(
        12, {.workers = 3},
        [](int, std::string& result) { result = std::to_string(++g_producedHere); },
        [&seen](int chunk, std::string_view result) {
            seen[static_cast<size_t>(chunk)] = std::string(result);
            return true;
        });
    for (int chunk = 0; chunk < 12; ++chunk) {
        EXPECT_EQ(seen[static_cast<size_t>(chunk)], std::to_string(100 + chunk / 3 + 1));
    }
    EXPECT_EQ(g_producedHere, 100);
}

TEST(WorkerProcesses, AFailedWorkersChunksAreDoneByTheCaller) {
    // Chunk 7 belongs to worker 7 % 3 = 1, whose chunks from 7 on are 7, 10, ..., 28.
    for (const WorkerFault fault : {WorkerFault::kExitNonZero, WorkerFault::kKilled,
                                    WorkerFault::kShortResult, WorkerFault::kWrongChunk}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const std::vector<std::string> files = OpenFilesAndWorkFiles();
        const ChunkRun run =
            RunChunks(30, {.workers = 3, .lead = 2, .fault = fault, .faultChunk = 7}, 500);
        ExpectWholeAndInOrder(run, 30, 500);
        EXPECT_EQ(run.report.started, 3);
        EXPECT_EQ(run.report.failed, 1);
        EXPECT_EQ(run.report.chunksByCaller, 8);
        EXPECT_EQ(OpenFilesAndWorkFiles(), files);
    }
    // A worker that cannot be started leaves all its chunks, 1, 4, ..., 28, to the caller.
    const ChunkRun run = RunChunks(
        30, {.workers = 3, .lead = 2, .fault = WorkerFault::kNotStarted, .faultChunk = 7}, 500);
    ExpectWholeAndInOrder(run, 30, 500);
    EXPECT_EQ(run.report.started, 2);
    EXPECT_EQ(run.report.failed, 1);
    EXPECT_EQ(run.report.chunksByCaller, 10);
}

TEST(WorkerProcesses, AConsumerThatStopsEndsTheWorkersAndLeavesNoFiles) {
    const std::vector<std::string> files = OpenFilesAndWorkFiles();
    const ChunkRun run = RunChunks(50, {.workers = 4, .lead = 3}, 200, 6);
    ASSERT_EQ(run.order.size(), 7u);
    EXPECT_TRUE(run.report.stopped);
    EXPECT_EQ(run.report.failed, 0);
    EXPECT_EQ(OpenFilesAndWorkFiles(), files);
    // The run after it is whole again.
    ExpectWholeAndInOrder(RunChunks(10, {.workers = 4}), 10, 3);
}

// A run in place into two files: a result is the chunk's text for file 0, a bar, and its
// text for file 1 (longer, so that the parts and the places differ).
struct PlacedRun {
    PlacedRunReport report;
    std::string files[2];
    std::uint64_t next[2] = {0, 0};
};

std::string FirstPart(int chunk, size_t repeat) {
    return ExpectedResult(chunk, repeat);
}
std::string SecondPart(int chunk, size_t repeat) {
    return "<" + ExpectedResult(chunk, repeat * 2) + ">";
}

// The files begin with a few bytes of their own, which no chunk may touch. caller, when
// set, makes the results that this process makes itself (and no worker) differ.
PlacedRun RunInPlace(int chunks, const WorkerPlan& plan, size_t repeat = 3, bool writesFail = false,
                     bool callerDiffers = false) {
    PlacedRun run;
    int fds[2];
    for (int& fd : fds) {
        fd = ::memfd_create("placed-test", MFD_CLOEXEC);
        EXPECT_EQ(::pwrite(fd, "head", 4, 0), 4);
    }
    const pid_t caller = ::getpid();
    const std::vector<std::string> files = OpenFilesAndWorkFiles();
    PlacedResults placed;
    placed.parts = 2;
    placed.measure = [](std::string_view result, std::span<std::uint64_t> sizes) {
        const size_t bar = result.find('|');
        if (bar == std::string_view::npos) {
            return false;
        }
        sizes[0] = bar;
        sizes[1] = result.size() - bar - 1;
        return true;
    };
    placed.write = [&](std::string_view result, std::span<const std::uint64_t> at) {
        const size_t bar = result.find('|');
        const std::string_view parts[2] = {result.substr(0, bar), result.substr(bar + 1)};
        for (int i = 0; i < 2; ++i) {
            if (writesFail ||
                ::pwrite(fds[i], parts[i].data(), parts[i].size(), static_cast<off_t>(at[i])) !=
                    static_cast<ssize_t>(parts[i].size())) {
                return false;
            }
        }
        return true;
    };
    run.next[0] = run.next[1] = 4;
    run.report = RunChunksInPlace(
        chunks, plan,
        [&](int chunk, std::string& result) {
            ++g_producedHere;
            result = FirstPart(chunk, repeat) + "|" + SecondPart(chunk, repeat);
            if (callerDiffers && ::getpid() == caller) {
                result += "+";
            }
        },
        placed, run.next);
    EXPECT_EQ(OpenFilesAndWorkFiles(), files);
    for (int i = 0; i < 2; ++i) {
        const off_t size = ::lseek(fds[i], 0, SEEK_END);
        run.files[i].resize(static_cast<size_t>(size));
        EXPECT_EQ(::pread(fds[i], run.files[i].data(), run.files[i].size(), 0), size);
        ::close(fds[i]);
    }
    return run;
}

void ExpectPlacedWholeAndInOrder(const PlacedRun& run, int chunks, size_t repeat) {
    std::string expected[2] = {"head", "head"};
    for (int chunk = 0; chunk < chunks; ++chunk) {
        expected[0] += FirstPart(chunk, repeat);
        expected[1] += SecondPart(chunk, repeat);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(run.files[i], expected[i]) << "file " << i;
        EXPECT_EQ(run.next[i], expected[i].size()) << "file " << i;
    }
    EXPECT_FALSE(run.report.stopped);
    EXPECT_FALSE(run.report.notWhole);
}

TEST(WorkerProcesses, ResultsInPlaceGoWholeIntoTheirFilesInChunkOrder) {
    struct Case {
        int chunks;
        int workers;
        int lead;
        size_t repeat;  // large: results of a few megabytes
    };
    const Case cases[] = {{0, 4, 4, 3},  {1, 4, 4, 3},     {5, 8, 4, 3},      {40, 3, 1, 3},
                          {40, 3, 4, 0}, {97, 7, 2, 1000}, {6, 2, 3, 400000}, {9, 1, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chunks << " chunks, " << c.workers << " workers");
        const int before = g_producedHere;
        const PlacedRun run =
            RunInPlace(c.chunks, {.workers = c.workers, .lead = c.lead}, c.repeat);
        ExpectPlacedWholeAndInOrder(run, c.chunks, c.repeat);
        const bool inWorkers = c.chunks > 1 && c.workers > 1;
        EXPECT_EQ(run.report.failed, 0);
        EXPECT_EQ(run.report.chunksRemade, 0);
        EXPECT_EQ(run.report.chunksByCaller, inWorkers ? 0 : c.chunks);
        EXPECT_EQ(run.report.started, inWorkers ? std::min(c.workers, c.chunks) : 0);
        EXPECT_EQ(g_producedHere - before, run.report.chunksByCaller);
    }
}

TEST(WorkerProcesses, AFailedWorkersChunksInPlaceAreMadeByTheCaller) {
    // The chunks go to the workers as they ask; the one given chunk 7 fails at it. The
    // chunks it was given and never told made the caller makes (7, and the one it had
    // asked for ahead of it); those it told made but not written (at most lead of them)
    // the caller makes again at their places. The other workers take the chunks after.
    for (const WorkerFault fault : {WorkerFault::kExitNonZero, WorkerFault::kKilled,
                                    WorkerFault::kShortResult, WorkerFault::kWrongChunk}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const PlacedRun run =
            RunInPlace(30, {.workers = 3, .lead = 2, .fault = fault, .faultChunk = 7}, 500);
        ExpectPlacedWholeAndInOrder(run, 30, 500);
        EXPECT_EQ(run.report.started, 3);
        EXPECT_EQ(run.report.failed, 1);
        const int byCaller = run.report.chunksByCaller + run.report.chunksRemade;
        EXPECT_GE(byCaller, 1);
        EXPECT_LE(byCaller, 2 + 2);
        if (fault == WorkerFault::kShortResult) {
            // Chunk 7 was written spoilt and never told written: it is made again.
            EXPECT_GE(run.report.chunksRemade, 1);
        }
    }
    // A worker that cannot be started: the others take every chunk.
    const PlacedRun run = RunInPlace(
        30, {.workers = 3, .lead = 2, .fault = WorkerFault::kNotStarted, .faultChunk = 7}, 500);
    ExpectPlacedWholeAndInOrder(run, 30, 500);
    EXPECT_EQ(run.report.started, 2);
    EXPECT_EQ(run.report.failed, 1);
    EXPECT_EQ(run.report.chunksByCaller, 0);
}

TEST(WorkerProcesses, AWorkerHeldUpMakesFewerChunksInPlace) {
    // Each result names the process that made it. The worker that takes chunk 0 is held up
    // on it and on every chunk after (as on a busy processor): meanwhile the others take
    // the chunks after it, as many as their results waiting allow, and it makes fewer than
    // the 5 that dealing the 20 chunks in turn would give it. The file stays in chunk
    // order.
    int fd = ::memfd_create("placed-test", MFD_CLOEXEC);
    PlacedResults placed;
    placed.parts = 1;
    placed.measure = [](std::string_view result, std::span<std::uint64_t> sizes) {
        sizes[0] = result.size();
        return true;
    };
    placed.write = [fd](std::string_view result, std::span<const std::uint64_t> at) {
        return ::pwrite(fd, result.data(), result.size(), static_cast<off_t>(at[0])) ==
               static_cast<ssize_t>(result.size());
    };
    std::uint64_t next[1] = {0};
    const PlacedRunReport report = RunChunksInPlace(
        20, {.workers = 4, .lead = 4},
        [](int chunk, std::string& result) {
            if (chunk == 0) {
                g_producedHere = -1;  // this worker is held up from here on
            }
            if (g_producedHere < 0) {
                ::usleep(50000);
            }
            result = std::to_string(chunk) + ":" + std::to_string(::getpid()) + ";";
        },
        placed, next);
    EXPECT_FALSE(report.stopped);
    EXPECT_EQ(report.failed, 0);
    EXPECT_EQ(report.chunksByCaller, 0);
    std::string written(static_cast<size_t>(next[0]), '\0');
    ASSERT_EQ(::pread(fd, written.data(), written.size(), 0), static_cast<ssize_t>(written.size()));
    ::close(fd);
    std::map<std::string, int> chunksOf;
    std::string heldUp;
    size_t at = 0;
    for (int chunk = 0; chunk < 20; ++chunk) {
        const size_t colon = written.find(':', at);
        const size_t end = written.find(';', at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(written.substr(at, colon - at), std::to_string(chunk));
        const std::string pid = written.substr(colon + 1, end - colon - 1);
        ++chunksOf[pid];
        if (chunk == 0) {
            heldUp = pid;
        }
        at = end + 1;
    }
    EXPECT_EQ(at, written.size());
    EXPECT_LT(chunksOf[heldUp], 5);
}

TEST(WorkerProcesses, ARunInPlaceStopsWhereItsFilesCannotBeWhole) {
    // Every write fails: the workers end, and the caller's own write stops the run.
    const PlacedRun failing = RunInPlace(20, {.workers = 3, .lead = 2}, 5, true);
    EXPECT_TRUE(failing.report.stopped);
    EXPECT_FALSE(failing.report.notWhole);
    // A chunk made again that comes out longer than its worker told: the places after it
    // would be wrong.
    const PlacedRun differing = RunInPlace(
        20, {.workers = 3, .lead = 2, .fault = WorkerFault::kShortResult, .faultChunk = 4}, 5,
        false, true);
    EXPECT_TRUE(differing.report.stopped);
    EXPECT_TRUE(differing.report.notWhole);
    // The run after them is whole again.
    ExpectPlacedWholeAndInOrder(RunInPlace(10, {.workers = 4}), 10, 3);
}

TEST(WorkerProcesses, UsableProcessorsAreAtLeastOne) {
    EXPECT_GE(UsableProcessorCount(), 1);
    EXPECT_LE(UsableProcessorCount(), static_cast<int>(::sysconf(_SC_NPROCESSORS_CONF)));
}

}  // namespace
}  // namespace vorlane::sys
