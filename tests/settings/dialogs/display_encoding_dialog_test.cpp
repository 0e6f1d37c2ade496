#include "settings/dialogs/display_encoding_dialog.h"

#include <gtest/gtest.h>

#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

TEST_F(SettingsTest, DisplayEncodingOkChoosesTheEncodingAndLeavesTheStateAlone) {
    g_settingsState = SettingsState::FromFile;
    g_settingsStatusText = u" Действуют настройки из файла f.frm";
    DisplayEncodingDialog dialog;
    EXPECT_TRUE(dialog.IsTicked(DisplayEncodingDialog::kWin1251Radio));
    dialog.ChooseRadio(DisplayEncodingDialog::kDosRadio);
    EXPECT_FALSE(dialog.IsTicked(DisplayEncodingDialog::kWin1251Radio));
    dialog.Ok();
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Dos);
    EXPECT_TRUE(g_displayEncodingChosen);
    // A record that declares UTF-8 is now read as cp866.
    EXPECT_EQ(EncodingForReading(kRecordEncodingUtf8), kRecordEncodingCp866);
    EXPECT_EQ(g_settingsState, SettingsState::FromFile);
    EXPECT_EQ(g_settingsStatusText, u" Действуют настройки из файла f.frm");
}

TEST_F(SettingsTest, DisplayEncodingOkWithoutAChangeStillChoosesTheEncoding) {
    g_displayEncoding = DisplayEncoding::Utf8;
    DisplayEncodingDialog dialog;
    dialog.Ok();
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Utf8);
    EXPECT_TRUE(g_displayEncodingChosen);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    EXPECT_TRUE(g_settingsStatusText.empty());
}

TEST_F(SettingsTest, DisplayEncodingCancelLeavesTheChoiceUnmade) {
    DisplayEncodingDialog dialog;
    dialog.ChooseRadio(DisplayEncodingDialog::kUtf8Radio);
    dialog.Cancel();
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Win1251);
    EXPECT_FALSE(g_displayEncodingChosen);
    EXPECT_EQ(EncodingForReading(kRecordEncodingUtf8), kRecordEncodingUtf8);
}

TEST(DisplayEncodingLayout, RadiosTopToBottom) {
    const DialogLayout& layout = DisplayEncodingDialog::Layout();
    EXPECT_EQ(layout.caption, u"Настройка кодировки отображения");
    EXPECT_FALSE(layout.okMarksSettingsTemporary);
    EXPECT_EQ(layout.FindControl(2063)->label, u"Установка кодировки");
    EXPECT_EQ(layout.FindControl(2067)->label, u"DOS");
    EXPECT_EQ(layout.FindControl(2068)->label, u"WIN-1251");
    EXPECT_EQ(layout.FindControl(2069)->label, u"UTF-8");
    EXPECT_EQ(layout.FindControl(2069)->radioValue, 2);
}

}  // namespace
}  // namespace vorlane
