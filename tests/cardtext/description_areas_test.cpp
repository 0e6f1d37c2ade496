/*
 * Checks the description areas a card takes from fields 205, 206, 210 and 215, with 904 and 905
 * added in the dates-first form. Small factories bind a formatter's extra arguments and return a
 * Formatter of one common shape, so a table of cases can run through Apply whichever area it
 * tests. The tables fix the punctuation; the later tests fix how an area behaves after existing
 * text, with its field missing, and after an empty occurrence. The expected strings include the
 * opening "- " and the closing blank, so a change in spacing shows as a failure.
 */
#include "cardtext/description_areas.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "cardtext/area_test_support.h"
#include "cardtext/card_text.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

using namespace testing::areas;

// The string lists the codes of subfields to leave out, so u"ab" drops both $a and $b. The lambda
// keeps only the pointer and may run after this function has returned, so pass a string literal or
// other text that lives long enough.
Formatter Edition(const char16_t* skip = u"") {
    return
        [skip](const Text& r, Text& out, int& result) { FormatEditionArea(r, skip, out, result); };
}
Formatter MathematicalData() {
    return
        [](const Text& r, Text& out, int& result) { FormatMathematicalDataArea(r, out, result); };
}
Formatter Publication(const char16_t* skip = u"") {
    return [skip](const Text& r, Text& out, int& result) {
        FormatPublicationArea(r, skip, out, result);
    };
}
// The mode comes first here because it has no default, although the formatter itself takes the
// skipped codes before it.
Formatter Physical(int cmMode, const char16_t* skip = u"") {
    return [skip, cmMode](const Text& r, Text& out, int& result) {
        FormatPhysicalDescriptionArea(r, skip, cmMode, out, result);
    };
}
Formatter DatesFirst() {
    return [](const Text& r, Text& out, int& result) {
        FormatPublicationAreaDatesFirst(r, out, result);
    };
}

struct Case {
    const char* what;
    Formatter format;
    Text record;
    const char16_t* expected;
};

// Requires kAreaProduced of each row, also where the expected text is empty: the field is there
// and merely prints nothing. A missing field cannot be tested through this helper.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Outcome o = Apply(c.format, c.record);
        EXPECT_EQ(o.result, kAreaProduced) << c.what;
        // Building a Text from the expected literal makes this a comparison of characters, not of
        // pointers.
        EXPECT_EQ(o.out, Text(c.expected)) << c.what;
    }
}

// A separator belongs to the subfield it precedes: with $a skipped, $b still brings its comma and
// gives "- , испр. ". The end mark adds only what is lacking, so "2-е изд." gets a blank and "Изд.
// 2" gets ". ". Each 205 opens with its own dash.
TEST(EditionAreaTest, Cases) {
    ExpectCases({
        {"statement only", Edition(), Record({{"205", u"  $a2-е изд."}}), u"- 2-е изд. "},
        {"all subfields", Edition(),
         Record(
             {{"205",
               u"  $a3-е изд.$bперераб. и доп.$d3rd ed.$fпод ред. И. Иванова$gс доп. П. Петрова"}}),
         u"- 3-е изд., перераб. и доп. = 3rd ed. / под ред. И. Иванова ; с доп. П. Петрова. "},
        {"only the first $a", Edition(), Record({{"205", u"  $aИзд. 2$aИзд. 3$bиспр"}}),
         u"- Изд. 2, испр. "},
        {"$a skipped", Edition(u"a"), Record({{"205", u"  $aИзд. 2$bиспр"}}), u"- , испр. "},
        {"$c and $e not printed", Edition(), Record({{"205", u"  $aИзд. 2$cтекст$eтекст"}}),
         u"- Изд. 2. "},
        {"two fields", Edition(), Record({{"205", u"  $aИзд. 2"}, {"205", u"  $aРепр. изд"}}),
         u"- Изд. 2. - Репр. изд. "},
        // The "- " goes with a statement or not at all.
        {"nothing but skipped subfields", Edition(u"ab"), Record({{"205", u"  $aИзд. 2$bиспр"}}),
         u""},
    });
}

// Unlike the edition area, several 206 fields share one dash: two scales give "- М 1:500. М
// 1:1000. ". A field without $a adds nothing, and if no field has one the dash is left out too.
TEST(MathematicalDataAreaTest, Cases) {
    ExpectCases({
        {"one scale", MathematicalData(), Record({{"206", u"  $aМасштаб 1:100 000"}}),
         u"- Масштаб 1:100 000. "},
        // Not the end mark: a final full stop still gets ". ".
        {"final full stop, not doubled", MathematicalData(), Record({{"206", u"  $aМ 1:500."}}),
         u"- М 1:500. "},
        {"no statement, no dash", MathematicalData(), Record({{"206", u"  $bпроекция"}}), u""},
        {"two fields, first $a each", MathematicalData(),
         Record({{"206", u"  $aМ 1:500$aлишнее$bпроекция"}, {"206", u"  $aМ 1:1000"}}),
         u"- М 1:500. М 1:1000. "},
    });
}

// A repeated place takes " ; ", a publisher " : " and the first date ", ", while a second date is
// joined directly, so "2001" and "-2003" read "2001-2003". $e, $f, $g and $h share one pair of
// parentheses. A field whose first indicator is 1 is passed over, and the dash goes before the
// first statement that is printed.
TEST(PublicationAreaTest, Cases) {
    ExpectCases({
        {"place, publisher, date and manufacture", Publication(),
         Record({{"210", u"  $aМосква$cНаука$d2001$eТула$gТип. 2$h2002"}}),
         u"- Москва : Наука, 2001 (Тула : Тип. 2, 2002). "},
        {"places and publishers", Publication(),
         Record({{"210", u"  $aМосква$cНаука$aСПб.$cПитер$d2001"}}),
         u"- Москва : Наука ; СПб. : Питер, 2001. "},
        {"no date", Publication(), Record({{"210", u"  $aМосква$cНаука"}}), u"- Москва : Наука. "},
        {"place ending with a full stop", Publication(), Record({{"210", u"  $aСПб."}}),
         u"- СПб. "},
        {"only a date", Publication(), Record({{"210", u"  $d2001"}}), u"- 2001. "},
        {"two dates run together", Publication(), Record({{"210", u"  $aМ.$d2001$d-2003"}}),
         u"- М., 2001-2003. "},
        {"$b", Publication(), Record({{"210", u"  $aМосква$bул. Ленина, 1$cНаука"}}),
         u"- Москва : ул. Ленина, 1 : Наука. "},
        {"manufacture without date", Publication(),
         Record({{"210", u"  $aМосква$d2001$eТула$fул. Мира$gТип. 2"}}),
         u"- Москва, 2001 (Тула, ул. Мира : Тип. 2). "},
        {"manufacture date alone", Publication(), Record({{"210", u"  $aМосква$h2002"}}),
         u"- Москва (2002). "},
        // The first manufacture subfield has no separator before it; the parentheses keep
        // their blank also without a place.
        {"manufacture starts with $g", Publication(), Record({{"210", u"  $gТип. 2$eТула"}}),
         u"-  (Тип. 2, Тула). "},
        {"skip publisher", Publication(u"c"), Record({{"210", u"  $aМосква$cНаука$d2001"}}),
         u"- Москва, 2001. "},
        {"indicator 1 left out, and its dash", Publication(),
         Record({{"210", u"1 $aМосква$cНаука"}}), u""},
        {"indicator 1 among others", Publication(),
         Record({{"210", u"1 $aМосква"}, {"210", u"  $aСПб.$d2001"}, {"210", u"  $aТула$d2002"}}),
         u"- СПб., 2001. Тула, 2002. "},
        // Each statement is punctuated on its own, never reaching into the dash.
        {"a place of blanks alone gives no statement", Publication(), Record({{"210", u"  $a  "}}),
         u""},
        {"a statement of blanks alone after another", Publication(),
         Record({{"210", u"  $aМ."}, {"210", u"  $a  "}}), u"- М. "},
        {"dates after a place of blanks", Publication(), Record({{"210", u"  $a $d2001"}}),
         u"-  , 2001. "},
    });
}

// In mode 1 a bare "21", "21 см" and "21см" all become "21 см.", while values in millimetres or
// degrees get no unit added. Between two fields the closing blank of the first meets the separator
// " ; ", which gives the two blanks in "21 см.  ; 1 атл. ".
TEST(PhysicalDescriptionAreaTest, Cases) {
    ExpectCases({
        {"extent, illustrations, dimensions, material", Physical(0),
         Record({{"215", u"  $a250 с.$cил.$d21 см$e1 CD-ROM"}}),
         u"- 250 с. : ил. ; 21 см + 1 CD-ROM. "},
        {"two extents run together", Physical(0), Record({{"215", u"  $aТ. 1$a, 250 с."}}),
         u"- Т. 1, 250 с. "},
        {"illustrations without extent", Physical(0), Record({{"215", u"  $cил.$d21 см"}}),
         u"- ил. ; 21 см. "},
        {"cm mode: digits only", Physical(1), Record({{"215", u"  $a250 с.$d21"}}),
         u"- 250 с. ; 21 см. "},
        // The unit is written one way, "21 см.", whether or not a blank stands before it.
        {"cm mode: unit written", Physical(1), Record({{"215", u"  $a250 с.$d21 см"}}),
         u"- 250 с. ; 21 см. "},
        {"cm mode: unit without blank", Physical(1), Record({{"215", u"  $d21см$e1 карта"}}),
         u"- 21 см. + 1 карта. "},
        // Dimensions that give their unit, or a format in degrees, take no " см.".
        {"cm mode: unit with its stop", Physical(1), Record({{"215", u"  $a250 с.$d20 см."}}),
         u"- 250 с. ; 20 см. "},
        {"cm mode: millimetres", Physical(1), Record({{"215", u"  $a1 рулон$d35 мм$e1 кн."}}),
         u"- 1 рулон ; 35 мм + 1 кн. "},
        {"cm mode: millimetres with a stop", Physical(1), Record({{"215", u"  $d35 мм."}}),
         u"- 35 мм. "},
        {"cm mode: a format in degrees", Physical(1), Record({{"215", u"  $a96 с.$d8°"}}),
         u"- 96 с. ; 8°. "},
        {"cm mode: degrees and a size", Physical(1), Record({{"215", u"  $d8° (20 см)"}}),
         u"- 8° (20 см). "},
        {"cm mode 0 leaves dimensions", Physical(0), Record({{"215", u"  $d21"}}), u"- 21. "},
        {"nothing but skipped subfields, no dash", Physical(0, u"a"),
         Record({{"215", u"  $a100 с."}}), u""},
        {"skip dimensions", Physical(1, u"d"), Record({{"215", u"  $a250 с.$d21"}}), u"- 250 с. "},
        {"two fields", Physical(1), Record({{"215", u"  $a250 с.$d21"}, {"215", u"  $a1 атл."}}),
         u"- 250 с. ; 21 см.  ; 1 атл. "},
        // Each description is punctuated on its own: the unit and the end mark never reach
        // into the dash or the description before it.
        {"cm mode: a unit alone after the dash", Physical(1), Record({{"215", u"  $dсм"}}),
         u"-  см. "},
        {"cm mode: a unit alone after another description", Physical(1),
         Record({{"215", u"  $a250 с."}, {"215", u"  $d см "}}), u"- 250 с.  ;  см. "},
        {"blanks alone give no description", Physical(0), Record({{"215", u"  $a   "}}), u""},
        {"blanks alone after another description keep the separator", Physical(0),
         Record({{"215", u"  $a1 атл."}, {"215", u"  $a  "}}), u"- 1 атл.  ; "},
        {"a field that prints nothing takes no separator", Physical(0, u"a"),
         Record({{"215", u"  $cил."}, {"215", u"  $a100 с."}, {"215", u"  $dд"}}), u"- ил.  ; д. "},
    });
}

// Written after a card's text, each area is what it is on its own: what stands before it
// (a dash, blanks, a stop) is neither taken for the area's own dash nor trimmed by its
// end marks or units.
TEST(DescriptionAreasTest, AppendedAfterTextAsOnTheirOwn) {
    // Couples two ways to the same area: one writes it into an output of its own, the other adds
    // it to existing text and returns the result code.
    struct Appended {
        Formatter alone;
        std::function<int(const Text&, Text&)> append;
    };
    const Appended publication{
        Publication(), [](const Text& r, Text& out) { return AppendPublicationArea(r, u"", out); }};
    // Both forms must be given the same mode and the same skipped codes, or the comparison below
    // would measure the arguments instead of the appending.
    const Appended physical{Physical(1), [](const Text& r, Text& out) {
                                return AppendPhysicalDescriptionArea(r, u"", 1, out);
                            }};
    // The records cover a normal area, a field passed over by its indicator, statements of blanks,
    // a unit alone and a missing tag. Each row only points to one of the two pairs above, which
    // must therefore outlive the table.
    const std::pair<const Appended*, Text> cases[] = {
        {&publication, Record({{"210", u"  $aМосква$cНаука$d2001$eТула"}})},
        {&publication, Record({{"210", u"1 $aМосква"}})},
        {&publication, Record({{"210", u"  $a  "}})},
        {&publication, Record({{"210", u"  $aМ."}, {"210", u"  $a  "}})},
        {&publication, Record({{"200", u"1 $aЗаглавие"}})},
        {&physical, Record({{"215", u"  $a250 с.$d21"}, {"215", u"  $a1 атл."}})},
        {&physical, Record({{"215", u"  $dсм"}})},
        {&physical, Record({{"215", u"  $a   "}})},
        {&physical, Record({{"215", u"  $a1 атл."}, {"215", u"  $a  "}})},
        {&physical, Record({{"200", u"1 $aЗаглавие"}})},
    };
    // Chosen so that a formatter looking back past its own start would go wrong: "- " resembles
    // the area's dash, "x  " ends in blanks that could be trimmed, and "21 см" ends in a unit that
    // could be rewritten. The empty text is the plain case.
    const char16_t* const before[] = {u"", u"Заглавие. ", u"- ", u"x  ", u"21 см"};
    for (size_t c = 0; c < std::size(cases); ++c) {
        const auto& [area, record] = cases[c];
        const Outcome alone = Apply(area->alone, record);
        for (size_t b = 0; b < std::size(before); ++b) {
            Text out = before[b];
            EXPECT_EQ(area->append(record, out), alone.result) << "case " << c;
            // For an absent field, alone.out still holds the text Apply put there beforehand, so
            // it must not enter the expected value. Appending then has to leave the earlier text
            // exactly as it stood.
            const Text expected =
                Text(before[b]) + (alone.result == kAreaProduced ? alone.out : u"");
            EXPECT_EQ(out, expected) << "case " << c << " after text " << b;
        }
    }
}

// This form has its own punctuation: the dates stand first behind a dash and are joined by "; ", a
// second dash opens the places, and the parenthesis follows the publisher without a blank. The
// first $a of 904 goes after each place, which turns "Москва" and "Тула" into "Москва, Россия;
// Тула, Россия"; the 905 text follows the publisher.
TEST(PublicationAreaDatesFirstTest, Cases) {
    ExpectCases({
        {"place, publisher, date", DatesFirst(), Record({{"210", u"  $aМосква$cНаука$d2001"}}),
         u"- 2001. - Москва : Наука. "},
        {"no date", DatesFirst(), Record({{"210", u"  $aМосква$cНаука"}}), u"- Москва : Наука. "},
        {"only dates", DatesFirst(), Record({{"210", u"  $d2001$d2002"}}), u"- 2001; 2002. "},
        {"places and manufacture", DatesFirst(),
         Record({{"210", u"  $aМосква$aСПб.$cНаука$eТула$gТип. 2$h2002"}}),
         u"- Москва; СПб. : Наука(Тула: Тип. 2, 2002). "},
        {"904 after every place, 905 after the part", DatesFirst(),
         Record({{"210", u"  $aМосква$aТула$cНаука$d2001"},
                 {"904", u"  $aРоссия$aлишнее"},
                 {"905", u"  $aдоп."}}),
         u"- 2001. - Москва, Россия; Тула, Россия : Наука, доп. "},
        {"indicator not looked at", DatesFirst(), Record({{"210", u"1 $aМосква"}}), u"- Москва. "},
        {"only the first 210", DatesFirst(), Record({{"210", u"  $aМосква"}, {"210", u"  $aТула"}}),
         u"- Москва. "},
        {"nothing printable", DatesFirst(), Record({{"210", u"  $zтекст"}}), u""},
    });
}

TEST(DescriptionAreasTest, AbsentFieldLeavesOutputUntouched) {
    // Every formatter looks for its own tag only.
    const Text record = Record({{"200", u"1 $aЗаглавие"}, {"904", u"  $aРоссия"}});
    // The 904 in the record matters for the dates-first form: it only adds to a 210 and must not
    // produce an area by itself.
    for (const Formatter& format :
         {Edition(), MathematicalData(), Publication(), Physical(1), DatesFirst()}) {
        const Outcome o = Apply(format, record);
        EXPECT_EQ(o.result, kAreaAbsent);
        EXPECT_EQ(o.out, u"untouched");
    }
}

// An empty occurrence ends the walk instead of being skipped, so a record with a gap shows just
// the fields before it. The first area stays as produced.
TEST(DescriptionAreasTest, WalkEndsAfterAnEmptyOccurrence) {
    // The third 205 stands after an empty one and is never read.
    const Text record = Record({{"205", u"  $aИзд. 2"}, {"205", u""}, {"205", u"  $aИзд. 3"}});
    EXPECT_EQ(Apply(Edition(), record).out, u"- Изд. 2. ");
    // Reading on would give "- М 1:500. М 1:1000. ", as two adjacent 206 fields do.
    const Text maps = Record({{"206", u"  $aМ 1:500"}, {"206", u""}, {"206", u"  $aМ 1:1000"}});
    EXPECT_EQ(Apply(MathematicalData(), maps).out, u"- М 1:500. ");
}

}  // namespace
}  // namespace vorlane
