// Texts of UTF-8 for the tests that hold a decoder's blocks to the plain decoding: what
// the blocks could get wrong, at every place of texts as records hold them.
#pragma once

#include <cstddef>
#include <string>

namespace vorlane::testing {

// Every kind of character and ill-formed sequence, to be put before, across and after the
// edges of sixteen and thirty-two bytes, and cut off by the end of the data.
inline constexpr const char* kUtf8Troubles[] = {
    "\xD0\x96",          // two bytes, Cyrillic
    "\xC2\x80",          // the lowest two-byte character
    "\xDF\xBF",          // the highest
    "\xE2\x80\x94",      // three bytes (a dash)
    "\xE0\xA0\x80",      //   the lowest after E0
    "\xED\x9F\xBF",      //   the highest before the surrogates
    "\xEF\xBF\xBF",      //   the highest
    "\xF0\x9F\x98\x80",  // four bytes: two units
    "\x80",              // a stray continuation byte
    "\xBF\xBF",          // two of them
    "\xD0",              // a lead without its continuation
    "\xD0\xD0\x96",      // a lead before a whole character
    "\xC0\xAF",          // an overlong form
    "\xC1\xBF",          //   and its highest
    "\xE0\x80\x80",      // an overlong three-byte form
    "\xED\xA0\x80",      // a surrogate
    "\xE2\x82",          // a cut three-byte character
    "\xF4\x90\x80\x80",  // above U+10FFFF
    "\xF5",              // bytes that never start a character
    "\xFF",
    "\x1E\x1F",  // the record's own marks
    "",
};

// Calls check(bytes, where) with each trouble at every place (the end included) of texts
// of 0 to longest characters of three backgrounds: ASCII, Cyrillic with the record's
// marks, and the usual mix of words, blanks and marks; where names the text. Stops when
// check gives false.
template <typename Check>
void ForEachUtf8Trouble(size_t longest, Check check) {
    const auto background = [](int kind, size_t k) -> std::string {
        if (kind == 0 || (kind == 2 && k % 6 == 5)) {
            return std::string(1, static_cast<char>('a' + k % 26));
        }
        if (k % 11 == 10) {
            return k % 3 == 0 ? "\x1E" : "\x1F";
        }
        return k % 2 == 0 ? "\xD0\xB0" : "\xD1\x8F";
    };
    for (int kind = 0; kind < 3; ++kind) {
        for (const char* trouble : kUtf8Troubles) {
            for (size_t length = 0; length <= longest; ++length) {
                for (size_t at = 0; at <= length; ++at) {
                    std::string bytes;
                    for (size_t k = 0; k < length; ++k) {
                        if (k == at) {
                            bytes += trouble;
                        }
                        bytes += background(kind, k);
                    }
                    if (at == length) {
                        bytes += trouble;
                    }
                    if (!check(bytes, "kind " + std::to_string(kind) + " length " +
                                          std::to_string(length) + " at " + std::to_string(at))) {
                        return;
                    }
                }
            }
        }
    }
}

}  // namespace vorlane::testing
