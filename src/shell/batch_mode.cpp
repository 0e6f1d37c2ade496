#include "shell/batch_mode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <new>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/check_state.h"
#include "checks/record_check.h"
#include "checks/record_structure.h"
#include "checks/subfield_rules.h"
#include "display/linked_card_cache.h"
#include "display/loaded_index.h"
#include "display/render_record.h"
#include "record/field_layout.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/parsed_record.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/file_scan.h"
#include "shell/load.h"
#include "shell/navigation.h"
#include "shell/start_up.h"
#include "sys/file_io.h"
#include "sys/late_release.h"
#include "sys/memory_shortage.h"
#include "sys/output_file.h"
#include "sys/scratch_file.h"
#include "sys/side_work.h"
#include "sys/utf8.h"
#include "sys/worker_processes.h"

namespace vorlane {

namespace {

constexpr TextView kCrLf = u"\r\n";
constexpr TextView kThreeLineFeeds = u"\n\n\n";
constexpr std::string_view kByteOrderMark{"\xFF\xFE", 2};  // in UTF-16LE
// The labels of a protocol entry's head, as constants whose length the compiler knows: a
// literal appended is measured unit by unit each time. The heading of the error list comes
// with the line ends before and after it.
constexpr TextView kIdentifierLabel = u"      Идентификатор ";
constexpr TextView kErrorListHeadingLines = u"\r\n      ПЕРЕЧЕНЬ ОШИБОК\r\n";
constexpr TextView kTwoCrLf = u"\r\n\r\n";

// A path or a word of the command line as the messages show it: its bytes as they are
// where they are UTF-8, each byte that is not (a name in code page 1251 or 866) as
// U+FFFD, so that standard error holds UTF-8 only. The files themselves are always
// named by the bytes as given.
std::string Shown(const std::string& bytes) {
    return sys::EncodeUtf8(sys::DecodeUtf8(bytes));
}

// A batch file: written under a temporary name beside its target from the start of the
// run, and put in the target's place only when the whole run has succeeded; an earlier
// file of that name is left as it was by a run that fails. Its first failure is told
// once, with its cause.
class BatchFile {
  public:
    bool Create(const std::string& path, std::ostream& errors) {
        used_ = true;
        markWaits_ = true;
        return Report(file_.Create(path), errors);
    }
    // Gathered by the file in large blocks.
    bool Write(TextView text, std::ostream& errors) {
        return !used_ ||
               (WriteMark(errors) && (file_.AddUtf16Le(text) || Report(file_.failure(), errors)));
    }
    // Room for text composed where the file gathers its bytes (OutputFile::RoomUtf16Le),
    // after the mark; empty when the file takes none or has failed.
    std::span<char16_t> Room(std::ostream& errors) {
        if (!used_ || !WriteMark(errors)) {
            return {};
        }
        return file_.RoomUtf16Le();
    }
    // The first units of Room, written there.
    void Added(size_t units) { file_.AddedUtf16Le(units); }
    // Text already in UTF-16LE bytes (the output of a run of records).
    bool WriteEncoded(std::string_view bytes, std::ostream& errors) {
        return !used_ || (WriteMark(errors) && Report(file_.Write(bytes), errors));
    }
    // For an output pass whose workers write their parts in place: what waits goes to the
    // file, and end := where the next byte goes. false when this file is written in
    // sequence only (a device or a pipe) or has failed. A file the run does not write
    // takes nothing and is no hindrance.
    bool BeginPlaced(std::uint64_t& end, std::ostream& errors) {
        end = 0;
        if (!used_) {
            return true;
        }
        if (file_.BeginPlacedWrites(end)) {
            return true;
        }
        Report(file_.Write({}), errors);  // a write that failed on the way is told
        return false;
    }
    // Once both files take placed pieces: a mark still waiting (nothing written yet) is
    // the first piece placed. Not before, since a file whose placed writes began goes on
    // by appends when the other's cannot begin, and an append there starts at the file's
    // end as it was, before a piece placed at it.
    bool PlaceMark(std::uint64_t& end, std::ostream& errors) {
        if (!used_ || !markWaits_) {
            return true;
        }
        markWaits_ = false;
        if (file_.WriteAt(end, kByteOrderMark)) {
            end += kByteOrderMark.size();
            return true;
        }
        Report(file_.Write({}), errors);
        return false;
    }
    // Bytes at their place, in a worker or here; the failure is told by EndPlaced, once,
    // in this process.
    bool WriteAt(std::uint64_t at, std::string_view bytes) {
        return !used_ || bytes.empty() || file_.WriteAt(at, bytes).ok();
    }
    // Appends go on from end, after the parts placed.
    bool EndPlaced(std::uint64_t end, std::ostream& errors) {
        return !used_ || Report(file_.EndPlacedWrites(end), errors);
    }
    bool Finish(std::ostream& errors) {
        return !used_ || (WriteMark(errors) && Report(file_.Finish(), errors));
    }
    bool failed() const { return reported_; }
    // The file to commit; null when the run writes none.
    sys::OutputFile* file() { return used_ ? &file_ : nullptr; }

  private:
    // The byte-order mark goes out with the file's first bytes, not when the file is
    // made: the file's write block is then first touched by the bytes it gathers, and a
    // file whose parts the workers place (which go past the block) never touches it.
    bool WriteMark(std::ostream& errors) {
        if (!markWaits_) {
            return true;
        }
        markWaits_ = false;
        return Report(file_.Write(kByteOrderMark), errors);
    }
    bool Report(const sys::IoResult& result, std::ostream& errors) {
        if (!result && !reported_) {
            errors << "vorlane: " << sys::EncodeUtf8(result.message()) << "\n";
            reported_ = true;
        }
        return result.ok();
    }

    sys::OutputFile file_;
    bool used_ = false;
    bool markWaits_ = false;
    bool reported_ = false;
};

// The files a run names, for the check that no output is one of the others.
struct NamedFile {
    const char* role;  // as the messages name it
    const char* option;
    const std::string* path;
};

// Refuses, before anything is created, an output that is the input, the settings file or
// the other output under another name: writing it would destroy what the run reads.
bool OutputsAreDistinct(const CommandLine& line, std::ostream& errors) {
    std::vector<NamedFile> read = {{"входной файл", "-I", &line.input}};
    if (line.hasSettingsFile) {
        read.push_back({"файл настроек", "-N", &line.settingsFile});
    }
    std::vector<NamedFile> written;
    if (line.hasErrorProtocol) {
        written.push_back({"протокол ошибок", "-E", &line.errorProtocol});
    }
    if (line.hasOutputFile) {
        written.push_back({"выходной файл", "-K", &line.outputFile});
    }
    std::vector<NamedFile> earlier = read;
    for (const NamedFile& output : written) {
        const sys::FileIdentity identity = sys::IdentifyFile(*output.path);
        for (const NamedFile& other : earlier) {
            if (sys::SameFile(identity, sys::IdentifyFile(*other.path))) {
                errors << "vorlane: " << output.role << " (" << output.option << ") «"
                       << Shown(*output.path) << "» и " << other.role << " (" << other.option
                       << ") «" << Shown(*other.path)
                       << "» — один и тот же файл; запуск отменён, ничего не записано\n";
                return false;
            }
        }
        earlier.push_back(output);
    }
    return true;
}

// Where a protocol entry holds the record's field layout, whole: not held when the
// protocol form asks for none or memory ran out while it was written.
struct LayoutInEntry {
    bool held = false;
    size_t from = 0;
    size_t count = 0;
};

// The first characters of a protocol entry's head: the record's number and the label that
// follows it, made in a buffer and written at once.
struct NumberedLabel {
    std::array<char16_t, 16 + kIdentifierLabel.size()> units{};
    size_t size = 0;

    explicit NumberedLabel(int number) {
        std::array<char, 16> digits{};
        const char* const digitsEnd = std::to_chars(digits.begin(), digits.end(), number).ptr;
        char16_t* const labelAt =
            std::copy(digits.cbegin(), static_cast<const char*>(digitsEnd), units.begin());
        size = static_cast<size_t>(
            std::copy(kIdentifierLabel.begin(), kIdentifierLabel.end(), labelAt) - units.data());
    }
    TextView View() const { return {units.data(), size}; }
};

// The record's identifier as the entry's head shows it, read where the record holds it,
// neither copied nor trimmed in a text of its own.
TextView EntryIdentifier(TextView record) {
    return TrimmedBlanks(FieldMaxOf(u"001", record, 1, 200));
}

// Writes into entry (whose storage serves one record after another) the head of the
// protocol entry of a record whose check found errors: number, identifier, the field
// layout when the protocol form asks for it and the heading of the error list. The report
// follows it in the files, written after it from where the check left it, and then the
// entry's three final line feeds.
void ComposeProtocolEntry(TextView record, int number, Text& entry, LayoutInEntry& layout) {
    layout = {};
    const TextView id = EntryIdentifier(record);
    entry.clear();
    // The layout is about as long as the record: the entry is written in room made once.
    entry.reserve(record.size() + record.size() / 8 + id.size() + 96);
    entry += NumberedLabel(number).View();
    entry += id;
    if (g_protocolLayout == 1) {
        int status = 0;
        entry += kTwoCrLf;
        const size_t from = entry.size();
        AppendBuiltFieldLayout(g_linkIndex, record, entry, status, g_inputEncoding);
        if (status == kFieldLayoutDone) {
            layout = {true, from, entry.size() - from};
        }
    }
    entry += kErrorListHeadingLines;
}

// The entry ComposeProtocolEntry writes, written into room, where the protocol gathers
// its bytes, with no copy made of it: the characters written, or 0 when the room does not
// hold it, the entry then being in entry as ComposeProtocolEntry leaves it.
size_t ComposeProtocolEntryIn(std::span<char16_t> room, TextView record, int number, Text& entry) {
    const TextView id = EntryIdentifier(record);
    const NumberedLabel numbered(number);
    const size_t tail = kErrorListHeadingLines.size();
    if (room.size() < numbered.size + id.size() + kTwoCrLf.size() + tail) {
        LayoutInEntry layout;
        ComposeProtocolEntry(record, number, entry, layout);
        return 0;
    }
    char16_t* const at = std::copy(id.begin(), id.end(),
                                   std::copy_n(numbered.units.data(), numbered.size, room.data()));
    size_t end = static_cast<size_t>(at - room.data());
    if (g_protocolLayout == 1) {
        end = static_cast<size_t>(std::copy(kTwoCrLf.begin(), kTwoCrLf.end(), at) - room.data());
        int status = 0;
        if (!WriteBuiltFieldLayout(g_linkIndex, record, room.first(room.size() - tail), end, entry,
                                   status, g_inputEncoding)) {
            entry += kErrorListHeadingLines;
            return 0;
        }
    }
    std::copy(kErrorListHeadingLines.begin(), kErrorListHeadingLines.end(), room.data() + end);
    return end + tail;
}

// What the scan leaves of the records for the output file, written after the scan: the
// raw state of each record, and of a record whose raw structure is not sound its
// structure report (state 2) or its protocol entry (states 1 and 3). The blocks wait in a
// work file, not in memory: a file whose every record is faulty would otherwise hold a
// block of a few kilobytes a record until the scan ends. A run without output file keeps
// nothing.
class ScanOutcomes {
  public:
    explicit ScanOutcomes(bool kept) : kept_(kept) {}

    // The state of the next record, with its block when it has one.
    void Add(int state, const Text& block) {
        if (!kept_) {
            return;
        }
        states_.push_back(static_cast<std::uint8_t>(state));
        AddBlock(static_cast<int>(states_.size()), block);
    }
    // The block of the last record added.
    void AddBlock(int number, const Text& block) {
        if (!kept_ || block.empty() || failed()) {
            return;
        }
        encoded_.clear();
        sys::AppendUtf16Le(block, encoded_);
        std::uint64_t at = 0;
        if (const sys::IoResult kept = blocks_.Append(encoded_, at); !kept) {
            failure_ = kept.message();
            return;
        }
        ends_.push_back({number, blocks_.Size()});
    }
    int StateOf(int number) const { return states_[static_cast<size_t>(number - 1)]; }
    // The states of all records, the first at index 0.
    std::span<const std::uint8_t> states() const { return states_; }
    // The block of a record in UTF-16LE, asked for in ascending record order; valid until
    // the next call.
    std::string_view BlockOf(int number) {
        while (next_ < ends_.size() && ends_[next_].number < number) {
            ++next_;
        }
        if (next_ >= ends_.size() || ends_[next_].number != number || failed()) {
            return {};
        }
        const std::uint64_t from = next_ == 0 ? 0 : ends_[next_ - 1].end;
        const auto count = static_cast<size_t>(ends_[next_].end - from);
        if (const sys::IoResult read = blocks_.Read(from, count, encoded_); !read) {
            failure_ = read.message();
            return {};
        }
        return encoded_;
    }
    // Puts every block kept into the work file, before the workers that read them are
    // forked: none of them then writes to it.
    void Settle() {
        if (kept_ && !failed()) {
            if (const sys::IoResult flushed = blocks_.Flush(); !flushed) {
                failure_ = flushed.message();
            }
        }
    }
    // Why a block could not be kept or read back: the output file is not whole.
    bool failed() const { return !failure_.empty(); }
    const std::u16string& failure() const { return failure_; }

  private:
    struct BlockEnd {
        int number;         // the record's
        std::uint64_t end;  // where its block ends in the work file; the next one begins there
    };
    bool kept_;
    std::vector<std::uint8_t> states_;
    sys::ScratchFile blocks_;
    std::vector<BlockEnd> ends_;
    size_t next_ = 0;
    std::string encoded_;  // the block being kept or read back
    std::u16string failure_;
};

// Writes into report the report of the check of a decoded record: empty when the check found
// nothing. Its storage is reused from record to record.
void CheckForReport(TextView decoded, RecordBytesView raw, int state, int number, Text& report) {
    // A record the checks leave out is given no report: none is left of the one before.
    report.clear();
    int status = 0;
    CheckRecordAfterRawCheck(g_linkIndex, decoded, raw, state, number, ProfileInForce(), report, 0,
                             0, status);
}

// Writes into entry the head of the protocol entry of a decoded record whose check found
// errors (ComposeProtocolEntry) and into report its report, which follows the head; clears
// both when the check found nothing. The storage of both is reused from record to record.
void ComposeCheckedEntry(TextView decoded, RecordBytesView raw, int state, int number, Text& entry,
                         Text& report, LayoutInEntry& layout) {
    layout = {};
    CheckForReport(decoded, raw, state, number, report);
    if (report.empty()) {
        entry.clear();
        return;
    }
    ComposeProtocolEntry(decoded, number, entry, layout);
}

// The display mode a form renders its records in.
DisplayMode DisplayModeOf(BatchForm form) {
    return form == BatchForm::kCard ? DisplayMode::Card : DisplayMode::RusmarcFields;
}

// Whether the output file shows the record's own rendering: every record but one whose
// raw structure the scan could not read.
bool IsRendered(int state) {
    return state == kRawStructureSound || state == kRawShortField;
}

// The worker processes an output pass of enough records uses.
int MostWorkers(const BatchRunOptions& options) {
    return options.workers > 0
               ? options.workers
               : std::min(sys::UsableProcessorCount(), BatchRunOptions::kMostWorkers);
}

// The worker processes the output pass uses: 1 renders in this process.
int WorkerCount(const BatchRunOptions& options, int records) {
    return records < options.fewestRecords ? 1 : MostWorkers(options);
}

// The records of one chunk of the output pass, numbers first to last.
struct RecordRun {
    int first = 0;
    int last = 0;
};

// A rendering or a check that went on past a want of memory left something out: the
// run fails as if the memory had been wanted here (a worker then hands its chunk back to
// the caller, which renders it itself).
void ThrowIfMemoryWasShort() {
    if (sys::MemoryWasShort()) {
        throw std::bad_alloc();
    }
}

// The output pass over the records, after the scan. A run of records gives, in UTF-16LE,
// its part of the protocol, when the scan has left the checks to this pass (the checks
// need nothing of the link index, so they can wait for it to be whole), and its part of
// the output file: each record's rendering and three line feeds, and the structure block
// of a record whose raw structure is not sound. The two parts are handed back as one
// result: a head of eight bytes (host order), the part written into the result as the
// run is made, and the other part, which waited beside it and is copied after it. The
// head holds the first part's byte count, with its top bit set when that part is the
// output file's. The larger part of the run before goes first: the cards of a file are
// many times its protocol, a protocol with the field layouts a few times its cards, and
// the bytes copied once more are then the fewer.
class OutputPass {
  public:
    OutputPass(ScanOutcomes& outcomes, BatchForm form, bool checks)
        : outcomes_(outcomes), form_(form), checks_(checks) {}

    void MakeRun(const RecordRun& run, std::string& result) {
        // A count no result holds, until the run is whole.
        const std::uint64_t unfinished = ~std::uint64_t{0};
        result.append(reinterpret_cast<const char*>(&unfinished), sizeof unfinished);
        // The other part waits here while the first grows in the result.
        std::string& second = secondPart_;
        second.clear();
        bool outputFirst = outputFirst_;
        for (int number = run.first; number <= run.last; ++number) {
            if (outputFirst) {
                MakeRecord(number, ResultPart{second}, ResultPart{result});
            } else {
                MakeRecord(number, ResultPart{result}, ResultPart{second});
            }
            if (!orderTaken_) {
                // The first run of this process has no run before it: the first record
                // tells the order, its parts changing places if it tells the other one.
                orderTaken_ = true;
                if (second.size() > result.size() - sizeof unfinished) {
                    swapped_.assign(result, sizeof unfinished);
                    result.resize(sizeof unfinished);
                    result += second;
                    second.swap(swapped_);
                    outputFirst = !outputFirst;
                }
            }
        }
        ThrowIfMemoryWasShort();
        if (outcomes_.failed()) {
            return;  // a block could not be read back: the result is not whole
        }
        const std::uint64_t firstBytes = result.size() - sizeof firstBytes;
        const std::uint64_t head = outputFirst ? firstBytes | kOutputFirst : firstBytes;
        std::memcpy(result.data(), &head, sizeof head);
        result += second;
        outputFirst_ = outputFirst ? firstBytes >= second.size() : second.size() > firstBytes;
    }

    // The pass made in this process alone: each record's parts go straight into the
    // files, in record order, as the scan writes its own, with no run's result between.
    // Stops at the first file that fails (told) or block that cannot be read back.
    void WriteRecords(int records, BatchFile& protocol, BatchFile& output, std::ostream& errors) {
        for (int number = 1; number <= records; ++number) {
            MakeRecord(number, FilePart{protocol, errors}, FilePart{output, errors});
            if (outcomes_.failed() || protocol.failed() || output.failed()) {
                break;
            }
        }
        ThrowIfMemoryWasShort();
    }

    // The two parts of a result; false when it is not what MakeRun makes.
    static bool TakeParts(std::string_view result, std::string_view& protocol,
                          std::string_view& output) {
        std::uint64_t head = 0;
        if (result.size() < sizeof head) {
            return false;
        }
        std::memcpy(&head, result.data(), sizeof head);
        result.remove_prefix(sizeof head);
        const std::uint64_t firstBytes = head & ~kOutputFirst;
        if (firstBytes > result.size() || firstBytes % 2 != 0 || result.size() % 2 != 0) {
            return false;
        }
        const std::string_view first = result.substr(0, static_cast<size_t>(firstBytes));
        const std::string_view second = result.substr(static_cast<size_t>(firstBytes));
        protocol = (head & kOutputFirst) != 0 ? second : first;
        output = (head & kOutputFirst) != 0 ? first : second;
        return true;
    }

  private:
    // The head's bit that tells the output part first.
    static constexpr std::uint64_t kOutputFirst = std::uint64_t{1} << 63;

    // Where the pass writes a part of a record: a run's result, in UTF-16LE ...
    struct ResultPart {
        std::string& bytes;
        void Write(TextView text) const { sys::AppendUtf16Le(text, bytes); }
        void WriteEncoded(std::string_view encoded) const { bytes += encoded; }
    };
    // ... or its file.
    struct FilePart {
        BatchFile& file;
        std::ostream& errors;
        void Write(TextView text) const { file.Write(text, errors); }
        void WriteEncoded(std::string_view encoded) const { file.WriteEncoded(encoded, errors); }
    };

    // Writes a record's part of the protocol to protocol and its part of the output file to
    // output.
    template <typename Part>
    void MakeRecord(int number, const Part& protocol, const Part& output) {
        const int state = outcomes_.StateOf(number);
        const bool checked = checks_ && state != kRawLengthError;
        const Text& entry = entry_;
        entry_.clear();
        report_.clear();
        if (IsRendered(state)) {
            MakeRendering(number, state, checked);
        } else if (checked) {
            ReadAsScanned(number, state, true, nullptr);
        }
        if (!entry.empty()) {
            protocol.Write(entry);
            protocol.Write(report_);
            protocol.Write(kThreeLineFeeds);
        }
        if (IsRendered(state)) {
            output.Write(rendering_);
            output.Write(kThreeLineFeeds);
        }
        if (state != kRawStructureSound) {
            // Of states 1 and 3 the protocol entry, of state 2 the structure report.
            output.Write(kStructureErrorText);
            output.Write(kCrLf);
            if (state != kRawLengthError && checks_) {
                output.Write(entry);
                output.Write(report_);
            } else {
                output.WriteEncoded(outcomes_.BlockOf(number));
            }
            output.Write(u"\r\n\r\n\r\n");
        }
    }

    // The record being rendered: what its check, made from the rendering's decoding of
    // it, needs of it besides the record.
    struct RecordRendered {
        int number = 0;
        int state = kRawStructureSound;
        bool checked = false;
    };

    // Writes into rendering_ the record as the window shows it in the form's display mode
    // and, when checked, into entry_ its protocol entry: both from one read, decoding and
    // parse of the record. The mode is put in force, not only passed: the volumes of a
    // set's card are rendered in the mode in force. The check changes nothing of the text.
    void MakeRendering(int number, int state, bool checked) {
        const DisplayModeScope mode(DisplayModeOf(form_));
        rendering_.clear();
        if (form_ == BatchForm::kFieldLayout) {
            // A layout reads no other record: the record is held as the scan holds it, and
            // its layout taken from its protocol entry where the entry holds it, as the
            // scan writes it on one processor.
            ReadAsScanned(number, state, checked, &rendering_);
            return;
        }
        PositionAtRecord(number);
        if (!checked) {
            RenderRecordWithoutChecks(rendering_, g_inputFile, g_displayMode, number);
            return;
        }
        rendered_ = {number, state, false};
        RenderRecordWithoutChecks(rendering_, g_inputFile, g_displayMode, number, checkRendered_);
        if (!rendered_.checked) {
            // The rendering found no record to decode there: the input has changed under
            // the run, which then fails.
            ReadAsScanned(number, state, true, nullptr);
        }
    }

    // Reads the record again where the scan found it, by the encoding the scan decided,
    // and holds it as the scan holds it: writes into entry_ its protocol entry when
    // checked, and into layout, when given, its field layout as a rendering shows it.
    void ReadAsScanned(int number, int state, bool checked, Text* layout) {
        const RecordOffsetEntry at = g_linkIndex->OffsetOf(number);
        RawRecord raw;
        if (ReadRecordBytesAt(g_inputFile, at.offset, at.length, raw) != RecordRead::kComplete) {
            return;  // the input has changed under the run, which then fails
        }
        const RecordEncoding encoding = g_linkIndex->EncodingOf(number);
        const InputEncodingScope scanEncoding(encoding);
        ScannedRecord scanned(raw);
        scanned.SetEncoding(encoding);
        g_recordLength = static_cast<int>(raw.length);
        const TextView decoded = scanned.Decode(state, room_, layout_);
        g_recordEndWithoutFieldEnd = raw.endWithoutFieldEnd ? 1 : 0;
        LayoutInEntry inEntry;
        if (checked) {
            ComposeCheckedEntry(decoded, raw.bytes, state, number, entry_, report_, inEntry);
        }
        if (layout == nullptr) {
            return;
        }
        if (inEntry.held) {
            // The entry holds the layout, built as the rendering builds it.
            ShowFieldLayout(TextView(entry_).substr(inEntry.from, inEntry.count), *layout);
        } else {
            RenderFieldLayoutOf(decoded, *layout);
        }
    }

    ScanOutcomes& outcomes_;
    BatchForm form_;
    bool checks_;
    std::string secondPart_;   // of the run being made
    bool outputFirst_ = true;  // in the next run's result
    bool orderTaken_ = false;  // from a run before, or the first record
    std::string swapped_;      // the first record's part that changes places
    Text entry_;
    Text report_;  // of the record checked, after the head of its entry
    Text rendering_;
    DecodingRoom room_;  // the record read as scanned, for that reading's time
    WrittenLayout layout_;
    RecordRendered rendered_;
    // The check of the record being rendered, handed the rendering's decoding of it.
    const DecodedRecordReader checkRendered_ = [this](const RawRecord& raw, TextView record) {
        LayoutInEntry layout;
        ComposeCheckedEntry(record, raw.bytes, rendered_.state, rendered_.number, entry_, report_,
                            layout);
        rendered_.checked = true;
    };
};

// The output pass, in runs of records. With more than one worker they are forked after
// the scan and the link index, so each renders from the state the scan left, on its own
// copy of it: the record shown, the input position, the card being built and the
// linked-card cache of one process are never seen by another. The parts of the runs go
// into the files in record order, and the files are the same byte for byte as one
// process writes. Into files on disk each worker writes its own parts, at the places this
// process gives them as the runs are made: the bytes of the files are not copied once
// more through one process. Into a device or a pipe this process writes them in turn.
// A pass of one process writes each record's parts into the files as it makes them.
// false: the files are not whole, for a cause not yet told.
bool RunOutputPass(BatchFile& protocol, BatchFile& output, OutputPass& pass, int records,
                   int workers, const BatchRunOptions& options, std::ostream& errors) {
    // Runs of consecutive records keep a set and its volumes in one worker, where the
    // linked-card cache serves them; several runs a worker even out the load; and a run
    // short enough that its texts, held whole by its worker and by this process, add
    // little to the run's memory.
    const int chunkRecords = options.chunkRecords > 0
                                 ? options.chunkRecords
                                 : std::clamp(records / (workers * 8), 50, 250);
    const int chunks = (records + chunkRecords - 1) / chunkRecords;
    const auto runOf = [&](int chunk) {
        return RecordRun{chunk * chunkRecords + 1, std::min(records, (chunk + 1) * chunkRecords)};
    };
    sys::WorkerPlan plan;
    plan.workers = workers;
    plan.fault = options.fault;
    plan.faultChunk = options.faultChunk;
    const sys::ChunkProducer produce = [&](int chunk, std::string& result) {
        pass.MakeRun(runOf(chunk), result);
    };
    std::uint64_t places[2] = {0, 0};
    if (workers > 1 && protocol.BeginPlaced(places[0], errors) &&
        output.BeginPlaced(places[1], errors) && protocol.PlaceMark(places[0], errors) &&
        output.PlaceMark(places[1], errors)) {
        sys::PlacedResults placed;
        placed.parts = 2;
        placed.measure = [](std::string_view result, std::span<std::uint64_t> sizes) {
            std::string_view protocolPart;
            std::string_view outputPart;
            if (!OutputPass::TakeParts(result, protocolPart, outputPart)) {
                return false;
            }
            sizes[0] = protocolPart.size();
            sizes[1] = outputPart.size();
            return true;
        };
        placed.write = [&](std::string_view result, std::span<const std::uint64_t> at) {
            std::string_view protocolPart;
            std::string_view outputPart;
            return OutputPass::TakeParts(result, protocolPart, outputPart) &&
                   protocol.WriteAt(at[0], protocolPart) && output.WriteAt(at[1], outputPart);
        };
        const sys::PlacedRunReport report =
            sys::RunChunksInPlace(chunks, plan, produce, placed, places);
        const bool ended =
            protocol.EndPlaced(places[0], errors) && output.EndPlaced(places[1], errors);
        if (options.outputPass != nullptr) {
            *options.outputPass = report;
        }
        return ended && !report.notWhole;
    }
    if (protocol.failed() || output.failed()) {
        return true;  // told already
    }
    if (workers <= 1) {
        pass.WriteRecords(records, protocol, output, errors);
        return true;
    }
    std::string again;
    const sys::WorkerRunReport report =
        sys::RunChunksInWorkers(chunks, plan, produce, [&](int chunk, std::string_view result) {
            std::string_view protocolPart;
            std::string_view outputPart;
            if (!OutputPass::TakeParts(result, protocolPart, outputPart)) {
                // Not what a worker hands back: the run is made here, where a block that
                // cannot be read back stops the pass.
                again.clear();
                pass.MakeRun(runOf(chunk), again);
                if (!OutputPass::TakeParts(again, protocolPart, outputPart)) {
                    return false;
                }
            }
            protocol.WriteEncoded(protocolPart, errors);
            output.WriteEncoded(outputPart, errors);
            return !protocol.failed() && !output.failed();
        });
    if (workers > 1 && options.outputPass != nullptr) {
        *options.outputPass = report;
    }
    return true;
}

// A mapped input that another program cut short or wrote to during the run has given
// some records that are not the file's: the run fails, and neither file replaces an
// earlier one.
bool InputChangedDuringRun(const CommandLine& line, std::ostream& errors) {
    if (!g_inputFile.ChangedWhileOpen()) {
        return false;
    }
    errors << "vorlane: входной файл «" << Shown(line.input)
           << "» изменился во время чтения; результаты неполны\n";
    return true;
}

}  // namespace

bool ParseBatchForm(const std::string& name, BatchForm& form) {
    std::string upper;
    for (char c : name) {
        upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    }
    if (upper.empty() || upper == "FRMDUL") {
        form = BatchForm::kCard;
        return true;
    }
    if (upper == "PROVERF") {
        form = BatchForm::kFieldLayout;
        return true;
    }
    return false;
}

namespace {

int RunBatchOrThrow(const CommandLine& line, std::ostream& errors, const BatchRunOptions& options) {
    sys::ResetMemoryShortage();
    if (!line.error.empty()) {
        errors << "vorlane: " << Shown(line.error) << "\n";
        return 2;
    }
    BatchForm form = BatchForm::kCard;
    if (!ParseBatchForm(line.form, form)) {
        errors << "vorlane: неизвестная форма вывода \"" << Shown(line.form)
               << "\" (допустимы FRMDUL и PROVERF)\n";
        return 2;
    }
    if (!OutputsAreDistinct(line, errors)) {
        return 2;
    }
    if (const sys::IoResult input = CheckInputFile(line.input); !input) {
        errors << "vorlane: " << sys::EncodeUtf8(input.message()) << "\n";
        return 2;
    }
    PrepareRun();
    // No view shows a record of the run: the checks and the field layout need not list
    // the records linked to each.
    const LinkListsUnreadScope noSelectors;
    // Nor is a rendering's record printed: it need not be copied out.
    const RecordShownUnreadScope noPrinting;
    if (line.hasSettingsFile) {
        const SettingsFileOutcome settings =
            ReadBatchSettingsFile(std::filesystem::path(line.settingsFile));
        if (!settings.ok) {
            errors << "vorlane: " << sys::EncodeUtf8(settings.message) << "\n";
            return 2;
        }
    }
    // Nothing changes the settings from here on: the checks compare their compiled
    // profile with them once in the run, not once a record.
    const FormatProfileArguments profile = ProfileInForce();
    const ProfileRulesScope profileFixed(
        g_checkState.caches.profile, profile.ind1Values, profile.ind2Values,
        profile.allowedSubfields, profile.mandatorySubfields, profile.nonRepeatableSubfields);
    BatchFile protocol;
    BatchFile output;
    if ((line.hasErrorProtocol && !protocol.Create(line.errorProtocol, errors)) ||
        (line.hasOutputFile && !output.Create(line.outputFile, errors))) {
        return 2;
    }
    // Synced as they grow, so that the syncs before their renames at the end find the
    // disk holding nearly all of them already.
    sys::SyncBehind durable(options.syncBehind);
    {
        sys::OutputFile* const growing[] = {protocol.file(), output.file()};
        durable.Start(growing);
    }

    // On one processor the field layouts of the output file are written as the scan holds
    // each record, read by the encoding the output pass would read it by: a layout needs
    // nothing of the link index, and the record is then not read and decoded again.
    const bool outputInScan =
        line.hasOutputFile && form == BatchForm::kFieldLayout && MostWorkers(options) == 1;
    // With an output file written after the scan, the checks wait for the output pass,
    // which makes them from the record it reads and decodes for its rendering (in its
    // workers, or in this process): the scan then only indexes, and decodes only the
    // records it has links of. A run that writes its output file in the scan checks each
    // record there, while it holds it.
    const bool checksAfterScan = line.hasErrorProtocol && line.hasOutputFile && !outputInScan;
    ScanOutcomes outcomes(line.hasOutputFile && !outputInScan);
    Text structureBlock;  // of the record scanned, for the output file written in the scan
    ScanHooks hooks;
    hooks.rawStructureState = [&](const RawRecord& raw, int number) {
        int state = kRawStructureSound;
        Text& block = structureBlock;
        block.clear();
        if (IsTooLong(raw)) {
            errors << "vorlane: предупреждение: запись " << number << " (смещение " << raw.offset
                   << ") длиной " << raw.length << " байт больше предельной ("
                   << kLongestRecordBytes << " байт) и пропущена\n";
            state = kRawLengthError;
            ReportTooLongRecord(raw.length, 0, block);
            outcomes.Add(state, block);
            return state;
        }
        CheckRawRecordStructure(g_linkIndex, raw.bytes, 0, block, number, 0, 0, state);
        if (state != kRawLengthError) {
            block.clear();
        }
        outcomes.Add(state, block);
        return state;
    };
    // Of a record whose structure a reader of a split scan found sound, what the hook
    // above keeps.
    hooks.rawStructureSound = [&](const RawRecord&, int) {
        structureBlock.clear();
        outcomes.Add(kRawStructureSound, structureBlock);
    };
    // The scan's records are read in ranges by as many processes as the output pass
    // uses, when nothing of the scan reads their texts.
    hooks.split.readers = MostWorkers(options);
    hooks.split.fewestBytes = options.splitScanFewestBytes;
    hooks.split.rangeBytes = options.splitScanRangeBytes;
    hooks.split.report = options.scan;
    // On more than one processor the link index's work files, which nothing of the run
    // reads, are written beside the output pass, in a process of their own, and not by
    // the scan, whose indexing is the part of the run no other processor shares.
    hooks.linkFilesLater = line.hasOutputFile && !outputInScan && MostWorkers(options) > 1;
    // Unless the scan checks it or writes its layout, a record is decoded in the scan only
    // for the link index.
    hooks.afterRecordReadsText = (line.hasErrorProtocol && !checksAfterScan) || outputInScan;
    Text entry;   // the protocol entry of the record checked, its storage reused
    Text report;  // its check's report, after the entry's head; the same
    LayoutInEntry entryLayout;
    Text rendering;  // the same for its layout, when the scan writes the output file
    hooks.afterRecord = [&](const RawRecord& raw, const TextView* decoded, int number, int state) {
        g_recordEndWithoutFieldEnd = raw.endWithoutFieldEnd ? 1 : 0;
        entry.clear();
        report.clear();
        entryLayout = {};
        // The checks run in the scan only when no output pass comes after it, so nothing
        // of the entry is kept for one.
        if (line.hasErrorProtocol && !checksAfterScan && decoded != nullptr &&
            state != kRawLengthError) {
            if (!outputInScan) {
                // The entry is the protocol's alone: it is written where the protocol
                // gathers its bytes, unless it does not fit there.
                CheckForReport(*decoded, raw.bytes, state, number, report);
                if (!report.empty()) {
                    const size_t written =
                        ComposeProtocolEntryIn(protocol.Room(errors), *decoded, number, entry);
                    if (written > 0) {
                        protocol.Added(written);
                    } else {
                        protocol.Write(entry, errors);
                    }
                    protocol.Write(report, errors);
                    protocol.Write(kThreeLineFeeds, errors);
                }
            } else {
                // The output file written in the scan takes the entry as well (below).
                ComposeCheckedEntry(*decoded, raw.bytes, state, number, entry, report, entryLayout);
                if (!entry.empty()) {
                    protocol.Write(entry, errors);
                    protocol.Write(report, errors);
                    protocol.Write(kThreeLineFeeds, errors);
                }
            }
        }
        if (!outputInScan) {
            return;
        }
        // What the output pass writes of the record (OutputPass::MakeRun).
        if (IsRendered(state) && decoded != nullptr) {
            if (entryLayout.held) {
                // The entry holds the layout, built as the rendering builds it.
                ShowFieldLayout(TextView(entry).substr(entryLayout.from, entryLayout.count),
                                rendering);
            } else {
                RenderFieldLayoutOf(*decoded, rendering);
            }
            output.Write(rendering, errors);
            output.Write(kThreeLineFeeds, errors);
        }
        if (state != kRawStructureSound) {
            output.Write(kStructureErrorText, errors);
            output.Write(kCrLf, errors);
            if (state != kRawLengthError) {
                output.Write(entry, errors);
                output.Write(report, errors);
            } else {
                output.Write(structureBlock, errors);
            }
            output.Write(u"\r\n\r\n\r\n", errors);
        }
    };

    const LoadOutcome load = LoadInputFile(line.input, false, hooks);
    if (!load.ok) {
        errors << "vorlane: " << sys::EncodeUtf8(load.message) << "\n";
        return 2;
    }
    if (!load.warnings.empty()) {
        errors << "vorlane: предупреждение: " << sys::EncodeUtf8(load.warnings) << "\n";
    }
    if (InputChangedDuringRun(line, errors)) {
        CloseLoadedFile();
        return 2;
    }
    if (outcomes.failed()) {
        errors << "vorlane: " << sys::EncodeUtf8(outcomes.failure()) << "\n";
        CloseLoadedFile();
        return 2;
    }
    const ScanResult& scan = g_loadedFile->scan;
    if (const std::u16string unread = DosEndOfFileWarning(scan, line.input); !unread.empty()) {
        errors << "vorlane: предупреждение: " << sys::EncodeUtf8(unread) << "\n";
    }
    if (scan.recordCount == 0) {
        errors << "vorlane: " << sys::EncodeUtf8(NoRecordMessage(line.input)) << "\n";
        CloseLoadedFile();
        return 2;
    }
    if (!scan.recordEndSeen) {
        errors << "vorlane: предупреждение: " << sys::EncodeUtf8(EndOfFileWarning(scan)) << "\n";
    }

    sys::SideWork linkFiles;
    if (g_linkIndex->filesLater()) {
        linkFiles.Start(
            [] {
                g_linkIndex->WriteHeldFiles();
                return g_linkIndex->error();
            },
            options.linkFilesInProcess);
    }
    bool whole = true;
    if (line.hasOutputFile && !outputInScan) {
        if (options.beforeOutputPass) {
            options.beforeOutputPass();
        }
        LinkedCardCache linkedCards;
        const LinkedCardCacheScope keepLinkedCards(linkedCards);
        const KnownRawStatesScope scanned(outcomes.states());
        outcomes.Settle();
        OutputPass pass(outcomes, form, checksAfterScan);
        whole = RunOutputPass(protocol, output, pass, scan.recordCount,
                              WorkerCount(options, scan.recordCount), options, errors);
    }
    if (const std::string failed = linkFiles.Finish(); !failed.empty()) {
        // The message of a scan that could not write them.
        errors << "vorlane: " << failed << "\n";
        CloseLoadedFile();
        return 2;
    }
    if (options.linkFilesAside != nullptr) {
        *options.linkFilesAside = linkFiles.ranAside();
    }
    if (outcomes.failed()) {
        errors << "vorlane: " << sys::EncodeUtf8(outcomes.failure()) << "\n";
        CloseLoadedFile();
        return 2;
    }
    const bool changed = line.hasOutputFile && InputChangedDuringRun(line, errors);
    // The room of the files the run is done with is given back after the program's end
    // (their names go now): the link index's work files, and below the earlier files
    // the run replaces. Otherwise it goes here, where the run would wait for it.
    sys::LateRelease late;
    if (options.freeBehind) {
        late.HoldFilesIn(g_loadedFile->folder);
    }
    CloseLoadedFile();
    if (!whole && !changed && !protocol.failed() && !output.failed()) {
        errors << "vorlane: части результатов не сошлись по длине; файлы неполны, прежние "
                  "файлы оставлены как были\n";
        return 2;
    }
    // Nothing replaces an earlier file unless both files are whole.
    if (changed || protocol.failed() || output.failed()) {
        return 2;
    }
    ThrowIfMemoryWasShort();
    durable.Stop();
    if (!protocol.Finish(errors) || !output.Finish(errors)) {
        return 2;
    }
    // Both in place, or neither.
    std::vector<sys::OutputFile*> files;
    for (BatchFile* file : {&protocol, &output}) {
        if (file->file() != nullptr) {
            files.push_back(file->file());
        }
    }
    if (options.freeBehind) {
        for (BatchFile* file : {&protocol, &output}) {
            if (file->file() != nullptr) {
                late.Hold(file == &protocol ? line.errorProtocol : line.outputFile);
            }
        }
    }
    sys::CommitHooks commitHooks;
    commitHooks.betweenRenames = options.betweenRenames;
    if (const sys::IoResult committed = sys::CommitOutputs(files, commitHooks); !committed) {
        errors << "vorlane: " << sys::EncodeUtf8(committed.message()) << "\n";
        return 2;
    }
    const pid_t freeing = late.ReleaseBehind();
    if (options.freeingBehind != nullptr) {
        *options.freeingBehind = freeing;
    }
    return 0;
}

}  // namespace

int RunBatch(const CommandLine& line, std::ostream& errors, const BatchRunOptions& options) {
    try {
        return RunBatchOrThrow(line, errors, options);
    } catch (const std::bad_alloc&) {
        // Unwound: both temporary files are removed, the earlier files untouched. The
        // load goes now, not in an unwinding, where a failure would end the program.
        try {
            CloseLoadedFile();
        } catch (...) {
        }
        errors << "vorlane: недостаточно памяти: проверка прервана, прежние файлы оставлены "
                  "как были\n";
        return 2;
    }
}

}  // namespace vorlane
