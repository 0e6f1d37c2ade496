/*
 * Carries one added-entry card from setup to closing and leaves the heading and the order of the
 * text blocks to the caller. The constructor settles the language note, the set record and the
 * shelf-mark layout; the caller then composes its text from the heads and indents that follow from
 * that layout, and ends with Finish or FinishWithoutCard, which both close the column. Card width
 * and record length are globals, so the frame must stay alive while the text is composed.
 */
#include "forms/added_entry_frame.h"

#include "cardtext/card_layout_globals.h"
#include "cardtext/language_notes.h"
#include "cardtext/notes.h"
#include "cardtext/shelf_marks.h"
#include "display/card_pieces.h"
#include "display/loaded_index.h"
#include "record/link_index.h"
#include "record/shown_record.h"

namespace vorlane {

namespace {

using card_pieces::LineEnd;
using card_pieces::Wrapped;

// Runs as the initializer of savedWidth_, the first member declared, so the entry width is stored
// before the layout can change it; moving that member down would break this.
int KeepEntryWidth() {
    g_savedCardWidth = g_cardWidth;
    return g_cardWidth;
}

// The length in the input file of the set record LoadSetRecord read last.
int SetRecordLength() {
    if (g_linkIndex == nullptr || g_multiVolumeLinks.empty()) {
        return g_recordLength;
    }
    return g_linkIndex->OffsetOf(g_multiVolumeLinks[0]).length;
}

}  // namespace

ShelfMarkRules AddedEntryShelfMarkRules() {
    ShelfMarkRules rules;
    rules.firstHoldings = &FormatShelfMarks899;
    rules.secondHoldings = &FormatShelfMarks852;
    rules.columnLimit = 6;
    rules.noMarkWidth = ShelfMarkRules::kEntryWidth;
    rules.copyNoteBlocks = false;
    return rules;
}

AddedEntryFrame::AddedEntryFrame(TextView record, AddedEntryVariant variant,
                                 const ShelfMarkRules& rules, TextView host)
    : savedWidth_(KeepEntryWidth()),
      width_(g_cardWidth),
      record_(record),
      fullCard_(variant == 0),
      column_(rules),
      described_(record) {
    if (record_.empty()) {
        return;
    }
    FormatLanguageNote(record_, languageNote_);
    Text setId;
    isVolume_ = GetSetRecordId(record_, setId) == 1;
    if (isVolume_) {
        LoadSetRecord(g_linkIndex, OwnIdentifier(record_), setRecord_);
    }
    // A volume without marks of its own shows its set's, an analytic record its host's;
    // the layout then starts again from the entry width.
    const TextView linked = isVolume_ ? TextView(setRecord_) : host;
    column_.Prepare(record_, false, fullCard_);
    // A volume ignores host even when its set record is empty; linked is then empty too and the
    // first layout stands.
    if (fullCard_ && !column_.shown() && !linked.empty()) {
        g_cardWidth = savedWidth_;
        column_.Prepare(linked, false, true);
    }
}

void AddedEntryFrame::DescribeFromSetRecord() {
    if (!isVolume_ || setRecord_.empty()) {
        return;
    }
    // A view into the member setRecord_, valid only while this frame lives.
    described_ = setRecord_;
    length_.emplace(SetRecordLength());
}

Text AddedEntryFrame::VolumeDesignation() const {
    Text designation;
    if (isVolume_) {
        // Read from record_, not described_, which may by now be the set record.
        GetSetVolumeDesignation(record_, designation);
    }
    return designation;
}

Text AddedEntryFrame::ParagraphHead() const {
    return column_.ParagraphHead(languageNote_);
}

Text AddedEntryFrame::MarkHead() const {
    return column_.shown() ? column_.paragraph() + LineEnd() : Text();
}

Text AddedEntryFrame::TrailerBlock(TextView trailer, int first, int next) const {
    if (trailer.empty()) {
        return {};
    }
    // The indents are offsets: with base 3 and first 2 the paragraph starts at 5.
    return LineEnd() + LineEnd() + Wrapped(trailer, base() + first, base() + next);
}

void AddedEntryFrame::Finish(TextView textBlock, bool hasHeading, Text& out) {
    Text card = column_.PlaceLines(textBlock, languageNote_, hasHeading);
    column_.AppendCopyNotes(card);
    out += card;
    column_.Close();
}

void AddedEntryFrame::FinishWithoutCard() {
    column_.Close();
}

}  // namespace vorlane
