#include "record/record_decoding.h"

#include "record/text_lines.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

// The leader and the tags of a UTF-8 record are ASCII by the format. A byte outside
// ASCII in them becomes U+FFFD on its own, so that they keep their positions (24
// for the leader, 3 for a tag) and the leader check reports the byte; decoding such
// a leader as UTF-8 would shift the whole directory.
Text DecodeFixedPositions(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : kReplacementCharacter);
    }
    return out;
}

// Appends value as FormatZeroPadded writes it (zeros in front up to width digits, the
// first width digits of a longer number) and gives back the value of what it wrote.
long long AppendZeroPadded(unsigned long long value, size_t width, Text& out) {
    char digits[24];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    long long written = 0;
    for (size_t k = count; k < width; ++k) {
        out.push_back(u'0');
    }
    for (size_t k = 0; k < count && k < width; ++k) {
        const char digit = digits[count - 1 - k];
        out.push_back(static_cast<char16_t>(digit));
        written = written * 10 + (digit - '0');
    }
    return written;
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
            out.clear();
            ConvertUtf8RecordToWide(bytes, out);
            return;
        default:
            out.clear();
            return;
    }
}

void ConvertUtf8RecordToWide(RecordBytesView bytes, RecordText& out) {
    const int first = FindSubstringA(bytes, std::string_view(&kFieldTerminatorByte, 1));
    std::string_view directory;
    std::string_view data;
    if (first >= kLeaderLength) {
        directory = bytes.substr(kLeaderLength, static_cast<size_t>(first - kLeaderLength));
        const size_t dataBegin = static_cast<size_t>(first) + 1;
        const size_t dataEnd = bytes.size() - 1;
        data =
            dataEnd > dataBegin ? bytes.substr(dataBegin, dataEnd - dataBegin) : std::string_view{};
    }

    // Kept from record to record, as the scan keeps its decoded record.
    thread_local Text newDirectory;
    thread_local Text newData;
    newDirectory.clear();
    newData.clear();
    newData.reserve(data.size() + directory.size());
    long long start = 0;
    const size_t entries = directory.size() / kDirectoryEntryLength;
    newDirectory.reserve(entries * kDirectoryEntryLength);
    for (size_t k = 0; k < entries; ++k) {
        const std::string_view entry =
            directory.substr(k * kDirectoryEntryLength, kDirectoryEntryLength);
        const long long length = ReadDecimalA(entry.substr(3, 4));
        const long long oldStart = ReadDecimalA(entry.substr(7, 5));
        if (length < 1 || oldStart < 0 ||
            oldStart + length - 1 > static_cast<long long>(data.size())) {
            continue;  // points outside the data: the structure checks report it
        }
        newData.push_back(kFieldTerminator);
        const size_t fieldStart = newData.size();
        sys::AppendDecodedUtf8(
            data.substr(static_cast<size_t>(oldStart), static_cast<size_t>(length - 1)), newData);
        const size_t fieldUnits = newData.size() - fieldStart;
        newDirectory += DecodeFixedPositions(entry.substr(0, 3));
        // The next field starts after this one as its entry now reads.
        const long long lengthRead = AppendZeroPadded(fieldUnits + 1, 4, newDirectory);
        start = AppendZeroPadded(static_cast<unsigned int>(start), 5, newDirectory) + lengthRead;
    }

    out += DecodeFixedPositions(bytes.substr(0, kLeaderLength));
    out.reserve(out.size() + newDirectory.size() + newData.size() + 2);
    out += newDirectory;
    out += newData;
    out.push_back(kFieldTerminator);
    out.push_back(kRecordTerminator);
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
