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
// not all there. While a DepartmentHeldScope lives, what it read at its start.
Text DepartmentCharacters();

// Reads the department once and holds it for as long as it lives; the one held before
// comes back after it. For a pass over a loaded file's records, during which neither the
// environment nor the loaded file's path changes: every card reads the department for
// each of its shelf-mark lists, and reading the environment each time costs more than
// the list.
class DepartmentHeldScope {
  public:
    DepartmentHeldScope();
    ~DepartmentHeldScope();
    DepartmentHeldScope(const DepartmentHeldScope&) = delete;
    DepartmentHeldScope& operator=(const DepartmentHeldScope&) = delete;

  private:
    Text characters_;
    const Text* saved_;
};

}  // namespace vorlane
