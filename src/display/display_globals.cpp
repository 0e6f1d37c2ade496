/*
 * Sets the shared per-record state that stands before any rendering.
 */
#include "display/display_globals.h"

namespace vorlane {

char16_t g_recordTypeCode = u'a';
// As for a record without 740.
Text g_collectiveHeadingTag = u"710";
std::vector<int> g_multiVolumeLinks;
int g_recordHasErrors = 0;
int g_lineFeedSeen = 0;

}  // namespace vorlane
