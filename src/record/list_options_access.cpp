#include "record/list_options_access.h"

namespace vorlane {

// Temporary definition until the settings define the options with their defaults:
// moves to settings.
int g_listOptions[7] = {};

}  // namespace vorlane
