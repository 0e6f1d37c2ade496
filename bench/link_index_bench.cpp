// Indexing the links of generated files of 10,000 to 100,000 records: the cost per
// record must stay flat, and the memory of a file without links a few bytes a record.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "bench_support.h"
#include "record/link_index.h"

using namespace vorlane;

namespace {

// Times one pass that builds a link index from records held in memory, then one pass that reads it
// back. IndexAll makes an index in a temporary directory, feeds it the records in order, looks
// each one up by its own identifier and returns time, heap growth and hits. The main program runs
// it on linked records of three sizes, then on plain ones, where only the memory figure is
// printed.
struct Figures {
    double seconds;
    size_t heapBytes;
    size_t lookups;
};

Figures IndexAll(const std::vector<Text>& records) {
    // mkdtemp writes the name it chose over the X's, so this must be a writable array; the same
    // array later names the directory to remove.
    char pattern[] = "/tmp/vorlane-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    std::string error;
    // Taken after the records exist and before the index does, so the records stay out of the
    // difference.
    const size_t heapBefore = bench::HeapInUseBytes();
    auto index = LinkIndex::Create(pattern, error);
    if (!index) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    // Record numbers start at 1 and vector positions at 0, so number 1 gives records[0]. The
    // lambda holds a reference to records, which outlives the index.
    index->SetRecordFetcher([&records](int32_t number, const RecordOffsetEntry&, RecordText& out) {
        out = records[static_cast<size_t>(number - 1)];
        return true;
    });
    bench::Stopwatch watch;
    int32_t offset = 0;
    int status = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        const int number = static_cast<int>(k + 1);
        index->AppendRecordOffset({offset, static_cast<int32_t>(records[k].size())}, 89);
        offset += static_cast<int32_t>(records[k].size());
        IndexSetLinks(*index, records[k], number, status);
        IndexAnalyticLinks(*index, records[k], number, u"463", status);
        IndexAnalyticLinks(*index, records[k], number, u"423", status);
        IndexOtherLinks(*index, records[k], number, status);
    }
    // Every volume fetches its set and every host is looked up, as the cards do.
    size_t found = 0;
    Text out;
    for (size_t k = 0; k < records.size(); ++k) {
        LoadSetRecord(index.get(), OwnIdentifier(records[k]), out);
        // Each record can add two hits, one as a set and one as a host, so found can reach twice
        // the record count.
        found += out.empty() ? 0 : 1;
        LoadHostRecordById(index.get(), OwnIdentifier(records[k]), out);
        found += out.empty() ? 0 : 1;
    }
    // Braced initializers run left to right, so the clock is read before the heap is measured; the
    // index is still alive and counts.
    Figures f{watch.Seconds(), bench::HeapInUseBytes() - heapBefore, found};
    if (!index->ok()) {
        std::fprintf(stderr, "%s\n", index->error().c_str());
        std::exit(1);
    }
    // The index goes before the directory it was created in is deleted.
    index.reset();
    std::filesystem::remove_all(pattern);
    return f;
}

}  // namespace

int main() {
    std::printf("link index: scan + set/host lookups of every record\n");
    std::printf("%10s %12s %14s %12s %10s\n", "records", "seconds", "records/s", "ns/record",
                "found");
    for (size_t n : {10000u, 30000u, 100000u}) {
        const std::vector<Text> records = bench::GenerateLinkedRecords(n);
        const Figures f = IndexAll(records);
        // For example, 10,000 records in 0.05 s print as 200,000 records/s and 5,000 ns/record.
        std::printf("%10zu %12.3f %14.0f %12.0f %10zu\n", n, f.seconds, n / f.seconds,
                    f.seconds * 1e9 / static_cast<double>(n), f.lookups);
    }
    for (size_t n : {100000u}) {
        const std::vector<Text> records = bench::GeneratePlainRecords(n);
        const Figures f = IndexAll(records);
        std::printf("file without links: %zu records, index memory %.1f bytes per record\n", n,
                    static_cast<double>(f.heapBytes) / static_cast<double>(n));
    }
    std::printf("peak resident memory: %.1f MB\n",
                static_cast<double>(bench::PeakResidentBytes()) / 1e6);
    return 0;
}
