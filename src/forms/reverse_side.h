// The pieces of the reverse side of the general catalogue's card that its tests call on
// their own (the whole side is BuildReverseSideIndexBlock, forms/card_builders.h).
#pragma once

#include <array>
#include <vector>

#include "record/record_text.h"

namespace vorlane {

// One row of a column of class numbers; continued when it is a piece of an item that
// goes on in the next row.
struct IndexColumnRowText {
    Text text;
    bool continued = false;
};
using IndexColumn = std::vector<IndexColumnRowText>;

// A " + " list cut into rows of at most width characters: as many items as fit, each
// ending in " +", the rest in the rows after; an item longer than the width is cut into
// pieces of the width. Only " + " separates items, so "C++" stays whole.
IndexColumn CutIntoRows(TextView list, int width);

// The lines of the bracket (or of its single-column and plain forms) from the four
// columns: 689 ind1 2 (upper), 1 (shared, right of the bracket), 3 (lower) and 986.
Text LayOutClassNumberRows(const std::array<IndexColumn, 4>& columns);

}  // namespace vorlane
