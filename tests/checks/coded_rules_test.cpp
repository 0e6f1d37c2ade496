#include "checks/coded_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

#include "check_test_support.h"
#include "checks/check_state.h"
#include "sys/clock.h"

// The rules below name only the members that differ from their defaults; GCC 12 takes that
// for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
namespace {

using testing::CheckTest;
using testing::Messages;
using Lines = std::vector<std::string>;

// The year of a time worked out afresh, as the clock's year was before it kept one.
int PlainUtcYear(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds at{std::chrono::seconds{seconds}};
    return static_cast<int>(year_month_day(floor<days>(at)).year());
}

// The kept year must be the time's own on either side of each New Year's midnight, in
// whatever order the times come (the clock moves on, or is set back), and far from now.
TEST(UtcYearAt, IsTheYearOfEveryTimeAroundNewYear) {
    using namespace std::chrono;
    const auto newYear = [](int y) {
        return duration_cast<std::chrono::seconds>(
                   sys_days(year{y} / January / 1).time_since_epoch())
            .count();
    };
    std::vector<std::int64_t> times;
    for (const int y : {1900, 1969, 1970, 1971, 2000, 2024, 2025, 2026, 2027, 2028, 2100, 9999}) {
        for (const std::int64_t offset : {-86400LL, -2LL, -1LL, 0LL, 1LL, 2LL, 86400LL}) {
            times.push_back(newYear(y) + offset);
        }
    }
    // Forward, backward, and to and fro across one midnight.
    std::vector<std::int64_t> order = times;
    order.insert(order.end(), times.rbegin(), times.rend());
    const std::int64_t midnight = newYear(2027);
    for (int k = 0; k < 6; ++k) {
        order.push_back(midnight - 1 + k % 2);
    }
    order.push_back(0);
    order.push_back(-1);
    for (const std::int64_t t : order) {
        EXPECT_EQ(UtcYearAt(t), PlainUtcYear(t)) << "at " << t;
    }
}

TEST(SystemClockUtcYear, IsTheYearOfTheClock) {
    const auto precise = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const std::int64_t before = precise();
    const std::int64_t coarse = sys::CoarseUtcSeconds();
    const int year = SystemClockUtcYear();
    const std::int64_t after = precise();
    // The coarse reading lags by a tick at most, never leads.
    EXPECT_GE(coarse, before - 1);
    EXPECT_LE(coarse, after);
    EXPECT_GE(year, PlainUtcYear(before - 1));
    EXPECT_LE(year, PlainUtcYear(after));
}

TEST(WithCyrillicNote, FollowsTheWordForRefused) {
    EXPECT_EQ(WithCyrillicNote(u"' в поз.4 недопустимо. Допустимы"),
              u"' в поз.4 недопустимо (использован символ кириллицы). Допустимы");
    EXPECT_EQ(WithCyrillicNote(u"' в поз.5-7 недопустимы. Допустимы"),
              u"' в поз.5-7 недопустимы (использован символ кириллицы). Допустимы");
    EXPECT_EQ(WithCyrillicNote(u"' в поз.0-1 подполя '$b' недопустимо при значении кода '"),
              u"' в поз.0-1 подполя '$b' недопустимо (использован символ кириллицы) при значении "
              u"кода '");
}

// A rule decides a position by the set of its literal; the set must answer for every
// character as the literal itself does, the empty value and a longer one included.
TEST(LiteralSet, AdmitsWhatTheLiteralAdmits) {
    const TextView literals[] = {
        u"",
        u"abcdekmu |",
        u"01|-",
        u"\u007f\u0000?@",
        u"аб|c",
        u"ёz",
        u"\u0080\u00ff",
        u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"};
    for (const TextView literal : literals) {
        const LiteralSet set = LiteralSet::Of(literal);
        for (char32_t c = 0; c < 0x500; ++c) {
            const char16_t value[] = {static_cast<char16_t>(c)};
            EXPECT_EQ(set.Admits(literal, TextView(value, 1)),
                      IsAdmitted(literal, TextView(value, 1)))
                << testing::U8(literal) << " U+" << std::hex << static_cast<int>(c);
        }
        EXPECT_TRUE(set.Admits(literal, u""));
        for (const TextView longer : {u"ab", u"01", u"|-", u"abc"}) {
            EXPECT_EQ(set.Admits(literal, longer), IsAdmitted(literal, longer))
                << testing::U8(literal);
        }
    }
    constexpr PositionRule kRule{.literal = u"ab", .own = u"ab-"};
    static_assert(kRule.literalSet.high ==
                  ((std::uint64_t{1} << ('a' - 64)) | (std::uint64_t{1} << ('b' - 64))));
    static_assert(kRule.ownSet.low == std::uint64_t{1} << '-');
}

// A pair list admits each of its codes wherever it stands, whatever the list's length (the
// codes are compared several at a time), and nothing else: no code across two codes, no
// odd character left at the end, no value of another length.
TEST(IsPairAdmitted, EveryCodeOfListsOfEveryLength) {
    for (int count = 0; count <= 24; ++count) {
        Text list;
        for (int k = 0; k < count; ++k) {
            list += static_cast<char16_t>(u'a' + k);
            list += static_cast<char16_t>(u'A' + k);
        }
        for (int k = 0; k < count; ++k) {
            const char16_t code[] = {static_cast<char16_t>(u'a' + k),
                                     static_cast<char16_t>(u'A' + k)};
            EXPECT_TRUE(IsPairAdmitted(list, TextView(code, 2))) << count << " " << k;
            const char16_t across[] = {static_cast<char16_t>(u'A' + k),
                                       static_cast<char16_t>(u'a' + k + 1)};
            EXPECT_FALSE(IsPairAdmitted(list, TextView(across, 2))) << count << " " << k;
        }
        EXPECT_FALSE(IsPairAdmitted(list, u"zZ"));
        EXPECT_FALSE(IsPairAdmitted(list + u"z", u"zZ"));
        EXPECT_FALSE(IsPairAdmitted(list, u"a"));
        EXPECT_FALSE(IsPairAdmitted(list, u""));
        EXPECT_TRUE(IsPairAdmitted(list + u"zZ", u"zZ"));
    }
}

class CodedRulesTest : public CheckTest {
  protected:
    Lines Apply(const CodedRule& rule, TextView value) {
        CheckReportBuilder report(0);
        ApplyRule(rule, value, report);
        int last = 0;
        Text out;
        report.Finish(last, out);
        return Messages(out);
    }
};

// The rules applied the plain way, as they are defined: a literal admits the values that
// occur in it (IsAdmitted), a pair list the codes it holds, each value cut out of the
// subfield as Mid cuts it. The applier of the checks must give the same report for every
// value of every rule table.
struct PlainApplier {
    TextView value;
    CheckReportBuilder& report;

    bool Position(const PositionRule& rule, TextView shown) const {
        if (IsAdmitted(ChooseLiteral(rule.literal, rule.own), shown)) {
            return true;
        }
        report.Add(rule.head, shown,
                   ChooseTail(rule.tail, rule.cyrillic, shown, rule.cyrillicTail));
        return false;
    }
    bool Pair(const PairRule& rule, TextView shown) const {
        if (IsPairAdmitted(ChooseLiteral(rule.pairs, rule.own), shown)) {
            return true;
        }
        report.Add(rule.head, shown, ChooseTail(rule.tail, rule.cyrillic, shown));
        return false;
    }
    // Whether every position of first..last holds '|', or some position does.
    bool AllFill(int first, int last) const {
        int filled = 0;
        for (int pos = first; pos <= last; ++pos) {
            filled += IsFillAt(value, pos) ? 1 : 0;
        }
        return filled == last - first + 1 || last < first;
    }
    bool AnyFill(int first, int last) const { return !NoFill(first, last); }
    bool NoFill(int first, int last) const {
        for (int pos = first; pos <= last; ++pos) {
            if (PositionValue(value, pos) == u"|") {
                return false;
            }
        }
        return true;
    }
    void operator()(const PositionRule& rule) const {
        Position(rule, PositionValue(value, rule.pos));
    }
    void operator()(const GroupRule& rule) const {
        const TextView literal = ChooseLiteral(rule.literal, rule.own);
        Text refused;
        for (int pos = rule.first; pos <= rule.last; ++pos) {
            const TextView v = PositionValue(value, pos);
            if (!IsAdmitted(literal, v)) {
                refused += refused.empty() ? u"" : u", ";
                refused += v;
            }
        }
        if (!refused.empty()) {
            report.Add(rule.head, refused, ChooseTail(rule.tail, rule.cyrillic, refused));
        }
    }
    void operator()(const FillDependency& rule) const {
        if (IsFillAt(value, rule.head.pos)) {
            if (!AllFill(rule.dependents.first, rule.dependents.last)) {
                report.Add(rule.fillRequired);
            }
            return;
        }
        if (Position(rule.head, PositionValue(value, rule.head.pos)) &&
            AnyFill(rule.dependents.first, rule.dependents.last)) {
            report.Add(rule.fillForbidden);
        }
        (*this)(rule.dependents);
    }
    void operator()(const PairRule& rule) const { Pair(rule, StretchValue(value, rule.pos, 2)); }
    // The pair groups have one way of being applied: the check's own.
    void operator()(const PairGroupRule& rule) const { ApplyRule(CodedRule(rule), value, report); }
    void operator()(const PairHeadDependency& rule) const {
        const int head = rule.head.pos;
        const bool filledHead = IsFillAt(value, head);
        if (filledHead && !AllFill(head + 1, rule.lastDependent)) {
            report.Add(rule.fillRequired);
        }
        if (!filledHead) {
            const bool admitted = Pair(rule.head, StretchValue(value, head, 2));
            if (admitted && AnyFill(head + 1, rule.lastDependent)) {
                report.Add(rule.fillForbidden);
            }
            (*this)(rule.dependents);
        }
    }
    // The stretch and digit-run rules have one way of being applied: the check's own.
    void operator()(const StretchRule& rule) const { ApplyRule(CodedRule(rule), value, report); }
    void operator()(const DigitRunRule& rule) const { ApplyRule(CodedRule(rule), value, report); }
};

// Values made from a rule table's own characters and the ones it refuses, of every length
// around the subfield's: each position drawn from the literals, '|', '-', a blank, a
// Cyrillic letter, a marker, a character above Latin-1, by a fixed sequence.
std::vector<Text> ValuesFor(const CodedSubfield& subfield, int count) {
    Text alphabet = u"|- #0123456789abcdefghijklmnopqrstuvwxyzXY\u0430\u0451\u001f\u00e9\u4e00";
    for (const CodedRule& rule : subfield.rules) {
        std::visit(
            [&](const auto& r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, PositionRule> || std::is_same_v<R, GroupRule>) {
                    alphabet += r.literal;
                    alphabet += r.own;
                } else if constexpr (std::is_same_v<R, PairRule> ||
                                     std::is_same_v<R, PairGroupRule>) {
                    alphabet += r.pairs;
                }
            },
            rule);
    }
    const int longest = subfield.length > 0 ? subfield.length : 40;
    std::vector<Text> values;
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245U + 12345U;
        return seed >> 8;
    };
    for (int k = 0; k < count; ++k) {
        // Most values of the subfield's length, the others shorter or longer.
        const int length = k % 4 == 0 ? static_cast<int>(next() % (longest + 3)) : longest;
        Text value;
        const char16_t fill = k % 7 == 0 ? u'|' : 0;
        for (int i = 0; i < length; ++i) {
            value += fill != 0 && next() % 3 != 0 ? fill : alphabet[next() % alphabet.size()];
        }
        values.push_back(value);
    }
    return values;
}

TEST_F(CodedRulesTest, TheRulesOfEveryTableReportAsTheirPlainReading) {
    for (const CodedSubfieldTable& table : CodedSubfieldTables()) {
        const CodedSubfield& subfield = *table.subfield;
        for (const Text& value : ValuesFor(subfield, 400)) {
            for (const int own : {0, 1}) {
                g_ownHoldingsRecord = own;
                CheckReportBuilder fast(3);
                ApplyRules(subfield.rules, value, fast);
                CheckReportBuilder plain(3);
                const PlainApplier apply{value, plain};
                for (const CodedRule& rule : subfield.rules) {
                    std::visit(apply, rule);
                }
                ASSERT_EQ(testing::U8(fast.Lines()), testing::U8(plain.Lines()))
                    << testing::U8(table.tag) << " $" << static_cast<char>(subfield.code) << " own "
                    << own << " value '" << testing::U8(value) << "'";
                ASSERT_EQ(fast.Number(), plain.Number());
            }
        }
    }
}

// A rule's line is composed once and then kept (KeptErrorLines) while its texts are the
// same: the report of every value is the one made with nothing kept, also right after
// lines of other values of the same sizes, and wrapped.
TEST_F(CodedRulesTest, TheLinesOfEveryTableAreTheSameKeptOrMadeAnew) {
    g_cardWidth = 60;
    for (const CodedSubfieldTable& table : CodedSubfieldTables()) {
        const CodedSubfield& subfield = *table.subfield;
        const std::vector<Text> values = ValuesFor(subfield, 200);
        std::vector<Text> made;
        for (const Text& value : values) {
            g_checkState.caches.errorLines.Reset();
            CheckReportBuilder report(3);
            ApplyRules(subfield.rules, value, report);
            made.push_back(report.Lines());
        }
        g_checkState.caches.errorLines.Reset();
        for (int round = 0; round < 2; ++round) {
            for (size_t k = 0; k < values.size(); ++k) {
                CheckReportBuilder report(3);
                ApplyRules(subfield.rules, values[k], report);
                ASSERT_EQ(testing::U8(report.Lines()), testing::U8(made[k]))
                    << testing::U8(table.tag) << " $" << static_cast<char>(subfield.code)
                    << " round " << round << " value '" << testing::U8(values[k]) << "'";
            }
        }
    }
    g_checkState.caches.errorLines.Reset();
}

constexpr TextView kTail = u"' в поз.0 недопустимо. Допустимы следующие значения: 'ab|'";

TEST_F(CodedRulesTest, ThePositionRuleChoosesItsVariantByContainsCyrillic) {
    const PositionRule rule{.pos = 0, .literal = u"ab|", .tail = kTail};
    EXPECT_EQ(Apply(rule, u"a"), Lines{});
    EXPECT_EQ(Apply(rule, u""), Lines{});  // a position beyond the end is admitted
    EXPECT_EQ(Apply(rule, u"c"),
              Lines{"Значение кода 'c' в поз.0 недопустимо. Допустимы следующие значения: 'ab|'"});
    EXPECT_EQ(Apply(rule, u"б"),
              Lines{"Значение кода 'б' в поз.0 недопустимо (использован символ кириллицы). "
                    "Допустимы следующие значения: 'ab|'"});
    // А, Б, Ё and ё are outside the range that counts as Cyrillic.
    for (TextView notCounted : {u"А", u"Б", u"Ё", u"ё"}) {
        EXPECT_EQ(Apply(rule, notCounted),
                  Lines{"Значение кода '" + testing::U8(notCounted) +
                        "' в поз.0 недопустимо. Допустимы следующие значения: 'ab|'"});
    }
    const PositionRule plain{.pos = 0, .literal = u"ab|", .tail = kTail, .cyrillic = false};
    EXPECT_EQ(Apply(plain, u"б"),
              Lines{"Значение кода 'б' в поз.0 недопустимо. Допустимы следующие значения: 'ab|'"});
}

TEST_F(CodedRulesTest, TheOwnHoldingsLiteralServesOnlyThoseRecords) {
    const PositionRule rule{.pos = 1, .literal = u"ab", .own = u"ab-", .tail = kTail};
    EXPECT_EQ(Apply(rule, u"x-").size(), 1u);
    g_ownHoldingsRecord = 1;
    EXPECT_EQ(Apply(rule, u"x-"), Lines{});
}

TEST_F(CodedRulesTest, APairListAdmitsWholeCodesOnly) {
    const PairRule rule{.pos = 1, .pairs = u"aaabacadaubacazz", .tail = u"'"};
    EXPECT_EQ(Apply(rule, u"xau"), Lines{});
    EXPECT_EQ(Apply(rule, u"xda"), Lines{"Значение кода 'da'"});  // straddles ad and au
    EXPECT_EQ(Apply(rule, u"xa"), Lines{"Значение кода ''"});     // the pair runs past the end
}

TEST_F(CodedRulesTest, AFillDependencyWithABlankDependent) {
    const FillDependency rule{
        .head = {.pos = 0, .literal = u"ab", .tail = u"' head"},
        .dependents = {.first = 1, .last = 2, .literal = u"ab| ", .tail = u"' group"},
        .fillRequired = u"required",
        .fillForbidden = u"forbidden",
    };
    EXPECT_EQ(Apply(rule, u"|||"), Lines{});
    EXPECT_EQ(Apply(rule, u"| |"), Lines{"required"});
    EXPECT_EQ(Apply(rule, u"|"), Lines{"required"});  // dependents beyond the end are no '|'
    EXPECT_EQ(Apply(rule, u"a|x"), (Lines{"forbidden", "Значение кода 'x' group"}));
    EXPECT_EQ(Apply(rule, u"x|y"), (Lines{"Значение кода 'x' head", "Значение кода 'y' group"}));
    EXPECT_EQ(Apply(rule, u""), Lines{});
}

TEST_F(CodedRulesTest, StretchesAndDigitRuns) {
    const StretchRule range{.first = 0,
                            .last = 2,
                            .exact = {u"mmm"},
                            .numbers = StretchNumbers::kInRange,
                            .min = 1,
                            .max = 999,
                            .tail = u"'"};
    EXPECT_EQ(Apply(range, u"mmm"), Lines{});
    EXPECT_EQ(Apply(range, u" 12"), Lines{});
    EXPECT_EQ(Apply(range, u"+12"), Lines{});
    EXPECT_EQ(Apply(range, u"12"), Lines{"Значение кода ''"});  // too short: empty, reads 0
    const DigitRunRule run{.first = 1, .last = 3, .stopChars = u"u ", .tail = u"'"};
    EXPECT_EQ(Apply(run, u"x1u|"), Lines{});
    EXPECT_EQ(Apply(run, u"x12"), Lines{"Значение кода ''"});
    EXPECT_EQ(Apply(run, u"x1|"), Lines{"Значение кода '|'"});
}

}  // namespace
}  // namespace vorlane
