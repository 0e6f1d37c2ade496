#include "forms/shelf_mark_column.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_lists.h"
#include "cardtext/card_text.h"
#include "cardtext/shelf_marks.h"
#include "display/card_pieces.h"
#include "display/loaded_index.h"
#include "record/link_index.h"

namespace vorlane {

namespace {

using card_pieces::LineEnd;
using card_pieces::Produced;
using card_pieces::Wrapped;

// A negative count gives no blanks, so a language note too long for its line follows the preceding
// text directly instead of turning into a huge size.
Text Blanks(int count) {
    return count > 0 ? Text(static_cast<size_t>(count), u' ') : Text();
}

int Length(TextView text) {
    return static_cast<int>(text.size());
}

// The lines of a card text between its CR LF pairs; the last runs to the end.
std::vector<Text> SplitLines(TextView text) {
    const Text end = LineEnd();
    std::vector<Text> lines;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(end, start);
        if (at == TextView::npos) {
            // Reached for an empty text too, so the result has at least one line and PlaceLines
            // may read lines[0] unchecked.
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, at - start));
        start = at + end.size();
    }
}

Text WithoutLeadingBlanks(TextView line) {
    const size_t first = line.find_first_not_of(u' ');
    return first == TextView::npos ? Text() : Text(line.substr(first));
}

int LeadingBlanks(TextView line) {
    const size_t first = line.find_first_not_of(u' ');
    return first == TextView::npos ? Length(line) : static_cast<int>(first);
}

// One holdings formatter's list, or the empty text when it gives none.
Text AskHoldings(HoldingsFormatter format, TextView record, TextView filter, Text& copyNote,
                 Text& copyNumber) {
    // A rule set may leave a formatter null; it then counts as one that found nothing.
    if (format == nullptr) {
        return {};
    }
    Text list;
    int result = kAreaAbsent;
    // The 0 leaves microforms out.
    format(record, list, filter, 0, copyNote, copyNumber, result);
    return Produced(result, list) ? list : Text();
}

}  // namespace

// 852 is asked before 899 unless a card family swaps them, as GeneralFormShelfMarkRules does.
ShelfMarkRules::ShelfMarkRules()
    : firstHoldings(&FormatShelfMarks852), secondHoldings(&FormatShelfMarks899) {}

ShelfMarkRules GeneralFormShelfMarkRules(TextView departmentCode) {
    ShelfMarkRules rules;
    rules.firstHoldings = &FormatShelfMarks899;
    rules.secondHoldings = &FormatShelfMarks852;
    // The || binds tighter than the ?:, so either department code gives 4.
    rules.columnLimit = departmentCode == u"UVPEE" || departmentCode == u"UVR03" ? 4 : 6;
    rules.copyNoteBlocks = false;
    return rules;
}

// For "AB 5/1234" the prefix is "AB" (width 3 with its blank), the numerator "5" and the
// denominator "1234". The column is 4 wide, the numerator pad (4 - 1) / 2 = 1 and the denominator
// pad 0. An odd remainder falls on the right, because the division rounds down.
ShelfMarkFraction SplitShelfMark(TextView mark) {
    ShelfMarkFraction fraction;
    const size_t slash = mark.find(u'/');
    const size_t blank = mark.find(u' ');
    if (blank != TextView::npos && blank > 0) {
        fraction.prefix = Text(mark.substr(0, blank));
        fraction.prefixWidth = Length(fraction.prefix) + 1;
        if (slash == TextView::npos) {
            fraction.numerator = Text(mark.substr(blank + 1));
        } else if (slash > blank) {
            fraction.numerator = Text(mark.substr(blank + 1, slash - blank - 1));
        }
    } else {
        // Without a slash the position is npos and substr takes the whole mark. A blank in first
        // place makes no prefix and stays in the numerator.
        fraction.numerator = Text(mark.substr(0, slash));
    }
    if (slash != TextView::npos) {
        fraction.denominator = Text(mark.substr(slash + 1));
    }
    // An empty denominator keeps the column as wide as the numerator above it.
    if (fraction.denominator.empty()) {
        fraction.denominator = Blanks(Length(fraction.numerator));
    }
    fraction.columnWidth = std::max(Length(fraction.numerator), Length(fraction.denominator));
    fraction.numeratorPad = (fraction.columnWidth - Length(fraction.numerator)) / 2;
    fraction.denominatorPad = (fraction.columnWidth - Length(fraction.denominator)) / 2;
    return fraction;
}

ShelfMarkColumnLayout::ShelfMarkColumnLayout(ShelfMarkRules rules) : rules_(std::move(rules)) {}

void ShelfMarkColumnLayout::Prepare(TextView record, bool isVolume, bool showShelfMark) {
    LayOut(LookUp(record, isVolume, showShelfMark), showShelfMark);
}

Text ShelfMarkColumnLayout::LookUp(TextView record, bool isVolume, bool showShelfMark) {
    Text list;
    if (showShelfMark) {
        list = AskHoldings(rules_.firstHoldings, record, rules_.locationFilter, copyNote_,
                           copyNumber_);
        if (list.empty()) {
            list = AskHoldings(rules_.secondHoldings, record, rules_.locationFilter, copyNote_,
                               copyNumber_);
        }
        // The set's marks are a last resort: one mark of the volume's own is enough to keep them
        // off the card.
        if (list.empty() && isVolume) {
            Text setRecord;
            LoadSetRecord(g_linkIndex, OwnIdentifier(record), setRecord);
            if (!setRecord.empty()) {
                list = AskHoldings(rules_.firstHoldings, setRecord, rules_.locationFilter,
                                   copyNote_, copyNumber_);
                if (list.empty()) {
                    list = AskHoldings(rules_.secondHoldings, setRecord, rules_.locationFilter,
                                       copyNote_, copyNumber_);
                }
            }
        }
    }
    return list;
}

// LayOut does not touch these texts, so this may be called before or after it, as long as it
// precedes AppendCopyNotes.
void ShelfMarkColumnLayout::SetCopyNotes(Text copyNote, Text copyNumber) {
    copyNote_ = std::move(copyNote);
    copyNumber_ = std::move(copyNumber);
}

// Results of an earlier call are reset here, but g_cardWidth is not: the column layout and the
// narrowing change it relative to its current value. A second call therefore needs the entry width
// put back first.
void ShelfMarkColumnLayout::LayOut(TextView list, bool showShelfMark) {
    fraction_ = {};
    paragraph_.clear();
    marks_.clear();
    layout_ = ShelfMarkLayout::NoShelfMark;
    base_ = 1;
    if (showShelfMark && !list.empty()) {
        // Repeats go before the marks are counted, so one mark listed twice can still stand in the
        // column.
        RemoveDuplicateListItems(list, marks_);
    }
    shown_ = !marks_.empty();
    if (!shown_) {
        if (rules_.noMarkWidth != ShelfMarkRules::kEntryWidth) {
            g_cardWidth = rules_.noMarkWidth;
        }
    } else {
        const bool single = marks_.find(u';') == Text::npos;
        if (single) {
            fraction_ = SplitShelfMark(marks_);
            if (fraction_.prefixWidth + fraction_.columnWidth <= rules_.columnLimit) {
                layout_ = ShelfMarkLayout::ShelfMarkColumn;
                base_ = 3;
                // Column and text together come to the entry width plus 4. From 49, "AB 5/1234"
                // takes 3 + 4 = 7 columns and leaves 46 for the text, which ends at 7 + 46 = 53.
                g_cardWidth += 4 - fraction_.prefixWidth - fraction_.columnWidth;
            }
        }
        if (layout_ != ShelfMarkLayout::ShelfMarkColumn) {
            // Several marks, or one too wide for the column: a paragraph above the text.
            // A single mark keeps its dash-run width for the indents of the top text and
            // the copy notes.
            layout_ = ShelfMarkLayout::ShelfMarkParagraph;
            g_cardWidth = rules_.paragraphWidth;
            paragraph_ =
                Wrapped(marks_, single ? rules_.wideMarkFirstIndent : rules_.paragraphFirstIndent,
                        single ? rules_.wideMarkNextIndent : rules_.paragraphNextIndent) +
                LineEnd();
        }
    }
    if (!shown_) {
        // Makes room for the blanks PlaceLines puts in front of the lines. With the default rules
        // 52 - 5 = 47, and the shift of 6 brings the right edge to 53.
        g_cardWidth -= rules_.hiddenMarkNarrowing;
    }
    g_cardIndent = base_;
}

int ShelfMarkColumnLayout::ColumnWidth() const {
    return layout_ == ShelfMarkLayout::ShelfMarkColumn
               ? fraction_.prefixWidth + fraction_.columnWidth
               : 0;
}

Text ShelfMarkColumnLayout::ParagraphHead(TextView languageNote) const {
    if (layout_ != ShelfMarkLayout::ShelfMarkParagraph) {
        return {};
    }
    Text head;
    if (!languageNote.empty()) {
        // Needs the width LayOut set, so the head has to be built while that width is in force.
        head += Blanks(g_cardWidth - Length(languageNote));
        head += languageNote;
        head += LineEnd();
    }
    head += paragraph_;
    // paragraph_ already ends its own line, so this second line end leaves an empty line before
    // the card text.
    head += LineEnd();
    return head;
}

Text ShelfMarkColumnLayout::PlaceLines(TextView cardText, TextView languageNote,
                                       bool hasHeading) const {
    if (layout_ == ShelfMarkLayout::ShelfMarkParagraph) {
        return Text(cardText);
    }
    const bool column = layout_ == ShelfMarkLayout::ShelfMarkColumn;
    const ShelfMarkFraction& f = fraction_;
    const std::vector<Text> lines = SplitLines(cardText);
    const Text end = LineEnd();
    Text card;

    // Line 1: the numerator, then the language note ending at the card's last column.
    card += Blanks(f.prefixWidth + f.numeratorPad);
    card += f.numerator;
    // What is left of the full line after the numerator and the note; the prefix width cancels
    // out. For "AB 5/1234" at width 46, 5 columns are used up to the numerator's end, and the run
    // is 48 less the note's length, so the note ends at 53.
    int run = f.prefixWidth + f.columnWidth + g_cardWidth - Length(languageNote) - f.prefixWidth -
              Length(f.numerator) - f.numeratorPad;
    if (f.prefix.empty() && f.numerator.empty()) {
        // Without a mark there is no column to count, so the 6 stands for the shift to the right
        // that the text lines get by default.
        run += 6;
    }
    card += Blanks(run);
    card += languageNote;
    card += end;

    // Line 2: the prefix and the dash run, then the first text line.
    if (!f.prefix.empty()) {
        card += f.prefix;
        card += u' ';
    }
    Text dashes;
    RepeatDash(f.columnWidth, dashes);
    card += dashes;
    if (column) {
        // The fixed gap replaces the line's own indentation, which is stripped below. The defaults
        // 3 and 6 equal base() for a heading and base() + 3 for a body paragraph, the indents a
        // builder normally wraps with.
        card += Blanks(hasHeading ? rules_.line2GapWithHeading : rules_.line2GapWithoutHeading);
    } else {
        // Here the line's own indentation is counted and put back, because the strip below removes
        // it.
        card += Blanks(LeadingBlanks(lines[0]) + rules_.noMarkLine2Shift);
    }
    card += WithoutLeadingBlanks(lines[0]);
    card += end;

    // Line 3: the denominator centred under the dash run, then the second text line.
    card += Blanks(f.prefixWidth + f.denominatorPad);
    card += f.denominator;
    // Fills the column to its full width, so the second text line starts at the right edge
    // whatever the denominator's length. The denominator is written even when the text has just
    // one line.
    card += Blanks(f.columnWidth - Length(f.denominator) - f.denominatorPad);
    if (lines.size() > 1 && !lines[1].empty()) {
        if (column) {
            card += Blanks(hasHeading ? rules_.line3GapWithHeading : 0);
        } else {
            card += Blanks(hasHeading ? rules_.noMarkLine3ShiftWithHeading : rules_.noMarkShift);
        }
        card += lines[1];
    }

    // Every further line starts its indentation at the column's right edge.
    const int shift = column ? f.prefixWidth + f.columnWidth : rules_.noMarkShift;
    for (size_t k = 2; k < lines.size(); ++k) {
        // The line end goes in front of each line, so none is added after the last;
        // AppendCopyNotes supplies its own.
        card += end;
        card += Blanks(shift);
        card += lines[k];
    }
    return card;
}

void ShelfMarkColumnLayout::AppendCopyNotes(Text& card) const {
    if (!rules_.copyNoteBlocks) {
        return;
    }
    // A single mark too wide for the column still counts with its dash-run width here, while
    // several marks give 0 because LayOut cleared the fraction. The prefix width is not part of
    // the indent: a 4-wide column with base 3 gives 4 + 3 + 2 = 9.
    const int c = layout_ == ShelfMarkLayout::NoShelfMark ? 0 : fraction_.columnWidth;
    const int indent = c + base_ + 2;
    const Text end = LineEnd();
    if (!copyNote_.empty()) {
        card += end;
        card += end;
        card += Wrapped(u"{" + copyNote_ + u"}", indent, indent + 1);
    }
    if (!copyNumber_.empty()) {
        // Standing alone, the number block is set off by an empty line like the note block; after
        // a note it follows at the distance the rules give, by default on the next line.
        const int ends = copyNote_.empty() ? 2 : rules_.copyNumberLineEnds;
        for (int k = 0; k < ends; ++k) {
            card += end;
        }
        card += Wrapped(u"{" + copyNumber_ + u"}", indent, indent + 1);
    }
}

// Must come after LayOut. A paragraph or a card without a mark publishes width 0, yet the
// paragraph's marks still go into g_cardShelfMarks.
void ShelfMarkColumnLayout::Close() const {
    g_shelfMarkColumnWidth = ColumnWidth();
    g_cardShelfMarks = shown_ ? marks_ : Text();
}

}  // namespace vorlane
