#include "record/record_encoding.h"

#include <string>

#include "settings/display_encoding.h"

namespace vorlane {

RecordEncoding g_inputEncoding = kEncodingCp1251;
RecordEncoding g_defaultEncoding = kEncodingUnknown;

namespace {

bool IsAuthorityRecordType(char type) {
    return type == 'x' || type == 'y' || type == 'z';
}

}  // namespace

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
            g_displayEncoding = 1;
        }
    }
    return g_inputEncoding;
}

void ResetEncodingsForLoad() {
    g_inputEncoding = kEncodingCp1251;
    // Not carried over from the file loaded before: the first record of this file
    // decides it.
    g_defaultEncoding = kEncodingUnknown;
    g_displayEncodingChosen = 0;
}

int DisplayEncodingOf(RecordEncoding encoding) {
    switch (encoding) {
        case kEncodingCp866:
            return 0;
        case kEncodingCp1251:
            return 1;
        case kEncodingUtf8:
            return 2;
        default:
            return -1;
    }
}

RecordEncoding RecordEncodingOfDisplay(int displayEncoding) {
    switch (displayEncoding) {
        case 0:
            return kEncodingCp866;
        case 1:
            return kEncodingCp1251;
        case 2:
            return kEncodingUtf8;
        default:
            return kEncodingUnknown;
    }
}

RecordEncoding ReadEncodingFor(RecordEncoding scanned) {
    if (g_displayEncodingChosen != 0) {
        const RecordEncoding chosen = RecordEncodingOfDisplay(g_displayEncoding);
        if (chosen != kEncodingUnknown) {
            return chosen;
        }
    }
    return scanned;
}

RecordEncoding SelectRecordEncoding(RecordEncoding scanned) {
    g_inputEncoding = ReadEncodingFor(scanned);
    if (g_displayEncodingChosen == 0 && DisplayEncodingOf(g_inputEncoding) >= 0) {
        g_displayEncoding = DisplayEncodingOf(g_inputEncoding);
    }
    return g_inputEncoding;
}

}  // namespace vorlane
