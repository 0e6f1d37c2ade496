#include "record/record_encoding.h"

#include <string>

namespace vorlane {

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
    if (GetFieldLengthA("100", bytes, 1) == -1) {
        return;
    }
    std::string field;
    std::string subfield;
    GetFieldA("100", bytes, field, 1);
    GetSubfieldA("a", field, subfield);
    std::string c1;
    std::string c2;
    MidA(subfield, c1, first, 2);
    MidA(subfield, c2, second, 2);
    const auto either = [&](std::string_view value) { return c1 == value || c2 == value; };

    RecordEncoding result = kEncodingUnknown;
    if (either("50")) {
        result = kEncodingUtf8;
    } else {
        if (either("79")) {
            result = kEncodingCp866;
        }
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
    if (!g_displayEncodingChosen) {
        g_displayEncoding = DisplayEncodingOf(g_inputEncoding);
    }
    return g_inputEncoding;
}

}  // namespace vorlane
