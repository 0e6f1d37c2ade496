// Batch mode on a file of 100,000 real-looking records (the records of TEST1.ISO
// repeated, each copy with identifiers of its own so that sets and hosts keep their own
// volumes and analytics), with the error protocol and the catalogue-card output file, beside
// yaz-marcdump reading the same file: records per second, MB per second and the peak
// memory of each process.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/record_builder.h"

namespace {

using Run = vorlane::bench::ProgramRun;

Run Measure(const std::vector<std::string>& args, const std::string& stdoutPath) {
    return vorlane::bench::MeasureProgram(args, stdoutPath);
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
