// Batch mode beside yaz-marcdump, each run as a user runs it, measured in CPU time.
//
// The inputs (written by tools/make_bench_files.py): 100,000 records of TEST1.ISO in
// cp1251, cp866 and UTF-8, each copy with identifiers of its own; 50,000 real UTF-8
// records of tests/data/real, each copy with identifiers of its own; TEST1.ISO
// repeated 1000 and 3000 times as it is, so that its identifiers repeat; and the cp1251
// records again with identifiers of their own, as many as TEST1 x3000 has, which that
// file's cost a record is set against: a file of the same records and size whose
// identifiers do not repeat, so that the one figure that differs is the repeats.
//
// yaz-marcdump runs as a user runs it: "-f cp1251|cp866 -t utf-8 -o line" on a code-page
// file, "-o line" alone on a UTF-8 file (it then converts nothing). vorlane runs with the
// error protocol (-E) and, beside it, with the output file in each form (-K -FFRMDUL,
// -K -FPROVERF). Every output goes to a file. Each program runs pinned to one processor
// (as taskset pins it) and on all the processors this benchmark may use, and the runs of
// both programs take turns, five rounds (VORLANE_BENCH_REPEAT) of every run: the drift of
// a machine shared with others touches them alike. Of each run the least CPU time (user
// and system of the process and the workers it waited for, from getrusage of the
// children) and the least wall time are kept, and the largest peak memory.
//
// It prints every figure, then the table of the speed bounds (CPU seconds, one processor,
// vorlane/yaz; the cost a record with identifiers repeated against unique ones; the
// output pass on all processors against one), each marked within or out of its bound.
//
// Usage: batch_bench [VORLANE_BINARY] [records, default 100000]   (run by
// tools/batch_bench.sh). VORLANE_BENCH_CORE names the processor of the one-processor
// runs; without it the least busy one is taken before each round.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kNone = std::numeric_limits<double>::infinity();

struct Input {
    std::string name;   // as the figures name it
    std::string label;  // as the table of bounds names it
    std::string kind;   // of tools/make_bench_files.py
    size_t records = 0;
    bool codePage = false;  // yaz converts it
    bool repeated = false;  // its identifiers repeat
    bool costOnly = false;  // only the repeated file's cost a record is set against it
    fs::path path, small;   // the file, and its first 81 records
};

enum class Run { kYaz, kProtocol, kCards, kLayout };
constexpr Run kRuns[] = {Run::kYaz, Run::kProtocol, Run::kCards, Run::kLayout};

const char* NameOf(Run run) {
    switch (run) {
        case Run::kYaz:
            return "yaz-marcdump -o line";
        case Run::kProtocol:
            return "vorlane -E";
        case Run::kCards:
            return "vorlane -E -K -FFRMDUL";
        case Run::kLayout:
            return "vorlane -E -K -FPROVERF";
    }
    return "";
}

// The cards of a file whose identifiers repeat list every copy's volumes under every copy
// of the set: their output grows with the square of the repeats (16 GB at 1000), which
// is what such a file says, and is not a speed figure.
bool Runs(const Input& input, Run run) {
    if (input.costOnly) {
        return run == Run::kProtocol || run == Run::kLayout;
    }
    return run != Run::kCards || !input.repeated;
}

enum class Cores { kOne, kAll };

struct Figures {
    double cpu = kNone;
    double wall = kNone;
    long peakKb = 0;
    long smallPeakKb = 0;
    bool ran() const { return cpu < kNone; }
};

struct Measured {
    double cpu = 0;
    double wall = 0;
    long peakKb = 0;
};

// Runs the program to its end, its standard output to stdoutPath, on processor core (-1:
// on every processor this process may use). Exits the benchmark when it fails.
Measured RunProgram(const std::vector<std::string>& args, const fs::path& stdoutPath, int core,
                    const fs::path& work) {
    const fs::path errorsPath = work / "stderr.txt";
    const vorlane::bench::ProgramRun run =
        vorlane::bench::MeasureProgram(args, stdoutPath.string(), 0, core, errorsPath.string());
    if (!run.ok) {
        std::fprintf(stderr, "failed (exit %d):", run.exitCode);
        for (const std::string& a : args) {
            std::fprintf(stderr, " %s", a.c_str());
        }
        std::ifstream errors(errorsPath);
        std::fprintf(stderr, "\n%s\n",
                     std::string(std::istreambuf_iterator<char>(errors), {}).c_str());
        std::exit(1);
    }
    return {run.cpuSeconds, run.seconds, static_cast<long>(run.peakMb * 1024)};
}

// The processors this process may use.
std::vector<int> UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (CPU_ISSET(c, &set)) {
                cores.push_back(c);
            }
        }
    }
    return cores;
}

// Busy and total ticks of each processor, from /proc/stat.
std::map<int, std::pair<long long, long long>> CoreTicks() {
    std::map<int, std::pair<long long, long long>> ticks;
    std::ifstream stat("/proc/stat");
    std::string line;
    while (std::getline(stat, line)) {
        if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') {
            continue;
        }
        std::istringstream fields(line.substr(3));
        int core = 0;
        long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0,
                  steal = 0;
        fields >> core >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
        const long long busy = user + nice + system + irq + softirq + steal;
        ticks[core] = {busy, busy + idle + iowait};
    }
    return ticks;
}

// The processor of the one-processor runs: VORLANE_BENCH_CORE, else the usable one that
// was least busy over a short look.
int ChooseCore() {
    const std::vector<int> cores = UsableCores();
    if (const char* chosen = std::getenv("VORLANE_BENCH_CORE"); chosen != nullptr && *chosen) {
        return std::atoi(chosen);
    }
    if (cores.empty()) {
        return 0;
    }
    const auto before = CoreTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto after = CoreTicks();
    int best = cores.front();
    double least = 2;
    for (int core : cores) {
        const auto b = before.find(core);
        const auto a = after.find(core);
        if (b == before.end() || a == after.end()) {
            continue;
        }
        const long long total = a->second.second - b->second.second;
        const double busy =
            total > 0 ? static_cast<double>(a->second.first - b->second.first) / total : 0;
        if (busy < least) {
            least = busy;
            best = core;
        }
    }
    return best;
}

std::vector<std::string> ArgsOf(const std::string& vorlane, const Input& input, Run run,
                                const fs::path& file, const fs::path& work) {
    if (run == Run::kYaz) {
        std::vector<std::string> args = {"yaz-marcdump"};
        if (input.codePage) {
            args.insert(args.end(),
                        {"-f", input.kind == "cp866" ? "cp866" : "cp1251", "-t", "utf-8"});
        }
        args.insert(args.end(), {"-o", "line", file.string()});
        return args;
    }
    std::vector<std::string> args = {vorlane, "-I" + file.string(),
                                     "-E" + (work / "protocol.txt").string()};
    if (run == Run::kCards || run == Run::kLayout) {
        args.push_back("-K" + (work / "output.txt").string());
        args.push_back(run == Run::kCards ? "-FFRMDUL" : "-FPROVERF");
    }
    return args;
}

void Generate(const fs::path& tools, const Input& input, size_t records, const fs::path& path) {
    const std::string command = "python3 '" + (tools / "make_bench_files.py").string() + "' " +
                                input.kind + " " + std::to_string(records) + " '" + path.string() +
                                "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        std::exit(1);
    }
}

std::string Ratio(double ours, double theirs) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ours / theirs);
    return text;
}

// A figure of the table of bounds, with its mark.
std::string Bounded(double figure, double bound, bool atLeast, bool& allWithin) {
    const bool within = atLeast ? figure >= bound : figure <= bound;
    allWithin = allWithin && within;
    // Two decimals, or three where two would read as the bound itself (2.996 is no 3.00).
    char shown[24];
    char limit[24];
    std::snprintf(shown, sizeof shown, "%.2f", figure);
    std::snprintf(limit, sizeof limit, "%.2f", bound);
    if (std::string_view(shown) == limit && figure != bound) {
        std::snprintf(shown, sizeof shown, "%.3f", figure);
    }
    char text[72];
    std::snprintf(text, sizeof text, "%s %s %s %s", shown, atLeast ? ">=" : "<=", limit,
                  within ? "ok" : "OUT");
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string vorlane = fs::absolute(argc > 1 ? argv[1] : VORLANE_BINARY).string();
    const size_t records = argc > 2 ? std::stoul(argv[2]) : 100000;
    const int repeat = std::max(1, std::getenv("VORLANE_BENCH_REPEAT") != nullptr
                                       ? std::atoi(std::getenv("VORLANE_BENCH_REPEAT"))
                                       : 5);
    const fs::path tools = fs::path(VORLANE_SOURCE_DIR) / "tools";
    const fs::path work =
        fs::temp_directory_path() / ("vorlane-batch-bench-" + std::to_string(getpid()));
    fs::create_directories(work);

    // The counts of the names are those of the default record count.
    const auto count = [](size_t n) {
        std::string text = std::to_string(n);
        for (size_t at = text.size(); at > 3; at -= 3) {
            text.insert(at - 3, ",");
        }
        return text;
    };
    const size_t copies = std::max<size_t>(1, records / 100);
    std::vector<Input> inputs = {
        {"cp1251",
         count(records) + " cp1251 records, unique ids",
         "cp1251",
         records,
         true,
         false,
         false,
         {},
         {}},
        {"cp866", count(records) + " cp866", "cp866", records, true, false, false, {}, {}},
        {"utf-8", count(records) + " UTF-8", "utf-8", records, false, false, false, {}, {}},
        {"real-utf-8",
         "real UTF-8 records (" + count(records / 2) + ")",
         "real-utf-8",
         records / 2,
         false,
         false,
         false,
         {},
         {}},
        {"test1x" + std::to_string(copies),
         "TEST1 x" + count(copies) + " (ids repeated)",
         "test1",
         81 * copies,
         true,
         true,
         false,
         {},
         {}},
        {"test1x" + std::to_string(copies * 3),
         "TEST1 x" + count(copies * 3) + " (ids repeated)",
         "test1",
         81 * copies * 3,
         true,
         true,
         false,
         {},
         {}},
        {"cp1251x" + std::to_string(copies * 3),
         count(81 * copies * 3) + " cp1251 records, unique ids",
         "cp1251",
         81 * copies * 3,
         true,
         false,
         true,
         {},
         {}},
    };
    for (Input& input : inputs) {
        input.path = work / (input.name + ".iso");
        input.small = work / (input.name + "-81.iso");
        Generate(tools, input, input.records, input.path);
        Generate(tools, input, 81, input.small);
    }

    // figures[input][run][cores]
    std::vector<std::map<Run, std::map<Cores, Figures>>> figures(inputs.size());
    for (int round = 0; round < repeat; ++round) {
        const int core = ChooseCore();
        for (size_t i = 0; i < inputs.size(); ++i) {
            const Input& input = inputs[i];
            for (Run run : kRuns) {
                if (!Runs(input, run)) {
                    continue;
                }
                for (Cores cores : {Cores::kOne, Cores::kAll}) {
                    Figures& f = figures[i][run][cores];
                    const fs::path out = work / (run == Run::kYaz ? "yaz.txt" : "stdout.txt");
                    const Measured m = RunProgram(ArgsOf(vorlane, input, run, input.path, work),
                                                  out, cores == Cores::kOne ? core : -1, work);
                    f.cpu = std::min(f.cpu, m.cpu);
                    f.wall = std::min(f.wall, m.wall);
                    f.peakKb = std::max(f.peakKb, m.peakKb);
                    if (cores == Cores::kOne) {
                        const Measured s = RunProgram(
                            ArgsOf(vorlane, input, run, input.small, work), out, core, work);
                        f.smallPeakKb = std::max(f.smallPeakKb, s.peakKb);
                    }
                }
            }
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, repeat);
    }

    // Every figure.
    std::printf("CPU and wall seconds, the least of %d runs; one processor and all %zu usable\n",
                repeat, UsableCores().size());
    std::printf("%-11s %-24s %8s %8s %8s %8s %11s %6s %8s %9s %9s\n", "file", "run", "cpu 1",
                "wall 1", "cpu all", "wall all", "records/s", "ratio", "input MB", "peak MB",
                "B/record");
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Input& input = inputs[i];
        const double inputBytes = static_cast<double>(fs::file_size(input.path));
        const double smallBytes = static_cast<double>(fs::file_size(input.small));
        const double yaz = figures[i][Run::kYaz][Cores::kOne].cpu;
        for (Run run : kRuns) {
            if (!Runs(input, run)) {
                if (!input.costOnly) {
                    std::printf("%-11s %-24s not run: the cards list every repeat's volumes\n",
                                input.name.c_str(), NameOf(run));
                }
                continue;
            }
            const Figures& one = figures[i][run][Cores::kOne];
            const Figures& all = figures[i][run][Cores::kAll];
            const double beyond = ((static_cast<double>(one.peakKb) * 1024 - inputBytes) -
                                   (static_cast<double>(one.smallPeakKb) * 1024 - smallBytes)) /
                                  static_cast<double>(input.records);
            std::printf("%-11s %-24s %8.3f %8.3f %8.3f %8.3f %11.0f %6s %8.1f %9.1f %9.0f\n",
                        input.name.c_str(), NameOf(run), one.cpu, one.wall, all.cpu, all.wall,
                        static_cast<double>(input.records) / one.cpu,
                        input.costOnly ? "-" : Ratio(one.cpu, yaz).c_str(), inputBytes / 1048576,
                        static_cast<double>(std::max(one.peakKb, all.peakKb)) / 1024, beyond);
        }
    }

    // The table of bounds.
    bool allWithin = true;
    std::printf("\nCPU seconds on one processor, vorlane/yaz, the least of %d runs\n", repeat);
    std::printf("| file | `-E` | `-K FRMDUL` one core | `-K PROVERF` one core |\n");
    std::printf("|---|---|---|---|\n");
    const auto ratioOf = [&](size_t i, Run run) {
        return figures[i][run][Cores::kOne].cpu / figures[i][Run::kYaz][Cores::kOne].cpu;
    };
    size_t unique = 0, repeated = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].costOnly) {
            unique = i;
        }
        if (inputs[i].repeated) {
            repeated = i;
        }
        if (inputs[i].repeated || inputs[i].costOnly) {
            continue;
        }
        const double protocolBound = inputs[i].codePage ? 0.33 : 0.5;
        std::printf("| %s | %s | %s | %s |\n", inputs[i].label.c_str(),
                    Bounded(ratioOf(i, Run::kProtocol), protocolBound, false, allWithin).c_str(),
                    Bounded(ratioOf(i, Run::kCards), 1.0, false, allWithin).c_str(),
                    Bounded(ratioOf(i, Run::kLayout), 1.0, false, allWithin).c_str());
    }
    const auto costOf = [&](size_t i, Run run) {
        return figures[i][run][Cores::kOne].cpu / static_cast<double>(inputs[i].records) * 1e6;
    };
    const auto costRow = [&](Run run) {
        char text[96];
        const double times = costOf(repeated, run) / costOf(unique, run);
        std::snprintf(text, sizeof text, "cost a record %.1f us against %.1f unique: %s",
                      costOf(repeated, run), costOf(unique, run),
                      Bounded(times, 1.2, false, allWithin).c_str());
        return std::string(text);
    };
    std::printf("| %s | %s | - | %s |\n", inputs[repeated].label.c_str(),
                costRow(Run::kProtocol).c_str(), costRow(Run::kLayout).c_str());

    std::printf(
        "\n`-E -K -FFRMDUL` on all %zu usable processors against one, wall time (and CPU)\n",
        UsableCores().size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!Runs(inputs[i], Run::kCards)) {
            continue;
        }
        const Figures& one = figures[i][Run::kCards][Cores::kOne];
        const Figures& all = figures[i][Run::kCards][Cores::kAll];
        std::printf("%-36s %6.2f s against %6.2f s: %s times (CPU %.2f of one processor's)\n",
                    inputs[i].label.c_str(), all.wall, one.wall,
                    Bounded(one.wall / all.wall, 3.0, true, allWithin).c_str(), all.cpu / one.cpu);
    }
    std::printf("\n%s\n",
                allWithin ? "every figure within its bound" : "some figures OUT of their bounds");
    fs::remove_all(work);
    return 0;
}
