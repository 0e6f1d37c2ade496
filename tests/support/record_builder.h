// Builds ISO 2709 records for tests: as a decoded RecordText and as the bytes of a
// file in code page 866, code page 1251 or UTF-8, with overrides that break the
// directory, the lengths or the terminators on purpose.
//
//   Text rec = RecordBuilder()
//       .Leader(u"     nam0 22      i 450 ")
//       .Control("001", u"RU\\NLR\\123")
//       .Field("200", u"1 ", {{'a', u"Заглавие"}, {'f', u"Автор"}})
//       .Field("461", u" 0", {Embedded("001", u"RU\\set"), Embedded("200", u"1 ", {{'a',
//       u"Set"}})}) .BuildText();
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/wide_string.h"

namespace vorlane::testing {

enum class FixtureEncoding { kCp866, kCp1251, kUtf8 };

inline constexpr char16_t kSubfieldMark = 0x1F;
inline constexpr char16_t kFieldEnd = 0x1E;
inline constexpr char16_t kRecordEnd = 0x1D;

// One subfield: U+001F, code, value. A code of 0 appends the value as it stands
// (used for embedded fields, which carry their own U+001F "1").
struct Sub {
    char16_t code;
    Text value;
};

// The text of subfields as they stand in a field: U+001F code value ...
Text Subfields(std::initializer_list<Sub> subs);
// An embedded control field: U+001F "1" tag value.
Sub Embedded(std::string_view tag, TextView value);
// An embedded data field: U+001F "1" tag indicators subfields.
Sub Embedded(std::string_view tag, TextView indicators, std::initializer_list<Sub> subs);

class RecordBuilder {
  public:
    // 24 characters; positions 0-4 (record length) and 12-16 (base address) are
    // filled in by the build unless KeepLeaderAsGiven() was called.
    RecordBuilder& Leader(TextView leader);
    RecordBuilder& KeepLeaderAsGiven();
    RecordBuilder& Control(std::string_view tag, TextView value);
    RecordBuilder& Field(std::string_view tag, TextView indicators,
                         std::initializer_list<Sub> subs);
    // A field given as its whole text (indicators and subfields), without U+001E.
    RecordBuilder& Raw(std::string_view tag, TextView fieldText);

    // Overrides of the directory entry of field `index` (0-based, in the order added):
    // the texts replace the 4-digit length or the 5-digit start as they stand.
    RecordBuilder& OverrideLength(size_t index, std::string lengthText);
    RecordBuilder& OverrideStart(size_t index, std::string startText);
    // Leaves out the U+001E after field `index` (its directory length still counts it).
    RecordBuilder& DropFieldEnd(size_t index);
    RecordBuilder& DropRecordEnd();
    // Appended to the directory before its U+001E (for fragments of entries).
    RecordBuilder& AppendToDirectory(std::string raw);

    Text BuildText() const;
    std::string BuildBytes(FixtureEncoding encoding) const;

    size_t FieldCount() const { return fields_.size(); }

  private:
    struct FieldRow {
        std::string tag;
        Text text;
    };
    // Encodes a text in the target: one unit per character for RecordText.
    template <typename Encode>
    auto Assemble(Encode encode) const -> decltype(encode(TextView{}));

    Text leader_ = u"     nam0 22      i 450 ";
    bool keepLeader_ = false;
    std::vector<FieldRow> fields_;
    std::map<size_t, std::string> lengthOverrides_;
    std::map<size_t, std::string> startOverrides_;
    std::vector<bool> dropFieldEnd_;
    bool dropRecordEnd_ = false;
    std::string directoryTail_;
};

// The 100 $a of a record whose character-set codes (positions 26-27 and 28-29) are code
// ("89" cp1251, "79" cp866, "50" UTF-8, or any other).
Text Field100For(const char* code);
// The code a record's 100 gives for a fixture encoding.
const char* CharacterSetCodeOf(FixtureEncoding encoding);

// Encodes a RecordText-like text as bytes of a fixture encoding.
std::string EncodeAs(FixtureEncoding encoding, TextView text);

// Reads a whole file into bytes (for the real files of tests/data/real).
std::string ReadFileBytes(const std::string& path);
// Path of a real record file kept in tests/data/real.
std::string RealDataPath(std::string_view relative);
// Every file of records in tests/data/real, relative to it, for the tests that run on
// all of them.
const std::vector<std::string>& RealRecordFiles();

}  // namespace vorlane::testing
