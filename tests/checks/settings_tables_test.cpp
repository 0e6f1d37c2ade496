// The checks read the format profile, the field lists and the code tables through
// tables compiled from them. The window's dialogs change the settings between records,
// so every change, even one that keeps a text's length and its place in memory, must be
// seen by the very next check; and the walk over a link field's pieces must find what
// the record operations find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/check_state.h"
#include "checks/code_table_lookup.h"
#include "checks/driver_test_support.h"
#include "checks/field_presence.h"
#include "checks/record_check.h"
#include "checks/subfield_rules.h"
#include "checks/subfield_walk.h"
#include "record/code_tables.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;
using testing::driver::ReportLines;

class SettingsTablesTest : public testing::driver::CheckSettingsTest {
  protected:
    // The structure lines of the record's first 200 under the profile in force.
    Text StructureOf200(TextView record) {
        const Text field = FieldText(u"200", record);
        FieldCheckRecordState state;
        FieldCheckParts parts;
        FieldCheckDispatch(record, 200, u"200", 1, field, ProfileInForce(), g_checkState.caches, 1,
                           0, 0, state, parts);
        return parts.structure;
    }
};

TEST_F(SettingsTablesTest, AProfileEntryChangedInPlaceIsCheckedAtOnce) {
    const Text record =
        RecordBuilder().Field("200", u"1 ", {{'a', u"Заглавие"}, {'f', u"Автор"}}).BuildText();
    const size_t entry = static_cast<size_t>(ProfileEntryOfTag(200));
    ASSERT_EQ(StructureOf200(record), u"");

    // The same length, the same buffer: only the characters differ.
    Text& allowed = g_allowedSubfields[entry];
    const size_t f = allowed.find(u'f');
    ASSERT_NE(f, Text::npos);
    allowed[f] = u'q';
    EXPECT_NE(StructureOf200(record).find(u"Идентификатор подполя 'f' недопустим"), Text::npos);
    allowed[f] = u'f';
    EXPECT_EQ(StructureOf200(record), u"");

    g_mandatorySubfields[entry] += u"e";
    EXPECT_NE(StructureOf200(record).find(u"обязательные подполя: 'e'"), Text::npos);
    g_mandatorySubfields[entry].pop_back();
    g_ind1Values[entry] = u"0";
    EXPECT_NE(StructureOf200(record).find(u"Первый индикатор должен иметь значения '0'"),
              Text::npos);
}

// A record's check takes the profile as it stands when the check begins; a batch run
// fixes it for all its records. A change between two records is seen by the second, and
// rules asked for other columns than the scope's are never answered from the scope.
TEST_F(SettingsTablesTest, AProfileChangedBetweenRecordsIsCheckedWithTheNextRecord) {
    const Text record =
        RecordBuilder().Field("200", u"1 ", {{'a', u"Заглавие"}, {'f', u"Автор"}}).BuildText();
    const size_t entry = static_cast<size_t>(ProfileEntryOfTag(200));
    const auto reportOf = [&record] {
        Text report;
        int status = 0;
        CheckRecord(nullptr, record, 1, ProfileInForce(), report, 0, 0, status);
        return report;
    };
    const Text sound = reportOf();
    Text& allowed = g_allowedSubfields[entry];
    const size_t f = allowed.find(u'f');
    ASSERT_NE(f, Text::npos);
    allowed[f] = u'q';
    EXPECT_NE(reportOf().find(u"Идентификатор подполя 'f' недопустим"), Text::npos);
    allowed[f] = u'f';
    EXPECT_EQ(reportOf(), sound);

    const FormatProfileArguments profile = ProfileInForce();
    const auto rulesOf = [](const FormatProfileArguments& p) -> const SubfieldRules& {
        return ProfileRulesOfTag(g_checkState.caches.profile, p.ind1Values, p.ind2Values,
                                 p.allowedSubfields, p.mandatorySubfields, p.nonRepeatableSubfields,
                                 200);
    };
    ProfileColumn otherAllowed = g_allowedSubfields;
    otherAllowed[entry] = u"a";
    const FormatProfileArguments other{profile.mandatoryFields,
                                       profile.nonRepeatableFields,
                                       profile.ind1Values,
                                       profile.ind2Values,
                                       otherAllowed,
                                       profile.mandatorySubfields,
                                       profile.nonRepeatableSubfields};
    {
        const ProfileRulesScope run(g_checkState.caches.profile, profile.ind1Values,
                                    profile.ind2Values, profile.allowedSubfields,
                                    profile.mandatorySubfields, profile.nonRepeatableSubfields);
        EXPECT_EQ(rulesOf(profile).allowedSubfields, allowed);
        EXPECT_EQ(rulesOf(other).allowedSubfields, u"a");
        EXPECT_EQ(rulesOf(profile).allowedSubfields, allowed);
        // A record's own scope inside the run's goes on with the run's round.
        EXPECT_EQ(reportOf(), sound);
        EXPECT_TRUE(rulesOf(profile).allowed.Has(u'f'));
    }
    // The run over, a change is seen at the next use.
    allowed[f] = u'q';
    EXPECT_FALSE(rulesOf(profile).allowed.Has(u'f'));
    EXPECT_NE(reportOf().find(u"Идентификатор подполя 'f' недопустим"), Text::npos);
    allowed[f] = u'f';
    EXPECT_TRUE(rulesOf(profile).allowed.Has(u'f'));
}

TEST_F(SettingsTablesTest, AChangedFieldListIsReadAtOnce) {
    const Text record = RecordBuilder()
                            .Control("001", u"id")
                            .Field("200", u"1 ", {{'a', u"Заглавие"}})
                            .Field("300", u"  ", {{'a', u"Одно"}})
                            .Field("300", u"  ", {{'a', u"Другое"}})
                            .BuildText();
    Text list = u"001200700";
    Text out;
    CheckMandatoryFields(record, list, out);
    EXPECT_NE(out.find(u"поля: 700"), Text::npos);
    list[6] = u'3';  // "001200300"
    out.clear();
    CheckMandatoryFields(record, list, out);
    EXPECT_EQ(out, u"");
    out.clear();
    CheckNonRepeatableFields(record, list, out);
    EXPECT_NE(out.find(u"неповторяемые поля: 300"), Text::npos);
    list[6] = u'7';
    out.clear();
    CheckNonRepeatableFields(record, list, out);
    EXPECT_EQ(out, u"");
}

TEST_F(SettingsTablesTest, EmbeddedRepetitionsFollowTheList) {
    const Text link = Text(u"  ") + kSubfieldMarker + u"1200  " + kSubfieldMarker + u"aA" +
                      kSubfieldMarker + u"1200  " + kSubfieldMarker + u"aB" + kSubfieldMarker +
                      u"1001x";
    for (const auto& [list, line] : std::vector<std::pair<Text, std::string>>{
             {u"200", "     1. В записи повторяются следующие встроенные неповторяемые поля: 200"},
             {u"210", ""},
             {u"001", ""},
             {u"A00200",
              "     1. В записи повторяются следующие встроенные неповторяемые поля: 200"},
         }) {
        Text out;
        int last = -1;
        int status = -1;
        CheckNonRepeatableEmbeddedFields(link, 0, last, list, out, status);
        EXPECT_EQ(testing::driver::U8(out), line) << testing::driver::U8(list);
        EXPECT_EQ(last, line.empty() ? 0 : 1);
        EXPECT_EQ(status, 0);
    }
}

// A code is found by its whole code only: a row's code cut short or run on is no code.
// The tables are constant, so the index built from them at the first lookup stays right.
TEST_F(SettingsTablesTest, ACodeTableRowIsFoundByItsWholeCode) {
    ASSERT_TRUE(IsLanguageCodeInTable(u"rus"));
    ASSERT_FALSE(IsLanguageCodeInTable(u"qqq"));
    EXPECT_FALSE(IsLanguageCodeInTable(u"ru"));
    EXPECT_FALSE(IsLanguageCodeInTable(u"russ"));
    EXPECT_FALSE(IsLanguageCodeInTable(u"qus"));
    EXPECT_TRUE(IsCountryCodeInTable(u"RU"));
    EXPECT_FALSE(IsCountryCodeInTable(u"QQ"));
    EXPECT_TRUE(IsRelatorCodeInTable(u"070"));
    EXPECT_FALSE(IsRelatorCodeInTable(u"07"));
}

// The index of each code table answers as a walk over the rows does, for every code the
// rows hold and for codes near them that they do not.
TEST_F(SettingsTablesTest, CodeIndexesAnswerAsTheRows) {
    const auto check = [](auto& table, size_t length, auto indexed, auto listed) {
        std::vector<Text> codes = {u"", u"a", u"zzzz"};
        for (const TextView row : table) {
            if (row.size() >= length) {
                Text code(row.substr(0, length));
                codes.push_back(code);
                code.back() = static_cast<char16_t>(code.back() + 1);
                codes.push_back(code);
                code[0] = static_cast<char16_t>(code[0] ^ 0x20);
                codes.push_back(code);
            }
        }
        for (const Text& code : codes) {
            EXPECT_EQ(indexed(code), listed(code)) << testing::driver::U8(code);
        }
    };
    check(g_languageTable, 3, IsLanguageCodeInTable, IsListedLanguageCode);
    check(g_countryCodeTable, 2, IsCountryCodeInTable, IsListedCountryCode);
    check(g_relatorCodeTable, 3, IsRelatorCodeInTable, IsListedRelatorCode);
}

// A code that no row holds is remembered as missing after one walk of the rows: asked
// again, as the codes of a file's records are, and among more missing codes than the
// memory keeps, it is answered as the rows answer.
TEST_F(SettingsTablesTest, CodesFoundMissingAnswerAsTheRowsWhenAskedAgain) {
    std::vector<Text> codes = {u"|||", u"qqq", u"xx0", u"РУС", u"rus", u"eng", u"tat"};
    for (char16_t a = u'a'; a <= u'z'; ++a) {
        for (char16_t b = u'a'; b <= u'z'; ++b) {
            codes.push_back(Text{a, b, u'q'});
        }
    }
    for (int round = 0; round < 3; ++round) {
        for (const Text& code : codes) {
            ASSERT_EQ(IsLanguageCodeInTable(code), IsListedLanguageCode(code))
                << testing::driver::U8(code) << " round " << round;
            ASSERT_EQ(IsRelatorCodeInTable(code), IsListedRelatorCode(code))
                << testing::driver::U8(code) << " round " << round;
            const Text country = code.substr(0, 2);
            ASSERT_EQ(IsCountryCodeInTable(country), IsListedCountryCode(country))
                << testing::driver::U8(country) << " round " << round;
        }
    }
}

// Field texts whose edges the walks must take as the record operations do: nothing
// before the first marker, a marker at the very end, empty values, markers in a row,
// "$1" pieces that are empty, short or at the end.
const std::vector<Text>& EdgeTexts() {
    static const std::vector<Text> texts = [] {
        const Text m(1, kSubfieldMarker);
        return std::vector<Text>{
            u"",
            u"12",
            m,
            u"  " + m,
            u"  " + m + u"a",
            u"  " + m + u"ab" + m + u"c" + m,
            m + m + u"x" + m + m,
            u"  " + m + u"1200  " + m + u"aT" + m + u"1" + m + u"1700" + m + u"1",
            m + u"1" + m + u"1" + m + u"12",
            u"01" + m + u"1001abc" + m + u"a" + m + u"1",
            u"ab" + m + u"6a01200" + m + u"11",
            m + m + m + u"a" + m + m,
            u"  " + m + m,
        };
    }();
    return texts;
}

TEST(FieldWalkTest, EmbeddedSpanCursorGivesWhatGetSubfieldSpanGives) {
    for (const Text& text : EdgeTexts()) {
        EmbeddedSpanCursor cursor(text);
        for (int n = 1; n < 8; ++n) {
            Text expected;
            int expectedNonEmpty = -1;
            GetSubfieldSpan(u"1", text, expected, n, expectedNonEmpty);
            TextView span;
            bool nonEmpty = false;
            cursor.Next(span, nonEmpty);
            EXPECT_EQ(Text(span), expected) << testing::driver::U8(text) << " piece " << n;
            EXPECT_EQ(nonEmpty ? 1 : 0, expectedNonEmpty) << testing::driver::U8(text);
        }
    }
}

}  // namespace
}  // namespace vorlane
