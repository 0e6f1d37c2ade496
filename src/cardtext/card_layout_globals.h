// Layout values that each card builder leaves for the next blocks of its card and
// for the pagination into continuation cards, the header lines of the systematic
// cards, and the column files the reverse-side card stages its rows in.
#pragma once

#include <cstddef>
#include <vector>

#include "record/index_column_files.h"
#include "record/wide_string.h"

namespace vorlane {

// The base indent of the last card built: 3 beside a shelf-mark column, 1 otherwise.
// The form dispatcher clears it; every card builder writes it.
extern int g_cardIndent;
// The card width in force when the last card builder started; each builder keeps
// g_cardWidth here on entry and gives it back on exit.
extern int g_savedCardWidth;
// Width of the shelf-mark column of the last card built (0 when the shelf mark was
// set as a paragraph or is absent).
extern int g_shelfMarkColumnWidth;
// The shelf-mark list the last card built showed (empty when it showed none), so that
// its continuation cards repeat that mark and no other.
extern Text g_cardShelfMarks;

// Header lines of the cards of the systematic form built last, by the card's place in
// the form's output (slot 1 for its first card; slot 0 unused). The dispatcher empties
// them at every form and grows them as far as the form's cards go; a card without a
// slot has no header line.
extern std::vector<Text> g_cardHeaderLines;
constexpr size_t kCardHeaderLineSlots = 121;  // the slots kept at least
void ClearCardHeaderLines();
void SetCardHeaderLine(size_t slot, TextView line);
// The header line of a card, empty when it has none.
TextView CardHeaderLine(size_t slot);

// The closing paragraph the added-entry cards are given; the print run sets it (empty)
// before it builds the forms.
extern Text g_addedEntryTrailer;

// The column files of the window's load ("BBK1.STR" to "BBK4.STR"), null in batch mode
// and while no file is loaded; the load sets it.
extern IndexColumnFiles* g_indexColumnFiles;

}  // namespace vorlane
