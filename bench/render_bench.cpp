// Loading a generated file of 100,000 records (sets with their volumes, hosts with their
// analytics, monographs with other links; every identifier unique) and rendering every
// record in each display mode, as the window shows them: records per second per mode,
// and the peak memory of the process.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "display/loaded_index.h"
#include "display/render_record.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/shown_record.h"
#include "shell/load.h"
#include "shell/start_up.h"
#include "support/record_builder.h"

using namespace vorlane;

// Writes generated records to a temporary file, loads it through the program's own load path, then
// renders the whole file once per display mode. The load and each mode have their own stopwatch,
// so writing the file is in no figure. Rendering works through globals: the record count, offset
// index and input file are used after the load, and the display mode and record length are set
// before each rendering that needs them.
int main(int argc, char** argv) {
    const size_t wanted = argc > 1 ? std::stoul(argv[1]) : 100000;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "vorlane-render-bench.iso";
    {
        // The stream lives only in this block: its destructor flushes and closes the file before
        // the load opens it. Binary mode keeps the encoded bytes unchanged.
        std::ofstream out(file, std::ios::binary);
        for (const Text& record : bench::GenerateLinkedRecords(wanted)) {
            out << testing::EncodeAs(testing::FixtureEncoding::kCp1251, record);
        }
    }
    PrepareRun();
    bench::Stopwatch loadWatch;
    const LoadOutcome load = LoadInputFile(file.string(), false);
    if (!load.ok) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    const double loadSeconds = loadWatch.Seconds();
    // Decimal megabytes, so 50,000,000 bytes count as 50.0.
    const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    std::printf(
        "load (scan, index, links): %d records, %.1f MB in %.2f s: %.0f records/s, %.1f MB/s\n",
        g_recordCount, megabytes, loadSeconds, g_recordCount / loadSeconds,
        megabytes / loadSeconds);
    struct Mode {
        DisplayMode mode;
        const char* name;
    };
    for (const Mode m :
         {Mode{DisplayMode::Card, "card"}, Mode{DisplayMode::RusmarcFields, "RUSMARC fields"},
          Mode{DisplayMode::ErrorList, "error list"}}) {
        // The mode is set in the global as well as passed to RenderRecord, and the two must agree.
        g_displayMode = m.mode;
        bench::Stopwatch watch;
        size_t characters = 0;
        Text out;
        // Record numbers run from 1 up to and including g_recordCount.
        for (int k = 1; k <= g_recordCount; ++k) {
            const RecordOffsetEntry entry = g_linkIndex->OffsetOf(k);
            g_recordLength = entry.length;
            // RenderRecord gets the file but neither offset nor length, so the position and
            // g_recordLength must be set for each record first.
            g_inputFile.Seek(entry.offset);
            // Link lists are shared state; clearing them starts each record without the links of
            // the one before.
            ClearLinkLists();
            out.clear();
            int level = 0;
            RenderRecord(out, g_inputFile, m.mode, 1, 0, 0, 0, k, level);
            // Summed over the mode for the average: 50,000,000 characters in 100,000 records print
            // as 500.0.
            characters += out.size();
        }
        const double seconds = watch.Seconds();
        std::printf(
            "render %-15s %d records in %.2f s: %.0f records/s (%.1f characters a record)\n",
            m.name, g_recordCount, seconds, g_recordCount / seconds,
            static_cast<double>(characters) / g_recordCount);
    }
    std::printf("peak resident memory: %.1f MB\n",
                static_cast<double>(bench::PeakResidentBytes()) / 1e6);
    // The loaded file is closed before its path is removed from disk.
    CloseLoadedFile();
    std::filesystem::remove(file);
    return 0;
}
