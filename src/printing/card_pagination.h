// Cutting the text of one card into catalogue cards of fixed height. A full card ends
// with the note "см. след. карт." at its foot; each continuation card begins with the
// card's shelf marks and its number in the series ("- 2 -"). The cards of the
// systematic forms carry a header line (their class-number line with the department
// mark): they are shorter and repeat that line at the foot of every full card.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// Lines of text on a catalogue card: 14; with a header line 12 on the first card and
// 9 on each continuation card, whose head (shelf mark, number line, empty line) takes
// the other three.
constexpr int kCardLines = 14;
constexpr int kFirstCardLinesWithHeader = 12;
constexpr int kNextCardLinesWithHeader = 9;
// The width at which shelf marks set as a paragraph are wrapped on a continuation card.
constexpr int kContinuationShelfMarkWidth = 53;

constexpr char16_t kContinuationNote[] = u"см. след. карт.";

// How the card placed its shelf marks, as the card builder left it: what each
// continuation card of the card repeats at its head.
struct ContinuationLayout {
    // The shelf-mark list the card showed, items joined by ";  "; empty: none.
    Text shelfMarks;
    // The card width of the card (49 for the printed forms).
    int cardWidth = 0;
    // Width of the card's shelf-mark column; 0 when the marks stood as a paragraph.
    int shelfMarkColumnWidth = 0;
    // Indent of the description beside the column.
    int cardIndent = 0;
};

// The header line of a systematic card, when the card has one.
struct CardHeader {
    bool present = false;  // the form's cards carry header lines
    TextView line;         // this card's header line; empty when it has none
};

// out := cardText cut into catalogue cards (overwritten). Lines are ended by CR LF; a
// card text that begins with a form feed keeps it at the start of its first card.
// continued := 1 when the text ran onto a continuation card, else 0.
//
// A card ends early only when what is left after its last line is blank lines (and,
// with a header line, the card's own class line, which the header line at its foot
// stands for); otherwise a continuation card follows, so no line of the text is ever
// lost and no card holds its head alone.
void PaginateCardText(TextView cardText, const ContinuationLayout& layout, const CardHeader& header,
                      Text& out, int& continued);

// The number line of continuation card number: "- 2 -", centred on cardWidth, and its
// line end.
Text ContinuationNumberLine(int number, int cardWidth);

// The continuation note: an empty line, then the note after cardWidth - 11 blanks
// (none for a narrower card). A full card ends with it and a form feed.
Text ContinuationNote(int cardWidth);

}  // namespace vorlane
