// The user's department, which the library's installations encode in the path of the
// loaded file: its characters 15 to 19. The environment variable VORLANE_DEPARTMENT
// stands in for them where paths do not follow that layout.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

inline constexpr const char* kDepartmentVariable = "VORLANE_DEPARTMENT";

// VORLANE_DEPARTMENT (UTF-8, at most its first five characters) when it is set and not
// empty; otherwise characters 15 to 19 (1-based) of g_inputFilePath, fewer when the path
// ends sooner, the empty text when it is shorter than 15 characters. The case is left
// as it stands: each reader applies its own case rule. A reader that needs characters
// 15 to 15 + k - 1 takes Mid(DepartmentCharacters(), 1, k), which is empty when they are
// not all there.
Text DepartmentCharacters();

}  // namespace vorlane
