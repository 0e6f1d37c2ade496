// The user's department code. The library's folders name the department at
// characters 15 to 19 of a file's path; the environment variable
// VORLANE_DEPARTMENT names it directly wherever the files lie.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// The value of VORLANE_DEPARTMENT when it is set; otherwise characters 15 to 19
// (1-based) of g_inputFilePath as they stand, fewer when the path is shorter, none
// when it is shorter than 15 characters. Callers upper-case it themselves.
Text DepartmentCharacters();

}  // namespace vorlane
