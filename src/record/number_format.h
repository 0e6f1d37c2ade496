// Fixed-width numbers of the rendering and of rebuilt record directories.
#pragma once

#include <array>
#include <cstring>

#include "record/wide_string.h"

namespace vorlane {

// out = the decimal digits of value, with "0" in front up to width characters; a
// longer number is cut to its first width digits (123456 in width 5 gives "12345").
// A width below 1 gives the empty text.
void FormatZeroPaddedUnsigned(unsigned int value, int width, Text& out);

// "0000" to "9999", four characters a number: a directory's lengths and starts are
// written a number at a store.
using FourDigits = std::array<char16_t, 4>;
inline constexpr std::array<FourDigits, 10000> kFourDigits = [] {
    std::array<FourDigits, 10000> table{};
    for (int v = 0; v < 10000; ++v) {
        table[static_cast<size_t>(v)] = {
            static_cast<char16_t>(u'0' + v / 1000), static_cast<char16_t>(u'0' + v / 100 % 10),
            static_cast<char16_t>(u'0' + v / 10 % 10), static_cast<char16_t>(u'0' + v % 10)};
    }
    return table;
}();

// The four digits of a number below 10000, zeros in front.
inline void WriteFourDigits(unsigned value, char16_t* at) {
    std::memcpy(at, kFourDigits[value].data(), sizeof(FourDigits));
}

// Writes value in width characters at at as FormatZeroPadded writes it (zeros in front, the
// first width digits of a longer number) and gives back the value of what it wrote.
inline long long WriteZeroPadded(unsigned long long value, int width, char16_t* at) {
    // The usual number fits its width and is written as it is.
    if (width == 4 && value < 10000u) {
        WriteFourDigits(static_cast<unsigned>(value), at);
        return static_cast<long long>(value);
    }
    if (width == 5 && value < 100000u) {
        // Most starts are below 10000: no division for their first digit.
        const auto rest = static_cast<unsigned>(value);
        if (rest < 10000u) {
            at[0] = u'0';
            WriteFourDigits(rest, at + 1);
        } else {
            at[0] = static_cast<char16_t>(u'0' + rest / 10000);
            WriteFourDigits(rest % 10000, at + 1);
        }
        return static_cast<long long>(value);
    }
    int count = 1;
    for (unsigned long long rest = value; rest >= 10; rest /= 10) {
        ++count;
    }
    for (; count > width; --count) {
        value /= 10;
    }
    const auto written = static_cast<long long>(value);
    for (int k = width - 1; k >= 0; --k) {
        at[k] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    return written;
}

}  // namespace vorlane
