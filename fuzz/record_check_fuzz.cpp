// Any file content through the whole check of a record: the raw structure check on the
// bytes, then every check of the record check with the built-in settings, and every
// coded-field check on the first field, on whatever the decoder makes of the bytes.
//
// Every coded-field check writes and wraps its messages for every field it is given, so
// the work grows with the number of records and fields an input holds, while more of
// them only repeat the same paths. So an input is cut to its first kMaxInputBytes (most
// real records fit whole), at most kMaxRecords records of it are checked (two still
// reach a record checked after another one), and every coded-field check runs on the
// first kMaxFieldsOfEveryCheck fields of each (the fuzzer puts any bytes there); the
// record check still sees all fields.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "checks/coded_fields.h"
#include "checks/field_dispatch.h"
#include "checks/record_check.h"
#include "checks/record_structure.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "sys/input_file.h"

namespace {

using namespace vorlane;

constexpr size_t kMaxInputBytes = 4096;
constexpr int kMaxRecords = 2;
constexpr size_t kMaxFieldsOfEveryCheck = 1;

void CheckEveryField(const RecordText& record) {
    const size_t first = record.find(kFieldTerminator);
    if (first == Text::npos || first < static_cast<size_t>(kLeaderLength)) {
        return;
    }
    Text field;
    for (size_t at = kLeaderLength;
         at + 3 <= first && at < kLeaderLength + kMaxFieldsOfEveryCheck * 12; at += 12) {
        GetField(TextView(record).substr(at, 3), record, field, 1);
        RunEveryCodedFieldCheck(record, field);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sys::InputFile file;
    file.OpenBytes(
        std::string(reinterpret_cast<const char*>(data), std::min(size, kMaxInputBytes)));
    RawRecord raw;
    for (int number = 1; number <= kMaxRecords; ++number) {
        if (ReadRecordBytes(file, raw) != RecordRead::kComplete) {
            break;
        }
        Text structure;
        int state = 0;
        CheckRawRecordStructure(nullptr, raw.bytes, 0, structure, number, 1, 0, state);
        if (state == kRawLengthError) {
            continue;
        }
        RecordEncoding encoding = kEncodingCp1251;
        DetectRecordEncoding(raw.bytes, encoding);
        InputEncodingScope decodeBy(encoding);
        RecordText record;
        DecodeRecord(raw.bytes, record);
        CheckRecordWithDefaultSettings(record);
        CheckEveryField(record);
    }
    return 0;
}
