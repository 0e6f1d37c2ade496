/*
 * Edits lists held as text, sorts and reorders integers, and keeps the list-entry buffer and the
 * list of faulty records. Both splitters return views into the caller's text, and the functions
 * that rewrite a list build the result in a local string and swap it into out last, so out may
 * share storage with an input. Merging cuts both lists into items and takes matches out of the
 * second one at a time. The buffer and the faulty-record list are globals that carry state between
 * calls.
 */
#include "record/lists.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace vorlane {

namespace {

// The " + " between items is three characters long.
constexpr size_t kPlusSeparatorLength = 3;

}  // namespace

std::vector<ShelfMarkListPiece> SplitShelfMarkList(TextView list) {
    std::vector<ShelfMarkListPiece> pieces;
    size_t start = 0;
    TextView separator;
    for (;;) {
        // After a ";" near the end, start can lie past the list, where substr would throw. For
        // "A;" start becomes 4, from is held at 2, and the last item is empty.
        const size_t from = start < list.size() ? start : list.size();
        const size_t semicolon = list.find(u';', from);
        const size_t end = semicolon == TextView::npos ? list.size() : semicolon;
        pieces.push_back({separator, list.substr(from, end - from)});
        if (semicolon == TextView::npos) {
            return pieces;
        }
        separator = list.substr(semicolon, 3);  // the ";" and up to two characters after it
        start = semicolon + 3;
    }
}

void RemoveDuplicateListItems(TextView list, Text& out) {
    const std::vector<ShelfMarkListPiece> pieces = SplitShelfMarkList(list);
    Text result;
    for (size_t k = 0; k < pieces.size(); ++k) {
        bool repeated = false;
        for (size_t earlier = 0; earlier < k && !repeated; ++earlier) {
            repeated = pieces[earlier].item == pieces[k].item;
        }
        if (!repeated) {
            result += pieces[k].separator;
            result += pieces[k].item;
        }
    }
    out.swap(result);
}

void RemovePlusListItem(TextView list, TextView item, Text& out, int& found) {
    const int hit = item.empty() ? -1 : FindSubstring(list, item);
    if (hit < 0) {
        found = 0;
        Text unchanged(list);
        out.swap(unchanged);
        return;
    }
    found = 1;
    const size_t at = static_cast<size_t>(hit);
    // Skips the item and the separator after it. Taking B out of "A + B + C" gives at = 4 and
    // afterAt = 8, so "A" and "C" are joined again by one " + ". For the last item afterAt lies
    // past the end, and after stays empty.
    const size_t afterAt = at + item.size() + kPlusSeparatorLength;
    const TextView after = afterAt < list.size() ? list.substr(afterAt) : TextView{};
    Text result;
    if (at == 0) {
        result.assign(after);
    } else {
        if (at > kPlusSeparatorLength) {
            result.assign(list.substr(0, at - kPlusSeparatorLength));
        }
        if (!after.empty()) {
            result += kPlusSeparator;
            result += after;
        }
    }
    out.swap(result);
}

ListEntryBuffer g_listEntryBuffer;
FaultyRecordList g_faultyRecordList;

std::vector<TextView> PlusListItems(TextView list) {
    std::vector<TextView> items;
    const TextView separator(kPlusSeparator);
    size_t start = 0;
    for (;;) {
        const size_t at = list.find(separator, start);
        if (at == TextView::npos) {
            items.push_back(list.substr(start));
            return items;
        }
        items.push_back(list.substr(start, at - start));
        start = at + separator.size();
    }
}

namespace {

size_t Bounded(std::span<const int> values, int count) {
    // A negative count must be caught before the cast, which would turn -1 into a huge size and
    // select all values.
    return count < 0 ? 0 : std::min(values.size(), static_cast<size_t>(count));
}

}  // namespace

// With a = "A + B" and b = "B + C", B is taken out of b and out becomes "A + B + C". An empty a
// passes b through whole, and items that b repeats but a lacks stay repeated.
void MergePlusLists(TextView a, Text& b, Text& out, int& appended) {
    const Text first(a);  // a may be b or out
    if (first.empty()) {
        Text copy(b);
        appended = copy.empty() ? 0 : 1;
        out.swap(copy);
        return;
    }
    for (TextView x : PlusListItems(first)) {
        bool removed = true;
        while (removed && !b.empty()) {
            removed = false;
            for (TextView y : PlusListItems(b)) {
                if (y != x) {
                    continue;
                }
                int found = 0;
                // y views b, which the call rewrites, so the item is copied first; after a removal
                // the break drops the remaining stale views.
                const Text item(y);
                RemovePlusListItem(b, item, b, found);
                // Start again from the first item of the shortened list. An item that
                // cannot be taken out (an empty one) is passed over, so the walk ends.
                if (found == 1) {
                    removed = true;
                    break;
                }
            }
        }
    }
    if (b.empty()) {
        appended = 0;
        Text result(first);
        out.swap(result);
        return;
    }
    appended = 1;
    Text result = first + kPlusSeparator + b;
    out.swap(result);
}

void FilterListByPrefix(TextView list, TextView prefix, Text& out) {
    Text result;
    bool any = false;
    for (const ShelfMarkListPiece& piece : SplitShelfMarkList(list)) {
        if (StartsWith(piece.item, prefix) != 1) {
            continue;
        }
        // A flag is needed because an empty first item leaves result empty yet still needs a
        // separator after it.
        if (any) {
            result += u"; ";
        }
        result += piece.item;
        any = true;
    }
    out.swap(result);
}

void SortInts(std::span<int> values, int count) {
    const auto part = values.first(Bounded(values, count));
    std::stable_sort(part.begin(), part.end());
}

// The values {30, 10, 20} become {1, 2, 0}, the form ApplyOrder takes to put parallel arrays in
// the same order. The comparison reads the values, so they are overwritten only after the sort.
void SortIntsToOrder(std::span<int> values, int count) {
    const auto part = values.first(Bounded(values, count));
    std::vector<int> order(part.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&part](int left, int right) {
        return part[static_cast<size_t>(left)] < part[static_cast<size_t>(right)];
    });
    std::copy(order.begin(), order.end(), part.begin());
}

void ApplyOrder(std::span<const int> order, std::span<int> values, int count) {
    const size_t n = std::min(Bounded(order, count), values.size());
    // Reads come from this copy, since an earlier step may already have overwritten values[from].
    const std::vector<int> old(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const int from = order[i];
        if (from >= 0 && static_cast<size_t>(from) < n) {
            values[i] = old[static_cast<size_t>(from)];
        }
    }
}

void PrepareListEntry(TextView record, TextView tagText, int recordNumber, int value) {
    g_listEntry.recordNumber = recordNumber;
    GetFieldMax(u"001", record, g_listEntry.identifier, 1, kListEntryIdentifierLength + 1);
    g_listEntry.tag = ReadDecimal(tagText);
    g_listEntry.value = value;
    // The one entry is overwritten by each call while the position keeps growing: two calls from 0
    // leave it at 824.
    g_listEntryPosition += kListEntrySize;
}

void ErrorRecordListSink::Write(TextView text) {
    if (writer_) {
        writer_(text);
    } else {
        lines_ += text;
    }
}

// Leaves the count and the last listed number alone; they are kept outside the sink.
void ErrorRecordListSink::Clear() {
    writer_ = nullptr;
    lines_.clear();
}

// Only the last listed number is remembered, so errors must arrive grouped by record: 5, 7, 5
// lists 5 twice. A count of 0 turns the comparison off, so a number left from an earlier list
// cannot suppress the first line.
void LogErrorRecordNumber(TextView record, TextView /*ignoredTag*/, int recordNumber) {
    // The checks report every error of a record; the record is listed once.
    if (g_errorRecordListCount > 0 && recordNumber == g_lastErrorRecordListed) {
        return;
    }
    constexpr size_t kNumberColumns = 10;
    Text line = FromAscii(std::to_string(recordNumber));
    // The test keeps the unsigned subtraction from wrapping when a number takes 11 characters, as
    // -2147483648 does.
    if (line.size() < kNumberColumns) {
        line.append(kNumberColumns - line.size(), kBlank);
    }
    Text identifier;
    GetField(u"001", record, identifier, 1);
    line += identifier;
    line += u'\n';
    g_errorRecordListFile.Write(line);
    g_lastErrorRecordListed = recordNumber;
    ++g_errorRecordListCount;
}

}  // namespace vorlane
