/*
 * Takes the department from the environment first and from the loaded file's path second. While a
 * scope lives, DepartmentCharacters answers from the scope's text through a plain global pointer,
 * so nested scopes must end in reverse order.
 */
#include "settings/department.h"

#include <cstdlib>

#include "record/input_session.h"
#include "sys/utf8.h"

namespace vorlane {

namespace {

constexpr size_t kFirstPosition = 15;
constexpr size_t kLength = 5;

// What the innermost DepartmentHeldScope read, or null.
const Text* g_heldDepartment = nullptr;

Text ReadDepartmentCharacters() {
    const char* variable = std::getenv(kDepartmentVariable);
    if (variable != nullptr && *variable != '\0') {
        Text value = sys::DecodeUtf8(variable);
        if (value.size() > kLength) {
            value.resize(kLength);
        }
        return value;
    }
    if (g_inputFilePath.size() < kFirstPosition) {
        return Text();
    }
    // A path of 17 characters gives its last three, 15 to 17.
    return g_inputFilePath.substr(kFirstPosition - 1, kLength);
}

}  // namespace

Text DepartmentCharacters() {
    if (g_heldDepartment != nullptr) {
        return *g_heldDepartment;
    }
    return ReadDepartmentCharacters();
}

DepartmentHeldScope::DepartmentHeldScope()
    : characters_(ReadDepartmentCharacters()), saved_(g_heldDepartment) {
    // Points into this object, which therefore must not move or be copied.
    g_heldDepartment = &characters_;
}

DepartmentHeldScope::~DepartmentHeldScope() {
    g_heldDepartment = saved_;
}

}  // namespace vorlane
