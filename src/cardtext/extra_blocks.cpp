/*
 * Puts together small extra card blocks from a record, leaving tracings, headings and titles to
 * formatters elsewhere and doing only the choosing, joining, wrapping and spacing here. Each block
 * is built in a local text and reaches out in the last statement. The tracing and indented blocks
 * append to out, while the two title-note blocks replace it. Those two also report produced, and
 * they set the print mark of their form only when there is text.
 */
#include "cardtext/extra_blocks.h"

#include "cardtext/form_marks.h"
#include "cardtext/series_areas.h"
#include "cardtext/subject_headings.h"
#include "cardtext/tracing.h"

namespace vorlane {

namespace {

constexpr int kExtraBlockWidth = 47;
constexpr int kNoteFirstIndent = 7;
constexpr int kNoteNextIndent = 4;
// The 606 and 607 headings of the tracing card: joined layout, every subject system.
constexpr int kJoinedLayout = 1;
constexpr int kEverySubjectSystem = 3;

// Each count is one CR and LF pair, so LineEnds(2) after a line of text leaves one empty line, and
// a count of 0 gives the empty text.
Text LineEnds(int count) {
    Text text;
    for (int i = 0; i < count; ++i) {
        text += g_lineEndCr;
        text += g_lineEndLf;
    }
    return text;
}

// The translated title (541), else the additional title (540); the empty text when
// neither gives one.
Text TitleNote(TextView record) {
    Text note;
    int result = kAreaAbsent;
    FormatTranslatedTitleArea(record, u"", note, result);
    if (result == kAreaProduced && !note.empty()) {
        return note;
    }
    // Drops whatever the 541 attempt left, so that it cannot pass for the 540 result.
    note.clear();
    FormatAdditionalTitleArea(record, u"", note, result);
    if (result != kAreaProduced) {
        note.clear();
    }
    return note;
}

Text WrappedNote(Text text) {
    Text wrapped;
    WrapParagraph(text, wrapped, kNoteFirstIndent, kNoteNextIndent);
    return wrapped;
}

// One "." at the end, whatever stop or ". " the text ended with.
void EndWithOneStop(Text& text) {
    StripTrailingDot(text, text);
    text += u".";
}

void MarkOrimba() {
    g_formMarks[kFormOrimba] = g_markToPrint;
}

}  // namespace

void FormatTracingBlock(const LinkIndex* links, TextView record, Text& out) {
    // The scope object needs its name: an unnamed temporary would end with this statement, before
    // the block is built.
    const CardWidthScope width(kExtraBlockWidth);

    Text block;
    Text tracing;
    Text tags;
    int status = kAreaAbsent;
    BuildTracing(links, record, tracing, tags, status);
    if (status == kAreaProduced && !tracing.empty()) {
        block = tracing;
    }

    Text topics;
    // status goes back to absent before each call, so the test below cannot read the answer of the
    // call before.
    status = kAreaAbsent;
    FormatSubject606Lines(record, topics, kJoinedLayout, kEverySubjectSystem, status);
    if (status == kAreaProduced && !topics.empty()) {
        block += LineEnds(block.empty() ? 8 : 6);
        block += topics;
        Text places;
        status = kAreaAbsent;
        FormatSubject607Lines(record, places, kJoinedLayout, kEverySubjectSystem, status);
        if (status == kAreaProduced && !places.empty()) {
            block += LineEnds(1);
            block += places;
        }
    }
    out += block;
}

void FormatIndentedBlock(TextView text, Text& out) {
    const CardWidthScope width(kExtraBlockWidth);
    Text block = LineEnds(2);
    if (!text.empty()) {
        Text heading(text);
        Text wrapped;
        WrapParagraph(heading, wrapped, 12, 15);
        block += wrapped;
        block += LineEnds(1);
    }
    out += block;
}

void FormatTitleNoteBlock(TextView record, Text& out, int& produced) {
    const Text note = TitleNote(record);
    Text block;
    produced = 0;
    if (!note.empty()) {
        block = LineEnds(1) + WrappedNote(note);
        EndWithOneStop(block);
        produced = 1;
        MarkOrimba();
    }
    out.swap(block);
}

void FormatTitleNoteBlock313(TextView record, Text& out, int& produced) {
    Text block;
    const Text note = TitleNote(record);
    if (!note.empty()) {
        block = WrappedNote(note);
        EndWithOneStop(block);
    }
    Text field;
    GetField(u"313", record, field, 1);
    Text remark;
    GetSubfield(u"a", field, remark);
    if (!remark.empty()) {
        if (!block.empty()) {
            block += LineEnds(2);
        }
        block += WrappedNote(remark);
        // Only the end of the whole block is touched here; the title above got its own stop before
        // the remark was joined to it.
        EndWithOneStop(block);
    }
    produced = 0;
    if (!note.empty() || !remark.empty()) {
        produced = 1;
        MarkOrimba();
    }
    out.swap(block);
}

}  // namespace vorlane
