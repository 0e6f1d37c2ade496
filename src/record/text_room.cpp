// Built as C++23 (see src/CMakeLists.txt): the library's resize_and_overwrite, which
// grows a string without filling it, is given to that standard only. The string is the
// same type in either: only the growing is written here.
#include "record/text_room.h"

#include <algorithm>

namespace vorlane {

void ResizeForOverwrite(Text& text, std::size_t size) {
#ifndef NDEBUG
    const std::size_t old = std::min(text.size(), size);
#endif
#if defined(__cpp_lib_string_resize_and_overwrite)
    // The size asked for, not the count the call passes: GCC 12's library passes the
    // storage's new capacity there when the text grows past its old one.
    text.resize_and_overwrite(size, [size](char16_t*, std::size_t) { return size; });
#else
    text.resize(size);
#endif
#ifndef NDEBUG
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(old), text.end(), u'\uFFFF');
#endif
}

}  // namespace vorlane
