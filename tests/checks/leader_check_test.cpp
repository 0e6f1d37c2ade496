/*
 * Runs CheckLeader over synthetic records and compares the text it writes with the expected
 * numbered lines. The helpers build a 714-character record around a 24-character leader, so a test
 * can spoil one group of positions and leave the rest sound. What the leader says is judged
 * against the record text and two globals, g_recordLength and g_ownHoldingsRecord, which therefore
 * have to be set before the call. The parameterised cases take the rules one at a time; the later
 * tests cover the dependence on field 801, line order, number reading and a record shorter than a
 * leader.
 */
#include "checks/leader_check.h"

#include <gtest/gtest.h>

#include <string>

#include "checks/check_marks_fixture.h"
#include "checks/driver_test_support.h"
#include "record/record_text.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::FlagsCheckTest;
using testing::RecordBuilder;

// A record of 714 characters whose first field terminator stands at index 240, with a
// leader that passes every rule.
constexpr char16_t kSoundLeader[] = u"00714nam0 2200241   450 ";

// Expects a 24-character leader: 24 + 216 puts the terminator at index 240, so the data begins at
// 241, the base address in the sound leader. A leader of another length would shift that address
// and add a finding the test did not ask for.
Text RecordWithLeader(TextView leader) {
    Text record(leader);
    record += Text(216, u'0');
    record += u'\x1E';
    // Fills up to 713 characters, leaving one for the record terminator: 714 - 241 - 1 = 472. The
    // subtraction is unsigned, so a leader long enough to pass 713 here would wrap round to a huge
    // count.
    record += Text(714 - record.size() - 1, u'x');
    record += u'\x1D';
    return record;
}

// Overwrites as many characters as the value holds, so the leader keeps its 24 positions provided
// the value ends by position 23. Patched(12, u"00251") gives "00714nam0 2200251   450 " and
// touches only the base address.
Text Patched(int pos, TextView value) {
    Text leader = kSoundLeader;
    leader.replace(static_cast<size_t>(pos), value.size(), value);
    return RecordWithLeader(leader);
}

class LeaderCheckTest : public FlagsCheckTest {
  protected:
    void SetUp() override {
        FlagsCheckTest::SetUp();
        // Must equal the size RecordWithLeader produces; otherwise the sound leader's 00714 would
        // itself be reported.
        g_recordLength = 714;
    }
};

TEST_F(LeaderCheckTest, SoundLeaderWritesNothing) {
    // Starts non-empty to show that the check replaces the output instead of appending to it.
    Text out = u"old";
    CheckLeader(RecordWithLeader(kSoundLeader), 0, out);
    EXPECT_EQ(out, u"");
}

// One patch of the sound leader and its outcome. The name becomes part of the test name, so it has
// to be unique and made of letters, digits and underscores.
struct LeaderCase {
    const char* name;
    int pos;
    const char16_t* value;
    int ownHoldings;
    const char16_t* line;  // nullptr: the value passes
};

class LeaderRuleTest : public LeaderCheckTest, public ::testing::WithParamInterface<LeaderCase> {};

// Passes 2 as the number already reached, so the finding must be numbered 3. Comparing the whole
// output also proves that the patched value trips no second rule.
TEST_P(LeaderRuleTest, OneRuleOneLine) {
    const LeaderCase& c = GetParam();
    g_ownHoldingsRecord = c.ownHoldings;
    Text out;
    CheckLeader(Patched(c.pos, c.value), 2, out);
    EXPECT_EQ(out, c.line == nullptr ? Text() : Line(3, c.line));
}

// The *_cyrillic values are Cyrillic letters that look like Latin ones, and retyping them in Latin
// would change the case. Some values pass although the message does not list them: 'i' at position
// 7 and 'n' at 18. A '9' at position 7 passes only with ownHoldings set to 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, LeaderRuleTest,
    ::testing::Values(
        LeaderCase{"record_length", 0, u"00713", 0,
                   u"Длина записи, указанная в маркере, не соответствует реальной длине записи"},
        LeaderCase{"record_length_with_blanks", 0, u"  714", 0, nullptr},
        LeaderCase{"status", 5, u"x", 0,
                   u"Значение 'код статуса', равное 'x', недопустимо. Допустимы следующие "
                   u"значения: 'ndc'"},
        LeaderCase{"status_cyrillic", 5, u"с", 0,
                   u"Значение 'код статуса', равное 'с', недопустимо (использован символ "
                   u"кириллицы). Допустимы следующие значения: 'ndc'"},
        LeaderCase{"type", 6, u"h", 0,
                   u"Значение 'тип записи', равное 'h', недопустимо. Допустимы следующие "
                   u"значения: 'abcdefgijklmr'"},
        LeaderCase{"type_cyrillic", 6, u"а", 0,
                   u"Значение 'тип записи', равное 'а', недопустимо (использован символ "
                   u"кириллицы). Допустимы следующие значения: 'abcdefgijklmr'"},
        LeaderCase{"level", 7, u"x", 0,
                   u"Значение 'библиографического уровня', равное 'x', недопустимо. Допустимы "
                   u"следующие значения: 'amsc(9-для ЗВЖ)'"},
        LeaderCase{"level_cyrillic", 7, u"м", 0,
                   u"Значение 'библиографического уровня', равное 'м', недопустимо "
                   u"(использован символ кириллицы). Допустимы следующие значения: "
                   u"'amsc(9-для ЗВЖ)'"},
        LeaderCase{"level_9_elsewhere", 7, u"9", 0,
                   u"Значение 'библиографического уровня', равное '9', недопустимо. Допустимы "
                   u"следующие значения: 'amsc(9-для ЗВЖ)'"},
        LeaderCase{"level_9_own_holdings", 7, u"9", 1, nullptr},
        LeaderCase{"level_i_passes", 7, u"i", 0, nullptr},
        LeaderCase{"hierarchy", 8, u"3", 0,
                   u"Значение 'кода иерархического уровня', равное '3', недопустимо. Допустимы "
                   u"следующие значения: ' 012'"},
        LeaderCase{"control", 9, u"b", 0,
                   u"Значение 'тип контроля', равное 'b', недопустимо. Допустимы следующие "
                   u"значения: ' am'"},
        LeaderCase{"positions_10_11", 10, u"2 ", 0,
                   u"Позиции 10-11 содержат недопустимые символы '2 '. Допустимы следующие "
                   u"значения: '22'"},
        LeaderCase{"base_address", 12, u"00251", 0,
                   u"Значение базового адреса не совпадает с начальной позицией первого поля "
                   u"данных относительно начала записи: 00251 и 241 соответственно"},
        LeaderCase{"encoding_level", 17, u"4", 0,
                   u"Значение 'уровня кодирования', равное '4', недопустимо. Допустимы "
                   u"следующие значения: ' 123'"},
        LeaderCase{"cataloguing_form", 18, u"z", 0,
                   u"Значение 'форма каталогизационного описания', равное 'z', недопустимо. "
                   u"Допустимы следующие значения: ' i'"},
        LeaderCase{"cataloguing_form_n_passes", 18, u"n", 0, nullptr},
        LeaderCase{"position_19", 19, u"x", 0,
                   u"Значение маркера в позиции 19, равное 'x', недопустимо. Допустимы "
                   u"следующие значения: ' ' (пробел)"},
        // The entry-map message has no closing quote after the value.
        LeaderCase{"entry_map", 20, u"4500", 0,
                   u"Позиции 20-23 маркера - план справочника - содержат недопустимые символы "
                   u"'4500. Допустимы следующие значения: '450 '"}),
    [](const ::testing::TestParamInfo<LeaderCase>& p) { return std::string(p.param.name); });

// With status 'c' one 801 whose second indicator is '2' is enough, wherever it stands: " 1"
// followed by " 2" passes, while " 1" with " 0", or no 801 at all, gives the line.
TEST_F(LeaderCheckTest, CorrectedRecordNeedsAnAgency801) {
    const auto record = [](std::initializer_list<const char16_t*> indicators) {
        RecordBuilder builder;
        builder.Leader(u"     cam0 22        450 ").Control("001", u"id");
        for (const char16_t* ind : indicators) {
            builder.Field("801", ind, {{'a', u"RU"}});
        }
        return builder.BuildText();
    };
    const Text line = Line(1,
                           u"При значении 'кода статуса', равном 'c', значение второго индикатора "
                           u"какого-либо из вхождений 801 поля должно быть равно '2'");
    // The passing case uses Text() so that all three pairs have the same type, which the braced
    // list needs for its deduction.
    for (const auto& [rec, expected] :
         {std::pair{record({}), line}, std::pair{record({u" 1", u" 0"}), line},
          std::pair{record({u" 1", u" 2"}), Text()}}) {
        // The size changes with the number of 801 fields, so the expected length is taken anew
        // from the built record.
        g_recordLength = static_cast<int>(rec.size());
        Text out;
        CheckLeader(rec, 0, out);
        EXPECT_EQ(out, expected);
    }
}

// Position 19 is spoiled before position 5, yet the status line must come first: numbering follows
// the rules.
TEST_F(LeaderCheckTest, LinesFollowTheOrderOfTheRules) {
    Text leader = kSoundLeader;
    leader[19] = u'x';
    leader[5] = u'x';
    Text out;
    CheckLeader(RecordWithLeader(leader), 0, out);
    EXPECT_EQ(out, Lines({Line(1,
                               u"Значение 'код статуса', равное 'x', недопустимо. Допустимы "
                               u"следующие значения: 'ndc'"),
                          Line(2,
                               u"Значение маркера в позиции 19, равное 'x', недопустимо. "
                               u"Допустимы следующие значения: ' ' (пробел)")}));
}

// The record length and the base address are read as every decimal of a record is read,
// whatever the five characters hold: each is found wrong exactly when that reading
// differs from the real value.
TEST_F(LeaderCheckTest, LengthAndBaseAddressReadAsDecimals) {
    // A word of each of the two lines (which are wrapped and spaced out).
    const Text lengthLine = u"Длина";
    const Text baseLine = u"базового";
    // Pieces are exactly five characters long, filling positions 0-4 or 12-16 without shifting the
    // rest of the leader.
    for (const TextView piece :
         {u"00714", u"  714",      u"714  ",           u" 71 4", u"+0714", u"-0714", u"0x714",
          u"007a4", u"00241",      u" 0241",           u"241  ", u"+0241", u"-0241", u"0024a",
          u"2410 ", u"0024\u0661", u"\u0660\u0661234", u"99999", u"     ", u"0000+"}) {
        SCOPED_TRACE(testing::driver::U8(piece));
        Text out;
        CheckLeader(Patched(0, piece), 0, out);
        // The expectation comes from ReadDecimal itself, so the test pins agreement between the
        // two readings and not a particular result for odd input such as "+0714".
        EXPECT_EQ(out.find(lengthLine) == Text::npos, ReadDecimal(piece) == 714);
        CheckLeader(Patched(12, piece), 0, out);
        EXPECT_EQ(out.find(baseLine) == Text::npos, ReadDecimal(piece) == 241);
    }
}

// The single-character codes from position 8 on are absent and give no line, whereas the ranges
// 10-11 and 20-23 are compared as whole strings, so their empty values are reported.
TEST_F(LeaderCheckTest, ShortRecordPassesThePositionsItLacks) {
    // No field terminator: the computed base address is 0, which the empty address gives.
    g_recordLength = 8;
    Text out;
    CheckLeader(u"00008nam", 0, out);
    EXPECT_EQ(out, Lines({Line(1,
                               u"Позиции 10-11 содержат недопустимые символы ''. Допустимы "
                               u"следующие значения: '22'"),
                          Line(2,
                               u"Позиции 20-23 маркера - план справочника - содержат "
                               u"недопустимые символы '. Допустимы следующие значения: '450 '")}));
}

}  // namespace
}  // namespace vorlane
