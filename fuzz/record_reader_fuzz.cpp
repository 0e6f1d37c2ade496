// Any file content through the record reader and the decoders, as a load and the
// display read it: records one after another, each detected, decoded in every
// encoding and read field by field, and read again from its offset and length.
// Besides the sanitizers' findings, a broken promise of the reader traps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "record/record_decoding.h"
#include "record/record_reader.h"
#include "sys/input_file.h"

namespace {

using namespace vorlane;

void Require(bool promise) {
    if (!promise) {
        __builtin_trap();
    }
}

// Reads every field that the directory of a decoded record lists.
void ReadFields(const RecordText& record) {
    const size_t first = record.find(kFieldTerminator);
    if (first == Text::npos || first < static_cast<size_t>(kLeaderLength)) {
        return;
    }
    Text field;
    Text value;
    Text rest;
    Text code;
    // Sixteen fields are enough to reach every path; each call walks the directory.
    const size_t end =
        std::min(first, static_cast<size_t>(kLeaderLength + 16 * kDirectoryEntryLength));
    for (size_t at = kLeaderLength; at + 3 <= end; at += kDirectoryEntryLength) {
        const TextView tag = TextView(record).substr(at, 3);
        GetField(tag, record, field, 1);
        GetSubfield(u"a", field, value);
        GetEmbeddedField(u"001", field, value, 1);
        TakeFirstSubfield(field, rest, code, value);
    }
}

// The rebuilt directory of a UTF-8 record counts characters: every entry ends its
// field exactly at a U+001E, unless a start was cut to 5 digits.
void CheckRebuiltDirectory(RecordBytesView bytes, const RecordText& record) {
    Require(record.size() >= 2);
    Require(record[record.size() - 1] == kRecordTerminator);
    Require(record[record.size() - 2] == kFieldTerminator);
    const int rawFirst = FindSubstringA(bytes, "\x1E");
    if (rawFirst < kLeaderLength) {
        // No directory: the leader bytes, one character each, and the two terminators.
        Require(record.size() == std::min<size_t>(bytes.size(), kLeaderLength) + 2);
        return;
    }
    const size_t first = record.find(kFieldTerminator);
    Require(first >= static_cast<size_t>(kLeaderLength));
    Require((first - kLeaderLength) % kDirectoryEntryLength == 0);
    Require(first - kLeaderLength <= static_cast<size_t>(rawFirst - kLeaderLength));
    const TextView data = TextView(record).substr(first + 1, record.size() - first - 2);
    long long expectedStart = 0;
    for (size_t at = kLeaderLength; at < first; at += kDirectoryEntryLength) {
        const int length = ReadDecimal(TextView(record).substr(at + 3, 4));
        const int start = ReadDecimal(TextView(record).substr(at + 7, 5));
        if (expectedStart > 99999) {
            return;
        }
        Require(start == expectedStart);
        Require(length >= 1);
        Require(static_cast<size_t>(start) + static_cast<size_t>(length) <= data.size());
        Require(data[static_cast<size_t>(start) + static_cast<size_t>(length) - 1] ==
                kFieldTerminator);
        expectedStart = start + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sys::InputFile file;
    file.OpenBytes(std::string(reinterpret_cast<const char*>(data), size));
    ResetEncodingsForLoad();

    std::vector<RawRecord> records;
    RawRecord raw;
    int number = 0;
    while (number < 64 && ReadRecordBytes(file, raw) == RecordRead::kComplete) {
        ++number;
        Require(raw.bytes.back() == kRecordTerminatorByte);
        Require(raw.length >= static_cast<std::int64_t>(raw.bytes.size()));
        Require(raw.offset + raw.length == file.Tell());

        const RecordEncoding scanned = ScanRecordEncoding(raw.bytes, number);
        Require(scanned == kEncodingCp866 || scanned == kEncodingCp1251 ||
                scanned == kEncodingUtf8);
        std::string field;
        std::string value;
        GetFieldA("100", raw.bytes, field, 1);
        GetSubfieldA("a", field, value);

        for (const RecordEncoding encoding : {kEncodingCp866, kEncodingCp1251, kEncodingUtf8}) {
            InputEncodingScope scope(encoding);
            RecordText decoded;
            DecodeRecord(raw.bytes, decoded);
            if (encoding == kEncodingUtf8) {
                CheckRebuiltDirectory(raw.bytes, decoded);
                Text plain;
                DecodeRecordBytes(raw.bytes, plain);
            } else {
                Require(decoded.size() == raw.bytes.size());
            }
            if (encoding == kEncodingUtf8 || encoding == scanned) {
                ReadFields(decoded);
            }
        }
        records.push_back(raw);
    }

    // The display reads each record again from its entry of the offset index.
    for (const RawRecord& record : records) {
        RawRecord again;
        Require(ReadRecordBytesAt(file, record.offset, record.length, again) ==
                RecordRead::kComplete);
        Require(again.bytes == record.bytes);
    }
    return 0;
}
