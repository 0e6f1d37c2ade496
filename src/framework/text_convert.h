// Texts between the program's UTF-16 strings and Qt's.
#pragma once

#include <filesystem>

#include <QString>

#include "record/wide_string.h"
#include "sys/file_io.h"

namespace vorlane::framework {

inline QString ToQString(TextView text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline Text ToText(const QString& text) {
    return text.toStdU16String();
}

// The file a path of the window names (a file dialog's choice, a recent file), as the
// bytes the system has for it: the toolkit shows a name that is not UTF-8 with U+FFFD.
inline sys::IoResult ToPath(const QString& text, std::filesystem::path& path) {
    return sys::FindPathShownAs(ToText(text), path);
}

}  // namespace vorlane::framework
