// The memory of batch mode and of the window's load on inputs that are large or hold
// what no record should, beside the bound it is held to: the input's own size (it is
// mapped, and its pages count as they are read) + 64 MB + 64 bytes a record. Each figure is the
// peak resident memory of the process that ran (the program, or the window's load in a process of
// its own), beside the input's size.
//
//   - samples/TEST1.ISO followed by 800 MB of "A" and no terminator: a record far longer
//     than any that is held, passed over without being copied;
//   - 119,700 records of TEST1.ISO repeated, every one structurally faulty, with the
//     output file: each record's structure block waits for the output pass;
//   - about 3 GB: samples/TEST1.ISO repeated (3,200,000 records, each copy with
//     identifiers of its own, by tools/make_bench_files.py), offsets past 2 GiB: checked
//     in batch mode, and loaded as the window loads it, then its last record shown.
//
// The files are made in a folder under the temporary folder and removed afterwards; a
// file is made only when the disk has room for it (as df tells), otherwise its runs are
// skipped with a message.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "record/wide_string.h"
#include "shell/load.h"
#include "shell/navigation.h"
#include "shell/start_up.h"
#include "support/record_builder.h"
#include "sys/work_folder.h"

namespace {

namespace fs = std::filesystem;
using vorlane::bench::ProgramRun;

constexpr double kMb = 1e6;

// The folder of the generated files, removed however the benchmark ends its main.
class Folder {
  public:
    Folder()
        : path_(fs::temp_directory_path() /
                ("vorlane-large-input-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Whether the disk of the folder has room for bytes more (and a gigabyte to spare), as df
// tells it; says so when not.
bool Room(const fs::path& folder, std::uintmax_t bytes, const char* what) {
    const std::uintmax_t free = fs::space(folder).available;
    if (free >= bytes + (std::uintmax_t{1} << 30)) {
        return true;
    }
    std::printf("%s: skipped, %.1f GB free on the disk of %s, %.1f GB needed\n", what,
                static_cast<double>(free) / 1e9, folder.c_str(),
                static_cast<double>(bytes + (std::uintmax_t{1} << 30)) / 1e9);
    return false;
}

// In bytes.
double Bound(std::uintmax_t inputBytes, std::int64_t records) {
    return static_cast<double>(inputBytes) + 64 * kMb + 64.0 * static_cast<double>(records);
}

void PrintHeader() {
    std::printf("%-48s %10s %10s %8s %10s %10s\n", "run", "input MB", "records", "seconds",
                "peak MB", "bound MB");
}

// The run's figures; its peak (ProgramRun::peakMb counts units of 2^20 bytes) in MB of
// 10^6 bytes, as the input's size and the bound.
void PrintRun(const std::string& name, const fs::path& input, std::int64_t records,
              const ProgramRun& run) {
    if (!run.ok) {
        std::printf("%-48s did not run as expected (exit %d)\n", name.c_str(), run.exitCode);
        return;
    }
    const std::uintmax_t inputBytes = fs::file_size(input);
    const double peak = run.peakMb * 1048576;
    const double bound = Bound(inputBytes, records);
    std::printf("%-48s %10.1f %10lld %8.2f %10.1f %10.1f %s\n", name.c_str(),
                static_cast<double>(inputBytes) / kMb, static_cast<long long>(records), run.seconds,
                peak / kMb, bound / kMb, peak <= bound ? "within" : "OVER THE BOUND");
}

// Writes count records of TEST1.ISO repeated, each copy with identifiers of its own.
bool WriteCopies(std::int64_t count, const fs::path& out) {
    const std::string command = std::string("python3 ") + VORLANE_SOURCE_DIR +
                                "/tools/make_bench_files.py cp1251 " + std::to_string(count) +
                                " '" + out.string() + "'";
    return std::system(command.c_str()) == 0;
}

// Every record of the file made structurally faulty, alternately: a field terminator
// inside the first field (a length the directory contradicts), or the first field's own
// terminator overwritten (a field that does not begin after one).
void MakeEveryRecordFaulty(const fs::path& path) {
    std::string bytes = vorlane::testing::ReadFileBytes(path.string());
    size_t start = 0;
    for (int k = 0; start < bytes.size(); ++k) {
        const size_t end = bytes.find('\x1D', start);
        if (end == std::string::npos) {
            break;
        }
        const size_t base = start + std::stoul(bytes.substr(start + 12, 5));
        if (k % 2 == 0) {
            bytes[base + 3] = '\x1E';
        } else {
            bytes[bytes.find('\x1E', base)] = 'x';
        }
        start = end + 1;
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// The window's load of the file, then its last record shown by "go to", in a process of
// its own: its time and peak memory.
ProgramRun LoadAsTheWindowDoes(const fs::path& input, std::int64_t records) {
    ProgramRun run;
    std::fflush(stdout);
    vorlane::bench::Stopwatch watch;
    const pid_t pid = fork();
    if (pid == 0) {
        using namespace vorlane;
        PrepareRun();
        const LoadOutcome load = LoadInputFile(input.string(), true);
        RecordViewSession session;
        session.OnFileLoaded();
        session.OnChangeGotoNumber(FromAscii(std::to_string(records)));
        session.OnGotoRecord();
        const bool shown = load.ok &&
                           session.bars().currentRecord == FromAscii(std::to_string(records)) &&
                           !session.viewText().empty();
        CloseLoadedFile();
        // _exit runs no clean-up at the end: the work folder this process made goes now.
        sys::RemoveWorkFolder();
        _exit(shown ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.ok = run.exitCode == 0;
        run.seconds = watch.Seconds();
        run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // as MeasureProgram
    }
    return run;
}

}  // namespace

int main() {
    const Folder folder;
    const fs::path& dir = folder.path();
    const std::string bin = VORLANE_BINARY;
    const std::string sample =
        vorlane::testing::ReadFileBytes(std::string(VORLANE_SOURCE_DIR) + "/samples/TEST1.ISO");
    const std::string protocol = "-E" + (dir / "p.txt").string();
    const std::string output = "-K" + (dir / "k.txt").string();
    const std::string devnull = "/dev/null";
    using vorlane::bench::MeasureProgram;
    PrintHeader();

    // The long unterminated run.
    constexpr std::uintmax_t kJunk = 800000000;
    if (Room(dir, sample.size() + kJunk, "TEST1.ISO and 800 MB of \"A\"")) {
        const fs::path junk = dir / "junk.iso";
        {
            std::ofstream out(junk, std::ios::binary);
            out << sample;
            const std::string block(1 << 20, 'A');
            for (std::uintmax_t left = kJunk; left > 0;) {
                const std::uintmax_t n = std::min<std::uintmax_t>(left, block.size());
                out.write(block.data(), static_cast<std::streamsize>(n));
                left -= n;
            }
        }
        PrintRun("TEST1.ISO and 800 MB of \"A\" (-E)", junk, 81,
                 MeasureProgram({bin, "-I" + junk.string(), protocol}, devnull));
        PrintRun("TEST1.ISO and 800 MB of \"A\" (-E -K)", junk, 81,
                 MeasureProgram({bin, "-I" + junk.string(), protocol, output}, devnull));
        fs::remove(junk);
    }

    // Every record structurally faulty, with the output file.
    constexpr std::int64_t kFaultyRecords = 119700;
    if (Room(dir, std::uintmax_t{1000} * kFaultyRecords * 5, "119,700 faulty records")) {
        const fs::path faulty = dir / "faulty.iso";
        if (WriteCopies(kFaultyRecords, faulty)) {
            MakeEveryRecordFaulty(faulty);
            PrintRun("119,700 records, every one faulty (-E)", faulty, kFaultyRecords,
                     MeasureProgram({bin, "-I" + faulty.string(), protocol}, devnull));
            PrintRun("119,700 records, every one faulty (-E -K)", faulty, kFaultyRecords,
                     MeasureProgram({bin, "-I" + faulty.string(), protocol, output}, devnull));
        }
        fs::remove(faulty);
        fs::remove(dir / "k.txt");
    }

    // About 3 GB. The output file of its cards (as large again) is written to /dev/null.
    constexpr std::int64_t kLargeRecords = 3200000;
    if (Room(dir, std::uintmax_t{1100} * kLargeRecords, "about 3 GB")) {
        const fs::path large = dir / "large.iso";
        if (WriteCopies(kLargeRecords, large)) {
            PrintRun("about 3 GB, TEST1.ISO repeated (-E)", large, kLargeRecords,
                     MeasureProgram({bin, "-I" + large.string(), protocol}, devnull));
            PrintRun(
                "about 3 GB, TEST1.ISO repeated (-E -K cards)", large, kLargeRecords,
                MeasureProgram({bin, "-I" + large.string(), protocol, "-K/dev/null"}, devnull));
            PrintRun("about 3 GB: the window's load, last record", large, kLargeRecords,
                     LoadAsTheWindowDoes(large, kLargeRecords));
        }
        fs::remove(large);
    }
    return 0;
}
