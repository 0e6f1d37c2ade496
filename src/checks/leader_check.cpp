#include "checks/leader_check.h"

#include <string>

#include "checks/check_marks.h"
#include "record/error_line.h"
#include "record/parsed_record.h"
#include "record/text_lines.h"

namespace vorlane {
namespace {

// The value of a one-character leader position (0-based): the character, or the empty
// text when the record is too short to have it (a NUL reads as none too). A view of the
// record: the leader is checked for every record.
TextView PositionValue(TextView record, int pos) {
    const auto at = static_cast<size_t>(pos);
    return at < record.size() && record[at] != 0 ? record.substr(at, 1) : TextView();
}

// A set rule: an empty value passes; any other must be one of the set's characters.
bool InSet(TextView value, TextView set) {
    return value.empty() || CharInSet(set, value[0]) == 1;
}

// count characters from a 0-based position, or the empty text when not all are there.
TextView Piece(TextView record, int pos, int count) {
    const auto at = static_cast<size_t>(pos);
    return at < record.size() && static_cast<size_t>(count) <= record.size() - at
               ? record.substr(at, static_cast<size_t>(count))
               : TextView();
}

Text Decimal(int n) {
    return FromAscii(std::to_string(n));
}

// Whether some 801 of the record has the second indicator "2".
bool HasAgency801(TextView record) {
    Text field;
    for (int n = 1;; ++n) {
        if (GetFieldLength(u"801", record, n) < 0) {
            return false;
        }
        GetField(u"801", record, field, n);
        if (CharAt(field, 2) == u'2') {
            return true;
        }
    }
}

class LeaderReport {
  public:
    explicit LeaderReport(int errNo) : n_(errNo) {}
    void Add(TextView s1, TextView s2 = {}, TextView s3 = {}, TextView s4 = {}, TextView s5 = {}) {
        AppendErrorLine(text_, ++n_, s1, s2, s3, s4, s5);
    }
    // A value rule with the Cyrillic variant of its message: the variant says the value
    // is a Cyrillic letter where a Latin one is meant.
    void AddValue(TextView name, TextView value, TextView allowed) {
        Add(u"Значение '", name, u"', равное '", value,
            ContainsCyrillic(value) == 1
                ? Text(u"', недопустимо (использован символ кириллицы). Допустимы следующие "
                       u"значения: '") +
                      Text(allowed) + u"'"
                : Text(u"', недопустимо. Допустимы следующие значения: '") + Text(allowed) + u"'");
    }
    Text& text() { return text_; }

  private:
    int n_;
    Text text_;
};

}  // namespace

void CheckLeader(TextView record, int errNo, Text& out) {
    LeaderReport report(errNo);

    if (ReadDecimal(Piece(record, 0, 5)) != g_recordLength) {
        report.Add(u"Длина записи, указанная в маркере, не соответствует реальной длине записи");
    }

    const TextView status = PositionValue(record, 5);
    if (!InSet(status, u"ndc")) {
        report.AddValue(u"код статуса", status, u"ndc");
    }
    // The 801 fields are looked at only for a corrected record.
    if (status == u"c" && !HasAgency801(record)) {
        report.Add(u"При значении 'кода статуса', равном 'c'",
                   u", значение второго индикатора какого-либо из вхождений 801 поля должно "
                   u"быть равно '2'");
    }

    const TextView type = PositionValue(record, 6);
    if (!InSet(type, u"abcdefgijklmr")) {
        report.AddValue(u"тип записи", type, u"abcdefgijklmr");
    }

    // Level 9 (a serial of the own holdings) is admitted only in own holdings records.
    const TextView level = PositionValue(record, 7);
    if (!InSet(level, u"aimsc9") || (level == u"9" && g_ownHoldingsRecord != 1)) {
        report.AddValue(u"библиографического уровня", level, u"amsc(9-для ЗВЖ)");
    }

    const TextView hierarchy = PositionValue(record, 8);
    if (!InSet(hierarchy, u" 012")) {
        report.Add(u"Значение 'кода иерархического уровня', равное '", hierarchy,
                   u"', недопустимо. Допустимы следующие значения: ' 012'");
    }

    const TextView control = PositionValue(record, 9);
    if (!InSet(control, u" am")) {
        report.Add(u"Значение 'тип контроля', равное '", control,
                   u"', недопустимо. Допустимы следующие значения: ' am'");
    }

    const TextView lengths = Piece(record, 10, 2);
    if (lengths != u"22") {
        report.Add(u"Позиции 10-11 содержат недопустимые символы '", lengths,
                   u"'. Допустимы следующие значения: '22'");
    }

    const TextView baseAddress = Piece(record, 12, 5);
    // The record's parse knows where the directory ends; a terminator inside the leader
    // it does not count, so the record is searched then.
    const ParsedRecord* parsed = ScopedParseOf(record);
    const size_t firstEnd = parsed != nullptr && parsed->terminatorIndex() >= 0
                                ? static_cast<size_t>(parsed->terminatorIndex())
                                : record.find(kFieldTerminator);
    const int computedBase = firstEnd == TextView::npos ? 0 : static_cast<int>(firstEnd) + 1;
    if (ReadDecimal(baseAddress) != computedBase) {
        report.Add(
            u"Значение базового адреса не совпадает с начальной позицией первого поля "
            u"данных относительно начала записи: ",
            baseAddress, u" и ", Decimal(computedBase), u" соответственно");
    }

    const TextView encodingLevel = PositionValue(record, 17);
    if (!InSet(encodingLevel, u" 123")) {
        report.Add(u"Значение 'уровня кодирования', равное '", encodingLevel,
                   u"', недопустимо. Допустимы следующие значения: ' 123'");
    }

    const TextView form = PositionValue(record, 18);
    if (!InSet(form, u" inx")) {
        report.Add(u"Значение 'форма каталогизационного описания', равное '", form,
                   u"', недопустимо. Допустимы следующие значения: ' i'");
    }

    const TextView position19 = PositionValue(record, 19);
    if (!InSet(position19, u" ")) {
        report.Add(u"Значение маркера в позиции 19, равное '", position19,
                   u"', недопустимо. Допустимы следующие значения: ' ' (пробел)");
    }

    const TextView entryMap = Piece(record, 20, 4);
    if (entryMap != u"450 ") {
        report.Add(u"Позиции 20-23 маркера - план справочника - содержат недопустимые символы '",
                   entryMap, u". Допустимы следующие значения: '450 '");
    }

    out.swap(report.text());
}

}  // namespace vorlane
