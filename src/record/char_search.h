// Searches of a text for single characters, by the blocks of sys/simd.h: the card text,
// the record checks and the rendering look through every character of long texts for a
// few that are rare.
#pragma once

#include <cstddef>

#include "record/record_text.h"

namespace vorlane {

// The first occurrence of wanted in text, or npos.
size_t FindCharacter(TextView text, char16_t wanted);

// The first character of text below limit, or npos.
size_t FindBelow(TextView text, char16_t limit);

// The first character of text from low to high (both included), or npos.
size_t FindInRange(TextView text, char16_t low, char16_t high);

}  // namespace vorlane
