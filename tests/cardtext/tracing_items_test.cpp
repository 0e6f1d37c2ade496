/*
 * Checks the entries of a card's tracing, which the Trace functions build from titles, series,
 * names, subjects and linked records. A call replaces the output text, sets a status of 0 when its
 * field is present and 2 when it is not, and gives the entries it builds Roman numerals. The
 * numerals come from the global g_tracingNumber, which runs on from one call to the next, so the
 * expected text depends on the order of calls within a test. The fixture resets this shared state
 * around each test, and tests set the number themselves where they need a known start.
 */
#include "cardtext/tracing_items.h"

#include <gtest/gtest.h>

#include "cardtext/card_text.h"
#include "cardtext/tracing.h"
#include "record/code_tables.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;

// The tracing functions keep their state in globals, so a test that did not use this fixture could
// start with the numerals or the author mode of an earlier one.
class TracingItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCardTextGlobals();
        ResetTracingGlobals();
        g_manyAuthorsMode = 0;
    }
    // Tests change these two globals themselves; clearing them here keeps the values from tests
    // outside this fixture that run later in the same program.
    void TearDown() override {
        g_manyAuthorsMode = 0;
        g_tracingNumber = 0;
    }
};

RecordBuilder WithLevel(char16_t level) {
    Text leader = u"     nam0 22      i 450 ";
    // Position 7 of the leader holds the level. The literal already has "m" there, and the other
    // positions stay the same, so records differ only in this character.
    leader[7] = level;
    RecordBuilder b;
    b.Leader(leader);
    return b;
}

Sub Name(TextView surname) {
    return {'a', Text(surname)};
}

// Marks a subject field as one to trace. In the 600 and 601 tests a field with another $2 or none
// gives no entry, and the code matches in capitals too.
const Sub kKvru{'2', u"kvru"};

TEST_F(TracingItemTest, AbsentFieldLeavesTheOutputAndTheNumberAlone) {
    const Text rec = RecordBuilder().Field("300", u"  ", {{'a', u"x"}}).BuildText();
    // Starts at a value other than kTrace464None, so the check at the end proves that the call for
    // the 464 set it.
    Trace464Kind kind = kTrace464Title;
    // The functions differ in their parameters; the lambdas bring them to one form so that a
    // single loop can hold them all to the same rule.
    const std::function<void(Text&, int&)> calls[] = {
        [&](Text& o, int& s) { TraceTitle(rec, o, 0, s); },
        [&](Text& o, int& s) { TraceSeries(rec, o, 0, s); },
        [&](Text& o, int& s) { TraceSet(rec, o, 0, s); },
        [&](Text& o, int& s) { TraceRelatedTitle(rec, u"517", o, 0, s); },
        [&](Text& o, int& s) { TraceNameEntry(rec, u"701", o, u'm', 0, s); },
        [&](Text& o, int& s) { TraceSubject600(rec, o, 0, s); },
        [&](Text& o, int& s) { TraceSubject601(rec, o, 0, s); },
        [&](Text& o, int& s) { TraceSubject602(rec, o, 0, s); },
        [&](Text& o, int& s) { TraceSubject604(rec, o, 0, s); },
        [&](Text& o, int& s) { TraceSubject605(rec, o, 0, s); },
        [&](Text& o, int& s) { TraceCorporateEntry(rec, u"711", o, 0, s); },
        [&](Text& o, int& s) { TraceIssuedWith(rec, o, 0, s); },
        [&](Text& o, int& s) { TraceAnalytics464(rec, o, kind, s); },
    };
    for (const auto& call : calls) {
        Text out = u"old";
        // Starts at 0, the status of a field that is present, so the expected 2 can only come from
        // the call.
        int status = 0;
        call(out, status);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(out, u"old");
    }
    EXPECT_EQ(g_tracingNumber, 0);
    EXPECT_EQ(kind, kTrace464None);
}

TEST_F(TracingItemTest, TitleOnlyUnderIndicator9) {
    const Text plain = RecordBuilder().Field("200", u"1 ", {{'a', u"Т"}}).BuildText();
    const Text traced = RecordBuilder().Field("200", u"9 ", {{'a', u"Т"}}).BuildText();
    Text out = u"old";
    int status = 2;
    TraceTitle(plain, out, 0, status);
    // A 200 that is present but not marked for tracing gives status 0 and clears the text, whereas
    // an absent field gives 2 and leaves the text alone.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(g_tracingNumber, 0);
    TraceTitle(traced, out, 0, status);
    EXPECT_EQ(out, u"I. Загл. ");
    // The nonzero argument adds "(о.к.)" to the entry. The numeral is II because the previous call
    // took I, although that entry is no longer in the output.
    TraceTitle(traced, out, 1, status);
    EXPECT_EQ(out, u"II. Загл. (о.к.). ");
    EXPECT_EQ(g_tracingNumber, 2);
}

TEST_F(TracingItemTest, SeriesEntries) {
    // Indicator 9 marks a 225 for tracing, so the middle field gives nothing. The first has only
    // $v, and its " ; 5" stands after an empty title. In the last, the second $a, the $x and the
    // empty $e leave no trace.
    const Text rec = RecordBuilder()
                         .Field("225", u"9 ", {{'v', u"5"}})
                         .Field("225", u"1 ", {{'a', u"Не трассируется"}})
                         .Field("225", u"9 ",
                                {{'a', u"Серия"},
                                 {'e', u"подсерия"},
                                 {'i', u"Часть"},
                                 {'v', u"3"},
                                 {'a', u"второе"},
                                 {'x', u"1234"},
                                 {'e', u""}})
                         .BuildText();
    Text out;
    int status = 2;
    // The 3 counts fields, not entries: the third 225 gets "(о.к.)" though it is only the second
    // entry.
    TraceSeries(rec, out, 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              u"I.  ; 5. (Загл.сер.). "
              u"II. Серия : подсерия. Часть ; 3. (Загл.сер.). (о.к.). ");
}

TEST_F(TracingItemTest, SetEntries) {
    // Of the four 461 fields two give entries. The first has indicator 9 in its 200 but also an
    // embedded 001, and is passed over; the second has indicator 1. The third puts the name from
    // its 700 before the title. The last has no $a, so the stop before its $i comes straight after
    // the numeral: "II. . Часть.".
    const Text rec =
        RecordBuilder()
            .Field("461", u" 0",
                   {Embedded("001", u"RU\\set"), Embedded("200", u"9 ", {{'a', u"Связанный"}})})
            .Field("461", u" 0", {Embedded("200", u"1 ", {{'a', u"Не серия"}})})
            .Field("461", u" 0",
                   {Embedded("200", u"9 ", {{'a', u"Собрание"}, {'v', u"2"}}),
                    Embedded("700", u" 0", {Name(u"Толстой")})})
            .Field("461", u" 0", {Embedded("200", u"9 ", {{'i', u"Часть"}})})
            .BuildText();
    Text out;
    int status = 2;
    TraceSet(rec, out, 4, status);
    EXPECT_EQ(out,
              u"I. Толстой. Собрание ; 2. (Загл.сер.). "
              u"II. . Часть. (Загл.сер.). (о.к.). ");
}

TEST_F(TracingItemTest, RelatedTitleDropsTheTitleProperAndTakesNoNumeral) {
    // The first 517 differs from the 200 only in its fourth word, and is still dropped as a repeat
    // of the title proper. The numeral is taken only by an entry that is written, so the second
    // 517 becomes I. Its own final stop is not doubled.
    const Text rec = RecordBuilder()
                         .Field("200", u"1 ", {{'a', u"Один два три четыре"}})
                         .Field("517", u"1 ", {{'a', u"Один два три пять"}})
                         .Field("517", u"1 ", {{'a', u"Другое заглавие."}})
                         .BuildText();
    Text out;
    int status = 2;
    TraceRelatedTitle(rec, u"517", out, 0, status);
    EXPECT_EQ(out, u"I. Другое заглавие. ");
    EXPECT_EQ(g_tracingNumber, 1);
    // Later in a tracing the entry stands apart from the one before it.
    TraceRelatedTitle(rec, u"517", out, 2, status);
    EXPECT_EQ(out, u" II. Другое заглавие. (о.к.). ");
}

TEST_F(TracingItemTest, RelatedTitleWalkAndLinks) {
    // The last three digits of $6 name the linked field. A title linked to a name field, as
    // "a01701", is left out here, because the entry for that name shows it. The link value alone
    // decides this, since the record has no 701. A link to another title, "a01510", does not
    // matter.
    const Text rec = RecordBuilder()
                         .Field("510", u"0 ", {{'a', u"Первое"}})
                         .Field("510", u"1 ", {{'a', u"Второе"}})
                         .Field("500", u"10", {{'6', u"a01701"}, {'a', u"При имени"}})
                         .Field("500", u"10", {{'6', u"a01510"}, {'a', u"Связанное"}})
                         .Field("500", u"10", {{'a', u"Свободное"}})
                         .Field("500", u"11", {{'a', u"Конец"}})
                         .Field("500", u"10", {{'a', u"После конца"}})
                         .Field("512", u"1 ", {{'6', u"a01701"}, {'a', u"Пропуск"}})
                         .Field("512", u"1 ", {{'a', u"Обложка"}})
                         .BuildText();
    Text out = u"old";
    int status = 2;
    TraceRelatedTitle(rec, u"510", out, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, u"");  // the walk ends at the first field with other indicators
    // The walk takes the fields with indicators "10" and stops at "11", so the field after that is
    // not reached even though its indicators match again.
    TraceRelatedTitle(rec, u"500", out, 0, status);
    EXPECT_EQ(out, u"I. Связанное.  II. Свободное. ");
    TraceRelatedTitle(rec, u"512", out, 0, status);
    EXPECT_EQ(out, u" III. Обложка. (Загл.обл.). ");

    // A title that ends in an ellipsis keeps it whole; its stop is the ending's.
    const Text cover =
        RecordBuilder().Field("512", u"1 ", {{'a', u"Books in european languages..."}}).BuildText();
    // Starting again from 0 also removes the blank that stands before later entries.
    g_tracingNumber = 0;
    TraceRelatedTitle(cover, u"512", out, 0, status);
    EXPECT_EQ(out, u"I. Books in european languages... (Загл.обл.). ");
}

TEST_F(TracingItemTest, RelatedTitleSubfieldRules) {
    const struct {
        const char* what;
        // An initializer_list does not own its elements. They live as long as this table, so a row
        // must not be copied to a place that outlives it.
        std::initializer_list<Sub> subs;
        Text expected;
    } cases[] = {
        {"parts and names",
         {{'a', u"Т."}, {'b', u"b1."}, {'b', u"b2"}, {'h', u"h1"}, {'h', u"h2"}, {'i', u"i1"}},
         u"Т. b1; b2. h1; h2, i1"},
        {"part ending a sentence", {{'a', u"Т"}, {'h', u"Ч. 1?"}, {'i', u"Имя"}}, u"Т Ч. 1?, Имя"},
        {"name without part", {{'a', u"Т"}, {'i', u"Имя?"}}, u"Т Имя?"},
        {"colons and parentheses",
         {{'a', u"Т"}, {'e', u"e"}, {'l', u"l"}, {'k', u"k"}, {'m', u"m"}, {'s', u"s"}},
         u"Т: e: l (k) (m)(s)"},
        {"group closed by $v",
         {{'a', u"Т"}, {'n', u"n1"}, {'n', u"n2"}, {'v', u"v"}},
         u"Т (n1; n2) v"},
        {"group left open", {{'a', u"Т"}, {'n', u"n1"}}, u"Т (n1) "},
        {"$q outside a group", {{'a', u"Т"}, {'q', u"q"}}, u"Т. q"},
        {"$q keeps the group open",
         {{'a', u"Т"}, {'n', u"n"}, {'q', u"q"}, {'v', u"v"}},
         u"Т (n) q) v"},
        {"$v outside a group, other codes silent",
         {{'a', u"Т"}, {'v', u"v"}, {'z', u"z"}},
         u"Т. v"},
        {"only the first $a", {{'a', u"Т"}, {'a', u"второе"}}, u"Т"},
        {"a value of a stop alone", {{'a', u"Т"}, {'e', u"."}}, u"Т: "},
    };
    for (const auto& c : cases) {
        const Text rec = RecordBuilder().Field("540", u"1 ", c.subs).BuildText();
        // Without this the rows after the first would begin with a blank and a higher numeral.
        g_tracingNumber = 0;
        Text out;
        int status = 2;
        TraceRelatedTitle(rec, u"540", out, 0, status);
        // The ending is added whatever the value ends in, so the row "Т: " comes out as "I. Т: .
        // ".
        EXPECT_EQ(out, u"I. " + c.expected + u". ") << c.what;
    }
}

TEST_F(TracingItemTest, RelatedTitleWithNothingToShowTakesNoNumeral) {
    // The first 517 has no subfield that is printed, and an entry without text must not use up a
    // numeral.
    const Text rec = RecordBuilder()
                         .Field("200", u"1 ", {{'a', u"Заглавие"}})
                         .Field("517", u"1 ", {{'9', u"служебное"}})
                         .Field("517", u"1 ", {{'a', u"Вариант"}})
                         .BuildText();
    Text out;
    int status = 2;
    TraceRelatedTitle(rec, u"517", out, 0, status);
    EXPECT_EQ(out, u"I. Вариант. ");
}

TEST_F(TracingItemTest, NameEntriesOnePerFieldWithRelatorsAndMainCard) {
    // The code 340 in $4 is printed as "ред." after the name. A name ending in "!" takes no stop,
    // and the 2 marks the second field only.
    const Text rec = RecordBuilder()
                         .Field("702", u" 0", {Name(u"Иванов"), {'4', u"340"}})
                         .Field("702", u" 0", {Name(u"Петров!")})
                         .Field("702", u" 0", {Name(u"Сидоров")})
                         .BuildText();
    Text out;
    int status = 2;
    TraceNameEntry(rec, u"702", out, u'm', 2, status);
    EXPECT_EQ(out, u"I. Иванов, ред. II. Петров! (о.к.). III. Сидоров. ");
}

TEST_F(TracingItemTest, NameChains) {
    // The two digits after the letter in $6 are the link number. Neighbouring fields with the same
    // number share one entry and one numeral, so А and Б are joined while В with 02 starts anew. Д
    // also has 02 but is not joined to В, since Г stands between them.
    const Text rec = RecordBuilder()
                         .Field("701", u" 0", {Name(u"А"), {'6', u"a01701"}})
                         .Field("701", u" 0", {Name(u"Б"), {'6', u"a01701"}})
                         .Field("701", u" 0", {Name(u"В"), {'6', u"a02"}})
                         .Field("701", u" 0", {Name(u"Г")})
                         .Field("701", u" 0", {Name(u"Д"), {'6', u"a02"}})
                         .BuildText();
    Text out;
    int status = 2;
    TraceNameEntry(rec, u"701", out, u'm', 0, status);
    // A field without $6 ends the chain and has an entry of its own.
    EXPECT_EQ(out, u"I. А, Б. II. В. III. Г. IV. Д. ");
}

TEST_F(TracingItemTest, NameChainCarriesTheRelatorAndFindsTitles) {
    // Б has no $4 and takes the relator of А. Its second $6 leads to the 512 with the same link
    // number, whose title follows the names. The 461 has a 200 with indicator 9, and the entry
    // ends with the series mark as well.
    const Text rec = RecordBuilder()
                         .Field("461", u" 0", {Embedded("200", u"9 ", {{'a', u"Серия"}})})
                         .Field("702", u" 0", {Name(u"А"), {'4', u"340"}, {'6', u"a01"}})
                         .Field("702", u" 0", {Name(u"Б"), {'6', u"a01"}, {'6', u"a01512"}})
                         .Field("512", u"1 ", {{'6', u"a01702"}, {'a', u"Обложка"}})
                         .BuildText();
    Text out;
    int status = 2;
    // The 2 points at Б, the second field of the chain, and the one entry for the chain carries
    // the mark.
    TraceNameEntry(rec, u"702", out, u'm', 2, status);
    EXPECT_EQ(out, u"I. А, ред., Б, ред. Обложка. (Загл. обл.). (Загл.сер.). (о.к.). ");
}

TEST_F(TracingItemTest, NameTitleLinks) {
    // A link works in both directions: the 701 has "a01500", and the 500 with number 01 names 701
    // in return. The number 09 has no partner. Number 03 occurs twice, in the 500 embedded in the
    // 461 and in the record's own 500, so the expected text shows which is preferred.
    const Text rec = RecordBuilder()
                         .Field("461", u" 0",
                                {Embedded("200", u"1 ", {{'a', u"Набор"}}),
                                 Embedded("500", u"10", {{'6', u"a03721"}, {'a', u"Из набора"}})})
                         .Field("701", u" 0", {Name(u"Пушкин"), {'6', u"a01500"}})
                         .Field("701", u" 0", {Name(u"Без пары"), {'6', u"a09500"}})
                         .Field("721", u" 0", {Name(u"Имя"), {'6', u"a02512"}})
                         .Field("721", u" 0", {Name(u"В наборе"), {'6', u"a03500"}})
                         .Field("721", u" 0", {Name(u"К другому"), {'6', u"a04702"}})
                         .Field("721", u" 0", {Name(u"Последний")})
                         .Field("500", u"10", {{'6', u"a01701"}, {'a', u"Сказки"}})
                         .Field("500", u"10", {{'6', u"a03721"}, {'a', u"Не нужен"}})
                         .Field("512", u"1 ", {{'6', u"a02721"}, {'a', u"Обл"}})
                         .BuildText();
    Text out;
    int status = 2;
    TraceNameEntry(rec, u"701", out, u'm', 0, status);
    // A 701 is traced whether or not its title is found.
    EXPECT_EQ(out, u"I. Пушкин. Сказки. II. Без пары. ");
    // The number is not reset, so these entries go on from III.
    TraceNameEntry(rec, u"721", out, u'm', 0, status);
    // The titles of the 461 win over the record's own; a 721 linked to another name
    // field gives no entry and takes no numeral.
    EXPECT_EQ(out, u"III. Имя. Обл. (Загл. обл.). IV. В наборе. Из набора. V. Последний. ");
}

TEST_F(TracingItemTest, Name790LinkedTo790IsDropped) {
    // The first 790 has the same link number as the others, but its $6 names 790 itself, so it
    // stays out of the chain and the entry begins with Б.
    const Text rec = RecordBuilder()
                         .Field("790", u" 0", {Name(u"А"), {'6', u"a01790"}})
                         .Field("790", u" 0", {Name(u"Б"), {'6', u"a01"}})
                         .Field("790", u" 0", {Name(u"В"), {'6', u"a01"}})
                         .BuildText();
    Text out;
    int status = 2;
    TraceNameEntry(rec, u"790", out, u'm', 0, status);
    EXPECT_EQ(out, u"I. Б, В. ");
}

TEST_F(TracingItemTest, ManyAuthorsGiveOneEntryAndTheNumeralsAgain) {
    // Four 701 fields without $6, which would otherwise give four separate entries.
    const auto fourNames = [](char16_t level, TextView first) {
        return WithLevel(level)
            .Field("701", u" 0", {Name(first)})
            .Field("701", u" 0", {Name(u"Б")})
            .Field("701", u" 0", {Name(u"В")})
            .Field("701", u" 0", {Name(u"Г")})
            .BuildText();
    };
    // The ending follows the script of the first name: "et al." after Smith, "и др." after
    // Васильев. The first letters are written as escapes because some Cyrillic capitals look the
    // same as Latin ones in the source.
    const struct {
        char16_t level;
        Text first;
        int mainCard;
        Text expected;
    } cases[] = {
        {u'm', u"Smith", 0, u"III. Smith et al. "},
        {u'a', u"\u0412асильев", 0, u"III. \u0412асильев и др. "},
        {u'9', u"\u0410ндреев", 1, u"III. \u0410ндреев. (о.к.). "},
        {u'm', u"\u0401лкин", 0, u"III. \u0401лкин. "},
        {u'm', u"\u0411орисов", 0, u"III. \u0411орисов. "},
    };
    for (const auto& c : cases) {
        // Set again for each row, so that no row relies on the mode outlasting a call.
        g_manyAuthorsMode = 1;
        // Starting from 2, the single entry must be III and the number must end at 3. An
        // implementation that built four entries and then replaced them without giving back their
        // numerals would end at 6.
        g_tracingNumber = 2;
        Text out;
        int status = 2;
        TraceNameEntry(fourNames(c.level, c.first), u"701", out, c.level, c.mainCard, status);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(g_tracingNumber, 3);
    }
    // Other levels keep the entries as built.
    g_manyAuthorsMode = 1;
    g_tracingNumber = 0;
    Text out;
    int status = 2;
    TraceNameEntry(fourNames(u's', u"А"), u"701", out, u's', 0, status);
    EXPECT_EQ(out, u"I. А. II. Б. III. В. IV. Г. ");
    // The 702 entries are never replaced.
    g_tracingNumber = 0;
    const Text editors = WithLevel(u'm')
                             .Field("702", u" 0", {Name(u"А")})
                             .Field("702", u" 0", {Name(u"Б")})
                             .BuildText();
    TraceNameEntry(editors, u"702", out, u'm', 0, status);
    EXPECT_EQ(out, u"I. А. II. Б. ");
}

TEST_F(TracingItemTest, PersonSubjects) {
    // In a 600 the first indicator chooses the wording: 0 gives "о нем", 1 gives "о ней". The 602
    // and 605 use "о них". The second 602 has the code but no name and an empty $f, so it gives no
    // entry.
    const Text rec =
        RecordBuilder()
            .Field("600", u"0 ", {Name(u"Пушкин"), kKvru})
            .Field("600", u"1 ", {Name(u"Ахматова"), {'2', u"other"}})
            .Field("600", u"1 ", {Name(u"Цветаева"), {'2', u"KVRU"}})
            .Field("602", u"  ", {Name(u"Романовы"), {'f', u"1613-1917"}, kKvru})
            .Field("602", u"  ", {{'f', u""}, kKvru})
            .Field("605", u"  ", {{'a', u"Библия"}, {'k', u"1990"}, {'l', u"Л"}, kKvru})
            .BuildText();
    Text out;
    int status = 2;
    // The third 600 is the one marked, though it is the second entry, as the one before it has
    // another code in $2.
    TraceSubject600(rec, out, 3, status);
    EXPECT_EQ(out, u"I. Пушкин, о нем. II. Цветаева, о ней. (о.к.). ");
    TraceSubject602(rec, out, 0, status);
    EXPECT_EQ(out, u"III. Романовы( 1613-1917), о них. ");
    TraceSubject605(rec, out, 1, status);
    EXPECT_EQ(out, u"IV. Библия (1990) ; Л, о них. (о.к.). ");

    Text analytic = rec;
    // The leader stands at the start of the built text, so index 7 is the level. With level "a"
    // the subject fields are present but give no entries: status 0, empty text and no numerals
    // taken.
    analytic[7] = u'a';
    out = u"old";
    TraceSubject600(analytic, out, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, u"");
    TraceSubject602(analytic, out, 0, status);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(g_tracingNumber, 4);
}

TEST_F(TracingItemTest, CorporateSubjects601) {
    // Repeated $c values share one pair of parentheses, joined by "; ". The second field lacks the
    // code in $2 and the third has a relator but no name, so just one entry remains.
    const Text rec =
        RecordBuilder()
            .Field("601", u"02", {{'a', u"Театр"}, {'c', u"Москва"}, {'c', u"СССР"}, kKvru})
            .Field("601", u"02", {{'a', u"Чужой"}})
            .Field("601", u"02", {{'4', u"070"}, kKvru})
            .BuildText();
    Text out;
    int status = 2;
    TraceSubject601(rec, out, 0, status);
    EXPECT_EQ(out, u"I. Театр (Москва; СССР). ");
}

TEST_F(TracingItemTest, NameTitleSubjects604) {
    // Used in two of the fields below, once after names and once with no name at all.
    const Sub title500 = Embedded("500", u"10", {{'a', u"Онегин"}, kKvru});
    // A 700 followed by 701 fields is shortened to the first name and "и др.", while a 720 and a
    // 721 are both written out. The second 604 has no title with the code and is dropped. In the
    // third the code is on the first 501, yet the title printed is that of the last. Without names
    // the numeral is followed by two blanks.
    const Text rec =
        RecordBuilder()
            .Field("604", u"  ",
                   {Embedded("700", u" 0", {Name(u"Пушкин")}), Embedded("701", u" 0", {Name(u"Б")}),
                    Embedded("701", u" 0", {Name(u"В")}), title500})
            .Field("604", u"  ",
                   {Embedded("700", u" 0", {Name(u"Другой")}),
                    Embedded("500", u"10", {{'a', u"Не то"}})})
            .Field(
                "604", u"  ",
                {Embedded("720", u"  ", {Name(u"Род")}), Embedded("721", u"  ", {Name(u"Ветвь")}),
                 Embedded("501", u"10", {{'a', u"Первый"}, kKvru}),
                 Embedded("501", u"10", {{'a', u"Последний"}})})
            .Field("604", u"  ", {title500})
            .BuildText();
    Text out;
    int status = 2;
    TraceSubject604(rec, out, 3, status);
    EXPECT_EQ(out,
              u"I. Пушкин и др. Онегин. "
              u" II. Род., Ветвь. Последний. (о.к.). "
              u" III.  Онегин. ");
}

TEST_F(TracingItemTest, CorporateEntriesWithLinkedTitles) {
    // Both 510 fields with link number 01 follow the name in record order. The $d stands in
    // parentheses after the name. The second 711 has no name, so it takes no numeral.
    const Text rec = RecordBuilder()
                         .Field("711", u"02", {{'a', u"Съезд"}, {'d', u"5"}, {'6', u"a01510"}})
                         .Field("711", u"02", {{'4', u"070"}})
                         .Field("711", u"02", {{'a', u"Общество!"}, {'6', u"a02510"}})
                         .Field("510", u"1 ", {{'6', u"a01711"}, {'a', u"Труды."}})
                         .Field("510", u"1 ", {{'6', u"a01711"}, {'a', u"Речи"}})
                         .Field("510", u"1 ", {{'6', u"a02711"}, {'a', u"Отчет"}, {'e', u"рус."}})
                         .BuildText();
    Text out;
    int status = 2;
    // Again the field is counted, not the entry: the third 711 is marked as entry II.
    TraceCorporateEntry(rec, u"711", out, 3, status);
    // A title ending in a stop of its own takes no second one.
    EXPECT_EQ(out, u"I. Съезд (5). Труды. Речи. II. Общество! Отчет : рус. (о.к.). ");
}

TEST_F(TracingItemTest, IssuedWith) {
    // A title of more than three words is cut to three. The second 423 has neither an embedded 210
    // nor a 215, unlike its neighbours, and gives no entry; the third therefore becomes II.
    const Text rec = RecordBuilder()
                         .Field("423", u" 0",
                                {Embedded("700", u" 0", {Name(u"Автор")}),
                                 Embedded("200", u"1 ", {{'a', u"Один два три четыре"}}),
                                 Embedded("210", u"  ", {{'a', u"М."}})})
                         .Field("423", u" 0", {Embedded("200", u"1 ", {{'a', u"Без выходных"}})})
                         .Field("423", u" 0",
                                {Embedded("200", u"1 ", {{'a', u"Короткое"}}),
                                 Embedded("215", u"  ", {{'a', u"5 с."}})})
                         .BuildText();
    Text out;
    int status = 2;
    TraceIssuedWith(rec, out, 3, status);
    // A title cut short ends in the mark of omission, and the mark stands apart.
    EXPECT_EQ(out, u"I. Автор. Один два три... (ан.оп.). II. Короткое. (о.к.). (ан.оп.).");

    // A body whose name ends with the stop of an abbreviation keeps one stop.
    const Text law = RecordBuilder()
                         .Field("423", u" 0",
                                {Embedded("200", u"1 ", {{'a', u"Об исполнительном производстве"}}),
                                 Embedded("210", u"  ", {{'a', u"М."}, {'d', u"2002"}}),
                                 Embedded("500", u"11", {{'a', u"Законы"}}),
                                 Embedded("710", u"01", {{'a', u"Российская Федерация."}})})
                         .BuildText();
    // The entry takes the number after this one, hence II.
    g_tracingNumber = 1;
    TraceIssuedWith(law, out, 0, status);
    EXPECT_EQ(out, u"II. Российская Федерация. Законы. Об исполнительном производстве (ан.оп.).");

    // The "l" in the fifth position of the 105 makes the record a standard. Its 423 is then shown
    // by the number in the embedded 029, $c before $b, and the name in the 700 is not printed.
    Text standard = RecordBuilder()
                        .Field("105", u"  ", {{'a', u"yyyylz"}})
                        .Field("423", u" 0",
                               {Embedded("029", u"1 ", {{'b', u"12345"}, {'c', u"RU"}}),
                                Embedded("700", u" 0", {Name(u"Не нужен")})})
                        .BuildText();
    g_tracingNumber = 0;
    TraceIssuedWith(standard, out, 0, status);
    EXPECT_EQ(out, u"I. RU 12345. (ан.оп.).");
}

TEST_F(TracingItemTest, Pieces464) {
    // Pieces are lines indented by ten blanks, with a line break between them but none after the
    // last. The 200 with indicator 9 is taken, the one with indicator 1 is not. Only one kind is
    // returned for both pieces, and here it is that of the 509.
    const Text rec = RecordBuilder()
                         .Field("464", u" 0",
                                {Embedded("200", u"9 ", {{'a', u"Часть первая"}}),
                                 Embedded("509", u"00", {{'a', u"Единое"}})})
                         .Field("464", u" 0", {Embedded("200", u"1 ", {{'a', u"Не берется"}})})
                         .BuildText();
    Text out;
    int status = 2;
    Trace464Kind kind = kTrace464None;
    TraceAnalytics464(rec, out, kind, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(kind, kTrace464UniformTitle);
    EXPECT_EQ(out, u"          Часть первая.\r\n          Единое.");
    EXPECT_EQ(g_tracingNumber, 0);  // the pieces are not numbered

    // In a standard the 200 is taken under indicator 1 as well, which in the record above was
    // passed over. The output and the kind of the previous call are both replaced.
    const Text standard = RecordBuilder()
                              .Field("105", u"  ", {{'a', u"yyyyl"}})
                              .Field("464", u" 0", {Embedded("200", u"1 ", {{'a', u"Стандарт"}})})
                              .BuildText();
    TraceAnalytics464(standard, out, kind, status);
    EXPECT_EQ(kind, kTrace464Standard);
    EXPECT_EQ(out, u"          Стандарт.");
}

}  // namespace
}  // namespace vorlane
