/*
 * Picks substrings, single bytes, fields, subfields and numbers out of undecoded bytes. Fields are
 * found through the directory lookup; a subfield is then searched for inside the bytes of its
 * field.
 */
#include "record/record_bytes.h"

#include <climits>

#include "record/parsed_record.h"

namespace vorlane {
namespace {

// Capped at half of INT_MAX so that the int position arithmetic of the callers cannot overflow.
int Length(std::string_view text) {
    return text.size() > static_cast<size_t>(INT_MAX / 2) ? INT_MAX / 2
                                                          : static_cast<int>(text.size());
}

}  // namespace

int ReadDecimalA(std::string_view text) {
    return ReadDecimalOf(text);
}

int FindSubstringA(std::string_view hay, std::string_view needle) {
    if (needle.size() > hay.size()) {
        return -1;
    }
    const size_t hit = hay.find(needle);
    return hit == std::string_view::npos ? -1 : static_cast<int>(hit);
}

void MidA(std::string_view src, std::string& dst, int start, int count) {
    const int length = Length(src);
    // A count past the end empties dst instead of being shortened: with length 5 and start 4, at
    // most 2 is accepted.
    if (start < 1 || start > length || count < 0 || count > length - start + 1) {
        dst.clear();
        return;
    }
    // Copied out before dst changes, since src may view dst itself.
    std::string piece(src.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
    dst.swap(piece);
}

char CharAtA(std::string_view text, int pos) {
    if (pos < 1 || pos > Length(text)) {
        return 0;
    }
    return text[static_cast<size_t>(pos - 1)];
}

void GetFieldA(std::string_view tag, RecordBytesView bytes, std::string& out, int n) {
    out.assign(LookUpEntry(bytes, tag, n).field);
}

int GetFieldLengthA(std::string_view tag, RecordBytesView bytes, int n) {
    const DirectoryLookUp<char> entry = LookUpEntry(bytes, tag, n);
    // The stated length includes the terminator, so 5 gives 4.
    return entry.found ? entry.length - 1 : -1;
}

void GetSubfieldA(std::string_view code, std::string_view fieldBytes, std::string& out) {
    std::string marker(1, kSubfieldMarkerByte);
    marker += code;
    const int hit = FindSubstringA(fieldBytes, marker);
    if (hit < 0) {
        out.clear();
        return;
    }
    std::string value;
    // Skips the marker and one code byte: a hit at 5 puts the value at 7.
    const size_t from = static_cast<size_t>(hit) + 2;
    if (from < fieldBytes.size()) {
        const std::string_view rest = fieldBytes.substr(from);
        value.assign(rest.substr(0, rest.find(kSubfieldMarkerByte)));
    }
    out.swap(value);
}

}  // namespace vorlane
