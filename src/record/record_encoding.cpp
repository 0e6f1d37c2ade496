/*
 * Chooses the encoding number by which a record's bytes are decoded, working on the one shared
 * g_encodings object. A load calls ResetEncodingsForLoad, then ScanRecordEncoding from record 1
 * onward, since record 1 sets the fallback that DetectRecordEncoding uses for later records. When
 * a record is shown, exported or checked, SelectRecordEncoding takes the number the scan kept and
 * lets the user's choice override it.
 */
#include "record/record_encoding.h"

#include <string>
#include <string_view>

#include "record/parsed_record.h"

namespace vorlane {

// The header's g_inputEncoding, g_defaultEncoding and display names are references to members of
// this object, so writing through them changes it and assigning it whole changes them all.
Encodings g_encodings;

namespace {

bool IsAuthorityRecordType(char type) {
    return type == 'x' || type == 'y' || type == 'z';
}

}  // namespace

int RecordEncodingOf(DisplayEncoding encoding) {
    switch (encoding) {
        case DisplayEncoding::Dos:
            return kRecordEncodingCp866;
        case DisplayEncoding::Utf8:
            return kRecordEncodingUtf8;
        case DisplayEncoding::Win1251:
        default:
            return kRecordEncodingCp1251;
    }
}

DisplayEncoding DisplayEncodingOf(int recordEncoding) {
    switch (recordEncoding) {
        case kRecordEncodingCp866:
            return DisplayEncoding::Dos;
        case kRecordEncodingUtf8:
            return DisplayEncoding::Utf8;
        default:
            return DisplayEncoding::Win1251;
    }
}

int EncodingForReading(int recordEncoding) {
    return g_displayEncodingChosen ? RecordEncodingOf(g_displayEncoding) : recordEncoding;
}

void DetectRecordEncoding(RecordBytesView bytes, RecordEncoding& code) {
    // Authority records carry the character sets earlier in 100 $a.
    const bool authority = IsAuthorityRecordType(CharAtA(bytes, 7));
    const int first = authority ? 14 : 27;
    const int second = authority ? 16 : 29;
    // Read as views of the bytes: the scan asks this of every record.
    const DirectoryLookUp<char> field100 = LookUpEntry(bytes, "100", 1);
    // An entry found with length 0 also gives -1 here, so it counts as no field 100 and code stays
    // unchanged.
    if ((field100.found ? field100.length - 1 : -1) == -1) {
        return;
    }
    // The first $a up to the next marker.
    std::string_view subfield;
    const std::string_view field = field100.field;
    // The literal is split because "\x1Fa" would take the a as another hex digit.
    if (const size_t hit = field.find("\x1F"
                                      "a");
        hit != std::string_view::npos) {
        const size_t from = hit + 2;
        if (from < field.size()) {
            const std::string_view rest = field.substr(from);
            subfield = rest.substr(0, rest.find(kSubfieldMarkerByte));
        }
    }
    // Two characters from a 1-based position, none when they are not both there.
    const auto pair = [subfield](int at) {
        const auto size = static_cast<int>(subfield.size());
        // With 28 characters, pair(27) gives characters 27 and 28, while pair(29) is empty and so
        // matches no code.
        return at > size || size - at + 1 < 2 ? std::string_view{}
                                              : subfield.substr(static_cast<size_t>(at - 1), 2);
    };
    const std::string_view c1 = pair(first);
    const std::string_view c2 = pair(second);
    const auto either = [&](std::string_view value) { return c1 == value || c2 == value; };

    RecordEncoding result = kEncodingUnknown;
    if (either("50")) {
        result = kEncodingUtf8;
    } else {
        if (either("79")) {
            result = kEncodingCp866;
        }
        // Tested after 79 so that it overrides: codes 79 and 89 together, in either order, give
        // 89.
        if (either("89")) {
            result = kEncodingCp1251;
        }
        if (c1 == "01" && c2 == "02") {
            result = kEncodingCp1251;
        }
    }
    code = result == kEncodingUnknown ? g_defaultEncoding : result;
}

RecordEncoding ScanRecordEncoding(RecordBytesView bytes, int recordNumber) {
    DetectRecordEncoding(bytes, g_inputEncoding);
    if (recordNumber == 1) {
        g_defaultEncoding = g_inputEncoding;
        // Reached when record 1 has a field 100 without a known code. With no field 100 at all,
        // the 89 set by the reset stands and becomes the default.
        if (g_defaultEncoding == kEncodingUnknown) {
            g_inputEncoding = kEncodingCp1251;
            g_defaultEncoding = kEncodingCp1251;
            g_displayEncoding = DisplayEncoding::Win1251;
        }
    }
    return g_inputEncoding;
}

void ResetEncodingsForLoad() {
    g_inputEncoding = kEncodingCp1251;
    // Not carried over from the file loaded before: the first record of this file
    // decides it.
    g_defaultEncoding = kEncodingUnknown;
}

RecordEncoding SelectRecordEncoding(RecordEncoding scanned) {
    g_inputEncoding = EncodingForReading(scanned);
    // While a choice stands, g_displayEncoding is what the input encoding came from, so it is left
    // alone.
    if (!g_displayEncodingChosen) {
        g_displayEncoding = DisplayEncodingOf(g_inputEncoding);
    }
    return g_inputEncoding;
}

}  // namespace vorlane
