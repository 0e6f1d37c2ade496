#include "checks/record_structure.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "checks/check_marks.h"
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
namespace {

// One directory entry, over the bytes or over the decoded text.
template <typename View>
struct Entry {
    View tag;
    long long length = 0;
    long long start = 0;
};

template <typename View>
struct Directory {
    std::vector<Entry<View>> entries;
    View data;  // from the directory's own terminator up to before the record's last character
    long long terminatorIndex = -1;
};

// A directory number of the bytes: leading blanks skipped, digits up to the first other
// character, saturating (as the record's parse reads the numbers of the decoded text).
long long ReadNumber(RawRecordView text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
        }
    }
    return value;
}

// The directory of a record's bytes, read here: the raw check comes before the record
// is decoded and parsed. The entry buffer is the caller's, kept from record to record.
void DirectoryOf(RawRecordView record, Directory<RawRecordView>& dir) {
    dir.entries.clear();
    dir.data = {};
    dir.terminatorIndex = -1;
    const size_t end = record.find(static_cast<char>(kFieldTerminator));
    if (end == RawRecordView::npos) {
        return;
    }
    dir.terminatorIndex = static_cast<long long>(end);
    if (record.size() - 1 > end) {
        dir.data = record.substr(end, record.size() - 1 - end);
    }
    if (end < static_cast<size_t>(kLeaderLength)) {
        return;
    }
    const RawRecordView directory = record.substr(kLeaderLength, end - kLeaderLength);
    for (size_t at = 0; at + kDirectoryEntryLength <= directory.size();
         at += kDirectoryEntryLength) {
        dir.entries.push_back({directory.substr(at, 3), ReadNumber(directory.substr(at + 3, 4)),
                               ReadNumber(directory.substr(at + 7, 5))});
    }
}

// The directory of a decoded record, from its parse (the one in scope for the record
// being checked, or one kept for its directory). A record without directory has no
// entries, which is all the checks then read of it.
void DirectoryOf(TextView record, Directory<TextView>& dir) {
    dir.entries.clear();
    dir.data = {};
    dir.terminatorIndex = -1;
    const ParsedRecord* parsed = DirectoryParseOf(record);
    if (parsed == nullptr) {
        return;
    }
    dir.terminatorIndex = parsed->terminatorIndex();
    const size_t end = static_cast<size_t>(dir.terminatorIndex);
    if (record.size() - 1 > end) {
        dir.data = record.substr(end, record.size() - 1 - end);
    }
    const size_t whole = parsed->WholeEntryCount();
    for (size_t k = 0; k < whole; ++k) {
        const DirectoryEntry& stated = parsed->entries()[k];
        dir.entries.push_back({stated.tag, stated.statedLength, stated.statedStart});
    }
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
    return start >= 0 && start < static_cast<long long>(data.size()) &&
           data[static_cast<size_t>(start)] ==
               static_cast<typename View::value_type>(kFieldTerminator);
}

template <typename View>
bool IsShortField(const Entry<View>& entry) {
    const bool controlNumber = entry.tag.size() == 3 && entry.tag[0] == '0' &&
                               entry.tag[1] == '0' && (entry.tag[2] == '1' || entry.tag[2] == '3');
    return !controlNumber && entry.length < 4;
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
            list += u", ";
        }
        list += tag;
    } else if (list.size() == kUndefinedTagListLimit) {
        list += u"...";
    }
}

}  // namespace

void CheckRawRecordStructure(RawRecordView raw, int errNo, Text& out, int recordNumber,
                             int countFlag, int markFlag, int& state) {
    const size_t nul = raw.find('\0');
    if (nul != RawRecordView::npos) {
        raw = raw.substr(0, nul);
    }
    thread_local Directory<RawRecordView> dir;
    DirectoryOf(raw, dir);
    const bool structureKind = CheckKindOn(CheckKind::RecordStructure);
    int found = kRawStructureSound;
    RawRecordView tagBytes;
    for (size_t i = 0; i < dir.entries.size(); ++i) {
        const Entry<RawRecordView>& entry = dir.entries[i];
        // The byte before the field and the field's first (length - 2) bytes: a
        // terminator among the bytes of the field means its directory length is too long.
        // The message names this entry, the one whose extent holds the terminator.
        const RawRecordView probe = DataPiece(dir.data, entry.start, entry.length - 1);
        if (probe.find(static_cast<char>(kFieldTerminator), 1) != RawRecordView::npos) {
            found = kRawLengthError;
            tagBytes = entry.tag;
            break;
        }
        if (!structureKind) {
            continue;
        }
        if (!FollowsFieldTerminator(dir.data, entry.start)) {
            found = kRawOffsetError;
            tagBytes = entry.tag;
            break;
        }
        if (IsShortField(entry)) {
            found = kRawShortField;
            tagBytes = entry.tag;
            break;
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
            AppendErrorLine(report, errNo + 1, u"Ошибка в длине или смещении - поле ", tag);
            break;
        case kRawLengthError:
            AppendErrorLine(report, errNo + 1, u"Ошибка в структуре записи - длина поля ", tag,
                            u", указанная в справочнике, не равна реальной длине поля");
            break;
        default:
            AppendErrorLine(report, errNo + 1, u"Ошибка в структуре записи - поле ", tag);
            break;
    }
    MarkFaultyRecord(markFlag, decoded, tag, recordNumber);
    CountFaultyRecord(countFlag, CheckKind::RecordStructure);

    AppendLineEnd(report);
    AppendLineEnd(report);
    Text layout;
    int layoutStatus = 0;
    BuildFieldLayout(decoded, layout, layoutStatus, g_inputEncoding);
    if (layoutStatus == 0) {
        report += layout;
    }
    out.swap(report);
}

void ReportTooLongRecord(std::int64_t length, int errNo, Text& out) {
    Text report;
    AppendErrorLine(report, errNo + 1, u"Ошибка в структуре записи - длина записи ",
                    FromAscii(std::to_string(length)),
                    u" байт больше предельной (" + FromAscii(std::to_string(kLongestRecordBytes)) +
                        u" байт); запись пропущена");
    AppendLineEnd(report);
    out.swap(report);
}

void CheckDirectory(TextView record, int errNo, Text& out, int recordNumber, int countFlag,
                    int markFlag, int& state) {
    thread_local Directory<TextView> dir;
    DirectoryOf(record, dir);
    const bool structureKind = CheckKindOn(CheckKind::RecordStructure);
    const bool tagsKind = CheckKindOn(CheckKind::TagsDefined);
    int found = kDirectorySound;
    Text report;
    Text undefinedTags;
    for (const Entry<TextView>& entry : dir.entries) {
        int undefined = 0;
        if (tagsKind) {
            IsTagUndefined(entry.tag, undefined);
        }
        if (structureKind) {
            if (!FollowsFieldTerminator(dir.data, entry.start)) {
                found = kDirectoryOffsetError;
                AppendErrorLine(report, errNo + 1, u"Ошибка в длине или смещении");
            } else if (IsShortField(entry)) {
                found = kDirectoryShortField;
                AppendErrorLine(report, errNo + 1, u"Ошибка в структуре записи - поле ", entry.tag);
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
        AppendErrorLine(report, errNo + 1, u"Теги полей ", undefinedTags,
                        u" не определены в формате RUSMARC");
        MarkFaultyRecord(markFlag, record, {}, recordNumber);
        CountFaultyRecord(countFlag, CheckKind::TagsDefined);
    }
    state = found;
    out.swap(report);
}

void CheckLineBreak(TextView record, int errNo, Text& out, int& found) {
    const size_t at = FindCharacter(record, u'\n');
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
    Text context = i > 0 ? Text(u"...") : Text();
    context += before;
    context += u" <ВК> ";
    context += after;
    context += u"...";
    Text report;
    AppendErrorLine(report, errNo + 1,
                    u"Запись содержит символ <возврат каретки> - десятичный код 13, - в строке "
                    u"текста: '",
                    context, u"'");
    out.swap(report);
    found = 1;
}

void CheckNonPrintingChars(TextView record, int errNo, Text& out, int& found) {
    thread_local Directory<TextView> dir;
    DirectoryOf(record, dir);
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
            const Entry<TextView>& entry = dir.entries[i];
            const TextView field = DataPiece(data, entry.start, entry.length - 1);
            const size_t k = FindBelow(field, kRecordTerminator);
            if (k != TextView::npos) {
                AppendErrorLine(
                    report, ++n, u"В поле ", entry.tag, u" после текста: '", field.substr(0, k),
                    u"' - обнаружен непечатный символ с десятичным кодом ", Decimal(field[k]));
            }
        }
    }
    found = report.empty() ? 0 : 1;
    out.swap(report);
}

int RawStructureStateOf(RawRecordView raw, int recordNumber) {
    Text report;
    int state = 0;
    CheckRawRecordStructure(raw, 0, report, recordNumber, 0, 0, state);
    return state;
}

}  // namespace vorlane
