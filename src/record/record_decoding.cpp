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
void AppendFixedPositions(std::string_view bytes, Text& out) {
    const size_t at = out.size();
    out.resize(at + bytes.size());
    for (size_t k = 0; k < bytes.size(); ++k) {
        const auto byte = static_cast<unsigned char>(bytes[k]);
        out[at + k] = byte < 0x80 ? static_cast<char16_t>(byte) : kReplacementCharacter;
    }
}

// Writes value in width characters as FormatZeroPadded writes it (zeros in front, the
// first width digits of a longer number) and gives back the value of what it wrote.
long long WriteZeroPadded(unsigned long long value, int width, char16_t* at) {
    int count = 1;
    for (unsigned long long rest = value; rest >= 10; rest /= 10) {
        ++count;
    }
    for (; count > width; --count) {
        value /= 10;
    }
    const auto written = static_cast<long long>(value);
    for (int k = width - 1; k >= 0; --k) {
        at[k] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    return written;
}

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
        const long long length = ReadEntryNumber(entry.substr(3, 4));
        const long long oldStart = ReadEntryNumber(entry.substr(7, 5));
        if (length < 1 || oldStart < 0 ||
            oldStart + length - 1 > static_cast<long long>(data.size())) {
            continue;  // points outside the data: the structure checks report it
        }
        newData.push_back(kFieldTerminator);
        const size_t fieldStart = newData.size();
        sys::AppendDecodedUtf8(
            data.substr(static_cast<size_t>(oldStart), static_cast<size_t>(length - 1)), newData);
        const size_t fieldUnits = newData.size() - fieldStart;
        char16_t rebuilt[kDirectoryEntryLength];
        for (size_t c = 0; c < 3; ++c) {
            const auto byte = static_cast<unsigned char>(entry[c]);
            rebuilt[c] = byte < 0x80 ? static_cast<char16_t>(byte) : kReplacementCharacter;
        }
        // The next field starts after this one as its entry now reads.
        const long long lengthRead = WriteZeroPadded(fieldUnits + 1, 4, rebuilt + 3);
        start = WriteZeroPadded(static_cast<unsigned int>(start), 5, rebuilt + 7) + lengthRead;
        newDirectory.append(rebuilt, kDirectoryEntryLength);
    }

    AppendFixedPositions(bytes.substr(0, kLeaderLength), out);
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
