/*
 * Runs the per-field dispatch on small built records and compares the numbered lines it writes in
 * three parts: consistency, structure and content, numbered through in that order. A dispatch made
 * through the fixture runs twice, from the field's text alone and from its place in the parsed
 * record, and both runs must agree. The profile strings, the check switches and the own-holdings
 * flag are globals, so a test has to set them before it dispatches. The record state gathers
 * finding flags and the count of 210 fields across the dispatches of one test, which is why the
 * table tests start a fresh one for each row.
 */
#include "checks/field_dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checks/check_state.h"
#include "checks/coded_fields.h"
#include "checks/driver_test_support.h"
#include "checks/field_structure.h"
#include "checks/link_field_check.h"
#include "record/error_line.h"
#include "record/parsed_record.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;
using testing::driver::Numbered;
using testing::driver::ReportLines;
using Lines = std::vector<std::string>;

const char kIsbnLine[] =
    "Неправильно заполнен ISBN! Возможны только цифры в группах или знак дефис между группами";

class FieldDispatchTest : public testing::driver::CheckSettingsTest {
  protected:
    // Dispatches occurrence n of the tag of the record with the profile in force, with the
    // field's view in the record's parse as the record check hands it; the same dispatch
    // from the field's text alone (neither counting nor marking) must find the same.
    FieldCheckParts Dispatch(TextView record, int tag, int n = 1, int markFlag = 0,
                             int countFlag = 0) {
        Text tagText = FromAscii(std::to_string(tag));
        // Tags are looked up as three characters: 5 becomes "005" and 10 becomes "010". The count
        // is unsigned, so the tag must lie in 0 to 999; a fourth digit would make it wrap to a
        // huge number.
        tagText.insert(0, 3 - tagText.size(), u'0');
        const Text fieldText = FieldText(tagText, record, n);
        // The copy is taken before either run, so both start from the same flags and 210 count.
        // With one shared state a 210 would be counted twice, and the second run would no longer
        // see the situation the first one saw.
        FieldCheckRecordState byTextState = state_;
        FieldCheckParts byText;
        // This run starts with stale text in the structure part, the other run with stale text in
        // the consistency part. If the dispatch appended instead of replacing, the stale text
        // would stay on one side only and the comparisons below would fail.
        byText.structure = u"left over";
        FieldCheckDispatch(record, tag, tagText, n, fieldText, ProfileInForce(),
                           g_checkState.caches, 1, 0, 0, byTextState, byText);

        const ParsedRecord parsed(record);
        const ParsedRecord::Entry* entry = parsed.Find(tagText, n);
        // When the parse has no such occurrence an empty view stands in for the field, and the
        // next line demands that its text still equals what FieldText found in the record.
        const FieldView field = entry == nullptr ? FieldView() : parsed.Field(*entry);
        EXPECT_EQ(field.text(), fieldText);
        FieldCheckParts parts;
        parts.consistency = u"left over";
        // Only this run receives the caller's count and mark flags and works on state_. The run
        // above passes 0 for both, so the listing of a record that a test looks at afterwards
        // comes from here alone.
        FieldCheckDispatch(record, tag, tagText, n, field.text(), ProfileInForce(),
                           g_checkState.caches, 1, countFlag, markFlag, state_, parts, &field);
        EXPECT_EQ(parts.consistency, byText.consistency);
        EXPECT_EQ(parts.structure, byText.structure);
        EXPECT_EQ(parts.content, byText.content);
        EXPECT_EQ(state_.codedFieldFindings, byTextState.codedFieldFindings);
        EXPECT_EQ(state_.contentFindings, byTextState.contentFindings);
        EXPECT_EQ(state_.field210Count, byTextState.field210Count);
        return parts;
    }

    // Carried from one Dispatch call to the next within a test. The test of the 210 indicators
    // depends on that; tests with unrelated rows assign a new state before each row.
    FieldCheckRecordState state_;
};

TEST_F(FieldDispatchTest, StructureAndIsbnLinesOfAn010NumberOn) {
    const Text record = RecordBuilder()
                            .Field("010", u"  ", {{'a', u"5-02-A13456-X"}, {'c', u"в пер."}})
                            .BuildText();
    const FieldCheckParts parts = Dispatch(record, 10);
    EXPECT_EQ(parts.consistency, u"");
    EXPECT_EQ(ReportLines(parts.structure),
              Lines{Numbered(1,
                             "Идентификатор подполя 'c' недопустим для этого поля. Допустимы "
                             "следующие идентификаторы: '67abdz9'")});
    // The structure part has already used number 1 for the subfield 'c' that is not admitted, so
    // the ISBN line gets 2. The letter A inside the number group is what draws it.
    EXPECT_EQ(ReportLines(parts.content), Lines{Numbered(2, kIsbnLine)});
    EXPECT_TRUE(state_.contentFindings);
    EXPECT_FALSE(state_.codedFieldFindings);
}

TEST_F(FieldDispatchTest, Field005HasNoStructureCheckAndItsContentCheckIsSwitched) {
    const Text record = RecordBuilder().Control("005", u"20151303123456.7").BuildText();
    // With the kind switched off the whole result is empty, which also shows that 005 writes no
    // structure line. Switched on, the same value gives a line: "20151303..." reads as year 2015,
    // month 13, day 03.
    g_checkKinds[CheckKind::FieldContents] = 0;
    EXPECT_TRUE(Dispatch(record, 5).IsEmpty());
    EXPECT_FALSE(state_.contentFindings);

    g_checkKinds[CheckKind::FieldContents] = 1;
    const FieldCheckParts parts = Dispatch(record, 5);
    EXPECT_EQ(parts.structure, u"");
    EXPECT_EQ(ReportLines(parts.content),
              Lines{Numbered(1, "В поле даты некорректно указан месяц")});
    EXPECT_TRUE(state_.contentFindings);
}

TEST_F(FieldDispatchTest, ConsistencyLinesComeFirstAndTheStructureLinesNumberOn) {
    // Counted from 0, the leader has 'n' at position 5, 'b' at 6 and 's' at 7. The 105 rules want
    // 'a' at 6 and 'm' at 7, so two consistency lines come first and the structure line for $b
    // becomes number 3.
    const Text record = RecordBuilder()
                            .Leader(u"     nbs0 22      i 450 ")
                            .Field("105", u"  ", {{'a', u"y   z   000yy"}, {'b', u"x"}})
                            .BuildText();
    const FieldCheckParts parts = Dispatch(record, 105);
    EXPECT_EQ(ReportLines(parts.consistency),
              (Lines{Numbered(1, "В маркере в поз.6 должен стоять код 'a'"),
                     Numbered(2, "В маркере в поз.7 должен стоять код 'm' (для аналитов - 'a')")}));
    EXPECT_EQ(ReportLines(parts.structure),
              Lines{Numbered(3,
                             "Идентификатор подполя 'b' недопустим для этого поля. Допустимы "
                             "следующие идентификаторы: 'a9'")});
    // Whether the coded check of this $a finds something is left open. If it does, its first line
    // must go on with 4 after the two consistency lines and the one structure line; the eight
    // characters compared are the number padded to six places, the full stop and a space.
    if (!parts.content.empty()) {
        EXPECT_EQ(ReportLines(parts.content).front().substr(0, 8), "     4. ");
    }
}

TEST_F(FieldDispatchTest, Field105OfASetRecordIsCheckedAsOfHierarchicalLevel1) {
    // The literal is split after \x1F because a hexadecimal escape takes in all hex digits that
    // follow it: written in one piece, \x1Fa would be the single character 0x1FA and not a
    // delimiter followed by the subfield code a. The other raw field texts are split for the same
    // reason.
    const Text fill =
        u"  \x1F"
        u"a|||||||||||||";
    // The '1' at leader position 8 makes this a set record, the case in which the dispatch must
    // call the 105 check with 0 as its second argument.
    const Text record =
        RecordBuilder().Leader(u"     nam1 22      i 450 ").Raw("105", fill).BuildText();
    // Both possible answers are fetched from CheckField105 directly, with 0 and with 1 as second
    // argument. They have to differ, otherwise the last comparison would pass whichever value the
    // dispatch had handed over; the ASSERT ends the test in that case.
    Text asSet;
    Text asOther;
    int last = 0;
    CheckField105(fill, 0, 0, last, asSet);
    CheckField105(fill, 1, 0, last, asOther);
    ASSERT_NE(asSet, asOther);  // the fill characters are reported only below level 1
    const FieldCheckParts parts = Dispatch(record, 105);
    EXPECT_EQ(parts.consistency, u"");
    EXPECT_EQ(parts.structure, u"");
    EXPECT_EQ(parts.content, asSet);
}

TEST_F(FieldDispatchTest, CodedFieldChecksAreSwitchedByKind7AndSetTheCodedFlag) {
    const Text record = RecordBuilder().Field("101", u"0 ", {{'a', u"RUS"}}).BuildText();
    g_checkKinds[CheckKind::CodedFields] = 0;
    EXPECT_EQ(Dispatch(record, 101).content, u"");
    EXPECT_FALSE(state_.codedFieldFindings);

    g_checkKinds[CheckKind::CodedFields] = 1;
    const FieldCheckParts parts = Dispatch(record, 101);
    // The expected text comes from the 101 check itself, numbered from 0 lines before it. The
    // equality therefore also requires that the dispatch hands over the same starting number. The
    // inequality below makes sure that there is a finding at all, since the flag test would mean
    // nothing without one.
    Text expected;
    int last = 0;
    CheckField101(FieldText(u"101", record), 0, last, expected);
    ASSERT_NE(expected, u"");
    EXPECT_EQ(parts.content, expected);
    EXPECT_TRUE(state_.codedFieldFindings);
    EXPECT_FALSE(state_.contentFindings);
}

TEST_F(FieldDispatchTest, OnlyTheFirst210MustHaveABlankFirstIndicator) {
    const Text record = RecordBuilder()
                            .Field("210", u"0 ", {{'a', u"М."}, {'d', u"2015"}})
                            .Field("210", u"0 ", {{'a', u"СПб."}, {'d', u"2015"}})
                            .Field("210", u"  ", {{'a', u"Киев"}, {'d', u"2015"}})
                            .BuildText();
    // The occurrences are dispatched in record order on one state. The first 210 fails with '0',
    // the second passes with the same '0', and the third fails because a blank is right only in
    // the first.
    EXPECT_EQ(ReportLines(Dispatch(record, 210, 1).consistency),
              Lines{Numbered(1,
                             "Значение первого индикатора в первом вхождении поля 210 должно "
                             "быть равно ' ' (пробел)")});
    EXPECT_EQ(Dispatch(record, 210, 2).consistency, u"");
    EXPECT_EQ(ReportLines(Dispatch(record, 210, 3).consistency),
              Lines{Numbered(1,
                             "Значение первого индикатора во 2-м и следующих вхождениях поля "
                             "210 должно быть равно '0' или '1'")});
    // Three, although each call dispatches the field twice: the run from the text alone counts in
    // its own copy of the state.
    EXPECT_EQ(state_.field210Count, 3);
}

const char kMissingA[] = "В поле отсутствуют следующие обязательные подполя: 'a'";

// One row of the adjustment table: a record, the tag whose first occurrence is dispatched, and the
// structure lines expected for it. An empty list means that the field must pass the structure
// check.
struct AdjustmentCase {
    const char* name;
    RecordBuilder record;
    int tag;
    Lines structure;
};

TEST_F(FieldDispatchTest, ProfileAdjustmentsForOneField) {
    const Text blank = u"     nam0 22      i 450 ";
    // Several rows come in pairs that differ in one condition, so that an exemption which is too
    // wide fails as surely as one that is missing. For example, a 210 without $a passes when its
    // second indicator is '1' and fails when it is blank; a 461 that embeds only an 001 lifts the
    // demand for $a, while one that embeds a 200 with first indicator '9' leaves it in force.
    const std::vector<AdjustmentCase> cases = {
        {"210 with indicator 2 '1' needs no $a",
         RecordBuilder().Field("210", u" 1", {{'c', u"Наука"}}),
         210,
         {}},
        {"210 with indicator 2 blank needs $a",
         RecordBuilder().Field("210", u"  ", {{'c', u"Наука"}}),
         210,
         {Numbered(1, kMissingA)}},
        {"210 of a volume (m, 2) needs no $a",
         RecordBuilder().Leader(u"     nam2 22      i 450 ").Field("210", u"  ", {{'c', u"Наука"}}),
         210,
         {}},
        {"210 of a record whose 461 embeds no 200 needs no $a",
         RecordBuilder()
             .Field("210", u"  ", {{'c', u"Наука"}})
             .Field("461", u" 0", {testing::Embedded("001", u"RU\\set")}),
         210,
         {}},
        {"210 of a record whose 461 embeds a 200 with indicator 9 needs $a",
         RecordBuilder()
             .Field("210", u"  ", {{'c', u"Наука"}})
             .Field("461", u" 0", {testing::Embedded("200", u"9 ", {{'a', u"Set"}})}),
         210,
         {Numbered(1, kMissingA)}},
        {"020 with $z needs no $b",
         RecordBuilder().Field("020", u"  ", {{'a', u"RU"}, {'z', u"12"}}),
         20,
         {}},
        {"020 with $b needs no $z",
         RecordBuilder().Field("020", u"  ", {{'a', u"RU"}, {'b', u"12"}}),
         20,
         {}},
        {"020 with neither misses both",
         RecordBuilder().Field("020", u"  ", {{'a', u"RU"}}),
         20,
         {Numbered(1, "В поле отсутствуют следующие обязательные подполя: 'bz'")}},
        {"215 of a book needs $a",
         RecordBuilder().Field("215", u"  ", {{'c', u"ил."}}),
         215,
         {Numbered(1, kMissingA)}},
        {"215 of a serial needs no $a",
         RecordBuilder().Leader(u"     nas0 22      i 450 ").Field("215", u"  ", {{'c', u"ил."}}),
         215,
         {}},
        {"615 with $n needs no $a", RecordBuilder().Field("615", u"  ", {{'n', u"01"}}), 615, {}},
        {"101 of a record of status n needs no $a",
         RecordBuilder().Field("101", u"0 ", {{'c', u"eng"}}),
         101,
         {}},
        {"886 with indicator 1 '2' needs $a",
         RecordBuilder().Field("886", u"2 ", {{'2', u"marc21"}}),
         886,
         {Numbered(1, kMissingA)}},
    };
    (void)blank;
    // With both letters mandatory the rule for 020 shows itself: $z lifts the demand for $b, $b
    // lifts the one for $z, and a field with neither is reported for 'bz' in a single line.
    g_mandatorySubfields[ProfileEntryOfTag(20)] = u"bz";
    g_mandatorySubfields[ProfileEntryOfTag(886)] = u"a2";
    // The indicator and allowed strings of 886 are emptied because its row expects the line about
    // the missing $a and nothing else.
    g_allowedSubfields[ProfileEntryOfTag(886)] = u"";
    g_ind1Values[ProfileEntryOfTag(886)] = u"";
    g_ind2Values[ProfileEntryOfTag(886)] = u"";
    // Saved before the loop, since the value comes from the fixture's profile and is not set here.
    // The serial row drops 'a' from the mandatory subfields of 215, and that must not reach the
    // global string.
    const Text profile215 = g_mandatorySubfields[ProfileEntryOfTag(215)];
    for (const AdjustmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh state the 210 count and the finding flags of one row would run on into
        // the next.
        state_ = FieldCheckRecordState();
        const Text record = c.record.BuildText();
        EXPECT_EQ(ReportLines(Dispatch(record, c.tag).structure), c.structure);
    }
    // The adjustments worked on copies.
    EXPECT_EQ(g_mandatorySubfields[ProfileEntryOfTag(215)], profile215);
    EXPECT_EQ(g_mandatorySubfields[ProfileEntryOfTag(20)], u"bz");
}

TEST_F(FieldDispatchTest, OwnHoldingsAdmitIndicator9In200ForThatRecordOnly) {
    const Text record = RecordBuilder().Field("200", u"9 ", {{'a', u"Заглавие"}}).BuildText();
    // The order matters: the dispatch that admits '9' goes first. If it had added '9' to the
    // shared string for good, the second dispatch would find nothing wrong and its expected line
    // would be missing.
    g_ownHoldingsRecord = 1;
    EXPECT_EQ(Dispatch(record, 200).structure, u"");
    g_ownHoldingsRecord = 0;
    EXPECT_EQ(ReportLines(Dispatch(record, 200).structure),
              Lines{Numbered(1, "Первый индикатор должен иметь значения '01'")});
    EXPECT_EQ(g_ind1Values[ProfileEntryOfTag(200)], u"01");
}

TEST_F(FieldDispatchTest, ValueChecksOfTheFirstSubfieldOnly) {
    const Text record = RecordBuilder()
                            .Field("700", u" 1", {{'a', u"Иванов"}})
                            .Field("701", u" 1", {{'a', u"Петров"}, {'4', u"07a"}})
                            .Field("211", u"  ", {})
                            .Field("510", u"1 ", {{'a', u"Title"}, {'z', u"eng"}, {'z', u"xxx"}})
                            .Field("856", u"4 ", {{'u', u"http://x"}})
                            .Field("856", u"4 ", {{'u', u"http://x"}, {'e', u"201513031234"}})
                            .BuildText();
    // A 700 without $4 draws no content line, so the value checks do not demand the subfield. The
    // $4 of the 701, "07a", breaks two rules at once, a character that is no digit and a code not
    // in the list, and gets a line for each.
    EXPECT_EQ(Dispatch(record, 700).content, u"");
    EXPECT_EQ(ReportLines(Dispatch(record, 701).content),
              (Lines{Numbered(1,
                              "В подполе 'код вида ответственности' в одной из позиций "
                              "обнаружена не цифра"),
                     Numbered(2,
                              "В подполе $4 код ответственности '07a' не соответствует "
                              "RUSMARC")}));
    // 211 without $a: the date must still take 8 characters (after the structure lines).
    const FieldCheckParts date = Dispatch(record, 211);
    const Lines dateLines = ReportLines(date.content);
    ASSERT_EQ(dateLines.size(), 1u);
    // How many structure lines an empty 211 gets depends on the profile, so the expected number is
    // worked out from them: after two structure lines the date line would have to be number 3.
    EXPECT_EQ(dateLines[0], Numbered(static_cast<int>(ReportLines(date.structure).size()) + 1,
                                     "Дата должна занимать 8 байтов"));
    // The 510 holds $z twice, "eng" and then "xxx". No line is expected, in keeping with a value
    // check that reads the first $z and stops there.
    EXPECT_EQ(Dispatch(record, 510).content, u"");
    EXPECT_EQ(Dispatch(record, 856, 1).content, u"");
    // The first 856 has no $e and passes. The $e of the second, "201513031234", has 13 in the
    // place of the month.
    EXPECT_EQ(ReportLines(Dispatch(record, 856, 2).content),
              Lines{Numbered(1, "В дате некорректно указан месяц")});
    // None of these checks sets a flag of the record.
    EXPECT_FALSE(state_.codedFieldFindings);
    EXPECT_FALSE(state_.contentFindings);
}

TEST_F(FieldDispatchTest, ConsistencyOn105Codes) {
    // The rules read positions 4 to 7 of $a in the 105 field, counted from 0. In "y   k   000yy"
    // the k stands at 4, and in "y   yyyl000yy" the l stands at 7, so one matching code anywhere
    // in the four places is enough. A $a of one character has none of these positions and is
    // reported like a wrong code.
    const struct {
        const char* name;
        Text codes;
        int tag;
        Lines consistency;
    } cases[] = {
        {"229 with k at position 4", u"y   k   000yy", 229, {}},
        {"229 with y at 4 to 7",
         u"y   yyyy000yy",
         229,
         {Numbered(1,
                   "В 105 поле в подполе 'a' в поз. 4-7 значения кодов должны быть из "
                   "списка: 'klpm'")}},
        {"239 with l at position 7", u"y   yyyl000yy", 239, {}},
        {"039 with l only",
         u"y   l   000yy",
         39,
         {Numbered(1, "В 105 поле в подполе 'a' в поз. 4-7 значение кода должно быть равно 'k'")}},
        {"029 without 105 codes",
         u"y",
         29,
         {Numbered(1,
                   "В 105 поле в подполе 'a' в поз. 4-7 значения кодов должно быть 'l' или 'k'")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Text tag = FromAscii(std::to_string(c.tag));
        tag.insert(0, 3 - tag.size(), u'0');
        const Text record = RecordBuilder()
                                .Field("105", u"  ", {{'a', c.codes}})
                                .Raw(testing::driver::U8(tag),
                                     u"  \x1F"
                                     u"aText")
                                .BuildText();
        // Only the consistency part is compared; the structure check may have its own complaints
        // about these bare fields.
        EXPECT_EQ(ReportLines(Dispatch(record, c.tag).consistency), c.consistency);
    }
}

// The entries with consistency rules, and only they, write consistency lines: on a
// record whose leader, 105 and 106 satisfy no rule, a field of each of their tags has
// one, and a field of any other tag has none.
TEST_F(FieldDispatchTest, ExactlyTheEntriesWithConsistencyRulesWriteTheirLines) {
    // The list has to follow the dispatch: an entry that gains or loses its consistency rules
    // needs its tag added or removed here, or the loop reports that tag.
    const std::vector<int> withRules = {13,  14,  16,  29,  39,  105, 110, 115, 116, 120, 121,
                                        123, 124, 125, 126, 127, 128, 130, 131, 135, 206, 207,
                                        208, 210, 229, 239, 326, 336, 337, 509, 520, 530, 531};
    for (int tag = 0; tag < kTagCount; ++tag) {
        if (!HasFieldCheckEntry(tag) && !IsCheckedLinkField(tag)) {
            continue;
        }
        SCOPED_TRACE(tag);
        Text tagText = FromAscii(std::to_string(tag));
        tagText.insert(0, 3 - tagText.size(), u'0');
        // The leader carries 'z' at positions 6 and 7 and a blank at 8, and there is no 105 or 106
        // unless it is the field under test. The first indicator 'x' is there for 210, whose rule
        // looks at the field's own indicator and not at the codes.
        const Text record = RecordBuilder()
                                .Leader(u"     nzz  22      i 450 ")
                                .Raw(testing::driver::U8(tagText),
                                     u"x \x1F"
                                     u"aText")
                                .BuildText();
        state_ = FieldCheckRecordState();
        const bool listed = std::find(withRules.begin(), withRules.end(), tag) != withRules.end();
        // Works in both directions: a listed tag without a line fails, and so does a line for a
        // tag that is not listed.
        EXPECT_EQ(Dispatch(record, tag).consistency.empty(), !listed);
    }
}

// The entries that adjust their tag's strings for a field, and only they, check the
// field against other strings than the tag's: with strings and a field that every
// adjustment changes something of, their structure lines differ from the tag's own.
TEST_F(FieldDispatchTest, ExactlyTheEntriesThatAdjustTheirStringsCheckOtherwise) {
    const std::vector<int> adjusting = {20,  21,  22,  29,  36,  101, 200, 206, 210, 215,
                                        225, 600, 601, 602, 605, 606, 607, 608, 615, 886};
    // The change made for 200 applies to own holdings only, so without this flag 200 would be
    // checked with its plain strings and would fail as a listed tag.
    g_ownHoldingsRecord = 1;
    for (int tag = 0; tag < kTagCount; ++tag) {
        // 005 has an entry but no structure check. The reference call below would still write
        // lines for it, and the difference would be mistaken for an adjustment. Link fields
        // without an entry are passed over too, because they are checked against fixed strings and
        // not the profile's.
        if (!HasFieldCheckEntry(tag) || tag == 5) {
            continue;
        }
        SCOPED_TRACE(tag);
        const size_t entry = static_cast<size_t>(ProfileEntryOfTag(tag));
        // The strings are chosen so that the field below breaks them in many places: no indicator
        // 'x' is admitted, none of the six mandatory subfields is present, and both $2 and $b
        // occur twice. Taking a letter out of a string or adding an indicator value then changes
        // the lines.
        g_ind1Values[entry] = u"#";
        g_ind2Values[entry] = u"";
        g_allowedSubfields[entry] = u"";
        g_mandatorySubfields[entry] = u"adnpzm";
        g_nonRepeatableSubfields[entry] = u"2b";
        Text tagText = FromAscii(std::to_string(tag));
        tagText.insert(0, 3 - tagText.size(), u'0');
        const Text fieldText =
            u"x1\x1F"
            u"2a\x1F"
            u"2b\x1F"
            u"bq\x1F"
            u"br";
        const Text record = RecordBuilder()
                                .Leader(u"     nzz  22      i 450 ")
                                .Raw(testing::driver::U8(tagText), fieldText)
                                .BuildText();
        state_ = FieldCheckRecordState();
        const FieldCheckParts parts = Dispatch(record, tag);
        // The tag's own strings, numbered on after the consistency lines as the dispatch
        // numbers them.
        const SubfieldRules own(u"#", u"", u"", u"adnpzm", u"2b");
        Text ownLines;
        int last = 0;
        // Starts from the number of consistency lines: after one of them the structure lines begin
        // at 2. Starting at 0 would make tags with consistency rules differ by their numbers
        // alone.
        CheckFieldStructureInFull(record, fieldText, tagText, 1,
                                  static_cast<int>(ReportLines(parts.consistency).size()), last,
                                  own, ownLines, 1, 0, 0);
        const bool listed = std::find(adjusting.begin(), adjusting.end(), tag) != adjusting.end();
        EXPECT_EQ(parts.structure != ownLines, listed);
    }
    g_ownHoldingsRecord = 0;
}

TEST_F(FieldDispatchTest, EveryEntryChecksAgainstItsOwnTagsStrings) {
    const std::string identifierLine =
        ". Идентификатор подполя 'b' недопустим для этого поля. Допустимы следующие "
        "идентификаторы: 'a'";
    for (int tag : {116, 512, 616, 730}) {
        SCOPED_TRACE(tag);
        // All other allowed strings are empty, so a line that names 'a' as the admitted subfield
        // can come only from the string of the tag itself. An entry that read its neighbour's
        // string would not produce it.
        g_allowedSubfields.fill(u"");
        g_allowedSubfields[ProfileEntryOfTag(tag)] = u"a";
        const Text record = RecordBuilder()
                                .Raw(std::to_string(tag),
                                     u"  \x1F"
                                     u"aX\x1F"
                                     u"bY")
                                .BuildText();
        const Lines structure = ReportLines(Dispatch(record, tag).structure);
        // Searches by the end of the line because other structure lines may precede it and shift
        // its number. The size test comes first, since the subtraction is unsigned and would wrap
        // on a shorter line.
        EXPECT_TRUE(std::any_of(structure.begin(), structure.end(), [&](const std::string& line) {
            return line.size() > identifierLine.size() &&
                   line.compare(line.size() - identifierLine.size(), std::string::npos,
                                identifierLine) == 0;
        }));
    }
}

TEST_F(FieldDispatchTest, TagsWithoutEntryAreNotChecked) {
    const Text record = RecordBuilder()
                            .Raw("150",
                                 u"xx\x1F"
                                 u"aanything")
                            .BuildText();
    // The tag is switched on, so that the empty result is owed to the missing entry and not to a
    // switch.
    g_tagSwitches[150] = 1;
    EXPECT_FALSE(HasFieldCheckEntry(150));
    EXPECT_FALSE(IsCheckedLinkField(150));
    EXPECT_TRUE(Dispatch(record, 150).IsEmpty());
    EXPECT_TRUE(Dispatch(record, 1).IsEmpty());
}

TEST_F(FieldDispatchTest, LinkFieldsGetFixedStringsAndTheLinkFieldCheck) {
    // A 461 whose embedded 801 repeats $a: the link field check has a block for it.
    const Text record =
        RecordBuilder()
            .Field("461", u" 2", {testing::Embedded("801", u" 0", {{'a', u"RU"}, {'a', u"RU"}})})
            .BuildText();
    EXPECT_TRUE(IsCheckedLinkField(461));
    const Lines structure = {Numbered(1, "Второй индикатор должен иметь значения '01'")};

    const FieldCheckParts parts = Dispatch(record, 461, 1, 1);
    EXPECT_EQ(parts.consistency, u"");
    EXPECT_EQ(ReportLines(parts.structure), structure);
    // The link field check itself, numbered on from the structure lines.
    Text expected;
    int last = 0;
    // The link field check gets the whole profile, not the fixed strings used for the 461 itself,
    // since it has to judge embedded fields of other tags, here the 801 with two $a.
    const FormatProfileArguments profile = ProfileInForce();
    CheckLinkField(1, last, u"461", record, FieldText(u"461", record, 1),
                   profile.nonRepeatableFields, profile.ind1Values, profile.ind2Values,
                   profile.allowedSubfields, profile.mandatorySubfields,
                   profile.nonRepeatableSubfields, expected, 1, 0, 0, g_checkState.caches);
    EXPECT_NE(expected, u"");
    EXPECT_EQ(parts.content, expected);
    // One entry in the list, although both the structure check and the link field check found
    // something.
    EXPECT_EQ(ListedLines().size(), 1u);
    EXPECT_FALSE(state_.codedFieldFindings);
    EXPECT_FALSE(state_.contentFindings);
}

TEST_F(FieldDispatchTest, Field604TakesABlankSecondIndicator) {
    const Text record = RecordBuilder()
                            .Field("604", u" 0", {testing::Embedded("200", u"1 ", {{'a', u"T"}})})
                            .Field("576", u" 1", {testing::Embedded("200", u"1 ", {{'a', u"T"}})})
                            .BuildText();
    // 604 admits a blank and nothing else as second indicator, so '0' is reported, while the 576
    // passes with '1'.
    EXPECT_EQ(ReportLines(Dispatch(record, 604).structure),
              Lines{Numbered(1, "Второй индикатор должен иметь значения ' '")});
    EXPECT_EQ(Dispatch(record, 576).structure, u"");
}

TEST_F(FieldDispatchTest, TheRecordIsListedForTheEntriesThatSaySo) {
    const Text isbn =
        RecordBuilder().Control("001", u"id-1").Field("010", u"  ", {{'a', u"5-A"}}).BuildText();
    // The finding is the same in both calls; only the mark flag differs, and only with it set does
    // the record appear in the list, with the text of its 001.
    Dispatch(isbn, 10, 1, 0);
    EXPECT_TRUE(ListedLines().empty());
    Dispatch(isbn, 10, 1, 1);
    EXPECT_EQ(ListedLines(), std::vector<std::string>{"1         id-1"});

    // Both records are dispatched under the same number, 1. The list and the memory of the last
    // listed record are reset so that the empty list expected below cannot come from record 1
    // having been listed already.
    g_errorRecordListFile.Clear();
    g_lastErrorRecordListed = 0;
    // 014 leaves its structure findings to the structure check and lists no consistency line.
    const Text system =
        RecordBuilder().Field("014", u"  ", {{'a', u"x"}, {'2', u"other"}}).BuildText();
    const FieldCheckParts parts = Dispatch(system, 14, 1, 1);
    // Makes sure that there is a finding that could have listed the record; without it the empty
    // list would prove nothing.
    ASSERT_NE(parts.consistency, u"");
    EXPECT_EQ(parts.structure, u"");
    EXPECT_TRUE(ListedLines().empty());
}

}  // namespace
}  // namespace vorlane
