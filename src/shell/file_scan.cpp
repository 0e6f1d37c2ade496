#include "shell/file_scan.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "checks/record_structure.h"
#include "record/number_format.h"
#include "record/parsed_record.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "settings/settings.h"
#include "sys/simd.h"
#include "sys/utf8.h"

namespace vorlane {

namespace {

// What the scan holds from one record to the next.
struct ScanWork {
    RawRecord raw;
    DecodingRoom decoded;  // the record's text is a view of it
    WrittenLayout layout;
    // The part of a record's bytes the link index reads, and its work space.
    std::string linkedBytes;
    std::vector<int> linkedSizes;
    bool textRead = false;
    int lastPercent = -1;
};

enum class Step {
    kRecord,  // a record was scanned
    kEnd,     // the data have ended
    kFailed,  // a work file cannot be written: result says why
};

// Where the links of a record come from: the text of the record or of its linked part
// (null for a record not decoded), or what a reader took out of it (ExtractRecordLinks).
struct LinksOf {
    const TextView* text = nullptr;
    const TextView* extracted = nullptr;
};

// The rest of a record's scan, once its raw state is known and its text decoded: its
// offset entry, its links, the hooks (decoded: null for a record not decoded, or taken
// from a reader).
Step IndexScanned(sys::InputFile& file, LinkIndex& index, const ScanHooks& hooks, ScanWork& work,
                  LinksOf links, const TextView* decoded, int number, int state,
                  RecordEncoding encoding, ScanResult& result) {
    // The offset entry first: the record's link entries carry its offset and length.
    index.AppendRecordOffset({work.raw.offset, work.raw.length}, static_cast<uint8_t>(encoding));
    if (links.text != nullptr) {
        IndexRecordLinks(index, *links.text, number);
    } else if (links.extracted != nullptr) {
        IndexExtractedLinks(index, *links.extracted, number);
    }
    if (!index.ok()) {
        result.ok = false;
        result.message = sys::DecodeUtf8(index.error());
        return Step::kFailed;
    }
    if (hooks.afterRecord) {
        hooks.afterRecord(work.raw, decoded, number, state);
    }
    if (hooks.progress && file.Size() > 0) {
        const int percent = static_cast<int>(file.Tell() * 100 / file.Size());
        if (percent != work.lastPercent) {
            hooks.progress(percent);
            work.lastPercent = percent;
        }
    }
    return Step::kRecord;
}

// A number of at most five digits that fits them, as the decoder writes a directory's
// numbers, at to.
template <typename Char>
void WriteDigits(int value, int digits, Char* to) {
    if constexpr (std::is_same_v<Char, char16_t>) {
        WriteZeroPadded(static_cast<unsigned>(value), digits, to);
    } else {
        char16_t written[5];
        WriteZeroPadded(static_cast<unsigned>(value), digits, written);
        for (int k = 0; k < digits; ++k) {
            to[k] = static_cast<Char>(written[k]);
        }
    }
}

// out := what the link index reads of a record (IndexRecordLinks: its leader's characters,
// its first 001, the tags of block 4 and the subfields of their fields), as a record of
// its own: the leader, and of the fields only 001 and those of block 4, in directory
// order, each whole, laid out as a record is written. Made of a decoded record (its text)
// or of a record's bytes, which decoded give the same fields: each field's characters are
// decoded from its own bytes alone. sizes, when given, := the size of each field. false
// when one of them does not stand whole where its entry says: the record is then read
// and decoded whole. The fields are looked at first and the record is then written in
// place, each piece where it belongs.
template <typename Char>
bool LinkedPart(const BasicParsedRecord<Char>& parsed, std::basic_string<Char>& out,
                std::vector<int>* sizes) {
    constexpr size_t kLeader = 24;
    constexpr size_t kEntry = 12;
    constexpr Char kFieldEnd = 0x1E;
    out.clear();
    const std::basic_string_view<Char> leader = parsed.leader();
    if (!parsed.valid() || leader.size() < kLeader) {
        return false;
    }
    if (sizes != nullptr) {
        sizes->clear();
    }
    const auto linked = [](const auto& entry) {
        return entry.number == 1 || (entry.number >= 400 && entry.number <= 499);
    };
    size_t count = 0;
    size_t fieldUnits = 0;  // the fields with their terminators
    for (const auto& entry : parsed.entries()) {
        if (!linked(entry)) {
            continue;
        }
        const std::basic_string_view<Char> text = parsed.Field(entry).text();
        if (!entry.whole || entry.fieldBegin < 0 || entry.length < 2 || entry.length > 9999 ||
            static_cast<int>(text.size()) != entry.length - 1 ||
            sys::simd::FindInRange(text, 0x1D, 0x1E) != std::basic_string_view<Char>::npos) {
            return false;
        }
        ++count;
        fieldUnits += text.size() + 1;
    }
    const size_t base = kLeader + count * kEntry + 1;
    const size_t total = base + fieldUnits + 1;
    if (total > 99999) {
        return false;
    }
    out.resize(total);
    Char* const record = out.data();
    WriteDigits(static_cast<int>(total), 5, record);
    std::copy_n(leader.data() + 5, 7, record + 5);
    WriteDigits(static_cast<int>(base), 5, record + 12);
    std::copy_n(leader.data() + 17, kLeader - 17, record + 17);
    Char* entryAt = record + kLeader;
    Char* fieldAt = record + base;
    for (const auto& entry : parsed.entries()) {
        if (!linked(entry)) {
            continue;
        }
        const std::basic_string_view<Char> text = parsed.Field(entry).text();
        std::copy_n(entry.tag.data(), 3, entryAt);
        WriteDigits(entry.length, 4, entryAt + 3);
        WriteDigits(static_cast<int>(fieldAt - (record + base)), 5, entryAt + 7);
        entryAt += kEntry;
        std::copy_n(text.data(), text.size(), fieldAt);
        fieldAt += text.size();
        *fieldAt++ = kFieldEnd;
        if (sizes != nullptr) {
            sizes->push_back(entry.length - 1);
        }
    }
    *entryAt = kFieldEnd;
    *fieldAt = static_cast<Char>(0x1D);
    return true;
}

// Whether the record's first 24 bytes are all below 0x80.
bool AsciiLeader(std::string_view bytes) {
    constexpr size_t kLeader = 24;
    return bytes.size() >= kLeader &&
           std::all_of(bytes.begin(), bytes.begin() + kLeader,
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Reads the record at the file's position and scans it.
Step ScanNextRecord(sys::InputFile& file, LinkIndex& index, const ScanHooks& hooks, ScanWork& work,
                    ScanResult& result) {
    RawRecord& raw = work.raw;
    const RecordRead read = ReadRecordBytes(file, raw);
    if (read != RecordRead::kComplete && read != RecordRead::kTooLong) {
        // Line ends after the last record raise no warning; an empty file and an
        // unterminated tail do.
        result.recordEndSeen = read == RecordRead::kEndOfData && result.recordCount > 0;
        return Step::kEnd;
    }
    const int number = ++result.recordCount;
    ScannedRecord scanned(raw);
    const RecordEncoding encoding = ScanRecordEncoding(raw.bytes, number);
    scanned.SetEncoding(encoding);
    g_recordLength = RecordLengthOf(raw.length);
    int state = hooks.rawStructureState ? hooks.rawStructureState(raw, number) : 0;
    if (read == RecordRead::kTooLong) {
        // Not held, so neither decoded nor linked: it stands as a broken record.
        state = kRawLengthError;
    }
    // Parsed once for the link index and the hooks (the checks): the text stays as
    // decoded until the next record is read. Where no hook reads it, a record that the
    // link index has nothing of is not decoded at all.
    const bool decodes = state != kRawLengthError &&
                         (work.textRead || MayHaveLinksToIndex(raw.bytes, scanned.bytesParsed()));
    // Where nothing but the link index reads it, a record whose structure a hook found
    // sound is decoded only in the part the index reads, when its leader is plain ASCII
    // (whose characters stand at their bytes' places).
    if (decodes && !work.textRead && hooks.rawStructureState && state == kRawStructureSound &&
        AsciiLeader(raw.bytes) &&
        LinkedPart(scanned.bytesParsed(), work.linkedBytes, &work.linkedSizes)) {
        // Parsed as it was laid out: its entries are known, not read.
        RecordBytesParseScope linkedParsed(work.linkedBytes, work.linkedSizes, raw.controlFree);
        TextView text;
        const DecodingLearnt learnt = DecodeForParse(work.linkedBytes, encoding, linkedParsed,
                                                     work.decoded, work.layout, text);
        const RecordParseScope parsed(text, learnt);
        return IndexScanned(file, index, hooks, work, {.text = &text}, nullptr, number, state,
                            encoding, result);
    }
    TextView text;
    if (decodes || state == kRawLengthError) {
        text = scanned.Decode(state, work.decoded, work.layout);
    }
    return IndexScanned(file, index, hooks, work, {.text = decodes ? &text : nullptr},
                        decodes ? &text : nullptr, number, state, encoding, result);
}

// A split scan: what a reader found of the records of its range, in their order, handed
// to the scan as bytes. The range: where its records begin, where the reading ended, and
// whether the data ended there (the read there found no record; the scan makes it again).
struct RangeHead {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::uint32_t records = 0;
    std::uint8_t dataEnded = 0;
    std::uint8_t unused[3] = {};  // no byte of it left unset
};
// A record: where its read began and ended (after its 0x1D), its offset and length, and,
// for one the reader took whole (kTaken), what the scan needs of it; after it, of one
// decoded (kDecoded), the units of what the link index reads of it (ExtractRecordLinks
// of what LinkedPart keeps of its text, as the scan would index that).
struct RangeRecord {
    std::int64_t readFrom = 0;
    std::int64_t readTo = 0;
    std::int64_t offset = 0;
    std::int64_t length = 0;
    std::uint32_t units = 0;
    std::uint8_t flags = 0;
    std::uint8_t encoding = 0;
    std::uint16_t unused = 0;  // no byte of it left unset
};
static_assert(sizeof(RangeRecord) == 40, "a record's head has no padding");
constexpr std::uint8_t kTaken = 1;  // else the scan reads the record itself
constexpr std::uint8_t kDecoded = 2;
constexpr std::uint8_t kEndWithoutFieldEnd = 4;
constexpr std::uint8_t kLineFeedSeen = 8;
constexpr std::uint8_t kControlFree = 16;

template <typename T>
void Put(const T& value, std::string& out) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool Take(std::string_view& in, T& value) {
    if (in.size() < sizeof value) {
        return false;
    }
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

// Where the ranges of a split scan lie, from the place where the scan hands the rest of
// the file over: each reader's first range small, so that every reader has its first
// records ready soon after it is forked, and the later ones large. The scan takes the
// ranges in turn and sets the length of the whole: each range costs it a message, a
// mapping and a few calls more, which large ranges make few.
struct RangePlan {
    std::int64_t from = 0;
    std::int64_t firstBytes = 0;  // of each of the first `firsts` ranges
    int firsts = 0;
    std::int64_t laterBytes = 0;
    int count = 0;

    RangePlan(const ScanSplit& split, std::int64_t from, std::int64_t rest) : from(from) {
        // At most 64 K ranges, whatever the file's size.
        const std::int64_t fewest = rest / 65536 + 1;
        laterBytes = std::max(split.rangeBytes > 0 ? split.rangeBytes : 4 << 20, fewest);
        firstBytes = split.firstRangeBytes > 0 ? split.firstRangeBytes
                     : split.rangeBytes > 0    ? split.rangeBytes
                                               : 1 << 20;
        firstBytes = std::min(std::max(firstBytes, fewest), laterBytes);
        const std::int64_t first = std::min(rest, firstBytes * std::max(split.readers, 1));
        firsts = static_cast<int>((first + firstBytes - 1) / firstBytes);
        count = firsts + static_cast<int>((rest - first + laterBytes - 1) / laterBytes);
    }
    // Where range k would begin were records no matter.
    std::int64_t Start(int k) const {
        return k <= firsts ? from + firstBytes * k
                           : from + firstBytes * firsts + laterBytes * (k - firsts);
    }
};

// Where the records of range k of a split scan begin: the first range where the scan
// hands the rest of the file over (from), each later one after the first 0x1D at or after
// its first byte, and a range after the last at the end of the file.
std::int64_t RangeBegin(std::string_view bytes, const RangePlan& plan, int k) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (k == 0) {
        return plan.from;
    }
    if (k >= plan.count) {
        return size;
    }
    const std::int64_t at = std::min(plan.Start(k), size);
    const void* hit =
        std::memchr(bytes.data() + at, kRecordTerminatorByte, static_cast<size_t>(size - at));
    return hit == nullptr ? size : static_cast<const char*>(hit) - bytes.data() + 1;
}

// The scan's state that a reader changes, given back when the scan itself reads a range
// for a reader that failed.
class ReaderStateScope {
  public:
    explicit ReaderStateScope(sys::InputFile& file)
        : position_(file), encodings_(g_encodings), recordLength_(g_recordLength) {}
    ~ReaderStateScope() {
        g_encodings = encodings_;
        g_recordLength = recordLength_;
    }
    ReaderStateScope(const ReaderStateScope&) = delete;
    ReaderStateScope& operator=(const ReaderStateScope&) = delete;

  private:
    sys::InputPositionScope position_;
    Encodings encodings_;
    int recordLength_;
};

// Reads the records of a range from begin while they begin before end, as the scan reads
// them: each one stored as it is, whose own field 100 tells its encoding and whose
// structure is sound, is taken whole (parsed, and decoded when the link index may want
// it); the others are left to the scan.
void ReadRange(sys::InputFile& file, std::int64_t begin, std::int64_t end, std::string& out) {
    const ReaderStateScope keep(file);
    file.Seek(begin);
    RangeHead head;
    head.begin = begin;
    Put(head, out);
    const std::string_view content = file.Bytes();
    RawRecord raw;
    RecordText decoded;
    WrittenLayout layout;
    Text linked;
    WrittenLayout linkedLayout;
    Text extracted;
    while (file.Tell() < end) {
        RangeRecord record;
        record.readFrom = file.Tell();
        const RecordRead read = ReadRecordBytes(file, raw);
        if (read != RecordRead::kComplete && read != RecordRead::kTooLong) {
            file.Seek(record.readFrom);
            head.dataEnded = 1;
            break;
        }
        record.readTo = file.Tell();
        record.offset = raw.offset;
        record.length = raw.length;
        ++head.records;
        const bool stored = read == RecordRead::kComplete && raw.bytes.data() >= content.data() &&
                            raw.bytes.data() + raw.bytes.size() <= content.data() + content.size();
        if (!stored) {
            Put(record, out);
            continue;
        }
        ScannedRecord scanned(raw);
        // Only what the record's own field 100 tells: the file's default encoding, and
        // that of the record before, are the scan's to know.
        RecordEncoding encoding = kEncodingUnknown;
        g_defaultEncoding = kEncodingUnknown;
        DetectRecordEncoding(raw.bytes, encoding);
        g_inputEncoding = encoding;
        if (encoding == kEncodingUnknown ||
            RawStructureStateOf(raw.bytes, head.records) != kRawStructureSound) {
            Put(record, out);
            continue;
        }
        record.flags = kTaken;
        record.flags |= raw.endWithoutFieldEnd ? kEndWithoutFieldEnd : 0;
        record.flags |= raw.lineFeedSeen ? kLineFeedSeen : 0;
        record.flags |= raw.controlFree ? kControlFree : 0;
        record.encoding = static_cast<std::uint8_t>(encoding);
        if (!MayHaveLinksToIndex(raw.bytes, scanned.bytesParsed())) {
            Put(record, out);
            continue;
        }
        scanned.SetEncoding(encoding);
        g_recordLength = RecordLengthOf(raw.length);
        scanned.Decode(kRawStructureSound, decoded, layout);
        if (!LinkedPart(scanned.textParsed(), linked, &linkedLayout.fieldSizes)) {
            record.flags = 0;
            Put(record, out);
            continue;
        }
        {
            // Parsed as it was laid out, as the scan parses what it indexes.
            DecodingLearnt learnt;
            learnt.layout = &linkedLayout;
            const RecordParseScope parsed(linked, learnt);
            ExtractRecordLinks(linked, extracted);
        }
        record.flags |= kDecoded;
        record.units = static_cast<std::uint32_t>(extracted.size());
        Put(record, out);
        out.append(reinterpret_cast<const char*>(extracted.data()),
                   extracted.size() * sizeof(char16_t));
    }
    head.end = file.Tell();
    std::memcpy(out.data(), &head, sizeof head);
}

// The scan of a record a reader took whole: as ScanNextRecord, with what the reader found
// (extracted: what it took out of the record for the link index).
Step ScanTaken(sys::InputFile& file, LinkIndex& index, const ScanHooks& hooks, ScanWork& work,
               const RangeRecord& record, std::u16string_view extracted, ScanResult& result) {
    RawRecord& raw = work.raw;
    raw.ViewContent(file.Content(), file.Bytes().substr(static_cast<size_t>(record.offset),
                                                        static_cast<size_t>(record.length)));
    raw.offset = record.offset;
    raw.length = record.length;
    raw.endWithoutFieldEnd = (record.flags & kEndWithoutFieldEnd) != 0;
    raw.lineFeedSeen = (record.flags & kLineFeedSeen) != 0;
    raw.controlFree = (record.flags & kControlFree) != 0;
    raw.tooLong = false;
    const int number = ++result.recordCount;
    // Never record 1, which the scan reads itself: the encoding is the record's own.
    const RecordEncoding encoding = record.encoding;
    g_inputEncoding = encoding;
    g_recordLength = RecordLengthOf(raw.length);
    if (hooks.rawStructureSound) {
        hooks.rawStructureSound(raw, number);
    }
    const LinksOf links{.extracted = (record.flags & kDecoded) != 0 ? &extracted : nullptr};
    return IndexScanned(file, index, hooks, work, links, nullptr, number, kRawStructureSound,
                        encoding, result);
}

bool SplitApplies(const ScanHooks& hooks, std::int64_t size) {
    return hooks.split.readers > 1 && size >= hooks.split.fewestBytes && !hooks.progress &&
           !(hooks.afterRecord && hooks.afterRecordReadsText) &&
           (!hooks.rawStructureState || hooks.rawStructureSound);
}

// The scan of the records from the file's position on, read in ranges by the split's
// readers and taken here in record order, as long as the ranges join: the file is left
// where the scan goes on reading by itself (after the last range, or where a range did
// not join or the data ended).
Step ScanInRanges(sys::InputFile& file, LinkIndex& index, const ScanHooks& hooks, ScanWork& work,
                  ScanResult& result) {
    const std::int64_t from = file.Tell();
    const std::int64_t rest = file.Size() - from;
    if (rest <= 0) {
        return Step::kRecord;
    }
    const RangePlan layout(hooks.split, from, rest);
    const int ranges = layout.count;
    const std::string_view bytes = file.Bytes();
    sys::WorkerPlan plan;
    plan.workers = hooks.split.readers;
    plan.fault = hooks.split.fault;
    plan.faultChunk = hooks.split.faultRange;
    std::int64_t joined = from;  // where the scan stands: the next range must begin here
    Step step = Step::kRecord;
    const sys::WorkerRunReport report = sys::RunChunksInWorkers(
        ranges, plan,
        [&](int k, std::string& out) {
            ReadRange(file, RangeBegin(bytes, layout, k), RangeBegin(bytes, layout, k + 1), out);
        },
        [&](int, std::string_view in) {
            RangeHead head;
            if (!Take(in, head) || head.begin != joined) {
                return false;
            }
            for (std::uint32_t n = 0; n < head.records; ++n) {
                RangeRecord record;
                if (!Take(in, record) || record.readFrom != joined) {
                    return false;
                }
                std::u16string_view extracted;
                if ((record.flags & kDecoded) != 0) {
                    const size_t size = size_t{record.units} * sizeof(char16_t);
                    if (in.size() < size) {
                        return false;
                    }
                    extracted = {reinterpret_cast<const char16_t*>(in.data()), record.units};
                    in.remove_prefix(size);
                    if (!ExtractedLinksWhole(extracted)) {
                        return false;
                    }
                }
                if ((record.flags & kTaken) != 0) {
                    step = ScanTaken(file, index, hooks, work, record, extracted, result);
                    joined = record.readTo;
                } else {
                    file.Seek(record.readFrom);
                    step = ScanNextRecord(file, index, hooks, work, result);
                    joined = file.Tell();
                    if (step == Step::kEnd) {
                        // Not what the reader found: the scan reads on from here itself.
                        step = Step::kRecord;
                        joined = record.readFrom;
                        return false;
                    }
                }
                if (step != Step::kRecord || joined != record.readTo) {
                    return false;
                }
            }
            if (head.dataEnded != 0 || head.end != joined) {
                return false;
            }
            return true;
        });
    if (hooks.split.report != nullptr) {
        *hooks.split.report = report;
    }
    if (step == Step::kFailed) {
        return step;
    }
    // Where the data ended, the read is made again by the scan, which ends as it ends.
    file.Seek(joined);
    return Step::kRecord;
}

}  // namespace

ScanResult ScanInputFile(sys::InputFile& file, LinkIndex& index, const ScanHooks& hooks) {
    ScanResult result;
    const std::int64_t size = file.Size();
    // A UTF-8 byte-order mark is no part of ISO 2709: the first record begins after it.
    if (const std::string_view start = file.Buffered(); start.substr(0, 3) == "\xEF\xBB\xBF") {
        file.Skip(3);
    }
    if (hooks.linkFilesLater) {
        index.WriteFilesLater();
    }
    ScanWork work;
    work.textRead = hooks.afterRecord && hooks.afterRecordReadsText;
    Step step = Step::kRecord;
    if (SplitApplies(hooks, size)) {
        // The first record is read here: it decides the file's default encoding.
        step = ScanNextRecord(file, index, hooks, work, result);
        if (step == Step::kRecord) {
            step = ScanInRanges(file, index, hooks, work, result);
        }
    }
    while (step == Step::kRecord) {
        step = ScanNextRecord(file, index, hooks, work, result);
    }
    if (step == Step::kFailed) {
        return result;
    }
    result.endedAtDosEof = file.Tell() < size;
    if (result.endedAtDosEof) {
        result.dosEndOfFileOffset = file.Tell();
        result.bytesAfterDosEndOfFile = size - file.Tell() - 1;
    }
    index.Flush();
    if (!index.ok()) {
        result.ok = false;
        result.message = sys::DecodeUtf8(index.error());
    }
    return result;
}

// The bytes parsed once for the field that tells their encoding, the structure check of
// the bytes and, for a code page, the parse of the decoded record, which alone needs the
// subfield markers of the bytes.
ScannedRecord::ScannedRecord(const RawRecord& raw)
    : raw_(raw), bytesParsed_(raw.bytes, raw.controlFree, false, raw.fieldEnds) {}

void ScannedRecord::SetEncoding(RecordEncoding encoding) {
    encoding_ = encoding;
}

void ScannedRecord::Decode(int state, RecordText& decoded, WrittenLayout& layout) {
    parsed_.reset();
    if (state == kRawLengthError) {
        decoded.clear();
        parsed_.emplace(decoded);
        return;
    }
    // The structure check of the bytes reads no subfield: the markers are found as the
    // text is decoded (DecodeForParse), and a record left undecoded needs none.
    const DecodingLearnt learnt =
        DecodeForParse(raw_.bytes, encoding_, bytesParsed_, decoded, layout);
    parsed_.emplace(decoded, learnt);
}

TextView ScannedRecord::Decode(int state, DecodingRoom& room, WrittenLayout& layout) {
    parsed_.reset();
    TextView decoded(room.AtLeast(0), 0);
    if (state == kRawLengthError) {
        parsed_.emplace(decoded);
        return decoded;
    }
    const DecodingLearnt learnt =
        DecodeForParse(raw_.bytes, encoding_, bytesParsed_, room, layout, decoded);
    parsed_.emplace(decoded, learnt);
    return decoded;
}

std::u16string EndOfFileWarning(const ScanResult& result) {
    if (result.recordEndSeen || (result.recordCount == 0 && !result.endedAtDosEof)) {
        return {};
    }
    return u"В ЗАПИСИ " + FromAscii(std::to_string(result.recordCount + 1)) +
           u" ОБНАРУЖЕН СИМВОЛ КОНЦА ФАЙЛА - Ox1A";
}

std::u16string NoRecordMessage(const std::string& path) {
    return u"В файле «" + sys::DecodeUtf8(path) + u"» не найдено ни одной записи ISO 2709.";
}

std::u16string DosEndOfFileWarning(const ScanResult& result, const std::string& path) {
    if (!result.endedAtDosEof || result.bytesAfterDosEndOfFile <= 0) {
        return {};
    }
    return u"в файле «" + sys::DecodeUtf8(path) + u"» байт 0x1A (конец файла DOS) по смещению " +
           FromAscii(std::to_string(result.dosEndOfFileOffset)) +
           u" завершил данные; не прочитано байт после него: " +
           FromAscii(std::to_string(result.bytesAfterDosEndOfFile));
}

void InstallRecordFetcher(sys::InputFile& file, LinkIndex& index) {
    index.SetRecordFetcher(
        [&file, &index](int32_t number, const RecordOffsetEntry& entry, RecordText& out) {
            return ReadLinkedRecord(file, entry.offset, entry.length,
                                    EncodingForReading(index.EncodingOf(number)), out);
        },
        [&file, &index](int32_t number, const RecordOffsetEntry& entry, RecordText& out,
                        ParsedRecord& parsed) {
            return ReadLinkedRecord(file, entry.offset, entry.length,
                                    EncodingForReading(index.EncodingOf(number)), out, parsed);
        });
}

}  // namespace vorlane
