#include "sys/worker_processes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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

TEST(WorkerProcesses, UsableProcessorsAreAtLeastOne) {
    EXPECT_GE(UsableProcessorCount(), 1);
    EXPECT_LE(UsableProcessorCount(), static_cast<int>(::sysconf(_SC_NPROCESSORS_CONF)));
}

}  // namespace
}  // namespace vorlane::sys
