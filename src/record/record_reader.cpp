#include "record/record_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include "record/record_decoding.h"
#include "sys/simd.h"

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
// data (0x1A among them), is looked for, and nothing more of it is copied. The copy made
// so far (kLongestRecordBytes + 1 bytes at most) is let go, its storage kept for the
// records after it.
RecordRead PassOverTooLong(sys::InputFile& file, std::int64_t limit, RawRecord& raw) {
    raw.held().clear();
    raw.ViewHeld();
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

// Where the record that begins at start ends when it can be taken as it is stored: the
// position just after its 0x1D, found within limit bytes and no further than a record
// that is held may reach, with no byte before it that reading changes or that ends the
// data (NUL, a CR LF pair, 0x1A). 0 when it cannot; lineFeedSeen tells of a LF inside,
// controlSeen of any byte below 0x1D before the terminator, fieldEnds of the bytes 0x1E
// before it (counted as the terminator is looked for).
size_t StoredRecordEnd(std::string_view rest, std::int64_t limit, bool& lineFeedSeen,
                       bool& controlSeen, std::int64_t& fieldEnds) {
    const size_t most = static_cast<size_t>(std::min<std::int64_t>(
        {limit, static_cast<std::int64_t>(rest.size()), kLongestRecordBytes + 1}));
    const auto* bytes = reinterpret_cast<const unsigned char*>(rest.data());
    // The first byte is stored as it is, whatever it is: the search begins after it.
    controlSeen = most > 0 && bytes[0] < kRecordTerminatorByte;
    size_t ends = most > 0 && bytes[0] == kFieldTerminatorByte ? 1 : 0;
    // A byte at or below the terminator: the terminator itself, or one that needs a look
    // (the control characters the checks report among them). false: the record cannot
    // be taken as it is stored.
    bool ended = false;
    const auto look = [&](size_t at) {
        const unsigned char byte = bytes[at];
        if (byte == kRecordTerminatorByte) {
            ended = true;
            return true;
        }
        if (byte == 0 || byte == sys::InputFile::kDosEndOfFile ||
            (byte == '\r' && at + 1 < most && bytes[at + 1] == '\n')) {
            return false;
        }
        controlSeen = true;
        lineFeedSeen = lineFeedSeen || byte == '\n';
        return true;
    };
    // The bytes at or below it are found by the blocks, many bytes at a time; the field
    // terminators, above it, are counted on the way.
    for (size_t at = 1; at < most;) {
        size_t passed = 0;
        const size_t hit = sys::simd::FindBelowCountingLong(
            rest.substr(at, most - at), kRecordTerminatorByte + 1, kFieldTerminatorByte, passed);
        if (hit == std::string_view::npos) {
            break;
        }
        ends += passed;
        at += hit;
        if (!look(at)) {
            return 0;
        }
        if (ended) {
            fieldEnds = static_cast<std::int64_t>(ends);
            return at + 1;
        }
        ++at;
    }
    return 0;
}

// The record read byte by byte into its own copy, by the rules of ReadRecordBytes; the
// file stands after the record's first byte, which is given.
RecordRead ReadHeld(sys::InputFile& file, std::int64_t limit, int byte, RawRecord& raw) {
    RecordBytes& held = raw.held();
    held.clear();
    held.push_back(static_cast<char>(byte));
    while (true) {
        // Runs of ordinary bytes are taken as they stand, up to one byte more than a
        // record that is held may have: a longer one is passed over uncopied, however
        // far its terminator is (a file of junk may have none).
        const std::string_view run = file.Buffered();
        const std::int64_t room =
            std::min(limit - (file.Tell() - raw.offset),
                     kLongestRecordBytes + 1 - static_cast<std::int64_t>(held.size()));
        const size_t most = room < static_cast<std::int64_t>(run.size())
                                ? static_cast<size_t>(room < 0 ? 0 : room)
                                : run.size();
        size_t plain = 0;
        while (plain < most && kOrdinary[static_cast<unsigned char>(run[plain])]) {
            ++plain;
        }
        held.append(run.data(), plain);
        file.Skip(plain);
        if (static_cast<std::int64_t>(held.size()) > kLongestRecordBytes) {
            return PassOverTooLong(file, limit, raw);
        }
        raw.ViewHeld();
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
        held.push_back(static_cast<char>(byte));
        raw.ViewHeld();
        if (byte == kRecordTerminatorByte) {
            raw.length = file.Tell() - raw.offset;
            raw.endWithoutFieldEnd = held[held.size() - 2] != kFieldTerminatorByte;
            return RecordRead::kComplete;
        }
    }
}

RecordRead ReadBounded(sys::InputFile& file, std::int64_t limit, RawRecord& raw) {
    raw.bytes = {};
    raw.length = 0;
    raw.endWithoutFieldEnd = false;
    raw.lineFeedSeen = false;
    raw.controlFree = false;
    raw.tooLong = false;
    raw.fieldEnds = -1;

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
    // A record as it is stored is a view of the input; the others get a copy.
    const std::string_view rest = file.Bytes().substr(static_cast<size_t>(raw.offset));
    bool lineFeedSeen = false;
    bool controlSeen = true;
    std::int64_t fieldEnds = -1;
    if (const size_t end = StoredRecordEnd(rest, limit, lineFeedSeen, controlSeen, fieldEnds);
        end > 0) {
        raw.ViewContent(file.Content(), rest.substr(0, end));
        raw.length = static_cast<std::int64_t>(end);
        raw.lineFeedSeen = lineFeedSeen;
        raw.controlFree = !controlSeen;
        raw.fieldEnds = fieldEnds;
        raw.endWithoutFieldEnd = end < 2 || rest[end - 2] != kFieldTerminatorByte;
        file.Skip(end - 1);
        file.ReadAhead();
        return RecordRead::kComplete;
    }
    return ReadHeld(file, limit, byte, raw);
}

}  // namespace

RawRecord& RawRecord::operator=(const RawRecord& other) {
    if (this == &other) {
        return *this;
    }
    content_ = other.content_;
    if (other.borrows_ && !other.bytes.empty() && other.bytes.data() != other.held_.data()) {
        // A view of content the other does not hold: copied, since this may outlive it.
        held_.assign(other.bytes.data(), other.bytes.size());
        bytes = held_;
    } else {
        held_ = other.held_;
        // A view of the other's copy becomes a view of this one's.
        bytes = other.bytes.data() == other.held_.data() ? RecordBytesView(held_) : other.bytes;
    }
    offset = other.offset;
    length = other.length;
    endWithoutFieldEnd = other.endWithoutFieldEnd;
    lineFeedSeen = other.lineFeedSeen;
    controlFree = other.controlFree;
    fieldEnds = other.fieldEnds;
    tooLong = other.tooLong;
    return *this;
}

void RawRecord::ViewContent(const std::shared_ptr<const void>& content, RecordBytesView view) {
    if (!borrows_ && content_ != content) {
        content_ = content;
    }
    bytes = view;
}

RecordRead ReadRecordBytes(sys::InputFile& file, RawRecord& raw) {
    return ReadBounded(file, std::numeric_limits<std::int64_t>::max(), raw);
}

RecordRead ReadRecordBytesAt(sys::InputFile& file, std::int64_t offset, std::int64_t length,
                             RawRecord& raw) {
    if (!file.Seek(offset)) {
        raw.bytes = {};
        raw.offset = offset;
        raw.length = 0;
        raw.endWithoutFieldEnd = false;
        raw.lineFeedSeen = false;
        raw.controlFree = false;
        raw.fieldEnds = -1;
        raw.tooLong = false;
        return RecordRead::kEndOfData;
    }
    return ReadBounded(file, length, raw);
}

void ReadIsoRecord(RecordText& out, sys::InputFile& file) {
    RawRecord raw(RawRecord::ContentHold::kBorrowed);
    if (ReadRecordBytes(file, raw) != RecordRead::kComplete) {
        return;
    }
    DecodeRecord(raw.bytes, out);
}

bool ReadLinkedRecord(sys::InputFile& file, std::int64_t offset, std::int64_t length,
                      RecordEncoding encoding, RecordText& out) {
    const sys::InputPositionScope position(file);
    RawRecord raw(RawRecord::ContentHold::kBorrowed);
    if (ReadRecordBytesAt(file, offset, length, raw) != RecordRead::kComplete) {
        return false;
    }
    const InputEncodingScope decodeBy(encoding);
    DecodeRecord(raw.bytes, out);
    return true;
}

bool ReadLinkedRecord(sys::InputFile& file, std::int64_t offset, std::int64_t length,
                      RecordEncoding encoding, RecordText& out, ParsedRecord& parsed) {
    const sys::InputPositionScope position(file);
    RawRecord raw(RawRecord::ContentHold::kBorrowed);
    if (ReadRecordBytesAt(file, offset, length, raw) != RecordRead::kComplete) {
        return false;
    }
    const InputEncodingScope decodeBy(encoding);
    RecordBytesParseScope bytesParsed(raw.bytes, raw.controlFree, false, raw.fieldEnds);
    parsed.Parse(out, DecodeForParse(raw.bytes, encoding, bytesParsed, out));
    return true;
}

}  // namespace vorlane
