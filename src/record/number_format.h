// Fixed-width numbers of the rendering and of rebuilt record directories.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// out = the decimal digits of value, with "0" in front up to width characters; a
// longer number is cut to its first width digits (123456 in width 5 gives "12345").
// A width below 1 gives the empty text.
void FormatZeroPaddedUnsigned(unsigned int value, int width, Text& out);

}  // namespace vorlane
