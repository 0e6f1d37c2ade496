// Per-record values that the read-and-render step leaves for the card text, the
// checks and the shell.
#pragma once

#include <vector>

#include "record/wide_string.h"

namespace vorlane {

// Leader/06 (type of record) of the record last rendered for display.
extern char16_t g_recordTypeCode;
// "740" when the first 740 of the record last rendered is non-empty, else "710": the
// tag of the corporate main heading.
extern Text g_collectiveHeadingTag;
// Record numbers of the volumes linked to the record shown (growable).
extern std::vector<int> g_multiVolumeLinks;
// 1 when the record shown has errors.
extern int g_recordHasErrors;
// 1 when a line feed was met in the record being read.
extern int g_lineFeedSeen;

}  // namespace vorlane
