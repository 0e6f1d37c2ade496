// Layout values that each card builder leaves for the next blocks of its card and
// for the pagination into continuation cards.
#pragma once

namespace vorlane {

// Indent of the description next to the shelf-mark column of the last card built
// (0 when the card has no column). The form dispatcher clears it; every card builder
// writes it.
extern int g_cardIndent;
// The card width in force when the last card builder started; each builder keeps
// g_cardWidth here on entry and gives it back on exit.
extern int g_savedCardWidth;
// Width of the shelf-mark column of the last card built (0 when the shelf mark was
// set as a paragraph or is absent).
extern int g_shelfMarkColumnWidth;

}  // namespace vorlane
