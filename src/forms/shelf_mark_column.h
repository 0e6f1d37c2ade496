// The shelf mark of a printed catalogue card, shared by every card family (catalogue,
// department, systematic, analytic and added-entry cards). A single short mark is set
// as a fraction in a narrow column left of the card text: the part before "/" above a
// run of em dashes, the part after it below, and a prefix (the text before the first
// blank, normally the department) left of the dash run; the text starts on the
// dash-run line. Several marks, or one too wide for the column, stand as a paragraph
// above the text; a card without a mark has its text moved right. From the dispatcher's
// width of 49 every layout ends the card's lines at column 53.
//
// A builder uses it in four steps:
//   ShelfMarkColumnLayout column(rules);
//   column.Prepare(record, isVolume, showShelfMark);   // look-up and layout, before
//                                                      // the heading: sets g_cardWidth
//                                                      // and g_cardIndent
//   ... wrap the card's paragraphs at column.base() + offsets into the text T ...
//   Text card = column.PlaceLines(T, languageNote, hasHeading);
//   column.AppendCopyNotes(card);                      // "{$m}" and "{$t}" blocks
//   column.Close();                                    // g_shelfMarkColumnWidth and
//                                                      // g_cardShelfMarks
// The builder keeps g_cardWidth itself (CardWidthScope) and gives it back at its end.
// A builder that finds its marks elsewhere (a host record's) calls LayOut with them
// instead of Prepare.
#pragma once

#include "record/record_text.h"

namespace vorlane {

enum class ShelfMarkLayout { NoShelfMark, ShelfMarkColumn, ShelfMarkParagraph };

// One holdings formatter (FormatShelfMarks852, FormatShelfMarks899 and their microform
// variants): record, out, location filter, include microforms, copy note, copy number,
// result.
using HoldingsFormatter = void (*)(TextView, Text&, TextView, int, Text&, Text&, int&);

// The numbers in which the card families differ. The defaults are those of the subject
// catalogue card.
struct ShelfMarkRules {
    // Kept as the entry width (minus the narrowing) by a card without a mark.
    static constexpr int kEntryWidth = -1;

    // The holdings asked, in order; the second only when the first gives no text.
    HoldingsFormatter firstHoldings;
    HoldingsFormatter secondHoldings;
    Text locationFilter;
    // A single mark goes in the column when prefix width + column width is at most this.
    int columnLimit = 10;
    // g_cardWidth of a card without a mark before the narrowing (kEntryWidth: unchanged).
    int noMarkWidth = 52;
    // Taken off g_cardWidth when no mark is shown.
    int hiddenMarkNarrowing = 5;
    // The width of the paragraph layout, and the indents of its marks: several marks,
    // and one mark too wide for the column.
    int paragraphWidth = 53;
    int paragraphFirstIndent = 7;
    int paragraphNextIndent = 4;
    int wideMarkFirstIndent = 7;
    int wideMarkNextIndent = 4;
    // Blanks between the dash run and the first text line, with and without a heading.
    int line2GapWithHeading = 3;
    int line2GapWithoutHeading = 6;
    // A card without a mark: blanks added in front of the first text line, of the second
    // one when the card has a heading, and of every other line.
    int noMarkLine2Shift = 6;
    int noMarkLine3ShiftWithHeading = 6;
    int noMarkShift = 6;
    // Column layout: blanks between the denominator part and the second text line when
    // the card has a heading.
    int line3GapWithHeading = 0;
    // The copy-note ($m) and copy-number ($t) blocks after the card text, and the line
    // ends between the two blocks when both are there.
    bool copyNoteBlocks = true;
    int copyNumberLineEnds = 1;

    ShelfMarkRules();
};

// The rules of the general forms: 899 before 852, no copy notes, and the column limit of
// the user's department (4 for "UVPEE" and "UVR03", 6 for every other).
ShelfMarkRules GeneralFormShelfMarkRules(TextView departmentCode);

// The parts of a single mark set as a fraction.
struct ShelfMarkFraction {
    Text prefix;
    Text numerator;
    Text denominator;
    int prefixWidth = 0;  // length of the prefix + 1, 0 without one
    int columnWidth = 0;  // the dash run's length
    int numeratorPad = 0;
    int denominatorPad = 0;
};

// Splits one mark into its fraction: numerator before the first "/", denominator after
// it (blanks as wide as the numerator when it comes out empty), a prefix before the first
// blank when that blank is not the first character.
ShelfMarkFraction SplitShelfMark(TextView mark);

class ShelfMarkColumnLayout {
  public:
    explicit ShelfMarkColumnLayout(ShelfMarkRules rules = {});

    // Look-up (only when showShelfMark): the rules' holdings of the record, and for a
    // volume that has none those of its set record; then LayOut.
    void Prepare(TextView record, bool isVolume, bool showShelfMark);
    // The look-up of Prepare alone, for a card that narrows or trims the list before it
    // calls LayOut: the list found (empty when showShelfMark is false), the copy notes
    // kept as Prepare keeps them.
    Text LookUp(TextView record, bool isVolume, bool showShelfMark);
    // Chooses the layout for a shelf-mark list (";  " between marks; empty: none),
    // repeated marks removed, and sets g_cardWidth and g_cardIndent.
    void LayOut(TextView list, bool showShelfMark);
    // The copy-note and copy-number texts of a builder that looked its marks up itself.
    void SetCopyNotes(Text copyNote, Text copyNumber);

    ShelfMarkLayout layout() const { return layout_; }
    // The base indent of the card's paragraphs: 3 in the column, 1 otherwise.
    int base() const { return base_; }
    // The dash-run width (0 without a single mark): the top text and the copy notes are
    // indented by it.
    int dashWidth() const { return fraction_.columnWidth; }
    // Prefix width + column width in the column layout, 0 otherwise.
    int ColumnWidth() const;
    bool shown() const { return shown_; }
    // The marks the card shows (repeated ones removed), empty without.
    const Text& marks() const { return marks_; }
    const ShelfMarkFraction& fraction() const { return fraction_; }
    const Text& copyNote() const { return copyNote_; }
    const Text& copyNumber() const { return copyNumber_; }
    // The paragraph layout's wrapped marks with their line end.
    const Text& paragraph() const { return paragraph_; }

    // The head of the card text in the paragraph layout: the language note ending at
    // column 53, the marks, an empty line. Empty in the other layouts.
    Text ParagraphHead(TextView languageNote) const;
    // The card's lines from its text T (lines ended by CR LF): beside the column, or moved
    // right without a mark, line 1 carrying the numerator and the language note. In the
    // paragraph layout T is given back unchanged (its head put there by the builder).
    Text PlaceLines(TextView cardText, TextView languageNote, bool hasHeading) const;
    // Appends the copy-note and copy-number blocks (when the rules have them).
    void AppendCopyNotes(Text& card) const;
    // The closing step: g_shelfMarkColumnWidth and g_cardShelfMarks.
    void Close() const;

  private:
    ShelfMarkRules rules_;
    ShelfMarkLayout layout_ = ShelfMarkLayout::NoShelfMark;
    int base_ = 1;
    bool shown_ = false;
    Text marks_;
    ShelfMarkFraction fraction_;
    Text paragraph_;
    Text copyNote_;
    Text copyNumber_;
};

}  // namespace vorlane
