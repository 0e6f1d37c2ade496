/*
 * Checks how title fields are turned into headings: which separator goes before each subfield,
 * which indicators a field must have, and what is reported. Two rules for separators are seen
 * through different formatters, one with blanks around the marks (" ; ") and one without ("; "),
 * and collective titles follow a rule of their own. Results keep two cases apart: with no such
 * field the output is left alone and reported absent, while a field that is there but not accepted
 * gives an empty text reported as produced. The subject heading formatters also tell whether $2
 * names a wanted list.
 */
#include "cardtext/uniform_titles.h"

#include <gtest/gtest.h>

#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;
using testing::Subfields;

// Makes the contents of one field, indicators first and then subfields, with no tag, for the
// formatters that take a field rather than a whole record.
Text FieldData(TextView indicators, std::initializer_list<Sub> subs) {
    Text text(indicators);
    text += Subfields(subs);
    return text;
}

struct FieldCase {
    const char* what;
    Text field;
    Text expected;
};

// The spaced rule, seen through a member without subject subdivisions.
TEST(UniformTitleRuleTest, SpacedSeparators) {
    // A separator depends on what was already printed. The first $h follows a stop and the next a
    // comma, so T, 1, 2 gives "Т. 1, 2". A title that ends in a stop gets no second one, and after
    // a question mark $i needs just a blank. The $n values share one pair of parentheses, which
    // $q, $v or the end of the field closes. Empty values count as not there: in the last case $i
    // still gets a stop, and the later $b is treated as the first.
    const FieldCase cases[] = {
        {"part number and name", FieldData(u"10", {{'a', u"Т"}, {'h', u"1"}, {'i', u"Имя"}}),
         u"Т. 1, Имя"},
        {"two part numbers", FieldData(u"10", {{'a', u"Т"}, {'h', u"1"}, {'h', u"2"}}), u"Т. 1, 2"},
        {"title ends in a stop", FieldData(u"10", {{'a', u"Т."}, {'h', u"1"}}), u"Т. 1"},
        {"$i after a question", FieldData(u"10", {{'a', u"Т?"}, {'i', u"Имя"}}), u"Т? Имя"},
        {"$i after a letter", FieldData(u"10", {{'a', u"Т"}, {'i', u"Имя"}}), u"Т. Имя"},
        {"$i after a stop and $h", FieldData(u"10", {{'a', u"Т"}, {'h', u"1."}, {'i', u"Имя"}}),
         u"Т. 1., Имя"},
        {"$n group closed by $q",
         FieldData(u"10", {{'a', u"Т"}, {'n', u"1"}, {'n', u"2"}, {'q', u"Q"}}), u"Т (1 ; 2) Q"},
        {"$n group closed at the end", FieldData(u"10", {{'a', u"Т"}, {'n', u"1"}}), u"Т (1)"},
        {"$v closes the group", FieldData(u"10", {{'a', u"Т"}, {'n', u"1"}, {'v', u"V"}}),
         u"Т (1) V"},
        {"$q without a group", FieldData(u"10", {{'a', u"Т"}, {'q', u"Q"}}), u"Т. Q"},
        {"a group after a closed one is closed too",
         FieldData(u"10", {{'a', u"Т"}, {'n', u"1"}, {'q', u"Q"}, {'n', u"2"}}), u"Т (1) Q (2)"},
        {"repeated $b", FieldData(u"10", {{'a', u"Т"}, {'b', u"B1"}, {'b', u"B2"}}), u"Т. B1 ; B2"},
        {"$e after text", FieldData(u"10", {{'a', u"Т"}, {'e', u"E"}}), u"Т : E"},
        {"$e first", FieldData(u"10", {{'e', u"E"}, {'g', u"G"}}), u"E ; G"},
        {"codes in parentheses",
         FieldData(u"10", {{'a', u"Т"}, {'k', u"K"}, {'l', u"L"}, {'m', u"M"}, {'s', u"S"}}),
         u"Т (K) (L) (M) (S)"},
        {"unknown codes passed over", FieldData(u"10", {{'a', u"Т"}, {'x', u"X"}, {'z', u"Z"}}),
         u"Т"},
        {"empty values mark nothing",
         FieldData(u"10", {{'a', u"Т"}, {'b', u""}, {'h', u""}, {'i', u"I"}, {'b', u"B"}}),
         u"Т. I. B"},
    };
    for (const FieldCase& c : cases) {
        Text out = u"old";
        int result = -1;
        // Each output starts with old text, so a formatter that appended instead of replacing
        // would fail here.
        FormatUniformTitleHeadingInd10(c.field, out, result);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(result, kAreaProduced) << c.what;
    }
}

// The close rule with subject subdivisions, seen through the name/title part.
TEST(UniformTitleRuleTest, CloseSeparatorsAndSubdivisions) {
    // Here the marks stand close to the text before them, and $x, $y and $j are printed after a
    // double dash, in the order they occur. An open $n group is closed before the dash: "Т (1) --
    // X". $m is passed over, though the spaced rule prints it in parentheses.
    const FieldCase cases[] = {
        {"$n then $x", FieldData(u"  ", {{'a', u"Т"}, {'n', u"1"}, {'x', u"X"}}), u"Т (1) -- X"},
        {"$n list", FieldData(u"  ", {{'a', u"Т"}, {'n', u"1"}, {'n', u"2"}}), u"Т (1; 2)"},
        {"$e and $g", FieldData(u"  ", {{'a', u"Т"}, {'e', u"E"}, {'g', u"G"}}), u"Т: E; G"},
        {"subdivisions", FieldData(u"  ", {{'a', u"Т"}, {'y', u"Y"}, {'j', u"J"}}), u"Т -- Y -- J"},
        {"$m is not known", FieldData(u"  ", {{'a', u"Т"}, {'m', u"M"}, {'s', u"S"}}), u"Т (S)"},
    };
    for (const FieldCase& c : cases) {
        Text out;
        int result = -1;
        FormatNameTitlePart500(c.field, out, result);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(result, kAreaProduced) << c.what;
    }
}

TEST(UniformTitleTest, AbsentWithoutAny500) {
    // With no 500 in the record, the caller's text must stay as it was, so a caller has to look at
    // the result before using the text.
    const Text record = RecordBuilder().Field("200", u"1 ", {{'a', u"Заглавие"}}).BuildText();
    Text out = u"untouched";
    int result = -1;
    FormatUniformTitle(record, out, 0, result);
    EXPECT_EQ(result, kAreaAbsent);
    EXPECT_EQ(out, u"untouched");
}

TEST(UniformTitleTest, ModeSelectsTheIndicators) {
    const Text record =
        RecordBuilder().Field("500", u"10", {{'a', u"Т"}, {'n', u"1"}, {'x', u"X"}}).BuildText();
    // The record's one title has indicators 10, which mode 1 accepts. Modes 0 and 2 skip it, yet
    // the result still says produced, since a 500 exists.
    struct {
        int mode;
        Text expected;
    } const cases[] = {{0, u""}, {1, u"Т (1) -- X"}, {2, u""}};
    for (const auto& c : cases) {
        Text out = u"old";
        int result = -1;
        FormatUniformTitle(record, out, c.mode, result);
        EXPECT_EQ(result, kAreaProduced) << c.mode;
        EXPECT_EQ(out, c.expected) << c.mode;
    }
}

TEST(UniformTitleTest, SeveralTitlesStandAsSentencesWithTheirOwnMarks) {
    // Mode 0 takes the titles with indicators 11 and skips the 10. A stop is put between titles
    // unless one already ends in a mark, as "В!" does. The separators start afresh for each title,
    // so the second $h of the record gets a stop and not a comma. The empty 500 ends the walk, and
    // the title after it is not printed.
    const Text record = RecordBuilder()
                            .Field("500", u"11", {{'a', u"А"}, {'h', u"1"}})
                            .Field("500", u"10", {{'a', u"Пропущено"}})
                            .Field("500", u"11", {{'a', u"Б"}, {'h', u"2"}})
                            .Field("500", u"11", {{'a', u"В!"}})
                            .Field("500", u"11", {{'a', u"Г"}})
                            .Raw("500", u"")
                            .Field("500", u"11", {{'a', u"После пустого"}})
                            .BuildText();
    Text out;
    int result = -1;
    FormatUniformTitle(record, out, 0, result);
    EXPECT_EQ(result, kAreaProduced);
    EXPECT_EQ(out, u"А. 1. Б. 2. В! Г");
}

TEST(UniformTitleTest, EmbeddedTitlesWithIndicators11) {
    // Of the embedded fields only the 500 with indicators 11 is printed; the 001, the 200 and the
    // 500 with 10 are passed over.
    const Text link = Text(u" 0") + Subfields({Embedded("001", u"RU\\1"),
                                               Embedded("500", u"10", {{'a', u"Не то"}}),
                                               Embedded("500", u"11", {{'a', u"Т"}, {'n', u"1"}}),
                                               Embedded("200", u"1 ", {{'a', u"Заглавие"}})});
    Text out = u"old";
    int result = -1;
    FormatEmbeddedUniformTitle(link, out, result);
    EXPECT_EQ(result, kAreaProduced);
    EXPECT_EQ(out, u"Т (1)");

    // The output still holds the title from the call above, so an empty text here shows that a
    // link without embedded fields clears it.
    FormatEmbeddedUniformTitle(u" 0", out, result);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(result, kAreaProduced);
}

TEST(UniformTitleTest, HeadingInd00) {
    // This heading ends in a stop and a blank, ready for text to follow, but an empty one gets
    // neither. A comma at the end of the title is replaced before $h, not doubled: "Т," and 1 give
    // "Т, 1. ". Subdivisions such as $x are dropped.
    const FieldCase cases[] = {
        {"$e in parentheses and comma before $h",
         FieldData(u"00", {{'a', u"Т"}, {'e', u"E"}, {'h', u"1"}}), u"Т (E), 1. "},
        {"final comma replaced", FieldData(u"00", {{'a', u"Т,"}, {'h', u"1"}}), u"Т, 1. "},
        {"ends in a parenthesis", FieldData(u"00", {{'a', u"Т"}, {'k', u"K"}}), u"Т (K). "},
        {"no subdivisions", FieldData(u"00", {{'a', u"Т"}, {'x', u"X"}}), u"Т. "},
        {"other indicators", FieldData(u"01", {{'a', u"Т"}}), u""},
        {"nothing printed", FieldData(u"00", {{'z', u"Z"}}), u""},
    };
    for (const FieldCase& c : cases) {
        Text out = u"old";
        int result = -1;
        FormatUniformTitleHeadingInd00(c.field, out, result);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(result, kAreaProduced) << c.what;
    }
}

TEST(UniformTitleTest, HeadingInd10AcceptsABlankSecondIndicator) {
    const Sub title{'a', u"Т"};
    const struct {
        const char* what;
        Text indicators;
        Text expected;
    } cases[] = {
        {"10", u"10", u"Т"}, {"1 blank", u"1 ", u"Т"}, {"11", u"11", u""}, {"00", u"00", u""}};
    for (const auto& c : cases) {
        Text out = u"old";
        int result = -1;
        FormatUniformTitleHeadingInd10(FieldData(c.indicators, {title}), out, result);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(result, kAreaProduced);
    }
}

TEST(UniformTitleFieldTest, TagsAndIndicators) {
    // The fields differ in tag, indicators and final punctuation so that each case below can pick
    // one by tag and occurrence, counted from 1 within the tag.
    const Text record = RecordBuilder()
                            .Field("509", u" 0", {{'a', u"Т,"}, {'h', u"1"}, {'e', u"E"}})
                            .Field("509", u" 1", {{'a', u"Т"}})
                            .Field("500", u"10", {{'a', u"Т,"}, {'h', u"1"}, {'m', u"M"}})
                            .Field("500", u"11", {{'a', u"Т"}})
                            .Field("501", u"  ", {{'a', u"Т."}})
                            .Field("510", u"0 ", {{'a', u"Т"}})
                            .Field("510", u"1 ", {{'a', u"Т"}, {'n', u"1."}})
                            .Field("532", u"1 ", {{'a', u"Т"}, {'x', u"X"}})
                            .Field("541", u"1 ", {{'a', u"Т. "}})
                            .Field("520", u"1 ", {{'a', u"Т"}})
                            .Field("200", u"1 ", {{'a', u"Т"}})
                            .BuildText();
    const struct {
        const char16_t* tag;
        int occurrence;
        Text expected;
    } cases[] = {
        {u"509", 1, u"Т, 1 (E)"},  // 509: comma before $h, $e in parentheses
        {u"509", 2, u""},         {u"500", 1, u"Т,. 1 (M)"},  // 500: no comma variant
        {u"500", 2, u""},         {u"501", 1, u"Т"},          // any indicators; final stop removed
        {u"510", 1, u""},                                     // first indicator "0"
        {u"510", 2, u"Т (1)"},  // stop removed before the group is closed
        {u"532", 1, u"Т"},        {u"541", 1, u"Т"},         {u"520", 1, u""}, {u"200", 1, u""},
    };
    for (const auto& c : cases) {
        Text out = u"old";
        int result = -1;
        FormatUniformTitleField(record, c.tag, c.occurrence, out, result);
        EXPECT_EQ(result, kAreaProduced);
        // Only the occurrence is shown on failure, because a char16_t string has no readable
        // output on a narrow stream.
        EXPECT_EQ(out, c.expected) << "occurrence " << c.occurrence;
    }

    Text out = u"untouched";
    int result = -1;
    // There are just two 509, so asking for the third must be reported as absent and leave the
    // text alone.
    FormatUniformTitleField(record, u"509", 3, out, result);
    EXPECT_EQ(result, kAreaAbsent);
    EXPECT_EQ(out, u"untouched");
}

TEST(SubjectSystemFilterTest, SelectorAndListName) {
    using Member = void (*)(TextView, Text&, int, int&, int&);
    // The four formatters share one signature, so one table of $2 values can serve them all. Each
    // pair gives the same text.
    const struct {
        const char* name;
        Member member;
        Text expectedText;
    } members[] = {
        {"uniform", FormatUniformTitleSubjectHeading, u"Т: E -- X"},
        {"uniform copy", FormatUniformTitleSubjectHeadingCopy, u"Т: E -- X"},
        {"collective", FormatCollectiveTitleSubjectHeading, u"Т. E. -- X"},
        {"collective copy", FormatCollectiveTitleSubjectHeadingCopy, u"Т. E. -- X"},
    };
    // Selector 1 accepts the list ending in SH1, 2 the one ending in SH2, 3 either of them and 0
    // neither. Letter case doesn't matter. An empty or missing $2 never matches, even with 3.
    const struct {
        const char16_t* list;  // nullptr: no $2
        int selector;
        int expected;
    } cases[] = {
        {u"qxb_sh2", 2, 1}, {u"qxb_sh2", 1, 0}, {u"QXB-SH1", 1, 1}, {u"QXB-SH1", 3, 1},
        {u"Qxb-Sh2", 3, 1}, {u"QXB-SH1", 2, 0}, {u"QXB-SH1", 0, 0}, {u"OTHER", 3, 0},
        {u"", 3, 0},        {nullptr, 3, 0},
    };
    for (const auto& m : members) {
        for (const auto& c : cases) {
            Text field = FieldData(u"  ", {{'a', u"Т"}, {'e', u"E"}});
            // The $2 goes in the middle, before $x, to show that it is neither printed nor upsets
            // the separator of the subfield after it.
            if (c.list != nullptr) {
                field += Subfields({{'2', c.list}});
            }
            field += Subfields({{'x', u"X"}});
            Text out;
            // Neither 0 nor 1, so a formatter that left the flag alone when nothing matched would
            // be noticed.
            int isSystem = 7;
            int result = -1;
            m.member(field, out, c.selector, isSystem, result);
            const char* list = c.list == nullptr ? "none" : "given";
            EXPECT_EQ(isSystem, c.expected) << m.name << " selector " << c.selector << " " << list;
            // The text is the same whether or not the list matches. A caller that wants one list
            // has to test the flag itself.
            EXPECT_EQ(out, m.expectedText) << m.name;
            EXPECT_EQ(result, kAreaProduced);
        }
    }
}

TEST(SubjectSystemFilterTest, ALaterOtherListDoesNotClearAMatch) {
    // One match among several $2 is enough; the other list after it must not set the flag back to
    // 0.
    const Text field = FieldData(u"  ", {{'a', u"Т"}, {'2', u"QXB-SH1"}, {'2', u"OTHER"}});
    Text out;
    int isSystem = 0;
    int result = -1;
    FormatUniformTitleSubjectHeading(field, out, 1, isSystem, result);
    EXPECT_EQ(isSystem, 1);
    EXPECT_EQ(out, u"Т");
}

TEST(CollectiveTitleTest, Rule) {
    // $a and $e each bring their own closing stop, so a title followed by $x gives "Т. -- X". A
    // second $b follows a semicolon with no blank before it. $k, $l and $m are printed in
    // parentheses and $s is not printed. An empty $a adds no stop, and an empty $b doesn't count
    // as the first.
    const FieldCase cases[] = {
        {"$a and $x", FieldData(u"  ", {{'a', u"Т"}, {'x', u"X"}}), u"Т. -- X"},
        {"repeated $b", FieldData(u"  ", {{'a', u"Т"}, {'b', u"B"}, {'b', u"C"}}), u"Т.. B; C"},
        {"parentheses",
         FieldData(u"  ", {{'a', u"Т"}, {'k', u"K"}, {'l', u"L"}, {'m', u"M"}, {'s', u"S"}}),
         u"Т. (K) (L) (M)"},
        {"$a and $e", FieldData(u"  ", {{'a', u"Избранное"}, {'e', u"Стихи"}}),
         u"Избранное. Стихи."},
        {"$e alone", FieldData(u"  ", {{'e', u"Стихи"}, {'y', u"Y"}, {'j', u"J"}}),
         u"Стихи. -- Y -- J"},
        {"empty values", FieldData(u"  ", {{'a', u""}, {'b', u""}, {'b', u"B"}}), u". B"},
    };
    for (const FieldCase& c : cases) {
        Text out = u"old";
        int result = -1;
        // Each field gets a $2 at its end, which must leave no trace in the text.
        FormatNameTitlePart501(c.field + Subfields({{'2', u"QXB-SH1"}}), out, result);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(result, kAreaProduced) << c.what;
    }
}

}  // namespace
}  // namespace vorlane
