#include "settings/department.h"

#include <cstdlib>

#include "record/input_session.h"
#include "sys/utf8.h"

namespace vorlane {

namespace {

constexpr size_t kFirstPosition = 15;
constexpr size_t kLength = 5;

}  // namespace

Text DepartmentCharacters() {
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
    return g_inputFilePath.substr(kFirstPosition - 1, kLength);
}

}  // namespace vorlane
