/*
 * Checks the text that card subject headings take from fields 600 to 608, from the wording of one
 * heading up to whole blocks of headings. Records are built in memory and handed to a formatter
 * with a layout and a subjectType; the output text, the status and the running number are then
 * compared. The number is the global g_subjectHeadingNumber, which the single-tag formatters read
 * and advance, so a test that calls several in a row sees the count go on unless it resets it.
 * Outputs often start with a marker such as "old" or "kept", which tells a cleared output from one
 * that was never touched.
 */
#include "cardtext/subject_headings.h"

#include <gtest/gtest.h>

#include <iterator>

#include "cardtext/names.h"
#include "cardtext/uniform_titles.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;
using testing::Subfields;

using Formatter = void (*)(TextView, Text&, int, int, int&);

// Builds a field body without its tag: the indicators first, then the subfields in the order
// given. The result serves both as data for RecordBuilder::Raw and as direct input to
// FormatSubjectHeadingText, so the indicators must be present even when blank.
Text FieldData(TextView indicators, std::initializer_list<Sub> subs) {
    Text text(indicators);
    text += Subfields(subs);
    return text;
}

// n must not be negative, since the cast to size_t would turn it into a huge length.
Text Blanks(int n) {
    return Text(static_cast<size_t>(n), u' ');
}

const Text kCrLf = u"\r\n";

class SubjectHeadingsTest : public ::testing::Test {
  protected:
    // The number is set after the reset, so each test starts at 1 whatever the reset leaves in it.
    void SetUp() override {
        ResetCardTextGlobals();
        g_subjectHeadingNumber = 1;
    }
    // The count goes back to 0, not 1, so that a test outside this fixture doesn't inherit a
    // started numbering.
    void TearDown() override {
        ResetCardTextGlobals();
        g_subjectHeadingNumber = 0;
    }
};

// The $2 matrix: one heading of the tag with the given $2 (none for nullptr), over
// subjectType 0 to 4. expected[t] is '1' when subjectType t shows the heading.
TEST_F(SubjectHeadingsTest, SystemFilterMatrix) {
    // The values index expected[] in the codes table below, so their order must stay that of its
    // three columns.
    enum Rule { kCurrent, kGeneral, kOlder };
    const struct {
        const char* name;
        Formatter format;
        const char* tag;
        Rule rule;
    } formatters[] = {
        {"600", FormatSubject600, "600", kCurrent},
        {"601", FormatSubject601, "601", kCurrent},
        {"602", FormatSubject602, "602", kCurrent},
        {"605", FormatSubject605, "605", kCurrent},
        {"606", FormatSubject606, "606", kGeneral},
        {"607", FormatSubject607, "607", kGeneral},
        {"608", FormatSubject608, "608", kCurrent},
        {"606 lines", FormatSubject606Lines, "606", kGeneral},
        {"607 lines", FormatSubject607Lines, "607", kGeneral},
        {"600 older", FormatSubject600Older, "600", kOlder},
        {"601 older", FormatSubject601Older, "601", kOlder},
        {"602 older", FormatSubject602Older, "602", kOlder},
        {"605 older", FormatSubject605Older, "605", kOlder},
        {"606 older", FormatSubject606Older, "606", kOlder},
        {"607 older", FormatSubject607Older, "607", kOlder},
        {"608 older", FormatSubject608Older, "608", kOlder},
    };
    //                                         current  606/607  older
    const struct {
        // Null means that the field gets no $2 at all, a different input from the row with an
        // empty $2.
        const char16_t* code;
        // One string per Rule, one character per subjectType. For QXB-SH2 the current column
        // "01110" means shown for types 1, 2 and 3, while the older column "00110" means shown for
        // types 2 and 3 only.
        const char* expected[3];
    } codes[] = {
        {u"QXB-SH1", {"01010", "01010", "01010"}},  {u"qxb_sh1", {"01010", "01010", "01010"}},
        {u"QXB-SH2", {"01110", "01110", "00110"}},  {u"Qxb_Sh2", {"01110", "01110", "00110"}},
        {u"QXB-SHG", {"00000", "11111", "00000"}},  {u"qxb-shg", {"00000", "11111", "00000"}},
        {u"QXB_SHG", {"00000", "00000", "00000"}},   // only the list codes have an "_" form
        {u"QXB-SH1 ", {"00000", "00000", "00000"}},  // compared whole
        {u"OTHER", {"00000", "00000", "00000"}},    {u"", {"00000", "00000", "00000"}},
        {nullptr, {"00000", "00000", "00000"}},
    };
    for (const auto& f : formatters) {
        for (size_t row = 0; row < std::size(codes); ++row) {
            const auto& c = codes[row];
            // Each tag gets the same $a, which prints something whenever the heading is accepted;
            // that is why the check can use a non-empty output as the sign of "shown".
            Text field = FieldData(u" 1", {{'a', u"A"}});
            if (c.code != nullptr) {
                field += Subfields({{'2', c.code}});
            }
            const Text record = RecordBuilder().Raw(f.tag, field).BuildText();
            for (int type = 0; type <= 4; ++type) {
                // With the old text in place, a dropped heading passes only if the formatter
                // clears the output itself.
                Text out = u"old";
                int status = -1;
                f.format(record, out, 1, type, status);
                const bool shown = c.expected[f.rule][type] == '1';
                // The status tells that the tag was found, not that something was printed: it is
                // kAreaProduced for dropped headings too.
                EXPECT_EQ(status, kAreaProduced);
                EXPECT_EQ(!out.empty(), shown) << f.name << " code row " << row << " type " << type;
            }
        }
    }
}

// The accepted code comes last, after a foreign and an empty one, so a formatter that looked only
// at the first $2 would drop the heading.
TEST_F(SubjectHeadingsTest, AnyAcceptedSystemCodeIsEnough) {
    const Text record =
        RecordBuilder()
            .Field("606", u" 0", {{'a', u"A"}, {'2', u"OTHER"}, {'2', u""}, {'2', u"QXB-SH1"}})
            .BuildText();
    Text out;
    int status = -1;
    FormatSubject606(record, out, 1, 1, status);
    EXPECT_EQ(out, u"A");
}

struct HeadingCase {
    const char* what;
    const char16_t* tag;
    // Starts with the two indicators. They matter for 601, where they change how the parts are
    // punctuated.
    Text field;
    Text expected;
};

// Runs without the fixture, because the function takes everything from its arguments here. It
// applies no $2 filter: most rows carry no system code and still give text. Choosing headings is
// left to the formatters that call it.
TEST(SubjectHeadingTextTest, Rule) {
    // In the 601 rows $d, $e and $f share parentheses depending on the code before them: $d then
    // $f gives "(D; F)", but $d, $e, $f gives "(D; E) (F)", and a repeated code starts a new
    // group, as in "(1) (2)". A $c ending in a hyphen gets four blanks after it, and under
    // indicators 10 it loses its parentheses. The 601 text starts with a blank, which shows up
    // again wherever such a heading is numbered or joined.
    const HeadingCase cases[] = {
        {"606 subdivisions in field order", u"606",
         FieldData(u" 0", {{'a', u"A"}, {'y', u"Y"}, {'x', u"X"}, {'z', u"Z"}, {'j', u"J"}}),
         u"A -- Y -- X -- Z -- J"},
        {"606 two $a run together", u"606", FieldData(u" 0", {{'a', u"A"}, {'a', u"B"}}), u"AB"},
        {"606 codes compared exactly", u"606",
         FieldData(u" 0", {{'a', u"A"}, {'J', u"J"}, {'X', u"X"}, {'b', u"B"}}), u"A"},
        {"606 empty subdivision", u"606", FieldData(u" 0", {{'a', u"A"}, {'x', u""}}), u"A"},
        {"606 $2 prints nothing", u"606", FieldData(u" 0", {{'2', u"QXB-SH1"}}), u""},
        {"607 and 608 as 606", u"607", FieldData(u" 0", {{'a', u"A"}, {'z', u"Z"}}), u"A -- Z"},
        {"608", u"608", FieldData(u" 0", {{'a', u"A"}, {'j', u"J"}}), u"A -- J"},
        {"600 name then subdivisions", u"600",
         FieldData(u" 1", {{'x', u"X"}, {'a', u"Иванов"}, {'g', u"Иван"}}), u"Иванов, Иван -- X"},
        {"602 family", u"602", FieldData(u"  ", {{'a', u"S"}, {'f', u"F"}, {'x', u"X"}}),
         u"S( F)  -- X"},
        {"605 title", u"605",
         FieldData(u"  ", {{'a', u"T"},
                           {'h', u"H"},
                           {'i', u"I"},
                           {'k', u"K"},
                           {'l', u"L"},
                           {'m', u"M"},
                           {'n', u"N"},
                           {'q', u"Q"},
                           {'x', u"X"}}),
         u"T, H. I (K) ; L; M; N; Q -- X"},
        {"605 $k", u"605", FieldData(u"  ", {{'a', u"T"}, {'k', u"K"}}), u"T (K) "},
        {"601 meeting with two groups", u"601",
         FieldData(u"11", {{'a', u"A"}, {'d', u"D"}, {'e', u"E"}, {'f', u"F"}}), u" A (D; E) (F)"},
        {"601 group closed by a subdivision", u"601",
         FieldData(u"11", {{'a', u"A"}, {'d', u"D"}, {'f', u"F"}, {'x', u"X"}}), u" A (D; F) -- X"},
        {"601 body", u"601", FieldData(u"02", {{'a', u"A"}, {'b', u"B"}, {'g', u"G"}, {'h', u"H"}}),
         u" A. B G H"},
        {"601 $c in parentheses", u"601", FieldData(u"02", {{'a', u"A"}, {'c', u"C"}}), u" A (C)"},
        {"601 $c open date", u"601", FieldData(u"02", {{'a', u"A"}, {'c', u"1990-"}}),
         u" A (1990-" + Blanks(4) + u")"},
        {"601 $c under indicators 10", u"601", FieldData(u"10", {{'a', u"A"}, {'c', u"1990-"}}),
         u" A 1990-" + Blanks(4)},
        {"601 $e alone opens a group", u"601", FieldData(u"11", {{'a', u"A"}, {'e', u"E"}}),
         u" A (E)"},
        {"601 $e after $e", u"601", FieldData(u"11", {{'a', u"A"}, {'e', u"E"}, {'e', u"G"}}),
         u" A (E) (G)"},
        {"601 $d after $d", u"601", FieldData(u"11", {{'a', u"A"}, {'d', u"1"}, {'d', u"2"}}),
         u" A (1) (2)"},
        {"601 $f after $f", u"601", FieldData(u"11", {{'a', u"A"}, {'f', u"F"}, {'f', u"G"}}),
         u" A (F) (G)"},
        // An unnamed subfield still closes the group and becomes the previous code.
        {"601 unnamed subfield closes", u"601",
         FieldData(u"11", {{'a', u"A"}, {'d', u"D"}, {'2', u"QXB-SH1"}, {'f', u"F"}}),
         u" A (D) (F)"},
        // An empty $d prints nothing but still counts as the previous code.
        {"601 empty $d", u"601", FieldData(u"11", {{'a', u"A"}, {'d', u""}, {'f', u"F"}}),
         u" A; F)"},
        {"601 subdivisions", u"601", FieldData(u"02", {{'a', u"A"}, {'j', u"J"}, {'y', u"Y"}}),
         u" A -- J -- Y"},
        {"other tag", u"604", FieldData(u"  ", {{'a', u"A"}}), u""},
    };
    for (const HeadingCase& c : cases) {
        // Rows that expect an empty text, such as the unsupported tag 604, also prove that the
        // previous content is replaced.
        Text out = u"old";
        FormatSubjectHeadingText(c.tag, c.field, out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// The formatters print the shared heading text of each accepted occurrence.
TEST_F(SubjectHeadingsTest, FormattersPrintTheHeadingText) {
    const struct {
        Formatter format;
        const char* tag;
    } members[] = {
        {FormatSubject600, "600"}, {FormatSubject601, "601"},      {FormatSubject602, "602"},
        {FormatSubject605, "605"}, {FormatSubject606, "606"},      {FormatSubject607, "607"},
        {FormatSubject608, "608"}, {FormatSubject601Older, "601"}, {FormatSubject605Older, "605"},
    };
    // One field body serves all the tags below. Its QXB-SH1 code is accepted for subjectType 3 by
    // the current, the 606/607 and the older rule alike, so no member drops the heading.
    const Text field = FieldData(u"11", {{'a', u"A"},
                                         {'b', u"B"},
                                         {'d', u"D"},
                                         {'f', u"F"},
                                         {'h', u"H"},
                                         {'k', u"K"},
                                         {'2', u"QXB-SH1"},
                                         {'x', u"X"}});
    for (const auto& m : members) {
        // The builder takes the tag as a narrow string, the heading function as UTF-16 text.
        const Text tag = FromAscii(m.tag);
        Text expected;
        // The expected text comes from the shared function itself, so this test proves only that
        // the formatters agree with it; the wording is pinned by the case table above.
        FormatSubjectHeadingText(tag, field, expected);
        const Text record = RecordBuilder().Raw(m.tag, field).BuildText();
        Text out;
        int status = -1;
        // A single occurrence in layout 1 gets neither a number nor a separator, so the output can
        // be compared with the bare heading text.
        m.format(record, out, 1, 3, status);
        EXPECT_EQ(out, expected) << m.tag;
    }
}

// An absent tag is reported by kAreaAbsent and leaves the caller's text alone, whereas a tag that
// is present with every heading dropped gives kAreaProduced and an empty text. Callers can tell
// the two apart by the status.
TEST_F(SubjectHeadingsTest, AbsentTagLeavesTheOutputUntouched) {
    const Text record = RecordBuilder().Field("200", u"1 ", {{'a', u"Заглавие"}}).BuildText();
    const Formatter all[] = {
        FormatSubject600,      FormatSubject601,      FormatSubject602,      FormatSubject604,
        FormatSubject605,      FormatSubject606,      FormatSubject607,      FormatSubject608,
        FormatSubject600Older, FormatSubject604Older, FormatSubject608Older, FormatSubject606Lines,
        FormatSubject607Lines,
    };
    for (Formatter format : all) {
        Text out = u"kept";
        int status = -1;
        format(record, out, 3, 1, status);
        EXPECT_EQ(status, kAreaAbsent);
        EXPECT_EQ(out, u"kept");
    }
    // The number is checked after all the calls: a formatter that finds no field must not use one
    // up.
    EXPECT_EQ(g_subjectHeadingNumber, 1);
}

// The first and last headings carry list codes that subjectType 1 accepts, so the middle $2 alone
// decides whether there is a gap between them.
Text ThreeHeadings(const char* tag, TextView middleSystem) {
    return RecordBuilder()
        .Field(tag, u" 1", {{'a', u"P1"}, {'2', u"QXB-SH1"}})
        .Field(tag, u" 1", {{'a', u"P2"}, {'2', Text(middleSystem)}})
        .Field(tag, u" 1", {{'a', u"P3"}, {'2', u"QXB-SH2"}})
        .BuildText();
}

TEST_F(SubjectHeadingsTest, DroppedHeadingLeavesNoSeparatorButUsesItsNumber) {
    const Text record = ThreeHeadings("600", u"FOREIGN");
    Text out;
    int status = -1;
    FormatSubject600(record, out, 1, 1, status);
    EXPECT_EQ(out, u"P1 + P3");
    EXPECT_EQ(g_subjectHeadingNumber, 4);  // every occurrence counts, in every layout

    // The first call left the number at 4, so without this reset the next one would print 4 and 6
    // instead of 1 and 3. The output is reused on purpose and must be replaced, not extended.
    g_subjectHeadingNumber = 1;
    FormatSubject600(record, out, 3, 1, status);
    EXPECT_EQ(out, u"  1. P1  3. P3");
    EXPECT_EQ(status, kAreaProduced);
}

TEST_F(SubjectHeadingsTest, FormatterGoesOnFromTheNumberItFinds) {
    const Text record = ThreeHeadings("606", u"QXB-SHG");
    // P1 takes 9, P2 takes 10 and P3 takes 11, which leaves 12 for the next heading. Only P2 is
    // printed, but its number shows that the dropped P1 was counted.
    g_subjectHeadingNumber = 9;
    Text out;
    int status = -1;
    FormatSubject606(record, out, 3, 0, status);
    EXPECT_EQ(out, u"  10. P2");  // type 0 takes only the general list
    EXPECT_EQ(g_subjectHeadingNumber, 12);
}

TEST_F(SubjectHeadingsTest, NoHeadingAcceptedGivesTheEmptyText) {
    const Text record =
        RecordBuilder().Field("606", u" 0", {{'a', u"A"}, {'2', u"OTHER"}}).BuildText();
    // The field exists, so the old text must go even though nothing replaces it.
    Text out = u"old";
    int status = -1;
    FormatSubject606(record, out, 1, 1, status);
    EXPECT_EQ(status, kAreaProduced);
    EXPECT_EQ(out, u"");
}

TEST_F(SubjectHeadingsTest, EmptyOccurrenceEndsTheWalk) {
    const Text record = RecordBuilder()
                            .Field("606", u" 0", {{'a', u"A"}, {'2', u"QXB-SH1"}})
                            .Raw("606", u"")
                            .Field("606", u" 0", {{'a', u"C"}, {'2', u"QXB-SH1"}})
                            .BuildText();
    // Makes sure that the builder kept the empty field as occurrence 2; without it the rest of the
    // test would prove nothing about empty occurrences.
    ASSERT_EQ(GetFieldLength(u"606", record, 2), 0);
    Text out;
    int status = -1;
    // The third field has an accepted code and would print as "C" if it were reached. Its absence,
    // and the final number 3 instead of 4, show that the walk stopped at the empty one.
    FormatSubject606(record, out, 3, 1, status);
    EXPECT_EQ(out, u"  1. A");
    EXPECT_EQ(g_subjectHeadingNumber, 3);  // the empty occurrence took number 2
}

// 604: name and title from the embedded fields; only the title's $2 decides.
TEST_F(SubjectHeadingsTest, NameTitleHeadings) {
    // The collective title and the corporate name are formatted separately here and used as
    // expected parts, so the cases below check how 604 puts them together and not how each part is
    // worded.
    const Text collective501 = FieldData(u"  ", {{'a', u"Сочинения"}, {'2', u"QXB-SH1"}});
    Text collectiveText;
    int isSystem = 0;
    int result = 0;
    FormatCollectiveTitleSubjectHeading(collective501, collectiveText, 1, isSystem, result);
    // The reference call must recognise the QXB-SH1 code; otherwise collectiveText is no valid
    // expectation and the test stops here.
    ASSERT_EQ(isSystem, 1);
    Text corporateName;
    FormatCorporateNameFromField(FieldData(u"02", {{'a', u"Орг"}}), corporateName, result);

    struct Case {
        const char* what;
        // Two blank indicators followed by whole embedded fields, each with its own tag,
        // indicators and subfields.
        Text field;
        Text expected;  // empty: dropped for every subjectType
    };
    // Several rows place the accepted code where it must not count: in the name without a title,
    // or in the 604's own subfields. In "700 wins over 720" the 720 comes first in the field, so
    // the choice goes by tag and not by position. A title with QXB-SH2 is dropped, unlike a 600
    // with that code.
    const Case cases[] = {
        {"700 + 500 of list 1",
         u"  " + Subfields({Embedded("700", u" 1", {{'a', u"Иванов"}, {'g', u"Иван"}}),
                            Embedded("500", u"10", {{'a', u"Т"}, {'2', u"QXB-SH1"}})}),
         u"Иванов, Иван. Т"},
        {"700 + 500 of list 2",
         u"  " + Subfields({Embedded("700", u" 1", {{'a', u"Иванов"}}),
                            Embedded("500", u"10", {{'a', u"Т"}, {'2', u"QXB-SH2"}})}),
         u""},
        {"700 + 501 of list 1",
         u"  " + Subfields({Embedded("700", u" 1", {{'a', u"Иванов"}, {'g', u"Иван"}}),
                            Embedded("501", u"  ", {{'a', u"Сочинения"}, {'2', u"QXB-SH1"}})}),
         u"Иванов, Иван. " + collectiveText},
        {"720 + 501",
         u"  " + Subfields({Embedded("720", u" 1", {{'a', u"Иванов"}, {'g', u"Иван"}}),
                            Embedded("501", u"  ", {{'a', u"Сочинения"}, {'2', u"QXB-SH1"}})}),
         u"Иванов, Иван. " + collectiveText},
        {"700 wins over 720",
         u"  " + Subfields({Embedded("720", u" 1", {{'a', u"Другой"}}),
                            Embedded("700", u" 1", {{'a', u"Иванов"}, {'g', u"Иван"}}),
                            Embedded("500", u"10", {{'a', u"Т"}, {'2', u"QXB-SH1"}})}),
         u"Иванов, Иван. Т"},
        {"710 + 500",
         u"  " + Subfields({Embedded("710", u"02", {{'a', u"Орг"}}),
                            Embedded("500", u"10", {{'a', u"Т"}, {'2', u"QXB-SH1"}})}),
         corporateName + u". Т"},
        {"710 + 501 is never shown",
         u"  " + Subfields({Embedded("710", u"02", {{'a', u"Орг"}}),
                            Embedded("501", u"  ", {{'a', u"Сочинения"}, {'2', u"QXB-SH1"}})}),
         u""},
        {"name without a title",
         u"  " + Subfields({Embedded("700", u" 1", {{'a', u"Иванов"}, {'2', u"QXB-SH1"}})}), u""},
        {"no embedded name",
         u"  " + Subfields({Embedded("500", u"10", {{'a', u"Т"}, {'2', u"QXB-SH1"}})}), u""},
        {"own subfields are not read", FieldData(u"  ", {{'a', u"A"}, {'2', u"QXB-SH1"}}), u""},
    };
    // Both formatters must give the same result for 604; the current and older rules differ only
    // for other tags.
    const Formatter members[] = {FormatSubject604, FormatSubject604Older};
    for (Formatter format : members) {
        for (const Case& c : cases) {
            const Text record = RecordBuilder().Raw("604", c.field).BuildText();
            // The expected text is the same for each type. Types 0 and 2 reject QXB-SH1 for the
            // other tags, but a 604 with that code in its title is still shown, so subjectType has
            // no say here.
            for (int type = 0; type <= 3; ++type) {
                Text out = u"old";
                int status = -1;
                format(record, out, 1, type, status);
                EXPECT_EQ(status, kAreaProduced) << c.what;
                EXPECT_EQ(out, c.expected) << c.what << " type " << type;
            }
        }
    }
}

TEST_F(SubjectHeadingsTest, NameTitleHeadingsAreNumbered) {
    const Text accepted =
        u"  " + Subfields({Embedded("700", u" 1", {{'a', u"И"}}),
                           Embedded("500", u"10", {{'a', u"Т"}, {'2', u"QXB-SH1"}})});
    const Text dropped = u"  " + Subfields({Embedded("700", u" 1", {{'a', u"Д"}})});
    const Text record =
        RecordBuilder().Raw("604", dropped).Raw("604", accepted).Raw("604", accepted).BuildText();
    Text out;
    int status = -1;
    // The dropped heading takes 1, so the accepted ones print as 2 and 3 and the number stands at
    // 4. The second call goes on from there without printing numbers, and its three occurrences
    // bring it to 7.
    FormatSubject604(record, out, 3, 1, status);
    EXPECT_EQ(out, u"  2. И. Т  3. И. Т");
    FormatSubject604Older(record, out, 1, 1, status);
    EXPECT_EQ(out, u"И. Т + И. Т");
    EXPECT_EQ(g_subjectHeadingNumber, 7);
}

TEST_F(SubjectHeadingsTest, LineVariants) {
    const Text record = RecordBuilder()
                            .Field("606", u" 0", {{'a', u"A"}, {'2', u"QXB-SH1"}})
                            .Field("606", u" 0", {{'a', u"B"}, {'2', u"OTHER"}})
                            .Field("606", u" 0", {{'a', u"C"}, {'2', u"QXB-SHG"}})
                            .Field("607", u" 0", {{'a', u"A"}, {'2', u"QXB-SH1"}})
                            .Field("607", u" 0", {{'a', u"B"}, {'2', u"OTHER"}})
                            .Field("607", u" 0", {{'a', u"C"}, {'2', u"QXB-SHG"}})
                            .BuildText();
    // Each heading starts with this indent in both layouts. In the numbered layout it takes the
    // place of the two blanks that FormatSubject606 puts before a number.
    const Text indent = Blanks(10);
    struct Case {
        const char* what;
        Formatter format;
        int layout;
        Text expected;
    };
    // Between the same two headings 606 puts one line break and 607 puts two. In layout 3 there
    // are no line breaks, and the dropped "B" still uses number 2.
    const Case cases[] = {
        {"606 joined", FormatSubject606Lines, 1, indent + u"A" + kCrLf + indent + u"C"},
        {"607 joined", FormatSubject607Lines, 1, indent + u"A" + kCrLf + kCrLf + indent + u"C"},
        {"606 numbered", FormatSubject606Lines, 3, indent + u"1. A" + indent + u"3. C"},
        {"607 numbered", FormatSubject607Lines, 3, indent + u"1. A" + indent + u"3. C"},
    };
    for (const Case& c : cases) {
        // The joined cases advance the number as well, so each case has to start again at 1 for
        // the numbered ones to match.
        g_subjectHeadingNumber = 1;
        Text out;
        int status = -1;
        c.format(record, out, c.layout, 3, status);
        EXPECT_EQ(status, kAreaProduced) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST_F(SubjectHeadingsTest, LineVariantWrapsLongHeadingsAtTheCardWidth) {
    const Text record =
        RecordBuilder()
            .Field("606", u" 0", {{'a', u"Aaaa bbbb cccccc"}, {'x', u"Dddd"}, {'2', u"QXB-SH1"}})
            .BuildText();
    // "Aaaa bbbb" takes 9 of the 14 places, and adding " cccccc" would need 16, so the line breaks
    // there. Five blanks are then missing up to column 24: three widen the indent from 10 to 13
    // and two widen the gap between the words from 1 to 3. The second line, 14 characters long,
    // fits its room and is not stretched.
    CardWidthScope width(24);
    Text out;
    int status = -1;
    FormatSubject606Lines(record, out, 1, 1, status);
    // Room 14 on the first line, 17 on the next; the first line is justified to 24.
    EXPECT_EQ(out,
              Blanks(13) + u"Aaaa" + Blanks(3) + u"bbbb" + kCrLf + Blanks(7) + u"cccccc -- Dddd");
}

// The 600 and 606 carry the first list code and the 608 the second, so a block of type 2 keeps the
// 608 alone.
Text BlockRecord() {
    // The 606 stands before the 600: the block goes by tag, not by field order.
    return RecordBuilder()
        .Field("606", u" 0", {{'a', u"Тема"}, {'2', u"QXB-SH1"}})
        .Field("600", u" 1", {{'a', u"Иванов"}, {'2', u"QXB-SH1"}})
        .Field("608", u" 0", {{'a', u"Справочник"}, {'2', u"QXB-SH2"}})
        .BuildText();
}

// Shares tag 600 with BlockRecord() and adds a 607 that the other lacks, so a merged block shows
// both the order within one tag and a tag found only in the linked record.
Text LinkedRecord() {
    return RecordBuilder()
        .Field("600", u" 1", {{'a', u"Петров"}, {'2', u"QXB-SH1"}})
        .Field("607", u" 0", {{'a', u"Москва"}, {'2', u"QXB-SH1"}})
        .BuildText();
}

using BlockOperation = void (*)(TextView, TextView, int, int, Text&, int, int, int&);

TEST_F(SubjectHeadingsTest, BlockLayouts) {
    struct Case {
        const char* what;
        int layout;
        int subjectType;
        int withLinked;
        int upperCase;
        bool linked;  // pass LinkedRecord() (else the empty text)
        Text expected;
    };
    // Layout 1 prints the record's own headings even when withLinked is 1, layout 2 prints only
    // the linked ones, and layout 3 merges both. In the merged row tag 600 gives 1 (linked) and 2
    // (own), 606 gives 3, the linked 607 gives 4 and 608 gives 5. That row also passes upperCase
    // 1, yet its text keeps its case: capitals apply to layouts 1 and 2.
    const Case cases[] = {
        {"own headings by tag", 1, 1, 1, 0, true, u"Иванов + Тема + Справочник"},
        {"capitals", 1, 1, 0, 1, false, u"ИВАНОВ + ТЕМА + СПРАВОЧНИК"},
        {"type 2 drops list 1", 1, 2, 0, 0, false, u"Справочник"},
        {"linked headings", 2, 1, 1, 0, true, u"Петров + Москва"},
        {"linked headings in capitals", 2, 1, 1, 1, true, u"ПЕТРОВ + МОСКВА"},
        {"linked needs withLinked 1", 2, 1, 0, 0, true, u"untouched"},
        {"linked needs withLinked exactly 1", 2, 1, 2, 0, true, u"untouched"},
        {"empty linked record", 2, 1, 1, 0, false, u"untouched"},
        {"numbered, tag by tag, linked first", 3, 1, 1, 1, true,
         u" --   1. Петров  2. Иванов  3. Тема  4. Москва  5. Справочник"},
        {"numbered without the linked record", 3, 1, 0, 0, true,
         u" --   1. Иванов  2. Тема  3. Справочник"},
        {"other layout collects nothing", 0, 1, 1, 0, true, u"untouched"},
    };
    // The two operations share one table because they must give identical text for the same
    // arguments.
    const BlockOperation operations[] = {FormatSubjectBlock, FormatSubjectBlockForReverse};
    for (BlockOperation block : operations) {
        for (const Case& c : cases) {
            g_subjectHeadingNumber = 40;  // the block starts its own numbering
            Text out = u"untouched";
            int status = -1;
            // The records are temporaries passed as views; they live until the call returns, so
            // the views stay valid throughout it.
            block(BlockRecord(), c.linked ? LinkedRecord() : Text(), c.layout, c.subjectType, out,
                  c.withLinked, c.upperCase, status);
            EXPECT_EQ(status, kAreaProduced) << c.what;
            EXPECT_EQ(out, c.expected) << c.what;
        }
    }
}

// The block leaves the output alone when nothing is accepted, while a single-tag formatter would
// empty it. The leading " -- " must not appear on its own either. The dropped heading still takes
// number 1, which leaves 2.
TEST_F(SubjectHeadingsTest, BlockOfARecordWithoutAcceptedHeadingsLeavesTheOutput) {
    const Text record =
        RecordBuilder().Field("606", u" 0", {{'a', u"A"}, {'2', u"OTHER"}}).BuildText();
    Text out = u"untouched";
    int status = -1;
    FormatSubjectBlock(record, Text(), 3, 1, out, 0, 0, status);
    EXPECT_EQ(out, u"untouched");
    EXPECT_EQ(status, kAreaProduced);
    EXPECT_EQ(g_subjectHeadingNumber, 2);
}

TEST_F(SubjectHeadingsTest, PlaceAndTopicSubjects) {
    const struct {
        const char* what;
        // The linked and block records also hold 600 and 608 headings, which must not appear: only
        // 607 and 606 are read.
        Text record;
        Text expected;
    } cases[] = {
        {"607 only", LinkedRecord(), u" -- Москва"},
        {"607 then 606",
         RecordBuilder()
             .Field("606", u" 0", {{'a', u"Тема"}, {'2', u"QXB-SH2"}})
             .Field("607", u" 0", {{'a', u"Москва"}, {'2', u"QXB-SHG"}})
             .BuildText(),
         u" -- Москва + Тема"},
        {"606 only", BlockRecord(), u" -- Тема"},
        {"607 dropped",
         RecordBuilder()
             .Field("607", u" 0", {{'a', u"Москва"}, {'2', u"OTHER"}})
             .Field("606", u" 0", {{'a', u"Тема"}, {'2', u"QXB-SH1"}})
             .BuildText(),
         u" -- Тема"},
        {"neither", RecordBuilder().Field("200", u"1 ", {{'a', u"З"}}).BuildText(), u""},
    };
    for (const auto& c : cases) {
        Text out = u"old";
        int status = -1;
        // Places come before topics whatever the field order, and the " + " stands only between
        // two printed parts, so a dropped 607 leaves " -- Тема". With neither tag the output is
        // emptied, unlike the block functions, which keep it.
        FormatPlaceAndTopicSubjects(c.record, out, status);
        EXPECT_EQ(status, kAreaProduced) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace vorlane
