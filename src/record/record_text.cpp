#include "record/record_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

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

// The directory of a record read once into entries and an index by tag, so that the
// n-th entry of a tag is found without walking the directory again: the checks and the
// card builders ask for field after field of the same record. A parse stands for every
// record that begins with the same leader and directory and has the same length, since
// those alone decide what FindEntry finds and where the data area lies.
class ParsedDirectory {
  public:
    // Whether the record begins with the leader and directory parsed and has their
    // record's length.
    bool Matches(TextView record) const {
        // Compared as bytes: the character comparison of the library goes one by one.
        return valid_ && record.size() == recordSize_ && record.size() > head_.size() &&
               std::memcmp(record.data(), head_.data(), head_.size() * sizeof(char16_t)) == 0;
    }

    // The parts of a record that Matches.
    RecordParts PartsOf(TextView record) const {
        RecordParts parts;
        parts.valid = true;
        parts.directory = record.substr(kLeaderLength, head_.size() - 1 - kLeaderLength);
        const size_t dataEnd = record.size() - 1;
        parts.data = dataEnd > head_.size() ? record.substr(head_.size(), dataEnd - head_.size())
                                            : TextView{};
        return parts;
    }

    // Parses the record when it has a directory.
    bool Parse(TextView record, RecordParts& parts) {
        parts = SplitRecord(record);
        valid_ = false;
        if (!parts.valid) {
            return false;
        }
        Build(record, parts.directory);
        return true;
    }

    // FindEntry's answer for the directory parsed last.
    DirectoryEntry Find(TextView directory, TextView tag, int n) const {
        const int number = TagNumber(tag);
        if (number < 0) {
            return FindEntry(directory, tag, n);
        }
        const size_t index = static_cast<size_t>(number);
        if (n < 1 || n > count_[index]) {
            return {};
        }
        return entries_[static_cast<size_t>(order_[static_cast<size_t>(begin_[index] + n - 1)])];
    }

  private:
    static int TagNumber(TextView tag) {
        if (tag.size() != 3) {
            return -1;
        }
        int number = 0;
        for (const char16_t c : tag) {
            if (c < u'0' || c > u'9') {
                return -1;
            }
            number = number * 10 + (c - u'0');
        }
        return number;
    }

    void Build(TextView record, TextView directory) {
        for (const int number : used_) {
            count_[static_cast<size_t>(number)] = 0;
        }
        used_.clear();
        entries_.clear();
        tags_.clear();
        // Read as FindEntry reads each entry; an entry without its length stands absent.
        for (size_t at = 0; at < directory.size(); at += kDirectoryEntryLength) {
            const TextView entry = directory.substr(at, kDirectoryEntryLength);
            DirectoryEntry parsed;
            const TextView length = Piece(entry, 3, 4);
            if (!length.empty()) {
                parsed.found = true;
                parsed.length = ReadDecimal(length);
                parsed.start = ReadDecimal(Piece(entry, 7, 5));
            }
            const int number = TagNumber(Piece(entry, 0, 3));
            entries_.push_back(parsed);
            tags_.push_back(number);
            if (number >= 0 && count_[static_cast<size_t>(number)]++ == 0) {
                used_.push_back(number);
            }
        }
        int next = 0;
        for (const int number : used_) {
            begin_[static_cast<size_t>(number)] = next;
            next += count_[static_cast<size_t>(number)];
        }
        order_.resize(static_cast<size_t>(next));
        std::array<int, 1000>& placed = placed_;
        for (const int number : used_) {
            placed[static_cast<size_t>(number)] = 0;
        }
        for (size_t k = 0; k < tags_.size(); ++k) {
            const int number = tags_[k];
            if (number >= 0) {
                const size_t index = static_cast<size_t>(number);
                order_[static_cast<size_t>(begin_[index] + placed[index]++)] = static_cast<int>(k);
            }
        }
        const size_t headSize = static_cast<size_t>(kLeaderLength) + directory.size() + 1;
        head_.assign(record.substr(0, headSize));
        recordSize_ = record.size();
        valid_ = true;
    }

    bool valid_ = false;
    Text head_;  // the leader, the directory and its terminator
    size_t recordSize_ = 0;
    std::vector<DirectoryEntry> entries_;  // in directory order
    std::vector<int> tags_;                // the entries' tag numbers, -1 for other tags
    std::vector<int> order_;               // entry indices grouped by tag, in directory order
    std::vector<int> used_;                // the tag numbers with entries
    std::array<int, 1000> count_{};
    std::array<int, 1000> begin_{};
    std::array<int, 1000> placed_{};
};

// The parses of the last few records looked into (a record and the records it links to
// are read in turns).
class DirectoryCache {
  public:
    // The parse of the record, or nullptr for a record without directory.
    const ParsedDirectory* Parse(TextView record, RecordParts& parts) {
        for (size_t k = 0; k < kSlots; ++k) {
            const ParsedDirectory& slot = slots_[(last_ + k) % kSlots];
            if (slot.Matches(record)) {
                last_ = (last_ + k) % kSlots;
                parts = slot.PartsOf(record);
                return &slot;
            }
        }
        last_ = (last_ + 1) % kSlots;
        return slots_[last_].Parse(record, parts) ? &slots_[last_] : nullptr;
    }

  private:
    static constexpr size_t kSlots = 4;
    std::array<ParsedDirectory, kSlots> slots_;
    size_t last_ = 0;
};

const ParsedDirectory* ParsedDirectoryOf(TextView record, RecordParts& parts) {
    thread_local DirectoryCache cache;
    return cache.Parse(record, parts);
}

void CopyFieldPiece(TextView tag, TextView record, Text& out, int n, int maxLen) {
    out.clear();
    RecordParts parts;
    const ParsedDirectory* parsed = ParsedDirectoryOf(record, parts);
    if (parsed == nullptr) {
        return;
    }
    CopyEntryField(parsed->Find(parts.directory, tag, n), parts.data, out, maxLen);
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
    RecordParts parts;
    const ParsedDirectory* parsed = ParsedDirectoryOf(record, parts);
    if (parsed == nullptr) {
        return -1;
    }
    const DirectoryEntry entry = parsed->Find(parts.directory, tag, n);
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
