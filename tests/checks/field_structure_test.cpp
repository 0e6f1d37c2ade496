/*
 * Runs the structure check of a field on small hand-built records and compares the report it
 * writes and the last line number it hands back with expected ones. F joins indicators and
 * subfields into a field, RecordBuilder puts it into a record, and Numbered or Line gives the text
 * to expect. The link tests need whole records, because a $6 or $9 is answered by another field.
 * The last tests run the full check, the shortcut and the check that may take the shortcut on the
 * same field and hold their results together. Switches, error counts and the list of error records
 * are shared state, so a test sets or clears them before the call that depends on them.
 */
#include "checks/field_structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/check_marks_fixture.h"
#include "record/parsed_record.h"
#include "settings/default_format_profile.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::FlagsCheckTest;
using testing::RecordBuilder;

// Base of the plain, table-driven and link tests, which share its way of building an expected
// report. The shortcut tests do without it, as they compare two reports with each other or expect
// an empty one.
class FieldStructureTest : public FlagsCheckTest {
  protected:
    // The lines of one field, numbered on from errNo.
    static Text Numbered(int errNo, const std::vector<Text>& messages) {
        Text out;
        for (const Text& m : messages) {
            // Lines are parted by a line break with none after the last one, so the comparison
            // also catches a stray break at either end of the report.
            if (!out.empty()) {
                out += u"\r\n";
            }
            out += Line(++errNo, m);
        }
        return out;
    }
};

// Written once per field however many subfields are out of place. The table pins the rule down: 3,
// 7, a, 2, 4 passes, while 7 before 3 and 4 before 2 are reported, since the digits of a group
// must ascend. A start digit without any letter subfield ($3 alone) is reported, an end digit
// alone ($4) is not. Fields 461 and 604 draw no such line.
const Text kOrderLine =
    u"Неправильное расположение подполей с цифровыми идентификаторами. Должно быть: $3, $6, "
    u"$7 - начало поля, $2, $4, $5 - конец поля";

// One field, the five rule strings it is held to and the lines it must draw. An empty rule string
// turns its test off: with no allowed string, for example, even an empty subfield goes unreported.
struct StructureCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and made of letters, digits and underscores, as the test library demands.
    const char* name;
    const char* tag;
    Text field;
    const char16_t* ind1;
    const char16_t* ind2;
    const char16_t* allowed;
    const char16_t* mandatory;
    const char16_t* nonRepeatable;
    // One kind at most can be off in a case. The value All is only a sign here and is not passed
    // to SetKind.
    CheckKind switchedOff;  // CheckKind::All: every kind stays on
    // Message texts without their numbers, in the order of the report. An empty list means the
    // field is sound under these rules and switches.
    std::vector<Text> lines;
};

// Adds the parameter to the existing fixture through WithParamInterface, since the fixture is
// already a test class and keeps its helpers this way.
class StructureCaseTest : public FieldStructureTest,
                          public ::testing::WithParamInterface<StructureCase> {};

// Hands the rules over as five separate strings and gives no parsed view, so this table covers the
// call that has only the field's text to walk.
TEST_P(StructureCaseTest, WritesItsLines) {
    const StructureCase& c = GetParam();
    if (c.switchedOff != CheckKind::All) {
        SetKind(c.switchedOff, 0);
    }
    const Text record = RecordBuilder().Control("001", u"id").Raw(c.tag, c.field).BuildText();
    // Both results start with values that a right answer can't have. A check that appended to the
    // old text, or left either one untouched when it found nothing, would fail even in the cases
    // that expect no lines.
    Text out = u"old";
    int last = -1;
    // The lines before the report are taken to end at 2. For "parts_in_their_order" the six
    // findings are therefore numbered 3 to 8 and last becomes 8; for "sound" the text is empty and
    // last is 2.
    CheckFieldStructure(record, c.field, FromAscii(c.tag), 1, 2, last, c.ind1, c.ind2, c.allowed,
                        c.mandatory, c.nonRepeatable, out, 1, 0, 0);
    EXPECT_EQ(out, Numbered(2, c.lines));
    EXPECT_EQ(last, 2 + static_cast<int>(c.lines.size()));
}

constexpr char16_t kMark = 0x1F;
// F({u" 1", u"ax", u"by"}) gives the two indicators, a mark, "ax", a mark and "by". The parts are
// read up to their terminating zero, so a field with a zero character has to be put together by
// hand, as "nul_indicator" does.
Text F(std::initializer_list<const char16_t*> parts) {
    // Indicators first, then subfields written as "a" + value.
    Text out;
    // A flag is needed here, where a test for an empty text would not do: F({u"", u"ax"}) must
    // begin with a mark, which is the field without indicators. An empty part further on likewise
    // yields two marks in a row or a mark at the end.
    bool first = true;
    for (const char16_t* p : parts) {
        if (!first) {
            out += kMark;
        }
        out += p;
        first = false;
    }
    return out;
}

const CheckKind kAllOn = CheckKind::All;

// Codes found at fault are gathered into one line per kind, in field order and with repeats: x, a,
// x against the allowed "ab" gives one line naming 'xx'. A missing or repeated code is named as
// often as the rule string lists it, so "bbя" without any b gives 'bb'. A field without a mark
// stops at the no-subfield line: "no_subfield" has a mandatory "a", yet no line says it is
// missing. When adding a case, keep the lines in the order indicators, order, codes, mandatory,
// repeated, empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, StructureCaseTest,
    ::testing::Values(
        StructureCase{"sound",
                      "200",
                      F({u" 1", u"ax", u"by"}),
                      u" 01",
                      u" 012",
                      u"abc",
                      u"",
                      u"",
                      kAllOn,
                      {}},
        StructureCase{"no_indicators",
                      "200",
                      F({u"", u"ax"}),
                      u" 01",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {u"Две позиции до первого разделителя подполя должны быть отведены под "
                       u"индикаторы",
                       u"Первый индикатор должен иметь значения ' 01'"}},
        StructureCase{"indicator_values",
                      "200",
                      F({u"23", u"ax"}),
                      u" 01",
                      u"01",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {u"Первый индикатор должен иметь значения ' 01'",
                       u"Второй индикатор должен иметь значения '01'"}},
        StructureCase{"indicators_off",
                      "200",
                      F({u"2", u"ax"}),
                      u" 01",
                      u"01",
                      u"",
                      u"",
                      u"",
                      CheckKind::Indicators,
                      {}},
        StructureCase{"non_repeatable",
                      "200",
                      F({u"  ", u"ax", u"by", u"az"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"ab",
                      kAllOn,
                      {u"Подполя 'a' не должны повторяться"}},
        StructureCase{"outside_allowed_each_time",
                      "200",
                      F({u"  ", u"xa", u"ab", u"xb"}),
                      u"",
                      u"",
                      u"ab",
                      u"",
                      u"",
                      kAllOn,
                      {u"Идентификатор подполя 'xx' недопустим для этого поля. Допустимы "
                       u"следующие идентификаторы: 'ab'"}},
        StructureCase{"mandatory_missing",
                      "200",
                      F({u"  ", u"bx"}),
                      u"",
                      u"",
                      u"",
                      u"ad",
                      u"",
                      kAllOn,
                      {u"В поле отсутствуют следующие обязательные подполя: 'ad'"}},
        StructureCase{"mandatory_off",
                      "200",
                      F({u"  ", u"bx"}),
                      u"",
                      u"",
                      u"",
                      u"ad",
                      u"",
                      CheckKind::MandatorySubfields,
                      {}},
        StructureCase{"empty_subfield",
                      "200",
                      F({u"  ", u"ax", u"b"}),
                      u"",
                      u"",
                      u"ab",
                      u"",
                      u"",
                      kAllOn,
                      {u"Следующие подполя не содержат информации: 'b'"}},
        StructureCase{"empty_subfield_off",
                      "200",
                      F({u"  ", u"ax", u"b"}),
                      u"",
                      u"",
                      u"ab",
                      u"",
                      u"",
                      CheckKind::EmptySubfields,
                      {}},
        StructureCase{"empty_subfield_without_allowed_string",
                      "200",
                      F({u"  ", u"ax", u"b"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {}},
        StructureCase{"start_group_after_letters",
                      "700",
                      F({u" 1", u"ax", u"3y"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {kOrderLine}},
        StructureCase{"end_group_before_letters",
                      "700",
                      F({u" 1", u"4070", u"ax"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {kOrderLine}},
        StructureCase{"groups_in_place",
                      "700",
                      F({u" 1", u"3y", u"7z", u"ax", u"2s", u"4070"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {}},
        StructureCase{"start_group_descending",
                      "700",
                      F({u" 1", u"7z", u"3y", u"ax"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {kOrderLine}},
        StructureCase{"end_group_descending",
                      "700",
                      F({u" 1", u"ax", u"4070", u"2s"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {kOrderLine}},
        StructureCase{"start_group_without_letters",
                      "700",
                      F({u" 1", u"3y"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {kOrderLine}},
        StructureCase{"end_group_without_letters",
                      "700",
                      F({u" 1", u"4070"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {}},
        StructureCase{"order_of_a_link_field",
                      "461",
                      F({u" 1", u"ax", u"3y"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      kAllOn,
                      {}},
        StructureCase{
            "order_of_604", "604", F({u" 1", u"4070", u"ax"}), u"", u"", u"", u"", u"", kAllOn, {}},
        StructureCase{"order_off",
                      "700",
                      F({u" 1", u"ax", u"3y"}),
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      CheckKind::SubfieldOrder,
                      {}},
        StructureCase{"no_subfield",
                      "200",
                      u"1 ",
                      u"",
                      u"",
                      u"ab",
                      u"a",
                      u"",
                      kAllOn,
                      {u"Две позиции до первого разделителя подполя должны быть отведены под "
                       u"индикаторы",
                       u"В поле отсутствуют подполя"}},
        // The no-subfield line stands under no switch.
        StructureCase{"no_subfield_indicators_off",
                      "200",
                      u"1 ",
                      u"",
                      u"",
                      u"",
                      u"",
                      u"",
                      CheckKind::Indicators,
                      {u"В поле отсутствуют подполя"}},
        StructureCase{"empty_field",
                      "200",
                      u"",
                      u"01",
                      u"01",
                      u"",
                      u"",
                      u"",
                      CheckKind::Indicators,
                      {u"В поле отсутствуют подполя"}},
        StructureCase{"parts_in_their_order",
                      "700",
                      F({u"x1", u"4070", u"ax", u"q", u"a"}),
                      u" ",
                      u"",
                      u"ab4",
                      u"b",
                      u"a",
                      kAllOn,
                      {u"Первый индикатор должен иметь значения ' '", kOrderLine,
                       u"Идентификатор подполя 'q' недопустим для этого поля. Допустимы "
                       u"следующие идентификаторы: 'ab4'",
                       u"В поле отсутствуют следующие обязательные подполя: 'b'",
                       u"Подполя 'a' не должны повторяться",
                       u"Следующие подполя не содержат информации: 'qa'"}},
        // Codes and profile characters beyond the ASCII range (a Cyrillic "а" typed for
        // the Latin one) are told apart from their look-alikes and counted as any other.
        StructureCase{"codes_beyond_ascii",
                      "200",
                      F({u"1 ", u"аx", u"аy", u"a", u"бz", u"я"}),
                      u"1я",
                      u"я ",
                      u"аб",
                      u"бвa",
                      u"аб",
                      kAllOn,
                      {u"Идентификатор подполя 'aя' недопустим для этого поля. Допустимы "
                       u"следующие идентификаторы: 'аб'",
                       u"В поле отсутствуют следующие обязательные подполя: 'в'",
                       u"Подполя 'а' не должны повторяться",
                       u"Следующие подполя не содержат информации: 'aя'"}},
        // A code listed twice among the mandatory or non-repeatable ones is named twice.
        StructureCase{"codes_listed_twice",
                      "200",
                      F({u"  ", u"ax", u"ay", u"яz", u"яw"}),
                      u"",
                      u"",
                      u"",
                      u"bbя",
                      u"aaяя",
                      kAllOn,
                      {u"В поле отсутствуют следующие обязательные подполя: 'bb'",
                       u"Подполя 'aaяя' не должны повторяться"}}),
    [](const ::testing::TestParamInfo<StructureCase>& p) { return std::string(p.param.name); });

TEST_F(FieldStructureTest, DelimiterInPlaceOfIndicators) {
    // The indicator checks then read the delimiter and the first code.
    const Text field = F({u"", u"ax"});
    // Starts empty, unlike in the table, because this test is about which characters are read as
    // indicators.
    Text out;
    int last = 0;
    // Position 0 holds the mark, which the first rule string permits, so no line on the first
    // indicator appears. Position 1 holds "a", which is not in "b", and is reported. The field
    // also serves as the record, as it has no $6 or $9 that would need other fields.
    CheckFieldStructure(field, field, u"200", 1, 0, last, Text(1, kMark), u"b", u"", u"", u"", out,
                        1, 0, 0);
    EXPECT_EQ(out, Numbered(0, {u"Две позиции до первого разделителя подполя должны быть "
                                u"отведены под индикаторы",
                                u"Второй индикатор должен иметь значения 'b'"}));
}

TEST_F(FieldStructureTest, CountsAndMarksEachFindingButTheNoSubfieldLine) {
    // Breaks seven rules at once: both indicators are 9 where a blank is wanted, $3 follows
    // letters, 8 is not in "a3", the mandatory b is missing, a is repeated, and 8 has no value.
    const Text field = F({u"99", u"ax", u"ax", u"3y", u"8"});
    Text out;
    int last = 0;
    // The record number 12 and the two ones after it matter here: other tests in this group pass
    // zeros there, while this one looks at the counts and the list.
    CheckFieldStructure(field, field, u"700", 1, 0, last, u" ", u" ", u"a3", u"b", u"a", out, 12, 1,
                        1);
    EXPECT_EQ(last, 7);
    // Counts go by finding, not by record: two wrong indicators add two to the same kind within a
    // single call.
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::Indicators], 2);
    for (CheckKind kind :
         {CheckKind::SubfieldOrder, CheckKind::SubfieldCodes, CheckKind::MandatorySubfields,
          CheckKind::NonRepeatableSubfields, CheckKind::EmptySubfields}) {
        // The kind is printed on failure because the loop would otherwise not tell which of the
        // five counts is off.
        EXPECT_EQ(g_errorRecordsByCheckKind[kind], 1) << static_cast<int>(kind);
    }
    // Every finding marks the record; it is listed once.
    EXPECT_EQ(Listed(), std::vector<Text>{ListLine(12, u"")});

    // Counts and list run on from call to call, so both are emptied before the second field;
    // otherwise the 2 from the first call would hide whether this one adds a single finding.
    ClearList();
    g_errorRecordsByCheckKind.fill(0);
    // Two blanks without a mark draw the indicator line although two positions are there, because
    // no mark closes them. Two lines are written, but the count of indicator findings must be 1
    // and the record is still listed.
    CheckFieldStructure(u"  ", u"  ", u"200", 1, 0, last, u"", u"", u"", u"", u"", out, 12, 1, 1);
    EXPECT_EQ(out, Numbered(0, {u"Две позиции до первого разделителя подполя должны быть "
                                u"отведены под индикаторы",
                                u"В поле отсутствуют подполя"}));
    EXPECT_EQ(last, 2);
    // The second part of the list line is empty since the text given as the record has no 001
    // field; where a test builds a record with Linked, "id" stands there.
    EXPECT_EQ(Listed(), std::vector<Text>{ListLine(12, u"")});
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::Indicators], 1);
}

TEST_F(FieldStructureTest, NumbersOnAfterTheLinesBeforeIt) {
    // A 105 whose record drew two consistency lines, against the profile of 105: its
    // structure lines are numbered 3 and on.
    SetDefaultFormatProfile();
    // One index serves all five profile strings passed below, so they belong to the same tag. The
    // profile has to be set before the lookup.
    const int entry = ProfileEntryOfTag(105);
    // Two subfields with a code and no value. Each is outside 'a9' and each is empty, so 'bx' is
    // named in two different lines.
    const Text field = F({u"  ", u"b", u"x"});
    Text out;
    int last = 0;
    CheckFieldStructure(field, field, u"105", 1, 2, last, g_ind1Values[entry], g_ind2Values[entry],
                        g_allowedSubfields[entry], g_mandatorySubfields[entry],
                        g_nonRepeatableSubfields[entry], out, 1, 0, 0);
    // Counting starts after 2, so the three findings take numbers 3, 4 and 5, and last must be 5
    // and not the number of lines written here.
    EXPECT_EQ(out, Numbered(2, {u"Идентификатор подполя 'bx' недопустим для этого поля. "
                                u"Допустимы следующие идентификаторы: 'a9'",
                                u"В поле отсутствуют следующие обязательные подполя: 'a'",
                                u"Следующие подполя не содержат информации: 'bx'"}));
    EXPECT_EQ(last, 5);
}

// ---------------------------------------------------------------------------------
// Linking subfields.

class LinkSubfieldTest : public FieldStructureTest {
  protected:
    // The report on the first field of the tag, with kinds 9 to 14 off so that only the
    // link lines remain.
    Text Report(const Text& record, TextView tag, int occurrence = 1) {
        // The no-subfield line has no switch, so a field reported on here needs at least one
        // subfield, or that line would stand among the link lines.
        for (CheckKind kind : {CheckKind::Indicators, CheckKind::SubfieldCodes,
                               CheckKind::SubfieldOrder, CheckKind::MandatorySubfields,
                               CheckKind::NonRepeatableSubfields, CheckKind::EmptySubfields}) {
            SetKind(kind, 0);
        }
        Text field;
        // The field is fetched from the record's own text by tag and occurrence, and the same
        // occurrence goes to the check. The two must agree, because a link within one tag has to
        // tell the field itself from its namesakes.
        GetField(tag, record, field, occurrence);
        Text out;
        int last = 0;
        // Counting and listing are on, so callers can look at the count for link findings after
        // the report. The switches stay changed after the call as well.
        CheckFieldStructure(record, field, tag, occurrence, 0, last, u"", u"", u"", u"", u"", out,
                            3, 1, 1);
        return out;
    }
};

// Puts a 001 with "id" before the given fields and keeps their order, repeated tags included. The
// order decides which field is occurrence 1 and which is occurrence 2.
Text Linked(std::initializer_list<std::pair<std::string, Text>> fields) {
    RecordBuilder builder;
    builder.Control("001", u"id");
    for (const auto& [tag, text] : fields) {
        builder.Raw(tag, text);
    }
    return builder.BuildText();
}

// A named constant with static lifetime, so a case table can keep a pointer to its characters.
const Text kMissingSameTag = u"Отсутствует поле с одноименным тегом (см. подполе '$6')";

// The value a01200 reads as a letter, the link code 01 and the tag 200. The 200 must answer with
// the same code and the tag 700, as a01700 does; a02700 fails on the code and a01701 on the tag,
// both with the same line. A 200 without any $6 and a missing 200 have lines of their own.
TEST_F(LinkSubfieldTest, LinkToAnotherTagNeedsTheLinkBack) {
    const Text person = F({u" 1", u"6a01200", u"aИванов"});
    struct Case {
        Text record;
        const char16_t* line;
    };
    // The second record has a 200 without a link before the right one: the search must go on past
    // a namesake that does not answer, not settle on the first.
    const std::vector<Case> cases = {
        {Linked({{"200", F({u"1 ", u"6a01700", u"aT"})}, {"700", person}}), nullptr},
        {Linked({{"200", F({u"1 ", u"aT"})}, {"200", F({u"1 ", u"6a01700"})}, {"700", person}}),
         nullptr},
        {Linked({{"200", F({u"1 ", u"6a02700", u"aT"})}, {"700", person}}),
         u"В поле, указанном в ссылке подполя '$6' текущего поля, неправильно указана обратная "
         u"ссылка в подполе '$6'(должен быть тот же код связи и тег текущего поля)"},
        {Linked({{"200", F({u"1 ", u"6a01701", u"aT"})}, {"700", person}}),
         u"В поле, указанном в ссылке подполя '$6' текущего поля, неправильно указана обратная "
         u"ссылка в подполе '$6'(должен быть тот же код связи и тег текущего поля)"},
        {Linked({{"200", F({u"1 ", u"aT"})}, {"700", person}}),
         u"В поле, указанном в ссылке подполя '$6', отсутствует подполе '$6'"},
        {Linked({{"700", person}}), u"Отсутствует поле, указанное в ссылке подполя '$6'"},
    };
    for (const Case& c : cases) {
        // Cleared for each record, since the count is expected to be exactly 0 or 1 and would
        // otherwise add up over the cases.
        g_errorRecordsByCheckKind.fill(0);
        EXPECT_EQ(Report(c.record, u"700"), c.line == nullptr ? Text() : Line(1, c.line));
        EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::LinkSubfields], c.line == nullptr ? 0 : 1);
    }
}

// With the three-character form the partner is another field of the same tag. A lone 700 with z01
// must not count as its own partner and is reported as missing one, while the second of two 700s
// finds the first, so the search looks backwards too.
TEST_F(LinkSubfieldTest, LinkWithinOneTag) {
    const Text linked = F({u" 1", u"6z01", u"aИванов"});
    // A null line stands for an empty report. The occurrence chooses which of the fields with the
    // same tag is examined.
    struct Case {
        Text record;
        int occurrence;
        const char16_t* line;
    };
    const std::vector<Case> cases = {
        {Linked({{"700", linked}, {"701", F({u" 1", u"ax"})}, {"700", linked}}), 1, nullptr},
        {Linked({{"700", linked}, {"700", linked}}), 2, nullptr},
        {Linked({{"700", linked}}), 1, kMissingSameTag.c_str()},
        {Linked({{"700", linked}, {"700", F({u" 1", u"ax"})}}), 1,
         u"В поле с одноименным тегом,  отсутствует подполе '$6'"},
        {Linked({{"700", linked}, {"700", F({u" 1", u"6z02", u"ax"})}}), 1,
         u"Не найдено поле с одноименным тегом с правильной обратной ссылкой в подполе "
         u"'$6'(с тем же кодом связи)"},
        // A link naming the field's own tag is a link within the tag.
        {Linked({{"700", F({u" 1", u"6a01700"})}, {"700", F({u" 1", u"6a01"})}}), 1, nullptr},
    };
    for (const Case& c : cases) {
        // A broken link yields one line only: once the partner is missing, lacks $6 or has another
        // code, no further finding follows from the same link.
        EXPECT_EQ(Report(c.record, u"700", c.occurrence),
                  c.line == nullptr ? Text() : Line(1, c.line));
    }
}

// The link lines stand where the walk meets their subfields: after the indicator lines,
// before the lines of order and codes, numbered on. A field read from the record's parse
// gets the same report as its text alone.
TEST_F(FieldStructureTest, LinkLinesStandBetweenTheIndicatorAndTheOrderLines) {
    // The 700 is alone in its record, so both links, $6 and $9, lack a partner. The first
    // indicator x is wrong and the second, 1, is permitted; $6 and $7 stand after a letter, which
    // makes one order line; q is not in the allowed string.
    const Text field = F({u"x1", u"aИванов", u"6z01", u"9z01", u"qy", u"7x"});
    const Text record = Linked({{"700", field}});
    const SubfieldRules rules(u" ", u"01", u"ab679", u"", u"");
    const ParsedRecord parsed(record);
    const FieldView view = parsed.Field(u"700");
    // Stops here if the parse cuts the field differently, as the two reports compared below would
    // then be about different texts.
    ASSERT_EQ(view.text(), field);
    const Text expected =
        Numbered(3, {u"Первый индикатор должен иметь значения ' '", kMissingSameTag,
                     u"Отсутствует поле с одноименным тегом (см. подполе '$9')", kOrderLine,
                     u"Идентификатор подполя 'q' недопустим для этого поля. Допустимы следующие "
                     u"идентификаторы: 'ab679'"});
    // The cast gives both elements the same type, which the braced list needs to be deduced; a
    // bare nullptr would not compile beside &view.
    for (const FieldView* given : {static_cast<const FieldView*>(nullptr), &view}) {
        Text out = u"old";
        int last = -1;
        CheckFieldStructure(record, field, u"700", 1, 3, last, rules, out, 1, 0, 0, given);
        EXPECT_EQ(out, expected) << (given == nullptr ? "text" : "parse");
        EXPECT_EQ(last, 8);
    }
}

TEST_F(LinkSubfieldTest, FormOfTheValue) {
    Text out;
    int last = 0;
    const Text record = Linked({{"700", F({u" 1", u"6x1"})}});
    // Called directly with the value alone, without its code 6. The faults do not stop one
    // another: "x1" is too short, has a wrong letter and lacks a second digit, and the partner is
    // still sought, so four lines numbered 5 to 8 come out.
    CheckLinkSubfield6(record, 4, last, u"700", 1, u"x1", out);
    EXPECT_EQ(last, 8);
    EXPECT_EQ(
        out, Numbered(4, {u"Длина подполя '$6' должна быть равна 3 или 6 байтам",
                          u"Значение кода 'x' в поз.0 подполя '$6' недопустимо. Допустимы "
                          u"следующие значения: 'abz'",
                          u"Поз.1-2 подполя '$6' должны быть заполнены цифрами", kMissingSameTag}));
    // Length and digits are right this time, so only the letter and the missing partner are
    // reported. A Cyrillic letter gets a longer wording, since it may look like a Latin one on
    // screen.
    CheckLinkSubfield6(record, 0, last, u"700", 1, u"б01", out);
    EXPECT_EQ(out, Numbered(0, {u"Значение кода 'б' в поз.0 подполя '$6' недопустимо "
                                u"(использован символ кириллицы). Допустимы следующие "
                                u"значения: 'abz'",
                                kMissingSameTag}));
    // An empty value draws nothing, yet the old text must be cleared and last set to the starting
    // number, or the numbering of later lines would go wrong.
    out = u"old";
    CheckLinkSubfield6(record, 3, last, u"700", 1, u"", out);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(last, 3);
}

// In the walk over a field, 9a01 draws nothing at all while 9z01 is followed up. Its partner must
// carry a $9: in the third record the other 700 has z01 in $6, and that does not count.
TEST_F(LinkSubfieldTest, NineIsExaminedOnlyWhenItBeginsWithZ) {
    EXPECT_EQ(Report(Linked({{"700", F({u" 1", u"9a01", u"ax"})}}), u"700"), u"");
    EXPECT_EQ(Report(Linked({{"700", F({u" 1", u"9z01", u"ax"})}}), u"700"),
              Line(1, u"Отсутствует поле с одноименным тегом (см. подполе '$9')"));
    EXPECT_EQ(
        Report(Linked({{"700", F({u" 1", u"9z01", u"ax"})}, {"700", F({u" 1", u"6z01", u"ax"})}}),
               u"700"),
        Line(1, u"В поле с одноименным тегом,  отсутствует подполе '$9'"));
    Text out;
    int last = 0;
    // The direct call reports on "b1" although it does not begin with z, so that condition belongs
    // to the walk and not to this function. The permitted letters also differ from those of $6:
    // 'az' here, 'abz' there. With an empty record the partner is simply missing.
    CheckLinkSubfield9(Text(), 0, last, u"700", 1, u"b1", out);
    EXPECT_EQ(out, Numbered(0, {u"Длина подполя '$9' должна быть равна 3 или 6 байтам",
                                u"Значение кода 'b' в поз.0 подполя '$9' недопустимо. Допустимы "
                                u"следующие значения: 'az'",
                                u"Поз.1-2 подполя '$9' должны быть заполнены цифрами",
                                u"Отсутствует поле с одноименным тегом (см. подполе '$9')"}));
}

TEST_F(LinkSubfieldTest, LinkLinesComeInTheWalkAndAreOff) {
    // Here $6 has no partner and both $6 and $3 follow a letter, so one field gives a link line
    // and an order line.
    const Text record = Linked({{"700", F({u" 1", u"ax", u"6z01", u"3y"})}});
    Text field;
    GetField(u"700", record, field, 1);
    Text out;
    int last = 0;
    CheckFieldStructure(record, field, u"700", 1, 0, last, u"", u"", u"", u"", u"", out, 3, 1, 1);
    EXPECT_EQ(out, Numbered(0, {kMissingSameTag, kOrderLine}));
    // Two findings in one record must leave a single entry in the list.
    EXPECT_EQ(Listed(), std::vector<Text>{ListLine(3, u"id")}) << "listed once";

    // With the link kind off its line vanishes and the order line moves up to number 1, so lines
    // of a silenced kind leave no gap. $6 still takes part in the order test.
    SetKind(CheckKind::LinkSubfields, 0);
    CheckFieldStructure(record, field, u"700", 1, 0, last, u"", u"", u"", u"", u"", out, 3, 1, 1);
    EXPECT_EQ(out, Line(1, kOrderLine));
}

// The shortcut of the structure check, FieldStructureSurelyClean, held to the full check
// on a table of sound, broken and odd fields, under every switch of the check in turn:
// whenever it says "nothing to report", the full check reports nothing, and the check
// that takes it (CheckFieldStructure with the field's view) writes what the full check
// writes.
struct ShortcutCase {
    // Shown only in failure traces, so it is free of the naming rules that StructureCase has.
    const char* name;
    // Used as text in the record, as a number to find the entry and as the tag given to the check,
    // so it must consist of digits.
    const char* tag;
    Text field;
    // Whether the shortcut is to decide the field (its answer then is exactly whether the
    // full check, all switches on, finds nothing); false for the ways it leaves to the
    // full check.
    bool decided;
};

// The rules the fields are held to: the profile's strings of a few kinds.
struct RulesCase {
    // The five strings go into SubfieldRules in this order. All have the same type, so a swap
    // would compile and quietly test other rules.
    const char16_t* ind1;
    const char16_t* ind2;
    const char16_t* allowed;
    const char16_t* mandatory;
    const char16_t* nonRepeatable;
};

const std::vector<RulesCase>& RulesCases() {
    // The first set demands nothing, the others differ in which fields they fault, and the fourth
    // brings in Cyrillic letters. A case's "decided" holds for the field under all of these sets,
    // so a new set must not change which fields the shortcut can decide.
    static const std::vector<RulesCase> cases = {
        {u"", u"", u"", u"", u""},        {u" 01", u" 1", u"abcdefz23479", u"a", u"ab"},
        {u" ", u"01", u"", u"1", u""},    {u"1", u"я", u"аbc", u"аb", u"б"},
        {u" 0", u" ", u"a", u"ab", u"a"},
    };
    return cases;
}

const std::vector<ShortcutCase>& FieldCases() {
    // "decided" does not mean sound. "repeated" is clean under the empty rules and faulty where
    // "ab" may not repeat, and the shortcut must give the right answer both times. Left to the
    // full check are fields with a $6, a $9 beginning with z, a mark with no code after it, or a
    // code beyond ASCII. The text behind c_str() in the last row lives until the whole expression
    // ends, and F has copied it by then.
    static const std::vector<ShortcutCase> cases = {
        {"sound", "200", F({u" 1", u"ax", u"by"}), true},
        {"sound_groups", "700", F({u" 1", u"3y", u"7z", u"ax", u"2s", u"4070"}), true},
        {"other_digits", "686", F({u"  ", u"a1", u"8x", u"9y", u"0z", u"1w"}), true},
        {"indicator_one", "200", F({u"x ", u"ax"}), true},
        {"indicator_two", "200", F({u" x", u"ax"}), true},
        {"short_indicators", "200", F({u"1", u"ax"}), true},
        {"long_indicators", "200", F({u"123", u"ax"}), true},
        {"no_marker", "200", u"1 ", true},
        {"empty_field", "200", u"", true},
        {"nul_indicator", "200", Text(1, u'\0') + Text(1, u'\0') + kMark + u"ax", true},
        {"repeated", "200", F({u"  ", u"ax", u"by", u"az"}), true},
        {"repeated_high_and_low", "200", F({u"  ", u"2x", u"ay", u"2z", u"aw"}), true},
        {"outside_allowed", "200", F({u"  ", u"qx"}), true},
        {"missing_mandatory", "200", F({u"  ", u"bx"}), true},
        {"empty_value", "200", F({u"  ", u"ax", u"b"}), true},
        {"empty_first_value", "200", F({u"  ", u"b", u"ax"}), true},
        {"start_group_after_letters", "700", F({u" 1", u"ax", u"3y"}), true},
        {"start_group_alone", "700", F({u" 1", u"3y"}), true},
        {"end_group_alone", "700", F({u" 1", u"4070"}), true},
        {"end_group_first", "700", F({u" 1", u"4070", u"ax"}), true},
        {"end_group_between", "700", F({u" 1", u"ax", u"4070", u"bx"}), true},
        {"start_group_down", "700", F({u" 1", u"7z", u"3y", u"ax"}), true},
        {"end_group_down", "700", F({u" 1", u"ax", u"4070", u"2s"}), true},
        {"order_of_a_link_field", "461", F({u" 1", u"ax", u"3y"}), true},
        {"order_of_604", "604", F({u" 1", u"4070", u"ax"}), true},
        {"link_field", "461", F({u" 0", u"12001 ", u"aTitle", u"1700 1", u"aName"}), true},
        {"nine_without_z", "200", F({u"  ", u"ax", u"9abc"}), true},
        {"nine_empty", "200", F({u"  ", u"ax", u"9"}), true},
        {"nine_z_link", "200", F({u"  ", u"ax", u"9z01200"}), false},
        {"six_link", "200", F({u"  ", u"6a01200", u"ax"}), false},
        {"six_empty", "200", F({u"  ", u"6", u"ax"}), false},
        {"marker_after_marker", "200", F({u"  ", u"", u"ax"}), false},
        {"marker_ends_field", "200", F({u"  ", u"ax", u""}), false},
        {"only_a_marker", "200", F({u"  ", u""}), false},
        {"cyrillic_code", "200", F({u"  ", u"аx", u"by"}), false},
        {"code_above_ascii_only", "200", F({u"  ", u"яz"}), false},
        {"letter_case", "200", F({u"  ", u"Ax", u"ay"}), true},
        {"punctuation_code", "200", F({u"  ", u"!x", u"ay"}), true},
        {"control_code", "200", F({u"  ", Text(1, u'\x1E').c_str(), u"ay"}), true},
    };
    return cases;
}

// The kinds turned off one at a time in the comparison below. A new kind of structure finding has
// to be added here, or its switch is tried only together with all the others.
constexpr CheckKind kStructureKinds[] = {
    CheckKind::Indicators,     CheckKind::LinkSubfields,      CheckKind::SubfieldOrder,
    CheckKind::SubfieldCodes,  CheckKind::MandatorySubfields, CheckKind::NonRepeatableSubfields,
    CheckKind::EmptySubfields,
};

class FieldStructureShortcutTest : public FlagsCheckTest {
  protected:
    // Holds the shortcut to the full check for one field of a record; returns whether it
    // decided the field clean.
    static bool Compare(TextView record, TextView tag, const FieldView& field,
                        const SubfieldRules& rules) {
        // Three runs are compared: the full check with the view, the full check on the text alone,
        // and the check that may take the shortcut. Each has its own text and number, preset to
        // wrong values, so a run that leaves them untouched shows up.
        Text full = u"old";
        int fullLast = -1;
        CheckFieldStructureInFull(record, field.text(), tag, 1, 3, fullLast, rules, full, 1, 0, 0,
                                  &field);
        // The full check reads the markers as the walk over the text finds them.
        Text byText = u"old";
        int byTextLast = -1;
        CheckFieldStructureInFull(record, field.text(), tag, 1, 3, byTextLast, rules, byText, 1, 0,
                                  0);
        // Expectations rather than assertions, because the fatal ones of the test library return
        // without a value and this function returns a bool.
        EXPECT_EQ(full, byText);
        EXPECT_EQ(fullLast, byTextLast);
        const bool clean = FieldStructureSurelyClean(tag, rules, field);
        // Holds in one direction only. A "clean" must be matched by an empty report with the
        // number still at 3, but a "not clean" is allowed for a sound field, as the full check
        // then decides.
        if (clean) {
            EXPECT_EQ(full, u"");
            EXPECT_EQ(fullLast, 3);
        }
        // On the short way the check must still clear the text and set the number itself; "old" or
        // -1 left over here would show that it returned too early.
        Text taken = u"old";
        int takenLast = -1;
        CheckFieldStructure(record, field.text(), tag, 1, 3, takenLast, rules, taken, 1, 0, 0,
                            &field);
        EXPECT_EQ(taken, full);
        EXPECT_EQ(takenLast, fullLast);
        return clean;
    }
};

TEST_F(FieldStructureShortcutTest, AgreesWithTheFullCheckOnEveryFieldAndSwitch) {
    for (const ShortcutCase& c : FieldCases()) {
        SCOPED_TRACE(c.name);
        const Text record = RecordBuilder().Control("001", u"id").Raw(c.tag, c.field).BuildText();
        const ParsedRecord parsed(record);
        const ParsedRecord::Entry* entry = parsed.Find(DigitTagNumberOf(std::string_view(c.tag)));
        ASSERT_NE(entry, nullptr);
        const FieldView field = parsed.Field(*entry);
        // Makes sure the odd fields, such as the empty one or one ending in a mark, come back from
        // the parse unchanged before anything is concluded from them.
        ASSERT_EQ(field.text(), c.field);
        const Text tag = FromAscii(c.tag);
        for (size_t r = 0; r < RulesCases().size(); ++r) {
            SCOPED_TRACE(r);
            const RulesCase& rc = RulesCases()[r];
            const SubfieldRules rules(rc.ind1, rc.ind2, rc.allowed, rc.mandatory, rc.nonRepeatable);
            // Needed on each pass, because the previous set of rules ended with all kinds off.
            SetAllKinds(1);
            const bool clean = Compare(record, tag, field, rules);
            if (c.decided) {
                // A decided field: the shortcut says "clean" exactly when it is.
                Text full;
                // Run once more, counting from 0, because Compare gives back only the shortcut's
                // answer and not the report it has to equal.
                int last = 0;
                CheckFieldStructureInFull(record, field.text(), tag, 1, 0, last, rules, full, 1, 0,
                                          0, &field);
                EXPECT_EQ(clean, full.empty());
            } else {
                EXPECT_FALSE(clean);
            }
            for (const CheckKind kind : kStructureKinds) {
                SCOPED_TRACE(static_cast<int>(kind));
                // Turns all kinds on again first, so that the kind switched off in the previous
                // round is back and just one is off at a time. The result of Compare is not used:
                // with a kind off, the shortcut need not recognise each field that has become
                // clean.
                SetAllKinds(1);
                SetKind(kind, 0);
                Compare(record, tag, field, rules);
            }
            // Even now a report can come: the no-subfield line has no switch, so the shortcut must
            // not call "no_marker" or "empty_field" clean.
            SetAllKinds(0);
            Compare(record, tag, field, rules);
        }
    }
}

TEST_F(FieldStructureShortcutTest, ACleanFieldIsNeitherMarkedNorCounted) {
    // Meets all five rules given below: blank and 1 as indicators, both codes allowed, the
    // mandatory a present, and neither a nor b repeated.
    const Text fieldText = F({u" 1", u"ax", u"by"});
    const Text record = RecordBuilder().Control("001", u"id").Raw("200", fieldText).BuildText();
    const ParsedRecord parsed(record);
    const FieldView field = parsed.Field(*parsed.Find(200));
    const SubfieldRules rules(u" ", u"1", u"ab", u"a", u"ab");
    // Fatal on purpose: if the shortcut did not accept the field, the rest would only show how the
    // full check treats it.
    ASSERT_TRUE(FieldStructureSurelyClean(u"200", rules, field));
    Text out = u"old";
    int last = -1;
    // Counting and listing are on here, so the zeros and the empty list below show that nothing
    // was recorded, not that recording was off. The number 4 must come back unchanged.
    CheckFieldStructure(record, fieldText, u"200", 1, 4, last, rules, out, 7, 1, 1, &field);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(last, 4);
    // Goes through all kinds, not just those of the structure check, so a count added under a
    // wrong kind is noticed too.
    for (int kind = 0; kind < kCheckKindCount; ++kind) {
        EXPECT_EQ(g_errorRecordsByCheckKind[static_cast<CheckKind>(kind)], 0);
    }
    EXPECT_EQ(g_errorRecordListFile.Lines(), u"");
}

}  // namespace
}  // namespace vorlane
