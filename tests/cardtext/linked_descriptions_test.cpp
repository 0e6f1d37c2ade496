/*
 * Checks how descriptions of linked publications are put together from the fields embedded in 461
 * and 463 links, and how a fetched record's own fields give a brief one. Helpers build the links
 * and records. Many expected texts come from the separate area and heading formatters, so the
 * cases check selection, order and joining rather than the areas themselves. The description
 * functions append to their output and report a status, and many tests start from "kept" to see
 * both. The formatters share global settings, which the fixtures reset.
 */
#include "cardtext/linked_descriptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "cardtext/field_text_areas.h"
#include "cardtext/names.h"
#include "cardtext/subject_tracings.h"
#include "cardtext/uniform_titles.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;
using testing::Subfields;

// Stands in an output before the call: a function that appends leaves it in front, and one with
// nothing to give leaves it alone.
const Text kUntouched = u"kept";
const Text kLineEnd = u"\r\n";
const Text kBreak = u"\r\n\r\n";
const Text kParagraphIndent = u"       ";  // 7
const Text kHeadingIndent = u"    ";       // 4

// Field data as GetField and GetEmbeddedField give it.
Text FieldData(TextView indicators, std::initializer_list<Sub> subs) {
    return Text(indicators) + Subfields(subs);
}

// A link field: indicators and the embedded fields.
Text Link(std::initializer_list<Sub> embedded) {
    return Text(u" 0") + Subfields(embedded);
}

// The record's own 200 has a title that must not turn up in a result, as these descriptions are
// taken from the links. An empty list gives a record without the tag. Links go in raw because they
// already carry their indicators.
Text RecordWithLinks(const char* tag, const std::vector<Text>& links) {
    RecordBuilder builder;
    builder.Field("200", u"1 ", {{'a', u"Описываемое издание"}});
    for (const Text& link : links) {
        builder.Raw(tag, link);
    }
    return builder.BuildText();
}

// Gives the area as its formatter leaves it, trailing blank included, for use in expected texts.
// The result code is not looked at.
Text TitleArea(TextView fieldText, TextView skipCodes = u"") {
    Text out;
    int result = -1;
    FormatTitleAreaFromField(fieldText, skipCodes, out, result);
    return out;
}

Text PublicationArea(TextView fieldText, TextView skipCodes) {
    Text out;
    int result = -1;
    FormatPublicationAreaFromField(fieldText, skipCodes, out, result);
    return out;
}

// A volume's title as the 200 embedded in its set link: title proper and volume number.
const Sub kVolumeTitle = Embedded("200", u"1 ", {{'a', u"A"}, {'v', u"1"}});

class LinkedDescriptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The card settings are globals: the wrapping test sets g_cardWidth to 20, and that must
        // not reach the next test.
        ResetCardTextGlobals();
        g_subjectTracingNumber = 0;
    }
};

// ---- Description paragraph and item framing of every 463 and 461 ----------------------

TEST_F(LinkedDescriptionsTest, SourcesOfARecordWithoutA463LeaveTheOutputAlone) {
    // FormatLinkedSources reads the 463 fields, so a record with just a 461 counts as having no
    // link: the status says absent and no break is appended.
    const Text record = RecordWithLinks("461", {Link({kVolumeTitle})});
    Text out = kUntouched;
    int status = -1;
    FormatLinkedSources(record, out, status);
    EXPECT_EQ(status, kAreaAbsent);
    EXPECT_EQ(out, kUntouched);
}

// A link with an embedded 001 is passed over whole, without even a break, while a link that gives
// no area still leaves its break behind. So the three links yield one paragraph between two
// breaks.
TEST_F(LinkedDescriptionsTest, SourcesPassOverALinkNamingItsRecordAndFrameTheOthers) {
    const Text record = RecordWithLinks(
        "463", {Link({Embedded("001", u"RU\\host"), Embedded("200", u"1 ", {{'a', u"Первый"}})}),
                Link({Embedded("200", u"1 ", {{'a', u"Второй"}})}),
                Link({Embedded("320", u"  ", {{'a', u"Без области"}})})});
    Text out = kUntouched;
    int status = -1;
    FormatLinkedSources(record, out, status);
    EXPECT_EQ(status, kAreaProduced);
    // The third link has notes but no area: its item is empty and only its break is left.
    EXPECT_EQ(out, kUntouched + kBreak + kParagraphIndent + u"Второй." + kBreak);
}

// $h is put in front of the title area as "2: ", and the area behind it is still formatted from
// the whole 200, $h included.
TEST_F(LinkedDescriptionsTest, SourcesPutThePartNumberBeforeTheTitleArea) {
    const Text title = FieldData(u"1 ", {{'a', u"A"}, {'h', u"2"}});
    const Text record =
        RecordWithLinks("463", {Link({Embedded("200", u"1 ", {{'a', u"A"}, {'h', u"2"}})})});
    Text out;
    int status = -1;
    FormatLinkedSources(record, out, status);
    Text expected = u"2: " + TitleArea(title);
    // The area ends in a blank that would lead to the next one; at the end of a paragraph it is
    // cut off.
    TrimTrailingBlanks(expected, expected);
    EXPECT_EQ(out, kBreak + kParagraphIndent + expected);
}

// The series end at their bracket, so the "- " that opens the notes stands right behind it: "A. "
// + "- " + "(S) (T)" + "- " + "N.". FormatLinkedDescription closes each series with a stop
// instead, as "(S). (T).".
TEST_F(LinkedDescriptionsTest, SourcesCloseTheSeriesWithoutAStop) {
    const Text record = RecordWithLinks(
        "463",
        {Link({Embedded("200", u"1 ", {{'a', u"A"}}), Embedded("225", u"1 ", {{'a', u"S"}}),
               Embedded("225", u"1 ", {{'a', u"T"}}), Embedded("300", u"  ", {{'a', u"N"}})})});
    Text out;
    int status = -1;
    FormatLinkedSources(record, out, status);
    EXPECT_EQ(out, kBreak + kParagraphIndent + u"A. - (S) (T)- N.");
}

struct ParagraphCase {
    const char* what;
    std::vector<Sub> embedded;  // besides the volume's 200 "A", $v "1"
    Text expected;              // the paragraph, trimmed
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures in place
// of the object's bytes.
void PrintTo(const ParagraphCase& c, std::ostream* os) {
    *os << c.what;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and wants each one
// unique, so "two series" becomes "two_series". Names that differ just in punctuation would clash.
std::string CaseName(const ::testing::TestParamInfo<ParagraphCase>& param) {
    std::string name;
    for (const char* p = param.param.what; *p; ++p) {
        // std::isalnum is undefined for a negative char, hence the cast.
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

class LinkedParagraphTest : public ::testing::TestWithParam<ParagraphCase> {
  protected:
    void SetUp() override { ResetCardTextGlobals(); }
};

// FormatLinkedDescription on a 461 whose paragraph fits one line: the line is the
// paragraph at indent 7.
TEST_P(LinkedParagraphTest, JoinsTheAreasNotesAndNumbers) {
    const ParagraphCase& c = GetParam();
    // The $v in this 200 matters: without a volume designation FormatLinkedDescription passes the
    // link over and appends nothing.
    Text link = Link({kVolumeTitle});
    for (const Sub& sub : c.embedded) {
        // Link takes an initializer_list, which cannot be filled from a vector at run time, so the
        // further embedded fields are appended one by one.
        link += sub.value;
    }
    const Text record = RecordWithLinks("461", {link});
    Text out = kUntouched;
    int status = -1;
    FormatLinkedDescription(u"461", record, out, status);
    EXPECT_EQ(status, kAreaProduced);
    EXPECT_EQ(out, kUntouched + kBreak + kParagraphIndent + c.expected);
}

// Each new area opens with "- " after the ". " of the one before. Repeats are joined by kind:
// series and editions just follow on, while a second physical description gets " ; ", which after
// "P. " gives two blanks. Numbers come last, each with a dash of its own, and $9 puts the print
// run before its number as "1000 экз.". A 010 without $a adds nothing, not even the dash.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedParagraphTest,
    ::testing::Values(
        ParagraphCase{"title area alone", {}, u"A."},
        ParagraphCase{
            "two series",
            {Embedded("225", u"1 ", {{'a', u"S"}}), Embedded("225", u"1 ", {{'a', u"T"}})},
            u"A. - (S). (T)."},
        ParagraphCase{
            "two physical descriptions",
            {Embedded("215", u"  ", {{'a', u"P"}}), Embedded("215", u"  ", {{'a', u"Q"}})},
            u"A. - P.  ; Q."},
        ParagraphCase{
            "two editions run together",
            {Embedded("205", u"  ", {{'a', u"E"}}), Embedded("205", u"  ", {{'a', u"F"}})},
            u"A. - E. F."},
        ParagraphCase{"areas in the fixed order whatever the field order",
                      {Embedded("225", u"1 ", {{'a', u"S"}}), Embedded("215", u"  ", {{'a', u"P"}}),
                       Embedded("205", u"  ", {{'a', u"E"}})},
                      u"A. - E. - P. - (S)."},
        ParagraphCase{
            "notes in the order of the note list",
            {Embedded("320", u"  ", {{'a', u"N2"}}), Embedded("300", u"  ", {{'a', u"N1"}})},
            u"A. - N1. N2."},
        ParagraphCase{"one number", {Embedded("010", u"  ", {{'a', u"5-1"}})}, u"A. - ISBN 5-1."},
        ParagraphCase{
            "two numbers",
            {Embedded("010", u"  ", {{'a', u"5-1"}}), Embedded("010", u"  ", {{'a', u"5-2"}})},
            u"A. - ISBN 5-1. - ISBN 5-2."},
        ParagraphCase{
            "a number after the series",
            {Embedded("225", u"1 ", {{'a', u"S"}}), Embedded("010", u"  ", {{'a', u"5-1"}})},
            u"A. - (S). - ISBN 5-1."},
        ParagraphCase{
            "a number after the notes",
            {Embedded("300", u"  ", {{'a', u"N"}}), Embedded("010", u"  ", {{'a', u"5-1"}})},
            u"A. - N. - ISBN 5-1."},
        ParagraphCase{"a number with its print run",
                      {Embedded("010", u"  ", {{'a', u"5-1"}, {'9', u"1000"}})},
                      u"A. - 1000 экз. - ISBN 5-1."},
        ParagraphCase{"a number field without a number shows nothing",
                      {Embedded("010", u"  ", {{'c', u"x"}})},
                      u"A."}),
    CaseName);

// The status tells only whether the record has a link of the tag; links that are passed over still
// give kAreaProduced. A link is taken when its 200 has a volume designation and it has no embedded
// 001. In the last case the first link leaves no break behind, so the output holds one item.
TEST_F(LinkedDescriptionsTest, DescriptionTakesOnlyVolumesWithoutARecordOfTheirOwn) {
    struct Case {
        const char* what;
        std::vector<Text> links;
        int status;
        Text expected;
    };
    const Case cases[] = {
        {"no link of the tag", {}, kAreaAbsent, kUntouched},
        {"a 200 without a volume designation",
         {Link({Embedded("200", u"1 ", {{'a', u"A"}})})},
         kAreaProduced,
         kUntouched},
        {"no embedded 200",
         {Link({Embedded("300", u"  ", {{'a', u"N"}})})},
         kAreaProduced,
         kUntouched},
        {"a volume with its own record",
         {Link({Embedded("001", u"RU\\1"), kVolumeTitle})},
         kAreaProduced,
         kUntouched},
        {"the second of two",
         {Link({Embedded("200", u"1 ", {{'a', u"X"}})}), Link({kVolumeTitle})},
         kAreaProduced,
         kUntouched + kBreak + kParagraphIndent + u"A."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text out = kUntouched;
        int status = -1;
        FormatLinkedDescription(u"461", RecordWithLinks("461", c.links), out, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out, c.expected);
    }
}

// The title has 28 characters, which with an indent of 7 cannot stand on one line of 20. The first
// line is indented by 7, the following ones by 4.
TEST_F(LinkedDescriptionsTest, LongDescriptionIsWrappedAtSevenAndFour) {
    g_cardWidth = 20;
    const Text record = RecordWithLinks(
        "463", {Link({Embedded("200", u"1 ", {{'a', u"Очень длинное заглавие книги"}})})});
    Text out;
    int status = -1;
    FormatLinkedSources(record, out, status);
    Text paragraph = TitleArea(FieldData(u"1 ", {{'a', u"Очень длинное заглавие книги"}}));
    Text wrapped;
    WrapParagraph(paragraph, wrapped, 7, 4);
    // Guards the comparison below: if the text fitted on one line, equality would show nothing
    // about wrapping.
    ASSERT_NE(wrapped.find(kLineEnd), Text::npos);
    EXPECT_EQ(out, kBreak + wrapped);
}

// ---- Heading block -------------------------------------------------------------------

TEST_F(LinkedDescriptionsTest, HeadingBlockChoosesNameAndUniformTitle) {
    const Text person = FieldData(u" 1", {{'a', u"Иванов"}, {'b', u"И."}});
    const Text body = FieldData(u"02", {{'a', u"Институт"}});
    const Text uniform = FieldData(u"10", {{'a', u"Библия"}});
    int result = -1;
    Text personName;
    FormatPersonalNameHeading(person, personName, result);
    Text corporateName;
    FormatCorporateNameFromField(body, corporateName, result);
    Text uniformTitle;
    int isSystem = 0;
    FormatUniformTitleSubjectHeading(uniform, uniformTitle, 1, isSystem, result);
    // An empty heading in the table means no heading block, so an empty uniform title would change
    // what its own case expects.
    ASSERT_FALSE(uniformTitle.empty());

    const Sub person700 = Embedded("700", u" 1", {{'a', u"Иванов"}, {'b', u"И."}});
    const Sub person720 = Embedded("720", u" 1", {{'a', u"Иванов"}, {'b', u"И."}});
    const Sub body710 = Embedded("710", u"02", {{'a', u"Институт"}});
    const Sub uniform500 = Embedded("500", u"10", {{'a', u"Библия"}});
    struct Case {
        const char* what;
        std::vector<Sub> embedded;
        Text heading;  // empty: no heading block
    };
    // A personal name wins over a corporate one even when its field comes later, and 720 serves
    // when neither 700 nor 710 is there. The uniform title follows a corporate name as a second
    // sentence, stands alone without a name, and is dropped beside a personal name. In the last
    // case the empty first 500 stops the search, so the filled one after it is not found.
    const Case cases[] = {
        {"no name and no uniform title", {}, u""},
        {"a personal name hides the uniform title", {uniform500, person700}, personName},
        {"a corporate name takes the uniform title",
         {body710, uniform500},
         corporateName + u". " + uniformTitle},
        {"a corporate name alone gets a stop", {body710}, corporateName + u"."},
        {"the uniform title alone", {uniform500}, uniformTitle},
        {"720 when there is no 700 or 710", {person720, uniform500}, personName},
        {"700 before 710", {body710, person700}, personName},
        {"an empty first 500 ends the walk",
         {Embedded("500", u"", {}), uniform500, body710},
         corporateName + u"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text link = Link({kVolumeTitle});
        for (const Sub& sub : c.embedded) {
            link += sub.value;
        }
        Text out;
        int status = -1;
        FormatLinkedDescription(u"461", RecordWithLinks("461", {link}), out, status);
        // The heading takes one line at indent 4, ended by a single line break, so the paragraph
        // follows directly; without a heading that line is missing altogether.
        const Text heading = c.heading.empty() ? Text() : kHeadingIndent + c.heading + kLineEnd;
        EXPECT_EQ(out, kBreak + heading + kParagraphIndent + u"A.");
    }
}

// ---- Subject block and classification lines ------------------------------------------

TEST_F(LinkedDescriptionsTest, ItemPartsStandInTheirOrder) {
    // The fields are held in an order unlike the printed one, so the result cannot simply follow
    // the record. The four "rubbk" codes, held as 84, X1, Ш5, X2, print as Ш5, 84, X2, X1: those
    // without $v first, then "LBC/M", then "LBC/SL". The 675 codes share a line, joined by " + ",
    // while each 686 code has its own.
    const Text link = Link({
        Embedded("686", u"  ", {{'a', u"84"}, {'2', u"rubbk"}}),
        Embedded("686", u"  ", {{'a', u"X1"}, {'2', u"rubbk"}, {'v', u"LBC/SL"}}),
        Embedded("686", u"  ", {{'a', u"10.01"}, {'2', u"rugasnti"}}),
        Embedded("686", u"  ", {{'a', u"Ш5"}, {'2', u"rubbk"}}),
        Embedded("686", u"  ", {{'a', u"X2"}, {'2', u"rubbk"}, {'v', u"LBC/M"}}),
        Embedded("675", u"  ", {{'a', u"821"}}),
        Embedded("675", u"  ", {{'a', u"82"}}),
        Embedded("606", u" 0", {{'a', u"Тема"}}),
        Embedded("710", u"02", {{'a', u"Орг"}}),
        kVolumeTitle,
    });
    Text corporateName;
    int result = -1;
    FormatCorporateNameFromField(FieldData(u"02", {{'a', u"Орг"}}), corporateName, result);

    Text out;
    int status = -1;
    // Stands for a number left over from earlier tracings: the expected "1." shows that the item
    // begins its own count.
    g_subjectTracingNumber = 7;
    FormatLinkedDescription(u"461", RecordWithLinks("461", {link}), out, status);
    EXPECT_EQ(out, kBreak + kHeadingIndent + corporateName + u"." + kLineEnd +  //
                       kParagraphIndent + u"A." +                               //
                       kBreak + kParagraphIndent + u"--   1. Тема" +            //
                       kBreak + kParagraphIndent + u"УДК  821 + 82" +           //
                       kBreak + kParagraphIndent + u"ГРНТИ  10.01" +            //
                       kBreak + kParagraphIndent + u"ББК  Ш5" +                 //
                       kBreak + kParagraphIndent + u"ББК  84" +                 //
                       kBreak + kParagraphIndent + u"ББК  X2" +                 //
                       kBreak + kParagraphIndent + u"ББК  X1");
}

TEST_F(LinkedDescriptionsTest, EverySubjectBlockIsNumberedFromOne) {
    const Text first = Link({kVolumeTitle, Embedded("606", u" 0", {{'a', u"T1"}})});
    const Text second = Link({kVolumeTitle, Embedded("606", u" 0", {{'a', u"T2"}})});
    Text out;
    int status = -1;
    FormatLinkedDescription(u"461", RecordWithLinks("461", {first, second}), out, status);
    // Everything of an item before its subject line; nothing but the item's own opening break
    // parts it from the one before.
    const Text item = kBreak + kParagraphIndent + u"A." + kBreak + kParagraphIndent;
    EXPECT_EQ(out, item + u"--   1. T1" + item + u"--   1. T2");
}

TEST_F(LinkedDescriptionsTest, ClassificationWalksEndAtAnEmptyOccurrence) {
    // The middle 675 has neither indicators nor subfields. The walk over the occurrences takes it
    // as the end, so "b" is not reached and no " + " is printed.
    const Text link = Link({kVolumeTitle, Embedded("675", u"  ", {{'a', u"a"}}),
                            Embedded("675", u"", {}), Embedded("675", u"  ", {{'a', u"b"}})});
    Text out;
    int status = -1;
    FormatLinkedDescription(u"461", RecordWithLinks("461", {link}), out, status);
    EXPECT_EQ(out, kBreak + kParagraphIndent + u"A." + kBreak + kParagraphIndent + u"УДК  a");
}

// ---- The set, the host occurrence and the fetched record -----------------------------

TEST_F(LinkedDescriptionsTest, SetDescriptionTakesTheListedAreas) {
    const Text publication = FieldData(u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"2001"}});
    // The embedded 001 does not shut the link out here, as it does in FormatLinkedDescription, and
    // the 200 needs no $v.
    const Text link =
        Link({Embedded("001", u"RU\\set"), Embedded("200", u"1 ", {{'a', u"A"}}),
              Embedded("210", u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"2001"}}),
              Embedded("215", u"  ", {{'a', u"P"}}), Embedded("010", u"  ", {{'a', u"5-1"}})});
    const Text record = RecordWithLinks("461", {link});
    const Text title = TitleArea(FieldData(u"1 ", {{'a', u"A"}}));
    const Text withoutPublisher = PublicationArea(publication, u"c");
    // Without this check, a skip code that did nothing would put the publisher into the expected
    // text too, and the cases could still pass.
    ASSERT_EQ(withoutPublisher.find(u"Наука"), Text::npos);
    struct Case {
        const char* areaTags;
        Text expected;
    };
    // areaTags is a run of three-character tags that says which areas to show, not their order:
    // "215200" still puts the title first. The ISBN shows just when 010 is listed. The publication
    // area keeps its "- " even when it stands first.
    const Case cases[] = {
        {"200", title},
        {"200210", title + u"- " + withoutPublisher},
        {"215200", title + u"- P. "},
        {"200010", title + u"- ISBN 5-1. "},
        {"210", u"- " + withoutPublisher},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.areaTags);
        Text out = kUntouched;
        int status = -1;
        FormatLinkedSetDescription(record, FromAscii(c.areaTags), out, status);
        EXPECT_EQ(status, kAreaProduced);
        EXPECT_EQ(out, kUntouched + c.expected);
    }
}

TEST_F(LinkedDescriptionsTest, SetDescriptionOfARecordWithoutASetLeavesTheOutputAlone) {
    Text out = kUntouched;
    int status = -1;
    FormatLinkedSetDescription(RecordWithLinks("463", {Link({kVolumeTitle})}), u"200", out, status);
    EXPECT_EQ(status, kAreaAbsent);
    EXPECT_EQ(out, kUntouched);
}

// The last two characters are taken off, or the only one, and ". " is added; the cases that end in
// "." or "?" get a single blank instead. So "Abc" becomes "A. ", "Ab." becomes "A ", and "A. "
// comes out unchanged. An empty text stays empty.
TEST_F(LinkedDescriptionsTest, BriefDescriptionEndingReplacesTheLastTwoCharacters) {
    struct Case {
        Text text;
        Text expected;
    };
    const Case cases[] = {
        {u"", u""},      {u"A. ", u"A. "}, {u"A! ", u"A. "}, {u"Abc", u"A. "},
        {u"Ab.", u"A "}, {u"A?", u" "},    {u"x", u". "},    {u"A\r\n", u"A. "},
    };
    for (const Case& c : cases) {
        Text text = c.text;
        ApplyBriefDescriptionEnding(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(LinkedDescriptionsTest, SetDescriptionEndsWithTheBriefDescriptionEnding) {
    const Text link =
        Link({Embedded("710", u"02", {{'a', u"Орг"}}), Embedded("200", u"1 ", {{'a', u"A"}}),
              Embedded("675", u"  ", {{'a', u"821"}})});
    Text corporateName;
    int result = -1;
    FormatCorporateNameFromField(FieldData(u"02", {{'a', u"Орг"}}), corporateName, result);
    Text out;
    int status = -1;
    FormatLinkedSetDescription(RecordWithLinks("461", {link}), u"200", out, status);
    // One run-on text: the heading as a sentence before the areas, no classification
    // line (the set's own, whose line breaks would tear the card's paragraph apart).
    EXPECT_EQ(out, corporateName + u". " + TitleArea(FieldData(u"1 ", {{'a', u"A"}})));

    // A heading alone keeps its last characters under the ending.
    out.clear();
    // There is no embedded 200, so the listed area adds nothing and the heading is the whole text.
    // The function appends, hence the clear before this call.
    FormatLinkedSetDescription(
        RecordWithLinks("461", {Link({Embedded("700", u" 1", {{'a', u"Пушкин"}, {'b', u"А. С."}}),
                                      Embedded("675", u"  ", {{'a', u"821"}})})}),
        u"200", out, status);
    EXPECT_EQ(out, u"Пушкин, А. С. ");
}

TEST_F(LinkedDescriptionsTest, SourceDescriptionOfOneOccurrenceWithItsShelfMarks) {
    const Text first = Link({Embedded("200", u"1 ", {{'a', u"Первый"}})});
    // Shelf marks go by position: the first two 899 fields lose to the 852 fields of the same
    // place. A mark is $b and $j with a blank between, and the 852 $a is not printed.
    const Text second =
        Link({Embedded("200", u"1 ", {{'a', u"A"}}), Embedded("215", u"  ", {{'a', u"P"}}),
              Embedded("852", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"J1"}}),
              Embedded("852", u"  ", {{'b', u"ЧЗ"}, {'j', u"J2"}}),
              Embedded("899", u"  ", {{'b', u"X"}, {'j', u"J0"}}),
              Embedded("899", u"  ", {{'b', u"Y"}, {'j', u"J0"}}),
              Embedded("899", u"  ", {{'b', u"ХР"}, {'j', u"J3"}}),
              Embedded("010", u"  ", {{'a', u"5-1"}})});
    const Text record = RecordWithLinks("463", {first, second});
    const Text title = TitleArea(FieldData(u"1 ", {{'a', u"A"}}));
    struct Case {
        const char* what;
        int occurrence;
        TextView areaTags;
        int status;
        Text text;
        Text marks;
    };
    // Occurrences count from 1, so 0 and 3 are absent and leave both outputs alone. The ISBN is
    // added though 010 is not listed, unlike in the set description, provided some area was shown.
    // Marks are joined with a comma and two blanks.
    const Case cases[] = {
        {"absent occurrence", 3, u"200", kAreaAbsent, kUntouched, kUntouched},
        {"occurrence 0", 0, u"200", kAreaAbsent, kUntouched, kUntouched},
        // The third mark comes from the third 899, since there is no third 852.
        {"the title and the number", 2, u"200", kAreaProduced, kUntouched + title + u"- ISBN 5-1. ",
         kUntouched + u"ОФ J1,  ЧЗ J2,  ХР J3"},
        {"every listed area", 2, u"215200", kAreaProduced,
         kUntouched + title + u"- P. - ISBN 5-1. ", kUntouched + u"ОФ J1,  ЧЗ J2,  ХР J3"},
        {"the first occurrence", 1, u"200", kAreaProduced, kUntouched + u"Первый. ", kUntouched},
        // No area: the numbers are not shown and the item is empty, so the marks are
        // not given either.
        {"no listed area", 2, u"", kAreaProduced, kUntouched, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text out = kUntouched;
        Text marks = kUntouched;
        int status = -1;
        FormatLinkedSourceDescription(record, c.areaTags, out, marks, c.occurrence, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(marks, c.marks);
    }
}

TEST_F(LinkedDescriptionsTest, SourceDescriptionGetsAStopUnlessItEndsInOneOrABlank) {
    struct Case {
        const char* what;
        std::vector<Sub> embedded;
        // Empty: the uniform title and ". ", since that title is worked out after the table is
        // built.
        Text expected;
    };
    const Case cases[] = {
        {"the title area ends with its end mark",
         {Embedded("200", u"1 ", {{'a', u"Сборник"}})},
         TitleArea(FieldData(u"1 ", {{'a', u"Сборник"}}))},
        {"a stop at the end stays",
         {Embedded("200", u"1 ", {{'a', u"Сборник."}})},
         TitleArea(FieldData(u"1 ", {{'a', u"Сборник."}}))},
        // The heading is a sentence of its own, ended by its blank; no classification
        // line follows it.
        {"a heading alone ends with its blank",
         {Embedded("500", u"10", {{'a', u"Библия"}}), Embedded("675", u"  ", {{'a', u"821"}})},
         u""},
    };
    Text uniformTitle;
    int isSystem = 0;
    int result = -1;
    FormatUniformTitleSubjectHeading(FieldData(u"10", {{'a', u"Библия"}}), uniformTitle, 1,
                                     isSystem, result);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text link = Link({});
        for (const Sub& sub : c.embedded) {
            link += sub.value;
        }
        Text out;
        Text marks;
        int status = -1;
        FormatLinkedSourceDescription(RecordWithLinks("463", {link}), u"200", out, marks, 1,
                                      status);
        const Text expected = c.expected.empty() ? uniformTitle + u". " : c.expected;
        EXPECT_EQ(out, expected);
    }
}

TEST_F(LinkedDescriptionsTest, SourceDescriptionWithoutTextGivesNoShelfMarks) {
    // With no 200 and no heading field the description is empty, and the mark "ОФ J1" is withheld
    // with it. The link itself exists, so the status is still kAreaProduced.
    const Text link = Link({Embedded("852", u"  ", {{'b', u"ОФ"}, {'j', u"J1"}})});
    Text out = kUntouched;
    Text marks = kUntouched;
    int status = -1;
    FormatLinkedSourceDescription(RecordWithLinks("463", {link}), u"200", out, marks, 1, status);
    EXPECT_EQ(status, kAreaProduced);
    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(marks, kUntouched);
}

TEST_F(LinkedDescriptionsTest, FetchedRecordBriefFromTheRecordsOwnFields) {
    const Text publication = FieldData(u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"2001"}});
    struct Case {
        const char* what;
        Text record;
        TextView areaTags;
        Text text;
        Text marks;
    };
    const Text title = TitleArea(FieldData(u"1 ", {{'a', u"Хозяин"}}));
    // Here 852 and 899 are alternatives as a whole, not place by place: the 899 mark is used when
    // no 852 gives one, as with an 852 that holds just $a. Marks are given even without any area
    // text, unlike for a linked source. The series closes with a stop, so the third area follows
    // as "(S). " + "- ISBN 5-1. ".
    const Case cases[] = {
        {"two 852 marks",
         RecordBuilder()
             .Field("200", u"1 ", {{'a', u"Хозяин"}})
             .Field("852", u"  ", {{'b', u"M"}})
             .Field("852", u"  ", {{'b', u"N"}})
             .Field("899", u"  ", {{'b', u"Z"}})
             .BuildText(),
         u"200", title, u"M,  N"},
        {"the 899 marks when no 852 gives one",
         RecordBuilder()
             .Field("200", u"1 ", {{'a', u"Хозяин"}})
             .Field("852", u"  ", {{'a', u"QXB"}})
             .Field("899", u"  ", {{'b', u"Z"}})
             .BuildText(),
         u"200", title, u"Z"},
        {"the publication area without its publisher, no ISBN unless listed",
         RecordBuilder()
             .Field("200", u"1 ", {{'a', u"Хозяин"}})
             .Raw("210", publication)
             .Field("010", u"  ", {{'a', u"5-1"}})
             .BuildText(),
         u"200210", title + u"- " + PublicationArea(publication, u"c"), u""},
        {"the ISBN when listed, the series closed by a parenthesis",
         RecordBuilder()
             .Field("200", u"1 ", {{'a', u"Хозяин"}})
             .Field("225", u"1 ", {{'a', u"S"}})
             .Field("010", u"  ", {{'a', u"5-1"}})
             .BuildText(),
         u"200225010", title + u"- (S). - ISBN 5-1. ", u""},
        // The notes are those of embedded fields; a note field of its own is not one.
        {"no notes of its own fields",
         RecordBuilder()
             .Field("200", u"1 ", {{'a', u"Хозяин"}})
             .Field("300", u"  ", {{'a', u"Своё"}})
             .BuildText(),
         u"200", title, u""},
        {"no area at all", RecordBuilder().Field("852", u"  ", {{'b', u"M"}}).BuildText(), u"200",
         u"", u"M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text out = kUntouched;
        Text marks = kUntouched;
        int status = -1;
        FormatFetchedRecordBrief(c.record, c.areaTags, out, marks, status);
        EXPECT_EQ(status, kAreaProduced);
        EXPECT_EQ(out, kUntouched + c.text);
        EXPECT_EQ(marks, kUntouched + c.marks);
    }
}

// The first 801 whose second indicator is 1 settles the answer: "nobe_isis" gives 2, "wmulp_isis"
// and "wmfet_isis" give 1, and "other" gives 0 without a look at the "wmulp_isis" after it. Upper
// case is not recognised.
TEST_F(LinkedDescriptionsTest, RecordSourceBaseFromTheFirst801OfSecondIndicatorOne) {
    struct Case {
        const char* what;
        Text record;
        int expected;
    };
    const Case cases[] = {
        {"no 801", RecordBuilder().Field("200", u"1 ", {{'a', u"A"}}).BuildText(), 0},
        {"nobe", RecordBuilder().Field("801", u" 1", {{'2', u"nobe_isis"}}).BuildText(), 2},
        {"wmulp", RecordBuilder().Field("801", u" 1", {{'2', u"wmulp_isis"}}).BuildText(), 1},
        {"wmfet after another indicator",
         RecordBuilder()
             .Field("801", u" 0", {{'2', u"nobe_isis"}})
             .Field("801", u" 1", {{'2', u"wmfet_isis"}})
             .BuildText(),
         1},
        {"the first with indicator 1 decides",
         RecordBuilder()
             .Field("801", u" 1", {{'2', u"other"}})
             .Field("801", u" 1", {{'2', u"wmulp_isis"}})
             .BuildText(),
         0},
        {"case matters", RecordBuilder().Field("801", u" 1", {{'2', u"NOBE_ISIS"}}).BuildText(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // None of the answers is -1, so an expected 0 must have been written by the call.
        int result = -1;
        GetRecordSourceBase(c.record, result);
        EXPECT_EQ(result, c.expected);
    }
}

}  // namespace
}  // namespace vorlane
