#include "record/record_text.h"

#include <algorithm>
#include <climits>

namespace vorlane {

int g_recordLength = 0;

namespace {

const Text kSubfieldMarkerText(1, kSubfieldMarker);
const Text kEmbeddedMarker = Text{kSubfieldMarker, u'1'};

struct DirectoryEntry {
    bool found = false;
    int length = 0;
    int start = 0;
};

// The directory (positions 25 up to the first U+001E) and the data area (after that
// U+001E, without the record's last character). A first U+001E before position 25,
// or none at all, means the record has no directory.
struct RecordParts {
    TextView directory;
    TextView data;
    bool valid = false;
};

RecordParts SplitRecord(TextView record) {
    RecordParts parts;
    const size_t found = record.find(kFieldTerminator);
    if (found == TextView::npos || found < static_cast<size_t>(kLeaderLength)) {
        return parts;
    }
    const int first = static_cast<int>(found);
    parts.valid = true;
    parts.directory = record.substr(kLeaderLength, static_cast<size_t>(first - kLeaderLength));
    const size_t dataBegin = static_cast<size_t>(first) + 1;
    // The record's last character never belongs to the data area.
    const size_t dataEnd = record.size() - 1;
    parts.data = dataEnd > dataBegin ? record.substr(dataBegin, dataEnd - dataBegin) : TextView{};
    return parts;
}

// Pieces of an entry that are not fully there read as the empty text.
TextView Piece(TextView entry, size_t from, size_t count) {
    if (from + count > entry.size()) {
        return {};
    }
    return entry.substr(from, count);
}

DirectoryEntry FindEntry(TextView directory, TextView tag, int n) {
    DirectoryEntry result;
    int counter = 1;
    for (size_t at = 0; at < directory.size(); at += kDirectoryEntryLength) {
        const TextView entry = directory.substr(at, kDirectoryEntryLength);
        if (Piece(entry, 0, 3) != tag) {
            continue;
        }
        if (counter == n) {
            const TextView length = Piece(entry, 3, 4);
            if (length.empty()) {
                return result;  // absent
            }
            result.found = true;
            result.length = ReadDecimal(length);
            result.start = ReadDecimal(Piece(entry, 7, 5));
            return result;
        }
        ++counter;
    }
    return result;
}

// The field an entry names in the data area, at most maxLen - 1 characters of it (all
// for maxLen 0); empty when the entry points outside the data.
void CopyEntryField(const DirectoryEntry& entry, TextView data, Text& out, int maxLen) {
    out.clear();
    if (!entry.found || entry.length < 2 || entry.start < 0) {
        return;
    }
    const long long count = (maxLen > 0 && maxLen < entry.length ? maxLen : entry.length) - 1LL;
    const long long fieldEnd = static_cast<long long>(entry.start) + entry.length - 1;
    if (fieldEnd > static_cast<long long>(data.size()) || count <= 0) {
        return;
    }
    out.assign(data.substr(static_cast<size_t>(entry.start), static_cast<size_t>(count)));
}

void CopyFieldPiece(TextView tag, TextView record, Text& out, int n, int maxLen) {
    out.clear();
    const RecordParts parts = SplitRecord(record);
    if (!parts.valid) {
        return;
    }
    CopyEntryField(FindEntry(parts.directory, tag, n), parts.data, out, maxLen);
}

// The value after a marker hit: from two characters past the hit up to the next
// U+001F or the end.
TextView ValueAfter(TextView fieldText, int hit) {
    const size_t from = static_cast<size_t>(hit) + 2;
    if (from >= fieldText.size()) {
        return {};
    }
    const TextView rest = fieldText.substr(from);
    const size_t next = rest.find(kSubfieldMarker);
    return next == TextView::npos ? rest : rest.substr(0, next);
}

}  // namespace

int ReadDecimal(TextView text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= 0x09 && text[i] <= 0x0D))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > INT_MAX) {
            value = INT_MAX;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

void GetField(TextView tag, TextView record, Text& out, int n) {
    CopyFieldPiece(tag, record, out, n, 0);
}

RecordDirectory::RecordDirectory(TextView record) {
    const RecordParts parts = SplitRecord(record);
    valid_ = parts.valid;
    data_ = parts.data;
    // Read as FindEntry reads each entry.
    for (size_t at = 0; at < parts.directory.size(); at += kDirectoryEntryLength) {
        const TextView entry = parts.directory.substr(at, kDirectoryEntryLength);
        const TextView tag = Piece(entry, 0, 3);
        if (tag.empty()) {
            break;
        }
        Entry parsed;
        const TextView length = Piece(entry, 3, 4);
        parsed.complete = !length.empty();
        if (parsed.complete) {
            parsed.length = ReadDecimal(length);
            parsed.start = ReadDecimal(Piece(entry, 7, 5));
        }
        byTag_[Text(tag)].push_back(parsed);
    }
}

void RecordDirectory::GetField(TextView tag, Text& out, int n) const {
    out.clear();
    const auto found = valid_ ? byTag_.find(Text(tag)) : byTag_.end();
    if (found == byTag_.end() || n < 1 || static_cast<size_t>(n) > found->second.size()) {
        return;
    }
    const Entry& entry = found->second[static_cast<size_t>(n) - 1];
    DirectoryEntry located;
    located.found = entry.complete;
    located.length = entry.length;
    located.start = entry.start;
    CopyEntryField(located, data_, out, 0);
}

void GetFieldMax(TextView tag, TextView record, Text& out, int n, int maxLen) {
    if (maxLen < 1) {
        out.clear();
        return;
    }
    CopyFieldPiece(tag, record, out, n, maxLen);
}

int GetFieldLength(TextView tag, TextView record, int n) {
    const RecordParts parts = SplitRecord(record);
    if (!parts.valid) {
        return -1;
    }
    const DirectoryEntry entry = FindEntry(parts.directory, tag, n);
    return entry.found ? entry.length - 1 : -1;
}

void GetDirectoryTags(TextView record, std::vector<int>& tags) {
    std::vector<Text> texts;
    GetDirectoryTagTexts(record, texts);
    tags.clear();
    for (const Text& tag : texts) {
        tags.push_back(ReadDecimal(tag));
    }
}

void GetDirectoryTagTexts(TextView record, std::vector<Text>& tags) {
    tags.clear();
    const RecordParts parts = SplitRecord(record);
    if (!parts.valid) {
        return;
    }
    const size_t complete = parts.directory.size() / kDirectoryEntryLength;
    for (size_t k = 0; k < complete; ++k) {
        tags.emplace_back(parts.directory.substr(k * kDirectoryEntryLength, 3));
    }
}

void CountRepeats(const std::vector<int>& src, std::vector<int>& dst, int count) {
    const size_t n = count < 0 ? 0 : std::min(static_cast<size_t>(count), src.size());
    dst.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        dst[i] = (i > 0 && src[i] == src[i - 1]) ? dst[i - 1] + 1 : 1;
    }
}

int TagListContains(TextView list, TextView tag) {
    for (size_t at = 0; at + 3 <= list.size(); at += 3) {
        if (list.substr(at, 3) == tag) {
            return 1;
        }
    }
    return 0;
}

int LookupTagDigit(TextView list, TextView tag) {
    int result = 0;
    size_t from = 0;
    while (from <= list.size() && !list.empty()) {
        size_t semi = list.find(u';', from);
        if (semi == TextView::npos) {
            semi = list.size();
        }
        const TextView item = list.substr(from, semi - from);
        if (item.size() >= 3 && item.substr(0, 3) == tag) {
            if (item.find(u':') == TextView::npos) {
                result = 1;
            } else {
                const char16_t digit = item.size() >= 5 ? item[4] : 0;
                result = (digit >= u'0' && digit <= u'9') ? digit - u'0' : 0;
            }
        }
        from = semi + 1;
    }
    return result;
}

void GetSubfield(TextView code, TextView fieldText, Text& out) {
    const int hit = FindSubstring(fieldText, kSubfieldMarkerText + Text(code));
    if (hit < 0) {
        out.clear();
        return;
    }
    Text value(ValueAfter(fieldText, hit));
    out.swap(value);
}

void GetSubfieldN(TextView code, TextView fieldText, Text& out, int n) {
    const int hit = FindNthSubstring(fieldText, kSubfieldMarkerText + Text(code), n);
    if (hit < 0) {
        out.clear();
        return;
    }
    Text value(ValueAfter(fieldText, hit));
    out.swap(value);
}

int GetSubfieldLength(TextView code, TextView fieldText) {
    const int hit = FindSubstring(fieldText, kSubfieldMarkerText + Text(code));
    return hit < 0 ? -1 : static_cast<int>(ValueAfter(fieldText, hit).size());
}

void TakeFirstSubfield(TextView fieldText, Text& rest, Text& code, Text& value) {
    const size_t mark = fieldText.find(kSubfieldMarker);
    if (mark == TextView::npos || mark + 1 >= fieldText.size()) {
        rest.clear();
        code.clear();
        value.clear();
        return;
    }
    Text newCode(1, fieldText[mark + 1]);
    const TextView after = fieldText.substr(mark + 2);
    const size_t next = after.find(kSubfieldMarker);
    Text newValue(next == TextView::npos ? after : after.substr(0, next));
    Text newRest(next == TextView::npos ? TextView{} : after.substr(next));
    code.swap(newCode);
    value.swap(newValue);
    rest.swap(newRest);  // rest may be the buffer fieldText views: assigned last
}

void GetSubfieldSpan(TextView code, TextView fieldText, Text& out, int n, int& nonEmpty) {
    nonEmpty = 1;
    const Text marker = kSubfieldMarkerText + Text(code);
    const int hit = FindNthSubstring(fieldText, marker, n);
    if (hit < 0) {
        out.clear();
        return;
    }
    const size_t from = static_cast<size_t>(hit) + marker.size();
    const TextView after = from <= fieldText.size() ? fieldText.substr(from) : TextView{};
    const size_t next = after.find(marker);
    if (next == 0) {
        nonEmpty = 0;
    }
    Text span(next == TextView::npos ? after : after.substr(0, next));
    out.swap(span);
}

void GetEmbeddedField(TextView tag, TextView linkFieldText, Text& out, int n) {
    const Text marker = kEmbeddedMarker + Text(tag);
    const int hit = FindNthSubstring(linkFieldText, marker, n);
    if (hit < 0) {
        out.clear();
        return;
    }
    const TextView after = linkFieldText.substr(static_cast<size_t>(hit) + marker.size());
    const size_t next = after.find(kEmbeddedMarker);
    Text content(next == TextView::npos ? after : after.substr(0, next));
    out.swap(content);
}

void TakeFirstEmbeddedField(TextView fieldText, Text& rest, Text& tag, Text& content) {
    const size_t mark = fieldText.find(kEmbeddedMarker);
    if (mark == TextView::npos) {
        rest.clear();
        tag.clear();
        content.clear();
        return;
    }
    const TextView afterMark = fieldText.substr(mark + 2);
    Text newTag(afterMark.substr(0, 3));
    const TextView body = afterMark.substr(newTag.size());
    const size_t next = body.find(kEmbeddedMarker);
    Text newContent(next == TextView::npos ? body : body.substr(0, next));
    Text newRest(next == TextView::npos ? TextView{} : body.substr(next));
    tag.swap(newTag);
    content.swap(newContent);
    rest.swap(newRest);
}

Text FieldText(TextView tag, TextView record, int n) {
    Text out;
    GetField(tag, record, out, n);
    return out;
}

Text SubfieldText(TextView code, TextView fieldText) {
    Text out;
    GetSubfield(code, fieldText, out);
    return out;
}

}  // namespace vorlane
