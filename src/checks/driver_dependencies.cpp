/*
 * Gives the header's extern flag its single definition.
 */
#include "checks/driver_dependencies.h"

namespace vorlane {

// Stays 0, the terminator counted as present, until something sets it.
int g_recordEndWithoutFieldEnd = 0;

}  // namespace vorlane
