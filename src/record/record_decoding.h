// Decoding an undecoded record into a RecordText, and the small code-page
// conversions the card text needs.
//
// Code pages 866 and 1251 give one character per byte, so the decoded record keeps
// the lengths and starts of its directory. UTF-8 does not: its directory is rebuilt
// to count characters.
#pragma once

#include <string>
#include <vector>

#include "record/parsed_record.h"
#include "record/record_bytes.h"
#include "record/record_encoding.h"
#include "record/record_text.h"

namespace vorlane {

// out = the record decoded by g_inputEncoding: 79 and 89 byte by byte, 50 through
// ConvertUtf8RecordToWide; any other value gives the empty text.
void DecodeRecord(RecordBytesView bytes, RecordText& out);

// out = the RecordText of an undecoded UTF-8 record (its storage reused). Each
// directory entry is rebuilt for its decoded field: the tag as it stands, the length
// as the field's characters + 1 in 4 digits, the start as the running sum in 5 digits
// (each cut to its first digits when longer). The fields follow in directory order,
// each after U+001E, then U+001E U+001D. An empty field is kept; only an entry that
// points outside the data is left out (the structure checks report it). The leader
// keeps its record length and base address as the bytes have them. fieldSizes, when
// given, gets the characters of each field written, in directory order: what a parse of
// out needs beyond out itself (DecodingLearnt::layout).
void ConvertUtf8RecordToWide(RecordBytesView bytes, RecordText& out,
                             std::vector<int>* fieldSizes = nullptr);
// The same, telling the layout of what it wrote: the size of each field, and, for a record
// whose data area holds its fields in directory order, each after the one before and
// followed by its terminator (a record as written, which is decoded whole), its subfield
// markers too.
void ConvertUtf8RecordToWide(RecordBytesView bytes, RecordText& out, WrittenLayout& layout);

// decoded = the record's bytes decoded by encoding (as DecodeRecord decodes them), and
// what the decoding learnt of it for its parse (RecordParseScope(decoded, learnt)), which
// answers as a parse of decoded: a code page keeps every byte's place, so the parse of the
// bytes serves (its markers are read here when it was made without them); UTF-8 rebuilds
// the directory, whose layout its decoder tells in layout; any other encoding gives the
// empty text, with nothing learnt. bytesParsed is the scope of the bytes' parse, which
// knows what their reader found of them (controlFree). What is learnt points into
// bytesParsed and layout: it serves while they stand unchanged.
DecodingLearnt DecodeForParse(RecordBytesView bytes, RecordEncoding encoding,
                              RecordBytesParseScope& bytesParsed, RecordText& decoded,
                              WrittenLayout& layout);

// Storage for the texts of record after record, whose size only grows: a record decoded
// into it is a view of its first units. A text resized to each record would first fill
// with zeros whatever lies past the shorter record before it, only for the decoding to
// write over it.
class DecodingRoom {
  public:
    // Room for units at least; what was written in it may be lost.
    char16_t* AtLeast(size_t units) {
        if (units_.size() < units) {
            units_.resize(units);
        }
        return units_.data();
    }

  private:
    RecordText units_;
};
// DecodeForParse into room: decoded := the record's text, the view of room's first units,
// which serves until room is decoded into again.
DecodingLearnt DecodeForParse(RecordBytesView bytes, RecordEncoding encoding,
                              RecordBytesParseScope& bytesParsed, DecodingRoom& room,
                              WrittenLayout& layout, TextView& decoded);
// The same with a layout of the decoding's own, which serves until the next decoding on
// the thread.
DecodingLearnt DecodeForParse(RecordBytesView bytes, RecordEncoding encoding,
                              RecordBytesParseScope& bytesParsed, RecordText& decoded);
DecodingLearnt DecodeForParse(RecordBytesView bytes, RecordEncoding encoding,
                              RecordBytesParseScope& bytesParsed, DecodingRoom& room,
                              TextView& decoded);

// out = the whole byte string decoded by g_inputEncoding (UTF-8 plainly, without
// rebuilding a directory), for messages about records that cannot be parsed; out
// is left as it was for an encoding other than 79, 89 and 50.
void DecodeRecordBytes(RecordBytesView bytes, Text& out);

// out = the bytes up to their first NUL, decoded from code page 866.
void OemToWide(std::string_view bytes, Text& out);
// out = the code-page-1251 bytes up to their first NUL, re-encoded as UTF-8.
void AnsiToUtf8(std::string_view bytes, std::string& out);

}  // namespace vorlane
