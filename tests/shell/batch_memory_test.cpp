// Batch mode when memory cannot be had: each allocation of a run, in turn, is made to
// fail. Whichever it is, the run either ends as it would have (the want of memory met
// and mended on the way, as by a worker that fails) or says in Russian that memory was
// wanting, keeps the earlier files and exits 2: never an abort, never a temporary file
// left behind, never a file written short with exit 0, and no work folder left when it
// ends.
//
// The allocations of this test executable go through the counting operator new below;
// it only ever fails in a process that a test has forked and armed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "shell/batch_mode.h"
#include "shell/command_line.h"
#include "shell/shell_test_support.h"
#include "sys/work_folder.h"

namespace {

// The allocation that fails: the n-th from the moment it is armed; 0: none.
std::atomic<long> g_allocationsBeforeFailure{0};
// The allocations made since the count was last read.
std::atomic<long> g_allocationsMade{0};

bool Fails() {
    g_allocationsMade.fetch_add(1, std::memory_order_relaxed);
    return g_allocationsBeforeFailure.load(std::memory_order_relaxed) > 0 &&
           g_allocationsBeforeFailure.fetch_sub(1, std::memory_order_relaxed) == 1;
}

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (Fails()) {
        throw std::bad_alloc();
    }
    size = size == 0 ? 1 : size;
    void* memory = alignment == 0 ? std::malloc(size)
                                  : std::aligned_alloc(
                                        alignment, (size + alignment - 1) / alignment * alignment);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void* AllocateOrNull(std::size_t size, std::size_t alignment = 0) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Every form, so that none of the system's own (the sanitizers' among them) pairs with
// one of these.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::FixtureEncoding;

// Where two files first differ.
size_t Unlike(const std::string& a, const std::string& b) {
    return static_cast<size_t>(
        std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first -
        a.begin());
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A file's bytes; empty when there is none.
std::string Contents(const fs::path& path) {
    std::string bytes;
    (void)sys::ReadWholeFile(path, bytes);
    return bytes;
}

// The exit code of a run out of which an exception escaped.
constexpr int kEscaped = 99;

struct RunResult {
    int exitCode = -1;  // 128 + the signal for a run that was killed by one
    std::string errors;
    std::string protocol;
    std::string output;
    std::vector<std::string> names;        // what the folder holds afterwards
    std::vector<std::string> workFolders;  // what the run's temporary root holds afterwards
};

class BatchMemoryTest : public testing::LoadedFileTest {
  protected:
    void SetUp() override {
        LoadedFileTest::SetUp();
        // Thousands of runs, each of which flushes its files to the disk: in memory where
        // the system has a file system there.
        std::string pattern = "/dev/shm/vorlane-memory-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            pattern = (fs::path(::testing::TempDir()) / "vorlane-memory-XXXXXX").string();
            ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        }
        folder_ = pattern;
        const std::string sound =
            testing::BookRecord(u"R1", u"Заглавие").BuildBytes(FixtureEncoding::kCp1251);
        std::string faulty =
            testing::BookRecord(u"R2", u"Другое").BuildBytes(FixtureEncoding::kCp1251);
        faulty[5] = 'x';  // a record status the leader check reports
        std::string broken = sound;
        broken.replace(12, 5, "00099");  // a base address beyond the record
        const std::string input = sound + faulty + broken + sound;
        ASSERT_TRUE(sys::WriteWholeFile(folder_ / "in.iso", input).ok());
        ASSERT_TRUE(sys::WriteWholeFile(folder_ / "s.frm", WriteSettingsFile({})).ok());
        // The runs' work folders go to a temporary root of the test's own, where what a run
        // leaves is seen.
        workRoot_ = folder_.native() + "-tmp";
        ASSERT_TRUE(fs::create_directory(workRoot_));
        if (const char* old = std::getenv("TMPDIR")) {
            oldTmpdir_ = old;
        }
        ::setenv("TMPDIR", workRoot_.c_str(), 1);
    }
    void TearDown() override {
        if (oldTmpdir_) {
            ::setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        fs::remove_all(workRoot_, ignored);
        LoadedFileTest::TearDown();
    }

    // What the program's exit handler does at its end, in a fork that ends with _exit: its
    // work folder removed, as long as it is the fork's own and not this process's.
    static void RemoveOwnWorkFolder(const fs::path& workRoot) {
        fs::path work;
        if (sys::GetWorkFolder(work).ok() && work.parent_path() == workRoot) {
            sys::RemoveWorkFolder();
        }
    }

    // What the run's temporary root holds.
    std::vector<std::string> WorkFolders() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(workRoot_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // One run in a process of its own, with the allocation failing that is given (0:
    // none), over earlier files of both names.
    RunResult RunFailing(long failing, const BatchRunOptions& options, bool settingsFile,
                         long* allocations = nullptr) {
        const fs::path& folder = folder_;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != "in.iso" && name != "s.frm") {
                fs::remove_all(entry.path());
            }
        }
        EXPECT_TRUE(sys::WriteWholeFile(folder / "p.txt", "earlier protocol").ok());
        EXPECT_TRUE(sys::WriteWholeFile(folder / "k.txt", "earlier output").ok());
        std::vector<std::string> args = {"-I" + (folder / "in.iso").string(),
                                         "-E" + (folder / "p.txt").string(),
                                         "-K" + (folder / "k.txt").string()};
        if (settingsFile) {
            args.push_back("-N" + (folder / "s.frm").string());
        }
        const CommandLine line = ParseCommandLine(args);
        const fs::path workRoot = workRoot_;
        const pid_t child = fork();
        if (child == 0) {
            std::ostringstream errors;
            g_allocationsMade = 0;
            g_allocationsBeforeFailure = failing;
            int exitCode = kEscaped;
            try {
                exitCode = RunBatch(line, errors, options);
            } catch (...) {
                // Out of the program, this would end it with an abort.
            }
            g_allocationsBeforeFailure = 0;
            const long made = g_allocationsMade;
            RemoveOwnWorkFolder(workRoot);
            std::ofstream(folder / "errors.out") << errors.str();
            std::ofstream(folder / "allocations.out") << made;
            _exit(exitCode);
        }
        RunResult result;
        int status = 0;
        if (waitpid(child, &status, 0) == child) {
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        result.errors = Contents(folder / "errors.out");
        result.protocol = Contents(folder / "p.txt");
        result.output = Contents(folder / "k.txt");
        if (allocations != nullptr) {
            *allocations = std::atol(Contents(folder / "allocations.out").c_str());
        }
        fs::remove(folder / "errors.out");
        fs::remove(folder / "allocations.out");
        for (const auto& entry : fs::directory_iterator(folder)) {
            result.names.push_back(entry.path().filename().string());
        }
        std::sort(result.names.begin(), result.names.end());
        result.workFolders = WorkFolders();
        return result;
    }

    // Every allocation of the run, or at most the given number spread over it, made to
    // fail in turn.
    void FailEachAllocationOf(const BatchRunOptions& options, bool settingsFile, long most) {
        long allocations = 0;
        const RunResult whole = RunFailing(0, options, settingsFile, &allocations);
        ASSERT_EQ(whole.exitCode, 0) << whole.errors;
        ASSERT_GT(allocations, 100);
        const std::vector<std::string> names = {"in.iso", "k.txt", "p.txt", "s.frm"};
        ASSERT_EQ(whole.names, names);
        ASSERT_EQ(whole.workFolders, std::vector<std::string>{});
        // Under the address checker a run takes ten times as long.
        const long step = std::max(1L, allocations / (kSanitized ? std::min(most, 150L) : most));
        int wanting = 0;
        for (long failing = 1; failing <= allocations; failing += step) {
            SCOPED_TRACE("allocation " + std::to_string(failing) + " of " +
                         std::to_string(allocations));
            const RunResult run = RunFailing(failing, options, settingsFile);
            EXPECT_EQ(run.names, names);
            EXPECT_EQ(run.workFolders, std::vector<std::string>{});
            if (run.exitCode == 0) {
                EXPECT_EQ(run.errors, whole.errors);
                EXPECT_TRUE(run.protocol == whole.protocol)
                    << "protocol of " << run.protocol.size() << " bytes, not "
                    << whole.protocol.size() << ", unlike from byte "
                    << Unlike(run.protocol, whole.protocol);
                EXPECT_TRUE(run.output == whole.output)
                    << "output of " << run.output.size() << " bytes, not " << whole.output.size()
                    << ", unlike from byte " << Unlike(run.output, whole.output);
            } else {
                ++wanting;
                ASSERT_NE(run.exitCode, kEscaped) << "an exception left the run";
                ASSERT_EQ(run.exitCode, 2) << run.errors;
                EXPECT_NE(run.errors.find("недостаточно памяти"), std::string::npos) << run.errors;
                EXPECT_EQ(run.protocol, "earlier protocol");
                EXPECT_EQ(run.output, "earlier output");
            }
            if (::testing::Test::HasFailure()) {
                return;  // the first one tells it; the rest would only repeat it
            }
        }
        EXPECT_GT(wanting, 0);
    }

    fs::path folder_;
    fs::path workRoot_;
    std::optional<std::string> oldTmpdir_;
};

TEST_F(BatchMemoryTest, AnAllocationThatFailsEndsTheRunWithItsMessageAndTheEarlierFiles) {
    FailEachAllocationOf(BatchRunOptions{}, false, 5000);
}

TEST_F(BatchMemoryTest, AnAllocationThatFailsInTheWorkersOrTheirCallerDoesTheSame) {
    BatchRunOptions options;
    options.workers = 2;
    options.chunkRecords = 1;
    options.fewestRecords = 0;
    FailEachAllocationOf(options, false, 5000);
}

// The settings file's 5 MB take a while to read, so fewer of its allocations are failed.
TEST_F(BatchMemoryTest, AnAllocationThatFailsWithASettingsFileDoesTheSame) {
    FailEachAllocationOf(BatchRunOptions{}, true, 100);
}

// Each allocation of the making of the work folder, in turn, made to fail: the folder half
// made (no name kept, no process number in it yet) is gone, or the exit handler takes it.
TEST_F(BatchMemoryTest, AWantOfMemoryWhileTheWorkFolderIsMadeLeavesNoFolder) {
    const fs::path workRoot = workRoot_;
    int failures = 0;
    for (long failing = 1; failing < 100; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing));
        const pid_t child = fork();
        if (child == 0) {
            g_allocationsBeforeFailure = failing;
            bool failed = false;
            try {
                fs::path work;
                failed = !sys::GetWorkFolder(work).ok();
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            // Armed still: the making needs fewer allocations.
            const bool reached = g_allocationsBeforeFailure == 0;
            g_allocationsBeforeFailure = 0;
            RemoveOwnWorkFolder(workRoot);
            _exit(!reached ? 2 : failed ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WorkFolders(), std::vector<std::string>{});
        if (WEXITSTATUS(status) == 2 || ::testing::Test::HasFailure()) {
            break;
        }
        failures += WEXITSTATUS(status);
    }
    EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace vorlane
