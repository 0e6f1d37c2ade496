// The scan of a load: the input is read once from start to end, record by record at
// real byte offsets; each record's offset entry and the encoding decided for it go
// to the record offset index, and, unless its raw structure is broken, its links to
// the link index files. The load (and batch mode, which works record by record while
// the scan goes on) wraps it with its own steps through the hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "record/link_index.h"
#include "record/parsed_record.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "sys/input_file.h"
#include "sys/worker_processes.h"

namespace vorlane {

// Processes that read the records of ranges of the file's bytes beside the scan, which
// then indexes them in record order. Each reader reads from the first record boundary of
// its range (after a 0x1D) and parses, checks the structure of and decodes what it reads;
// of a record the link index may want it hands over the part the indexers read. The scan
// takes what a range holds only where it begins exactly where the range before it ended,
// as a scan read alone would have gone on. A record a reader leaves to it (one that
// reading changes, of an encoding only the records before it tell, of a broken structure,
// too long), and everything after a range that does not join or after the end of the
// data, the scan reads itself; so does it the range of a reader that fails. The records,
// their offsets and order, the index and what the hooks are told are those of a scan
// read alone.
struct ScanSplit {
    int readers = 1;              // 1 or fewer: the scan reads every record itself
    std::int64_t rangeBytes = 0;  // 0: 4 MiB
    // Of each reader's first range; 0: 1 MiB when rangeBytes is 0, else rangeBytes.
    std::int64_t firstRangeBytes = 0;
    std::int64_t fewestBytes = 8 << 20;  // a smaller file is read here alone
    // For the tests of a reader that fails: it is made to fail so.
    sys::WorkerFault fault = sys::WorkerFault::kNone;
    int faultRange = -1;
    // When set: how the readers ran.
    sys::WorkerRunReport* report = nullptr;
};

struct ScanHooks {
    // The raw structure state of a record (a RawStructureState: kRawLengthError, a field
    // length the directory contradicts, is neither decoded nor linked; the other faults
    // still allow decoding).
    // Without a hook every record counts as sound.
    std::function<int(const RawRecord& raw, int recordNumber)> rawStructureState;
    // Runs after a record has been indexed; decoded is null for kRawLengthError.
    std::function<void(const RawRecord& raw, const TextView* decoded, int recordNumber, int state)>
        afterRecord;
    // Whether afterRecord reads the decoded record. When no hook reads it, a record that
    // has nothing for the link index (MayHaveLinksToIndex) is not decoded, and afterRecord
    // gets it as null; so does every record a reader of a split scan took.
    bool afterRecordReadsText = true;
    // The whole percentage of the file's bytes read so far, after each record.
    std::function<void(int percent)> progress;
    // What rawStructureState does for a record it would find kRawStructureSound, called in
    // its place for a record whose structure a reader of a split scan found sound
    // (RawStructureStateOf, which rawStructureState must agree with). A
    // split scan needs it (with rawStructureState), afterRecordReadsText false and no
    // progress; otherwise the scan reads every record itself.
    std::function<void(const RawRecord& raw, int recordNumber)> rawStructureSound;
    ScanSplit split;
    // The link index's work files are left to be written after the scan
    // (LinkIndex::WriteFilesLater): the caller writes them.
    bool linkFilesLater = false;
};

struct ScanResult {
    bool ok = true;
    std::u16string message;  // why the scan did not end (a work file that cannot be written)
    int recordCount = 0;
    bool recordEndSeen = false;            // false: the end-of-file warning is due
    bool endedAtDosEof = false;            // a byte 0x1A ended the data before the end of the file
    std::int64_t dosEndOfFileOffset = -1;  // where that byte stands
    std::int64_t bytesAfterDosEndOfFile = 0;  // the bytes after it, left unread
};

ScanResult ScanInputFile(sys::InputFile& file, LinkIndex& index, const ScanHooks& hooks);

// One record as the scan holds it for the indexers and its hooks, while the object
// stands: its bytes parsed, and then its text decoded by the encoding the scan decided
// and parsed, both parses in scope. Batch mode's output pass holds a record so again
// when it checks it after the scan: the check sees what it sees in the scan.
class ScannedRecord {
  public:
    // Parses the bytes (the encoding is read from them).
    explicit ScannedRecord(const RawRecord& raw);
    ScannedRecord(const ScannedRecord&) = delete;
    ScannedRecord& operator=(const ScannedRecord&) = delete;

    // The encoding decided for the record: a code page keeps every byte's place, so the
    // parse of the bytes, with its subfield markers found as it is decoded, serves its
    // decoded text.
    void SetEncoding(RecordEncoding encoding);
    // decoded := the record's text (its storage reused; empty for kRawLengthError, which
    // is not decoded), parsed from here on from what its decoding learnt. layout is the UTF-8
    // decoder's work space.
    void Decode(int state, RecordText& decoded, WrittenLayout& layout);
    // The same into room, whose size only grows: gives the record's text, a view of room.
    TextView Decode(int state, DecodingRoom& room, WrittenLayout& layout);
    // The parse of the bytes.
    const ParsedRecordBytes& bytesParsed() const { return bytesParsed_.parsed(); }
    // The parse of the decoded text, once decoded.
    const ParsedRecord& textParsed() const { return parsed_->parsed(); }

  private:
    const RawRecord& raw_;
    RecordBytesParseScope bytesParsed_;
    RecordEncoding encoding_ = kEncodingUnknown;
    std::optional<RecordParseScope> parsed_;
};

// The end-of-file warning of the bars, or the empty text when the last byte read was a
// record terminator. A file in which no record was found has it only when a byte 0x1A
// really ended its data: otherwise the no-record message says what there is to say.
std::u16string EndOfFileWarning(const ScanResult& result);

// The message for a file in which no ISO 2709 record was found (an empty file, line
// ends only, a MARCXML file, a line of text...).
std::u16string NoRecordMessage(const std::string& path);

// The warning for a byte 0x1A that ended the data while bytes followed it (records
// after it are not read), or the empty text when none did.
std::u16string DosEndOfFileWarning(const ScanResult& result, const std::string& path);

// Gives the index a record fetcher that reads its records from file, each decoded by its
// own encoding (or the one the user chose), without moving the file's position: the link
// readers read the index's records through it. The file must outlive the index's use.
void InstallRecordFetcher(sys::InputFile& file, LinkIndex& index);

}  // namespace vorlane
