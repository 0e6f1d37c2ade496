// Room in a text for its caller to write: the text grows without the blanks or zeros a
// resize writes first, which its caller would only write over.
#pragma once

#include <cstddef>

#include "record/wide_string.h"

namespace vorlane {

// Makes text size characters long, keeping the characters it holds up to size. Those
// past its old size are its caller's to write before anything reads them: they hold no
// particular value (a build whose library cannot leave them unfilled fills them as
// resize does; a debugging build fills them with U+FFFF, which no card shows, so that a
// character left unwritten shows in the tests). Grows the storage as resize grows it.
void ResizeForOverwrite(Text& text, std::size_t size);

}  // namespace vorlane
