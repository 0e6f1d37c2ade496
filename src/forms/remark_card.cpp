// The remark card (form KRT_OTM): the copy's shelf mark, the description of the item,
// its main heading under the description, the sources of an analytic record, and at
// its foot the word "отметка" at the right, where the staff write their remark.
#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/description_areas.h"
#include "cardtext/language_notes.h"
#include "cardtext/notes.h"
#include "cardtext/shelf_marks.h"
#include "cardtext/title_area.h"
#include "display/card_pieces.h"
#include "display/record_card.h"
#include "forms/card_builders.h"
#include "forms/department_card_parts.h"
#include "forms/shelf_mark_column.h"
#include "record/link_index.h"

namespace vorlane {

namespace {

using card_pieces::AreaText;
using card_pieces::LineEnd;
using card_pieces::Wrapped;

constexpr TextView kRemarkWord = u"отметка";

// Laid out like the added-entry cards: 899 before 852, a column of at most 6, the text
// 9 columns after the dash run, no copy notes.
ShelfMarkRules RemarkShelfMarkRules() {
    ShelfMarkRules rules;
    rules.firstHoldings = &FormatShelfMarks899;
    rules.secondHoldings = &FormatShelfMarks852;
    rules.columnLimit = 6;
    rules.line2GapWithHeading = 9;
    rules.line2GapWithoutHeading = 9;
    rules.noMarkLine2Shift = 9;
    rules.copyNoteBlocks = false;
    return rules;
}

// The title area without $g, the titles issued with it, the edition area and the
// publication area without $c; empty unless the title, edition or publication area
// gave text.
Text RemarkDescription(TextView record) {
    Text title = AreaText([&](Text& t, int& s) {
        int ind1 = 0;
        FormatTitleArea(record, u"g", u"", t, ind1, s);
    });
    const Text issuedWith =
        AreaText([&](Text& t, int& s) { FormatIssuedWithTitles(record, t, s); });
    const Text edition = AreaText([&](Text& t, int& s) { FormatEditionArea(record, u"", t, s); });
    const Text publication =
        AreaText([&](Text& t, int& s) { FormatPublicationArea(record, u"c", t, s); });
    if (title.empty() && edition.empty() && publication.empty()) {
        return {};
    }
    return title + issuedWith + edition + publication;
}

}  // namespace

void BuildRemarkCard(TextView record, Text& out) {
    if (record.empty()) {
        return;
    }
    g_savedCardWidth = g_cardWidth;
    const CardWidthScope entryWidth(g_cardWidth);
    Text languageNote;
    FormatLanguageNote(record, languageNote);

    Text setId;
    const bool volume = GetSetRecordId(record, setId) == 1;
    ShelfMarkColumnLayout column(RemarkShelfMarkRules());
    column.Prepare(record, volume, true);
    const int b = column.base();
    const Text end = LineEnd();

    const Text heading = CardNameHeading(record, UniformTitleHeading(record, 1));
    const Text description = RemarkDescription(record);

    // The card whole: the foot line is never cut off.
    Text text = column.ParagraphHead(languageNote);
    if (!description.empty()) {
        text += Wrapped(description, b + 6, b + 3);
    }
    if (!heading.empty()) {
        text += end + end + Wrapped(heading, b, b + 6);
    }
    text += LinkedSourcesBlock(record);
    const int blanks = g_cardWidth - static_cast<int>(kRemarkWord.size());
    text +=
        end + end + Text(static_cast<size_t>(blanks > 0 ? blanks : 0), u' ') + Text(kRemarkWord);

    out += column.PlaceLines(text, languageNote, !heading.empty());
    column.Close();
}

}  // namespace vorlane
