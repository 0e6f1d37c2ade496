/*
 * Checks the formatters of a card's notes, both those run together in one text and those set as
 * indented paragraphs, and the readers of fields linked to a set or to works issued together. A
 * test builds a small record, presets out to kUntouched and result to -1, calls a formatter and
 * compares both. The results seen are 0 for a completed call, 1 for a failed memory request and 2
 * mostly for a field that is not there. The run-on notes are formatted twice, with and without a
 * parse in scope. The fixture resets the shared card text globals before and after each test.
 */
#include "cardtext/notes.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "record/parsed_record.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;

// Preset into out before a call. It is not a text that any row expects as formatted output, so
// finding it afterwards means that out was not written.
const Text kUntouched = u"kept";
// Paragraphs carry their line ends in front, so an expected text begins with kEnd and does not end
// with it.
const Text kEnd = u"\r\n";

// The reset on both sides keeps a test from taking over card text state left by another and from
// passing on its own.
class NotesTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCardTextGlobals(); }
    void TearDown() override { ResetCardTextGlobals(); }
};

// A record of data fields, each given as (tag, subfields) with blank indicators.
Text Record(std::initializer_list<std::pair<const char*, std::initializer_list<Sub>>> fields) {
    // Fields are added in the order given and a tag may come more than once, which the tests use
    // to set record order against list order. A test that needs indicators or embedded fields with
    // a record around them uses RecordBuilder directly.
    RecordBuilder builder;
    for (const auto& [tag, subs] : fields) {
        builder.Field(tag, u"  ", subs);
    }
    return builder.BuildText();
}

// Formats a record both from its text alone and with its parse in scope, as the cards
// read it (the two ways of the field walk), and checks each for the same answer.
template <typename Format>
void ExpectFromTextAndParse(const char* what, const Text& record, const Text& expected,
                            int expectedResult, Format format) {
    for (const bool parsed : {false, true}) {
        // Declared outside the if so that the parse is still in scope when format runs. A scope
        // object inside the braces would end before the call, and both passes would read the bare
        // text.
        std::optional<RecordParseScope> scope;
        if (parsed) {
            scope.emplace(record);
        }
        Text out = kUntouched;
        int result = -1;
        // Nothing about the parse is passed in: format gets the same arguments on both passes, and
        // only the open scope differs.
        format(out, result);
        EXPECT_EQ(out, expected) << what << (parsed ? " (parsed)" : "");
        EXPECT_EQ(result, expectedResult) << what << (parsed ? " (parsed)" : "");
    }
}

// --- Run-on notes ---------------------------------------------------------------

TEST_F(NotesTest, NotesOfTag) {
    struct Case {
        const char* what;
        Text record;
        Text expected;
        int result;
    };
    // Notes are joined by " - ", and a note gets a stop unless it already ends in one or in a
    // question mark: "Кто?" and "Второе" give "Кто? - Второе. " with a blank at the end. Result 2
    // means that the tag is absent. A 300 without $a gives 0 and clears out.
    const Case cases[] = {
        {"absent tag leaves out", Record({{"320", {{'a', u"x"}}}}), kUntouched, 2},
        {"after a question mark", Record({{"300", {{'a', u"Кто?"}}}, {"300", {{'a', u"Второе"}}}}),
         u"Кто? - Второе. ", 0},
        {"after other text", Record({{"300", {{'a', u"Первое"}}}, {"300", {{'a', u"Второе"}}}}),
         u"Первое. - Второе. ", 0},
        {"first field without $a", Record({{"300", {{'b', u"x"}}}, {"300", {{'a', u"Второе"}}}}),
         u"Второе. ", 0},
        {"no $a anywhere", Record({{"300", {{'b', u"x"}}}}), u"", 0},
        {"ends with full stop", Record({{"300", {{'a', u"Текст."}}}}), u"Текст. ", 0},
    };
    for (const Case& c : cases) {
        ExpectFromTextAndParse(c.what, c.record, c.expected, c.result, [&](Text& out, int& result) {
            FormatNotesOfTag(u"300", c.record, out, result);
        });
    }
}

TEST_F(NotesTest, NotesByTagList) {
    struct Case {
        const char* what;
        Text record;
        // Tag numbers of three digits written without a gap, so u"300320" stands for 300 and then
        // 320. In u"30032" the last two digits make no tag and are dropped, so the 320 of that row
        // is not found.
        const char16_t* tagList;
        int dashFirst;
        Text expected;
        int result;
    };
    // The codes differ from those of FormatNotesOfTag: no listed field gives 0, while listed
    // fields without text give 2, and out stays as it was in both. A note of blanks counts as
    // text. Alone it gives an empty result, and before another note it leaves its stop, as in ". -
    // Б. ".
    const Case cases[] = {
        {"dash and one note", Record({{"300", {{'a', u"Примечание"}}}}), u"300320", 1,
         u"- Примечание. ", 0},
        {"list order beats record order",
         Record({{"300", {{'a', u"Первое"}}},
                 {"320", {{'a', u"Указатель"}}},
                 {"300", {{'a', u"Второе"}}}}),
         u"300320", 0, u"Первое. - Второе. - Указатель. ", 0},
        {"no listed field: 0 and out untouched", Record({{"330", {{'a', u"x"}}}}), u"300320", 1,
         kUntouched, 0},
        {"listed fields without text: 2", Record({{"300", {{'b', u"x"}}}}), u"300", 0, kUntouched,
         2},
        {"trailing rest of the list ignored", Record({{"320", {{'a', u"Указатель"}}}}), u"30032", 0,
         kUntouched, 0},
        {"after a note ending in !", Record({{"300", {{'a', u"Ура!"}}}, {"320", {{'a', u"Б"}}}}),
         u"300320", 0, u"Ура! - Б. ", 0},
        {"after a note of blanks alone", Record({{"300", {{'a', u"  "}}}, {"320", {{'a', u"Б"}}}}),
         u"300320", 0, u". - Б. ", 0},
        {"a note of blanks alone", Record({{"300", {{'a', u"  "}}}}), u"300", 0, u"", 0},
    };
    // A list longer than the tag numbers a list holds: the later tags are read as well.
    Text longList;
    // Forty times 301 puts the 300 at place 41, past the first 32 tags.
    for (int k = 0; k < 40; ++k) {
        longList += u"301";
    }
    longList += u"300";
    // The record has no 301, so the expected text can come only from the tag at the end of the
    // long list.
    const Text longListRecord = Record({{"300", {{'a', u"Последний"}}}});
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The row keeps a bare pointer into longList, so longList must not be changed after this and
    // has to outlive the loop below.
    all.push_back(
        {"the tags after the first 32", longListRecord, longList.c_str(), 0, u"Последний. ", 0});
    for (const Case& c : all) {
        ExpectFromTextAndParse(c.what, c.record, c.expected, c.result, [&](Text& out, int& result) {
            FormatNotesByTagList(c.record, out, TagList(c.tagList), result, c.dashFirst);
        });
        // Written at the end of a card's text, the notes are what they are on their own,
        // and nothing when there are none: the text before is neither read nor changed.
        const Text alone = c.result == 0 && c.expected != kUntouched ? c.expected : Text();
        // These texts end in nothing, a stop, blanks and a dash, the endings that would alter the
        // punctuation or the blanks if the append looked at what stands before it.
        for (const char16_t* before : {u"", u"Т. 1.", u"x  ", u"- "}) {
            Text out = before;
            AppendNotesByTagList(c.record, out, TagList(c.tagList), c.dashFirst);
            EXPECT_EQ(out, Text(before) + alone) << c.what;
        }
    }
}

TEST_F(NotesTest, CollectEmbeddedNotes) {
    struct Case {
        const char* what;
        Text link;
        Text expected;
    };
    // Here the notes follow one another without the dash that joins the run-on notes: "Общее.
    // Указатель. ". The order is again that of the list, although the link has the 320 first.
    const Case cases[] = {
        {"list order",
         testing::Subfields({Embedded("001", u"RU\\1"),
                             Embedded("320", u"  ", {{'a', u"Указатель"}}),
                             Embedded("300", u"  ", {{'a', u"Общее"}})}),
         u"Общее. Указатель. "},
        {"two of one tag",
         testing::Subfields({Embedded("300", u"  ", {{'a', u"Первое"}}),
                             Embedded("300", u"  ", {{'a', u"Второе?"}})}),
         u"Первое. Второе? "},
        {"embedded field without $a", testing::Subfields({Embedded("300", u"  ", {{'b', u"x"}})}),
         u""},
        {"no listed field", testing::Subfields({Embedded("200", u"1 ", {{'a', u"Заглавие"}})}),
         kUntouched},
    };
    for (const Case& c : cases) {
        Text out = kUntouched;
        int result = -1;
        CollectEmbeddedNotes(c.link, out, u"300320", result);
        EXPECT_EQ(out, c.expected) << c.what;
        // The result is 0 in each row, also where no listed field was found, so only the untouched
        // out tells that case apart.
        EXPECT_EQ(result, 0) << c.what;
    }
}

// --- Note paragraphs ------------------------------------------------------------

TEST_F(NotesTest, NoteParagraphGeneralNotes) {
    Text out = kUntouched;
    int result = -1;
    // The 300 is printed before the 320 although the record has them the other way round. The two
    // $a are joined by a bare semicolon, and the 320 gets its prefix. The first paragraph has two
    // line ends before it, the next one has one.
    FormatNoteParagraph(Record({{"320", {{'a', u"Имен. указ."}}},
                                {"300", {{'a', u"Перевод"}, {'a', u"Текст парал."}}}}),
                        out, result);
    EXPECT_EQ(out,
              kEnd + kEnd + u"       Перевод;Текст парал." + kEnd + u"       Указ.: Имен. указ.");
    EXPECT_EQ(result, 0);

    // A field with an empty note makes no paragraph but counts as met: the next
    // paragraph has a single line end.
    FormatNoteParagraph(Record({{"300", {{'b', u"x"}}}, {"931", {{'a', u"Загл. обл."}}}}), out,
                        result);
    EXPECT_EQ(out, kEnd + u"       Загл.: Загл. обл.");

    // $a are taken up to the first empty one.
    FormatNoteParagraph(Record({{"941", {{'a', u"Карты"}, {'a', u""}, {'a', u"лишнее"}}}}), out,
                        result);
    EXPECT_EQ(out, kEnd + kEnd + u"       Прил.: Карты.");

    // out still holds the paragraph of the call before. A record without notes clears it and
    // reports 0, where FormatNotesOfTag would leave it and report 2.
    FormatNoteParagraph(Record({{"200", {{'a', u"Заглавие"}}}}), out, result);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(result, 0);
}

TEST_F(NotesTest, NoteParagraphHolderNotes) {
    Text out;
    int result = -1;
    // The holder notes come out by tag, 902, 906, 908, whatever the record order. The three 902
    // fields share one paragraph, joined by a semicolon, and the empty one between them leaves no
    // second semicolon. Each group has two line ends before it.
    FormatNoteParagraph(Record({{"908", {{'a', u"Экз. 2"}}},
                                {"902", {{'a', u"Дар"}}},
                                {"906", {{'a', u"Без пометы"}}},
                                {"902", {{'a', u""}}},
                                {"902", {{'a', u"Автограф"}}},
                                {"300", {{'a', u"Общее"}}}}),
                        out, result);
    EXPECT_EQ(out, kEnd + kEnd + u"       Общее." +                 // general notes first
                       kEnd + kEnd + u"       ЖЭ: Дар;Автограф." +  // empty $a adds nothing
                       kEnd + kEnd + u"       Без пометы." +        // 906: no prefix
                       kEnd + kEnd + u"       ЗВЖ: Экз. 2.");
    EXPECT_EQ(result, 0);
}

TEST_F(NotesTest, NoteParagraphWrapsWithCardIndents) {
    CardWidthScope width(30);
    Text out;
    int result = -1;
    // The indent of 7 and the 23 characters of the first three words make exactly 30. The word "и"
    // with its blank would make 32, so it moves to the next line.
    FormatNoteParagraph(Record({{"300", {{'a', u"Первая часть примечания и вторая"}}}}), out,
                        result);
    // 7 blanks before the first line (which fills the width), 4 before the next.
    EXPECT_EQ(out, kEnd + kEnd + u"       Первая часть примечания" + kEnd + u"    и вторая.");
}

TEST_F(NotesTest, NoteParagraphAlt) {
    Text out = kUntouched;
    int result = -1;
    // Two differences from FormatNoteParagraph show here. A 300 without $a keeps both its line
    // ends, where the other formatter leaves a single one, and the 906 is not printed.
    FormatNoteParagraphAlt(Record({{"327", {{'a', u"Содерж."}}},
                                   {"941", {{'a', u"Карты"}}},
                                   {"300", {{'b', u"без $a"}}},
                                   {"906", {{'a', u"не выводится"}}},
                                   {"902", {{'a', u"Дар"}}}}),
                           out, result);
    EXPECT_EQ(out, kEnd + kEnd +                           // the empty 300: its line ends alone
                       kEnd + u"       Прил.: Карты." +    // 941 before 327
                       kEnd + u"       Содерж." +          //
                       kEnd + kEnd + u"       ЖЭ: Дар.");  // 902 is the only holder note
    EXPECT_EQ(result, 0);
}

TEST_F(NotesTest, BibliographyNote) {
    struct Case {
        const char* what;
        Text record;
        Text expected;
        int result;
    };
    // The prefix is written only if some 321 has text, so fields without $a give an empty out with
    // result 0, and only a missing 321 gives 2. The semicolon goes between values that hold text:
    // "С. 10", an empty one and "С. 20" give "С. 10; С. 20.".
    const Case cases[] = {
        {"no 321", Record({{"320", {{'a', u"x"}}}}), kUntouched, 2},
        {"a full stop of its own is not doubled", Record({{"321", {{'a', u"В конце глав."}}}}),
         kEnd + u"       Библиогр.: В конце глав.", 0},
        {"joined with semicolon, none for an empty value",
         Record({{"321", {{'a', u"С. 10"}}}, {"321", {{'b', u"x"}}}, {"321", {{'a', u"С. 20"}}}}),
         kEnd + u"       Библиогр.: С. 10; С. 20.", 0},
        {"two empty values", Record({{"321", {{'b', u"x"}}}, {"321", {{'b', u"y"}}}}), u"", 0},
        {"only empty values", Record({{"321", {{'b', u"x"}}}}), u"", 0},
    };
    for (const Case& c : cases) {
        Text out = kUntouched;
        int result = -1;
        FormatBibliographyNote(c.record, out, result);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(NotesTest, Notes300And316) {
    struct Case {
        const char* what;
        Text record;
        Text expected;
    };
    // The 300 paragraphs come before the 316 ones. Several $a of a field are joined by " ; ", and
    // $5 is printed for the 316 alone, directly after the $a, so the blank before "(экз. 1)" comes
    // from the data. Only the last paragraph ends in a blank.
    const Case cases[] = {
        {"two 300", Record({{"300", {{'a', u"Первое"}}}, {"300", {{'a', u"Второе?"}}}}),
         kEnd + u"       Первое." + kEnd + u"       Второе? "},
        {"316 with $a and $5, after 300",
         Record({{"316", {{'a', u"Автограф"}, {'5', u" (экз. 1)"}}},
                 {"300", {{'a', u"Общее"}, {'5', u"не здесь"}, {'a', u"ещё"}}}}),
         kEnd + u"       Общее ; ещё." + kEnd + u"       Автограф (экз. 1). "},
        // The blank an empty note receives is kept by the wrapper (a text of blanks only
        // is not trimmed): the paragraph line holds the indent and that blank.
        {"empty note keeps its paragraph",
         Record({{"300", {{'b', u"x"}}}, {"316", {{'a', u"Помета"}}}}),
         kEnd + Text(8, u' ') + kEnd + u"       Помета. "},
        {"neither tag", Record({{"320", {{'a', u"x"}}}}), u""},
    };
    for (const Case& c : cases) {
        Text out = kUntouched;
        int result = -1;
        FormatNotes300And316(c.record, out, result);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(result, 0) << c.what;
    }
}

// --- Running out of memory ------------------------------------------------------

struct MemoryCase {
    // Names the one memory request that is made to fail. The same words are expected again in the
    // printed message.
    const char* request;
    // Holds any of the three formatters under one type. A default argument does not survive the
    // wrapping, so the request has to be passed on each call through it.
    std::function<void(TextView, Text&, int&, std::string_view)> format;
};

TEST_F(NotesTest, FailedRequestReportsOneAndLeavesOutUntouched) {
    // Holds fields for each of the three formatters, so that they have real work to do when the
    // request fails.
    const Text record = Record({{"300", {{'a', u"Общее"}, {'a', u"ещё"}}},
                                {"316", {{'a', u"Помета"}}},
                                {"321", {{'a', u"С. 10"}}},
                                {"902", {{'a', u"Дар"}}}});
    // Pairs each formatter with requests it makes. Names such as "tekpol" and "fmt" occur with
    // more than one operation, so the part in parentheses belongs to the key.
    const MemoryCase cases[] = {
        {"prim (PRIMECH)", FormatNoteParagraphAlt},   {"primob (PRIMECH)", FormatNoteParagraphAlt},
        {"tekpol (PRIMECH)", FormatNoteParagraphAlt}, {"fmt (PRIMECH)", FormatNoteParagraphAlt},
        {"fmtf (PRIMECH)", FormatNoteParagraphAlt},   {"tmp (PRIMECH)", FormatNoteParagraphAlt},
        {"tekpol (PRIMECH)", FormatNotes300And316},   {"fmt (PRIMECH)", FormatNotes300And316},
        {"fmtf (PRIMECH)", FormatNotes300And316},     {"tmp (PRIMECH)", FormatNotes300And316},
        {"fmt (PRIMK321)", FormatBibliographyNote},   {"tekpol (PRIMK321)", FormatBibliographyNote},
        {"res (PRIMK321)", FormatBibliographyNote},   {"tmp (P_206)", FormatBibliographyNote},
    };
    for (const MemoryCase& c : cases) {
        Text out = kUntouched;
        int result = -1;
        ::testing::internal::CaptureStdout();
        c.format(record, out, result, c.request);  // returns at once: nothing waits for a key
        // Ends the capture before the checks, so that their own failure messages reach the real
        // output.
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 1) << c.request;
        EXPECT_EQ(out, kUntouched) << c.request;
        EXPECT_EQ(printed, std::string("Сбой при выделении памяти в ") + c.request + "\n")
            << c.request;
    }

    // Once memory is there again the same calls produce their text.
    Text out;
    int result = -1;
    // Called without a request name, so nothing is made to fail. This also shows that the failures
    // above leave no state behind that would stop a later call.
    FormatBibliographyNote(record, out, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, kEnd + u"       Библиогр.: С. 10.");
}

TEST_F(NotesTest, RequestsOfOtherOperationsDoNotFail) {
    // The bibliography note does not use the requests of the general notes, and the
    // unwatched note paragraph watches nothing.
    const Text record = Record({{"300", {{'a', u"Общее"}}}, {"321", {{'a', u"С. 10"}}}});
    Text out;
    int result = -1;
    // The bibliography note has a "tekpol" request too, but under PRIMK321. The call succeeds
    // because the whole name has to match, not just its first word.
    FormatBibliographyNote(record, out, result, "tekpol (PRIMECH)");
    EXPECT_EQ(result, 0);
    FormatNoteParagraph(record, out, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, kEnd + kEnd + u"       Общее.");
}

// --- Works issued together and the set link -------------------------------------

TEST_F(NotesTest, IssuedWithTitles) {
    RecordBuilder builder;
    // The second 423 carries an embedded 001 and is passed over, so "Своё" must not appear. The
    // first one shows that the $f of the embedded 200 follows its title after " / ".
    builder.Field("200", u"1 ", {{'a', u"Основное"}})
        .Field("423", u" 0", {Embedded("200", u"1 ", {{'a', u"Первое"}, {'f', u"Автор"}})})
        .Field("423", u" 0", {Embedded("001", u"RU\\2"), Embedded("200", u"1 ", {{'a', u"Своё"}})})
        .Field("423", u" 0", {Embedded("200", u"1 ", {{'a', u"Второе?"}})});
    Text out = u"Основное. ";
    int result = -1;
    // Adds to what out holds, unlike the paragraph formatters above: "Основное. " stays in front.
    // A title that ends in a question mark gets the blank but no stop.
    FormatIssuedWithTitles(builder.BuildText(), out, result);
    EXPECT_EQ(out, u"Основное. Первое / Автор. Второе? ");
    EXPECT_EQ(result, 0);

    // There is a 423 here, but it is one that is passed over. That gives 0 and an untouched out,
    // while the record with no 423 further down gives 2.
    const Text ownRecordOnly =
        RecordBuilder()
            .Field("423", u" 0",
                   {Embedded("001", u"RU\\2"), Embedded("200", u"1 ", {{'a', u"Своё"}})})
            .BuildText();
    out = kUntouched;
    FormatIssuedWithTitles(ownRecordOnly, out, result);
    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(result, 0);

    FormatIssuedWithTitles(Record({{"200", {{'a', u"x"}}}}), out, result);
    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(result, 2);
}

TEST_F(NotesTest, SetLinkAndVolumeDesignation) {
    // The expected link data, kept in step by hand with the first 461 of the record below. A
    // change to one needs the same change to the other.
    const Text link =
        testing::Subfields({Embedded("001", u"RU\\set"),
                            Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', u"Т. 2"}})});
    const Text volume = RecordBuilder()
                            .Field("461", u" 0",
                                   {Embedded("001", u"RU\\set"),
                                    Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', u"Т. 2"}})})
                            .Field("461", u" 0", {Embedded("200", u"1 ", {{'v', u"Т. 9"}})})
                            .BuildText();
    Text out = kUntouched;
    int result = -1;
    GetSetLinkField(volume, out, result);
    // The field comes back whole, with its two indicators in front of the embedded fields.
    EXPECT_EQ(out, u" 0" + link);
    EXPECT_EQ(result, 0);
    // Reads the $v of the 200 embedded in the first 461: "Т. 2", not the "Т. 9" of the second.
    GetSetVolumeDesignation(volume, out);
    EXPECT_EQ(out, u"Т. 2");

    // The 200 of the record itself has a $v, which must not be taken for the designation of a
    // volume in a set.
    const Text noSet = Record({{"200", {{'a', u"x"}, {'v', u"Т. 1"}}}});
    out = kUntouched;
    GetSetLinkField(noSet, out, result);
    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(result, 2);
    // With no result to report through, an absent set shows as an empty out, where GetSetLinkField
    // leaves the text and returns 2.
    GetSetVolumeDesignation(noSet, out);
    EXPECT_EQ(out, u"");

    out = kUntouched;
    // This 461 has an ordinary $a but no embedded 200, and is treated like a missing set.
    GetSetVolumeDesignation(Record({{"461", {{'a', u"без 200"}}}}), out);
    EXPECT_EQ(out, u"");
}

TEST_F(NotesTest, TheFirstEmbedded200IsTheOneTheSubstringSearchFinds) {
    // Link fields with the 200 first, later, absent, cut short, next to markers that are
    // not an embedded field's, and at the very end.
    const Text m(1, kSubfieldMarker);
    // An embedded 200 begins with the marker, the code 1 and the tag, so the near misses vary each
    // part: another tag (1201, 1210), another code (a200, 2200), a blank inside (1 200) and no
    // marker in front.
    const std::vector<Text> links = {
        u"",
        m,
        m + u"1",
        m + u"120",
        m + u"1200",
        m + u"1200" + m,
        m + u"1200" + m + u"1",
        m + u"12001 " + m + u"aЗаглавие" + m + u"vТ. 2",
        m + u"1001RU\\set" + m + u"12001 " + m + u"vТ. 2" + m + u"1300" + m + u"aпримечание",
        m + u"1001x" + m + u"1210" + m + u"aМ." + m + u"12000" + m + u"vТ. 3" + m + m + u"1",
        m + u"a200" + m + u"2200" + u"1200" + m + u"1 200" + m + u"1200" + m + u"vпоследний",
        m + m + u"1200" + m + u"vпосле двух маркеров",
        u"1200" + m + u"v без маркера",
        m + u"1201" + m + u"v" + m + u"1200" + m + u"1200" + m + u"vвторой",
    };
    // The index is printed on failure because the links carry no labels.
    for (size_t k = 0; k < links.size(); ++k) {
        // Both calls are given the same stored text, which is what makes it possible to compare
        // the addresses of their views further down.
        const TextView found = FirstEmbedded200Of(links[k]);
        const TextView plain = EmbeddedFieldOf(u"200", links[k], 1);
        EXPECT_EQ(Text(found), Text(plain)) << "link " << k;
        // Addresses are compared only for a view that holds something. Two empty views may point
        // to different places and still be the same answer.
        if (!plain.empty()) {
            EXPECT_EQ(found.data(), plain.data()) << "a view at the same place: link " << k;
        }
    }
}

}  // namespace
}  // namespace vorlane
