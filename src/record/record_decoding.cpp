#include "record/record_decoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "record/number_format.h"
#include "record/parsed_record.h"
#include "record/record_caches.h"
#include "record/text_lines.h"
#include "record/text_room.h"
#include "sys/code_pages.h"
#include "sys/simd.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

// A directory number as ReadDecimalA reads it, at once when it is all digits.
long long ReadEntryNumber(std::string_view text) {
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return ReadDecimalA(text);
        }
        value = value * 10 + (c - '0');
    }
    return text.empty() ? ReadDecimalA(text) : value;
}

// Each byte of text as its unit when it is ASCII, else U+FFFD, written at to.
void WriteAsciiOrReplaced(std::string_view text, char16_t* to) {
    // The ASCII that opens it (all of it, as a leader is) by the blocks, then the rest.
    for (size_t k = sys::simd::WidenAscii(text, to); k < text.size(); ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        to[k] = byte < 0x80 ? static_cast<char16_t>(byte) : kReplacementCharacter;
    }
}

// Writes at at the entry of a field of fieldUnits characters that starts at start, with
// the tag whose three bytes tag points at (a byte outside ASCII as U+FFFD), and gives where
// the next field starts as the entry reads (each number cut to its first digits when it is
// longer than its place).
long long RebuildEntry(const unsigned char* tag, unsigned fieldUnits, long long start,
                       char16_t* at) {
    if ((tag[0] | tag[1] | tag[2]) < 0x80) {
        at[0] = tag[0];
        at[1] = tag[1];
        at[2] = tag[2];
    } else {
        for (size_t c = 0; c < 3; ++c) {
            at[c] = tag[c] < 0x80 ? static_cast<char16_t>(tag[c]) : kReplacementCharacter;
        }
    }
    const long long lengthRead = WriteZeroPadded(fieldUnits + 1, 4, at + 3);
    return WriteZeroPadded(static_cast<unsigned int>(start), 5, at + 7) + lengthRead;
}

std::string_view Before(std::string_view text, char end) {
    return text.substr(0, text.find(end));
}

}  // namespace

void DecodeRecord(RecordBytesView bytes, RecordText& out) {
    switch (g_inputEncoding) {
        case kEncodingCp866:
            sys::DecodeCodePageInto(sys::CodePage::kCp866, bytes, out);
            return;
        case kEncodingCp1251:
            sys::DecodeCodePageInto(sys::CodePage::kCp1251, bytes, out);
            return;
        case kEncodingUtf8:
            ConvertUtf8RecordToWide(bytes, out);
            return;
        default:
            out.clear();
            return;
    }
}

void ConvertUtf8RecordToWide(RecordBytesView bytes, RecordText& out, std::vector<int>* fieldSizes) {
    // The layout of the record, for a caller that keeps none of its own: a parse copies
    // what it needs of it.
    WrittenLayout& layout = g_recordCaches.decodedLayout;
    ConvertUtf8RecordToWide(bytes, out, layout);
    if (fieldSizes != nullptr) {
        fieldSizes->assign(layout.fieldSizes.begin(), layout.fieldSizes.end());
    }
}

namespace {

// ConvertUtf8RecordToWide into the units room(n) gives, room for n of them at least: gives
// how many it wrote.
template <typename Room>
size_t ConvertUtf8RecordInto(RecordBytesView bytes, Room room, WrittenLayout& layout) {
    // The tables keep their size from the record before, so that a record decoded whole
    // fills in only what lies past it; the sizes are set for each record in full.
    layout.markersFound = false;
    // The parse of the bytes, when the scan has made one, knows the directory, the data
    // area and each entry's numbers.
    const ParsedRecordBytes* parsed = ScopedParseOf(bytes);
    std::string_view directory;
    std::string_view data;
    if (parsed != nullptr) {
        directory = parsed->directory();
        data = parsed->data();
    } else if (const int first = FindSubstringA(bytes, std::string_view(&kFieldTerminatorByte, 1));
               first >= kLeaderLength) {
        directory = bytes.substr(kLeaderLength, static_cast<size_t>(first - kLeaderLength));
        const size_t dataBegin = static_cast<size_t>(first) + 1;
        const size_t dataEnd = bytes.size() - 1;
        data =
            dataEnd > dataBegin ? bytes.substr(dataBegin, dataEnd - dataBegin) : std::string_view{};
    }
    const size_t entries = directory.size() / kDirectoryEntryLength;
    const auto entryAt = [directory](size_t k) {
        return directory.substr(k * kDirectoryEntryLength, kDirectoryEntryLength);
    };
    // An entry that points outside the data is left out: the structure checks report it.
    const auto inside = [&data](long long length, long long oldStart) {
        return length >= 1 && oldStart >= 0 &&
               oldStart + length - 1 <= static_cast<long long>(data.size());
    };
    // The length and the start of an entry, as ReadDecimalA reads them.
    const auto numbersOf = [&](size_t k) {
        if (parsed != nullptr) {
            const DirectoryEntryBytes& stated = parsed->entries()[k];
            return std::pair<long long, long long>(stated.length, stated.start);
        }
        const std::string_view entry = entryAt(k);
        return std::pair<long long, long long>(ReadEntryNumber(entry.substr(3, 4)),
                                               ReadEntryNumber(entry.substr(7, 5)));
    };
    // The room the text needs at most: a field decodes to no more units than its bytes.
    // A record as written holds its fields one after the other, each followed by its
    // terminator, up to the end of the data area: then the data area decodes as a whole
    // to what the fields give one by one, with a U+001E after each, since an ASCII byte
    // never belongs to the character before it. The parse of the bytes may have found
    // that already (all but the end of the last field), where every number is read alike.
    size_t kept = 0;
    size_t fieldRoom = 0;
    bool asWritten = entries > 0;
    if (asWritten && parsed != nullptr && parsed->fieldsEndToEnd()) {
        const auto [length, oldStart] = numbersOf(entries - 1);
        asWritten = oldStart + length == static_cast<long long>(data.size());
        kept = entries;
        fieldRoom = data.size();
    } else {
        long long next = 0;
        for (size_t k = 0; k < entries; ++k) {
            const auto [length, oldStart] = numbersOf(k);
            if (inside(length, oldStart)) {
                ++kept;
                fieldRoom += static_cast<size_t>(length);
                asWritten =
                    asWritten && oldStart == next &&
                    oldStart + length <= static_cast<long long>(data.size()) &&
                    data[static_cast<size_t>(oldStart + length - 1)] == kFieldTerminatorByte;
                next = oldStart + length;
            } else {
                asWritten = false;
            }
        }
        asWritten = asWritten && next == static_cast<long long>(data.size());
    }
    // Written in place: the leader, the rebuilt directory, each field after U+001E, then
    // U+001E U+001D.
    const std::string_view leader = bytes.substr(0, kLeaderLength);
    const size_t directoryAt = leader.size();
    const size_t dataAt = directoryAt + kept * kDirectoryEntryLength;
    char16_t* const text = room(dataAt + fieldRoom + 2);
    // The leader and the tags are ASCII by the format. A byte outside ASCII in them
    // becomes U+FFFD on its own, so that they keep their positions (24 for the leader, 3
    // for a tag) and the leader check reports the byte; decoding such a leader as UTF-8
    // would shift the whole directory.
    WriteAsciiOrReplaced(leader, text);
    char16_t* field = text + dataAt;
    *field++ = kFieldTerminator;
    sys::Utf8Marks found;
    if (asWritten) {
        if (layout.markers.size() < data.size()) {
            layout.markers.resize(data.size());
            layout.ends.resize(data.size());
            layout.marksBefore.resize(data.size());
        }
        found.marks = layout.markers.data();
        found.ends = layout.ends.data();
        found.marksBefore = layout.marksBefore.data();
        const size_t units = sys::DecodeUtf8ToMarking(data, field, found);
        // The fields end at the terminators; a terminator inside a field would shift them,
        // and such a record is decoded field by field after all.
        if (static_cast<size_t>(found.endCount) == entries &&
            static_cast<size_t>(found.ends[entries - 1]) + 1 == units) {
            field += units;
            layout.markersFound = true;
            layout.markerTotal = found.markCount;
            layout.fieldSizes.resize(entries);
            layout.fieldMarkers.resize(entries);
        } else {
            asWritten = false;
        }
    }
    if (!asWritten) {
        layout.fieldSizes.clear();
        for (size_t k = 0; k < entries; ++k) {
            const auto [length, oldStart] = numbersOf(k);
            if (!inside(length, oldStart)) {
                continue;
            }
            const size_t fieldUnits = sys::DecodeUtf8To(
                data.substr(static_cast<size_t>(oldStart), static_cast<size_t>(length - 1)), field);
            field += fieldUnits;
            *field++ = kFieldTerminator;
            layout.fieldSizes.push_back(static_cast<int>(fieldUnits));
        }
    }
    *field++ = kRecordTerminator;
    const auto units = static_cast<size_t>(field - text);
    // The directory as the fields now read: each kept entry's tag, its field's size + 1,
    // and the field's start. A field decoded whole ends at its terminator.
    char16_t* rebuilt = text + directoryAt;
    const auto tagOf = [directory](size_t k) {
        return reinterpret_cast<const unsigned char*>(directory.data() + k * kDirectoryEntryLength);
    };
    long long start = 0;
    if (asWritten) {
        // Through plain pointers, held in registers: a store to the tables does not make
        // them be read again.
        int* const sizes = layout.fieldSizes.data();
        int* const fieldMarkers = layout.fieldMarkers.data();
        const int* const ends = found.ends;
        const int* const marksBefore = found.marksBefore;
        // Each field's size and markers: what its end and the markers before it add to the
        // field's before it.
        sizes[0] = ends[0];
        fieldMarkers[0] = marksBefore[0];
        for (size_t k = 1; k < entries; ++k) {
            sizes[k] = ends[k] - ends[k - 1] - 1;
            fieldMarkers[k] = marksBefore[k] - marksBefore[k - 1];
        }
        // Each field starts after the terminator of the one before. The usual entries, of
        // fields that end before the place 9999 (so that both their numbers are below 10000)
        // with an ASCII tag, are written at three stores each; from the first other one on,
        // each is written the long way, which gives the same for an entry of the usual kind.
        // The ends rise from field to field: those before the place 9999 come first.
        size_t usual = entries;
        while (usual > 0 && ends[usual - 1] >= 9999) {
            --usual;
        }
        size_t k = 0;
        int lastEnd = -1;
        for (; k < usual; ++k) {
            const int end = ends[k];
            std::uint32_t tagBytes = 0;
            std::memcpy(&tagBytes, tagOf(k), sizeof tagBytes);  // the tag and the next character
            // The next character, the length's first digit, is ASCII too in an entry as
            // written.
            if ((tagBytes & 0x80808080u) != 0) {
                break;
            }
            // The tag's three units and the character after it, written over next.
            sys::simd::WidenFour(tagBytes, rebuilt);
            WriteFourDigits(static_cast<unsigned>(end - lastEnd), rebuilt + 3);
            rebuilt[7] = u'0';
            WriteFourDigits(static_cast<unsigned>(lastEnd + 1), rebuilt + 8);
            rebuilt += kDirectoryEntryLength;
            lastEnd = end;
        }
        start = lastEnd + 1;
        for (; k < entries; ++k) {
            start = RebuildEntry(tagOf(k), static_cast<unsigned>(sizes[k]), start, rebuilt);
            rebuilt += kDirectoryEntryLength;
        }
        return units;
    }
    size_t written = 0;
    for (size_t k = 0; k < entries; ++k) {
        const auto [length, oldStart] = numbersOf(k);
        if (inside(length, oldStart)) {
            start = RebuildEntry(tagOf(k), static_cast<unsigned>(layout.fieldSizes[written++]),
                                 start, rebuilt);
            rebuilt += kDirectoryEntryLength;
        }
    }
    return units;
}

}  // namespace

void ConvertUtf8RecordToWide(RecordBytesView bytes, RecordText& out, WrittenLayout& layout) {
    // The storage is the caller's, reused from record to record; the decoder writes every
    // unit it gives, so the room is made without a fill.
    out.resize(ConvertUtf8RecordInto(
        bytes,
        [&out](size_t units) {
            ResizeForOverwrite(out, units);
            return out.data();
        },
        layout));
}

DecodingLearnt DecodeForParse(RecordBytesView bytes, RecordEncoding encoding,
                              RecordBytesParseScope& bytesParsed, RecordText& decoded,
                              WrittenLayout& layout) {
    const ParsedRecordBytes& bytesParse = bytesParsed.parsed();
    if (encoding == kEncodingUtf8) {
        ConvertUtf8RecordToWide(bytes, decoded, layout);
        return {.bytes = &bytesParse, .layout = &layout, .controlFree = bytesParse.controlFree()};
    }
    {
        // Written over whole: the text of the record before only lends its storage.
        const InputEncodingScope decodeBy(encoding);
        DecodeRecord(bytes, decoded);
    }
    if (encoding == kEncodingCp866 || encoding == kEncodingCp1251) {
        bytesParsed.ReadMarkers();
        return {.bytes = &bytesParse, .bytePlaces = true};
    }
    return {};
}

DecodingLearnt DecodeForParse(RecordBytesView bytes, RecordEncoding encoding,
                              RecordBytesParseScope& bytesParsed, DecodingRoom& room,
                              WrittenLayout& layout, TextView& decoded) {
    const ParsedRecordBytes& bytesParse = bytesParsed.parsed();
    if (encoding == kEncodingUtf8) {
        const size_t units = ConvertUtf8RecordInto(
            bytes, [&room](size_t least) { return room.AtLeast(least); }, layout);
        decoded = TextView(room.AtLeast(units), units);
        return {.bytes = &bytesParse, .layout = &layout, .controlFree = bytesParse.controlFree()};
    }
    if (encoding == kEncodingCp866 || encoding == kEncodingCp1251) {
        char16_t* const to = room.AtLeast(bytes.size());
        sys::DecodeCodePageTo(
            encoding == kEncodingCp866 ? sys::CodePage::kCp866 : sys::CodePage::kCp1251, bytes, to);
        decoded = TextView(to, bytes.size());
        bytesParsed.ReadMarkers();
        return {.bytes = &bytesParse, .bytePlaces = true};
    }
    decoded = TextView(room.AtLeast(0), 0);
    return {};
}

DecodingLearnt DecodeForParse(RecordBytesView bytes, RecordEncoding encoding,
                              RecordBytesParseScope& bytesParsed, RecordText& decoded) {
    return DecodeForParse(bytes, encoding, bytesParsed, decoded, g_recordCaches.decodedLayout);
}

DecodingLearnt DecodeForParse(RecordBytesView bytes, RecordEncoding encoding,
                              RecordBytesParseScope& bytesParsed, DecodingRoom& room,
                              TextView& decoded) {
    return DecodeForParse(bytes, encoding, bytesParsed, room, g_recordCaches.decodedLayout,
                          decoded);
}

void DecodeRecordBytes(RecordBytesView bytes, Text& out) {
    switch (g_inputEncoding) {
        case kEncodingCp866:
            out = sys::DecodeCodePage(sys::CodePage::kCp866, bytes);
            return;
        case kEncodingCp1251:
            out = sys::DecodeCodePage(sys::CodePage::kCp1251, bytes);
            return;
        case kEncodingUtf8:
            out = sys::DecodeUtf8(bytes);
            return;
        default:
            return;
    }
}

void OemToWide(std::string_view bytes, Text& out) {
    out = sys::DecodeCodePage(sys::CodePage::kCp866, Before(bytes, '\0'));
}

void AnsiToUtf8(std::string_view bytes, std::string& out) {
    out = sys::EncodeUtf8(sys::DecodeCodePage(sys::CodePage::kCp1251, Before(bytes, '\0')));
}

}  // namespace vorlane
