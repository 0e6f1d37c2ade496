// List operations of the card builders and the print queue: the institution's
// systematic indexes of 689 and 986 by catalogue, and the forms that field 925 asks to
// be printed. The shelf-mark and " + " list primitives are in record/lists.h.
#pragma once

#include "record/lists.h"
#include "record/record_text.h"

namespace vorlane {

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
