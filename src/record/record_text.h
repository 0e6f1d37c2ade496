// One record in memory: a UTF-16 string in ISO 2709 layout. Every reader asks these
// operations for what it needs; the field operations answer from the record's parse
// (parsed_record.h), the subfield operations read the field text they are given.
//
//   leader (24) | directory (12 per entry) | U+001E | fields, each ended by U+001E | U+001D
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "record/parsed_record.h"
#include "record/wide_string.h"

namespace vorlane {

using RecordText = Text;

constexpr char16_t kSubfieldMarker = 0x1F;
constexpr char16_t kFieldTerminator = 0x1E;
constexpr char16_t kRecordTerminator = 0x1D;
constexpr int kLeaderLength = 24;
constexpr int kDirectoryEntryLength = 12;

// The length of the record being worked on, in bytes of the input file as the
// record offset index gives it. The program no longer sizes buffers from it, but
// the card and check code still reads it where the record's size matters.
extern int g_recordLength;

// A record's length as g_recordLength holds it. Only a record passed over for its length
// (never held, decoded or checked) can be longer than an int counts: it stands as the
// largest int.
constexpr int RecordLengthOf(std::int64_t length) {
    return length < std::numeric_limits<int>::max() ? static_cast<int>(length)
                                                    : std::numeric_limits<int>::max();
}

// Sets g_recordLength for the read of another record (a linked one) and gives the
// previous value back on every path.
class RecordLengthScope {
  public:
    explicit RecordLengthScope(std::int64_t length) : saved_(g_recordLength) {
        g_recordLength = RecordLengthOf(length);
    }
    ~RecordLengthScope() { g_recordLength = saved_; }
    RecordLengthScope(const RecordLengthScope&) = delete;
    RecordLengthScope& operator=(const RecordLengthScope&) = delete;

  private:
    int saved_;
};

// Fields, by tag and 1-based occurrence. They answer from the record's parse (see
// parsed_record.h): the one in scope for it, else one kept for its directory.
// GetFieldLength is inline, as FieldOf and FieldMaxOf below are: the card and the checks
// ask them many times a record, mostly for a literal tag. GetFieldLength and FieldOf
// then work the tag's number out when their callers are compiled.
void GetField(TextView tag, TextView record, Text& out, int n);
void GetFieldMax(TextView tag, TextView record, Text& out, int n, int maxLen);
inline int GetFieldLength(TextView tag, TextView record, int n) {
    const ParsedRecord* parsed = DirectoryParseOf(record);
    return parsed == nullptr ? -1 : parsed->FieldLength(tag, n);
}
// The tag as a number when it is three digits, else -1.
inline int DigitTagNumber(TextView tag) {
    return DigitTagNumberOf(tag);
}
void GetDirectoryTags(TextView record, std::vector<int>& tags);
// The tags of the complete directory entries as they stand (three characters each), in
// directory order.
void GetDirectoryTagTexts(TextView record, std::vector<Text>& tags);
void CountRepeats(const std::vector<int>& src, std::vector<int>& dst, int count);
int TagListContains(TextView list, TextView tag);
int LookupTagDigit(TextView list, TextView tag);

// Subfields of a field text (indicators, then U+001F code value ...).
void GetSubfield(TextView code, TextView fieldText, Text& out);
void GetSubfieldN(TextView code, TextView fieldText, Text& out, int n);
int GetSubfieldLength(TextView code, TextView fieldText);
void TakeFirstSubfield(TextView fieldText, Text& rest, Text& code, Text& value);
void GetSubfieldSpan(TextView code, TextView fieldText, Text& out, int n, int& nonEmpty);

// Embedded fields of a link field (U+001F "1" tag content ...).
void GetEmbeddedField(TextView tag, TextView linkFieldText, Text& out, int n);
void TakeFirstEmbeddedField(TextView fieldText, Text& rest, Text& tag, Text& content);

// Reads a number as a C decimal conversion does: leading white space skipped, an
// optional sign, then digits up to the first other character; 0 without digits.
// Saturates instead of overflowing.
int ReadDecimal(TextView text);

// The same answers as views into the record or the field text, for a reader that only
// looks: FieldOf is GetField, FieldMaxOf GetFieldMax, SubfieldOf GetSubfieldN (n = 1 is
// GetSubfield), SubfieldSpanOf GetSubfieldSpan, EmbeddedFieldOf GetEmbeddedField.
inline TextView FieldOf(TextView tag, TextView record, int n = 1) {
    const ParsedRecord* parsed = DirectoryParseOf(record);
    return parsed == nullptr ? TextView{} : parsed->FieldText(tag, n);
}
inline TextView FieldMaxOf(TextView tag, TextView record, int n, int maxLen) {
    if (maxLen < 1) {
        return {};
    }
    const ParsedRecord* parsed = DirectoryParseOf(record);
    return parsed == nullptr ? TextView{} : parsed->FieldMax(tag, n, maxLen);
}
TextView SubfieldOf(TextView code, TextView fieldText, int n = 1);
TextView SubfieldSpanOf(TextView code, TextView fieldText, int n, int& nonEmpty);
TextView EmbeddedFieldOf(TextView tag, TextView linkFieldText, int n = 1);
// TakeFirstSubfield over views: code and value of the first subfield of rest, and rest
// moved on to the marker after it; false, with all three empty, when rest has none.
// A walk over a field's subfields is then linear.
bool NextSubfield(TextView& rest, TextView& code, TextView& value);

// Value-returning forms for code that has no "left untouched" rule to keep.
Text FieldText(TextView tag, TextView record, int n = 1);
Text SubfieldText(TextView code, TextView fieldText);

}  // namespace vorlane
