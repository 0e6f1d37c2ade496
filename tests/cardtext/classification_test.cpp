/*
 * Checks the formatters that turn classification fields (675, 686, 689, 986) and shelf mark fields
 * (852, 899) into lines of card text. A test builds a record or a single field, runs a formatter
 * on an output that already holds text, and compares both the text and the result code. The preset
 * text separates two outcomes: a record without the wanted tag leaves the output alone and reports
 * kAreaAbsent, while a field that is there but gives nothing empties the output and reports
 * kAreaProduced. The walk that fills the card's lines together is checked against the separate
 * formatters, which serve as its reference.
 */
#include "cardtext/classification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;
using testing::Subfields;

// Both members start with values that show whether the formatter wrote to them: text left at
// "untouched" means the output was not written, and -1 means no result code was stored.
struct Line {
    Text text = u"untouched";
    int result = -1;
};

// Hands a fresh Line to a callback, which binds the record and the formatter. Because a new Line
// is made for each call, no text or result carries over from an earlier one.
Line RunLine(const std::function<void(Text&, int&)>& format) {
    Line line;
    format(line.text, line.result);
    return line;
}

TEST(ClassificationLines, UdcNumbersOfEveryOccurrence) {
    const Text record = RecordBuilder()
                            .Field("675", u"  ", {{'a', u"821.161.1"}, {'a', u"-3"}})
                            .Field("675", u"  ", {{'v', u"4"}})
                            .Field("675", u"  ", {{'a', u"94(47)"}, {'b', u"ignored"}})
                            .BuildText();
    // Repeated $a of one field are joined with nothing between them, so "821.161.1" and "-3" give
    // "821.161.1-3". The field with only $v gives no number and no " + " either, and the $b of the
    // third is not printed.
    const Line line = RunLine([&](Text& out, int& r) { FormatUdcNumbers(record, out, r); });
    EXPECT_EQ(line.text, u"821.161.1-3 + 94(47)");
    EXPECT_EQ(line.result, kAreaProduced);

    // With no 675 in the record the formatter must not even clear its output; a caller can only
    // tell this from an empty line by the result code.
    const Text none = RecordBuilder().Control("001", u"x").BuildText();
    const Line absent = RunLine([&](Text& out, int& r) { FormatUdcNumbers(none, out, r); });
    EXPECT_EQ(absent.text, u"untouched");
    EXPECT_EQ(absent.result, kAreaAbsent);
}

// One record with a 686 of each kind; each line picks its own.
class Field686Test : public ::testing::Test {
  protected:
    // The fields differ in one point at a time. Blanks around $2 are dropped but its case counts,
    // so "RUGASNTI" is not chosen. A "rubbk" field without $v goes by the first character of its
    // number, one with a filled $v goes to that edition, and one whose $v holds only blanks goes
    // to no line at all.
    const Text record_ =
        RecordBuilder()
            .Field("686", u"  ", {{'a', u"20.01"}, {'2', u"  rugasnti "}})
            .Field("686", u"  ", {{'a', u"05.00"}, {'2', u"RUGASNTI"}})
            .Field("686", u"  ", {{'a', u"Ш5"}, {'b', u"1"}, {'b', u"2"}, {'2', u"rubbk"}})
            .Field("686", u"  ", {{'a', u"63.3"}, {'2', u"rubbk"}})
            .Field("686", u"  ", {{'a', u"Ч4"}, {'v', u"LBC/A "}, {'2', u"rubbk"}})
            .Field("686", u"  ", {{'a', u"Т1"}, {'v', u"  "}, {'2', u"rubbk"}})
            .Field("686", u"  ", {{'b', u"Only b"}, {'2', u"rubbk"}})
            .Field("686", u"  ", {{'2', u"rubbk"}})
            .Field("686", u"  ", {{'a', u"01.040"}, {'2', u"oks"}})
            .Field("686", u"  ", {{'a', u"7"}, {'v', u"LBC/M"}, {'2', u"rubbk"}})
            .BuildText();
};

// In the letter-first line "Ш5 : 1 : 2 + Only b", $b follows " : " and occurrences are joined by "
// + ". A field with $b alone still has a number, starting here with a letter; the field with only
// $2 adds neither number nor separator.
TEST_F(Field686Test, EachLineChoosesItsOccurrences) {
    struct Case {
        const char* what;
        std::function<void(const Text&, Text&, int&)> format;
        Text expected;
    };
    // The edition formatter takes the edition code between output and result, so it is wrapped in
    // a lambda to fit the shape of the others. An edition that matches no field, or an empty
    // edition code, gives an empty line.
    const Case cases[] = {
        {"GRNTI, $2 trimmed, exact case", FormatGrntiNumbers, u"20.01"},
        {"LBC letter first", FormatLbcNumbersLetterFirst, u"Ш5 : 1 : 2 + Only b"},
        {"LBC digit first", FormatLbcNumbersDigitFirst, u"63.3"},
        {"LBC/A edition, $v trimmed",
         [](const Text& rec, Text& out, int& r) {
             FormatLbcNumbersOfEdition(rec, out, u"LBC/A", r);
         },
         u"Ч4"},
        {"LBC/M edition",
         [](const Text& rec, Text& out, int& r) {
             FormatLbcNumbersOfEdition(rec, out, u"LBC/M", r);
         },
         u"7"},
        {"an edition no field has",
         [](const Text& rec, Text& out, int& r) {
             FormatLbcNumbersOfEdition(rec, out, u"LBC/SL", r);
         },
         u""},
        {"an empty edition code chooses nothing",
         [](const Text& rec, Text& out, int& r) { FormatLbcNumbersOfEdition(rec, out, u"", r); },
         u""},
        {"standards classification", FormatOksNumbers, u"01.040"},
    };
    for (const Case& c : cases) {
        const Line line = RunLine([&](Text& out, int& r) { c.format(record_, out, r); });
        EXPECT_EQ(line.text, c.expected) << c.what;
        // The record has 686 fields, so the result is kAreaProduced even for the rows that expect
        // empty text.
        EXPECT_EQ(line.result, kAreaProduced) << c.what;
    }
}

// The card's lines from one walk are what each line's own walk gives, also where an
// empty occurrence ends the walk and where a record has no 675 or no 686.
TEST_F(Field686Test, OneWalkGivesEveryLineAsItsOwnWalk) {
    // Builds the expected lines with one formatter call per line: 0 is the UDC line, 1 GRNTI, 2
    // and 3 the letter-first and digit-first LBC lines, and from 4 on the editions in the order of
    // kCardLbcEditions. A change in the order of the card's lines must be repeated here.
    const auto ownWalks = [](const Text& record) {
        std::array<Text, kCardClassificationLineCount> lines;
        const auto take = [&](size_t k, const std::function<void(Text&, int&)>& format) {
            int result = kAreaAbsent;
            format(lines[k], result);
            // The joint walk returns only texts, without result codes, so an absent line has to be
            // compared as an empty one.
            if (result != kAreaProduced) {
                lines[k].clear();
            }
        };
        take(0, [&](Text& t, int& r) { FormatUdcNumbers(record, t, r); });
        take(1, [&](Text& t, int& r) { FormatGrntiNumbers(record, t, r); });
        take(2, [&](Text& t, int& r) { FormatLbcNumbersLetterFirst(record, t, r); });
        take(3, [&](Text& t, int& r) { FormatLbcNumbersDigitFirst(record, t, r); });
        // The index 4 + e stays inside the array only while kCardClassificationLineCount is at
        // least four more than the number of editions.
        for (size_t e = 0; e < std::size(kCardLbcEditions); ++e) {
            take(4 + e, [&](Text& t, int& r) {
                FormatLbcNumbersOfEdition(record, t, kCardLbcEditions[e], r);
            });
        }
        return lines;
    };
    // The edition codes here partly contain one another (LBC/SL-A, LBC/SL, LBC/L), so a match on a
    // part of the code would put numbers on the wrong line. Also covered are blanks around a code,
    // two $v in one field, and an edition code on a field of another system.
    const Text editions =
        RecordBuilder()
            .Field("675", u"  ", {{'a', u"821"}})
            .Field("686", u"  ", {{'a', u"Ш1"}, {'v', u"LBC/SL-A"}, {'2', u"rubbk"}})
            .Field("686", u"  ", {{'a', u"Ш2"}, {'v', u"LBC/SL"}, {'2', u"rubbk"}})
            .Field("686", u"  ", {{'a', u"Ш3"}, {'v', u" LBC/L "}, {'2', u" rubbk"}})
            .Field("686", u"  ", {{'a', u"Ш4"}, {'v', u"LBC/L"}, {'2', u"rubbk"}})
            .Field("686", u"  ",
                   {{'a', u"Ш5"}, {'v', u"LBC/PL"}, {'v', u"LBC/RL"}, {'2', u"rubbk"}})
            .Field("686", u"  ", {{'a', u"1"}, {'2', u"rugasnti"}, {'v', u"LBC/A"}})
            .BuildText();
    // The empty 686 in the middle ends the walk, so "Ш2" behind it must not reach a line.
    const Text endedByEmpty = RecordBuilder()
                                  .Field("686", u"  ", {{'a', u"Ш1"}, {'2', u"rubbk"}})
                                  .Raw("686", u"")
                                  .Field("686", u"  ", {{'a', u"Ш2"}, {'2', u"rubbk"}})
                                  .BuildText();
    // Letter-first and digit-first numbers in turn, numbers that come out empty between
    // them (no $a or $b, or empty ones), and a 675 without a number between two with.
    const Text mixed = RecordBuilder()
                           .Field("675", u"  ", {{'a', u"821.161.1"}})
                           .Field("675", u"  ", {{'v', u"4"}})
                           .Field("675", u"  ", {{'a', u"82-3"}})
                           .Field("686", u"  ", {{'a', u"Ш5"}, {'2', u"rubbk"}})
                           .Field("686", u"  ", {{'a', u"84(2Рос=Рус)6"}, {'2', u"rubbk"}})
                           .Field("686", u"  ", {{'2', u"rubbk"}})
                           .Field("686", u"  ", {{'a', u""}, {'2', u"rubbk"}})
                           .Field("686", u"  ", {{'b', u"7"}, {'a', u"Ш6"}, {'2', u"rubbk"}})
                           .Field("686", u"  ", {{'a', u"1"}, {'b', u"Т3"}, {'2', u"rubbk"}})
                           .Field("686", u"  ", {{'2', u"rugasnti"}})
                           .Field("686", u"  ", {{'a', u"17.07"}, {'2', u"rugasnti"}})
                           .BuildText();
    // $2 and $v repeated or before the number, and fields the one walk hands back to the
    // searches: a marker standing as the code of the one before it (which the searches
    // still see as a marker), and more number parts than it keeps.
    const auto marked = [](Text field) {  // '|' stands for the subfield marker
        // Lets raw fields be written with a visible character, which malformed marker sequences
        // need. The field is taken by value because the replacement changes it before it is
        // returned.
        std::replace(field.begin(), field.end(), u'|', kSubfieldMarker);
        return field;
    };
    // The first $2 and the first $v decide: an empty $v ahead of "LBC/A" keeps "Ш1" on the
    // letter-first line, and "rugasnti" ahead of "rubbk" makes "17" a GRNTI number. The doubled
    // markers must not hide the $2 or $v that follows them, and the last field has nine number
    // parts.
    const Text unusual =
        RecordBuilder()
            .Field("686", u"  ", {{'v', u""}, {'2', u"rubbk"}, {'v', u"LBC/A"}, {'a', u"Ш1"}})
            .Field("686", u"  ", {{'2', u"rugasnti"}, {'2', u"rubbk"}, {'a', u"17"}})
            .Raw("686", marked(u"  ||2rubbk|aШ9|2rugasnti"))
            .Raw("686", marked(u"  ||vLBC/A|aШ7|2rubbk|bЛ"))
            .Raw("686", marked(u"  |a1|b2|a3|b4|a5|b6|a7|b8|a9|2rubbk"))
            .BuildText();
    const Text without = RecordBuilder().Control("001", u"x").BuildText();
    // Written into one storage in turn, as the cards do, each record's lines are its own.
    std::array<Text, kCardClassificationLineCount> kept;
    // The same storage receives the records one after another, so a line left over from the
    // previous record would show. "mixed" comes both before and after a record with fewer numbers,
    // and the record without 675 and 686 comes last, where the lines must all end up empty.
    for (const Text& record : {record_, editions, mixed, endedByEmpty, mixed, unusual, without}) {
        EXPECT_EQ(CardClassificationNumbers(record), ownWalks(record));
        CardClassificationNumbersInto(record, kept);
        EXPECT_EQ(kept, ownWalks(record));
    }
    // The middle 675 has only $v; skipping it must not leave a doubled " + ".
    EXPECT_EQ(CardClassificationNumbers(mixed)[0], u"821.161.1 + 82-3");
    EXPECT_EQ(CardClassificationNumbers(mixed)[2], u"Ш5");
    // A number is sorted by its first printed character, not by its $a: $b "7" followed by $a "Ш6"
    // gives "7Ш6" and lands here rather than on the letter-first line. A leading $b takes no " :
    // ", while in "1 : Т3" the $b follows text and does.
    EXPECT_EQ(CardClassificationNumbers(mixed)[3], u"84(2Рос=Рус)6 + 7Ш6 + 1 : Т3");
    // Index 10 is 4 + 6, the seventh entry of kCardLbcEditions. The numbers of LBC/SL-A and LBC/SL
    // stay out, and the blanks around " LBC/L " do not matter.
    EXPECT_EQ(CardClassificationNumbers(editions)[10], u"Ш3 + Ш4");  // LBC/L
    EXPECT_EQ(CardClassificationNumbers(endedByEmpty)[2], u"Ш1");
    const auto unusualLines = CardClassificationNumbers(unusual);
    EXPECT_EQ(unusualLines[1], u"17");
    EXPECT_EQ(unusualLines[2], u"Ш1 + Ш9");
    // $b takes " : " before it and $a nothing, so the parts 1 to 9 pair up as "1 : 23 : 45 : 67 :
    // 89". A part lost through the walk's limit would shorten this text.
    EXPECT_EQ(unusualLines[3], u"1 : 23 : 45 : 67 : 89");
    EXPECT_EQ(unusualLines[5], u"Ш7 : Л");  // LBC/A
}

// Separates the two empty-looking outcomes: a 686 of another system gives an empty line that
// counts as produced, while a record without 686 leaves the output as it was.
TEST(ClassificationLines, NoChosenOccurrenceGivesTheEmptyLine) {
    const Text record =
        RecordBuilder().Field("686", u"  ", {{'a', u"20.01"}, {'2', u"udc"}}).BuildText();
    const Line line = RunLine([&](Text& out, int& r) { FormatGrntiNumbers(record, out, r); });
    EXPECT_EQ(line.text, u"");
    EXPECT_EQ(line.result, kAreaProduced);
    const Text no686 = RecordBuilder().Field("675", u"  ", {{'a', u"1"}}).BuildText();
    const Line absent =
        RunLine([&](Text& out, int& r) { FormatLbcNumbersDigitFirst(no686, out, r); });
    EXPECT_EQ(absent.text, u"untouched");
    EXPECT_EQ(absent.result, kAreaAbsent);
}

// Gathers all outputs of one call, so that a table row can state text, both flags and result in a
// single comparison.
struct SystematicResult {
    Text text;
    int hasMain = -1;
    int hasSecond = -1;
    int result = -1;
    // Compares all four members; EXPECT_EQ on whole results depends on it.
    bool operator==(const SystematicResult&) const = default;
};

// The number to put first comes before the type in the formatter's parameters but after it here,
// where it defaults to 1. Both are int, so swapping them would compile without a complaint.
SystematicResult Systematic(const Text& record, int type, int nth = 1) {
    SystematicResult r;
    r.text = u"untouched";
    FormatSystematicIndexes(record, r.text, nth, type, r.hasMain, r.hasSecond, r.result);
    return r;
}

// Makes one 689 per pair, in the given order: the pair's character is the first indicator, the
// second is blank, and the text becomes $a.
Text With689(std::initializer_list<std::pair<char16_t, const char16_t*>> fields) {
    RecordBuilder builder;
    for (const auto& [indicator, number] : fields) {
        builder.Field("689", Text{indicator, u' '}, {{'a', number}});
    }
    return builder.BuildText();
}

// Type 1 prints indicators 1 and 2, type 2 prints 1, 3 and 4, and a blank counts as 1. Type 3
// reads 986 instead of 689 and ignores the indicator.
TEST(SystematicIndexes, TypesIndicatorsAndFlags) {
    struct Case {
        const char* what;
        Text record;
        int type;
        SystematicResult expected;
    };
    // The flags are not a plain copy of what was printed: type 1 passes over an indicator 3 but
    // still sets hasSecond, whereas type 2 passes over an indicator 2 and leaves hasMain at 0. In
    // the last row an empty first number drops "B" too, yet both flags stay 1.
    const Case cases[] = {
        {"type 1, indicator 3", With689({{u'3', u"A"}}), 1, {u"", 0, 1, kAreaProduced}},
        {"type 2, indicator 3", With689({{u'3', u"A"}}), 2, {u"A", 0, 1, kAreaProduced}},
        {"type 1, indicator 2", With689({{u'2', u"A"}}), 1, {u"A", 1, 0, kAreaProduced}},
        {"type 2, indicator 2", With689({{u'2', u"A"}}), 2, {u"", 0, 0, kAreaProduced}},
        {"type 4 takes every qualifying one",
         With689({{u'2', u"A"}, {u'3', u"B"}}),
         4,
         {u"A + B", 1, 1, kAreaProduced}},
        {"indicator 0 is passed over by type 1",
         With689({{u'0', u"A"}}),
         1,
         {u"", 0, 0, kAreaProduced}},
        {"indicator 0 is passed over by type 4",
         With689({{u'0', u"A"}}),
         4,
         {u"", 0, 0, kAreaProduced}},
        {"a blank indicator counts as 1 (type 1)",
         With689({{u' ', u"A"}}),
         1,
         {u"A", 1, 1, kAreaProduced}},
        {"a blank indicator counts as 1 (type 2)",
         With689({{u' ', u"A"}}),
         2,
         {u"A", 1, 1, kAreaProduced}},
        {"indicator 4", With689({{u'4', u"A"}, {u'1', u"B"}}), 2, {u"A + B", 1, 1, kAreaProduced}},
        {"type 3 without 986, even with 689",
         With689({{u'1', u"A"}}),
         3,
         {u"untouched", 0, 0, kAreaAbsent}},
        {"type 3 reads 986",
         RecordBuilder()
             .Field("986", u"  ", {{'a', u"X"}, {'b', u"y"}})
             .Field("986", u"  ", {{'a', u"Z"}})
             .BuildText(),
         3,
         {u"X : y + Z", 0, 1, kAreaProduced}},
        {"no 689",
         RecordBuilder().Field("986", u"1 ", {{'a', u"X"}}).BuildText(),
         1,
         {u"untouched", 0, 0, kAreaAbsent}},
        {"an empty first number empties the line",
         With689({{u'1', u""}, {u'1', u"B"}}),
         1,
         {u"", 1, 1, kAreaProduced}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Systematic(c.record, c.type), c.expected) << c.what;
    }
}

// The chosen number moves to the front and the others keep their order, so 2 turns A, B, C into "B
// + A + C". With 4 there is no such number, and the line comes out empty instead of falling back
// to the first.
TEST(SystematicIndexes, NthNumberStandsFirst) {
    const Text record = With689({{u'1', u"A"}, {u'1', u"B"}, {u'1', u"C"}});
    EXPECT_EQ(Systematic(record, 1, 1).text, u"A + B + C");
    EXPECT_EQ(Systematic(record, 1, 2).text, u"B + A + C");
    EXPECT_EQ(Systematic(record, 1, 4).text, u"");  // no first number
}

// These formatters get the text of one field, starting with its two indicators. They look up no
// tag, so a field without a usable number is still produced and simply gives empty text.
TEST(ClassificationFromField, ClassNumbers) {
    const auto udc = [](const Text& field) {
        Line line;
        FormatUdcNumberFromField(field, line.text, line.result);
        return line;
    };
    EXPECT_EQ(udc(u"  " + Subfields({{'a', u"821"}, {'a', u".161"}})).text, u"821.161");
    const Line noA = udc(u"  " + Subfields({{'b', u"x"}}));
    EXPECT_EQ(noA.text, u"");
    EXPECT_EQ(noA.result, kAreaProduced);

    struct Case {
        const char* what;
        Text field;
        Text letterFirst, digitFirst, editionA, grnti;
    };
    const Case cases[] = {
        {"LBC letter first, $a : $b",
         u"  " + Subfields({{'a', u"Ш5"}, {'b', u"2"}, {'2', u"rubbk"}}), u"Ш5 : 2", u"", u"", u""},
        {"LBC digit first", u"  " + Subfields({{'a', u"63"}, {'2', u" rubbk "}}), u"", u"63", u"",
         u""},
        {"a $v of blanks", u"  " + Subfields({{'a', u"Ш5"}, {'v', u"  "}, {'2', u"rubbk"}}), u"",
         u"", u"", u""},
        {"edition", u"  " + Subfields({{'a', u"Ш5"}, {'v', u" LBC/A"}, {'2', u"rubbk"}}), u"", u"",
         u"Ш5", u""},
        {"GRNTI", u"  " + Subfields({{'a', u"20.01"}, {'2', u"rugasnti"}}), u"", u"", u"",
         u"20.01"},
        {"no system code", u"  " + Subfields({{'a', u"Ш5"}}), u"", u"", u"", u""},
        {"no subfield used", u"  " + Subfields({{'c', u"x"}, {'2', u"rubbk"}}), u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        Line line;
        // One Line serves all four calls, so each must replace what the one before it wrote. For
        // the first row the digit-first call has to clear "Ш5 : 2".
        line.text = u"old";
        FormatLbcNumberLetterFirstFromField(c.field, line.text, line.result);
        EXPECT_EQ(line.text, c.letterFirst) << c.what;
        EXPECT_EQ(line.result, kAreaProduced) << c.what;
        FormatLbcNumberDigitFirstFromField(c.field, line.text, line.result);
        EXPECT_EQ(line.text, c.digitFirst) << c.what;
        FormatLbcNumberOfEditionFromField(c.field, line.text, u"LBC/A", line.result);
        EXPECT_EQ(line.text, c.editionA) << c.what;
        FormatGrntiNumberFromField(c.field, line.text, line.result);
        EXPECT_EQ(line.text, c.grnti) << c.what;
    }
    // The field text may be the output.
    Text inPlace = u"  " + Subfields({{'a', u"20.01"}, {'b', u"x"}, {'2', u"rugasnti"}});
    int result = -1;
    // Field and output are the same object here. The $2 that decides the choice stands behind the
    // numbers, so clearing or writing the output before the field is fully read would lose it.
    FormatGrntiNumberFromField(inPlace, inPlace, result);
    EXPECT_EQ(inPlace, u"20.01 : x");
}

// A shelf mark is the department $b, a blank, the call number, then "/" and the copy designation.
// The blank appears only after a department, but the slash comes with the copy even when nothing
// precedes it, as in "/L".
TEST(ClassificationFromField, ShelfMarks) {
    struct Case {
        const char* what;
        bool is899;
        Text field;
        Text expected;
    };
    // In 852 a $j wins over $g; repeated $j are joined ("J" and "2" give "J2"), while only the
    // first $g or $l is used. In 899 the copy comes from $m, not $l, and an empty $h lets the
    // following $c supply the number.
    const Case cases[] = {
        {"852: department, $j, first $l", false,
         u"  " + Subfields({{'b', u"ОФ"}, {'g', u"G1"}, {'j', u"J1"}, {'l', u"L1"}, {'l', u"L2"}}),
         u"ОФ J1/L1"},
        {"852: $g without $j", false, u"  " + Subfields({{'b', u"ОФ"}, {'g', u"G1"}, {'g', u"G2"}}),
         u"ОФ G1"},
        {"852: no department, no blank", false, u"  " + Subfields({{'j', u"J"}, {'j', u"2"}}),
         u"J2"},
        {"852 ignores $a, $i, $k and hidden codes", false,
         u"  " + Subfields({{'a', u"OTHER"}, {'b', u"Ж1"}, {'i', u"I"}, {'k', u"K"}}), u"Ж1"},
        {"899: $m before $i is the copy", true,
         u"  " + Subfields({{'b', u"ОФ"}, {'j', u"J"}, {'m', u"M"}, {'i', u"I"}}), u"ОФ J/M"},
        {"899: only $k and $c", true, u"  " + Subfields({{'k', u"K"}, {'c', u"C"}}), u"K"},
        {"899: an empty $h does not count", true, u"  " + Subfields({{'h', u""}, {'c', u"C"}}),
         u"C"},
        {"899 ignores $g and $l", true, u"  " + Subfields({{'g', u"G"}, {'l', u"L"}}), u""},
        {"copy designation alone", false, u"  " + Subfields({{'l', u"L"}}), u"/L"},
        {"no subfield used", false, u"  " + Subfields({{'x', u"X"}}), u""},
    };
    for (const Case& c : cases) {
        Line line;
        // The two tags use different subfields for the same parts, so the row has to say which
        // builder reads it.
        if (c.is899) {
            BuildShelfMark899(c.field, line.text, line.result);
        } else {
            BuildShelfMark852(c.field, line.text, line.result);
        }
        EXPECT_EQ(line.text, c.expected) << c.what;
        EXPECT_EQ(line.result, kAreaProduced) << c.what;
    }
}

}  // namespace
}  // namespace vorlane
