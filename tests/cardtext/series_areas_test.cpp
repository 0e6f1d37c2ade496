/*
 * Checks the formatters that turn fields 225, 229 or 239, 540 and 541 of a record into areas of a
 * card. Small factories wrap each formatter, with its list of skipped codes where it takes one, in
 * the common Formatter signature. Apply runs a Formatter on a record and hands back the output and
 * the result, and ExpectCases does this for a whole table of areas that must be produced. Missing
 * fields are tested apart, because there the output has to keep the text it started with.
 */
#include "cardtext/series_areas.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "cardtext/area_test_support.h"
#include "cardtext/card_text.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

using namespace testing::areas;

// skip lists the subfield codes to leave out, so u"av" drops $a and $v. The lambda keeps only the
// pointer, so the text must outlive the Formatter, as a string literal does.
Formatter Series(const char16_t* skip = u"") {
    return
        [skip](const Text& r, Text& out, int& result) { FormatSeriesArea(r, skip, out, result); };
}
Formatter Field229() {
    return [](const Text& r, Text& out, int& result) { FormatField229(r, out, result); };
}
Formatter Additional(const char16_t* skip = u"") {
    return [skip](const Text& r, Text& out, int& result) {
        FormatAdditionalTitleArea(r, skip, out, result);
    };
}
Formatter Translated(const char16_t* skip = u"") {
    return [skip](const Text& r, Text& out, int& result) {
        FormatTranslatedTitleArea(r, skip, out, result);
    };
}

// expected is the complete output, including the closing stop and the trailing blank; what names
// the case when it fails.
struct Case {
    const char* what;
    Formatter format;
    Text record;
    const char16_t* expected;
};

// An empty expected text still needs kAreaProduced, which keeps a field that printed nothing apart
// from a missing one.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Outcome o = Apply(c.format, c.record);
        EXPECT_EQ(o.result, kAreaProduced) << c.what;
        EXPECT_EQ(o.out, Text(c.expected)) << c.what;
    }
}

// The separator before $i depends on what came earlier: ", " after a $h and ". " without one. The
// " ; " before $v is written even when the title is skipped, which gives "- ( ; 3). ".
TEST(SeriesAreaTest, Cases) {
    // The opening "- " and the closing ". " are written once for the area, while each occurrence
    // has its own parentheses: $v3 and $v7 in two fields give "- (Труды ; 3) (Наука ; 7). ". The
    // parentheses stay when nothing is left to put in them. An empty occurrence prints "()" and
    // stops the walk, so the "Наука" after it is not read.
    ExpectCases({
        {"title, number, ISSN", Series(), Record({{"225", u"1 $aБиблиотека поэта$v5$x0130-1234"}}),
         u"- (Библиотека поэта ; 5, ISSN 0130-1234). "},
        {"responsibility", Series(), Record({{"225", u"1 $aТруды$fМГУ"}}), u"- (Труды / МГУ). "},
        {"two responsibilities", Series(), Record({{"225", u"1 $aТруды$fМГУ$fФак. физики"}}),
         u"- (Труды / МГУ ; Фак. физики). "},
        {"parallel and other title", Series(),
         Record({{"225", u"1 $aТруды$dProceedings$eсб. ст."}}),
         u"- (Труды = Proceedings : сб. ст.). "},
        {"part and part name", Series(), Record({{"225", u"1 $aТруды$hСер. 2$iФизика"}}),
         u"- (Труды. Сер. 2, Физика). "},
        {"part name without part", Series(), Record({{"225", u"1 $aТруды$iФизика"}}),
         u"- (Труды. Физика). "},
        // The stop of an abbreviation is the separator's: one stop stands.
        {"part after an abbreviation", Series(), Record({{"225", u"1 $aТруды Ин-та физ.$hВып. 2"}}),
         u"- (Труды Ин-та физ. Вып. 2). "},
        {"part name after an abbreviation", Series(),
         Record({{"225", u"1 $aТруды Ин-та физ.$iОптика"}}), u"- (Труды Ин-та физ. Оптика). "},
        // A $h left out still makes $i a name of the part.
        {"skipped part", Series(u"h"), Record({{"225", u"1 $aТруды$hСер. 2$iФизика"}}),
         u"- (Труды, Физика). "},
        // The first $f, printed or not, makes the next one take " ; ".
        {"empty first responsibility", Series(), Record({{"225", u"1 $aТруды$f$fМГУ"}}),
         u"- (Труды ; МГУ). "},
        {"skip responsibility", Series(u"f"), Record({{"225", u"1 $aТруды$fМГУ$fФак.$v3"}}),
         u"- (Труды ; 3). "},
        {"only the first $a", Series(), Record({{"225", u"1 $aТруды$aЛишнее$v3"}}),
         u"- (Труды ; 3). "},
        {"title skipped", Series(u"a"), Record({{"225", u"1 $aТруды$v3"}}), u"- ( ; 3). "},
        {"all skipped", Series(u"av"), Record({{"225", u"1 $aТруды$v3"}}), u"- (). "},
        {"two series", Series(), Record({{"225", u"1 $aТруды$v3"}, {"225", u"1 $aНаука$v7"}}),
         u"- (Труды ; 3) (Наука ; 7). "},
        {"empty occurrence ends the walk", Series(),
         Record({{"225", u"1 $aТруды"}, {"225", u""}, {"225", u"1 $aНаука"}}), u"- (Труды) (). "},
    });
}

// Written after a card's text, the area is what it is on its own, statements and their
// separators included: the text before it is neither read nor changed.
TEST(SeriesAreaTest, AppendedAfterTextAsOnItsOwn) {
    // The records bring a merged stop, a skipped title, a first occurrence without $a, an empty
    // occurrence and no 225 at all.
    const std::pair<const char16_t*, Text> cases[] = {
        {u"", Record({{"225", u"1 $aТруды Ин-та физ.$hВып. 2$iОптика"}})},
        {u"a", Record({{"225", u"1 $aТруды$v3"}})},
        {u"", Record({{"225", u"1 $hСер. 2"}, {"225", u"1 $aНаука$v7"}})},
        {u"", Record({{"225", u""}})},
        {u"", Record({{"200", u"1 $aЗаглавие"}})},
    };
    for (const auto& [skip, record] : cases) {
        const Outcome alone = Apply(Series(skip), record);
        // The texts before end in a stop, a blank or an open parenthesis, or are empty, since
        // these are the endings a separator could react to.
        for (const char16_t* before : {u"", u"Заглавие.", u"Т. 1 ", u"- ("}) {
            Text out = before;
            EXPECT_EQ(AppendSeriesArea(record, skip, out), alone.result);
            // For an absent area alone.out still holds the placeholder "untouched", so nothing is
            // expected to be added.
            EXPECT_EQ(out, Text(before) + (alone.result == kAreaProduced ? alone.out : u""));
        }
    }
}

TEST(Field229Test, Cases) {
    // Field 239 counts when 229 is missing or empty, whatever their order in the record. A field
    // without $a is present all the same, so it gives an empty text with kAreaProduced.
    ExpectCases({
        {"three $a", Field229(), Record({{"229", u"  $aГОСТ 1$aГОСТ 2$aГОСТ 3"}}),
         u"ГОСТ 1 ; ГОСТ 2 ; ГОСТ 3. "},
        {"other codes ignored", Field229(), Record({{"229", u"  $bтекст$aГОСТ 1"}}), u"ГОСТ 1. "},
        {"239 without 229", Field229(), Record({{"239", u"  $aСНиП 2.01"}}), u"СНиП 2.01. "},
        {"229 wins over 239", Field229(), Record({{"239", u"  $aСНиП"}, {"229", u"  $aГОСТ"}}),
         u"ГОСТ. "},
        {"empty 229 gives 239", Field229(), Record({{"229", u""}, {"239", u"  $aСНиП"}}),
         u"СНиП. "},
        {"only the first", Field229(), Record({{"229", u"  $aГОСТ 1"}, {"229", u"  $aГОСТ 2"}}),
         u"ГОСТ 1. "},
        {"no $a", Field229(), Record({{"229", u"  $bтекст"}}), u""},
    });
    // An empty 229 and no 239: the field that counts is absent.
    const Outcome o = Apply(Field229(), Record({{"229", u""}}));
    EXPECT_EQ(o.result, kAreaAbsent);
    EXPECT_EQ(o.out, u"untouched");
}

TEST(TitleStatementAreasTest, Cases) {
    // Unlike a series, a statement with nothing printed adds nothing, not even a stop. After "Кто
    // виноват?" the closing is a blank alone, because the question mark already ends the sentence.
    ExpectCases({
        {"title, other title, part", Additional(), Record({{"540", u"1 $aЗаглавие$eроман$hЧ. 1"}}),
         u"Заглавие : роман. Ч. 1. "},
        {"part and name", Additional(), Record({{"540", u"1 $aЗаглавие$hЧ. 1$iНачало"}}),
         u"Заглавие. Ч. 1, Начало. "},
        {"name without part", Additional(), Record({{"540", u"1 $aЗаглавие$iНачало"}}),
         u"Заглавие. Начало. "},
        {"part after an abbreviation", Additional(), Record({{"540", u"1 $aСобр. соч.$hТ. 1"}}),
         u"Собр. соч. Т. 1. "},
        {"title skipped", Additional(u"a"), Record({{"540", u"1 $aЗаглавие$eроман"}}),
         u" : роман. "},
        {"skipped part keeps comma", Additional(u"h"), Record({{"540", u"1 $aЗ$hЧ. 1$iНачало"}}),
         u"З, Начало. "},
        {"only the first $a, other codes ignored", Additional(),
         Record({{"540", u"1 $aЗаглавие$aЛишнее$fИванов"}}), u"Заглавие. "},
        {"title ending in ?", Additional(), Record({{"540", u"1 $aКто виноват?"}}),
         u"Кто виноват? "},
        // Each statement is a sentence of its own.
        {"two fields", Additional(), Record({{"540", u"1 $aПервое"}, {"540", u"1 $aВторое?"}}),
         u"Первое. Второе? "},
        {"translated title", Translated(), Record({{"541", u"1 $aThe Title$eа novel"}}),
         u"The Title : а novel. "},
        {"translated reads 541 only", Translated(), Record({{"540", u"1 $aА"}, {"541", u"1 $aБ"}}),
         u"Б. "},
        {"nothing printed", Translated(u"a"), Record({{"541", u"1 $aБ"}}), u""},
    });
}

TEST(SeriesAreasTest, AbsentFieldLeavesOutputUntouched) {
    // None of the four formatters reads 200 or 410, so each finds its field missing.
    const Text record = Record({{"200", u"1 $aЗаглавие"}, {"410", u"  $aСерия"}});
    for (const Formatter& format : {Series(), Field229(), Additional(), Translated()}) {
        const Outcome o = Apply(format, record);
        EXPECT_EQ(o.result, kAreaAbsent);
        EXPECT_EQ(o.out, u"untouched");
    }
}

}  // namespace
}  // namespace vorlane
