#include "bench_support.h"

#include <malloc.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "support/record_builder.h"

namespace vorlane::bench {

size_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

size_t HeapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

namespace {

double CpuSeconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A run ends for the benchmark when its program has ended, but what the program left to
// a process of its own (the files it replaced, freed after it ended) goes on a little:
// on a disk that discards freed blocks that holds the disk for tens of milliseconds.
// Each run therefore starts once every process of the run before has ended. Those
// processes come to this one as their parent (it is their subreaper) and are waited
// for after the run's figures are taken, so their time is counted in no run.
// One that has not ended after ten seconds is left to end on its own.
void WaitForTheRunsProcesses() {
    const Stopwatch watch;
    for (;;) {
        const pid_t ended = waitpid(-1, nullptr, WNOHANG);
        if (ended < 0 && errno != EINTR) {
            return;  // ECHILD: none left
        }
        if (ended == 0) {
            if (watch.Seconds() > 10) {
                return;
            }
            usleep(1000);
        }
    }
}

}  // namespace

ProgramRun MeasureProgram(const std::vector<std::string>& args, const std::string& stdoutPath,
                          int expectedExit, int core, const std::string& stderrPath) {
    ProgramRun run;
    std::fflush(stdout);
    static const bool subreaper = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    (void)subreaper;
    // The standard output of the run before is emptied before the clock starts, so that
    // giving back its room is counted in no run.
    struct stat standardOutput {};
    if (stat(stdoutPath.c_str(), &standardOutput) == 0 && S_ISREG(standardOutput.st_mode)) {
        (void)truncate(stdoutPath.c_str(), 0);
    }
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    Stopwatch watch;
    const pid_t pid = fork();
    if (pid == 0) {
        if (core >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0) {
                _exit(126);
            }
        }
        if (std::freopen(stdoutPath.c_str(), "w", stdout) == nullptr ||
            (!stderrPath.empty() && std::freopen(stderrPath.c_str(), "w", stderr) == nullptr)) {
            _exit(126);
        }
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
        run.seconds = watch.Seconds();
        rusage after{};
        getrusage(RUSAGE_CHILDREN, &after);
        run.cpuSeconds = CpuSeconds(after) - CpuSeconds(before);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.ok = run.exitCode == expectedExit;
        run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    WaitForTheRunsProcesses();
    return run;
}

namespace {

using testing::Embedded;
using testing::RecordBuilder;

Text Leader(char16_t level, char16_t hierarchy) {
    Text leader = u"     nam0 22      i 450 ";
    leader[7] = level;
    leader[8] = hierarchy;
    return leader;
}

Text Id(size_t k) {
    return FromAscii("RU\\NLR\\bibl\\" + std::to_string(k));
}

RecordBuilder Monograph(size_t k, char16_t level, char16_t hierarchy) {
    RecordBuilder b;
    b.Leader(Leader(level, hierarchy))
        .Control("001", Id(k))
        .Field("100", u"  ", {{'a', u"20050101d2005    k  y0rusy0189    ca"}})
        .Field("101", u"0 ", {{'a', u"rus"}})
        .Field("200", u"1 ",
               {{'a', u"Заглавие книги"}, {'e', u"сборник статей"}, {'f', u"И. И. Иванов"}})
        .Field("210", u"  ", {{'a', u"Москва"}, {'c', u"Наука"}, {'d', u"2005"}})
        .Field("215", u"  ", {{'a', u"320 с."}, {'c', u"ил."}, {'d', u"21 см"}})
        .Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И. И."}})
        .Field("899", u"  ", {{'a', u"QXB"}, {'j', u"Ч 123/4567"}});
    return b;
}

}  // namespace

std::vector<Text> GenerateLinkedRecords(size_t n) {
    std::vector<Text> records;
    records.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t phase = k % 10;
        const size_t group = k - phase;
        if (phase == 0) {
            records.push_back(Monograph(k, u'm', u'1').BuildText());  // set
        } else if (phase <= 3) {
            RecordBuilder b = Monograph(k, u'm', u'2');
            b.Field("461", u" 0",
                    {Embedded("001", Id(group)), Embedded("200", u"1 ", {{'a', u"Набор"}}),
                     Embedded("200", u"1 ", {{'v', FromAscii("Т. " + std::to_string(phase))}})});
            records.push_back(b.BuildText());
        } else if (phase == 4) {
            records.push_back(Monograph(k, u'm', u'1').BuildText());  // host
        } else if (phase <= 7) {
            RecordBuilder b = Monograph(k, u'a', u'2');
            b.Field(phase == 7 ? "423" : "463", u" 0",
                    {Embedded("001", Id(group + 4)), Embedded("200", u"1 ", {{'a', u"Сборник"}})});
            records.push_back(b.BuildText());
        } else {
            RecordBuilder b = Monograph(k, u'm', u'0');
            b.Field("452", u" 0", {Embedded("001", Id(group + 8 == k ? group : group + 8))});
            records.push_back(b.BuildText());
        }
    }
    return records;
}

std::vector<Text> GeneratePlainRecords(size_t n) {
    std::vector<Text> records;
    records.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        records.push_back(Monograph(k, u'm', u'0').BuildText());
    }
    return records;
}

}  // namespace vorlane::bench
