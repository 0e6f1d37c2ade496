// Small list operations the card builders and the print queue share: repeated copies
// taken out of a shelf-mark list, one item taken out of a " + " list, the
// institution's systematic indexes of 689 and 986 by catalogue, and the forms that
// field 925 asks to be printed.
#pragma once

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

// Appends the class numbers of the record's 689 fields to the output of their first
// indicator ("2", "3", "1" or "4"; a blank counts as "1") and those of its 986 fields
// to out986, each after " + " when that output already holds a number. The outputs
// are never cleared.
void CollectFields689And986(TextView record, Text& outIndicator2, Text& outIndicator3,
                            Text& outIndicator1Or4, Text& out986);

// Marks with g_markToPrint the forms whose letters stand in the first $a of the first
// 925; anyFound = 1 when at least one letter named a form. Other marks stay as they are.
void MarkFormsListedIn925(TextView record, int& anyFound);

}  // namespace vorlane
