#include "shell/file_scan.h"

#include <string>
#include <vector>

#include "checks/record_structure.h"
#include "record/parsed_record.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "settings/settings.h"
#include "sys/utf8.h"

namespace vorlane {

ScanResult ScanInputFile(sys::InputFile& file, LinkIndex& index, const ScanHooks& hooks) {
    ScanResult result;
    const std::int64_t size = file.Size();
    int lastPercent = -1;
    // A UTF-8 byte-order mark is no part of ISO 2709: the first record begins after it.
    if (const std::string_view start = file.Buffered(); start.substr(0, 3) == "\xEF\xBB\xBF") {
        file.Skip(3);
    }
    RawRecord raw;
    RecordText decoded;
    WrittenLayout layout;
    const bool textRead = hooks.afterRecord && hooks.afterRecordReadsText;
    while (true) {
        const RecordRead read = ReadRecordBytes(file, raw);
        if (read != RecordRead::kComplete && read != RecordRead::kTooLong) {
            // Line ends after the last record raise no warning; an empty file and an
            // unterminated tail do.
            result.recordEndSeen = read == RecordRead::kEndOfData && result.recordCount > 0;
            break;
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
                             (textRead || MayHaveLinksToIndex(raw.bytes, scanned.bytesParsed()));
        if (decodes || state == kRawLengthError) {
            scanned.Decode(state, decoded, layout);
        }
        // The offset entry first: the record's link entries carry its offset and length.
        index.AppendRecordOffset({raw.offset, raw.length}, static_cast<uint8_t>(encoding));
        if (decodes) {
            IndexRecordLinks(index, decoded, number);
        }
        if (!index.ok()) {
            result.ok = false;
            result.message = sys::DecodeUtf8(index.error());
            return result;
        }
        if (hooks.afterRecord) {
            hooks.afterRecord(raw, decodes ? &decoded : nullptr, number, state);
        }
        if (hooks.progress && size > 0) {
            const int percent = static_cast<int>(file.Tell() * 100 / size);
            if (percent != lastPercent) {
                hooks.progress(percent);
                lastPercent = percent;
            }
        }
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
    : raw_(raw), bytesParsed_(raw.bytes, raw.controlFree, false) {}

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
        });
}

}  // namespace vorlane
