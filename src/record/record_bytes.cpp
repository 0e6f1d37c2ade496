#include "record/record_bytes.h"

#include <climits>

#include "record/record_text.h"

namespace vorlane {
namespace {

int Length(std::string_view text) {
    return text.size() > static_cast<size_t>(INT_MAX / 2) ? INT_MAX / 2
                                                          : static_cast<int>(text.size());
}

// The directory and the data area of an undecoded record, as RecordText has them.
struct ByteRecordParts {
    std::string_view directory;
    std::string_view data;
    bool valid = false;
};

ByteRecordParts SplitRecord(RecordBytesView bytes) {
    ByteRecordParts parts;
    const int first = FindSubstringA(bytes, std::string_view(&kFieldTerminatorByte, 1));
    if (first < kLeaderLength) {
        return parts;
    }
    parts.valid = true;
    parts.directory = bytes.substr(kLeaderLength, static_cast<size_t>(first - kLeaderLength));
    const size_t dataBegin = static_cast<size_t>(first) + 1;
    const size_t dataEnd = bytes.size() - 1;
    parts.data =
        dataEnd > dataBegin ? bytes.substr(dataBegin, dataEnd - dataBegin) : std::string_view{};
    return parts;
}

std::string_view Piece(std::string_view entry, size_t from, size_t count) {
    if (from + count > entry.size()) {
        return {};
    }
    return entry.substr(from, count);
}

struct ByteDirectoryEntry {
    bool found = false;
    int length = 0;
    int start = 0;
};

ByteDirectoryEntry FindEntry(std::string_view directory, std::string_view tag, int n) {
    ByteDirectoryEntry result;
    int counter = 1;
    for (size_t at = 0; at < directory.size(); at += kDirectoryEntryLength) {
        const std::string_view entry = directory.substr(at, kDirectoryEntryLength);
        if (Piece(entry, 0, 3) != tag) {
            continue;
        }
        if (counter == n) {
            const std::string_view length = Piece(entry, 3, 4);
            if (length.empty()) {
                return result;
            }
            result.found = true;
            result.length = ReadDecimalA(length);
            result.start = ReadDecimalA(Piece(entry, 7, 5));
            return result;
        }
        ++counter;
    }
    return result;
}

}  // namespace

int ReadDecimalA(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= 0x09 && text[i] <= 0x0D))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
        }
    }
    return static_cast<int>(negative ? -value : value);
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
    if (start < 1 || start > length || count < 0 || count > length - start + 1) {
        dst.clear();
        return;
    }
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
    out.clear();
    const ByteRecordParts parts = SplitRecord(bytes);
    if (!parts.valid) {
        return;
    }
    const ByteDirectoryEntry entry = FindEntry(parts.directory, tag, n);
    if (!entry.found || entry.length < 2 || entry.start < 0) {
        return;
    }
    const long long fieldEnd = static_cast<long long>(entry.start) + entry.length - 1;
    if (fieldEnd > static_cast<long long>(parts.data.size())) {
        return;
    }
    out.assign(
        parts.data.substr(static_cast<size_t>(entry.start), static_cast<size_t>(entry.length - 1)));
}

int GetFieldLengthA(std::string_view tag, RecordBytesView bytes, int n) {
    const ByteRecordParts parts = SplitRecord(bytes);
    if (!parts.valid) {
        return -1;
    }
    const ByteDirectoryEntry entry = FindEntry(parts.directory, tag, n);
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
    const size_t from = static_cast<size_t>(hit) + 2;
    if (from < fieldBytes.size()) {
        const std::string_view rest = fieldBytes.substr(from);
        value.assign(rest.substr(0, rest.find(kSubfieldMarkerByte)));
    }
    out.swap(value);
}

}  // namespace vorlane
