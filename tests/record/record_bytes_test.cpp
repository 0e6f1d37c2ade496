/*
 * Holds the byte-string record operations to the results of their wide-text counterparts. The same
 * ASCII input goes through both, and the byte result is widened before comparing, so the wide side
 * supplies most expected values. Later tests pin literal results for a record with no directory,
 * for output written over its own input and for number parsing.
 */
#include "record/record_bytes.h"

#include <gtest/gtest.h>

#include "record/record_text.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::FixtureEncoding;
using testing::RecordBuilder;

Text Wide(std::string_view ascii) {
    return FromAscii(ascii);
}

TEST(ByteTwins, TextOperationsFollowTheirWideRules) {
    const std::string text = "abcdef";
    struct MidCase {
        int start;
        int count;
    };
    for (const MidCase c : {MidCase{1, 3}, MidCase{4, 3}, MidCase{4, 4}, MidCase{0, 1},
                            MidCase{7, 0}, MidCase{6, 1}, MidCase{2, -1}, MidCase{6, 0}}) {
        // Both outputs start as junk, so a twin that leaves its output alone while the other
        // clears it shows up as a difference.
        std::string bytes = "junk";
        Text wide = u"junk";
        MidA(text, bytes, c.start, c.count);
        Mid(Wide(text), wide, c.start, c.count);
        EXPECT_EQ(Wide(bytes), wide) << c.start << "," << c.count;
    }
    // Positions count from 1, so 0 and 7 fall just outside the six characters.
    for (int pos : {0, 1, 6, 7}) {
        EXPECT_EQ(static_cast<char16_t>(CharAtA(text, pos)), CharAt(Wide(text), pos)) << pos;
    }
    EXPECT_EQ(FindSubstringA(text, "cd"), 2);
    EXPECT_EQ(FindSubstringA(text, "x"), -1);
    EXPECT_EQ(FindSubstringA("ab", "abc"), -1);
    EXPECT_EQ(FindSubstringA(text, ""), FindSubstring(Wide(text), u""));
}

// The byte twins read an ASCII record exactly as the wide operations read its text.
TEST(ByteTwins, FieldAccessAgreesWithTheWideOperations) {
    RecordBuilder sound;
    sound.Control("001", u"id-1")
        .Field("100", u"  ", {{'a', u"20240101d2024    u  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', u"Title"}, {'e', u"other"}})
        .Field("200", u"1 ", {{'a', u""}, {'b', u"x"}})
        .Control("005", u"");
    // Entries count from 0: the first 200 gets a start beyond the data, the second a length of 1,
    // and four stray characters follow, too few for a 12-character entry.
    RecordBuilder broken = sound;
    broken.OverrideStart(2, "99999").OverrideLength(3, "0001").AppendToDirectory("9001");
    for (const RecordBuilder* builder : {&sound, &broken}) {
        const std::string bytes = builder->BuildBytes(FixtureEncoding::kCp1251);
        const Text text = builder->BuildText();
        for (const char* tag : {"001", "100", "200", "005", "900", "90"}) {
            // Occurrences count from 1, so 0 is below the first and 3 is past the two 200 fields.
            for (int n = 0; n <= 3; ++n) {
                std::string fieldBytes = "junk";
                Text field = u"junk";
                GetFieldA(tag, bytes, fieldBytes, n);
                GetField(Wide(tag), text, field, n);
                EXPECT_EQ(Wide(fieldBytes), field) << tag << " " << n;
                EXPECT_EQ(GetFieldLengthA(tag, bytes, n), GetFieldLength(Wide(tag), text, n))
                    << tag << " " << n;
                for (const char* code : {"a", "b", "e", "z"}) {
                    std::string value = "junk";
                    Text wideValue = u"junk";
                    GetSubfieldA(code, fieldBytes, value);
                    GetSubfield(Wide(code), field, wideValue);
                    EXPECT_EQ(Wide(value), wideValue) << tag << " " << n << " " << code;
                }
            }
        }
    }
}

TEST(ByteTwins, RecordWithoutDirectoryHasNoFields) {
    // The first 0x1E stands inside the leader.
    const std::string bytes = std::string("00030nam\x1E") + std::string(20, ' ') + "\x1E\x1D";
    std::string out = "junk";
    GetFieldA("00 ", bytes, out, 1);
    EXPECT_EQ(out, "");
    // -1 means no such field; a present but empty one has length 0.
    EXPECT_EQ(GetFieldLengthA("00 ", bytes, 1), -1);
    EXPECT_EQ(GetFieldLengthA("100", "", 1), -1);
}

TEST(ByteTwins, SubfieldValueMayReplaceItsField) {
    // The literal is split because a hex escape takes in every hex digit after it, and the
    // subfield codes a and b are hex digits.
    std::string field =
        "  \x1F"
        "a20240101\x1F"
        "bx";
    const std::string copy = field;
    std::string value;
    GetSubfieldA("a", field, value);
    EXPECT_EQ(value, "20240101");
    EXPECT_EQ(field, copy);
    // Input and output are one string here, so the value must be found before the output is
    // cleared.
    GetSubfieldA("b", field, field);
    EXPECT_EQ(field, "x");
    GetSubfieldA("a",
                 "  \x1F"
                 "a",
                 value);
    EXPECT_EQ(value, "");
}

TEST(ByteTwins, ReadDecimalLikeACConversion) {
    EXPECT_EQ(ReadDecimalA("00042"), 42);
    EXPECT_EQ(ReadDecimalA("  -12x"), -12);
    EXPECT_EQ(ReadDecimalA("+7"), 7);
    EXPECT_EQ(ReadDecimalA("abc"), 0);
    EXPECT_EQ(ReadDecimalA(""), 0);
    // Too large for a 32-bit int, the number stops at the maximum instead of wrapping.
    EXPECT_EQ(ReadDecimalA("99999999999999"), 2147483647);
}

}  // namespace
}  // namespace vorlane
