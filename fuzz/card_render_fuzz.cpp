// Any field content through the renderings of a record, as the view and the exports
// show it, in a small indexed file whose records are tied together as real files tie
// them: a set with two volumes, a host with an analytic, and a plain record with other
// links to them. The fuzz input gives the fields: it is cut at each byte 0x1E (so the
// data area of a real ISO 2709 file gives its fields one by one); a piece that begins
// with three digits names its own tag, any other takes the next tag of a list of the
// tags the cards read. The pieces are dealt out to the records in turn, whose links stay
// as they are, so that the set finds its volumes and the analytic its host. Its first
// byte picks the options that shape the renderings and the character set of field 100;
// its second byte picks the record rendered, the display mode, and whether the view's
// rendering or the export's.
//
// The file is held in memory and scanned as a load scans it (raw structure check,
// decoding, link index, which writes no work file); the record picked is then rendered
// in its display mode as the view shows it or as the export writes it. One rendering
// an input keeps every input fast: the fuzzer reaches each record, mode and rendering
// through the second byte, and the set's card still renders its volumes, the analytic's
// its host.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "checks/record_structure.h"
#include "display/export_render.h"
#include "display/loaded_index.h"
#include "display/record_card.h"
#include "display/render_record.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "shell/file_scan.h"
#include "shell/navigation.h"
#include "shell/start_up.h"

namespace {

using namespace vorlane;

constexpr const char* kTags[] = {
    "200", "700", "210", "215", "225", "010", "101", "300", "320", "606", "675", "701", "702",
    "710", "600", "610", "686", "801", "899", "330", "327", "517", "510", "454", "488", "205",
    "230", "011", "102", "105", "312", "316", "410", "464", "500", "541", "711", "712", "720"};
constexpr size_t kMostPieces = 40;
constexpr size_t kLongestPiece = 600;

struct Field {
    std::string tag;
    std::string bytes;  // indicators and subfields, without the field terminator
};

// Appends value in width decimal digits, as the leader and the directory hold numbers.
void AppendNumber(std::string& out, size_t value, int width) {
    char digits[24];
    const int count = std::snprintf(digits, sizeof digits, "%0*zu", width, value);
    out.append(digits, static_cast<size_t>(count));
}

// Appends one record in ISO 2709: leader, directory, fields; lengths and starts from the
// fields.
void AppendIsoRecord(std::string& out, char level, char hierarchy,
                     const std::vector<Field>& fields) {
    size_t dataSize = 0;
    for (const Field& field : fields) {
        dataSize += field.bytes.size() + 1;
    }
    const size_t base = 24 + 12 * fields.size() + 1;
    AppendNumber(out, base + dataSize + 1, 5);
    out += "na";
    out += level;
    out += hierarchy;
    out += " 22";
    AppendNumber(out, base, 5);
    out += " i 450 ";
    size_t start = 0;
    for (const Field& field : fields) {
        out += field.tag;
        AppendNumber(out, field.bytes.size() + 1, 4);
        AppendNumber(out, start, 5);
        start += field.bytes.size() + 1;
    }
    out += '\x1E';
    for (const Field& field : fields) {
        out += field.bytes;
        out += '\x1E';
    }
    out += '\x1D';
}

std::string Link(const char* id) {
    return std::string("  \x1F") + "1001" + id;
}

// Makes a record ready to be read and rendered, as every command that shows one does.
void PositionAt(const LinkIndex& index, int number) {
    ClearLinkLists();
    g_setVolumeOrder.clear();
    const RecordOffsetEntry entry = index.OffsetOf(number);
    g_inputFile.Seek(entry.offset);
    g_recordLength = entry.length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareRun();
    SetDefaultSettings();
    ResetPerFileState();
    if (size < 2) {
        return 0;
    }
    const uint8_t options = data[0];
    g_listOptions[ListOption::SequenceNumber] = options & 1;
    g_listOptions[ListOption::CardWithFieldLayout] = (options >> 1) & 1;
    g_listOptions[ListOption::FullSetDescription] = (options >> 2) & 1;
    g_listOptions[ListOption::SubjectHeadings] = (options >> 3) & 1;
    g_protocolLayout = (options >> 4) & 1;
    g_analyticDisplayMode = (options >> 5) & 1 ? AnalyticDisplayMode::WithCommonTitle
                                               : AnalyticDisplayMode::WithoutCommonTitle;
    const char* charset = (options >> 6) == 0 ? "89" : (options >> 6) == 1 ? "79" : "50";
    const DisplayMode modes[] = {DisplayMode::Card, DisplayMode::RusmarcFields, DisplayMode::Blank,
                                 DisplayMode::ErrorList, DisplayMode::NoText};

    // The skeleton: identifiers and links that tie the records together.
    struct Skeleton {
        char level;
        char hierarchy;
        std::vector<Field> fields;
    };
    const std::string field100 =
        std::string("  \x1F") + "a20050101d2005    k  y0rusy01" + charset + "    ca";
    std::vector<Skeleton> records = {
        {'m', '1', {{"001", "S"}, {"100", field100}}},
        {'m', '2', {{"001", "V1"}, {"100", field100}, {"461", Link("S")}}},
        {'m',
         '2',
         {{"001", "V2"},
          {"100", field100},
          {"461", Link("S") + "\x1F"
                              "1200"
                              "1 \x1F"
                              "aSet\x1Fv2"}}},
        {'m', '1', {{"001", "H"}, {"100", field100}}},
        {'a', '2', {{"001", "A"}, {"100", field100}, {"463", Link("H")}, {"423", Link("H")}}},
        {'m', '0', {{"001", "P"}, {"100", field100}, {"451", Link("A")}, {"454", Link("V1")}}},
    };
    const int shown = 1 + data[1] % static_cast<int>(records.size());
    const DisplayMode mode = modes[data[1] / records.size() % std::size(modes)];
    const bool exported = data[1] / (records.size() * std::size(modes)) % 2 == 1;
    size_t next = 0;
    size_t at = 2;
    for (size_t piece = 0; at <= size && piece < kMostPieces; ++piece) {
        size_t end = at;
        while (end < size && data[end] != 0x1E) {
            ++end;
        }
        std::string bytes(reinterpret_cast<const char*>(data) + at,
                          std::min(end - at, kLongestPiece));
        at = end + 1;
        std::string tag;
        if (bytes.size() >= 3 && isdigit(static_cast<unsigned char>(bytes[0])) &&
            isdigit(static_cast<unsigned char>(bytes[1])) &&
            isdigit(static_cast<unsigned char>(bytes[2]))) {
            tag = bytes.substr(0, 3);
            bytes.erase(0, 3);
        } else {
            tag = kTags[next++ % std::size(kTags)];
        }
        records[piece % records.size()].fields.push_back({tag, bytes});
    }
    std::string file;
    for (const Skeleton& record : records) {
        AppendIsoRecord(file, record.level, record.hierarchy, record.fields);
    }

    std::unique_ptr<LinkIndex> index = LinkIndex::CreateInMemory();
    g_inputFile.OpenBytes(std::move(file));
    const LoadedIndexScope loaded(index.get());
    InstallRecordFetcher(g_inputFile, *index);
    ScanHooks hooks;
    hooks.rawStructureState = [](const RawRecord& raw, int number) {
        return RawStructureStateOf(raw.bytes, number);
    };
    const ScanResult scan = ScanInputFile(g_inputFile, *index, hooks);
    g_recordCount = scan.recordCount;
    g_fileLoaded = 1;
    if (shown <= scan.recordCount) {
        g_currentRecordNumber = shown;
        const DisplayModeScope inForce(mode);
        Text out;
        PositionAt(*index, shown);
        if (exported) {
            RenderRecordForExport(g_inputFile, mode, out);
        } else {
            RenderShownRecord(out, g_inputFile, mode, shown);
        }
    }
    g_inputFile.Close();
    return 0;
}
