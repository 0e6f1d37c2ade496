#include "checks/coded_rules.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "record/record_text.h"
#include "record/subfields.h"
#include "record/text_lines.h"
#include "sys/clock.h"
#include "sys/simd.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

constexpr TextView kCyrillicNote = u" (использован символ кириллицы)";
constexpr TextView kRefusedWord = u"недопустим";  // followed by "о" or "ы"

bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Whether the own-holdings literal takes the place of the literal, as ChooseLiteral says.
bool UsesOwn(TextView own) {
    return g_ownHoldingsRecord == 1 && !own.empty();
}

// The rules' verdicts without their messages, for the walk over a table: nearly every
// value passes, and the message is made apart (RefusePosition, RefusePair).
bool PositionAdmitted(const PositionRule& rule, TextView shown) {
    const bool own = UsesOwn(rule.own);
    return (own ? rule.ownSet : rule.literalSet).Admits(own ? rule.own : rule.literal, shown);
}

bool PairAdmitted(const PairRule& rule, TextView shown) {
    return IsPairAdmitted(UsesOwn(rule.own) ? rule.own : rule.pairs, shown);
}

[[gnu::noinline]] void RefusePosition(const PositionRule& rule, TextView shown,
                                      CheckReportBuilder& report) {
    report.AddKept(rule.head, shown,
                   ChooseTail(rule.tail, rule.cyrillic, shown, rule.cyrillicTail));
}

[[gnu::noinline]] void RefusePair(const PairRule& rule, TextView shown,
                                  CheckReportBuilder& report) {
    report.AddKept(rule.head, shown, ChooseTail(rule.tail, rule.cyrillic, shown));
}

// ApplyPositionRule and ApplyPairRule, the verdict at hand.
[[gnu::always_inline]] inline bool ApplyPosition(const PositionRule& rule, TextView shown,
                                                 CheckReportBuilder& report) {
    if (PositionAdmitted(rule, shown)) {
        return true;
    }
    RefusePosition(rule, shown, report);
    return false;
}

[[gnu::always_inline]] inline bool ApplyPair(const PairRule& rule, TextView shown,
                                             CheckReportBuilder& report) {
    if (PairAdmitted(rule, shown)) {
        return true;
    }
    RefusePair(rule, shown, report);
    return false;
}

void AppendJoined(Text& list, TextView item) {
    if (!list.empty()) {
        list += u", "sv;
    }
    list += item;
}

// Whether pos is a position of the value: past its end a position has the empty value.
bool Inside(TextView value, int pos) {
    return pos >= 0 && static_cast<size_t>(pos) < value.size();
}

// Whether a literal admits the value of position pos, read as one character: the empty
// value of a position past the end is always admitted, as by LiteralSet::Admits.
bool AdmitsAt(const LiteralSet& set, TextView literal, TextView value, int pos) {
    return !Inside(value, pos) || set.AdmitsChar(literal, value[static_cast<size_t>(pos)]);
}

struct RuleApplier {
    RuleApplier(TextView value, CheckReportBuilder& report) : value(value), report(report) {}

    TextView value;
    CheckReportBuilder& report;
    // g_ownHoldingsRecord as the rules read it, which no rule changes.
    bool ownHoldings = g_ownHoldingsRecord == 1;

    // UsesOwn for the record under check.
    bool Own(TextView own) const { return ownHoldings && !own.empty(); }

    // ApplyPair on the pair at pos.
    bool ApplyPairAt(const PairRule& rule, int pos) const {
        const TextView shown = StretchValue(value, pos, 2);
        if (IsPairAdmitted(Own(rule.own) ? rule.own : rule.pairs, shown)) {
            return true;
        }
        RefusePair(rule, shown, report);
        return false;
    }

    // ApplyPosition on the value of the rule's position, which is only cut out of the
    // value for the message of a refusal.
    bool ApplyPositionAt(const PositionRule& rule) const {
        const bool own = Own(rule.own);
        if (AdmitsAt(own ? rule.ownSet : rule.literalSet, own ? rule.own : rule.literal, value,
                     rule.pos)) {
            return true;
        }
        RefusePosition(rule, PositionValue(value, rule.pos), report);
        return false;
    }

    void operator()(const PositionRule& rule) const { ApplyPositionAt(rule); }

    void operator()(const GroupRule& rule) const {
        const bool own = Own(rule.own);
        const TextView literal = own ? rule.own : rule.literal;
        const LiteralSet& set = own ? rule.ownSet : rule.literalSet;
        // Most groups admit every position: the list of refusals is only made for one
        // that does not.
        int pos = rule.first;
        while (pos <= rule.last && AdmitsAt(set, literal, value, pos)) {
            ++pos;
        }
        if (pos > rule.last) {
            return;
        }
        Text refused;
        for (; pos <= rule.last; ++pos) {
            const TextView v = PositionValue(value, pos);
            if (!set.Admits(literal, v)) {
                AppendJoined(refused, v);
            }
        }
        report.AddKept(rule.head, refused, ChooseTail(rule.tail, rule.cyrillic, refused));
    }

    void operator()(const FillDependency& rule) const {
        const int first = rule.dependents.first;
        const int last = rule.dependents.last;
        if (IsFillAt(value, rule.head.pos)) {
            if (!AllFill(first, last)) {
                report.AddKept(rule.fillRequired);
            }
            return;
        }
        const bool headAdmitted = ApplyPositionAt(rule.head);
        if (headAdmitted && AnyFill(first, last)) {
            report.AddKept(rule.fillForbidden);
        }
        (*this)(rule.dependents);
    }

    void operator()(const PairRule& rule) const { ApplyPairAt(rule, rule.pos); }

    void operator()(const PairGroupRule& rule) const {
        const TextView pairs = ChooseLiteral(rule.pairs, rule.own);
        Text refused;
        bool any = false;
        for (int pos = rule.first; pos < rule.last; pos += 2) {
            const TextView v = StretchValue(value, pos, 2);
            if (!IsPairAdmitted(pairs, v)) {
                AppendJoined(refused, v);
                any = true;
            }
        }
        if (any) {
            report.AddKept(rule.head, refused, ChooseTail(rule.tail, rule.cyrillic, refused));
        }
    }

    void operator()(const PairHeadDependency& rule) const {
        const int head = rule.head.pos;
        if (IsFillAt(value, head)) {
            if (!AllFill(head + 1, rule.lastDependent)) {
                report.AddKept(rule.fillRequired);
            }
            return;
        }
        const bool headAdmitted = ApplyPairAt(rule.head, head);
        if (headAdmitted && AnyFill(head + 1, rule.lastDependent)) {
            report.AddKept(rule.fillForbidden);
        }
        (*this)(rule.dependents);
    }

    void operator()(const StretchRule& rule) const {
        const TextView v = StretchValue(value, rule.first, rule.last - rule.first + 1);
        bool admitted = false;
        for (TextView exact : rule.exact) {
            admitted = admitted || (!exact.empty() && v == exact);
        }
        if (!admitted && rule.numbers == StretchNumbers::kAllDigits) {
            admitted = !v.empty();
            for (char16_t c : v) {
                admitted = admitted && IsDecimalDigit(c);
            }
        }
        if (!admitted && rule.numbers == StretchNumbers::kInRange) {
            const int number = ReadDecimal(v);
            admitted = number >= rule.min && number <= rule.max;
        }
        if (admitted) {
            return;
        }
        if (!rule.plainMessage.empty()) {
            report.AddKept(rule.plainMessage);
        } else {
            report.AddKept(rule.head, v, rule.tail);
        }
    }

    void operator()(const DigitRunRule& rule) const {
        for (int pos = rule.first; pos <= rule.last; ++pos) {
            const TextView v = PositionValue(value, pos);
            if (!v.empty() && IsDecimalDigit(v[0])) {
                continue;
            }
            if (v.empty() || FindSubstring(rule.stopChars, v) < 0) {
                report.AddKept(rule.head, v, rule.tail);
            }
            return;
        }
    }

    bool AllFill(int first, int last) const {
        for (int pos = first; pos <= last; ++pos) {
            if (!IsFillAt(value, pos)) {
                return false;
            }
        }
        return true;
    }

    bool AnyFill(int first, int last) const {
        for (int pos = first; pos <= last; ++pos) {
            if (IsFillAt(value, pos)) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

bool IsAdmitted(TextView literal, TextView value) {
    return FindSubstring(literal, value) != -1;
}

bool IsPairAdmitted(TextView pairs, TextView value) {
    // FindCodePair, the list's codes taken by the blocks of the facade.
    return value.size() == 2 && sys::simd::HoldsPairAtEvenPlace(pairs, value[0], value[1]);
}

TextView ChooseLiteral(TextView literal, TextView own) {
    return (g_ownHoldingsRecord == 1 && !own.empty()) ? own : literal;
}

Text WithCyrillicNote(TextView tail) {
    Text result(tail);
    const size_t at = tail.find(kRefusedWord);
    if (at != TextView::npos && at + kRefusedWord.size() < tail.size()) {
        result.insert(at + kRefusedWord.size() + 1, kCyrillicNote);
    }
    return result;
}

ChosenTail ChooseTail(TextView tail, bool cyrillic, TextView shown, TextView cyrillicTail) {
    if (!cyrillic || ContainsCyrillic(shown) == 0) {
        return ChosenTail(tail);
    }
    return cyrillicTail.empty() ? ChosenTail(WithCyrillicNote(tail)) : ChosenTail(cyrillicTail);
}

TextView PositionValue(TextView value, int pos) {
    return StretchValue(value, pos, 1);
}

TextView StretchValue(TextView value, int first, int count) {
    // As Mid does: nothing at all when the stretch is not wholly inside the value.
    if (first < 0 || count < 0 || static_cast<size_t>(first) + count > value.size()) {
        return {};
    }
    return value.substr(first, count);
}

bool IsFillAt(TextView value, int pos) {
    return pos >= 0 && static_cast<size_t>(pos) < value.size() && value[pos] == kFillChar;
}

bool ApplyPositionRule(const PositionRule& rule, TextView shown, CheckReportBuilder& report) {
    return ApplyPosition(rule, shown, report);
}

bool ApplyPairRule(const PairRule& rule, TextView shown, CheckReportBuilder& report) {
    return ApplyPair(rule, shown, report);
}

namespace {
// std::visit by a test of the alternative, the most common first: the applier's calls
// are then made in place rather than through a table of functions.
[[gnu::always_inline]] inline void ApplyWith(const RuleApplier& apply, const CodedRule& rule) {
    if (const auto* position = std::get_if<PositionRule>(&rule)) {
        apply(*position);
    } else if (const auto* pair = std::get_if<PairRule>(&rule)) {
        apply(*pair);
    } else if (const auto* group = std::get_if<GroupRule>(&rule)) {
        apply(*group);
    } else if (const auto* fill = std::get_if<FillDependency>(&rule)) {
        apply(*fill);
    } else {
        std::visit(apply, rule);
    }
}
}  // namespace

void ApplyRule(const CodedRule& rule, TextView value, CheckReportBuilder& report) {
    ApplyWith(RuleApplier{value, report}, rule);
}

void ApplyRules(std::span<const CodedRule> rules, TextView value, CheckReportBuilder& report) {
    const RuleApplier apply{value, report};
    for (const CodedRule& rule : rules) {
        ApplyWith(apply, rule);
    }
}

void AddLengthMessage(CheckReportBuilder& report, char16_t code, int length) {
    // The number's digits written out in place, the line made of the pieces as they are.
    char16_t digits[12];
    size_t count = 0;
    for (unsigned value = length < 0 ? 0U - static_cast<unsigned>(length)
                                     : static_cast<unsigned>(length);
         count == 0 || value != 0; value /= 10) {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
    }
    if (length < 0) {
        digits[count++] = u'-';
    }
    std::reverse(digits, digits + count);
    report.Add(u"Длина подполя '$"sv, TextView(&code, 1), u"' должна быть равна "sv,
               TextView(digits, count), u" байтам"sv);
}

void AddFillOnlyMessage(CheckReportBuilder& report, char16_t code) {
    report.Add(u"Подполе '$"sv, TextView(&code, 1),
               u"' не должно быть заполнено только символами-заполнителями"sv);
}

bool IsAllFill(TextView value, int length) {
    return static_cast<int>(value.size()) == length &&
           value.find_first_not_of(kFillChar) == TextView::npos;
}

void CheckCodedSubfield(const CodedSubfield& subfield, TextView fieldData,
                        CheckReportBuilder& report) {
    CheckCodedValue(subfield, SubfieldOf(TextView(&subfield.code, 1), fieldData), report);
}

void CheckCodedValue(const CodedSubfield& subfield, TextView value, CheckReportBuilder& report) {
    if (value.empty() && !subfield.examineWhenEmpty) {
        return;
    }
    if (subfield.length > 0 && static_cast<int>(value.size()) != subfield.length) {
        AddLengthMessage(report, subfield.code, subfield.length);
    }
    if (subfield.fillOnlyMessage && subfield.length > 0 && IsAllFill(value, subfield.length)) {
        AddFillOnlyMessage(report, subfield.code);
    }
    ApplyRules(subfield.rules, value, report);
}

void AppendQuoted(Text& list, TextView item) {
    if (!list.empty()) {
        list += u", "sv;
    }
    list += u'\'';
    list += item;
    list += u'\'';
}

void CheckLengthClasses(std::span<const LengthClass> classes, TextView fieldData,
                        CheckReportBuilder& report) {
    std::vector<Text> lists(classes.size());
    ForEachSubfieldStep(fieldData, [&](TextView code, TextView value) {
        if (code.size() != 1) {
            return;
        }
        for (size_t k = 0; k < classes.size(); ++k) {
            const LengthClass& lengthClass = classes[k];
            if (lengthClass.codes.find(code[0]) == TextView::npos) {
                continue;
            }
            const int length = static_cast<int>(value.size());
            if (length < lengthClass.minLength || length > lengthClass.maxLength) {
                AppendQuoted(lists[k], code);
            }
        }
    });
    for (size_t k = 0; k < classes.size(); ++k) {
        if (!lists[k].empty()) {
            report.Add(u"Длина подполей "sv, lists[k], classes[k].ending);
        }
    }
}

int UtcYearAt(std::int64_t secondsSinceEpoch) {
    // The civil calendar's year of the day: a few integer operations, nothing kept.
    using namespace std::chrono;
    const sys_seconds now{seconds{secondsSinceEpoch}};
    return static_cast<int>(year_month_day(floor<days>(now)).year());
}

int SystemClockUtcYear() {
    // The system clock counts from the epoch in UTC. A check asks for the year several
    // times a record: the clock's coarse reading serves, which costs a memory read.
    return UtcYearAt(sys::CoarseUtcSeconds());
}

CurrentYearSource g_currentYearSource = &SystemClockUtcYear;

int CurrentUtcYear() {
    return g_currentYearSource != nullptr ? g_currentYearSource() : SystemClockUtcYear();
}

std::vector<CodedSubfieldTable> CodedSubfieldTables() {
    std::vector<CodedSubfieldTable> all;
    for (auto* part :
         {&CodedSubfieldTables115To116, &CodedSubfieldTables117To120, &CodedSubfieldTables121To122,
          &CodedSubfieldTables124To125, &CodedSubfieldTables126To130, &CodedSubfieldTables135To139,
          &CodedSubfieldTables140, &CodedSubfieldTables141, &CodedSubfieldTables181To801}) {
        const std::vector<CodedSubfieldTable> tables = part();
        all.insert(all.end(), tables.begin(), tables.end());
    }
    return all;
}

}  // namespace vorlane
