// The analytics of a host, one at a time, as the tracing and the analytic cards list
// them: each analytic's title area and its patent numbers.
#pragma once

#include "record/link_index.h"

namespace vorlane {

// Walks the analytic link file of the index given (none while it is null) from byte
// position startPos for the next analytic of hostId whose title area is not empty, reads it and
// gives its title area (subfields $d to $i left out; cut to four words when shortTitle is non-zero)
// in outTitle and its patent numbers in outNumbers. nextPos = the position after the entry taken,
// or the file's size. Returns 1 when an analytic was found, 0 at the end: an analytic whose title
// comes out empty is passed over, so it never hides the ones after it. g_recordLength is given back
// as it was.
int FindNextAnalyticTitle(const LinkIndex* links, TextView hostId, long startPos, long& nextPos,
                          Text& outNumbers, Text& outTitle, int shortTitle);

}  // namespace vorlane
