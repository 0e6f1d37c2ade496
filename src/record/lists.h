// Small operations shared by the card builders, the checks and the display that
// belong to no card area: merging and filtering the two list forms of card text
// (" + " lists of class numbers, ";  " lists of shelf marks: splitting them, taking
// repeated or single items out), sorting and reordering
// integers, the list-entry buffer, and the lines of the list of faulty records.
// Numbered error lines are in record/error_line.h, the column files of the
// reverse-side index card in record/index_column_files.h.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "record/record_text.h"

namespace vorlane {

// Separator of the items of a shelf-mark list, and of the items of a class-number list.
constexpr char16_t kShelfMarkSeparator[] = u";  ";
constexpr char16_t kPlusSeparator[] = u" + ";

// One item of a shelf-mark list and the separator in front of it. The first item runs
// from the start of the list to the first ";" and has no separator; every later item
// begins at the third character after the ";" that ends the item before it and runs
// to the next ";" or the end; its separator is that ";" and the (up to) two
// characters after it. So an item that itself holds a ";" counts as two, and the
// separators and items put together give the list back.
struct ShelfMarkListPiece {
    TextView separator;
    TextView item;
};
// The pieces of list, which they view; an empty list gives one empty item.
std::vector<ShelfMarkListPiece> SplitShelfMarkList(TextView list);

// out = list without every item that repeats an earlier one character for character,
// each removed with its separator. out may be list.
void RemoveDuplicateListItems(TextView list, Text& out);

// out = list without the first occurrence of item text (found by a plain substring
// search, so it may lie inside a longer item) and the " + " that joins it to its
// neighbours; found = 1 when it was there. An empty item leaves the list as it is.
// out may be list.
void RemovePlusListItem(TextView list, TextView item, Text& out, int& found);

// The items of a " + " list, cut at its separators (only there: an item may hold a "+");
// an empty list has one empty item.
std::vector<TextView> PlusListItems(TextView list);

// out = a, then " + " and what is left of b once every item that also occurs in a has
// been taken out of it (through RemovePlusListItem); b keeps only those remaining items
// (unless out is b). appended = 1 when something of b was appended. out may be a or b.
void MergePlusLists(TextView a, Text& b, Text& out, int& appended);

// out = the items of a shelf-mark list that begin with prefix (an empty prefix takes
// every item), joined by "; ". out may be list.
void FilterListByPrefix(TextView list, TextView prefix, Text& out);

// values[0 .. count - 1] sorted ascending in place. A count beyond the values is cut
// to their number.
void SortInts(std::span<int> values, int count);
// values[0 .. count - 1] replaced by the order that sorts them: values[k] becomes the
// index of the k-th smallest value; equal values keep their order.
void SortIntsToOrder(std::span<int> values, int count);
// values[i] becomes the old values[order[i]] for i = 0 .. count - 1. An index of order
// outside 0 .. count - 1 leaves that value as it was.
void ApplyOrder(std::span<const int> order, std::span<int> values, int count);

// The list-entry buffer: one record's number, identifier, tag and a value. Nothing is
// written from it; the position advances by the entry size and the file scan resets it.
struct ListEntry {
    std::int32_t recordNumber = 0;
    Text identifier;  // the record's 001, at most kListEntryIdentifierLength characters
    std::int32_t tag = 0;
    std::int32_t value = 0;
};
constexpr int kListEntrySize = 412;
constexpr int kListEntryIdentifierLength = 199;
// The buffer and its position, whole.
struct ListEntryBuffer {
    ListEntry entry;
    int position = 0;
};
extern ListEntryBuffer g_listEntryBuffer;
inline ListEntry& g_listEntry = g_listEntryBuffer.entry;
inline int& g_listEntryPosition = g_listEntryBuffer.position;

// Fills g_listEntry with recordNumber, the record's 001, the number written in tagText
// and value, and advances g_listEntryPosition by kListEntrySize.
void PrepareListEntry(TextView record, TextView tagText, int recordNumber, int value);

// Where the lines of the list of faulty records go while the command that writes the
// list runs. The command gives a writer (its UTF-16LE file) or reads the kept lines.
class ErrorRecordListSink {
  public:
    // From now on lines go to writer; without one (or after Clear) they are kept.
    void SetWriter(std::function<void(TextView)> writer) { writer_ = std::move(writer); }
    void Write(TextView text);
    // The lines written while no writer was set, each ended by a line feed.
    const Text& Lines() const { return lines_; }
    void Clear();

  private:
    std::function<void(TextView)> writer_;
    Text lines_;
};

// The list of faulty records, whole. The names below are the program's names of its
// members.
struct FaultyRecordList {
    ErrorRecordListSink file;
    int count = 0;
    int lastListed = 0;
};
extern FaultyRecordList g_faultyRecordList;

// The list of faulty records; the number of lines written to the current list (the
// command sets it to 0 before it starts one), and the number of the record last listed.
inline ErrorRecordListSink& g_errorRecordListFile = g_faultyRecordList.file;
inline int& g_errorRecordListCount = g_faultyRecordList.count;
inline int& g_lastErrorRecordListed = g_faultyRecordList.lastListed;

// Lists a faulty record once: the checks call this for every error they find. The line
// is recordNumber left-aligned in 10 columns, then the record's 001 as it stands, and a
// line feed. The tag argument is not used.
void LogErrorRecordNumber(TextView record, TextView ignoredTag, int recordNumber);

}  // namespace vorlane
