// Batch mode on a file of 100,000 real-looking records (the records of TEST1.ISO
// repeated, each copy with identifiers of its own so that sets and hosts keep their own
// volumes and analytics), with the error protocol and the catalogue-card output file, beside
// yaz-marcdump reading the same file: records per second, MB per second and the peak
// memory of each process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/record_builder.h"

namespace {

struct Run {
    bool ok = false;
    double seconds = 0;
    double peakMb = 0;
};

// Runs a program with its output to a file, and measures it from outside.
Run Measure(const std::vector<std::string>& args, const std::string& stdoutPath) {
    Run run;
    std::fflush(stdout);
    vorlane::bench::Stopwatch watch;
    const pid_t pid = fork();
    if (pid == 0) {
        std::FILE* out = std::freopen(stdoutPath.c_str(), "w", stdout);
        (void)out;
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.seconds = watch.Seconds();
        run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    return run;
}

void Print(const char* name, const Run& run, size_t records, double megabytes) {
    if (!run.ok) {
        std::printf("%-34s did not run\n", name);
        return;
    }
    std::printf("%-34s %8.2f s %10.0f records/s %7.1f MB/s %8.1f MB peak\n", name, run.seconds,
                static_cast<double>(records) / run.seconds, megabytes / run.seconds, run.peakMb);
}

}  // namespace

int main(int argc, char** argv) {
    const size_t wanted = argc > 1 ? std::stoul(argv[1]) : 100000;
    const std::string sample =
        vorlane::testing::ReadFileBytes(vorlane::testing::RealDataPath("nlr/TEST1.ISO"));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "vorlane-batch-bench";
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "input.iso").string();
    size_t records = 0;
    {
        std::ofstream out(input, std::ios::binary);
        // "RU\NLR\" begins every identifier of the sample, in 001 and in the links: the
        // copy number is written over its letters, which keeps every length as it was.
        const std::string prefix = "RU\\NLR\\";
        for (size_t copy = 0; records < wanted; records += 81, ++copy) {
            std::string bytes = sample;
            const char mark[3] = {static_cast<char>('A' + copy % 26),
                                  static_cast<char>('A' + copy / 26 % 26),
                                  static_cast<char>('A' + copy / 676 % 26)};
            for (size_t at = bytes.find(prefix); at != std::string::npos;
                 at = bytes.find(prefix, at + 1)) {
                bytes[at] = mark[0];
                bytes[at + 1] = mark[1];
                bytes[at + 3] = mark[2];
            }
            out << bytes;
        }
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(input)) / 1e6;
    std::printf("input: %zu records, %.1f MB\n", records, megabytes);
    const std::string devnull = "/dev/null";
    Print("vorlane batch (-E protocol)",
          Measure({VORLANE_BINARY, "-I" + input, "-E" + (dir / "p.txt").string()}, devnull),
          records, megabytes);
    Print("vorlane batch (-E, -K cards)",
          Measure({VORLANE_BINARY, "-I" + input, "-E" + (dir / "p.txt").string(),
                   "-K" + (dir / "k.txt").string()},
                  devnull),
          records, megabytes);
    Print("yaz-marcdump (line format)",
          Measure({"yaz-marcdump", "-i", "marc", "-o", "line", input}, devnull), records,
          megabytes);
    Print("yaz-marcdump (MARCXML)",
          Measure({"yaz-marcdump", "-i", "marc", "-o", "marcxml", input}, devnull), records,
          megabytes);
    std::filesystem::remove_all(dir);
    return 0;
}
