#include "checks/driver_dependencies.h"

namespace vorlane {

// Defined here only until the record reader defines them.
int g_inputEncoding = 89;
int g_recordEndWithoutFieldEnd = 0;

}  // namespace vorlane
