#include "record/parsed_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <type_traits>

#include "record/record_caches.h"
#include "sys/simd.h"

namespace vorlane {
namespace {

constexpr size_t kLeader = 24;
constexpr size_t kEntrySize = 12;
constexpr int kSubfieldMark = 0x1F;
constexpr int kFieldEnd = 0x1E;

// Pieces of an entry that are not fully there read as the empty text.
template <typename Char>
std::basic_string_view<Char> Piece(std::basic_string_view<Char> entry, size_t from, size_t count) {
    if (from + count > entry.size()) {
        return {};
    }
    return entry.substr(from, count);
}

// A directory number as the structure checks read it: leading blanks skipped, digits up
// to the first other character, saturating.
template <typename Char>
long long ReadStatedNumber(std::basic_string_view<Char> text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    return ReadDigitRun(text, i);
}

// The twelve characters of a directory entry read at once: true, with the tag, the length
// and the start as numbers, when all twelve are digits (the usual entry). The characters
// are taken as words of lanes, a lane a character, and tested and read lane by lane.
// Bytes first, the form the scan reads every record in.
// The tag, the length and the start of an entry of twelve digits.
inline void ReadDigits(const char* text, int& tag, int& length, int& start) {
    std::uint64_t head = 0;
    std::uint32_t tail = 0;
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + 8, 4);
    const std::uint64_t d = head & 0x0F0F0F0F0F0F0F0FULL;
    const std::uint32_t e = tail & 0x0F0F0F0FU;
    // Byte k of a pair word holds ten times digit k and digit k + 1 (99 at most: nothing
    // carries from byte to byte).
    const std::uint64_t pairs = d * 10 + (d >> 8);
    const std::uint32_t tailPairs = e * 10 + (e >> 8);
    tag = static_cast<int>((pairs & 0xFF) * 10 + ((d >> 16) & 0xFF));
    length = static_cast<int>(((pairs >> 24) & 0xFF) * 100 + ((pairs >> 40) & 0xFF));
    start =
        static_cast<int>((d >> 56) * 10000 + (tailPairs & 0xFF) * 100 + ((tailPairs >> 16) & 0xFF));
}

// The same for an entry of the decoded text, a unit a lane: each lane's digit and the
// next one's ten times it, as for the bytes.
inline void ReadDigits(const char16_t* text, int& tag, int& length, int& start) {
    std::uint64_t words[3] = {};
    std::memcpy(words, text, 12 * sizeof(char16_t));
    constexpr std::uint64_t kLow = 0x000F000F000F000FULL;
    const std::uint64_t d0 = words[0] & kLow;
    const std::uint64_t d1 = words[1] & kLow;
    const std::uint64_t d2 = words[2] & kLow;
    // Lane k of a pair word holds ten times digit k and digit k + 1 (99 at most).
    const std::uint64_t p0 = d0 * 10 + (d0 >> 16);
    const std::uint64_t p1 = d1 * 10 + (d1 >> 16);
    const std::uint64_t p2 = d2 * 10 + (d2 >> 16);
    tag = static_cast<int>((p0 & 0xFFFF) * 10 + ((d0 >> 32) & 0xF));
    length = static_cast<int>((d0 >> 48) * 1000 + (p1 & 0xFFFF) * 10 + ((d1 >> 32) & 0xF));
    start = static_cast<int>((d1 >> 48) * 10000 + (p2 & 0xFFFF) * 100 + ((p2 >> 32) & 0xFFFF));
}

bool ReadDigitEntry(const char* text, int& tag, int& length, int& start) {
    std::uint64_t head = 0;
    std::uint32_t tail = 0;
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + 8, 4);
    // A byte is a digit when it has no high bit, adding 0x46 sets none (it is below 0x3A)
    // and taking 0x30 away borrows nothing (it is 0x30 or more). The lowest byte that is
    // not a digit always shows: every byte below it is a digit and carries or borrows
    // nothing into it.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const std::uint64_t other =
        ((head + 0x4646464646464646ULL) | (head - 0x3030303030303030ULL) | head) & kHighBits;
    const std::uint32_t otherTail =
        ((tail + 0x46464646U) | (tail - 0x30303030U) | tail) & 0x80808080U;
    if ((other | otherTail) != 0) {
        return false;
    }
    ReadDigits(text, tag, length, start);
    return true;
}

template <typename Char>
bool ReadDigitEntry(const Char* text, int& tag, int& length, int& start) {
    constexpr size_t kLaneBits = sizeof(Char) * 8;
    constexpr size_t kLanes = 64 / kLaneBits;
    constexpr size_t kWords = (12 + kLanes - 1) / kLanes;
    // A lane holds a digit when its high bits read 0x3 and adding 6 to its low nibble does
    // not carry out of it.
    constexpr std::uint64_t kLane =
        sizeof(Char) == 1 ? 0x0101010101010101ULL : 0x0001000100010001ULL;
    constexpr std::uint64_t kLow = kLane * 0x0F;
    constexpr std::uint64_t kHigh = ~kLow;
    std::uint64_t words[kWords] = {};
    std::memcpy(words, text, 12 * sizeof(Char));
    std::uint64_t other = 0;
#pragma GCC unroll 3
    for (size_t w = 0; w < kWords; ++w) {
        // The lanes past the twelfth character, left zero, are given a digit's bits.
        const size_t used = std::min(kLanes, 12 - w * kLanes);
        const std::uint64_t filler =
            used == kLanes ? 0 : (kLane * 0x30) & ~(~std::uint64_t{0} >> (64 - used * kLaneBits));
        const std::uint64_t word = words[w] | filler;
        other |=
            ((word & kHigh) ^ (kLane * 0x30)) | (((word + kLane * 6) & kHigh) ^ (kLane * 0x30));
    }
    if (other != 0) {
        return false;
    }
    const auto digit = [&words](size_t k) {
        return static_cast<int>((words[k / kLanes] >> (k % kLanes * kLaneBits)) & 0x0F);
    };
    tag = digit(0) * 100 + digit(1) * 10 + digit(2);
    length = digit(3) * 1000 + digit(4) * 100 + digit(5) * 10 + digit(6);
    start = digit(7) * 10000 + digit(8) * 1000 + digit(9) * 100 + digit(10) * 10 + digit(11);
    return true;
}

// The index of the first occurrence of a character, npos when there is none.
template <typename Char>
size_t FirstOf(std::basic_string_view<Char> text, int ch) {
    if constexpr (sizeof(Char) == 1) {
        const void* hit = std::memchr(text.data(), ch, text.size());
        return hit == nullptr ? std::basic_string_view<Char>::npos
                              : static_cast<size_t>(static_cast<const Char*>(hit) - text.data());
    } else {
        return sys::simd::FindEqual(text, static_cast<Char>(ch));
    }
}

// The entries of a record its writer laid out (ParseWritten): the tag, the length and the
// start as the writer wrote them, each field after the one before. numberOf gives an
// entry's tag number, markersOf the first marker and the count of a field that is not
// empty.
template <typename Char>
struct WrittenEntries {
    using View = std::basic_string_view<Char>;
    BasicDirectoryEntry<Char>* entries;
    const Char* directory;
    const int* sizes;
    size_t count;

    template <typename NumberOf, typename MarkersOf>
    void Fill(NumberOf numberOf, MarkersOf markersOf) const {
        const Char* text = directory;
        int start = 0;
        int cursor = 0;
        for (size_t k = 0; k < count; ++k, text += kEntrySize) {
            const int size = sizes[k];
            BasicDirectoryEntry<Char>& entry = entries[k];
            entry.tag = View(text, 3);
            entry.number = numberOf(k, entry.tag);
            entry.whole = true;
            entry.hasLength = true;
            entry.length = size + 1;
            entry.statedLength = size + 1;
            entry.start = start;
            entry.statedStart = start;
            entry.fieldBegin = -1;
            entry.fieldSize = 0;
            entry.firstMarker = 0;
            entry.markerCount = 0;
            if (size > 0) {
                const auto [first, markers] = markersOf(k, start, size, cursor);
                entry.fieldBegin = start;
                entry.fieldSize = size;
                entry.firstMarker = first;
                entry.markerCount = markers;
            }
            start += size + 1;
        }
    }
};

}  // namespace

template <typename Char>
Char BasicFieldView<Char>::CodeAt(int k) const {
    const size_t at = static_cast<size_t>(Marker(k)) + 1;
    return at < text_.size() ? text_[at] : Char{};
}

template <typename Char>
typename BasicFieldView<Char>::View BasicFieldView<Char>::ValueAt(int k) const {
    const size_t from = static_cast<size_t>(Marker(k)) + 2;
    if (from >= text_.size()) {
        return {};
    }
    // The next marker at or after from (a marker right after this one is its code).
    int next = k + 1;
    while (next < markerCount_ && static_cast<size_t>(Marker(next)) < from) {
        ++next;
    }
    const size_t end = next < markerCount_ ? static_cast<size_t>(Marker(next)) : text_.size();
    return text_.substr(from, end - from);
}

template <typename Char>
int BasicFieldView<Char>::FindCode(Char code, int n, int fromMarker) const {
    if (n < 1) {
        return -1;
    }
    for (int k = std::max(fromMarker, 0); k < markerCount_; ++k) {
        const size_t at = static_cast<size_t>(Marker(k)) + 1;
        if (at < text_.size() && text_[at] == code && --n == 0) {
            return k;
        }
    }
    return -1;
}

template <typename Char>
typename BasicFieldView<Char>::View BasicFieldView<Char>::SpanAt(int marker, int& nonEmpty) const {
    nonEmpty = 1;
    const size_t from = std::min(static_cast<size_t>(Marker(marker)) + 2, text_.size());
    const int next = FindCode(CodeAt(marker), 1, marker + 1);
    size_t end = text_.size();
    // The same marker and code again, wholly after this one's code.
    for (int k = next; k >= 0; k = FindCode(CodeAt(marker), 1, k + 1)) {
        if (static_cast<size_t>(Marker(k)) >= from) {
            end = static_cast<size_t>(Marker(k));
            break;
        }
    }
    if (end == from && end < text_.size()) {
        nonEmpty = 0;
    }
    return text_.substr(from, end - from);
}

template <typename Char>
typename BasicFieldView<Char>::View BasicFieldView<Char>::SubfieldSpan(Char code, int n,
                                                                       int& nonEmpty) const {
    nonEmpty = 1;
    const int k = FindCode(code, n);
    return k < 0 ? View{} : SpanAt(k, nonEmpty);
}

template <typename Char>
BasicFieldView<Char> BasicFieldView<Char>::Slice(size_t from, size_t count) const {
    from = std::min(from, text_.size());
    count = std::min(count, text_.size() - from);
    const int low = base_ + static_cast<int>(from);
    return PieceFrom(from, count, std::lower_bound(markers_, markers_ + markerCount_, low));
}

template <typename Char>
void BasicParsedRecord<Char>::ClearTags() {
    for (const int number : used_) {
        tags_[static_cast<size_t>(number)].count = 0;
    }
    used_.clear();
    tagsInOrder_ = false;
    // order_ keeps its size: the grouping writes every place it reads.
}

template <typename Char>
void BasicParsedRecord<Char>::GroupByTag() {
    bool inOrder = true;
    int last = 0;
    for (const Entry& entry : entries_) {
        inOrder = inOrder && entry.number >= last;
        last = entry.number;
        if (entry.number >= 0 && tags_[static_cast<size_t>(entry.number)].count++ == 0) {
            used_.push_back(entry.number);
        }
    }
    tagsInOrder_ = inOrder;
    // The entries grouped by tag, each group in directory order.
    int next = 0;
    for (const int number : used_) {
        TagSlot& slot = tags_[static_cast<size_t>(number)];
        slot.begin = next;
        next += slot.count;
    }
    order_.resize(static_cast<size_t>(next));
    // A tag's begin runs ahead as its entries are placed, then is put back.
    for (size_t k = 0; k < entries_.size(); ++k) {
        const int number = entries_[k].number;
        if (number >= 0) {
            order_[static_cast<size_t>(tags_[static_cast<size_t>(number)].begin++)] =
                static_cast<int>(k);
        }
    }
    for (const int number : used_) {
        TagSlot& slot = tags_[static_cast<size_t>(number)];
        slot.begin -= slot.count;
    }
}

template <typename Char>
void BasicParsedRecord<Char>::GroupInOrder() {
    // Each tag's entries stand together and the groups in the order of their tags: the
    // grouping is the directory order itself, each group beginning at its first entry.
    const int size = static_cast<int>(entries_.size());
    order_.resize(entries_.size());
    used_.resize(entries_.size());  // room for a tag an entry, cut to the tags found below
    // Through plain pointers: a store to the tables does not make the tables be read again.
    const Entry* const entries = entries_.data();
    int* const order = order_.data();
    int* const used = used_.data();
    TagSlot* const tags = tags_.data();
    size_t usedCount = 0;
    int last = -1;
    for (int k = 0; k < size; ++k) {
        const int number = entries[k].number;
        order[k] = k;
        if (number != last) {
            used[usedCount++] = number;
            tags[number].begin = k;
            last = number;
        }
        ++tags[number].count;
    }
    used_.resize(usedCount);
    tagsInOrder_ = true;
}

template <typename Char>
void BasicParsedRecord<Char>::Parse(View record, Reading reading, long long fieldEnds) {
    ClearTags();
    markerTotal_ = 0;
    wholeCount_ = 0;
    endToEnd_ = false;
    record_ = record;
    directory_ = {};
    data_ = {};
    const size_t found = FirstOf(record, kFieldEnd);
    terminator_ = found == View::npos ? -1 : static_cast<long long>(found);
    valid_ = found != View::npos && found >= kLeader;
    markersRead_ = false;
    controlFree_ = false;
    if (!valid_) {
        entries_.clear();
        tagsInOrder_ = true;  // no entry is out of order
        markersRead_ = reading == Reading::kMarkers;
        return;
    }
    directory_ = record.substr(kLeader, found - kLeader);
    const size_t dataBegin = found + 1;
    // The record's last character never belongs to the data area.
    const size_t dataEnd = record.size() - 1;
    if (dataEnd > dataBegin) {
        data_ = record.substr(dataBegin, dataEnd - dataBegin);
    }
    const bool layout = reading != Reading::kEntries;
    // Whether the entries, as the structure checks read them, name fields that lie end to
    // end from the start of the data area, each closed by its own terminator, with no
    // other terminator in the data (see fieldsEndToEnd()): as many terminators as whole
    // entries, and one at the end of each field. Those the reader counted are the data
    // area's and the directory's own, the first of the record.
    const auto terminators = [this, fieldEnds]() -> size_t {
        if (fieldEnds >= 0) {
            return static_cast<size_t>(fieldEnds - 1);
        }
        if constexpr (sizeof(Char) == 1) {
            return sys::simd::CountEqualLong(data_, Char{kFieldEnd});
        } else {
            return sys::simd::CountEqual(data_, Char{kFieldEnd});
        }
    };
    bool endToEnd = layout && dataEnd > found && terminators() == directory_.size() / kEntrySize;
    const Char* const data = data_.data();

    // Every field of every entry is set below: the table keeps its size from record to
    // record, so that only a longer directory than any before has entries to make.
    size_t entryCount = (directory_.size() + kEntrySize - 1) / kEntrySize;
    entries_.resize(entryCount);
    long long nextStated = 0;
    // Whether the tags are three digits each, in ascending order.
    bool inOrder = true;
    int lastNumber = 0;
    size_t wholeCount = 0;
    const long long dataSize = static_cast<long long>(data_.size());
    const Char* const directory = directory_.data();
    const size_t directorySize = directory_.size();
    Entry* const entries = entries_.data();
    // Whether the tag tables are filled already (the usual directory, in order).
    bool grouped = false;
    // The usual directory: whole entries of digits only. Each entry is read without a
    // test of its characters, and its numbers fit their fields. The tags are grouped as
    // they are read, as GroupInOrder groups them, while they come in order: a tag goes on
    // in order where it is the tag before or a higher one, and only where they all do is
    // the directory order the grouping's order (written after the loop). The tables are
    // cleared and grouped anew when they do not.
    if (directorySize % kEntrySize == 0 && sys::simd::AllInRange(directory_, '0', '9')) {
        order_.resize(entryCount);
        used_.resize(entryCount);
        // Through plain pointers: a store to the tables does not make them be read again.
        int* const used = used_.data();
        TagSlot* const tags = tags_.data();
        size_t usedCount = 0;
        int groupOf = -1;  // the tag of the group being read
        for (size_t k = 0; k < entryCount; ++k) {
            const Char* const text = directory + k * kEntrySize;
            Entry& entry = entries[k];
            int number = 0;
            int length = 0;
            int start = 0;
            ReadDigits(text, number, length, start);
            entry.tag = View(text, 3);
            entry.number = number;
            entry.whole = true;
            entry.hasLength = true;
            entry.length = length;
            entry.start = start;
            entry.statedLength = length;
            entry.statedStart = start;
            if (number != groupOf) {
                inOrder = inOrder && number > groupOf;
                used[usedCount++] = number;
                tags[number].begin = static_cast<int>(k);
                groupOf = number;
            }
            ++tags[number].count;
            // The field's terminator is the data area's character at start + length - 1.
            const long long fieldEnd = static_cast<long long>(start) + length - 1;
            if (endToEnd) {
                endToEnd = start == nextStated && length >= 2 && fieldEnd < dataSize &&
                           data[fieldEnd] == static_cast<Char>(kFieldEnd);
            }
            nextStated = fieldEnd + 1;
            const bool inside = length >= 2 && fieldEnd <= dataSize;
            entry.fieldBegin = inside ? start : -1;
            entry.fieldSize = inside ? length - 1 : 0;
            entry.firstMarker = 0;
            entry.markerCount = 0;
        }
        wholeCount = entryCount;
        entryCount = 0;  // the loop below has nothing left to read
        used_.resize(usedCount);
        if (inOrder) {
            std::iota(order_.begin(), order_.end(), 0);
            tagsInOrder_ = true;
            grouped = true;
        } else {
            ClearTags();
        }
    }
    // Each entry's numbers are worked out in locals and stored once.
    for (size_t k = 0; k < entryCount; ++k) {
        const size_t at = k * kEntrySize;
        Entry& entry = entries[k];
        int number = -1;
        int length = -1;
        int start = -1;
        bool whole = true;
        bool hasLength = true;
        long long statedLength = 0;
        long long statedStart = 0;
        if (directorySize - at >= kEntrySize &&
            ReadDigitEntry(directory + at, number, length, start)) {
            // The usual entry: twelve characters, its numbers all digits.
            entry.tag = View(directory + at, 3);
            statedLength = length;
            statedStart = start;
        } else {
            const View text = directory_.substr(at, kEntrySize);
            const View lengthText = Piece(text, 3, 4);
            const View startText = Piece(text, 7, 5);
            entry.tag = Piece(text, 0, 3);
            number = DigitTagNumberOf(entry.tag);
            whole = text.size() == kEntrySize;
            hasLength = !lengthText.empty();
            length = hasLength ? ReadDecimalOf(lengthText) : 0;
            start = hasLength ? ReadDecimalOf(startText) : 0;
            statedLength = ReadStatedNumber(lengthText);
            statedStart = ReadStatedNumber(startText);
        }
        entry.number = number;
        entry.whole = whole;
        entry.hasLength = hasLength;
        entry.length = length;
        entry.start = start;
        entry.statedLength = statedLength;
        entry.statedStart = statedStart;
        inOrder = inOrder && number >= lastNumber;
        lastNumber = number;
        if (whole) {
            // The field's terminator is the data area's character at start + length - 1.
            const long long fieldEnd = statedStart + statedLength - 1;
            endToEnd = endToEnd && statedStart == nextStated && statedLength >= 2 &&
                       fieldEnd < dataSize && data[fieldEnd] == static_cast<Char>(kFieldEnd);
            nextStated = fieldEnd + 1;
            ++wholeCount;
        }
        const bool inside = hasLength && length >= 2 && start >= 0 &&
                            static_cast<long long>(start) + length - 1 <= dataSize;
        entry.fieldBegin = inside ? start : -1;
        entry.fieldSize = inside ? length - 1 : 0;
        entry.firstMarker = 0;
        entry.markerCount = 0;
    }
    wholeCount_ = wholeCount;
    endToEnd_ = endToEnd;
    if (grouped) {
        // Grouped as read.
    } else if (inOrder) {
        GroupInOrder();
    } else {
        GroupByTag();
    }
    if (reading == Reading::kMarkers) {
        ReadMarkers();
    }
}

template <typename Char>
void BasicParsedRecord<Char>::ReadMarkers() {
    if (markersRead_) {
        return;
    }
    markersRead_ = true;
    if (!valid_) {
        return;
    }
    // Room for a marker at every character, as for the terminators, and for one more
    // index past the last marker that ends the walks below.
    if (markers_.size() < data_.size() + 1) {
        markers_.resize(data_.size() + 1);
    }
    int* const marks = markers_.data();
    const int markerTotal =
        static_cast<int>(sys::simd::WriteIndexesOf(data_, Char{kSubfieldMark}, marks) - marks);
    markerTotal_ = markerTotal;
    marks[markerTotal] = std::numeric_limits<int>::max();
    // The markers of the fields in turn: fields mostly follow each other in the data area,
    // and a walk from where the one before ended finds a field's first marker and the
    // first after it (the index past the last stops it). A field that lies before where
    // the walk stands is looked up.
    int cursor = 0;
    int walked = 0;  // every marker before the cursor lies before this index
    const size_t entryCount = entries_.size();
    Entry* const entries = entries_.data();
    for (size_t k = 0; k < entryCount; ++k) {
        Entry& entry = entries[k];
        const int fieldBegin = entry.fieldBegin;
        if (fieldBegin < 0) {
            continue;
        }
        if (fieldBegin < walked) {
            cursor =
                static_cast<int>(std::lower_bound(marks, marks + markerTotal, fieldBegin) - marks);
        }
        while (marks[cursor] < fieldBegin) {
            ++cursor;
        }
        const int first = cursor;
        const int fieldEnd = fieldBegin + entry.fieldSize;
        while (marks[cursor] < fieldEnd) {
            ++cursor;
        }
        entry.firstMarker = first;
        entry.markerCount = cursor - first;
        walked = fieldEnd;
    }
}

template <typename Char>
void BasicParsedRecord<Char>::Parse(
    View record, const DecodingLearnt& learnt) requires std::same_as<Char, char16_t> {
    if (learnt.layout != nullptr) {
        ParseWritten(record, *learnt.layout, learnt.bytes);
        controlFree_ = learnt.controlFree;
    } else if (learnt.copyOf != nullptr) {
        ParseAlike(record, *learnt.copyOf);
    } else if (learnt.bytes != nullptr && learnt.bytePlaces) {
        ParseAlike(record, *learnt.bytes);
    } else {
        Parse(record, Reading::kMarkers);
        controlFree_ = learnt.controlFree;
    }
}

template <typename Char>
void BasicParsedRecord<Char>::ParseWritten(View record, const WrittenLayout& layout,
                                           const BasicParsedRecord<char>* bytes) {
    const bool markers =
        layout.markersFound && layout.fieldMarkers.size() == layout.fieldSizes.size() &&
        layout.markerTotal >= 0 && static_cast<size_t>(layout.markerTotal) <= layout.markers.size();
    ParseWrittenWith(record, layout.fieldSizes, markers ? layout.markers.data() : nullptr,
                     markers ? layout.markerTotal : 0,
                     markers ? layout.fieldMarkers.data() : nullptr, bytes);
}

template <typename Char>
void BasicParsedRecord<Char>::ParseWrittenWith(View record, std::span<const int> fieldSizes,
                                               const int* markers, int markerTotal,
                                               const int* fieldMarkers,
                                               const BasicParsedRecord<char>* bytes) {
    const size_t fieldCount = fieldSizes.size();
    const int* const sizes = fieldSizes.data();
    const size_t terminator = kLeader + fieldCount * kEntrySize;
    // The data area holds each field and its terminator; the numbers must fit their digits
    // to read as the sizes.
    // Each start is the data before the field, at most the data before the last one.
    // Written without a branch or a maximum, so that the loop runs several sizes a step.
    // An empty field, or one too long, shows as a size of 0 or above 9998 less one; the
    // rare record with one is told which it is after. The sizes are summed in 32 bits, which
    // the blocks add four at once: where no size is odd they are 9998 at most, and their
    // sum could pass 32 bits only for a directory longer than any record.
    unsigned sizeSum = 0;
    unsigned odd = 0;
    for (size_t k = 0; k < fieldCount; ++k) {
        const auto size = static_cast<unsigned>(sizes[k]);
        odd |= size - 1u >= 9998u ? 1u : 0u;
        sizeSum += size;
    }
    const bool oddSize = odd != 0;
    const size_t dataSize = fieldCount + sizeSum;
    bool tooLong = false;
    bool anyEmpty = false;
    for (size_t k = 0; oddSize && k < fieldCount; ++k) {
        const auto size = static_cast<unsigned>(sizes[k]);
        tooLong |= size >= 9999u;
        anyEmpty |= size == 0;
    }
    const bool fit =
        fieldCount == 0 ||
        (!tooLong && dataSize - (static_cast<unsigned>(sizes[fieldCount - 1]) + 1) <= 99999);
    // The leader and the tags come from the bytes' leader and directory, which stand before
    // their first terminator when the bytes' parse found it after the leader: then no
    // U+001E stands before the directory's end, and only its own is looked at.
    const bool terminatorFirst =
        bytes != nullptr && bytes->valid_
            ? terminator < record.size() && record[terminator] == static_cast<Char>(kFieldEnd)
            : FirstOf(record.substr(0, terminator + 1), kFieldEnd) == terminator;
    if (!fit || record.size() != terminator + dataSize + 2 || !terminatorFirst) {
        Parse(record);
        return;
    }
    ClearTags();
    // The bytes' entries are these, in the same order, when there are as many: the decoding
    // keeps every entry that names a field, and only a last entry cut short names none.
    const bool sameTags = bytes != nullptr && bytes->entries_.size() == fieldCount;
    record_ = record;
    terminator_ = static_cast<long long>(terminator);
    valid_ = true;
    directory_ = record.substr(kLeader, terminator - kLeader);
    data_ = dataSize > 0 ? record.substr(terminator + 1, dataSize) : View{};
    markersRead_ = true;
    controlFree_ = false;
    // Markers found as the record was written come with every U+001E of its data area,
    // each at the end of a field: the fields lie end to end, and are of two characters
    // or more when none is empty.
    endToEnd_ = markers != nullptr && !anyEmpty;
    if (markers != nullptr) {
        if (markers_.size() < static_cast<size_t>(markerTotal)) {
            markers_.resize(static_cast<size_t>(markerTotal));
        }
        std::copy_n(markers, markerTotal, markers_.begin());
    } else {
        if (markers_.size() < data_.size()) {
            markers_.resize(data_.size());
        }
        markerTotal = static_cast<int>(
            sys::simd::WriteIndexesOf(data_, Char{kSubfieldMark}, markers_.data()) -
            markers_.data());
    }
    markerTotal_ = markerTotal;
    const int* const found = markers_.data();
    wholeCount_ = fieldCount;
    entries_.resize(fieldCount);
    // The fields follow each other, and so do their markers. Through plain pointers: a
    // store to an entry does not make the tables be read again.
    const WrittenEntries<Char> written{entries_.data(), directory_.data(), sizes, fieldCount};
    const BasicDirectoryEntry<char>* const stated = sameTags ? bytes->entries_.data() : nullptr;
    if (fieldMarkers != nullptr && stated != nullptr) {
        // The usual record, decoded whole: its markers counted field by field.
        written.Fill([stated](size_t k, View) { return stated[k].number; },
                     [fieldMarkers](size_t k, int, int, int& cursor) {
                         const int first = cursor;
                         cursor += fieldMarkers[k];
                         return std::pair<int, int>(first, fieldMarkers[k]);
                     });
    } else {
        written.Fill(
            [stated](size_t k, View tag) {
                return stated != nullptr ? stated[k].number : DigitTagNumberOf(tag);
            },
            [fieldMarkers, found, markerTotal](size_t k, int start, int size, int& cursor) {
                if (fieldMarkers != nullptr) {
                    const int first = cursor;
                    cursor += fieldMarkers[k];
                    return std::pair<int, int>(first, fieldMarkers[k]);
                }
                while (cursor < markerTotal && found[cursor] < start) {
                    ++cursor;
                }
                const int first = cursor;
                while (cursor < markerTotal && found[cursor] < start + size) {
                    ++cursor;
                }
                return std::pair<int, int>(first, cursor - first);
            });
    }
    if (!sameTags) {
        GroupByTag();
        return;
    }
    used_.Assign(bytes->used_);
    for (const int number : used_) {
        tags_[static_cast<size_t>(number)] = bytes->tags_[static_cast<size_t>(number)];
    }
    order_.Assign(bytes->order_);
    tagsInOrder_ = bytes->tagsInOrder_;
}

template <typename Char>
void BasicParsedRecord<Char>::ParseLaidOut(View record, std::span<const int> fieldSizes) {
    const size_t fieldCount = fieldSizes.size();
    const int* const sizes = fieldSizes.data();
    const size_t terminator = kLeader + fieldCount * kEntrySize;
    // Each field of one character or more, its length and its start fitting their digits.
    size_t dataSize = 0;
    bool fit = true;
    for (size_t k = 0; k < fieldCount; ++k) {
        const auto size = static_cast<unsigned>(sizes[k]);
        fit = fit && size >= 1 && size < 9999;
        dataSize += size + 1;
    }
    fit = fit && (fieldCount == 0 ||
                  dataSize - (static_cast<unsigned>(sizes[fieldCount - 1]) + 1) <= 99999);
    if (!fit || record.size() != terminator + dataSize + 2 ||
        record[terminator] != static_cast<Char>(kFieldEnd)) {
        Parse(record, Reading::kLayout);
        return;
    }
    ClearTags();
    record_ = record;
    terminator_ = static_cast<long long>(terminator);
    valid_ = true;
    directory_ = record.substr(kLeader, terminator - kLeader);
    data_ = dataSize > 0 ? record.substr(terminator + 1, dataSize) : View{};
    markerTotal_ = 0;
    markersRead_ = false;
    controlFree_ = false;
    // The fields lie end to end, each closed by its own terminator.
    endToEnd_ = true;
    wholeCount_ = fieldCount;
    entries_.resize(fieldCount);
    bool inOrder = true;
    int lastNumber = 0;
    // The fields follow each other, none empty, and none has markers to be told of.
    const WrittenEntries<Char> written{entries_.data(), directory_.data(), sizes, fieldCount};
    written.Fill(
        [&inOrder, &lastNumber](size_t, View tag) {
            const int number = DigitTagNumberOf(tag);
            inOrder = inOrder && number >= lastNumber;
            lastNumber = number;
            return number;
        },
        [](size_t, int, int, int&) { return std::pair<int, int>(0, 0); });
    if (inOrder) {
        GroupInOrder();
    } else {
        GroupByTag();
    }
}

template <typename Char>
template <typename From>
void BasicParsedRecord<Char>::ParseAlike(View record, const BasicParsedRecord<From>& bytes) {
    if (record.size() != bytes.record_.size() || !bytes.markersRead_) {
        Parse(record);
        return;
    }
    // Every piece of the bytes lies in them, and the record is as long: the same place
    // in the record is always there.
    const From* base = bytes.record_.data();
    const Char* to = record.data();
    const auto same = [to, base](std::basic_string_view<From> piece) {
        return piece.empty() ? View{} : View(to + (piece.data() - base), piece.size());
    };
    ClearTags();
    used_.Assign(bytes.used_);
    for (const int number : used_) {
        tags_[static_cast<size_t>(number)] = bytes.tags_[static_cast<size_t>(number)];
    }
    order_.Assign(bytes.order_);
    tagsInOrder_ = bytes.tagsInOrder_;
    markersRead_ = true;
    controlFree_ = bytes.controlFree_;
    endToEnd_ = false;
    markerTotal_ = bytes.markerTotal_;
    if (markers_.size() < static_cast<size_t>(markerTotal_)) {
        markers_.resize(static_cast<size_t>(markerTotal_));
    }
    std::copy_n(bytes.markers_.begin(), markerTotal_, markers_.begin());
    wholeCount_ = bytes.wholeCount_;
    record_ = record;
    directory_ = same(bytes.directory_);
    data_ = same(bytes.data_);
    valid_ = bytes.valid_;
    terminator_ = bytes.terminator_;
    const size_t entryCount = bytes.entries_.size();
    entries_.resize(entryCount);
    // Through plain pointers: a store to an entry does not make the vectors be read again.
    const BasicDirectoryEntry<From>* const fromEntries = bytes.entries_.data();
    Entry* const entries = entries_.data();
    // A whole entry's tag is there, at the start of its twelve characters.
    const Char* entryText = directory_.data();
    for (size_t k = 0; k < entryCount; ++k, entryText += kEntrySize) {
        const BasicDirectoryEntry<From>& from = fromEntries[k];
        Entry& entry = entries[k];
        static_cast<DirectoryEntryNumbers&>(entry) = from;
        entry.tag = from.whole ? View(entryText, 3) : same(from.tag);
    }
}

template <typename Char>
void BasicParsedRecord<Char>::Rebase(View record) {
    const auto moved = [&record](View piece, size_t at) {
        return piece.empty() ? View{} : record.substr(at, piece.size());
    };
    record_ = record;
    directory_ = record.substr(kLeader, directory_.size());
    data_ = moved(data_, kLeader + directory_.size() + 1);
    for (size_t k = 0; k < entries_.size(); ++k) {
        Entry& entry = entries_[k];
        const size_t at = kLeader + k * kEntrySize;
        entry.tag = moved(entry.tag, at);
    }
}

template <typename Char>
const typename BasicParsedRecord<Char>::Entry* BasicParsedRecord<Char>::FindText(View tag,
                                                                                 int n) const {
    if (n < 1) {
        return nullptr;
    }
    for (const Entry& entry : entries_) {
        if (entry.tag == tag && --n == 0) {
            return &entry;
        }
    }
    return nullptr;
}

template <typename Char>
typename BasicParsedRecord<Char>::View BasicParsedRecord<Char>::FieldMax(View tag, int n,
                                                                         int maxLen) const {
    if (maxLen < 0) {
        return {};
    }
    const Entry* entry = Find(tag, n);
    if (entry == nullptr) {
        return {};
    }
    const View field = Field(*entry).text();
    // A shorter maxLen cuts the field to maxLen - 1 characters.
    if (maxLen > 0 && maxLen < entry->length) {
        return field.substr(0, static_cast<size_t>(maxLen - 1));
    }
    return field;
}

template class BasicFieldView<char16_t>;
template class BasicFieldView<char>;
template class BasicParsedRecord<char16_t>;
template class BasicParsedRecord<char>;

namespace {
thread_local const ParsedRecordScope* t_innermostScope = nullptr;
}  // namespace

ParsedRecordScope::ParsedRecordScope(const ParsedRecord& parsed)
    : parsed_(&parsed), outer_(t_innermostScope) {
    t_innermostScope = this;
}

ParsedRecordScope::~ParsedRecordScope() {
    t_innermostScope = outer_;
}

namespace {

thread_local const RecordBytesParseScope* t_innermostBytesScope = nullptr;

const ParsedRecord& ParseAtNextDepth(std::u16string_view record, const DecodingLearnt& learnt) {
    ParsedRecord& parsed = g_recordCaches.scopeParses.Next();
    parsed.Parse(record, learnt);
    return parsed;
}

}  // namespace

RecordParseScope::RecordParseScope(std::u16string_view record, const DecodingLearnt& learnt)
    : parsed_(ParseAtNextDepth(record, learnt)), scope_(parsed_) {}

RecordParseScope::~RecordParseScope() {
    --g_recordCaches.scopeParses.depth;
}

RecordBytesParseScope::RecordBytesParseScope(std::string_view record, bool controlFree,
                                             bool markers, long long fieldEnds)
    : parsed_(g_recordCaches.scopeBytesParses.Next()), outer_(t_innermostBytesScope) {
    parsed_.Parse(
        record,
        markers ? ParsedRecordBytes::Reading::kMarkers : ParsedRecordBytes::Reading::kLayout,
        fieldEnds);
    t_innermostBytesScope = this;
    parsed_.controlFree_ = controlFree;
}

RecordBytesParseScope::RecordBytesParseScope(std::string_view record,
                                             std::span<const int> fieldSizes, bool controlFree)
    : parsed_(g_recordCaches.scopeBytesParses.Next()), outer_(t_innermostBytesScope) {
    parsed_.ParseLaidOut(record, fieldSizes);
    t_innermostBytesScope = this;
    parsed_.controlFree_ = controlFree;
}

void RecordBytesParseScope::ReadMarkers() {
    parsed_.ReadMarkers();
}

RecordBytesParseScope::~RecordBytesParseScope() {
    t_innermostBytesScope = outer_;
    --g_recordCaches.scopeBytesParses.depth;
}

const ParsedRecordBytes* ScopedParseOf(std::string_view record) {
    for (const RecordBytesParseScope* scope = t_innermostBytesScope; scope != nullptr;
         scope = scope->outer_) {
        const std::string_view parsed = scope->parsed_.record();
        if (parsed.data() == record.data() && parsed.size() == record.size()) {
            return &scope->parsed_;
        }
    }
    return nullptr;
}

const ParsedRecord& ParseOf(std::u16string_view record, ParsedRecord& spare) {
    if (const ParsedRecord* scoped = ScopedParseOf(record)) {
        return *scoped;
    }
    spare.Parse(record);
    return spare;
}

const ParsedRecord* ScopedParseOf(std::u16string_view record) {
    for (const ParsedRecordScope* scope = t_innermostScope; scope != nullptr;
         scope = scope->outer_) {
        const std::u16string_view parsed = scope->parsed_->record();
        if (parsed.data() == record.data() && parsed.size() == record.size()) {
            return scope->parsed_;
        }
    }
    return nullptr;
}

namespace {

// Out of line: most lookups are of the record in scope.
[[gnu::noinline]] const ParsedRecord* KeptDirectoryOf(std::u16string_view record) {
    std::optional<ParseCache<char16_t>>& cache = g_recordCaches.directories;
    if (!cache) {
        cache.emplace();
    }
    return cache->Of(record);
}

}  // namespace

const ParsedRecord* DirectoryParseOf(std::u16string_view record) {
    const ParsedRecordScope* scope = t_innermostScope;
    if (scope != nullptr) {
        const std::u16string_view parsed = scope->parsed_->record();
        if (parsed.data() == record.data() && parsed.size() == record.size()) {
            return scope->parsed_->valid() ? scope->parsed_ : nullptr;
        }
        if (const ParsedRecord* scoped = ScopedParseOf(record)) {
            return scoped->valid() ? scoped : nullptr;
        }
    }
    return KeptDirectoryOf(record);
}

size_t FindMarker(std::u16string_view text) {
    return sys::simd::FindEqual(text, char16_t{kSubfieldMark});
}

int FindMarkedCode(std::u16string_view text, char16_t code, int n) {
    if (n < 1) {
        return -1;
    }
    int found = -1;
    sys::simd::ForEachEqual(text, char16_t{kSubfieldMark}, [&](size_t at) {
        if (at + 1 < text.size() && text[at + 1] == code && --n == 0) {
            found = static_cast<int>(at);
            return false;
        }
        return true;
    });
    return found;
}

const ParsedRecordBytes* DirectoryParseOf(std::string_view record) {
    if (const ParsedRecordBytes* scoped = ScopedParseOf(record)) {
        return scoped->valid() ? scoped : nullptr;
    }
    std::optional<ParseCache<char>>& cache = g_recordCaches.bytesDirectories;
    if (!cache) {
        cache.emplace();
    }
    return cache->Of(record);
}

DirectoryLookUp<char> LookUpEntry(std::string_view record, std::string_view tag, int n) {
    DirectoryLookUp<char> result;
    if (const ParsedRecordBytes* scoped = ScopedParseOf(record)) {
        result.valid = scoped->valid();
        if (const DirectoryEntryBytes* entry = scoped->Find(tag, n);
            entry != nullptr && entry->hasLength) {
            result.found = true;
            result.length = entry->length;
            result.field = scoped->Field(*entry).text();
        }
        return result;
    }
    const size_t first = record.find(static_cast<char>(kFieldEnd));
    if (first == std::string_view::npos || first < kLeader) {
        return result;
    }
    result.valid = true;
    const std::string_view directory = record.substr(kLeader, first - kLeader);
    const size_t dataEnd = record.size() - 1;
    const std::string_view data =
        dataEnd > first + 1 ? record.substr(first + 1, dataEnd - first - 1) : std::string_view{};
    int counter = 0;
    for (size_t at = 0; at < directory.size(); at += kEntrySize) {
        const std::string_view entry = directory.substr(at, kEntrySize);
        if (Piece(entry, 0, 3) != tag || ++counter != n) {
            continue;
        }
        const std::string_view length = Piece(entry, 3, 4);
        if (!length.empty()) {
            result.found = true;
            result.length = ReadDecimalOf(length);
            const int start = ReadDecimalOf(Piece(entry, 7, 5));
            if (result.length >= 2 && start >= 0 &&
                static_cast<long long>(start) + result.length - 1 <=
                    static_cast<long long>(data.size())) {
                result.field =
                    data.substr(static_cast<size_t>(start), static_cast<size_t>(result.length - 1));
            }
        }
        break;
    }
    return result;
}

}  // namespace vorlane
