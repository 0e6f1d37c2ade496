// The reverse side of the general catalogue's card: in which of the two systematic
// catalogues its copies are filed and under which local class numbers (689, 986), drawn
// as a bracket between the labels " ЗИВ " and " ТЕВ ", then the record's subject
// headings. The class numbers are cut into rows that fit beside the bracket; the rows
// are staged in the column files of the load, one file per column.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_lists.h"
#include "cardtext/card_text.h"
#include "cardtext/short_entry.h"
#include "cardtext/subject_headings.h"
#include "display/card_pieces.h"
#include "display/loaded_index.h"
#include "forms/card_builders.h"
#include "forms/form_cards.h"
#include "forms/reverse_side.h"
#include "record/index_column_files.h"
#include "record/link_index.h"
#include "record/lists.h"

namespace vorlane {

namespace {

using card_pieces::LineEnd;

constexpr TextView kBracketTop = u"\u2510";     // cp866 0xBF
constexpr TextView kBracketMiddle = u"\u2502";  // cp866 0xB3
constexpr TextView kBracketBottom = u"\u2518";  // cp866 0xD9
constexpr TextView kUpperLabel = u" ЗИВ ";
constexpr TextView kLowerLabel = u" ТЕВ ";

// The width of the reverse side, and of its subject paragraph.
constexpr int kReverseWidth = 53;
constexpr int kSubjectWidth = 45;

using Column = IndexColumn;

Text Blanks(int count) {
    return count > 0 ? Text(static_cast<size_t>(count), u' ') : Text();
}

int Length(TextView text) {
    return static_cast<int>(text.size());
}

// Blanks before a row that is not the first of its column: more after a row that is a
// piece of a longer item.
Text Indent(const Column& column, size_t k) {
    return Blanks(k > 0 && column[k - 1].continued ? 8 : 5);
}

// Blanks between the bracket and a row of the right-hand column.
Text Separator(const Column& column, size_t k) {
    return Blanks(k > 0 && k <= column.size() && column[k - 1].continued ? 5 : 2);
}

TextView RowAt(const Column& column, size_t k) {
    return k < column.size() ? TextView(column[k].text) : TextView();
}

// The four class-number lists of a record: 689 with first indicator 2, 1 (blank or 4),
// 3, and every 986: the order of the columns.
std::array<Text, 4> ClassNumberLists(TextView record) {
    std::array<Text, 4> lists;
    CollectFields689And986(record, lists[0], lists[2], lists[1], lists[3]);
    return lists;
}

// The set's items first, then the record's own that the set does not hold.
Text MergedWithSet(const Text& setList, Text own) {
    if (setList.empty()) {
        return own;
    }
    Text merged;
    int appended = 0;
    MergePlusLists(setList, own, merged, appended);
    return merged;
}

Text Join(const std::vector<Text>& items, size_t from, size_t to) {
    Text joined;
    for (size_t k = from; k < to; ++k) {
        if (k > from) {
            joined += kPlusSeparator;
        }
        joined += items[k];
    }
    return joined;
}

// A row too long for the width is cut into pieces of the width; all but the last are
// marked as going on in the next row.
void AddRow(Column& column, TextView row, int width) {
    while (Length(row) > width) {
        column.push_back({Text(row.substr(0, static_cast<size_t>(width))), true});
        row.remove_prefix(static_cast<size_t>(width));
    }
    column.push_back({Text(row), false});
}

}  // namespace

Column CutIntoRows(TextView list, int width) {
    Column column;
    if (list.empty()) {
        return column;
    }
    if (Length(list) <= width) {
        column.push_back({Text(list), false});
        return column;
    }
    const std::vector<TextView> pieces = PlusListItems(list);
    const std::vector<Text> items(pieces.begin(), pieces.end());
    size_t first = 0;
    while (first < items.size()) {
        const Text remaining = Join(items, first, items.size());
        if (Length(remaining) <= width || first + 1 == items.size()) {
            AddRow(column, remaining, width);
            return column;
        }
        // As many items as fit, each followed by " +"; at least the first.
        size_t last = first + 1;
        while (last < items.size() - 1 && Length(Join(items, first, last + 1)) + 2 <= width) {
            ++last;
        }
        AddRow(column, Join(items, first, last) + u" +", width);
        first = last;
    }
    return column;
}

Text LayOutClassNumberRows(const std::array<Column, 4>& columns) {
    const Column& c1 = columns[0];
    const Column& c2 = columns[1];
    const Column& c3 = columns[2];
    const Column& c4 = columns[3];
    const Text end = LineEnd();
    Text block;
    const auto newLine = [&] {
        if (!block.empty()) {
            block += end;
        }
    };

    // The rows of the lower columns not yet placed: column 3 after its first row, then
    // column 4 (all of it when column 3 gave the first row, after its first otherwise).
    const auto lowerRest = [&](bool firstTaken) {
        const size_t from3 = !c3.empty() && firstTaken ? 1 : 0;
        for (size_t k = from3; k < c3.size(); ++k) {
            block += end + Indent(c3, k) + c3[k].text;
        }
        const size_t from4 = c3.empty() && firstTaken ? 1 : 0;
        for (size_t k = from4; k < c4.size(); ++k) {
            block += end + Indent(c4, k) + c4[k].text;
        }
    };

    if (c2.empty()) {
        // Plain: the upper column, then the lower.
        for (size_t k = 0; k < c1.size(); ++k) {
            newLine();
            block += (k == 0 ? Text(kUpperLabel) : Indent(c1, k)) + c1[k].text;
        }
        if (!c1.empty()) {
            block += end;
        }
        if (!c3.empty() || !c4.empty()) {
            block += Text(kLowerLabel) + (c3.empty() ? c4[0].text : c3[0].text);
            lowerRest(true);
        }
        return block;
    }

    if (c1.empty() && c3.empty() && c4.empty()) {
        // Single column: the numbers both catalogues take, right of the bracket.
        block = Text(kUpperLabel) + Text(kBracketTop) + u"  " + c2[0].text;
        for (size_t k = 1; k + 1 < c2.size(); ++k) {
            block += end + Blanks(5) + Text(kBracketMiddle) + Separator(c2, k) + c2[k].text;
        }
        block += end + Text(kLowerLabel) + Text(kBracketBottom);
        block += c2.size() > 1 ? Separator(c2, c2.size() - 1) + c2.back().text : Text(u"  ");
        return block;
    }

    // Bracket: the upper column left of it, the shared numbers right, the lower column
    // under the upper.
    int longest = 0;
    for (const Column* column : {&c1, &c3, &c4}) {
        for (const IndexColumnRowText& row : *column) {
            longest = std::max(longest, Length(row.text));
        }
    }
    const int p = longest + 2;
    const auto pad = [p](TextView row) { return Blanks(p - Length(row)); };
    const bool rightLeads = c2.size() > c1.size();
    const size_t m = rightLeads ? c2.size() : c1.size();
    block = Text(kUpperLabel) + Text(RowAt(c1, 0)) + pad(RowAt(c1, 0)) + Text(kBracketTop) + u"  " +
            Text(RowAt(c2, 0));
    const size_t lastMiddle = rightLeads ? m - 1 : m;
    for (size_t k = 1; k < lastMiddle; ++k) {
        block += end + Indent(c1, k) + Text(RowAt(c1, k)) + pad(RowAt(c1, k)) +
                 Text(kBracketMiddle) + Separator(c2, k) + Text(RowAt(c2, k));
    }
    const TextView lowerFirst =
        !c3.empty() ? TextView(c3[0].text) : (!c4.empty() ? TextView(c4[0].text) : TextView());
    block += end + Text(kLowerLabel) + Text(lowerFirst) + pad(lowerFirst) + Text(kBracketBottom);
    if (rightLeads && m >= 2) {
        block += u"  " + c2[m - 1].text;
    }
    lowerRest(!lowerFirst.empty());
    return block;
}

void BuildReverseSideIndexBlock(TextView record, Text& out) {
    out.clear();
    // Only the window's loads have column files; batch mode never prints this side.
    IndexColumnFiles* files = g_indexColumnFiles;
    if (files == nullptr) {
        return;
    }
    const CardWidthScope reverseWidth(kReverseWidth);

    // Own data, then the set's for a volume.
    std::array<Text, 4> lists = ClassNumberLists(record);
    Text subjects;
    int status = kAreaAbsent;
    FormatSubjectBlockForReverse(record, u"", 1, 1, subjects, 0, 0, status);
    Text setId;
    Text setRecord;
    if (GetSetRecordId(record, setId) == 1) {
        LoadSetRecord(g_linkIndex, OwnIdentifier(record), setRecord);
    }
    Text shortEntry;
    Text text;
    if (!setRecord.empty()) {
        const std::array<Text, 4> setLists = ClassNumberLists(setRecord);
        for (size_t k = 0; k < lists.size(); ++k) {
            lists[k] = MergedWithSet(setLists[k], lists[k]);
        }
        Text setSubjects;
        FormatSubjectBlockForReverse(record, setRecord, 2, 1, setSubjects, 1, 0, status);
        subjects = MergedWithSet(setSubjects, subjects);
        FormatShortEntry(setRecord, shortEntry, u"bdefghi", 0);
        text = shortEntry + LineEnd();
    }
    text += u" ЭШ";

    // The columns: only the shared numbers in one column of the full width; beside
    // others, the narrow width of the bracket; without shared numbers the full width.
    std::array<Column, 4> columns;
    const bool anyOther = !lists[0].empty() || !lists[2].empty() || !lists[3].empty();
    const int width = !lists[1].empty() && anyOther ? kReverseWidth - 8 - 22 : kReverseWidth - 8;
    for (size_t k = 0; k < lists.size(); ++k) {
        columns[k] = CutIntoRows(lists[k], width);
    }
    // Each call starts its files empty: rows of an earlier, longer record never come back.
    if (files->Create()) {
        for (int column = 1; column <= IndexColumnFiles::kColumnCount; ++column) {
            for (const IndexColumnRowText& row : columns[static_cast<size_t>(column - 1)]) {
                const TextView texts[4] = {column == 1 ? TextView(row.text) : TextView(),
                                           column == 2 ? TextView(row.text) : TextView(),
                                           column == 3 ? TextView(row.text) : TextView(),
                                           column == 4 ? TextView(row.text) : TextView()};
                const int value = row.continued ? 1 : 0;
                files->WriteIndexColumnRows(texts[0], texts[1], texts[2], texts[3], value, value,
                                            value, value);
            }
        }
    }
    const bool anyRows = std::any_of(columns.begin(), columns.end(),
                                     [](const Column& column) { return !column.empty(); });
    text += LineEnd();
    if (anyRows) {
        text += LayOutClassNumberRows(columns);
    }

    // Subjects, numbered.
    const std::vector<Text> headings = SplitPlusList(subjects);
    if (!headings.empty()) {
        Text numbered;
        for (size_t k = 0; k < headings.size(); ++k) {
            const Text number = FromAscii(std::to_string(k + 1));
            numbered += (headings.size() > 1 ? u"  " : u"") + number + u". " + headings[k];
        }
        numbered += u" (См. в Эл.кат.).";
        const CardWidthScope subjectWidth(kSubjectWidth);
        Text wrapped;
        WrapParagraphWithContinuationIndent(numbered, wrapped, 1, 1, 5);
        text += LineEnd() + u" ЗБ   --" + wrapped;
    }

    if (shortEntry.empty()) {
        text = LineEnd() + LineEnd() + text;
    }
    out = std::move(text);
}

}  // namespace vorlane
