#include "checks/record_structure.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "checks/check_marks.h"
#include "checks/check_state.h"
#include "checks/field_presence.h"
#include "record/char_search.h"
#include "record/error_line.h"
#include "record/field_layout.h"
#include "record/parsed_record.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "record/text_lines.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

// The directory as the checks read it, from the record's parse: its entries of all
// twelve characters (a shorter remainder is ignored), with the numbers as stated, and
// the data area from the directory's own terminator up to before the record's last
// character.
template <typename Char>
struct Directory {
    using View = std::basic_string_view<Char>;
    std::span<const BasicDirectoryEntry<Char>> entries;
    View data;
    long long terminatorIndex = -1;
    // The parse's fieldsEndToEnd(): a terminator stands before every field.
    bool endToEnd = false;
};

template <typename Char>
Directory<Char> DirectoryOf(std::basic_string_view<Char> record,
                            const BasicParsedRecord<Char>& parsed) {
    Directory<Char> dir;
    dir.terminatorIndex = parsed.terminatorIndex();
    dir.endToEnd = parsed.fieldsEndToEnd();
    if (dir.terminatorIndex < 0) {
        return dir;
    }
    const size_t end = static_cast<size_t>(dir.terminatorIndex);
    if (record.size() - 1 > end) {
        dir.data = record.substr(end, record.size() - 1 - end);
    }
    // A record whose terminator stands inside the leader has no entries.
    dir.entries = {parsed.entries().data(), parsed.valid() ? parsed.WholeEntryCount() : 0};
    return dir;
}

// The decoded record's directory, from its parse (the one in scope for the record being
// checked, or one kept for its directory). A record without directory has no entries,
// which is all the checks then read of it.
Directory<char16_t> DirectoryOf(TextView record) {
    const ParsedRecord* parsed = DirectoryParseOf(record);
    return parsed == nullptr ? Directory<char16_t>{} : DirectoryOf(record, *parsed);
}

// count characters of the data area from index start; empty when they are not all there.
template <typename View>
View DataPiece(View data, long long start, long long count) {
    if (count <= 0 || start < 0 || start + count > static_cast<long long>(data.size())) {
        return {};
    }
    return data.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

// Whether the character just before the field (data area index start) is a field
// terminator.
template <typename View>
bool FollowsFieldTerminator(View data, long long start) {
    // One unsigned comparison for both ends: a negative start reads as a huge one.
    return static_cast<unsigned long long>(start) < data.size() &&
           data[static_cast<size_t>(start)] ==
               static_cast<typename View::value_type>(kFieldTerminator);
}

// A field other than 001 and 003 shorter than four characters. Those two tags are the
// three-digit tags numbered 1 and 3, as the parse read them.
template <typename Char>
bool IsShortField(const BasicDirectoryEntry<Char>& entry) {
    return entry.statedLength < 4 && entry.number != 1 && entry.number != 3;
}

Text Decimal(int n) {
    return FromAscii(std::to_string(n));
}

void AppendLineEnd(Text& text) {
    text += g_lineEndCr;
    text += g_lineEndLf;
}

// The list of undefined tags names at most eleven three-character tags: at 53
// characters it is closed by "...".
constexpr size_t kUndefinedTagListLimit = 53;

void AddUndefinedTag(Text& list, TextView tag) {
    if (list.size() < kUndefinedTagListLimit) {
        if (!list.empty()) {
            list += u", "sv;
        }
        list += tag;
    } else if (list.size() == kUndefinedTagListLimit) {
        list += u"..."sv;
    }
}

}  // namespace

void CheckRawRecordStructure(const LinkIndex* links, RawRecordView raw, int errNo, Text& out,
                             int recordNumber, int countFlag, int markFlag, int& state) {
    // A record its reader found free of control characters holds no NUL.
    const ParsedRecordBytes* scoped = ScopedParseOf(raw);
    if (scoped == nullptr || !scoped->controlFree()) {
        const size_t nul = raw.find('\0');
        if (nul != RawRecordView::npos) {
            raw = raw.substr(0, nul);
        }
    }
    // The parse of the undecoded bytes: the scan's, made before the check, or for any other
    // caller one of the parses the parse keeps for each depth of nesting, put in scope
    // for the check.
    std::optional<RecordBytesParseScope> own;
    const ParsedRecordBytes* inScope = ScopedParseOf(raw);
    if (inScope == nullptr) {
        own.emplace(raw);
    }
    const ParsedRecordBytes& parsed = inScope != nullptr ? *inScope : own->parsed();
    const Directory<char> dir = DirectoryOf(raw, parsed);
    const bool structureKind = CheckKindOn(CheckKind::RecordStructure);
    // The usual record needs no look inside its fields: when its fields lie end to end,
    // each closed by its own terminator and with no other terminator among them, no
    // field's extent holds a terminator and one stands before every field, so the walk
    // of the entries would find neither fault. The parse found whether they do.
    const bool endToEnd = parsed.fieldsEndToEnd();
    int found = kRawStructureSound;
    RawRecordView tagBytes;
    const auto finding = [&found, &tagBytes](int what, const DirectoryEntryBytes& entry) {
        found = what;
        tagBytes = entry.tag;
    };
    if (endToEnd) {
        // Only a short field can be found, and only under the record-structure kind.
        for (size_t k = 0; structureKind && k < dir.entries.size(); ++k) {
            if (IsShortField(dir.entries[k])) {
                finding(kRawShortField, dir.entries[k]);
                break;
            }
        }
    } else {
        for (const DirectoryEntryBytes& entry : dir.entries) {
            // The byte before the field and the field's first (length - 2) bytes: a
            // terminator among the bytes of the field means its directory length is too
            // long. The message names this entry, the one whose extent holds the terminator.
            const RawRecordView probe =
                DataPiece(dir.data, entry.statedStart, entry.statedLength - 1);
            if (probe.size() > 1 &&
                std::memchr(probe.data() + 1, kFieldTerminatorByte, probe.size() - 1) != nullptr) {
                finding(kRawLengthError, entry);
                break;
            }
            if (!structureKind) {
                continue;
            }
            if (!FollowsFieldTerminator(dir.data, entry.statedStart)) {
                finding(kRawOffsetError, entry);
                break;
            }
            if (IsShortField(entry)) {
                finding(kRawShortField, entry);
                break;
            }
        }
    }
    state = found;
    if (found == kRawStructureSound) {
        return;
    }

    Text tag;
    DecodeRecordBytes(tagBytes, tag);
    Text decoded;
    DecodeRecordBytes(raw, decoded);
    Text report;
    switch (found) {
        case kRawOffsetError:
            AppendErrorLine(report, errNo + 1, u"Ошибка в длине или смещении - поле "sv, tag);
            break;
        case kRawLengthError:
            AppendErrorLine(report, errNo + 1, u"Ошибка в структуре записи - длина поля "sv, tag,
                            u", указанная в справочнике, не равна реальной длине поля"sv);
            break;
        default:
            AppendErrorLine(report, errNo + 1, u"Ошибка в структуре записи - поле "sv, tag);
            break;
    }
    MarkFaultyRecord(markFlag, decoded, tag, recordNumber);
    CountFaultyRecord(countFlag, CheckKind::RecordStructure);

    AppendLineEnd(report);
    AppendLineEnd(report);
    Text layout;
    int layoutStatus = 0;
    BuildFieldLayout(links, decoded, layout, layoutStatus, g_inputEncoding);
    if (layoutStatus == 0) {
        report += layout;
    }
    out.swap(report);
}

void ReportTooLongRecord(std::int64_t length, int errNo, Text& out) {
    Text report;
    AppendErrorLine(report, errNo + 1, u"Ошибка в структуре записи - длина записи "sv,
                    FromAscii(std::to_string(length)),
                    u" байт больше предельной (" + FromAscii(std::to_string(kLongestRecordBytes)) +
                        u" байт); запись пропущена");
    AppendLineEnd(report);
    out.swap(report);
}

void CheckDirectory(TextView record, int errNo, Text& out, int recordNumber, int countFlag,
                    int markFlag, int& state) {
    const Directory<char16_t> dir = DirectoryOf(record);
    const bool structureKind = CheckKindOn(CheckKind::RecordStructure);
    const bool tagsKind = CheckKindOn(CheckKind::TagsDefined);
    // Whether the tag of an entry is undefined, a three-digit one by the number the parse
    // read.
    const auto undefinedTag = [tagsKind](const DirectoryEntry& entry) {
        int undefined = 0;
        if (tagsKind) {
            if (entry.number >= 0) {
                undefined = IsTagNumberUndefined(entry.number) ? 1 : 0;
            } else {
                IsTagUndefined(entry.tag, undefined);
            }
        }
        return undefined;
    };
    // The usual directory has nothing to report: a first look for the first entry with
    // any finding at all. Where the parse found the fields end to end, a terminator stands
    // before each.
    const size_t count = dir.entries.size();
    const bool lookBefore = structureKind && !dir.endToEnd;
    size_t first = 0;
    while (first < count) {
        const DirectoryEntry& entry = dir.entries[first];
        if (undefinedTag(entry) == 1 ||
            (lookBefore && !FollowsFieldTerminator(dir.data, entry.statedStart)) ||
            (structureKind && IsShortField(entry))) {
            break;
        }
        ++first;
    }
    if (first == count) {
        state = kDirectorySound;
        out.clear();
        return;
    }
    int found = kDirectorySound;
    // The report is written in place (no caller's record lies in its output), and the
    // undefined tags are listed in the run's kept text.
    Text& report = out;
    report.clear();
    BorrowedBuffer<Text> keptTags(g_checkState.caches.undefinedTags);
    Text& undefinedTags = *keptTags;
    undefinedTags.clear();
    // The entries before the first with a finding add nothing: the walk starts there.
    for (const DirectoryEntry& entry : dir.entries.subspan(first)) {
        const int undefined = undefinedTag(entry);
        if (structureKind) {
            if (!FollowsFieldTerminator(dir.data, entry.statedStart)) {
                found = kDirectoryOffsetError;
                AppendErrorLine(report, errNo + 1, u"Ошибка в длине или смещении"sv);
            } else if (IsShortField(entry)) {
                found = kDirectoryShortField;
                AppendErrorLine(report, errNo + 1, u"Ошибка в структуре записи - поле "sv,
                                entry.tag);
            }
            if (found == kDirectoryOffsetError || found == kDirectoryShortField) {
                MarkFaultyRecord(markFlag, record, entry.tag, recordNumber);
                CountFaultyRecord(countFlag, CheckKind::RecordStructure);
                break;
            }
        }
        if (undefined == 1) {
            AddUndefinedTag(undefinedTags, entry.tag);
            found = kDirectoryUndefinedTags;
        }
    }
    if (found == kDirectoryUndefinedTags) {
        AppendErrorLine(report, errNo + 1, u"Теги полей "sv, undefinedTags,
                        u" не определены в формате RUSMARC"sv);
        MarkFaultyRecord(markFlag, record, {}, recordNumber);
        CountFaultyRecord(countFlag, CheckKind::TagsDefined);
    }
    state = found;
}

namespace {

// Whether the reader has vouched that the record holds no character below the record
// terminator but its last: then it has neither a line feed nor a control character.
bool KnownControlFree(TextView record) {
    const ParsedRecord* parsed = ScopedParseOf(record);
    return parsed != nullptr && parsed->controlFree();
}

}  // namespace

void CheckLineBreak(TextView record, int errNo, Text& out, int& found) {
    const size_t at = KnownControlFree(record) ? TextView::npos : FindCharacter(record, u'\n');
    if (at == TextView::npos) {
        out.clear();
        found = 0;
        return;
    }
    const int i = static_cast<int>(at);
    Text before;
    Text after;
    Mid(record, before, i - 19, 20);  // the 20 characters before it, when there are 20
    Mid(record, after, i + 2, 20);    // the 20 after it, when there are 20
    Text context = i > 0 ? Text(u"..."sv) : Text();
    context += before;
    context += u" <ВК> "sv;
    context += after;
    context += u"..."sv;
    Text report;
    AppendErrorLine(report, errNo + 1,
                    u"Запись содержит символ <возврат каретки> - десятичный код 13, - в строке "
                    u"текста: '"sv,
                    context, u"'"sv);
    out.swap(report);
    found = 1;
}

void CheckNonPrintingChars(TextView record, int errNo, Text& out, int& found) {
    if (KnownControlFree(record)) {
        out.clear();
        found = 0;
        return;
    }
    const Directory<char16_t> dir = DirectoryOf(record);
    Text report;
    int n = errNo;
    if (dir.terminatorIndex >= 0) {
        // Here the data area starts after the directory's terminator and runs to the
        // record length the reader established; it is nothing when the record is shorter.
        TextView data;
        const long long from = dir.terminatorIndex + 1;
        const long long count = static_cast<long long>(g_recordLength) - from;
        if (count > 0 && count <= INT_MAX &&
            from + count <= static_cast<long long>(record.size())) {
            data = record.substr(static_cast<size_t>(from), static_cast<size_t>(count));
        }
        for (size_t i = 1; i < dir.entries.size(); ++i) {
            const DirectoryEntry& entry = dir.entries[i];
            const TextView field = DataPiece(data, entry.statedStart, entry.statedLength - 1);
            const size_t k = FindBelow(field, kRecordTerminator);
            if (k != TextView::npos) {
                AppendErrorLine(
                    report, ++n, u"В поле "sv, entry.tag, u" после текста: '"sv, field.substr(0, k),
                    u"' - обнаружен непечатный символ с десятичным кодом "sv, Decimal(field[k]));
            }
        }
    }
    found = report.empty() ? 0 : 1;
    out.swap(report);
}

int RawStructureStateOf(RawRecordView raw, int recordNumber) {
    Text report;
    int state = 0;
    CheckRawRecordStructure(nullptr, raw, 0, report, recordNumber, 0, 0, state);
    return state;
}

}  // namespace vorlane
