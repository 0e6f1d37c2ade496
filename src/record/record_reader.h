// Reading one record's bytes from the input file, and reading a record decoded.
//
// Every reader of a record (the file scan, the display, the exports, the list of
// faulty records, the readers of linked records) reads its bytes through
// ReadRecordBytes, so all of them see the same record:
//  - line-end bytes (CR, LF) that stand before the record's first byte belong to no
//    record and are passed over: a record starts at its leader, and line ends
//    between records or after the last one do no harm;
//  - the first byte is stored as it is; after it a NUL byte is stored as a blank (the
//    record keeps its length), and the first 0x1D ends the record, whether a 0x1E
//    stands before it or not;
//  - inside a record a CR LF pair arrives as one LF, and a byte 0x1A ends the data.
// Offsets and lengths are real byte counts of the file (a CR LF pair counts two).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "record/parsed_record.h"
#include "record/record_bytes.h"
#include "record/record_encoding.h"
#include "record/record_text.h"
#include "sys/input_file.h"

namespace vorlane {

// The longest record that is held in memory: ten times the longest ISO 2709 allows
// (99,999 bytes). A longer one is passed over to its terminator without being held.
constexpr std::int64_t kLongestRecordBytes = 1 << 20;

struct RawRecord {
    // As stored, ending with its 0x1D when complete: a view of the input's content, or,
    // for a record that reading changed (a NUL stored as a blank, a CR LF pair as one
    // LF), of the record's own copy. It stays valid as long as the RawRecord does.
    RecordBytesView bytes;
    std::int64_t offset = 0;          // real position of its first byte in the file
    std::int64_t length = 0;          // real bytes from its first byte through its 0x1D
    bool endWithoutFieldEnd = false;  // the byte before the 0x1D is not 0x1E
    bool lineFeedSeen = false;        // a line feed was met inside the record
    // No byte but the last is below 0x1D (no control character, no line feed); known only
    // of a record taken as it is stored, false for any other.
    bool controlFree = false;
    // How many bytes 0x1E stand in bytes before the last (the field terminators, the
    // directory's among them), counted as the record's end was looked for; known only of
    // a record taken as it is stored, -1 for any other.
    std::int64_t fieldEnds = -1;
    // Read up to its 0x1D, but longer than kLongestRecordBytes: bytes is empty, offset
    // and length say where it stands.
    bool tooLong = false;

    // Whether a view of the input's content keeps the content alive.
    enum class ContentHold {
        kKept,  // the record outlives a Close or another Open of its file
        // The reader keeps the file open on the same content for the record's whole life
        // (a rendering, which reads its record and lets it go before it returns): no
        // count is taken and dropped on the content for each record, a locked one where
        // threads have run. A copy of such a record holds its own copy of the bytes.
        kBorrowed,
    };

    RawRecord() = default;
    explicit RawRecord(ContentHold hold) : borrows_(hold == ContentHold::kBorrowed) {}
    // A copy keeps the content alive, whatever the record copied does.
    RawRecord(const RawRecord& other) { *this = other; }
    RawRecord& operator=(const RawRecord& other);
    // The own copy of the bytes; what bytes views when reading changed the record.
    RecordBytes& held() { return held_; }
    // Makes bytes a view of the content the record was read from (kept alive with it).
    void ViewContent(const std::shared_ptr<const void>& content, RecordBytesView bytes);
    // Makes bytes a view of the own copy, as it now stands.
    void ViewHeld() { bytes = held_; }

  private:
    std::shared_ptr<const void> content_;
    RecordBytes held_;
    bool borrows_ = false;
};

inline bool IsTooLong(const RawRecord& raw) {
    return raw.tooLong;
}

// How a read ended. The load warns of a record without its terminator after
// kUnterminated (the unterminated bytes would have been the next record), and after
// kEndOfData only for a file that holds no record at all.
enum class RecordRead {
    kComplete,      // a record up to its 0x1D
    kEndOfData,     // the data ended before any byte of a record (line ends aside)
    kUnterminated,  // the data ended inside a record: its bytes form no record
    kTooLong,       // a record up to its 0x1D, longer than kLongestRecordBytes: not held
};

// Reads the record at the file's position; the file is left after its 0x1D.
RecordRead ReadRecordBytes(sys::InputFile& file, RawRecord& raw);

// Reads the record of an entry of the record offset index: from offset, and never
// more than length real bytes, so that a read cannot run on into the next record.
RecordRead ReadRecordBytesAt(sys::InputFile& file, std::int64_t offset, std::int64_t length,
                             RawRecord& raw);

// Reads the record at the file's position and writes it to out decoded by
// g_inputEncoding; out is left as it was when the data end before a complete record.
void ReadIsoRecord(RecordText& out, sys::InputFile& file);

// Reads the record of an offset-index entry decoded by encoding (for a linked record:
// EncodingForReading of the encoding the scan kept for it) in the middle of other
// work: the file's position and g_inputEncoding are given back afterwards. false, with
// out left as it was, when no complete record stands there.
bool ReadLinkedRecord(sys::InputFile& file, std::int64_t offset, std::int64_t length,
                      RecordEncoding encoding, RecordText& out);
// The same, parsing what it read into parsed from what its decoding learnt of it (as
// the scan and the renderings parse their records): parsed answers as parsed.Parse(out).
bool ReadLinkedRecord(sys::InputFile& file, std::int64_t offset, std::int64_t length,
                      RecordEncoding encoding, RecordText& out, ParsedRecord& parsed);

}  // namespace vorlane
