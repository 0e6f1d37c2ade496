// What the record check reads of its neighbours that are not built yet, declared here
// until their owners declare them.
#pragma once

namespace vorlane {

// Set by the read-and-render step for the record it reads: 1 when the character before
// the record terminator is not a field terminator. Defined in driver_dependencies.cpp
// until that step defines it.
extern int g_recordEndWithoutFieldEnd;

}  // namespace vorlane
