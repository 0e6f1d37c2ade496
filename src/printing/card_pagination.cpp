#include "printing/card_pagination.h"

#include <string>
#include <vector>

#include "cardtext/card_lists.h"
#include "cardtext/card_text.h"

namespace vorlane {
namespace {

// The department whose siglum and blank lead its shelf marks; its continuation cards
// repeat the marks without them.
constexpr TextView kDepartmentPrefix = u"ДУФ ";

Text LineEnd() {
    return g_lineEndCr + g_lineEndLf;
}

Text Blanks(int count) {
    return count > 0 ? Text(static_cast<size_t>(count), kBlank) : Text();
}

int FloorHalf(int value) {
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

// The lines of a card text: line 1 runs up to the first CR; every later line begins
// with the CR (and LF) that ended the line before it and runs up to the next CR, or
// to the end of the text for the last line.
std::vector<TextView> SplitAtCarriageReturns(TextView text) {
    std::vector<TextView> lines;
    size_t start = 0;
    size_t from = 0;
    for (;;) {
        const size_t cr = text.find(u'\r', from);
        if (cr == TextView::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, cr - start));
        start = cr;
        from = cr + 1;
    }
}

TextView WithoutLineEnd(TextView line) {
    while (!line.empty() && (line.front() == u'\r' || line.front() == u'\n')) {
        line.remove_prefix(1);
    }
    return line;
}

TextView TrimmedView(TextView text) {
    const size_t first = text.find_first_not_of(kBlank);
    if (first == TextView::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// True when the lines hold nothing but blank lines and, when classLine is not empty,
// that line: what may follow the last line of a card that ends early.
bool OnlyBlankOrClassLines(const std::vector<TextView>& lines, size_t from, TextView classLine) {
    const TextView wanted = TrimmedView(classLine);
    for (size_t i = from; i < lines.size(); ++i) {
        const TextView content = TrimmedView(WithoutLineEnd(lines[i]));
        if (!content.empty() && (wanted.empty() || content != wanted)) {
            return false;
        }
    }
    return true;
}

// The shelf-mark lines at the head of a continuation card, without a final line end.
Text ShelfMarkBlock(const Text& marks, bool departmentPrefix, const ContinuationLayout& layout) {
    if (layout.shelfMarkColumnWidth > 0) {
        const int indent =
            layout.shelfMarkColumnWidth + layout.cardIndent + (departmentPrefix ? 0 : 3);
        return Blanks(indent) + marks;
    }
    const CardWidthScope width(kContinuationShelfMarkWidth);
    Text text = marks;
    Text wrapped;
    WrapParagraph(text, wrapped, departmentPrefix ? layout.cardIndent : layout.cardIndent + 6,
                  layout.cardIndent + 3);
    return wrapped;
}

}  // namespace

Text ContinuationNumberLine(int number, int cardWidth) {
    const std::u16string digits = FromAscii(std::to_string(number));
    const int blanks = FloorHalf(cardWidth - static_cast<int>(digits.size())) + 4;
    return Blanks(blanks) + u"- " + digits + u" -" + LineEnd();
}

Text ContinuationNote(int cardWidth) {
    return LineEnd() + LineEnd() + Blanks(cardWidth - 11) + kContinuationNote;
}

void PaginateCardText(TextView cardText, const ContinuationLayout& layout, const CardHeader& header,
                      Text& out, int& continued) {
    continued = 0;
    Text result;
    if (cardText.empty()) {
        out.clear();
        return;
    }
    Text marks = layout.shelfMarks;
    if (!marks.empty()) {
        RemoveDuplicateListItems(marks, marks);
    }
    const bool departmentPrefix =
        TextView(marks).substr(0, kDepartmentPrefix.size()) == kDepartmentPrefix;
    if (departmentPrefix) {
        marks.erase(0, kDepartmentPrefix.size());
    }
    const TextView headerLine = header.present ? header.line : TextView();

    const std::vector<TextView> lines = SplitAtCarriageReturns(cardText);
    size_t lastLineOfCard = header.present ? kFirstCardLinesWithHeader : kCardLines;
    const size_t nextCardLines = header.present ? kNextCardLinesWithHeader : kCardLines;
    int card = 1;
    bool opensCard = false;
    for (size_t k = 1; k <= lines.size(); ++k) {
        if (opensCard) {
            if (!marks.empty()) {
                result += ShelfMarkBlock(marks, departmentPrefix, layout) + LineEnd();
            }
            result += ContinuationNumberLine(card, layout.cardWidth);
            opensCard = false;
        }
        result += lines[k - 1];
        if (k != lastLineOfCard || k == lines.size()) {
            continue;
        }
        const bool endsHere = OnlyBlankOrClassLines(lines, k, headerLine);
        if (header.present) {
            if (!headerLine.empty()) {
                result += LineEnd() + LineEnd() + Text(headerLine);
            }
            // The header line at the foot stands for the card's own class line.
            if (endsHere) {
                break;
            }
        } else if (endsHere) {
            for (size_t rest = k; rest < lines.size(); ++rest) {
                result += lines[rest];
            }
            break;
        }
        result += ContinuationNote(layout.cardWidth) + g_formFeed;
        continued = 1;
        ++card;
        opensCard = true;
        lastLineOfCard = k + nextCardLines;
    }
    out.swap(result);
}

}  // namespace vorlane
