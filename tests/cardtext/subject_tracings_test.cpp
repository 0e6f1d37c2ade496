/*
 * Checks the numbered subject tracings made from fields 600 to 608: the chain for a whole record
 * with an optional linked record, the single-tag formatters, and the tracing of subjects embedded
 * in one link field. No $2 code is required or refused here, so headings of any system are
 * printed. The functions count with the global g_subjectTracingNumber: the chain and the
 * link-field tracing restart it at 1, while the single-tag formatters go on from the value they
 * find. Tests of the latter therefore set a starting number first.
 */
#include "cardtext/subject_tracings.h"

#include <gtest/gtest.h>

#include "cardtext/names.h"
#include "cardtext/subject_headings.h"
#include "cardtext/uniform_titles.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;
using testing::Subfields;

// Joins the indicators and the subfields into a field body without a tag. Raw() takes it for a
// record, and the name and title formatters read it directly.
Text FieldData(TextView indicators, std::initializer_list<Sub> subs) {
    Text text(indicators);
    text += Subfields(subs);
    return text;
}

class SubjectTracingsTest : public ::testing::Test {
  protected:
    // Both counters are zeroed after the general reset. The heading counter is included because a
    // test below checks that tracings never advance it.
    void SetUp() override {
        ResetCardTextGlobals();
        g_subjectTracingNumber = 0;
        g_subjectHeadingNumber = 0;
    }
    void TearDown() override {
        g_subjectTracingNumber = 0;
        g_subjectHeadingNumber = 0;
    }
};

// Runs the chain and returns its text, checking on the way that the status is kAreaProduced. A
// result of "untouched" means that the chain wrote nothing. By default there is no linked record
// and withLinked is 0.
Text Chain(TextView record, TextView linked = {}, int withLinked = 0) {
    Text out = u"untouched";
    int status = -1;
    FormatSubjectChain(record, linked, out, withLinked, status);
    EXPECT_EQ(status, kAreaProduced);
    return out;
}

Text Person(TextView surname) {
    return FieldData(u" 1", {{'a', Text(surname)}});
}

TEST_F(SubjectTracingsTest, ChainCases) {
    Text partTitle;
    int result = 0;
    // The parts of the 604 rows come from the formatters for those parts, so the table checks
    // which parts are chosen and how they are joined, not their wording.
    FormatNameTitlePart501(FieldData(u"  ", {{'a', u"Сочинения"}}), partTitle, result);
    Text uniformPart;
    // The $2 is the same as in the row that uses this text, a code that the filtered 604 headings
    // would drop.
    FormatNameTitlePart500(FieldData(u"10", {{'a', u"Т"}, {'2', u"QXB-SH2"}}), uniformPart, result);
    Text corporateName;
    FormatCorporateNameFromField(FieldData(u"02", {{'a', u"Орг"}}), corporateName, result);

    struct Case {
        const char* what;
        Text record;
        Text expected;
    };
    // The chain begins with " -- " and each heading with two blanks, its number and ". ", hence
    // the three blanks before the first number. A 604 without a name prints only its number, and
    // an empty 606 does the same but also ends the walk of that tag: "C" is lost, and the 607 goes
    // on with 3. When a 604 holds both 500 and 501, the 500 gives the title although the 501 comes
    // first.
    const Case cases[] = {
        {"no subject fields", RecordBuilder().Field("200", u"1 ", {{'a', u"З"}}).BuildText(),
         u"untouched"},
        {"600 numbered before 606 whatever the field order",
         RecordBuilder()
             .Field("606", u" 0", {{'a', u"A"}, {'x', u"X"}})
             .Raw("600", Person(u"P"))
             .BuildText(),
         u" --   1. P  2. A -- X"},
        {"two 600 and a 601",
         RecordBuilder()
             .Raw("601", FieldData(u"02", {{'a', u"C"}}))
             .Raw("600", Person(u"P"))
             .Raw("600", Person(u"Q"))
             .BuildText(),
         u" --   1. P  2. Q  3.  C"},
        {"every system and none",
         RecordBuilder()
             .Field("606", u" 0", {{'a', u"A"}, {'2', u"OTHER"}})
             .Field("606", u" 0", {{'a', u"B"}})
             .Field("608", u" 0", {{'a', u"C"}, {'2', u"QXB-SH1"}})
             .BuildText(),
         u" --   1. A  2. B  3. C"},
        {"all tags in their order",
         RecordBuilder()
             .Field("608", u" 0", {{'a', u"G8"}})
             .Field("607", u" 0", {{'a', u"G7"}})
             .Field("606", u" 0", {{'a', u"T6"}})
             .Field("605", u"  ", {{'a', u"T5"}, {'k', u"K"}})
             .Field("602", u"  ", {{'a', u"S"}, {'f', u"F"}})
             .Raw("601", FieldData(u"11", {{'a', u"M"}, {'d', u"D"}, {'f', u"F"}}))
             .Raw("600", Person(u"P"))
             .BuildText(),
         u" --   1. P  2.  M (D; F)  3. S( F)   4. T5 (K)   5. T6  6. G7  7. G8"},
        {"604 without a name still takes a number",
         RecordBuilder()
             .Raw("604", u"  " + Subfields({Embedded("500", u"10", {{'a', u"Т"}})}))
             .Field("606", u" 0", {{'a', u"A"}})
             .BuildText(),
         u" --   1.   2. A"},
        {"604 with 720 and 501",
         RecordBuilder()
             .Raw("604", u"  " + Subfields({Embedded("720", u" 1", {{'a', u"P"}}),
                                            Embedded("501", u"  ", {{'a', u"Сочинения"}})}))
             .BuildText(),
         u" --   1. P. " + partTitle},
        {"604 with 700 and 500, any system",
         RecordBuilder()
             .Raw("604",
                  u"  " + Subfields({Embedded("700", u" 1", {{'a', u"P"}}),
                                     Embedded("501", u"  ", {{'a', u"Сочинения"}}),
                                     Embedded("500", u"10", {{'a', u"Т"}, {'2', u"QXB-SH2"}})}))
             .BuildText(),
         u" --   1. P. " + uniformPart},
        {"604 with 710 takes no 501",
         RecordBuilder()
             .Raw("604", u"  " + Subfields({Embedded("710", u"02", {{'a', u"Орг"}}),
                                            Embedded("501", u"  ", {{'a', u"Сочинения"}})}))
             .BuildText(),
         u" --   1. " + corporateName},
        {"604 name alone",
         RecordBuilder()
             .Raw("604", u"  " + Subfields({Embedded("700", u" 1", {{'a', u"P"}})}))
             .BuildText(),
         u" --   1. P"},
        {"empty occurrence ends the walk of its tag",
         RecordBuilder()
             .Field("606", u" 0", {{'a', u"A"}})
             .Raw("606", u"")
             .Field("606", u" 0", {{'a', u"C"}})
             .Field("607", u" 0", {{'a', u"G"}})
             .BuildText(),
         u" --   1. A  2.   3. G"},
    };
    for (const Case& c : cases) {
        g_subjectTracingNumber = 30;  // the chain starts its own numbering
        EXPECT_EQ(Chain(c.record), c.expected) << c.what;
    }
}

// Includes a $b, so the name inside the 604 has to match the full corporate formatter and not just
// its $a.
TEST_F(SubjectTracingsTest, CorporateNameOf604IsTheSharedCorporateText) {
    Text name;
    int result = 0;
    FormatCorporateNameFromField(FieldData(u"02", {{'a', u"Орг"}, {'b', u"Отд"}}), name, result);
    const Text record =
        RecordBuilder()
            .Raw("604", u"  " + Subfields({Embedded("710", u"02", {{'a', u"Орг"}, {'b', u"Отд"}}),
                                           Embedded("500", u"10", {{'a', u"Т"}})}))
            .BuildText();
    Text title;
    FormatNameTitlePart500(FieldData(u"10", {{'a', u"Т"}}), title, result);
    // Called on its own, the formatter prints the number it finds and adds no " -- " in front;
    // that belongs to the chain.
    g_subjectTracingNumber = 4;
    Text out;
    int status = -1;
    FormatNumberedSubject604(record, out, status);
    EXPECT_EQ(status, kAreaProduced);
    EXPECT_EQ(out, u"  4. " + name + u". " + title);
}

// The records are merged tag by tag, not one after the other: the 600 headings give 1 (linked) and
// 2 (own), then the 606 headings give 3 and 4. With withLinked 0 the linked record is ignored, and
// with 1 an empty one adds nothing.
TEST_F(SubjectTracingsTest, LinkedRecordComesFirstPerTag) {
    const Text record =
        RecordBuilder().Raw("600", Person(u"R")).Field("606", u" 0", {{'a', u"RT"}}).BuildText();
    const Text linked =
        RecordBuilder().Raw("600", Person(u"L")).Field("606", u" 0", {{'a', u"LT"}}).BuildText();
    EXPECT_EQ(Chain(record, linked, 1), u" --   1. L  2. R  3. LT  4. RT");
    EXPECT_EQ(Chain(record, linked, 0), u" --   1. R  2. RT");
    EXPECT_EQ(Chain(record, Text(), 1), u" --   1. R  2. RT");
    // Only the linked record has subject headings.
    const Text plain = RecordBuilder().Field("200", u"1 ", {{'a', u"З"}}).BuildText();
    EXPECT_EQ(Chain(plain, linked, 1), u" --   1. L  2. LT");
}

TEST_F(SubjectTracingsTest, ChainRestartsAtOne) {
    const Text record = RecordBuilder().Raw("600", Person(u"P")).BuildText();
    EXPECT_EQ(Chain(record), u" --   1. P");
    // The counter holds the next free number, 2 after one heading. The second call still prints 1,
    // so the restart happens at the beginning of each chain.
    EXPECT_EQ(g_subjectTracingNumber, 2);
    EXPECT_EQ(Chain(record), u" --   1. P");
}

TEST_F(SubjectTracingsTest, NumberedFormatterOnItsOwn) {
    using Numbered = void (*)(TextView, Text&, int&);
    const Numbered all[] = {
        FormatNumberedSubject600, FormatNumberedSubject601, FormatNumberedSubject602,
        FormatNumberedSubject604, FormatNumberedSubject605, FormatNumberedSubject606,
        FormatNumberedSubject607, FormatNumberedSubject608,
    };
    const Text plain = RecordBuilder().Field("200", u"1 ", {{'a', u"З"}}).BuildText();
    // A missing tag gives kAreaAbsent and keeps the text, so a caller must look at the status
    // before using the output.
    for (Numbered format : all) {
        Text out = u"kept";
        int status = -1;
        format(plain, out, status);
        EXPECT_EQ(status, kAreaAbsent);
        EXPECT_EQ(out, u"kept");
    }

    const Text record = RecordBuilder()
                            .Field("606", u" 0", {{'a', u"A"}, {'y', u"Y"}})
                            .Field("606", u" 0", {{'a', u"B"}, {'2', u"QXB-SH1"}})
                            .BuildText();
    // The two headings take 5 and 6 and leave 7. One has no $2 and the other a list code, and both
    // are printed.
    g_subjectTracingNumber = 5;
    Text out = u"old";
    int status = -1;
    FormatNumberedSubject606(record, out, status);
    EXPECT_EQ(status, kAreaProduced);
    EXPECT_EQ(out, u"  5. A -- Y  6. B");
    EXPECT_EQ(g_subjectTracingNumber, 7);
    EXPECT_EQ(g_subjectHeadingNumber, 0);  // the subject-heading count is a different one
}

// The embedded subject fields of one link field.
Text LinkField(std::initializer_list<Sub> embedded) {
    // The indicators come first, as in any field body, and the embedded fields follow.
    Text field = u" 0";
    field += Subfields(embedded);
    return field;
}

TEST_F(SubjectTracingsTest, LinkedSubjectTracings) {
    struct Case {
        const char* what;
        Text linkField;
        Text expected;
    };
    // A link field without subjects gives an empty text, where the chain would keep the old one.
    // An embedded 604 is passed over without using a number, but a 606 that holds only a $2 prints
    // nothing and still takes 1, so the next heading is 2. In a 600 the name comes first even when
    // a subdivision stands before it: $z, $a, $x gives "P -- Z -- X".
    const Case cases[] = {
        {"no embedded subjects",
         LinkField({Embedded("001", u"RU\\1"), Embedded("200", u"1 ", {{'a', u"З"}})}), u""},
        {"604 is not shown and takes no number",
         LinkField({Embedded("604", u"  ", {{'a', u"N"}}), Embedded("606", u" 0", {{'a', u"A"}})}),
         u" --   1. A"},
        {"600 first whatever the order",
         LinkField({Embedded("606", u" 0", {{'a', u"A"}, {'x', u"X"}}),
                    Embedded("600", u" 1", {{'a', u"P"}})}),
         u" --   1. P  2. A -- X"},
        {"two 600",
         LinkField({Embedded("600", u" 1", {{'a', u"P"}}), Embedded("600", u" 1", {{'a', u"Q"}})}),
         u" --   1. P  2. Q"},
        {"600 with subdivisions",
         LinkField({Embedded("600", u" 1", {{'z', u"Z"}, {'a', u"P"}, {'x', u"X"}})}),
         u" --   1. P -- Z -- X"},
        {"601 meeting", LinkField({Embedded("601", u"11", {{'a', u"A"}, {'d', u"D"}})}),
         u" --   1.  A (D)"},
        {"601 $c open date, indicators 10",
         LinkField({Embedded("601", u"10", {{'a', u"A"}, {'c', u"1990-"}})}),
         u" --   1.  A 1990-    "},
        {"601 $c open date, other indicators",
         LinkField({Embedded("601", u"02", {{'a', u"A"}, {'c', u"1990-"}})}),
         u" --   1.  A (1990-    )"},
        {"602", LinkField({Embedded("602", u"  ", {{'a', u"S"}, {'f', u"F"}})}),
         u" --   1. S( F) "},
        {"605", LinkField({Embedded("605", u"  ", {{'a', u"T"}, {'k', u"K"}})}),
         u" --   1. T (K) "},
        {"606 with only a $2 is still numbered",
         LinkField(
             {Embedded("606", u" 0", {{'2', u"QXB-SH1"}}), Embedded("606", u" 0", {{'a', u"B"}})}),
         u" --   1.   2. B"},
        {"tags in their order",
         LinkField({Embedded("608", u" 0", {{'a', u"G8"}}), Embedded("607", u" 0", {{'a', u"G7"}}),
                    Embedded("605", u"  ", {{'a', u"T5"}}), Embedded("602", u"  ", {{'a', u"S"}}),
                    Embedded("601", u"02", {{'a', u"C"}}), Embedded("606", u" 0", {{'a', u"T6"}})}),
         u" --   1.  C  2. S  3. T5  4. T6  5. G7  6. G8"},
    };
    for (const Case& c : cases) {
        g_subjectTracingNumber = 30;  // every link field's tracing starts at 1
        Text out = u"old";
        int status = -1;
        FormatLinkedSubjectTracings(c.linkField, out, status);
        EXPECT_EQ(status, kAreaProduced) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// The alias ends in an underscore because a local type named Embedded would hide the helper of
// that name, which the test calls to build its fields.
TEST_F(SubjectTracingsTest, EmbeddedFormatterOnItsOwn) {
    using Embedded_ = void (*)(TextView, Text&, int&);
    const Embedded_ all[] = {
        FormatEmbeddedSubject600, FormatEmbeddedSubject601, FormatEmbeddedSubject602,
        FormatEmbeddedSubject605, FormatEmbeddedSubject606, FormatEmbeddedSubject607,
        FormatEmbeddedSubject608,
    };
    const Text noSubjects = LinkField({Embedded("200", u"1 ", {{'a', u"З"}})});
    // Unlike the FormatNumberedSubject functions, these report kAreaProduced and empty the output
    // when their tag is missing, so the status says nothing about whether a subject was found.
    for (Embedded_ format : all) {
        Text out = u"old";
        int status = -1;
        format(noSubjects, out, status);
        EXPECT_EQ(status, kAreaProduced);
        EXPECT_EQ(out, u"");
    }
    // None of the calls above may use up a number.
    EXPECT_EQ(g_subjectTracingNumber, 0);

    // The two embedded places take 8 and 9 and leave 10. As with the record formatters, the " -- "
    // in front comes only from the function that builds the whole tracing.
    g_subjectTracingNumber = 8;
    Text out;
    int status = -1;
    FormatEmbeddedSubject607(LinkField({Embedded("607", u" 0", {{'a', u"G"}, {'y', u"Y"}}),
                                        Embedded("607", u" 0", {{'a', u"H"}})}),
                             out, status);
    EXPECT_EQ(out, u"  8. G -- Y  9. H");
    EXPECT_EQ(g_subjectTracingNumber, 10);
}

}  // namespace
}  // namespace vorlane
