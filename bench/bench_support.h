// Figures the benchmark programs print, and generated files of real-looking records.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "record/wide_string.h"

namespace vorlane::bench {

// Peak resident memory of the process so far, in bytes.
size_t PeakResidentBytes();
// Bytes currently allocated on the heap.
size_t HeapInUseBytes();

class Stopwatch {
  public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_;
};

// A program run from outside: how long it took in wall time and in CPU time (user and
// system, of the program and of the processes it waited for, from getrusage of the
// children), its peak resident memory and whether it ended with exit code expectedExit.
// Its standard output goes to stdoutPath, its standard error to stderrPath unless that is
// empty (the standard output is emptied before the clock starts); core >= 0 pins it to
// that one processor, as taskset does. It returns once the processes the program left
// behind have ended too (their time is counted in no run), so that the next run starts
// on a settled machine.
struct ProgramRun {
    bool ok = false;
    int exitCode = -1;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMb = 0;
};
ProgramRun MeasureProgram(const std::vector<std::string>& args, const std::string& stdoutPath,
                          int expectedExit = 0, int core = -1, const std::string& stderrPath = {});

// A file of n decoded records in which, cycling, a set is followed by three volumes,
// a host by three analytics (463 and 423), and plain monographs with other links.
std::vector<Text> GenerateLinkedRecords(size_t n);
// The same without any link.
std::vector<Text> GeneratePlainRecords(size_t n);

}  // namespace vorlane::bench
