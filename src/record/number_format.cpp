/*
 * Turns an unsigned number into decimal text of a fixed width.
 */
#include "record/number_format.h"

#include <string>

namespace vorlane {

void FormatZeroPaddedUnsigned(unsigned int value, int width, Text& out) {
    // Must precede the cast to size_t, which would turn a negative width into a huge count.
    if (width < 1) {
        out.clear();
        return;
    }
    const Text digits = FromAscii(std::to_string(value));
    const size_t w = static_cast<size_t>(width);
    out = digits.size() >= w ? digits.substr(0, w) : Text(w - digits.size(), u'0') + digits;
}

}  // namespace vorlane
