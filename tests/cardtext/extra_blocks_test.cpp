/*
 * Checks the formatters that build the tracing block, the indented heading and the title notes of
 * a catalogue card. Expected texts are either written out by hand or put together by PartsOf and
 * WrappedAt from lower-level builders run at a fixed width. Card width and form marks are globals
 * that both the tests and the code under test use, so the fixture resets them around each test.
 * The tracing and indented formatters append to the output they are given, while the title-note
 * formatters replace it.
 */
#include "cardtext/extra_blocks.h"

#include <gtest/gtest.h>

#include <array>

#include "cardtext/card_text.h"
#include "cardtext/form_marks.h"
#include "cardtext/subject_headings.h"
#include "cardtext/tracing.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

// Seeds the output before a call, so that a test can tell appending (the word survives in front)
// from overwriting (the word is gone).
const Text kUntouched = u"kept";
const Text kLineEnd = u"\r\n";

Text LineEnds(int n) {
    Text text;
    for (int i = 0; i < n; ++i) {
        text += kLineEnd;
    }
    return text;
}

// The scope object has to be a named local: a temporary would be destroyed at the end of its own
// statement, before WrapParagraph runs.
Text WrappedAt(int width, Text text, int firstIndent, int nextIndent) {
    const CardWidthScope scope(width);
    Text out;
    WrapParagraph(text, out, firstIndent, nextIndent);
    return out;
}

class ExtraBlocksTest : public ::testing::Test {
  protected:
    // The tests write g_cardWidth and g_formMarks directly, so values from one test would
    // otherwise reach the next one in the same process.
    void SetUp() override {
        ResetCardTextGlobals();
        ClearFormMarks();
    }
    void TearDown() override { ClearFormMarks(); }
};

// ---- The tracing card ----------------------------------------------------------------

// The tracing and the 606 and 607 lines as the block's parts make them at its width; the
// marks the tracing sets are left in marks.
struct TracingParts {
    Text tracing;
    Text topics;
    Text places;
    std::array<Text, kFormMarkCount> marks;
};

// The order matters. Marks are cleared first so that the copy holds nothing older than
// BuildTracing, and they are copied before the 606 and 607 formatters run, so nothing those might
// set gets into the copy.
TracingParts PartsOf(TextView record) {
    const CardWidthScope scope(47);
    TracingParts parts;
    ClearFormMarks();
    Text tags;
    int status = -1;
    BuildTracing(nullptr, record, parts.tracing, tags, status);
    parts.marks = g_formMarks;
    ClearFormMarks();
    FormatSubject606Lines(record, parts.topics, 1, 3, status);
    FormatSubject607Lines(record, parts.places, 1, 3, status);
    return parts;
}

// Returns only what the block appended. A failed prefix check does not stop the test, and substr
// throws if the output has become shorter than the seed.
Text TracingBlock(TextView record) {
    Text out = kUntouched;
    FormatTracingBlock(nullptr, record, out);
    EXPECT_EQ(out.substr(0, kUntouched.size()), kUntouched);
    return out.substr(kUntouched.size());
}

// The 701 is what gives this record a tracing; kUntraced has none and its tracing comes out empty.
const Text kTraced = RecordBuilder()
                         .Field("200", u"1 ", {{'a', u"Заглавие"}})
                         .Field("701", u" 1", {{'a', u"Петров"}, {'b', u"П. П."}})
                         .Field("606", u" 0", {{'a', u"Тема"}, {'2', u"QXB-SH1"}})
                         .Field("607", u" 0", {{'a', u"Место"}, {'2', u"QXB-SHG"}})
                         .BuildText();
const Text kUntraced = RecordBuilder()
                           .Field("200", u"1 ", {{'a', u"Заглавие"}})
                           .Field("606", u" 0", {{'a', u"Тема"}, {'2', u"QXB-SH1"}})
                           .BuildText();

TEST_F(ExtraBlocksTest, TracingBlockWithTracingAndHeadings) {
    const TracingParts parts = PartsOf(kTraced);
    // If a part were empty, the comparison below could pass without showing where that part
    // belongs.
    ASSERT_FALSE(parts.tracing.empty());
    ASSERT_FALSE(parts.topics.empty());
    ASSERT_FALSE(parts.places.empty());
    // Differs from the 47 used in PartsOf, so the test fails if the block wraps at the caller's
    // width or does not put that width back.
    g_cardWidth = 60;
    EXPECT_EQ(TracingBlock(kTraced),
              parts.tracing + LineEnds(6) + parts.topics + kLineEnd + parts.places);
    EXPECT_EQ(g_cardWidth, 60);
    // PartsOf cleared the global marks after copying them, so matching values have to come from
    // the block's own run.
    EXPECT_EQ(g_formMarks, parts.marks);
}

// With no 607 in the record, nothing follows the topics, not even a line end.
TEST_F(ExtraBlocksTest, TracingBlockWithoutTracingOpensWithEightLineEnds) {
    const TracingParts parts = PartsOf(kUntraced);
    ASSERT_TRUE(parts.tracing.empty());
    EXPECT_EQ(TracingBlock(kUntraced), LineEnds(8) + parts.topics);
}

// A 607 without a 606 adds neither its lines nor the line ends that would separate them: the first
// record gives the bare tracing, the second an empty block.
TEST_F(ExtraBlocksTest, TracingBlockShowsPlacesOnlyAfterTopics) {
    const Text places = RecordBuilder()
                            .Field("200", u"1 ", {{'a', u"Заглавие"}})
                            .Field("701", u" 1", {{'a', u"Петров"}})
                            .Field("607", u" 0", {{'a', u"Место"}, {'2', u"QXB-SHG"}})
                            .BuildText();
    EXPECT_EQ(TracingBlock(places), PartsOf(places).tracing);
    const Text nothing = RecordBuilder()
                             .Field("200", u"1 ", {{'a', u"Заглавие"}})
                             .Field("607", u" 0", {{'a', u"Место"}, {'2', u"QXB-SHG"}})
                             .BuildText();
    ASSERT_TRUE(PartsOf(nothing).tracing.empty());
    EXPECT_EQ(TracingBlock(nothing), u"");
}

// ---- The indented heading ------------------------------------------------------------

TEST_F(ExtraBlocksTest, IndentedBlock) {
    // 55 characters, so with the indent of 12 the heading needs 67 columns. That is too long for
    // 47 but would fit in the 80 set below, which exposes a block that wraps at the global width.
    const Text longHeading = u"Очень длинный заголовок предметной рубрики для карточки";
    struct Case {
        Text text;
        Text expected;
    };
    const Case cases[] = {
        {u"", LineEnds(2)},
        {u"Тема", LineEnds(2) + Text(12, u' ') + u"Тема" + kLineEnd},
        {longHeading, LineEnds(2) + WrappedAt(47, longHeading, 12, 15) + kLineEnd},
    };
    g_cardWidth = 80;
    for (const Case& c : cases) {
        Text out = kUntouched;
        FormatIndentedBlock(c.text, out);
        EXPECT_EQ(out, kUntouched + c.expected);
        EXPECT_EQ(g_cardWidth, 80);
    }
    // Guards the long case: without a break, the continuation indent of 15 would never be
    // exercised.
    ASSERT_NE(WrappedAt(47, longHeading, 12, 15).find(kLineEnd), Text::npos);
}

// ---- The title-note blocks -----------------------------------------------------------

struct NoteCase {
    const char* what;
    Text record;
    Text block;
    Text block313;
};

// A 541 wins over a 540 even when it comes later in the record. "Доп" gains a full stop, while a
// 313 that already ends in one gains no second, and its trailing blank is dropped. Only the first
// 313 is used, and only by the 313 variant, which also leaves out the opening line end.
TEST_F(ExtraBlocksTest, TitleNoteBlocks) {
    const Text translated = u"       Перевод.";
    const Text remark = u"       Примечание к тексту.";
    const NoteCase cases[] = {
        {"the 541 before the 540",
         RecordBuilder()
             .Field("540", u"1 ", {{'a', u"Доп"}})
             .Field("541", u"1 ", {{'a', u"Перевод"}})
             .BuildText(),
         kLineEnd + translated, translated},
        {"the 540 without a 541", RecordBuilder().Field("540", u"1 ", {{'a', u"Доп"}}).BuildText(),
         u"\r\n       Доп.", u"       Доп."},
        {"the 313 alone",
         RecordBuilder().Field("313", u"  ", {{'a', u"Примечание к тексту."}}).BuildText(), u"",
         remark},
        {"translated title and 313",
         RecordBuilder()
             .Field("313", u"  ", {{'a', u"Примечание к тексту. "}})
             .Field("313", u"  ", {{'a', u"Второе"}})
             .Field("541", u"1 ", {{'a', u"Перевод"}})
             .BuildText(),
         kLineEnd + translated, translated + LineEnds(2) + remark},
        {"a 313 without $a", RecordBuilder().Field("313", u"  ", {{'b', u"x"}}).BuildText(), u"",
         u""},
        {"none of the fields", RecordBuilder().Field("200", u"1 ", {{'a', u"З"}}).BuildText(), u"",
         u""},
    };
    using BlockFormatter = void (*)(TextView, Text&, int&);
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::pair<BlockFormatter, const Text*> formatters[] = {
            {FormatTitleNoteBlock, &c.block}, {FormatTitleNoteBlock313, &c.block313}};
        for (const auto& [format, expected] : formatters) {
            // The previous run may have left ">" in the mark, which would hide a formatter that
            // fails to set it.
            ClearFormMarks();
            Text out = kUntouched;
            // Neither valid result, so the formatter has to store 0 or 1 itself.
            int produced = -1;
            format(c.record, out, produced);
            EXPECT_EQ(out, *expected);
            EXPECT_EQ(produced, expected->empty() ? 0 : 1);
            EXPECT_EQ(g_formMarks[kFormOrimba], expected->empty() ? u"" : u">");
        }
    }
}

// Starts from marks already set, because the cases above start from empty ones and cannot tell a
// mark left alone from a mark cleared.
TEST_F(ExtraBlocksTest, TitleNoteBlockLeavesOtherMarksAlone) {
    g_formMarks[kFormOrimba] = u"+";
    g_formMarks[87] = u"+";
    Text out;
    int produced = -1;
    FormatTitleNoteBlock(RecordBuilder().Field("200", u"1 ", {{'a', u"З"}}).BuildText(), out,
                         produced);
    EXPECT_EQ(g_formMarks[kFormOrimba], u"+");
    FormatTitleNoteBlock(RecordBuilder().Field("541", u"1 ", {{'a', u"П"}}).BuildText(), out,
                         produced);
    EXPECT_EQ(g_formMarks[kFormOrimba], u">");
    EXPECT_EQ(g_formMarks[87], u"+");
}

TEST_F(ExtraBlocksTest, LongTitleNoteIsWrappedAtSevenAndFour) {
    // The full stop is added before wrapping, so it counts towards the line length; the expected
    // text is therefore wrapped with it in place.
    const Text title = u"Очень длинное переводное заглавие книги о многих разных вещах";
    const Text record = RecordBuilder().Field("541", u"1 ", {{'a', title}}).BuildText();
    Text out;
    int produced = -1;
    FormatTitleNoteBlock(record, out, produced);
    const Text wrapped = WrappedAt(kViewCardWidth, title + u".", 7, 4);
    // A title that fitted on one line would leave the continuation indent of 4 untested.
    ASSERT_NE(wrapped.find(kLineEnd), Text::npos);
    EXPECT_EQ(out, kLineEnd + wrapped);
}

}  // namespace
}  // namespace vorlane
