/*
 * Checks how the short entry and the parallel-script block join headings, titles, notes and
 * sources into one text. Records are built field by field, and many expected texts are put
 * together with the same heading, title and wrapping functions, so those tests pin order, indents,
 * line ends and full stops rather than the wording of a heading; fixed strings cover the rest.
 * Both blocks depend on layout globals, which the fixture sets before a test and puts back after
 * it.
 */
#include "cardtext/short_entry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/series_areas.h"
#include "cardtext/title_area.h"
#include "cardtext/uniform_titles.h"
#include "record/code_tables.h"
#include "record/input_session.h"
#include "record/shown_record.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;
using testing::Subfields;

// Text already in the output before a call. Finding it intact in front shows that a block appends,
// and a record that adds nothing must leave exactly this.
const Text kUntouched = u"kept";
const Text kLineEnd = u"\r\n";

// The count must not be negative: the cast would turn -1 into an enormous length.
Text Blanks(int n) {
    return Text(static_cast<size_t>(n), u' ');
}

// What WrapParagraph makes of text at a width.
Text WrappedAt(int width, Text text, int firstIndent, int nextIndent) {
    // WrapParagraph takes no width argument, so the scope object supplies it. It has to be a named
    // variable, because an unnamed one would end before the wrapping starts.
    const CardWidthScope scope(width);
    Text out;
    WrapParagraph(text, out, firstIndent, nextIndent);
    return out;
}

// Every line (the pieces between line ends) with one more blank in front.
Text Shifted(TextView text) {
    // The first line has no line end before it, so its blank is put in here. Shifted(u"ab\r\ncd")
    // gives u" ab\r\n cd", and an empty text gives a single blank.
    Text out = u" ";
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Only the pair \r\n ends a line, and the blank follows the \n. Testing i > 0 first keeps
        // text[i - 1] from reading before the start.
        if (text[i] == u'\n' && i > 0 && text[i - 1] == u'\r') {
            out += u' ';
        }
    }
    return out;
}

// Gives the title before wrapping. The result code is dropped, as in the heading helpers below, so
// a failure can show only in the text.
Text ShortTitle(TextView record, TextView skipCodes) {
    Text out;
    int ind1 = 0;
    int result = -1;
    FormatShortTitleArea(record, skipCodes, u"", out, ind1, 4, result);
    return out;
}

Text PersonalHeading(TextView record) {
    Text out;
    int result = -1;
    FormatFirst700Heading(record, out, result);
    return out;
}

// The tag matches what SetUp stores in g_collectiveHeadingTag, and the records that expect a
// corporate heading carry a 710.
Text CorporateHeading(TextView record) {
    Text out;
    int result = -1;
    FormatCorporateHeading(record, u"710", out, 1, result);
    return out;
}

// No closing full stop is added here: the short entry cases append one, while the parallel-script
// case uses the text as it comes.
Text UniformTitle(TextView record) {
    Text out;
    int result = -1;
    FormatUniformTitle(record, out, 0, result);
    return out;
}

// Keeps the card-layout globals, the card width and the loaded file's path for one test.
class CardBlockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCardTextGlobals();
        g_inputFilePath.clear();
        g_collectiveHeadingTag = u"710";
        g_cardIndent = 0;
        // -1 marks a value that no call has written yet. The empty-record test relies on this:
        // there the saved width must change while the column width stays at -1.
        g_savedCardWidth = -1;
        g_shelfMarkColumnWidth = -1;
    }
    void TearDown() override {
        g_inputFilePath = savedPath_;
        g_collectiveHeadingTag = savedTag_;
        g_cardIndent = savedIndent_;
        g_savedCardWidth = savedWidth_;
        g_shelfMarkColumnWidth = savedColumn_;
    }

  private:
    // These initialisers run when GoogleTest constructs the fixture, which is before SetUp, so
    // they hold the values from before the reset. Reading the globals inside SetUp after the reset
    // would save the wrong ones.
    Text savedPath_ = g_inputFilePath;
    Text savedTag_ = g_collectiveHeadingTag;
    int savedIndent_ = g_cardIndent;
    int savedWidth_ = g_savedCardWidth;
    int savedColumn_ = g_shelfMarkColumnWidth;
};

using ShortEntryTest = CardBlockTest;
using ParallelScriptBlockTest = CardBlockTest;

// Runs the short entry and returns only what it appended. The default codes are the ones the tests
// also pass to ShortTitle for the expected side, so the two must change together.
Text ShortEntry(TextView record, int indent = 0, TextView skipCodes = u"bdfghi") {
    Text out = kUntouched;
    FormatShortEntry(record, out, skipCodes, indent);
    // EXPECT does not stop the helper, so the cut below still runs. Were the output shorter than
    // the seed, substr would throw.
    EXPECT_EQ(out.substr(0, kUntouched.size()), kUntouched);
    return out.substr(kUntouched.size());
}

// Five words, one more than a short title keeps, so the cut shows in tests that use it.
const Sub kTitle = {'a', u"Собрание сочинений в десяти томах"};

// The heading is chosen in the order 700, 710, 720, 500. Each record carries fields of lower rank
// as well where they could interfere: the 700 record also has a 710 and a 500, and neither may
// show. Only the 710 heading takes the uniform title along.
TEST_F(ShortEntryTest, HeadingAndShortTitle) {
    const Text person = RecordBuilder()
                            .Field("200", u"1 ", {kTitle, {'f', u"Автор"}})
                            .Field("500", u"11", {{'a', u"Сочинения"}})
                            .Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И. И."}})
                            .Field("710", u"02", {{'a', u"Институт"}})
                            .BuildText();
    const Text corporate = RecordBuilder()
                               .Field("200", u"1 ", {kTitle})
                               .Field("500", u"11", {{'a', u"Сочинения"}})
                               .Field("710", u"02", {{'a', u"Институт"}})
                               .Field("720", u" 1", {{'a', u"Род"}})
                               .BuildText();
    const Text corporateAlone = RecordBuilder()
                                    .Field("200", u"1 ", {kTitle})
                                    .Field("710", u"02", {{'a', u"Институт"}})
                                    .BuildText();
    const Text family = RecordBuilder()
                            .Field("200", u"1 ", {kTitle})
                            .Field("500", u"11", {{'a', u"Сочинения"}})
                            .Field("720", u" 1", {{'a', u"Род"}})
                            .BuildText();
    const Text uniformOnly = RecordBuilder()
                                 .Field("200", u"1 ", {kTitle})
                                 .Field("500", u"11", {{'a', u"Сочинения"}})
                                 .BuildText();
    // This title brings its own full stop, so a second one would give "рус..".
    const Text uniformWithStop = RecordBuilder()
                                     .Field("200", u"1 ", {kTitle})
                                     .Field("500", u"11", {{'a', u"Акты (1990) рус."}})
                                     .BuildText();
    Text familyHeading;
    int result = -1;
    FormatFirst720Heading(family, familyHeading, result);

    struct Case {
        const char* what;
        Text record;
        Text heading;
    };
    const Case cases[] = {
        {"a personal heading hides the uniform title", person, PersonalHeading(person)},
        {"a corporate heading takes the uniform title", corporate,
         CorporateHeading(corporate) + u". " + UniformTitle(corporate) + u"."},
        {"a corporate heading alone gets a stop", corporateAlone,
         CorporateHeading(corporateAlone) + u"."},
        {"the 720 without 700 and 710", family, familyHeading},
        {"the uniform title as the heading", uniformOnly, UniformTitle(uniformOnly) + u"."},
        {"a uniform title ending in a stop takes no second one", uniformWithStop,
         u"Акты (1990) рус."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty heading would mean that its formatter had failed, and the comparison below
        // would then test the wrong layout.
        ASSERT_FALSE(c.heading.empty());
        const Text title = WrappedAt(52, ShortTitle(c.record, u"bdfghi"), 3, 0);
        // The shift comes after the joining, so the first line of the title gets its blank too.
        // Later heading lines hang by 6, while the title opens at 3 and goes back to 0. Wrapping
        // at 52 and adding one blank fills 53 columns.
        EXPECT_EQ(ShortEntry(c.record), Shifted(WrappedAt(52, c.heading, 0, 6) + kLineEnd + title));
    }
}

TEST_F(ShortEntryTest, TheTitleLeavesOutTheSkippedCodesAndIsCutAfterFourWords) {
    const Text record = RecordBuilder().Field("200", u"1 ", {kTitle, {'f', u"Автор"}}).BuildText();
    // The 4 blanks are 3 of title indent and 1 of shift. The fifth word gives way to the dots, and
    // $f is among the skipped codes.
    EXPECT_EQ(ShortEntry(record), u"    Собрание сочинений в десяти...");
    // With no code skipped the author subfield is no longer left out, so the expected title needs
    // the same empty list.
    EXPECT_EQ(ShortEntry(record, 0, u""), Shifted(WrappedAt(52, ShortTitle(record, u""), 3, 0)));
}

TEST_F(ShortEntryTest, LinesOfAWrappedHeadingAreEachShiftedByOne) {
    const Text record = RecordBuilder()
                            .Field("700", u" 1",
                                   {{'a', u"Очень-Длинная-Фамилия-Автора"},
                                    {'g', u"Константин Константинович"},
                                    {'c', u"митрополит"}})
                            .BuildText();
    // The indent moves both margins: 2 for the first line and 2 + 6 = 8 for the others. No title
    // follows, so the heading ends without a line end.
    const Text wrapped = WrappedAt(52, PersonalHeading(record), 2, 8);
    // A heading that fits on one line would leave the shift after a line end untested.
    ASSERT_NE(wrapped.find(kLineEnd), Text::npos);
    EXPECT_EQ(ShortEntry(record, 2), Shifted(wrapped));
    // The call stores its indent argument in the global, in place of the 0 from SetUp.
    EXPECT_EQ(g_cardIndent, 2);
}

// The note is set flush right by filling up with blanks. "Нем. яз." has 8 characters, which leaves
// 45. The brief mark has 16 and is followed by 5 blanks, so it gets 53 - 21 = 32 alone and 53 - 29
// = 24 with the language note. Its 5 blanks stay even when nothing follows.
TEST_F(ShortEntryTest, NoteLineEndsInColumn53) {
    struct Case {
        const char* what;
        Text record;
        Text noteLine;
    };
    // First indicator 1 in 983 makes a record brief and 0 does not. Russian gets no language note,
    // so the last case has no note line and no line end either.
    const Case cases[] = {
        {"a language note", RecordBuilder().Field("101", u"0 ", {{'a', u"ger"}}).BuildText(),
         Blanks(45) + u"Нем. яз."},
        {"a brief record without a language note",
         RecordBuilder().Field("983", u"1 ", {{'a', u"x"}}).BuildText(),
         Blanks(32) + u"(КРАТКАЯ ЗАПИСЬ)     "},
        {"a brief record with a language note",
         RecordBuilder()
             .Field("101", u"0 ", {{'a', u"ger"}})
             .Field("983", u"1 ", {{'a', u"x"}})
             .BuildText(),
         Blanks(24) + u"(КРАТКАЯ ЗАПИСЬ)     Нем. яз."},
        {"a Russian record that is not brief",
         RecordBuilder()
             .Field("101", u"0 ", {{'a', u"rus"}})
             .Field("983", u"0 ", {{'a', u"x"}})
             .BuildText(),
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing but the note: the body is empty and adds nothing.
        EXPECT_EQ(ShortEntry(c.record), c.noteLine.empty() ? Text() : c.noteLine + kLineEnd);
        // Checks the expected string itself, so a miscounted run of blanks in the table shows up
        // as such.
        if (!c.noteLine.empty()) {
            EXPECT_EQ(c.noteLine.size(), 53u);
        }
    }
}

TEST_F(ShortEntryTest, NoteLineStandsBeforeTheBody) {
    const Text record = RecordBuilder()
                            .Field("101", u"0 ", {{'a', u"ger"}})
                            .Field("200", u"1 ", {{'a', u"Titel"}})
                            .BuildText();
    // The note line is not shifted: it keeps the 45 blanks it has when standing alone, while the
    // title below has its 3 + 1.
    EXPECT_EQ(ShortEntry(record), Blanks(45) + u"Нем. яз." + kLineEnd + u"    Titel.");
}

TEST_F(ShortEntryTest, IssuedWithTitlesAndSourcesFollowTheTitle) {
    const Text record = RecordBuilder()
                            .Field("200", u"1 ", {{'a', u"Титул"}})
                            .Field("423", u" 0", {Embedded("200", u"1 ", {{'a', u"Приплетённое"}})})
                            .Field("463", u" 0", {Embedded("200", u"1 ", {{'a', u"Источник"}})})
                            .BuildText();
    // The 423 titles are added to the short title before wrapping, so the two form one paragraph.
    // The sources stay outside it and follow on lines of their own.
    Text title = ShortTitle(record, u"bdfghi");
    int result = -1;
    FormatIssuedWithTitles(record, title, result);
    // Without this check, a 423 text missing from both sides would go unnoticed.
    ASSERT_NE(title.find(u"Приплетённое"), Text::npos);
    // The sources open with an empty line of their own after the line end.
    EXPECT_EQ(ShortEntry(record),
              Shifted(WrappedAt(52, title, 3, 0)) + u"\r\n \r\n \r\n        Источник.");
}

TEST_F(ShortEntryTest, SourcesAloneStillGetTheirLineEnd) {
    const Text record = RecordBuilder()
                            .Field("463", u" 0", {Embedded("200", u"1 ", {{'a', u"Источник"}})})
                            .BuildText();
    // The same ending as after a title, but with a blank in front: the body begins with a line
    // end, and its empty first line is shifted like any other.
    EXPECT_EQ(ShortEntry(record), u" \r\n \r\n \r\n        Источник.");
}

TEST_F(ShortEntryTest, LayoutGlobalsAndTheCardWidth) {
    // The width must come out as it went in and also be copied to g_savedCardWidth. The indent 9
    // must give way to the argument 3, and the column width must go from -1 to 0.
    g_cardWidth = 70;
    g_cardIndent = 9;
    const Text record = RecordBuilder().Field("200", u"1 ", {{'a', u"Титул"}}).BuildText();
    Text out;
    FormatShortEntry(record, out, u"bdfghi", 3);
    EXPECT_EQ(out, u"       Титул.");  // 3 + 3 and the shift by one
    EXPECT_EQ(g_cardWidth, 70);
    EXPECT_EQ(g_savedCardWidth, 70);
    EXPECT_EQ(g_cardIndent, 3);
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
}

TEST_F(ShortEntryTest, EmptyRecordAppendsNothingAndKeepsTheIndent) {
    g_cardIndent = 9;
    Text out = kUntouched;
    // The width is saved even for an empty record, but the indent and the column width are not
    // touched, so 9 and -1 survive.
    FormatShortEntry(u"", out, u"bdfghi", 0);
    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(g_cardWidth, kViewCardWidth);
    EXPECT_EQ(g_savedCardWidth, kViewCardWidth);
    EXPECT_EQ(g_cardIndent, 9);
    EXPECT_EQ(g_shelfMarkColumnWidth, -1);
}

// A note field alone makes no body, so not even the shift blank or a line end may appear.
TEST_F(ShortEntryTest, RecordWithoutHeadingTitleOrSourcesGivesNothing) {
    const Text record = RecordBuilder().Field("300", u"  ", {{'a', u"Примечание"}}).BuildText();
    EXPECT_EQ(ShortEntry(record), u"");
}

// ---- Parallel-script block -----------------------------------------------------------

const Text kThreeLineEnds = u"\r\n\r\n\r\n";

// Runs the parallel-script block, which takes its indent from g_cardIndent and not from an
// argument.
Text Block(TextView record) {
    Text out = kUntouched;
    FormatParallelScriptBlock(record, out);
    EXPECT_EQ(out.substr(0, kUntouched.size()), kUntouched);
    return out.substr(kUntouched.size());
}

TEST_F(ParallelScriptBlockTest, EmptyRecordGivesThreeLineEnds) {
    // Differs from the width the other tests run with, so the last check shows that the block
    // leaves the caller's width in force.
    g_cardWidth = 60;
    EXPECT_EQ(Block(u""), kThreeLineEnds);
    EXPECT_EQ(Block(RecordBuilder().Field("300", u"  ", {{'a', u"N"}}).BuildText()),
              kThreeLineEnds);
    EXPECT_EQ(g_cardWidth, 60);
}

TEST_F(ParallelScriptBlockTest, HeadingAndShortTitleAtTheBaseIndent) {
    g_cardIndent = 2;  // base 8
    const Text record = RecordBuilder()
                            .Field("200", u"1 ", {kTitle, {'f', u"Автор"}, {'e', u"роман"}})
                            .Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И. И."}})
                            .BuildText();
    // The base is g_cardIndent + 6. From 8 the heading goes on at 14, and the title opens at 11
    // and returns to 8. Lines wrap at 47 without the one-blank shift of the short entry, and the
    // skipped codes do not include d.
    EXPECT_EQ(Block(record), kThreeLineEnds + WrappedAt(47, PersonalHeading(record), 8, 14) +
                                 kLineEnd + WrappedAt(47, ShortTitle(record, u"bfghi"), 11, 8));
    // The block only reads the indent, whereas the short entry overwrites it.
    EXPECT_EQ(g_cardIndent, 2);
}

TEST_F(ParallelScriptBlockTest, HeadingByKindOfRecord) {
    const Sub title = {'a', u"Т"};
    const Text standard = RecordBuilder()
                              .Field("029", u"1 ", {{'c', u"RU"}, {'b', u"123"}})
                              .Field("105", u"  ", {{'a', u"y   l"}})
                              .Field("200", u"1 ", {title})
                              .Field("700", u" 1", {{'a', u"Иванов"}})
                              .BuildText();
    // The 700 is present but must not show: a standard has its number as heading or none, and does
    // not fall back on a name.
    const Text standardWithoutNumber = RecordBuilder()
                                           .Field("105", u"  ", {{'a', u"y   l"}})
                                           .Field("200", u"1 ", {title})
                                           .Field("700", u" 1", {{'a', u"Иванов"}})
                                           .BuildText();
    const Text with509 = RecordBuilder()
                             .Field("200", u"1 ", {title})
                             .Field("509", u"01", {{'a', u"Заголовок"}})
                             .Field("700", u" 1", {{'a', u"Иванов"}})
                             .BuildText();
    const Text with509Ind1 = RecordBuilder()
                                 .Field("200", u"1 ", {title})
                                 .Field("509", u"11", {{'a', u"Заголовок"}})
                                 .Field("700", u" 1", {{'a', u"Иванов"}})
                                 .BuildText();
    // The parts are joined by u". " as in the short entry, but no full stop is added at the end.
    const Text corporate = RecordBuilder()
                               .Field("200", u"1 ", {title})
                               .Field("500", u"11", {{'a', u"Сочинения"}})
                               .Field("710", u"02", {{'a', u"Институт"}})
                               .BuildText();
    // The short entry makes a heading of a lone uniform title; this block prints none.
    const Text uniformOnly = RecordBuilder()
                                 .Field("200", u"1 ", {title})
                                 .Field("500", u"11", {{'a', u"Сочинения"}})
                                 .BuildText();
    Text heading509;
    int result = -1;
    FormatField509Heading(with509, heading509, 1, result);
    ASSERT_FALSE(heading509.empty());

    struct Case {
        const char* what;
        Text record;
        Text heading;
    };
    const Case cases[] = {
        {"a standard shows its number", standard, u"RU 123"},
        {"a standard without number has no heading", standardWithoutNumber, u""},
        {"a 509 of first indicator 0", with509, heading509},
        {"a 509 of first indicator 1 leaves the name heading", with509Ind1,
         PersonalHeading(with509Ind1)},
        {"a corporate heading with the uniform title", corporate,
         CorporateHeading(corporate) + u". " + UniformTitle(corporate)},
        {"no uniform title without a corporate heading", uniformOnly, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With g_cardIndent at 0 the base is 6, so the title opens at 9. When there is no heading
        // its line end goes too, and the title follows the three line ends directly.
        const Text heading = c.heading.empty() ? Text() : u"      " + c.heading + kLineEnd;
        EXPECT_EQ(Block(c.record), kThreeLineEnds + heading + u"         Т.");
    }
}

TEST_F(ParallelScriptBlockTest, TranslatedTitleWithItsLinkedName) {
    // A $6 link holds a number and a tag: z01790 on the 541 points to a 790 numbered 01, and the
    // name must point back with z01541. Of the three names, z02541 fails on the number and z01540
    // on the tag. The 540 is dropped because a 541 exists.
    const Text linked = RecordBuilder()
                            .Field("200", u"1 ", {{'a', u"Т"}})
                            .Field("540", u"1 ", {{'a', u"Доп"}})
                            .Field("541", u"1 ", {{'a', u"Перевод"}, {'6', u"z01790"}})
                            .Field("790", u" 1", {{'a', u"Другой"}, {'6', u"z02541"}})
                            .Field("790", u" 1", {{'a', u"Ivanov"}, {'6', u"z01541"}})
                            .Field("790", u" 1", {{'a', u"Чужой"}, {'6', u"z01540"}})
                            .BuildText();
    // An empty line parts the title from the note. The linked name stands at the base of 6 without
    // a full stop, and the translated title 3 deeper.
    EXPECT_EQ(Block(linked),
              kThreeLineEnds + u"         Т.\r\n\r\n      Ivanov\r\n         Перевод.");
}

TEST_F(ParallelScriptBlockTest, TitleNoteCases) {
    Text corporateName;
    int result = -1;
    // Holds only the 791 that must win where two match, so the expected name cannot come from the
    // first one.
    const Text corporateRecord =
        RecordBuilder().Field("791", u"02", {{'a', u"Орг"}, {'6', u"z01541"}}).BuildText();
    FormatCorporateName(corporateRecord, u"791", 1, corporateName, result);

    struct Case {
        const char* what;
        // Tag and raw field text in record order. The order counts, because of two matching names
        // the later one is used.
        std::vector<std::pair<const char*, Text>> fields;
        Text block;  // after the three line ends
    };
    // Indicators and subfields are joined into the single text that is handed to Raw.
    const auto data = [](TextView indicators, std::initializer_list<Sub> subs) {
        return Text(indicators) + Subfields(subs);
    };
    // A note with nothing above it follows the three opening line ends directly. In the last case
    // the 700 still serves as the ordinary heading but not as the name of the note; the three line
    // ends after it are its own one and the two that precede a note, with no title between.
    const Case cases[] = {
        {"the additional title without a 541",
         {{"200", data(u"1 ", {{'a', u"Т"}})}, {"540", data(u"1 ", {{'a', u"Доп"}})}},
         u"         Т.\r\n\r\n         Доп."},
        {"a 540 note finds its name only through a 541",
         {{"540", data(u"1 ", {{'a', u"Доп"}, {'6', u"z01790"}})},
          {"790", data(u" 1", {{'a', u"Ivanov"}, {'6', u"z01541"}})}},
         u"         Доп."},
        {"the note alone", {{"541", data(u"1 ", {{'a', u"Перевод"}})}}, u"         Перевод."},
        {"the last matching name counts, 791 through the corporate name",
         {{"541", data(u"1 ", {{'a', u"Перевод"}, {'6', u"z01791"}})},
          {"791", data(u"02", {{'a', u"Первая"}, {'6', u"z01541"}})},
          {"791", data(u"02", {{'a', u"Орг"}, {'6', u"z01541"}})}},
         u"      " + corporateName + u"\r\n         Перевод."},
        {"a link to another tag gives no name",
         {{"541", data(u"1 ", {{'a', u"Перевод"}, {'6', u"z01700"}})},
          {"700", data(u" 1", {{'a', u"Ivanov"}, {'6', u"z01541"}})}},
         u"      Ivanov.\r\n\r\n\r\n         Перевод."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordBuilder builder;
        for (const auto& [tag, text] : c.fields) {
            builder.Raw(tag, text);
        }
        EXPECT_EQ(Block(builder.BuildText()), kThreeLineEnds + c.block);
    }
}

}  // namespace
}  // namespace vorlane
