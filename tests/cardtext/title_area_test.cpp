/*
 * Checks the title area made from field 200 of a record, in the full form and in the short form
 * that cuts titles after a number of words. A test builds a record with RecordBuilder, formats it
 * and compares the text, the first indicator and the result code. The Title and ShortTitle helpers
 * start these outputs at marker values, so a formatter that wrote nothing can be told from one
 * that wrote an empty area. AppendTitleArea is called directly, because its behaviour depends on
 * the text already in the output.
 */
#include "cardtext/title_area.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "cardtext/card_text.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

// A field text written with "$" for the subfield marker: "1 $aTitle$fAuthor".
Text F(const char16_t* text) {
    Text out(text);
    // Each "$" becomes a marker, so a field text with a dollar sign of its own cannot be written
    // this way.
    for (char16_t& c : out) {
        if (c == u'$') {
            c = testing::kSubfieldMark;
        }
    }
    return out;
}

Text RecordWith200(const char16_t* fieldText) {
    return RecordBuilder().Control("001", u"id").Raw("200", F(fieldText)).BuildText();
}

struct Outcome {
    // The markers differ from what a present field yields: an empty 200 gives empty text and
    // indicator 0, while an absent one must leave "untouched" and -7 standing.
    Text out = u"untouched";
    int ind1 = -7;
    int result = -1;
};

Outcome Title(const Text& record, const char16_t* skip = u"", const char16_t* plain = u"") {
    Outcome o;
    FormatTitleArea(record, skip, plain, o.out, o.ind1, o.result);
    return o;
}

Outcome ShortTitle(const Text& record, int words, const char16_t* skip = u"",
                   const char16_t* plain = u"") {
    Outcome o;
    FormatShortTitleArea(record, skip, plain, o.out, o.ind1, words, o.result);
    return o;
}

TEST(TitleAreaTest, SubfieldsSeparatorsAndEndMark) {
    // Codes in skip are left out of the area. Codes in plain are printed after a single blank in
    // place of their usual separator, which gives even a first title a leading blank.
    struct Case {
        const char* what;
        const char16_t* field;
        const char16_t* skip;
        const char16_t* plain;
        const char16_t* expected;
    };
    // A separator belongs to the subfield it precedes: " = " for $d, " : " for $e, " / " for $f, "
    // ; " for $g or a repeated $a. With first indicator 0 or blank the $a is not printed but the
    // next separator stays, so "0 $aЗаглавие$eроман" begins with " : роман". A $i follows a
    // printed $h after a comma; without one it follows the title after a stop.
    const Case cases[] = {
        {"title only", u"1 $aВойна и мир", u"", u"", u"Война и мир. "},
        {"title ending in ?", u"1 $aЧто делать?", u"", u"", u"Что делать? "},
        {"title ending in !", u"1 $aВперёд!", u"", u"", u"Вперёд! "},
        {"two titles", u"1 $aПовести$aРассказы", u"", u"", u"Повести ; Рассказы. "},
        {"all separators", u"1 $aЗаглавие$dParallel$eроман$fИ. Иванов$gпер. П. Петров", u"", u"",
         u"Заглавие = Parallel : роман / И. Иванов ; пер. П. Петров. "},
        {"not significant", u"0 $aЗаглавие$eроман$fИ. Иванов", u"", u"", u" : роман / И. Иванов. "},
        {"blank indicator", u"  $aЗаглавие$fИванов", u"", u"", u" / Иванов. "},
        {"indicator 9", u"9 $aЗаглавие", u"", u"", u"Заглавие. "},
        {"part and name", u"1 $aСобрание$hТ. 2$iСтихи", u"", u"", u"Собрание. Т. 2, Стихи. "},
        {"name without part", u"1 $aСобрание$iСтихи", u"", u"", u"Собрание. Стихи. "},
        // The stop of an abbreviation is the separator's: one stop stands, an ellipsis
        // stays whole, and a ".." of the data itself is printed as it stands.
        {"part after an abbreviation", u"1 $aКитап$fНуркин З.$h4нче җөзъ", u"", u"",
         u"Китап / Нуркин З. 4нче җөзъ. "},
        {"name after an abbreviation", u"1 $aСобрание соч.$iСтихи", u"", u"",
         u"Собрание соч. Стихи. "},
        {"part after an ellipsis", u"1 $aРассказы...$hТ. 2", u"", u"", u"Рассказы... Т. 2. "},
        {"two stops of the data", u"1 $aСборник$fд..н. Иванов", u"", u"",
         u"Сборник / д..н. Иванов. "},
        {"blanks before the end mark", u"1 $aО публикации ", u"", u"", u"О публикации. "},
        {"part first", u"0 $aЗаглавие$hТ. 2$iСтихи", u"", u"", u"Т. 2, Стихи. "},
        {"parallel first", u"1 $dParallel$aЗаглавие", u"", u"", u" = ParallelЗаглавие. "},
        {"empty first title", u"1 $a$aВторое", u"", u"", u"Второе. "},
        {"codes not in the area", u"1 $aЗаглавие$bтекст$cДругое$vС. 5$zrus", u"", u"",
         u"Заглавие. "},
        {"skip f", u"1 $aЗаглавие$eроман$fИванов", u"f", u"", u"Заглавие : роман. "},
        {"skip part keeps name after dot", u"1 $aЗаглавие$hТ. 2$iСтихи", u"h", u"",
         u"Заглавие. Стихи. "},
        {"plain a", u"1 $aЗаглавие$eроман", u"", u"a", u" Заглавие : роман. "},
        {"plain a twice", u"1 $aА$aБ", u"", u"a", u" А Б. "},
        {"plain d f", u"1 $aЗаглавие$dPar$fИванов$gПетров", u"", u"df",
         u"Заглавие Par Иванов ; Петров. "},
        {"plain h i", u"1 $aЗаглавие$hТ. 2$iСтихи", u"", u"hi", u"Заглавие Т. 2 Стихи. "},
        {"nothing printable", u"1 $bтекст$zrus", u"", u"", u""},
    };
    for (const Case& c : cases) {
        const Outcome o = Title(RecordWith200(c.field), c.skip, c.plain);
        // The result tells whether the field exists, not whether text came out: the row with
        // nothing printable also expects kAreaProduced.
        EXPECT_EQ(o.result, kAreaProduced) << c.what;
        EXPECT_EQ(o.out, Text(c.expected)) << c.what;
    }
}

TEST(TitleAreaTest, FirstIndicatorAsNumber) {
    // A digit gives its value; a blank or a letter gives 0.
    const std::pair<const char16_t*, int> cases[] = {
        {u"1 $aА", 1}, {u"0 $aА", 0}, {u"9 $aА", 9}, {u"  $aА", 0}, {u"x $aА", 0}};
    for (const auto& [field, expected] : cases) {
        const Outcome o = Title(RecordWith200(field));
        // The cast shows the indicator as a character code, so a failure for "9" reads 57.
        EXPECT_EQ(o.ind1, expected) << "indicator " << static_cast<int>(field[0]);
    }
    // An empty 200 is present: the area is empty, the indicator reads as 0.
    const Outcome empty = Title(RecordBuilder().Raw("200", u"").BuildText());
    EXPECT_EQ(empty.result, kAreaProduced);
    EXPECT_EQ(empty.out, u"");
    EXPECT_EQ(empty.ind1, 0);
}

TEST(TitleAreaTest, OnlyTheFirst200) {
    // A repeated 200 is not joined to the first, unlike a repeated $a within one field, which
    // would give "Первое ; Второе. ".
    const Text record =
        RecordBuilder().Raw("200", F(u"1 $aПервое")).Raw("200", F(u"1 $aВторое")).BuildText();
    EXPECT_EQ(Title(record).out, u"Первое. ");
}

TEST(TitleAreaTest, AbsentFieldLeavesOutputsUntouched) {
    const Text record =
        RecordBuilder().Control("001", u"id").Raw("210", F(u"  $aМосква")).BuildText();
    for (const Outcome& o : {Title(record), ShortTitle(record, 2)}) {
        EXPECT_EQ(o.result, kAreaAbsent);
        EXPECT_EQ(o.out, u"untouched");
        EXPECT_EQ(o.ind1, -7);
    }
}

// Written after a card's text, the area is what it is on its own: what stands before it
// ("Т. 1.", blanks, a dash) neither takes a separator's stop, nor loses its blanks to the
// end mark, nor counts as a printed part.
TEST(TitleAreaTest, AppendedAfterTextAsOnItsOwn) {
    const char16_t* const fields[] = {u"1 $aВойна и мир$fЛ. Толстой",
                                      u"1 $hЧ. 1$iГлава",
                                      u"1 $iГлава$hЧ. 2",
                                      u"0 $aСкрыто$iРаздел",
                                      u"1 $a   ",
                                      u"1 $h  ",
                                      u"1 $aА$h Б",
                                      u""};
    // These texts end in a stop, in blanks or in a dash, the endings that a separator or the end
    // mark could wrongly take for part of the area.
    const char16_t* const before[] = {u"", u"Т. 1.", u"Т. 1 : ", u"x  ", u"- "};
    for (size_t f = 0; f < std::size(fields); ++f) {
        const Text record = RecordWith200(fields[f]);
        // The area formatted alone supplies the expected text, so a new field row needs no
        // expected string.
        const Outcome alone = Title(record);
        for (size_t b = 0; b < std::size(before); ++b) {
            Text out = before[b];
            int ind1 = -7;
            EXPECT_EQ(AppendTitleArea(record, u"", u"", out, ind1), alone.result);
            // For "Т. 1." and the first field the output must be "Т. 1.Война и мир / Л. Толстой.
            // ": no blank is put between the two, the caller's text being kept as it is.
            EXPECT_EQ(out, Text(before[b]) + alone.out) << "field " << f << " after text " << b;
            EXPECT_EQ(ind1, alone.ind1);
        }
    }
    const Text without = RecordBuilder().Control("001", u"id").BuildText();
    Text out = u"Т. 1.";
    int ind1 = -7;
    EXPECT_EQ(AppendTitleArea(without, u"", u"", out, ind1), kAreaAbsent);
    EXPECT_EQ(out, u"Т. 1.");
    EXPECT_EQ(ind1, -7);
}

TEST(ShortTitleAreaTest, TitleProperCutAfterWords) {
    struct Case {
        const char* what;
        const char16_t* field;
        int words;
        const char16_t* plain;
        const char16_t* expected;
    };
    // A cut title ends in "..." and takes no further stop. The limit applies to each $a anew, so
    // "А Б В" and "Г Д Е" with limit 1 give "А... ; Г... ". A limit of 0 or less cuts nothing, and
    // a title of exactly the limit stays whole.
    const Case cases[] = {
        {"two of three words", u"1 $aВойна и мир", 2, u"", u"Война и... "},
        {"all three words", u"1 $aВойна и мир", 3, u"", u"Война и мир. "},
        {"one word", u"1 $aВойна и мир$fЛ. Толстой", 1, u"", u"Война... / Л. Толстой. "},
        {"no limit", u"1 $aВойна и мир", 0, u"", u"Война и мир. "},
        {"negative limit", u"1 $aВойна и мир", -1, u"", u"Война и мир. "},
        {"every title cut", u"1 $aА Б В$aГ Д Е", 1, u"", u"А... ; Г... "},
        {"leading blank keeps title", u"1 $a А Б", 1, u"", u" А Б. "},
        // The short form gives the first title no blank, even when "a" is plain.
        {"plain a", u"1 $aА Б В$aГ Д$eроман", 2, u"a", u"А Б... Г Д : роман. "},
        {"not significant", u"0 $aА Б В$eроман", 1, u"", u" : роман. "},
    };
    for (const Case& c : cases) {
        const Outcome o = ShortTitle(RecordWith200(c.field), c.words, u"", c.plain);
        EXPECT_EQ(o.result, kAreaProduced) << c.what;
        EXPECT_EQ(o.out, Text(c.expected)) << c.what;
    }
}

TEST(ShortTitleAreaTest, SkipCodesAsForTheFullArea) {
    const Text record =
        RecordWith200(u"1 $aНовый закон о печати$dNew law$eкомментарий$fсост. И. Иванов");
    // The title has four words, so limit 4 leaves it whole with an ordinary stop; the skipped
    // codes take their separators with them.
    const Outcome o = ShortTitle(record, 4, u"defghi");
    EXPECT_EQ(o.out, u"Новый закон о печати. ");
    EXPECT_EQ(o.ind1, 1);
    // Here $e is not skipped, so its " : " follows the mark of omission directly.
    EXPECT_EQ(ShortTitle(record, 2, u"dfg").out, u"Новый закон... : комментарий. ");
}

}  // namespace
}  // namespace vorlane
