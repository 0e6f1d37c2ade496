// The encoding of a record: decided record by record from the character-set codes
// of its field 100, kept by the file scan for every record, and overridden by the
// user's display encoding once the user has chosen one.
#pragma once

#include <cstdint>
#include <string_view>

#include "record/record_bytes.h"

namespace vorlane {

// The character-set numbers that field 100 uses for the three input encodings.
using RecordEncoding = int;
constexpr RecordEncoding kEncodingUnknown = 0;
constexpr RecordEncoding kEncodingCp866 = 79;
constexpr RecordEncoding kEncodingCp1251 = 89;
constexpr RecordEncoding kEncodingUtf8 = 50;

// The encoding by which the records shown are decoded: the user's choice of an
// encoding for the records shown (not kept in the settings files).
enum class DisplayEncoding : std::int32_t {
    Dos = 0,      // code page 866; record encoding code 'O'
    Win1251 = 1,  // code page 1251; record encoding code 'Y'
    Utf8 = 2,     // UTF-8; record encoding code '2'
};

// The encodings in force, whole. The names below are the program's names of its
// members.
struct Encodings {
    RecordEncoding input = kEncodingCp1251;
    RecordEncoding fileDefault = kEncodingUnknown;
    DisplayEncoding display = DisplayEncoding::Win1251;
    bool displayChosen = false;

    bool operator==(const Encodings&) const = default;
};
extern Encodings g_encodings;

// The encoding of the record being read, shown, exported or checked; every decoder
// decodes by it. Each load starts it at 89, so that a first record without field 100
// is read as code page 1251.
inline RecordEncoding& g_inputEncoding = g_encodings.input;
// The encoding detected for the first record of the loaded file; the detection falls
// back to it. 0 until the first record of a file is scanned.
inline RecordEncoding& g_defaultEncoding = g_encodings.fileDefault;

// The display encoding. Set by the scan of a loaded file to the encoding of each record
// it decodes, and by the display-encoding dialog.
inline DisplayEncoding& g_displayEncoding = g_encodings.display;
// Set when the user presses OK in the display-encoding dialog, cleared at every file
// load. While it is set the records are read by g_displayEncoding; otherwise each
// record by its own encoding.
inline bool& g_displayEncodingChosen = g_encodings.displayChosen;

// The record encoding codes of the record store: 79 ('O') cp866, 89 ('Y') cp1251,
// 50 ('2') UTF-8.
constexpr int kRecordEncodingCp866 = 79;
constexpr int kRecordEncodingCp1251 = 89;
constexpr int kRecordEncodingUtf8 = 50;
int RecordEncodingOf(DisplayEncoding encoding);
// The display encoding that names a record encoding code; cp1251 for any other code.
DisplayEncoding DisplayEncodingOf(int recordEncoding);
// The encoding by which a record whose own encoding is recordEncoding is read: the
// one the user chose, while g_displayEncodingChosen is set, else its own.
int EncodingForReading(int recordEncoding);

// Sets code to the encoding that the codes of 100 $a give (Leader/06 "x", "y", "z":
// positions 14-15 and 16-17; other records 27-28 and 29-30): "50" in either place
// gives 50; else "79" gives 79, "89" gives 89 (89 wins), "01" then "02" gives 89;
// with none of these g_defaultEncoding. Without a field 100 code is left unchanged.
void DetectRecordEncoding(RecordBytesView bytes, RecordEncoding& code);

// What the file scan does for the encoding of each record: detects it into
// g_inputEncoding (a record without field 100 keeps the encoding of the record
// before); record 1 also sets g_defaultEncoding, and when it gives nothing, both
// become 89 and g_displayEncoding Win1251. Returns the encoding to keep for the record.
RecordEncoding ScanRecordEncoding(RecordBytesView bytes, int recordNumber);

// The record side of a file load, besides PrepareSettingsForFileLoad (which clears
// the user's choice of display encoding): g_inputEncoding 89, and no g_defaultEncoding
// carried over from the file loaded before.
void ResetEncodingsForLoad();

// For the record that is shown, exported or checked, given the encoding the scan kept
// for it: g_inputEncoding := the encoding it is read by (EncodingForReading: the
// user's display encoding while the user's choice stands, else the record's own);
// while no choice stands, g_displayEncoding then names it, so that the display-encoding
// dialog opens on the encoding of the record shown. Returns g_inputEncoding.
RecordEncoding SelectRecordEncoding(RecordEncoding scanned);

// Sets g_inputEncoding for one read (of a linked record, say) and gives the
// previous value back on every path.
class InputEncodingScope {
  public:
    explicit InputEncodingScope(RecordEncoding encoding) : saved_(g_inputEncoding) {
        g_inputEncoding = encoding;
    }
    ~InputEncodingScope() { g_inputEncoding = saved_; }
    InputEncodingScope(const InputEncodingScope&) = delete;
    InputEncodingScope& operator=(const InputEncodingScope&) = delete;

  private:
    RecordEncoding saved_;
};

}  // namespace vorlane
