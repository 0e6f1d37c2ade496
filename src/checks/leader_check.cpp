#include "checks/leader_check.h"

#include <string>

#include "checks/check_marks.h"
#include "record/error_line.h"
#include "record/parsed_record.h"
#include "record/text_lines.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

// The value of a one-character leader position (0-based): the character, or the empty
// text when the record is too short to have it (a NUL reads as none too). A view of the
// record: the leader is checked for every record.
TextView PositionValue(TextView record, int pos) {
    const auto at = static_cast<size_t>(pos);
    return at < record.size() && record[at] != 0 ? record.substr(at, 1) : TextView();
}

// A set rule: an empty value passes; any other must be one of the set's characters (a
// value is never a NUL). The sets are a few characters: walked here, for every record.
bool InSet(TextView value, TextView set) {
    if (value.empty()) {
        return true;
    }
    for (const char16_t c : set) {
        if (c == value[0]) {
            return true;
        }
    }
    return false;
}

// count characters from a 0-based position, or the empty text when not all are there.
TextView Piece(TextView record, int pos, int count) {
    const auto at = static_cast<size_t>(pos);
    return at < record.size() && static_cast<size_t>(count) <= record.size() - at
               ? record.substr(at, static_cast<size_t>(count))
               : TextView();
}

// A number of the leader as ReadDecimal reads it; five digits, as the leader mostly has
// them, read here at once.
int LeaderNumber(TextView piece) {
    if (piece.size() == 5) {
        int value = 0;
        bool digits = true;
        for (const char16_t c : piece) {
            digits = digits && c >= u'0' && c <= u'9';
            value = value * 10 + (c - u'0');
        }
        if (digits) {
            return value;
        }
    }
    return ReadDecimal(piece);
}

Text Decimal(int n) {
    return FromAscii(std::to_string(n));
}

// Whether some 801 of the record has the second indicator "2".
bool HasAgency801(TextView record) {
    Text field;
    for (int n = 1;; ++n) {
        if (GetFieldLength(u"801"sv, record, n) < 0) {
            return false;
        }
        GetField(u"801"sv, record, field, n);
        if (CharAt(field, 2) == u'2') {
            return true;
        }
    }
}

class LeaderReport {
  public:
    // Written in text (emptied), which holds no part of the record.
    LeaderReport(int errNo, Text& text) : n_(errNo), text_(text) { text_.clear(); }
    void Add(TextView s1, TextView s2 = {}, TextView s3 = {}, TextView s4 = {}, TextView s5 = {}) {
        AppendErrorLine(text_, ++n_, s1, s2, s3, s4, s5);
    }
    // A value rule with the Cyrillic variant of its message: the variant says the value
    // is a Cyrillic letter where a Latin one is meant.
    void AddValue(TextView name, TextView value, TextView allowed) {
        Add(u"Значение '"sv, name, u"', равное '"sv, value,
            ContainsCyrillic(value) == 1
                ? Text(u"', недопустимо (использован символ кириллицы). Допустимы следующие "
                       u"значения: '"sv) +
                      Text(allowed) + u"'"
                : Text(u"', недопустимо. Допустимы следующие значения: '"sv) + Text(allowed) +
                      u"'");
    }

  private:
    int n_;
    Text& text_;
};

}  // namespace

void CheckLeader(TextView record, int errNo, Text& out) {
    // In out itself, which keeps its room from the records before.
    LeaderReport report(errNo, out);

    if (LeaderNumber(Piece(record, 0, 5)) != g_recordLength) {
        report.Add(u"Длина записи, указанная в маркере, не соответствует реальной длине записи"sv);
    }

    const TextView status = PositionValue(record, 5);
    if (!InSet(status, u"ndc"sv)) {
        report.AddValue(u"код статуса"sv, status, u"ndc"sv);
    }
    // The 801 fields are looked at only for a corrected record.
    if (status == u"c"sv && !HasAgency801(record)) {
        report.Add(u"При значении 'кода статуса', равном 'c'"sv,
                   u", значение второго индикатора какого-либо из вхождений 801 поля должно "
                   u"быть равно '2'"sv);
    }

    const TextView type = PositionValue(record, 6);
    if (!InSet(type, u"abcdefgijklmr"sv)) {
        report.AddValue(u"тип записи"sv, type, u"abcdefgijklmr"sv);
    }

    // Level 9 (a serial of the own holdings) is admitted only in own holdings records.
    const TextView level = PositionValue(record, 7);
    if (!InSet(level, u"aimsc9"sv) || (level == u"9"sv && g_ownHoldingsRecord != 1)) {
        report.AddValue(u"библиографического уровня"sv, level, u"amsc(9-для ЗВЖ)"sv);
    }

    const TextView hierarchy = PositionValue(record, 8);
    if (!InSet(hierarchy, u" 012"sv)) {
        report.Add(u"Значение 'кода иерархического уровня', равное '"sv, hierarchy,
                   u"', недопустимо. Допустимы следующие значения: ' 012'"sv);
    }

    const TextView control = PositionValue(record, 9);
    if (!InSet(control, u" am"sv)) {
        report.Add(u"Значение 'тип контроля', равное '"sv, control,
                   u"', недопустимо. Допустимы следующие значения: ' am'"sv);
    }

    const TextView lengths = Piece(record, 10, 2);
    if (lengths != u"22"sv) {
        report.Add(u"Позиции 10-11 содержат недопустимые символы '"sv, lengths,
                   u"'. Допустимы следующие значения: '22'"sv);
    }

    const TextView baseAddress = Piece(record, 12, 5);
    // The record's parse knows where the directory ends; a terminator inside the leader
    // it does not count, so the record is searched then.
    const ParsedRecord* parsed = ScopedParseOf(record);
    const size_t firstEnd = parsed != nullptr && parsed->terminatorIndex() >= 0
                                ? static_cast<size_t>(parsed->terminatorIndex())
                                : record.find(kFieldTerminator);
    const int computedBase = firstEnd == TextView::npos ? 0 : static_cast<int>(firstEnd) + 1;
    if (LeaderNumber(baseAddress) != computedBase) {
        report.Add(
            u"Значение базового адреса не совпадает с начальной позицией первого поля "
            u"данных относительно начала записи: "sv,
            baseAddress, u" и "sv, Decimal(computedBase), u" соответственно"sv);
    }

    const TextView encodingLevel = PositionValue(record, 17);
    if (!InSet(encodingLevel, u" 123"sv)) {
        report.Add(u"Значение 'уровня кодирования', равное '"sv, encodingLevel,
                   u"', недопустимо. Допустимы следующие значения: ' 123'"sv);
    }

    const TextView form = PositionValue(record, 18);
    if (!InSet(form, u" inx"sv)) {
        report.Add(u"Значение 'форма каталогизационного описания', равное '"sv, form,
                   u"', недопустимо. Допустимы следующие значения: ' i'"sv);
    }

    const TextView position19 = PositionValue(record, 19);
    if (!InSet(position19, u" "sv)) {
        report.Add(u"Значение маркера в позиции 19, равное '"sv, position19,
                   u"', недопустимо. Допустимы следующие значения: ' ' (пробел)"sv);
    }

    const TextView entryMap = Piece(record, 20, 4);
    if (entryMap != u"450 "sv) {
        report.Add(u"Позиции 20-23 маркера - план справочника - содержат недопустимые символы '"sv,
                   entryMap, u". Допустимы следующие значения: '450 '"sv);
    }
}

}  // namespace vorlane
