// One record in memory: a UTF-16 string in ISO 2709 layout, never parsed into
// structures. Every reader asks these operations for what it needs; each call
// re-reads the directory of the record it is given.
//
//   leader (24) | directory (12 per entry) | U+001E | fields, each ended by U+001E | U+001D
#pragma once

#include <unordered_map>
#include <vector>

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

// Sets g_recordLength for the read of another record (a linked one) and gives the
// previous value back on every path.
class RecordLengthScope {
  public:
    explicit RecordLengthScope(int length) : saved_(g_recordLength) { g_recordLength = length; }
    ~RecordLengthScope() { g_recordLength = saved_; }
    RecordLengthScope(const RecordLengthScope&) = delete;
    RecordLengthScope& operator=(const RecordLengthScope&) = delete;

  private:
    int saved_;
};

// Fields, by tag and 1-based occurrence.
void GetField(TextView tag, TextView record, Text& out, int n);

// A record's directory read once, for a reader that visits every field: GetField answers
// as the function of that name does for the record, without walking the directory
// again, so that a record of many entries (a faulty one whose "directory" is a long line
// of junk) costs time in proportion to its size. The record must outlive it.
class RecordDirectory {
  public:
    explicit RecordDirectory(TextView record);
    void GetField(TextView tag, Text& out, int n) const;

  private:
    struct Entry {
        bool complete = false;  // an entry cut short by the directory's end has no field
        int length = 0;
        int start = 0;
    };
    TextView data_;
    bool valid_ = false;
    // The entries of each tag text, in directory order.
    std::unordered_map<Text, std::vector<Entry>> byTag_;
};
void GetFieldMax(TextView tag, TextView record, Text& out, int n, int maxLen);
int GetFieldLength(TextView tag, TextView record, int n);
// The tag as a number when it is three digits, else -1.
int DigitTagNumber(TextView tag);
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

// Value-returning forms for code that has no "left untouched" rule to keep.
Text FieldText(TextView tag, TextView record, int n = 1);
Text SubfieldText(TextView code, TextView fieldText);

}  // namespace vorlane
