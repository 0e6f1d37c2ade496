#include "record/record_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include "record/record_decoding.h"

namespace vorlane {
namespace {

constexpr int kEnd = sys::InputFile::kEnd;

// Bytes that the reader stores as they come and that end nothing; the others (NUL,
// LF, CR, 0x1A, 0x1D) go through the byte-by-byte rules.
constexpr std::array<bool, 256> kOrdinary = [] {
    std::array<bool, 256> table{};
    table.fill(true);
    for (const unsigned char special : {0x00, 0x0A, 0x0D, 0x1A, 0x1D}) {
        table[special] = false;
    }
    return table;
}();

// Where the first byte that ends a record passed over stands: its terminator, or the
// DOS end-of-file byte; npos when there is none.
size_t FirstStop(std::string_view bytes) {
    size_t stop = std::string_view::npos;
    for (const int end :
         {kRecordTerminatorByte, static_cast<char>(sys::InputFile::kDosEndOfFile)}) {
        const void* hit = std::memchr(bytes.data(), end, bytes.size());
        if (hit != nullptr) {
            stop =
                std::min(stop, static_cast<size_t>(static_cast<const char*>(hit) - bytes.data()));
        }
    }
    return stop;
}

// The rest of a record too long to be held: only its terminator, or the end of the
// data (0x1A among them), is looked for; its bytes are let go at once.
RecordRead PassOverTooLong(sys::InputFile& file, std::int64_t limit, RawRecord& raw) {
    RecordBytes().swap(raw.bytes);
    raw.endWithoutFieldEnd = false;
    while (true) {
        const std::string_view run = file.Buffered();
        const std::int64_t room = limit - (file.Tell() - raw.offset);
        if (run.empty() || room <= 0) {
            raw.length = file.Tell() - raw.offset;
            return RecordRead::kUnterminated;
        }
        const std::string_view part =
            run.substr(0, static_cast<size_t>(std::min<std::int64_t>(room, run.size())));
        const size_t stop = FirstStop(part);
        if (stop == std::string_view::npos) {
            file.Skip(part.size());
            continue;
        }
        file.Skip(stop);
        if (file.ReadRawByte() == kRecordTerminatorByte) {
            raw.length = file.Tell() - raw.offset;
            raw.tooLong = true;
            return RecordRead::kTooLong;
        }
        // A byte 0x1A: the data end here, and the byte stays unread.
        file.Seek(file.Tell() - 1);
        raw.length = file.Tell() - raw.offset;
        return RecordRead::kUnterminated;
    }
}

RecordRead ReadBounded(sys::InputFile& file, std::int64_t limit, RawRecord& raw) {
    raw.bytes.clear();
    raw.length = 0;
    raw.endWithoutFieldEnd = false;
    raw.lineFeedSeen = false;
    raw.tooLong = false;

    int byte = file.ReadByte();
    while (byte == '\n' || byte == '\r') {
        byte = file.ReadByte();
    }
    if (byte == kEnd) {
        raw.offset = file.Tell();
        return RecordRead::kEndOfData;
    }
    // ReadByte has passed a CR LF pair as one LF; the record's first byte is neither.
    raw.offset = file.Tell() - 1;
    raw.bytes.push_back(static_cast<char>(byte));
    while (true) {
        // Runs of ordinary bytes are taken as they stand.
        const std::string_view run = file.Buffered();
        const std::int64_t room = limit - (file.Tell() - raw.offset);
        const size_t most = room < static_cast<std::int64_t>(run.size())
                                ? static_cast<size_t>(room < 0 ? 0 : room)
                                : run.size();
        size_t plain = 0;
        while (plain < most && kOrdinary[static_cast<unsigned char>(run[plain])]) {
            ++plain;
        }
        raw.bytes.append(run.data(), plain);
        file.Skip(plain);
        if (static_cast<std::int64_t>(raw.bytes.size()) > kLongestRecordBytes) {
            return PassOverTooLong(file, limit, raw);
        }
        if (file.Tell() - raw.offset >= limit) {
            raw.length = file.Tell() - raw.offset;
            return RecordRead::kUnterminated;
        }
        byte = file.ReadByte();
        if (byte == kEnd) {
            raw.length = file.Tell() - raw.offset;
            return RecordRead::kUnterminated;
        }
        if (byte == '\n') {
            raw.lineFeedSeen = true;
        }
        if (byte == 0) {
            byte = ' ';
        }
        raw.bytes.push_back(static_cast<char>(byte));
        if (byte == kRecordTerminatorByte) {
            raw.length = file.Tell() - raw.offset;
            raw.endWithoutFieldEnd = raw.bytes[raw.bytes.size() - 2] != kFieldTerminatorByte;
            return RecordRead::kComplete;
        }
    }
}

}  // namespace

RecordRead ReadRecordBytes(sys::InputFile& file, RawRecord& raw) {
    return ReadBounded(file, std::numeric_limits<std::int64_t>::max(), raw);
}

RecordRead ReadRecordBytesAt(sys::InputFile& file, std::int64_t offset, std::int64_t length,
                             RawRecord& raw) {
    if (!file.Seek(offset)) {
        raw.bytes.clear();
        raw.offset = offset;
        raw.length = 0;
        raw.endWithoutFieldEnd = false;
        raw.lineFeedSeen = false;
        raw.tooLong = false;
        return RecordRead::kEndOfData;
    }
    return ReadBounded(file, length, raw);
}

void ReadIsoRecord(RecordText& out, sys::InputFile& file) {
    RawRecord raw;
    if (ReadRecordBytes(file, raw) != RecordRead::kComplete) {
        return;
    }
    DecodeRecord(raw.bytes, out);
}

bool ReadLinkedRecord(sys::InputFile& file, std::int64_t offset, std::int64_t length,
                      RecordEncoding encoding, RecordText& out) {
    const sys::InputPositionScope position(file);
    RawRecord raw;
    if (ReadRecordBytesAt(file, offset, length, raw) != RecordRead::kComplete) {
        return false;
    }
    const InputEncodingScope decodeBy(encoding);
    DecodeRecord(raw.bytes, out);
    return true;
}

}  // namespace vorlane
