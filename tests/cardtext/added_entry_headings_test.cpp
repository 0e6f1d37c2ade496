/*
 * Builds small records in memory, runs the added entry heading formatters on them and compares the
 * exact text they write, separators and closing stops included. A formatter gets the record's
 * text, an output text and an occurrence that counts from 1. Where a test must tell an emptied
 * output from an untouched one, it presets the output to "old": an empty result was written by the
 * call, while "old" means that the call wrote nothing. The fixture resets the card text globals
 * before each test, so that values set during one test do not reach the next.
 */
#include "cardtext/added_entry_headings.h"

#include <gtest/gtest.h>

#include <functional>

#include "record/code_tables.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;

class AddedEntryHeadingTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCardTextGlobals(); }
};

// Returns the builder, not the finished text, so that a test can go on adding fields to a record
// whose level it has chosen.
RecordBuilder WithLevel(char16_t level) {
    Text leader = u"     nam0 22      i 450 ";
    // Index 7 is the "m" of "nam0"; replacing one character in place keeps the leader at its 24
    // characters.
    leader[7] = level;
    RecordBuilder b;
    b.Leader(leader);
    return b;
}

// A name with $a alone: whatever else an expected heading holds (commas, stops, marks, relators)
// was added by the formatter.
Sub Name(TextView surname) {
    return {'a', Text(surname)};
}

// The first character of a link is skipped, the next two are the number and the three after them
// the tag: "a01701" gives "01" and "701". A part that is not there in full comes out empty, so
// "a0" has no number, and text after the sixth character is ignored.
TEST_F(AddedEntryHeadingTest, InterfieldLinkParts) {
    const struct {
        Text value;
        Text number;
        Text tag;
    } cases[] = {
        {u"a01701", u"01", u"701"},
        {u"a01", u"01", u""},
        {u"a0170", u"01", u""},  // a linked tag cut short is no tag
        {u"a0", u"", u""},
        {u"", u"", u""},
        {u"a01512extra", u"01", u"512"},
    };
    for (const auto& c : cases) {
        const InterfieldLink link = ParseInterfieldLink(c.value);
        // The message narrows each char16_t to a char, which is readable because the values are
        // ASCII.
        EXPECT_EQ(link.number, c.number) << std::string(c.value.begin(), c.value.end());
        EXPECT_EQ(link.tag, c.tag);
    }
}

TEST_F(AddedEntryHeadingTest, CoAuthorMarkByFirstCharacter) {
    // The script of the first letter picks the mark. The Cyrillic cases stand at the edges: U+0412
    // and U+044F get " и др", while U+0410 and U+0411 just before them, and U+0401 and U+0451 on
    // either side, get nothing, as do a digit and an empty name. The mark has no closing stop; a
    // heading that needs one adds it.
    EXPECT_EQ(CoAuthorMark(u"Smith"), u" et al");
    EXPECT_EQ(CoAuthorMark(u"zeta"), u" et al");
    EXPECT_EQ(CoAuthorMark(u"\u0412асильев"), u" и др");
    EXPECT_EQ(CoAuthorMark(u"\u044Fков"), u" и др");
    EXPECT_EQ(CoAuthorMark(u"\u0410ндреев"), u"");
    EXPECT_EQ(CoAuthorMark(u"\u0411орисов"), u"");
    EXPECT_EQ(CoAuthorMark(u"\u0401лкин"), u"");
    EXPECT_EQ(CoAuthorMark(u"\u0451лкин"), u"");
    EXPECT_EQ(CoAuthorMark(u"1812"), u"");
    EXPECT_EQ(CoAuthorMark(u""), u"");
}

TEST_F(AddedEntryHeadingTest, SubjectPersons600And602) {
    const Text rec = RecordBuilder()
                         .Field("600", u"0 ", {Name(u"Пушкин")})
                         .Field("600", u"1 ", {Name(u"Ахматова")})
                         .Field("600", u"  ", {Name(u"Некто")})
                         .Raw("600", u"")
                         .Field("602", u"  ", {Name(u"Романовы")})
                         .BuildText();
    // The first indicator chooses the ending: 0 gives "о нем", 1 and a blank both give "о ней".
    // The fourth 600 is empty but still counts as an occurrence, so it gets the ending with no
    // name before it.
    const struct {
        int occurrence;
        Text expected;
    } cases600[] = {
        {1, u"Пушкин, о нем"}, {2, u"Ахматова, о ней"}, {3, u"Некто, о ней"}, {4, u", о ней"}};
    for (const auto& c : cases600) {
        Text out = u"old";
        FormatHeading600(rec, out, c.occurrence);
        EXPECT_EQ(out, c.expected) << c.occurrence;
    }
    // There are four 600 fields, so occurrence 5 does not exist and the output must keep its old
    // text.
    Text out = u"old";
    FormatHeading600(rec, out, 5);
    EXPECT_EQ(out, u"old");
    // The output still holds "old" here: the heading must replace it, not be appended to it.
    FormatHeading602(rec, out, 1);
    EXPECT_EQ(out, u"Романовы, о них");
    out = u"old";
    FormatHeading602(rec, out, 2);
    EXPECT_EQ(out, u"old");
}

TEST_F(AddedEntryHeadingTest, Corporate601PrintsOnlyAToH) {
    const Text rec =
        RecordBuilder()
            .Field("601", u"02", {{'a', u"Орган"}, {'b', u"Отдел"}, {'t', u"Заглавие"}})
            .Field("601", u"02", {{'a', u"Съезд"}, {'c', u"Москва"}, {'t', u"Т"}, {'c', u"1990"}})
            .Field("601", u"02", {{'a', u"Орг"}, {'i', u"Часть"}, {'g', u"Инв"}})
            .BuildText();
    Text out;
    FormatHeading601(rec, out, 1);
    // No stop closes a 601 heading, unlike the 605 and 7xx headings below.
    EXPECT_EQ(out, u"Орган. Отдел");
    // The silenced $t still stands between the two $c: they open groups of their own.
    FormatHeading601(rec, out, 2);
    EXPECT_EQ(out, u"Съезд (Москва) (1990)");
    // $i is dropped from between $a and $g, and $g follows after a plain blank, without
    // parentheses.
    FormatHeading601(rec, out, 3);
    EXPECT_EQ(out, u"Орг Инв");
    out = u"old";
    FormatHeading601(rec, out, 4);
    EXPECT_EQ(out, u"old");
}

TEST_F(AddedEntryHeadingTest, Meeting605) {
    const Text rec = RecordBuilder()
                         .Field("605", u"  ", {{'a', u"Библия"}, {'k', u"1990"}})
                         .Field("605", u"  ",
                                {{'h', u"Ч. 1"},
                                 {'a', u"Х"},
                                 {'i', u"Имя"},
                                 {'l', u"Л"},
                                 {'n', u"Н"},
                                 {'q', u"К"},
                                 {'m', u"М"},
                                 {'x', u"не"}})
                         .BuildText();
    Text out;
    FormatHeading605(rec, out, 1);
    // The blank after the parenthesis does not stand before the stop.
    EXPECT_EQ(out, u"Библия (1990).");
    // The subfields are written in the order of the field, each with its own lead-in: ", " for $h
    // even at the very start, none for $a, ". " for $i and "; " for $l, $n, $q and $m. $x is left
    // out, and one stop closes the heading.
    FormatHeading605(rec, out, 2);
    EXPECT_EQ(out, u", Ч. 1Х. Имя; Л; Н; К; М.");
}

// Which name a 701 heading shows depends on the number of 701 fields, the level in the leader and
// whether a 700 is present. In the forms for many authors the occurrence asked for does not
// matter: the first 701 is shown, with or without the co-author mark.
TEST_F(AddedEntryHeadingTest, Heading701ByCountLevelAndMainHeading) {
    const auto build = [](char16_t level, int count, bool with700) {
        RecordBuilder b = WithLevel(level);
        if (with700) {
            b.Field("700", u" 0", {Name(u"Главный")});
        }
        // Four names are available, so count must not go above 4.
        const TextView names[] = {u"Smith", u"Петров", u"Сидоров", u"Козлов"};
        for (int k = 0; k < count; ++k) {
            b.Field("701", u" 0", {Name(names[k])});
        }
        return b.BuildText();
    };
    // With three names under "m", asking for occurrence 3 gives "Smith et al.", but under "s"
    // occurrence 2 gives its own "Петров.". Level "9" follows the first pattern when there is a
    // 700 and the second when there is none. With four names and no 700 the first stands alone,
    // without the mark, under both "s" and "m".
    const struct {
        const char* what;
        char16_t level;
        int count;
        bool with700;
        int occurrence;
        Text expected;
    } cases[] = {
        {"two names: each its own", u'm', 2, false, 2, u"Петров."},
        {"three under m: the first with the mark", u'm', 3, false, 3, u"Smith et al."},
        {"three under a", u'a', 3, true, 2, u"Smith et al."},
        {"three under s: each its own", u's', 3, false, 2, u"Петров."},
        {"three under 9 with a 700", u'9', 3, true, 3, u"Smith et al."},
        {"three under 9 without a heading", u'9', 3, false, 3, u"Сидоров."},
        {"four without heading under s: the first alone", u's', 4, false, 3, u"Smith."},
        {"four without heading under m: the first alone", u'm', 4, false, 2, u"Smith."},
        {"four with a 700 under m: the mark", u'm', 4, true, 4, u"Smith et al."},
    };
    for (const auto& c : cases) {
        Text out;
        FormatHeading701(build(c.level, c.count, c.with700), out, c.occurrence);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST_F(AddedEntryHeadingTest, Heading701CountsThe721WhenThereIsNo701) {
    Text rec = WithLevel(u'm')
                   .Raw("701", u"")
                   .Field("721", u" 0", {Name(u"А")})
                   .Field("721", u" 0", {Name(u"Б")})
                   .Field("721", u" 0", {Name(u"В")})
                   .BuildText();
    // The preset must be gone after the call: the empty heading is a written result, not an
    // untouched output.
    Text out = u"old";
    FormatHeading701(rec, out, 1);
    // Three 721 make the many-authors form, but the empty first 701 gives no first name.
    EXPECT_EQ(out, u"");
}

// A relator code in $4 adds its abbreviation after a comma: 340 gives ", ред.". The code 999 adds
// nothing, and the heading closes with its stop as if $4 were absent.
TEST_F(AddedEntryHeadingTest, Heading702RelatorAndPairedTitles) {
    const Text rec = RecordBuilder()
                         .Field("702", u" 0", {Name(u"Иванов"), {'4', u"340"}})
                         .Field("702", u" 0", {Name(u"Петров"), {'4', u"999"}})
                         .Field("702", u" 0", {Name(u"Сидоров"), {'6', u"a01500"}})
                         .Field("500", u"10", {{'6', u"a01702"}, {'a', u"Сказки"}})
                         .Field("500", u"10", {{'6', u"a02702"}, {'a', u"Чужое"}})
                         .Field("500", u"10", {{'6', u"a01702"}, {'a', u"Песни"}})
                         .BuildText();
    Text out;
    FormatHeading702(rec, out, 1);
    EXPECT_EQ(out, u"Иванов, ред.");
    FormatHeading702(rec, out, 2);
    EXPECT_EQ(out, u"Петров.");
    // A title closed by "." takes the next one without a separator.
    FormatHeading702(rec, out, 3);
    EXPECT_EQ(out, u"Сидоров. Сказки.Песни.");
}

TEST_F(AddedEntryHeadingTest, Corporate71xAndPersons72x) {
    const Text rec =
        RecordBuilder()
            .Field("711", u"02", {{'a', u"Съезд"}, {'d', u"5"}, {'f', u"1990"}, {'6', u"a03510"}})
            .Field("510", u"1 ", {{'6', u"a03711"}, {'a', u"Труды."}})
            .Field("712", u"02", {{'4', u"070"}})
            .Field("721", u" 0", {Name(u"Автор.")})
            .Field("722", u" 0", {Name(u"Лицо")})
            .BuildText();
    Text out;
    // $d and $f share one pair of parentheses, joined by " ; ". The 510 is added because the links
    // agree both ways: "a03510" here, "a03711" there.
    FormatHeading71x(rec, u"711", out, 1);
    EXPECT_EQ(out, u"Съезд (5 ; 1990). Труды.");
    // The two calls that follow show the difference between a field with nothing to print and a
    // missing one: the 712 holds just a $4, so the output is emptied, while the record has no 741,
    // so "old" stays.
    out = u"old";
    FormatHeading71x(rec, u"712", out, 1);
    EXPECT_EQ(out, u"");
    out = u"old";
    FormatHeading71x(rec, u"741", out, 1);
    EXPECT_EQ(out, u"old");
    // The name already ends in a stop, and no second one is added; the 722 below has none and gets
    // it.
    FormatHeading72x(rec, u"721", out, 1);
    EXPECT_EQ(out, u"Автор.");
    FormatHeading72x(rec, u"722", out, 1);
    EXPECT_EQ(out, u"Лицо.");
}

TEST_F(AddedEntryHeadingTest, NameTitle604) {
    // The title shared by three of the 604 fields. The $2 inside the embedded field decides
    // whether its title is used: "kvru" is accepted, "other" is not.
    const Sub kvru500 = Embedded("500", u"10", {{'a', u"Евгений Онегин"}, {'2', u"kvru"}});
    const Text rec =
        RecordBuilder()
            .Field("604", u"  ",
                   {Embedded("700", u" 0", {Name(u"Пушкин")}), Embedded("701", u" 0", {Name(u"Б")}),
                    Embedded("701", u" 0", {Name(u"В")}), Embedded("701", u" 0", {Name(u"Г")}),
                    kvru500})
            .Field("604", u"  ",
                   {Embedded("700", u" 0", {Name(u"Пушкин")}),
                    Embedded("701", u" 0", {Name(u"Дельвиг")}), kvru500})
            .Field("604", u"  ",
                   {Embedded("710", u"02", {{'a', u"Театр"}}),
                    Embedded("500", u"10", {{'a', u"Не то"}, {'2', u"other"}}),
                    Embedded("501", u"10", {{'a', u"Сборник"}, {'2', u"KVRU"}})})
            .Field("604", u"  ",
                   {Embedded("700", u" 0", {Name(u"Пушкин")}),
                    Embedded("500", u"10", {{'a', u"Стихи"}, {'2', u"other"}})})
            .Field("604", u"  ",
                   {Embedded("720", u"  ", {Name(u"Род")}),
                    Embedded("721", u"  ", {Name(u"Ветвь")}), kvru500})
            .BuildText();
    const Text crlf = u"\r\n";
    Text out;
    // The third argument is an indent added to both lines: with 0 they start after 3 and 6 blanks,
    // with 2 after 5 and 8. The 700 and the three 701 make four names, so the first stands alone
    // with the mark, while the two names of the next field are both listed.
    FormatHeading604(rec, out, 0, 1);
    EXPECT_EQ(out, u"   Пушкин и др" + crlf + u"      Евгений Онегин. " + crlf);
    FormatHeading604(rec, out, 2, 2);
    EXPECT_EQ(out, u"     Пушкин, Дельвиг" + crlf + u"        Евгений Онегин. " + crlf);
    // The 500 with $2 "other" is passed over in favour of the 501, whose "KVRU" shows that case
    // does not matter.
    FormatHeading604(rec, out, 0, 3);
    EXPECT_EQ(out, u"   Театр" + crlf + u"      Сборник. " + crlf);
    out = u"old";
    // A name without an accepted title gives no heading at all: the output is emptied, and the
    // name is not written either.
    FormatHeading604(rec, out, 0, 4);
    EXPECT_EQ(out, u"");
    // The 720 heading carries its own stop; the 721 is added after it.
    FormatHeading604(rec, out, 0, 5);
    EXPECT_EQ(out, u"   Род., Ветвь." + crlf + u"      Евгений Онегин. " + crlf);
    out = u"old";
    FormatHeading604(rec, out, 0, 6);
    EXPECT_EQ(out, u"old");
}

// The three outputs of one FormatHeading79x call, kept together so that a test can compare them.
struct Heading79x {
    Text heading;
    Text titles;
    int next;
};

Heading79x Call79x(TextView tag, TextView rec, int occurrence) {
    // The presets are values no heading, title list or next occurrence takes in these tests, so an
    // output that the call leaves alone can be recognised.
    Heading79x r{u"old", u"old titles", -7};
    FormatHeading79x(tag, rec, r.heading, r.titles, occurrence, r.next);
    return r;
}

TEST_F(AddedEntryHeadingTest, Heading79xFieldsWithoutLinkAreOnePerCall) {
    const Text rec = RecordBuilder()
                         .Field("790", u" 0", {Name(u"Первый")})
                         .Field("790", u" 0", {Name(u"Второй")})
                         .BuildText();
    const Heading79x first = Call79x(u"790", rec, 1);
    EXPECT_EQ(first.heading, u"Первый.");
    EXPECT_EQ(first.titles, u"");
    // For a field outside a group the next occurrence is reported as 1, whether or not more fields
    // follow.
    EXPECT_EQ(first.next, 1);
    const Heading79x second = Call79x(u"790", rec, 2);
    EXPECT_EQ(second.heading, u"Второй.");
    EXPECT_EQ(second.next, 1);
    // An occurrence past the last field empties both texts and sets next to 1, but a tag that the
    // record lacks altogether, as the 794 below, leaves the three outputs untouched.
    const Heading79x past = Call79x(u"790", rec, 3);
    EXPECT_EQ(past.heading, u"");
    EXPECT_EQ(past.titles, u"");
    EXPECT_EQ(past.next, 1);
    const Heading79x none = Call79x(u"794", rec, 1);
    EXPECT_EQ(none.heading, u"old");
    EXPECT_EQ(none.titles, u"old titles");
    EXPECT_EQ(none.next, -7);
}

TEST_F(AddedEntryHeadingTest, Heading79xGroups) {
    const Text rec = RecordBuilder()
                         .Field("790", u" 0", {Name(u"А"), {'6', u"a01"}})
                         .Field("790", u" 0", {Name(u"Б"), {'6', u"a01"}})
                         .Field("790", u" 0", {Name(u"Чужой")})
                         .Field("790", u" 0", {Name(u"В"), {'6', u"a01"}})
                         .Field("790", u" 0", {Name(u"Г"), {'6', u"a02"}})
                         .Field("790", u" 0", {Name(u"Д"), {'6', u"a02"}})
                         .BuildText();
    // The field without $6 is passed over; the group ends at the field with another number.
    const Heading79x group1 = Call79x(u"790", rec, 1);
    EXPECT_EQ(group1.heading, u"А, Б, В.");
    // Next is the occurrence where the following group starts: the fourth field is the last
    // member, and the fifth carries "a02".
    EXPECT_EQ(group1.next, 5);
    const Heading79x group2 = Call79x(u"790", rec, 5);
    EXPECT_EQ(group2.heading, u"Г, Д.");
    // A group that runs to the end of the fields reports the last occurrence, here 6, and not one
    // past it. The pair below likewise gives 2.
    EXPECT_EQ(group2.next, 6);

    const Text pair = RecordBuilder()
                          .Field("790", u" 0", {Name(u"А"), {'6', u"a01"}})
                          .Field("790", u" 0", {Name(u"Б"), {'6', u"a01"}})
                          .BuildText();
    const Heading79x both = Call79x(u"790", pair, 1);
    EXPECT_EQ(both.heading, u"А, Б.");
    EXPECT_EQ(both.next, 2);
}

TEST_F(AddedEntryHeadingTest, Heading79xMemberWithAnotherNumberLaterIsNotTakenAgain) {
    const Text rec = RecordBuilder()
                         .Field("790", u" 0", {Name(u"А"), {'6', u"a01"}})
                         .Field("790", u" 0", {Name(u"Б"), {'6', u"a01"}, {'6', u"a02"}})
                         .Field("790", u" 0", {Name(u"В"), {'6', u"a02"}})
                         .BuildText();
    const Heading79x group = Call79x(u"790", rec, 1);
    EXPECT_EQ(group.heading, u"А, Б.");
    // The second field carries both numbers and joins the group through "a01". Next must be 3:
    // with 2 the following call would start at that field and take it again.
    EXPECT_EQ(group.next, 3);
}

TEST_F(AddedEntryHeadingTest, Heading79xLinkedToTitles) {
    const Text rec = RecordBuilder()
                         .Field("791", u"02", {{'a', u"Общество"}, {'6', u"a01512"}})
                         .Field("791", u"02", {{'a', u"Нет пары"}, {'6', u"a05512"}})
                         .Field("791", u"02", {{'a', u"К имени"}, {'6', u"a01701"}})
                         .Field("512", u"1 ", {{'6', u"a01791"}, {'a', u"Обложка."}})
                         .BuildText();
    // "a01512" is matched by the 512 whose $6 is "a01791". The title goes into the separate titles
    // output with its note for the cover title, and the heading holds the name alone.
    const Heading79x linked = Call79x(u"791", rec, 1);
    EXPECT_EQ(linked.heading, u"Общество.");
    EXPECT_EQ(linked.titles, u"Обложка. (Загл. обл.).");
    EXPECT_EQ(linked.next, 1);
    // No 512 has the number 05, so the name is not shown without its title: both texts come out
    // empty. The third field links to a 701, which is not a title, and also gives no heading.
    const Heading79x unpaired = Call79x(u"791", rec, 2);
    EXPECT_EQ(unpaired.heading, u"");
    EXPECT_EQ(unpaired.titles, u"");
    EXPECT_EQ(unpaired.next, 1);
    const Heading79x toName = Call79x(u"791", rec, 3);
    EXPECT_EQ(toName.heading, u"");
}

TEST_F(AddedEntryHeadingTest, Heading79xGroupMemberTitlesFromTheSetAndTheSeriesMark) {
    const Text rec = RecordBuilder()
                         .Field("461", u" 0",
                                {Embedded("200", u"9 ", {{'a', u"Серия"}}),
                                 Embedded("510", u"1 ", {{'6', u"a01790"}, {'a', u"Из серии"}})})
                         .Field("461", u" 0", {Embedded("200", u"9 ", {{'a', u"Еще серия"}})})
                         .Field("790", u" 0", {Name(u"А"), {'6', u"a01"}})
                         .Field("790", u" 0", {Name(u"Б"), {'6', u"a01"}, {'6', u"a01510"}})
                         .Field("510", u"1 ", {{'6', u"a01790"}, {'a', u"Только в записи"}})
                         .BuildText();
    // The second $6 of the second field, "a01510", asks for a 510 with number 01 that points back
    // to 790. One is embedded in the first 461 and one stands in the record itself.
    const Heading79x group = Call79x(u"790", rec, 1);
    // The titles of the 461 win over the record's own; the mark stands once.
    EXPECT_EQ(group.heading, u"А, Б (Загл.сер.).");
    EXPECT_EQ(group.titles, u"Из серии. ");
    EXPECT_EQ(group.next, 2);
}

TEST_F(AddedEntryHeadingTest, OtherScriptGroupMembersAreTheOccurrencesItsHeadingNames) {
    const Text rec = RecordBuilder()
                         .Field("790", u" 0", {Name(u"А"), {'6', u"a01"}})
                         .Field("790", u" 0", {Name(u"Чужой")})
                         .Field("790", u" 0", {Name(u"Б"), {'6', u"a01"}, {'6', u"a02"}})
                         .Field("790", u" 0", {Name(u"В"), {'6', u"a02"}})
                         .Field("790", u" 0", {Name(u"Г"), {'6', u"a03512"}})
                         .BuildText();
    // The members leave out the occurrence the walk starts from: from 1 it collects 3, which has
    // "a01" among its numbers, and stops at 4, which has just "a02". Without a group the list is
    // empty and next is 1, the same value FormatHeading79x gives.
    const struct {
        int occurrence;
        std::vector<int> members;
        int next;
    } cases[] = {
        {1, {3}, 4},  // passes over the field without $6; a member with another number ends it
        {2, {}, 1},   // no $6: no group
        {4, {}, 5},   // a group that ends at once at another number
        {5, {}, 1},   // a linked tag: no group
        {6, {}, 1},   // no such occurrence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.occurrence);
        const OtherScriptGroup group = WalkOtherScriptGroup(u"790", rec, c.occurrence);
        EXPECT_EQ(group.members, c.members);
        EXPECT_EQ(group.nextOccurrence, c.next);
    }
}

}  // namespace
}  // namespace vorlane
