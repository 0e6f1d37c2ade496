/*
 * Tests the dialog that picks one of two analytic display modes through a pair of radio buttons.
 * The dialog starts from g_analyticDisplayMode, holds the choice itself and writes it back only on
 * Ok.
 */
#include "settings/dialogs/analytic_display_dialog.h"

#include <gtest/gtest.h>

#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

TEST_F(SettingsTest, AnalyticDisplayOkSetsTheModeAndLeavesTheStateAlone) {
    AnalyticDisplayDialog dialog;
    EXPECT_TRUE(dialog.IsTicked(AnalyticDisplayDialog::kWithCommonTitleRadio));
    dialog.ChooseRadio(AnalyticDisplayDialog::kWithoutCommonTitleRadio);
    dialog.Ok();
    EXPECT_EQ(g_analyticDisplayMode, AnalyticDisplayMode::WithoutCommonTitle);
    // Unlike the block format and check kinds dialogs, Ok here does not switch the settings to the
    // user's temporary state.
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    EXPECT_TRUE(g_settingsStatusText.empty());
}

TEST_F(SettingsTest, AnalyticDisplayCancelStoresNothing) {
    AnalyticDisplayDialog dialog;
    dialog.SetMode(AnalyticDisplayMode::WithoutCommonTitle);
    dialog.Cancel();
    EXPECT_EQ(g_analyticDisplayMode, AnalyticDisplayMode::WithCommonTitle);
}

TEST(AnalyticDisplayLayout, TheSecondValueStandsAbove) {
    const DialogLayout& layout = AnalyticDisplayDialog::Layout();
    EXPECT_EQ(layout.caption, u"Настройка вида отображения анал. описания");
    const DialogControl* without = layout.FindControl(2346);
    const DialogControl* with = layout.FindControl(2347);
    // ASSERT, because both pointers are dereferenced below.
    ASSERT_NE(without, nullptr);
    ASSERT_NE(with, nullptr);
    EXPECT_EQ(without->label, u"Сборник без общего загл.");
    EXPECT_EQ(with->label, u"Сборник с общим загл.");
    EXPECT_EQ(without->radioValue, 0);
    EXPECT_EQ(with->radioValue, 1);
    // A smaller row is higher up, so radio value 1 comes before value 0.
    EXPECT_LT(with->row, without->row);
}

}  // namespace
}  // namespace vorlane
