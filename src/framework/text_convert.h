// Texts between the program's UTF-16 strings and Qt's.
#pragma once

#include <QString>

#include "record/wide_string.h"

namespace vorlane::framework {

inline QString ToQString(TextView text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline Text ToText(const QString& text) {
    return text.toStdU16String();
}

}  // namespace vorlane::framework
