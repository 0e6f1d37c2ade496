/*
 * Checks the text that describes the settings in force: the enabled check kinds and the checked
 * tags. Each test sets the global switch arrays, calls one describing function and compares its
 * whole output, spaces and line ends included. The fixture restores the start-up switches around
 * each test.
 */
#include "settings/settings_summary.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "settings/settings.h"
#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

const Text kKindIndent(17, u' ');
const Text kGroupIndent(14, u' ');

// Clears the whole array first, because at start-up every kind is on. The numbers are used
// directly as indexes.
void EnableOnly(std::initializer_list<int> kinds) {
    g_checkKinds.fill(0);
    for (const int k : kinds) {
        g_checkKinds[k] = 1;
    }
}

TEST_F(SettingsTest, EnabledChecksAreDescribedUnderTheirGroups) {
    struct Case {
        const char* what;
        std::initializer_list<int> kinds;
        Text expected;
    };
    // A second group is set off by an empty line and its own indent: {4, 9} gives the first
    // heading unindented, the second after 14 spaces.
    const Case cases[] = {
        {"all kinds", {0, 2}, u"Все виды проверок"},
        {"two general kinds",
         {2, 6},
         u"Общие проверки\r\n" + kKindIndent + u"Проверка структуры записи\r\n" + kKindIndent +
             u"Проверка маркера"},
        {"one field kind",
         {12},
         u"Проверки полей\r\n" + kKindIndent + u"Проверка наличия обязательных подполей"},
        {"a kind of each group",
         {4, 9},
         u"Общие проверки\r\n" + kKindIndent + u"Проверка наличия обязательных полей\r\n\r\n" +
             kGroupIndent + u"Проверки полей\r\n" + kKindIndent +
             u"Проверка заполнения индикаторов"},
        {"report names, not labels",
         {15, 16},
         u"Проверки полей\r\n" + kKindIndent +
             u"Проверка заполнения подполей связи $6($9 для 700-702)\r\n" + kKindIndent +
             u"Проверка содержания подполей"},
        {"group switches alone", {1, 8}, u""},
        {"nothing", {}, u""},
    };
    for (const Case& c : cases) {
        EnableOnly(c.kinds);
        // The old content must be replaced, even when nothing is enabled.
        Text out = u"old text";
        DescribeEnabledChecks(out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST_F(SettingsTest, CheckedTagsAreAllTagsOrTheListOfThoseSwitchedOn) {
    Text out = u"old text";
    DescribeCheckedTags(out);
    EXPECT_EQ(out, u"Все теги");

    // Switch 0 stands for all tags, so it must be off before the single tags count.
    g_blockSwitches[0] = 0;
    g_tagSwitches.fill(0);
    DescribeCheckedTags(out);
    EXPECT_EQ(out, u"");

    for (const int tag : {0, 1, 200, 700, 999}) {
        g_tagSwitches[tag] = 1;
    }
    g_tagSwitches[500] = 2;  // only 1 means on
    DescribeCheckedTags(out);
    EXPECT_EQ(out, u"000, 001, 200, 700, 999");
}

}  // namespace
}  // namespace vorlane
