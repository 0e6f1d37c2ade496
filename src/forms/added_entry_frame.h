// The frame every added-entry card is built in: the card files the record under one of
// its secondary headings (a subject, a co-author, a title, a series, a linked work),
// one card per occurrence of the heading field. The added heading stands on top, then
// the record's main heading and a brief description, the copy's shelf mark beside the
// text as a fraction, above it as a paragraph, or absent on the short ("OK") cards.
//
// The frame does the steps the cards share: the width the card came with kept in
// g_savedCardWidth and given back at the end, the language note, the set record of a
// volume, the shelf mark laid out by the shelf-mark column, the description switched
// to the set record, and the card's lines put together beside the column. Each card
// kind adds its heading and the order of its blocks (forms/added_entry_cards.cpp).
#pragma once

#include <optional>

#include "cardtext/card_text.h"
#include "forms/shelf_mark_column.h"
#include "record/record_text.h"

namespace vorlane {

// 0: the full card of the "DO" forms (shelf marks, edition and publication areas);
// any other value the short card of the "OK" forms.
using AddedEntryVariant = int;

// The shelf-mark rules of the added-entry cards: 899 before 852, a single mark in the
// column up to a column of 6, the text 5 narrower without a mark, no copy notes.
ShelfMarkRules AddedEntryShelfMarkRules();

class AddedEntryFrame {
  public:
    // The first steps of every card: g_savedCardWidth, and unless the record is empty
    // the language note, the set record of a volume, the shelf marks (variant 0) and
    // their layout, which sets the card's text width and g_cardIndent. host: an
    // analytic record's host, whose marks stand in when the record has none.
    AddedEntryFrame(TextView record, AddedEntryVariant variant, const ShelfMarkRules& rules,
                    TextView host = {});
    AddedEntryFrame(const AddedEntryFrame&) = delete;
    AddedEntryFrame& operator=(const AddedEntryFrame&) = delete;

    // An empty record gives no card and changes nothing but g_savedCardWidth.
    bool empty() const { return record_.empty(); }
    bool fullCard() const { return fullCard_; }
    TextView record() const { return record_; }
    bool isVolume() const { return isVolume_; }
    // The set record of a volume, the empty text when it is not in the loaded file.
    const Text& setRecord() const { return setRecord_; }
    const Text& languageNote() const { return languageNote_; }
    int base() const { return column_.base(); }
    const ShelfMarkColumnLayout& column() const { return column_; }
    ShelfMarkColumnLayout& column() { return column_; }

    // From here on a volume is described by its set record, with g_recordLength at the
    // set record's length until the card is done. A volume whose set record is not in
    // the file goes on being described by itself.
    void DescribeFromSetRecord();
    // The record the description is read from.
    TextView described() const { return described_; }
    // The volume's designation within its set, placed after the title area: for a
    // volume only, empty otherwise.
    Text VolumeDesignation() const;

    // The head of the text in the paragraph layout: the language note ending at the
    // card's last column, the wrapped marks, an empty line. Empty in the other layouts.
    Text ParagraphHead() const;
    // The head of the cards that set the marks' paragraph whenever they show a mark
    // (series, set and component-part cards): the paragraph (nothing beside a column)
    // and a line end, no language note.
    Text MarkHead() const;
    // The trailer paragraph after an empty line, base + first / base + next.
    Text TrailerBlock(TextView trailer, int first, int next) const;

    // The last steps: the card's lines laid out from the text block (beside the column,
    // moved right without a mark, or as they stand under a paragraph of marks), the
    // copy notes when the rules print them, the card appended to out,
    // g_shelfMarkColumnWidth and the shown marks left for the printing. hasHeading
    // chooses the gaps of lines 2 and 3.
    void Finish(TextView textBlock, bool hasHeading, Text& out);
    // The same steps for an occurrence that gives no card: nothing appended.
    void FinishWithoutCard();

  private:
    int savedWidth_;
    CardWidthScope width_;
    std::optional<RecordLengthScope> length_;
    TextView record_;
    bool fullCard_ = false;
    bool isVolume_ = false;
    Text setRecord_;
    Text languageNote_;
    ShelfMarkColumnLayout column_;
    TextView described_;
};

}  // namespace vorlane
