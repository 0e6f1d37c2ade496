#include "record/record_encoding.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "settings/settings.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::FixtureEncoding;
using testing::RecordBuilder;

// 100 $a with the two character-set codes at positions 27-28 and 29-30 (1-based).
Text Field100Value(std::u16string_view c1, std::u16string_view c2) {
    Text value = u"20240101d2024    u  y0rusy";
    value += c1;
    value += c2;
    value += u"    ca";
    return value;
}

std::string RecordWith100(TextView value, TextView leader = u"     nam0 22        450 ") {
    return RecordBuilder()
        .Leader(leader)
        .Control("001", u"id")
        .Field("100", u"  ", {{'a', Text(value)}})
        .BuildBytes(FixtureEncoding::kCp1251);
}

// Sets the globals a test reads and gives the previous values back.
class EncodingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareSettingsForFileLoad();
        ResetEncodingsForLoad();
        g_displayEncoding = DisplayEncoding::Win1251;
    }
    void TearDown() override {
        PrepareSettingsForFileLoad();
        ResetEncodingsForLoad();
        g_displayEncoding = DisplayEncoding::Win1251;
    }
};

TEST_F(EncodingTest, CodesOfField100) {
    struct Case {
        const char16_t* c1;
        const char16_t* c2;
        RecordEncoding expected;
    };
    g_defaultEncoding = 79;  // shows where the detection falls back
    const Case cases[] = {
        {u"79", u"89", 89}, {u"89", u"79", 89}, {u"79", u"  ", 79}, {u"  ", u"79", 79},
        {u"50", u"79", 50}, {u"89", u"50", 50}, {u"01", u"02", 89}, {u"02", u"01", 79},
        {u"01", u"03", 79}, {u"  ", u"  ", 79},
    };
    for (const Case& c : cases) {
        RecordEncoding code = 0;
        DetectRecordEncoding(RecordWith100(Field100Value(c.c1, c.c2)), code);
        EXPECT_EQ(code, c.expected)
            << std::string(c.c1, c.c1 + 2) << "|" << std::string(c.c2, c.c2 + 2);
    }
}

TEST_F(EncodingTest, AuthorityRecordsCarryTheCodesEarlier) {
    // Authority 100 $a: date (8), status, language (3), transliteration, character
    // sets at positions 14-15 and 16-17.
    const Text authority = u"20240101arusy5089    ";
    for (const char16_t* leader :
         {u"     nx  22        450 ", u"     ny  22        450 ", u"     nz  22        450 "}) {
        RecordEncoding code = 0;
        DetectRecordEncoding(RecordWith100(authority, leader), code);
        EXPECT_EQ(code, 50);
    }
    // A bibliographic record reads the same $a at 27-30, where nothing stands.
    g_defaultEncoding = 89;
    RecordEncoding code = 0;
    DetectRecordEncoding(RecordWith100(authority), code);
    EXPECT_EQ(code, 89);
    // And an authority record ignores codes at the bibliographic positions.
    code = 0;
    DetectRecordEncoding(RecordWith100(Field100Value(u"50", u"  "), u"     nx  22        450 "),
                         code);
    EXPECT_EQ(code, 89);
}

TEST_F(EncodingTest, RecordWithoutField100LeavesTheCode) {
    const std::string bytes =
        RecordBuilder().Control("001", u"id").BuildBytes(FixtureEncoding::kCp1251);
    RecordEncoding code = 79;
    DetectRecordEncoding(bytes, code);
    EXPECT_EQ(code, 79);
    // A short $a: the codes read as empty, and the default decides.
    g_defaultEncoding = 50;
    DetectRecordEncoding(RecordWith100(u"2024"), code);
    EXPECT_EQ(code, 50);
}

// The codes are two characters each of the first $a, read only when both are there.
TEST_F(EncodingTest, CodesReadOnlyWhereTheFirstSubfieldAHoldsThemWhole) {
    g_defaultEncoding = 79;
    const Text filler(26, u' ');
    struct Case {
        const char* what;
        std::vector<std::pair<char, Text>> subfields;
        RecordEncoding expected;
    };
    const Case cases[] = {
        {"first pair at the very end", {{'a', filler + u"50"}}, 50},
        {"first pair cut short", {{'a', filler + u"5"}}, 79},
        {"second pair at the very end", {{'a', filler + u"  89"}}, 89},
        {"second pair cut short", {{'a', filler + u"  8"}}, 79},
        {"codes in another subfield", {{'b', filler + u"5050"}}, 79},
        {"an empty first $a", {{'a', u""}, {'a', filler + u"5050"}}, 79},
        {"a $a cut by the next marker", {{'a', filler + u"5"}, {'b', u"0"}}, 79},
        {"the codes, then more", {{'a', filler + u"8989 ca"}, {'b', u"50"}}, 89},
    };
    for (const Case& c : cases) {
        RecordBuilder b;
        Text field = u"  ";
        for (const auto& [subfieldCode, value] : c.subfields) {
            field += u'\x1F';
            field += static_cast<char16_t>(subfieldCode);
            field += value;
        }
        b.Control("001", u"id").Raw("100", field);
        RecordEncoding code = 0;
        DetectRecordEncoding(b.BuildBytes(FixtureEncoding::kCp1251), code);
        EXPECT_EQ(code, c.expected) << c.what;
    }
}

TEST_F(EncodingTest, ScanKeepsTheFirstRecordsEncodingAsDefault) {
    const std::string cp866 = RecordWith100(Field100Value(u"79", u"  "));
    const std::string none =
        RecordBuilder().Control("001", u"x").BuildBytes(FixtureEncoding::kCp866);
    const std::string unknown = RecordWith100(Field100Value(u"01", u"03"));

    EXPECT_EQ(ScanRecordEncoding(cp866, 1), 79);
    EXPECT_EQ(g_defaultEncoding, 79);
    EXPECT_EQ(ScanRecordEncoding(none, 2), 79);  // keeps the encoding of the record before
    EXPECT_EQ(ScanRecordEncoding(unknown, 3), 79);
    EXPECT_EQ(g_defaultEncoding, 79);

    // The next load starts afresh: the default of the earlier file is gone.
    PrepareSettingsForFileLoad();
    ResetEncodingsForLoad();
    g_displayEncoding = DisplayEncoding::Dos;
    EXPECT_EQ(ScanRecordEncoding(unknown, 1), 89);
    EXPECT_EQ(g_defaultEncoding, 89);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Win1251);
    ResetEncodingsForLoad();
    EXPECT_EQ(ScanRecordEncoding(none, 1), 89);  // the 89 of the reset
    EXPECT_EQ(g_defaultEncoding, 89);
}

TEST_F(EncodingTest, EachRecordIsReadByItsOwnEncodingUntilTheUserChooses) {
    EXPECT_EQ(SelectRecordEncoding(79), 79);
    EXPECT_EQ(g_inputEncoding, 79);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Dos);
    EXPECT_EQ(SelectRecordEncoding(50), 50);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Utf8);
    EXPECT_EQ(SelectRecordEncoding(89), 89);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Win1251);

    // The user chooses DOS: every record is read by it, whatever the scan kept.
    g_displayEncoding = DisplayEncoding::Dos;
    g_displayEncodingChosen = true;
    for (RecordEncoding scanned : {89, 50, 79}) {
        EXPECT_EQ(SelectRecordEncoding(scanned), 79);
        EXPECT_EQ(g_inputEncoding, 79);
        EXPECT_EQ(g_displayEncoding, DisplayEncoding::Dos);
    }

    // A load clears the choice and starts the input encoding afresh.
    PrepareSettingsForFileLoad();
    ResetEncodingsForLoad();
    EXPECT_EQ(g_inputEncoding, 89);
    EXPECT_EQ(SelectRecordEncoding(50), 50);
}

TEST_F(EncodingTest, ScopeGivesTheInputEncodingBack) {
    g_inputEncoding = 79;
    {
        InputEncodingScope linked(EncodingForReading(50));
        EXPECT_EQ(g_inputEncoding, 50);
    }
    EXPECT_EQ(g_inputEncoding, 79);
}

}  // namespace
}  // namespace vorlane
