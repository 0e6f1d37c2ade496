/*
 * Tests the dialog that switches the kinds of quality check on and off and chooses which records
 * are checked. A dialog copies g_checkKinds and g_recordScope when it is built, so the tests set
 * those globals first. Clicks then change only the dialog's copy and pull related boxes along: All
 * covers everything, General covers kinds 2 to 7 and FieldChecks covers kinds 9 to 16. Ok writes
 * the boxes and the scope back and marks the settings as temporary, while Cancel leaves the
 * globals untouched.
 */
#include "settings/dialogs/check_kinds_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

// The boxes of kinds 0 to 16 as a string of '1' (ticked) and '0' (clear).
std::string Boxes(const CheckKindsDialog& dialog) {
    std::string boxes;
    for (int k = 0; k < kCheckKindCount; ++k) {
        boxes += dialog.Kind(static_cast<CheckKind>(k)) ? '1' : '0';
    }
    return boxes;
}

// Writes the same notation into the global switches. The string needs one character for each kind,
// 17 in all, because the index is not checked. It has to run before the dialog is built to have an
// effect on it.
void SetBoxes(const std::string& boxes) {
    for (int k = 0; k < kCheckKindCount; ++k) {
        g_checkKinds[k] = boxes[static_cast<std::size_t>(k)] == '1' ? 1 : 0;
    }
}

struct Click {
    CheckKind kind;
    bool ticked;
};

struct ClickCase {
    // Becomes part of the test's name through the generator at the end of the suite, so it has to
    // be unique and made of letters and digits only.
    const char* name;
    // Kinds 0 to 16:       All, General, 2 to 7, FieldChecks, 9 to 16.
    std::string before;
    // Applied in order to the same dialog, so a later click meets the boxes as the earlier one
    // left them.
    std::vector<Click> clicks;
    std::string after;
};

// Combines the settings fixture with a parameter, so each case starts from fresh settings.
class CheckKindsClickTest : public SettingsTest, public ::testing::WithParamInterface<ClickCase> {};

// Ticking a single kind ticks its group box only once the whole group is ticked, while clearing
// one clears the group box and All at once. All follows the two group boxes, not the kinds beneath
// them: from "00000000100000000", ticking General gives "11111111100000000", with All ticked
// although kinds 9 to 16 are clear.
TEST_P(CheckKindsClickTest, GroupRules) {
    const ClickCase& c = GetParam();
    SetBoxes(c.before);
    // Differs from the scope the fixture starts with, so a click that reset the scope would be
    // noticed.
    g_recordScope = kScopeFullRecordsOnly;
    CheckKindsDialog dialog;
    for (const Click& click : c.clicks) {
        dialog.SetKind(click.kind, click.ticked);
    }
    EXPECT_EQ(Boxes(dialog), c.after);
    EXPECT_EQ(dialog.Scope(), kScopeFullRecordsOnly) << "a click never touches the scope";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Clicks, CheckKindsClickTest,
    ::testing::Values(
        ClickCase{"ClearingTheLeaderClearsGeneralAndAll",
                  "11111111111111111", {{CheckKind::Leader, false}},
                  "00111101111111111"},
        ClickCase{"TickingTheLeaderAgainTicksGeneralAndAll",
                  "11111111111111111", {{CheckKind::Leader, false}, {CheckKind::Leader, true}},
                  "11111111111111111"},
        ClickCase{"TickingTheLastGeneralKindWithFieldChecksClearLeavesAllClear",
                  "01111101011111111", {{CheckKind::Leader, true}},
                  "01111111011111111"},
        ClickCase{"TickingAGeneralKindWhileAnotherIsClearChangesNoGroupBox",
                  "00101001111111111", {{CheckKind::TagsDefined, true}},
                  "00111001111111111"},
        ClickCase{"ClearingAllClearsEveryBox",
                  "11111111111111111", {{CheckKind::All, false}},
                  "00000000000000000"},
        ClickCase{"TickingAllTicksEveryBox",
                  "00010000000100000", {{CheckKind::All, true}},
                  "11111111111111111"},
        ClickCase{"TickingGeneralWhileFieldChecksIsClearLeavesAllClear",
                  "00000000000000000", {{CheckKind::General, true}},
                  "01111111000000000"},
        ClickCase{"TickingGeneralWhileFieldChecksIsTickedTicksAll",
                  "00000000100000000", {{CheckKind::General, true}},
                  "11111111100000000"},
        ClickCase{"ClearingGeneralClearsItsKindsAndAllButNotTheFieldKinds",
                  "11111111111111111", {{CheckKind::General, false}},
                  "00000000111111111"},
        ClickCase{"ClearingFieldChecksClearsItsEightKinds",
                  "11111111111111111", {{CheckKind::FieldChecks, false}},
                  "01111111000000000"},
        ClickCase{"ClearingAFieldKindClearsFieldChecksAndAll",
                  "11111111111111111", {{CheckKind::FieldContents, false}},
                  "01111111011111110"},
        ClickCase{"TickingTheLastFieldKindTicksFieldChecksAndAll",
                  "01111111011111110", {{CheckKind::FieldContents, true}},
                  "11111111111111111"},
        ClickCase{"TickingAFieldKindWithAnotherClearChangesNoGroupBox",
                  "00000000000000000", {{CheckKind::Indicators, true}},
                  "00000000010000000"}),
    [](const ::testing::TestParamInfo<ClickCase>& param) { return std::string(param.param.name); });
// clang-format on

// The window side clicks by control identifier; the labels are the ones the user sees.
int BoxLabelled(const char16_t* label) {
    // Radio buttons are passed over even if a label matches. A label that is not found gives
    // kNoControlId, so a misspelt one does not reach a real box.
    for (const DialogControl& control : CheckKindsDialog::Layout().controls) {
        if (control.kind == ControlKind::CheckBox && control.label == label) {
            return control.id;
        }
    }
    return kNoControlId;
}

TEST_F(SettingsTest, ClickingByControlIdentifierAppliesTheGroupRules) {
    CheckKindsDialog dialog;
    // Clearing one general kind clears its group and All, but the other group and the remaining
    // general kinds stay ticked.
    dialog.ClickCheckBox(BoxLabelled(u"Проверка маркера"), false);
    EXPECT_FALSE(dialog.IsTicked(BoxLabelled(u"Общие проверки")));
    EXPECT_FALSE(dialog.IsTicked(BoxLabelled(u"Все виды проверок")));
    EXPECT_TRUE(dialog.IsTicked(BoxLabelled(u"Проверки полей")));
    EXPECT_TRUE(dialog.IsTicked(BoxLabelled(u"Проверка структуры записи")));
    EXPECT_FALSE(dialog.IsTicked(CheckKindsDialog::BoxOf(CheckKind::Leader)));
}

TEST_F(SettingsTest, CheckKindsLayoutBindsEachBoxToItsKind) {
    const DialogLayout& layout = CheckKindsDialog::Layout();
    EXPECT_EQ(layout.caption, u"Настройки проверки качества");
    EXPECT_EQ(layout.templateId, 150);
    for (int k = 0; k < kCheckKindCount; ++k) {
        const DialogControl* box =
            layout.FindControl(CheckKindsDialog::BoxOf(static_cast<CheckKind>(k)));
        ASSERT_NE(box, nullptr) << k;
        EXPECT_EQ(box->kind, ControlKind::CheckBox);
        // The box carries the number of its kind as its value, which is also the index into
        // g_checkKinds and kCheckKindCount's labels.
        EXPECT_EQ(box->value, k);
        EXPECT_EQ(box->label, kCheckKindLabels[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(layout.FindControl(1032)->label, u"Проверка содержания полей");
    EXPECT_EQ(layout.FindControl(1031)->label, u"Проверка только \"Полных\" записей");
    EXPECT_EQ(layout.FindControl(1030)->label, u"Проверка всех записей");
}

TEST_F(SettingsTest, CheckKindsShowTheSwitchesAsTheyStand) {
    // A settings file may bring a group box ticked over a clear kind.
    SetBoxes("01111101111111111");
    // Here General, at position 1, is ticked while Leader, at position 6, is clear. Building the
    // dialog does not apply the group rules; only a click does.
    CheckKindsDialog dialog;
    EXPECT_EQ(Boxes(dialog), "01111101111111111");
}

TEST_F(SettingsTest, CheckKindsOkStoresTheBoxesAndTheScope) {
    CheckKindsDialog dialog;
    // One click on All clears the 17 boxes, so the loop after Ok can expect 0 for each kind.
    dialog.SetKind(CheckKind::All, false);
    dialog.ChooseRadio(CheckKindsDialog::kFullRecordsOnlyRadio);
    EXPECT_TRUE(dialog.IsTicked(CheckKindsDialog::kFullRecordsOnlyRadio));
    EXPECT_FALSE(dialog.IsTicked(CheckKindsDialog::kAllRecordsRadio));
    dialog.Ok();
    for (int k = 0; k < kCheckKindCount; ++k) {
        EXPECT_EQ(g_checkKinds[k], 0) << k;
    }
    EXPECT_EQ(g_recordScope, kScopeFullRecordsOnly);
    EXPECT_EQ(g_settingsState, SettingsState::UserTemporary);
    EXPECT_EQ(g_settingsStatusText, u" Действуют временные настройки пользователя");
}

TEST_F(SettingsTest, CheckKindsOkStoresABoxAsItShows) {
    // A switch of 5 from a settings file shows ticked, and is stored as ticked.
    g_checkKinds[CheckKind::Leader] = 5;
    // Matches neither radio button, so both show clear. Ok then treats the two settings
    // differently: a switch is stored as 0 or 1, but a scope without a chosen radio keeps its
    // number.
    g_recordScope = 7;
    CheckKindsDialog dialog;
    EXPECT_TRUE(dialog.Kind(CheckKind::Leader));
    EXPECT_FALSE(dialog.IsTicked(CheckKindsDialog::kAllRecordsRadio));
    EXPECT_FALSE(dialog.IsTicked(CheckKindsDialog::kFullRecordsOnlyRadio));
    dialog.Ok();
    EXPECT_EQ(g_checkKinds[CheckKind::Leader], 1);
    EXPECT_EQ(g_recordScope, 7) << "no radio chosen: the scope stays as it was";
}

TEST_F(SettingsTest, CheckKindsCancelStoresNothing) {
    CheckKindsDialog dialog;
    // Both the boxes and the scope are moved away from their starting values, so the checks after
    // Cancel would catch either of them being stored.
    dialog.SetKind(CheckKind::All, false);
    dialog.SetScope(kScopeFullRecordsOnly);
    dialog.Cancel();
    for (int k = 0; k < kCheckKindCount; ++k) {
        EXPECT_EQ(g_checkKinds[k], 1) << k;
    }
    EXPECT_EQ(g_recordScope, kScopeAllRecords);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    EXPECT_TRUE(g_settingsStatusText.empty());
}

}  // namespace
}  // namespace vorlane
