// Batch mode on inputs that are not what they claim, where time or memory once grew
// without bound: a 1 MB line of junk before a record (read as one faulty record whose
// "directory" is the whole line), and 1 GiB of NUL bytes, without and with a record
// terminator at its end (a record far longer than any that is held). Prints the time
// and the peak memory of each run of the program.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/record_builder.h"

namespace {

namespace fs = std::filesystem;

void Print(const char* name, const vorlane::bench::ProgramRun& run) {
    if (!run.ok) {
        std::printf("%-44s did not run as expected (exit %d)\n", name, run.exitCode);
        return;
    }
    std::printf("%-44s %8.2f s %8.1f MB peak\n", name, run.seconds, run.peakMb);
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / "vorlane-bad-input-bench";
    fs::create_directories(dir);
    const std::string record =
        vorlane::testing::ReadFileBytes(vorlane::testing::RealDataPath("nlr/TEST2.ISO"));
    const std::string junk = (dir / "junk.iso").string();
    std::ofstream(junk, std::ios::binary) << std::string(1000000, 'x') << '\n' << record;
    // Sparse: no room on the disk, read as 1 GiB of NUL bytes all the same.
    const std::string nul = (dir / "nul.iso").string();
    const std::string nulEnded = (dir / "nul-1d.iso").string();
    std::ofstream(nul, std::ios::binary).close();
    fs::resize_file(nul, std::uintmax_t{1} << 30);
    std::ofstream(nulEnded, std::ios::binary).close();
    fs::resize_file(nulEnded, std::uintmax_t{1} << 30);
    std::ofstream(nulEnded, std::ios::binary | std::ios::app) << '\x1D';

    const std::string bin = VORLANE_BINARY;
    const std::string protocol = "-E" + (dir / "p.txt").string();
    const std::string output = "-K" + (dir / "k.txt").string();
    const std::string devnull = "/dev/null";
    using vorlane::bench::MeasureProgram;
    Print("1 MB junk line before a record (-E)",
          MeasureProgram({bin, "-I" + junk, protocol}, devnull));
    Print("1 MB junk line before a record (-E -K)",
          MeasureProgram({bin, "-I" + junk, protocol, output}, devnull));
    Print("1 MB junk line before a record (-K -FPROVERF)",
          MeasureProgram({bin, "-I" + junk, output, "-FPROVERF"}, devnull));
    // No record in it: the run ends with exit code 2 and says so.
    Print("1 GiB of NUL bytes (-E -K)",
          MeasureProgram({bin, "-I" + nul, protocol, output}, devnull, 2));
    Print("1 GiB of NUL bytes and 0x1D (-E -K)",
          MeasureProgram({bin, "-I" + nulEnded, protocol, output}, devnull));
    fs::remove_all(dir);
    return 0;
}
