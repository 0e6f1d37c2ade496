#include "checks/field_structure.h"

#include <array>
#include <cstdint>
#include <memory>

#include "checks/check_marks.h"
#include "checks/check_state.h"
#include "checks/coded_rules.h"
#include "record/error_line.h"
#include "record/subfields.h"
#include "record/text_lines.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

constexpr bool IsLatinLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The numeric identifiers that belong at the start of a field ($3, $6, $7) and at its
// end ($2, $4, $5).
constexpr bool InStartGroup(char16_t c) {
    return c == u'3' || c == u'6' || c == u'7';
}
constexpr bool InEndGroup(char16_t c) {
    return c == u'2' || c == u'4' || c == u'5';
}

bool Has(TextView set, char16_t c) {
    return set.find(c) != TextView::npos;
}

int Occurrences(TextView codes, char16_t c) {
    int count = 0;
    for (char16_t x : codes) {
        count += x == c ? 1 : 0;
    }
    return count;
}

// The numeric identifiers of one group as the walk meets them: whether there was any,
// and whether one stood after a greater one.
struct NumericGroup {
    bool empty = true;
    bool descending = false;
    char16_t last = 0;

    void Add(char16_t c) {
        descending = descending || (!empty && c < last);
        last = c;
        empty = false;
    }
};

// How often each subfield code stands in a field, up to "more than once": codes below
// 128 as two sets of bits, the others listed in order in a text of its own (made only
// when the field has such a code, which a sound field never has).
class CodeCounts {
  public:
    void Add(char16_t c) {
        if (c < 128) {
            const std::uint64_t bit = std::uint64_t{1} << (c & 63);
            std::uint64_t& once = once_[c >> 6];
            twice_[c >> 6] |= once & bit;
            once |= bit;
        } else {
            if (wide_ == nullptr) {
                wide_ = std::make_unique<Text>();
            }
            *wide_ += c;
        }
    }
    // 0, 1, or 2 for a code met more than once.
    int Count(char16_t c) const {
        if (c < 128) {
            const std::uint64_t bit = std::uint64_t{1} << (c & 63);
            return (twice_[c >> 6] & bit) != 0 ? 2 : ((once_[c >> 6] & bit) != 0 ? 1 : 0);
        }
        const int count = wide_ == nullptr ? 0 : Occurrences(*wide_, c);
        return count > 2 ? 2 : count;
    }
    const std::array<std::uint64_t, 2>& Seen() const { return once_; }
    const std::array<std::uint64_t, 2>& Repeated() const { return twice_; }
    bool HasWide() const { return wide_ != nullptr; }
    // The codes from 128 on, in order.
    TextView Wide() const { return wide_ == nullptr ? TextView() : TextView(*wide_); }

  private:
    std::array<std::uint64_t, 2> once_{};
    std::array<std::uint64_t, 2> twice_{};
    std::unique_ptr<Text> wide_;
};

// What a code below 128 has a part in: the letters in the order of the letter
// subfields, the digits 2 to 9 in the links and the groups.
enum class CodeRole : std::uint8_t { None, Letter, StartGroup, EndGroup, OtherDigit };
constexpr std::array<CodeRole, 128> kCodeRoles = [] {
    std::array<CodeRole, 128> roles{};
    for (char16_t c = 0; c < 128; ++c) {
        if (IsLatinLetter(c)) {
            roles[c] = CodeRole::Letter;
        } else if (InStartGroup(c)) {
            roles[c] = CodeRole::StartGroup;
        } else if (InEndGroup(c)) {
            roles[c] = CodeRole::EndGroup;
        } else if (c >= u'2' && c <= u'9') {
            roles[c] = CodeRole::OtherDigit;
        }
    }
    return roles;
}();

// What the structure check reads of a field's subfields, taken in one walk: their codes,
// the places (counted from 1 in the order of the subfields) of the letter subfields and
// of the numeric groups, whether any value is empty and whether any is a link subfield.
struct SubfieldSummary {
    CodeCounts codes;
    NumericGroup startGroup;
    NumericGroup endGroup;
    int place = 0;
    int firstLetterPlace = 0;  // 0: no letter subfield
    int lastLetterPlace = 0;
    int lastStartPlace = 0;  // the place of the last start-group subfield
    int firstEndPlace = 0;   // the place of the first end-group subfield
    bool sawEmpty = false;
    bool hasLinks = false;  // a $6, or a $9 whose value begins with "z"

    // The next subfield: its code, whether its value is empty, whether it begins with "z".
    // Taken for every subfield of every field: kept in the walk's loop.
    [[gnu::always_inline]] inline void Take(char16_t c, bool emptyValue, bool startsWithZ) {
        ++place;
        codes.Add(c);
        sawEmpty = sawEmpty || emptyValue;
        const CodeRole role = c < 128 ? kCodeRoles[c] : CodeRole::None;
        if (role == CodeRole::None) {
            return;
        }
        if (role == CodeRole::Letter) {
            if (firstLetterPlace == 0) {
                firstLetterPlace = place;
            }
            lastLetterPlace = place;
            return;
        }
        hasLinks = hasLinks || c == u'6' || (c == u'9' && startsWithZ);
        if (role == CodeRole::StartGroup) {
            startGroup.Add(c);
            lastStartPlace = place;
        } else if (role == CodeRole::EndGroup) {
            endGroup.Add(c);
            if (firstEndPlace == 0) {
                firstEndPlace = place;
            }
        }
    }
};

// The character at a 0-based position; 0 outside the text.
char16_t At(TextView text, size_t pos) {
    return pos < text.size() ? text[pos] : char16_t{0};
}

// The codes of the field's subfields that the test picks, in their order (a code as
// often as it stands): the list a finding quotes.
template <typename Subfields, typename Test>
Text CodesWhere(Subfields subfields, Test test) {
    Text picked;
    for (const auto& [code, value] : subfields) {
        if (test(code, value)) {
            picked += code;
        }
    }
    return picked;
}

// Messages of the link subfield checks, written for $6; the $9 check names its own
// subfield in the same places.
Text LinkMessage(char16_t code, TextView message6) {
    Text text(message6);
    if (code == u'6') {
        return text;
    }
    const Text from = u"'$6'";
    const Text to = Text(u"'$"sv) + code + u"'";
    for (size_t at = text.find(from); at != Text::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

void CheckLinkSubfield(char16_t code, TextView kinds, TextView record, int errNo, int& errNoOut,
                       TextView tag, int occurrence, TextView value, Text& out) {
    Text report;
    int n = errNo;
    const auto add = [&](TextView s1, TextView s2 = {}, TextView s3 = {}, TextView s4 = {},
                         TextView s5 = {}) {
        AppendErrorLine(report, ++n, LinkMessage(code, s1), s2, LinkMessage(code, s3), s4, s5);
    };
    if (value.empty()) {
        errNoOut = errNo;
        out.clear();
        return;
    }
    if (value.size() != 3 && value.size() != 6) {
        add(u"Длина подполя '$6' должна быть равна 3 или 6 байтам"sv);
    }
    const Text kind(1, value[0]);
    if (!Has(kinds, value[0])) {
        const Text allowed = Text(u"Допустимы следующие значения: '"sv) + Text(kinds) + u"'";
        if (ContainsCyrillic(kind) == 1) {
            add(u"Значение кода '"sv, kind,
                u"' в поз.0 подполя '$6' недопустимо (использован символ кириллицы). "sv, allowed);
        } else {
            add(u"Значение кода '"sv, kind, u"' в поз.0 подполя '$6' недопустимо. "sv, allowed);
        }
    }
    if (value.size() < 3 || !IsDigit(value[1]) || !IsDigit(value[2])) {
        add(u"Поз.1-2 подполя '$6' должны быть заполнены цифрами"sv);
    }

    // Views of the value and of the record's fields: only looked at.
    const TextView linkNumber = StretchValue(value, 1, 2);
    const TextView linkedTag = StretchValue(value, 3, 3);
    const TextView codeText(&code, 1);
    bool anyField = false;
    bool anyLink = false;
    bool matched = false;
    if (!linkedTag.empty() && linkedTag != tag) {
        // The linked field must link back to this one: same link number, this field's tag.
        for (int k = 1; !matched; ++k) {
            const TextView field = FieldOf(linkedTag, record, k);
            if (field.empty()) {
                break;
            }
            anyField = true;
            const TextView back = SubfieldOf(codeText, field);
            if (!back.empty()) {
                anyLink = true;
                matched = StretchValue(back, 1, 2) == linkNumber && StretchValue(back, 3, 3) == tag;
            }
        }
        if (!anyField) {
            add(u"Отсутствует поле, указанное в ссылке подполя '$6'"sv);
        } else if (!anyLink) {
            add(u"В поле, указанном в ссылке подполя '$6', отсутствует подполе '$6'"sv);
        } else if (!matched) {
            add(u"В поле, указанном в ссылке подполя '$6' текущего поля, неправильно указана "
                u"обратная ссылка в подполе '$6'(должен быть тот же код связи и тег текущего "
                u"поля)"sv);
        }
    } else {
        // A link among fields of one tag: another of them must carry the same link number.
        for (int k = 1; !matched; ++k) {
            const TextView field = FieldOf(tag, record, k);
            if (field.empty()) {
                break;
            }
            if (k == occurrence) {
                continue;
            }
            anyField = true;
            const TextView back = SubfieldOf(codeText, field);
            if (!back.empty()) {
                anyLink = true;
                matched = StretchValue(back, 1, 2) == linkNumber;
            }
        }
        if (!anyField) {
            add(u"Отсутствует поле с одноименным тегом (см. подполе '$6')"sv);
        } else if (!anyLink) {
            add(u"В поле с одноименным тегом,  отсутствует подполе '$6'"sv);
        } else if (!matched) {
            add(u"Не найдено поле с одноименным тегом с правильной обратной ссылкой в подполе "
                u"'$6'(с тем же кодом связи)"sv);
        }
    }
    errNoOut = n;
    out.swap(report);
}

}  // namespace

void CheckLinkSubfield6(TextView record, int errNo, int& errNoOut, TextView tag, int occurrence,
                        TextView value, Text& out) {
    CheckLinkSubfield(u'6', u"abz"sv, record, errNo, errNoOut, tag, occurrence, value, out);
}

void CheckLinkSubfield9(TextView record, int errNo, int& errNoOut, TextView tag, int occurrence,
                        TextView value, Text& out) {
    CheckLinkSubfield(u'9', u"az"sv, record, errNo, errNoOut, tag, occurrence, value, out);
}

void CheckFieldStructure(TextView record, TextView fieldText, TextView tag, int occurrence,
                         int errNo, int& errNoOut, TextView ind1Values, TextView ind2Values,
                         TextView allowedSubfields, TextView mandatorySubfields,
                         TextView nonRepeatableSubfields, Text& out, int recordNumber,
                         int countFlag, int markFlag) {
    const SubfieldRules rules(ind1Values, ind2Values, allowedSubfields, mandatorySubfields,
                              nonRepeatableSubfields);
    CheckFieldStructure(record, fieldText, tag, occurrence, errNo, errNoOut, rules, out,
                        recordNumber, countFlag, markFlag);
}

namespace field_structure_detail {

// Whether the numeric identifiers of a field with markers stand out of order, read as
// the full check's walk reads them (the caller has seen that no marker follows a marker
// at once and none ends the field).
bool GroupsOutOfOrder(TextView text, const FieldView& field) {
    bool anyLetter = false;
    bool endSeen = false;
    bool lastIsStart = false;  // of the letters and the start group, the last is a start one
    bool endBeforeLetters = false;
    bool descending = false;
    char16_t lastStart = 0;
    char16_t lastEnd = 0;
    const int count = field.MarkerCount();
    for (int k = 0; k < count; ++k) {
        const char16_t c = text[static_cast<size_t>(field.Marker(k)) + 1];
        switch (kCodeRoles[c]) {
            case CodeRole::Letter:
                endBeforeLetters = endBeforeLetters || (endSeen && !anyLetter);
                anyLetter = true;
                lastIsStart = false;
                break;
            case CodeRole::StartGroup:
                descending = descending || c < lastStart;
                lastStart = c;
                lastIsStart = true;
                break;
            case CodeRole::EndGroup:
                descending = descending || c < lastEnd;
                lastEnd = c;
                endSeen = true;
                break;
            default:
                break;
        }
    }
    return lastIsStart || endBeforeLetters || descending;
}

// Whether a $9 of the field begins with "z" (a link subfield), under the same terms.
bool HasZLinkNine(TextView text, const FieldView& field) {
    const int count = field.MarkerCount();
    for (int k = 0; k < count; ++k) {
        const size_t mark = static_cast<size_t>(field.Marker(k));
        const size_t end = k + 1 < count ? static_cast<size_t>(field.Marker(k + 1)) : text.size();
        if (text[mark + 1] == u'9' && end > mark + 2 && text[mark + 2] == u'z') {
            return true;
        }
    }
    return false;
}

bool NoLinksAndInOrder(TextView tag, TextView text, const FieldView& field, std::uint64_t seenLow) {
    // The link subfields: a $6, or a $9 that begins with "z".
    if (((seenLow & LowBit(u'6')) != 0 ||
         ((seenLow & LowBit(u'9')) != 0 && HasZLinkNine(text, field))) &&
        CheckKindOn(CheckKind::LinkSubfields)) {
        return false;
    }
    // Link fields carry their embedded fields in $1 and have no order of their own.
    return !((seenLow & kGroupCodes) != 0 && CheckKindOn(CheckKind::SubfieldOrder) &&
             !(!tag.empty() && tag[0] == u'4') &&
             !(tag.size() == 3 && tag[0] == u'6' && tag[1] == u'0' && tag[2] == u'4') &&
             GroupsOutOfOrder(text, field));
}

}  // namespace field_structure_detail

void CheckFieldStructureInFull(TextView record, TextView fieldText, TextView tag, int occurrence,
                               int errNo, int& errNoOut, const SubfieldRules& rules, Text& out,
                               int recordNumber, int countFlag, int markFlag,
                               const FieldView* field) {
    // The report is written in place: no caller's field text lies in its output.
    Text& report = out;
    report.clear();
    int n = errNo;
    // A finding is marked and counted under its kind as it is written.
    const auto finding = [&](CheckKind kind, TextView s1, TextView s2 = {}, TextView s3 = {},
                             TextView s4 = {}, TextView s5 = {}) {
        AppendErrorLine(report, ++n, s1, s2, s3, s4, s5);
        MarkFaultyRecord(markFlag, record, tag, recordNumber);
        CountFaultyRecord(countFlag, kind);
    };
    // A finding of fixed texts, whose composed line the run keeps.
    const auto fixedFinding = [&](CheckKind kind, TextView s1, TextView s2 = {}) {
        g_checkState.caches.errorLines.AppendFixed(report, ++n, s1, s2);
        MarkFaultyRecord(markFlag, record, tag, recordNumber);
        CountFaultyRecord(countFlag, kind);
    };

    if (CheckKindOn(CheckKind::Indicators)) {
        // The parse knows where the first marker is.
        const size_t firstMarker =
            field == nullptr ? fieldText.find(kSubfieldMarker)
                             : (field->MarkerCount() > 0 ? static_cast<size_t>(field->Marker(0))
                                                         : TextView::npos);
        if (firstMarker != 2) {
            fixedFinding(CheckKind::Indicators,
                         u"Две позиции до первого разделителя подполя должны быть отведены под "
                         u"индикаторы"sv);
        }
        const char16_t ind1 = At(fieldText, 0);
        if (!rules.ind1Values.empty() && ind1 != 0 && !rules.ind1.Has(ind1)) {
            finding(CheckKind::Indicators, u"Первый индикатор должен иметь значения '"sv,
                    rules.ind1Values, u"'"sv);
        }
        const char16_t ind2 = At(fieldText, 1);
        if (!rules.ind2Values.empty() && ind2 != 0 && !rules.ind2.Has(ind2)) {
            finding(CheckKind::Indicators, u"Второй индикатор должен иметь значения '"sv,
                    rules.ind2Values, u"'"sv);
        }
    }

    // The walks over the subfields read the markers the parse found, when it is given.
    const auto withSubfields = [&](auto&& walk) {
        return field != nullptr ? walk(SubfieldsOf(*field)) : walk(SubfieldsOf(fieldText));
    };
    // The walk over the subfields: what the later parts read of them, in one pass.
    const bool checkLinks = CheckKindOn(CheckKind::LinkSubfields);
    SubfieldSummary sum;
    withSubfields([&](auto subfields) {
        for (const auto& [code, value] : subfields) {
            sum.Take(code, value.empty(), !value.empty() && value[0] == u'z');
        }
    });
    // The link subfields, checked in their order in a walk of their own: few fields have
    // them.
    if (checkLinks && sum.hasLinks) {
        withSubfields([&](auto subfields) {
            for (const auto& [c, value] : subfields) {
                if (c != u'6' && !(c == u'9' && !value.empty() && value[0] == u'z')) {
                    continue;
                }
                Text lines;
                int last = n;
                if (c == u'6') {
                    CheckLinkSubfield6(record, n, last, tag, occurrence, value, lines);
                } else {
                    CheckLinkSubfield9(record, n, last, tag, occurrence, value, lines);
                }
                if (!lines.empty()) {
                    if (!report.empty()) {
                        report += g_lineEndCr;
                        report += g_lineEndLf;
                    }
                    report += lines;
                    n = last;
                    MarkFaultyRecord(markFlag, record, tag, recordNumber);
                    CountFaultyRecord(countFlag, CheckKind::LinkSubfields);
                }
            }
        });
    }
    const CodeCounts& codes = sum.codes;
    const NumericGroup& startGroup = sum.startGroup;
    const NumericGroup& endGroup = sum.endGroup;
    const int firstLetterPlace = sum.firstLetterPlace;
    const int lastLetterPlace = sum.lastLetterPlace;
    const int lastStartPlace = sum.lastStartPlace;
    const int firstEndPlace = sum.firstEndPlace;
    const bool sawEmpty = sum.sawEmpty;
    const bool hasSubfields = sum.place > 0;
    // With no allowed codes given, neither the codes nor empty values are looked at.
    const bool checkAllowed = !rules.allowedSubfields.empty();
    const bool anyOutsideAllowed =
        checkAllowed && !rules.allowed.HasAll(codes.Seen(), codes.Wide());
    const bool anyEmpty = checkAllowed && sawEmpty;

    // Link fields carry their embedded fields in $1 and have no order of their own.
    const bool is604 = tag.size() == 3 && tag[0] == u'6' && tag[1] == u'0' && tag[2] == u'4';
    if (CheckKindOn(CheckKind::SubfieldOrder) && At(tag, 0) != u'4' && !is604) {
        // Without letter subfields every start-group subfield stands after the (missing)
        // last letter one, and no end-group subfield stands before the first.
        const bool startAfterLetters =
            !startGroup.empty && (lastLetterPlace == 0 || lastStartPlace > lastLetterPlace);
        const bool endBeforeLetters =
            !endGroup.empty && firstLetterPlace != 0 && firstEndPlace < firstLetterPlace;
        if (startAfterLetters || endBeforeLetters || startGroup.descending || endGroup.descending) {
            fixedFinding(CheckKind::SubfieldOrder,
                         u"Неправильное расположение подполей с цифровыми идентификаторами. "sv,
                         u"Должно быть: $3, $6, $7 - начало поля, $2, $4, $5 - конец поля"sv);
        }
    }

    if (CheckKindOn(CheckKind::SubfieldCodes) && anyOutsideAllowed) {
        finding(CheckKind::SubfieldCodes, u"Идентификатор подполя '"sv,
                withSubfields([&](auto subfields) {
                    return CodesWhere(subfields,
                                      [&](char16_t c, TextView) { return !rules.allowed.Has(c); });
                }),
                u"' недопустим для этого поля. Допустимы следующие идентификаторы: '"sv,
                rules.allowedSubfields, u"'"sv);
    }

    if (hasSubfields) {
        // Every mandatory code below 128 met, and no other: nothing is missing.
        if (CheckKindOn(CheckKind::MandatorySubfields) && !rules.mandatorySubfields.empty() &&
            !rules.mandatory.SubsetOf(codes.Seen())) {
            Text missing;
            for (char16_t c : rules.mandatorySubfields) {
                if (codes.Count(c) == 0) {
                    missing += c;
                }
            }
            if (!missing.empty()) {
                finding(CheckKind::MandatorySubfields,
                        u"В поле отсутствуют следующие обязательные подполя: '"sv, missing, u"'"sv);
            }
        }
        if (CheckKindOn(CheckKind::NonRepeatableSubfields) &&
            (rules.nonRepeatable.AnyOf(codes.Repeated()) ||
             (rules.nonRepeatable.HasWide() && codes.HasWide()))) {
            Text repeated;
            for (char16_t c : rules.nonRepeatableSubfields) {
                if (codes.Count(c) > 1) {
                    repeated += c;
                }
            }
            if (!repeated.empty()) {
                finding(CheckKind::NonRepeatableSubfields, u"Подполя '"sv, repeated, u"'"sv,
                        u" не должны повторяться"sv);
            }
        }
        if (CheckKindOn(CheckKind::EmptySubfields) && anyEmpty) {
            finding(CheckKind::EmptySubfields, u"Следующие подполя не содержат информации: '"sv,
                    withSubfields([](auto subfields) {
                        return CodesWhere(subfields,
                                          [](char16_t, TextView v) { return v.empty(); });
                    }),
                    u"'"sv);
        }
    } else {
        // Reported whatever the switches, and neither marked nor counted.
        AppendErrorLine(report, ++n, u"В поле отсутствуют подполя"sv);
    }

    errNoOut = n;
}

}  // namespace vorlane
