/*
 * Takes the department code from the environment, or else cuts it from the input file's path.
 */
#include "shell/department.h"

#include <cstdlib>

#include "shell/shell_globals.h"
#include "sys/utf8.h"

namespace vorlane {

namespace {
constexpr size_t kDepartmentStart = 14;  // character 15, 0-based
constexpr size_t kDepartmentLength = 5;  // characters 15 to 19
}  // namespace

Text DepartmentCharacters() {
    // A variable set to nothing still wins over the path.
    if (const char* value = std::getenv("VORLANE_DEPARTMENT")) {
        return sys::DecodeUtf8(value);
    }
    if (g_inputFilePath.size() <= kDepartmentStart) {
        return {};
    }
    // substr stops at the path's end: 17 characters give 3.
    return g_inputFilePath.substr(kDepartmentStart, kDepartmentLength);
}

}  // namespace vorlane
