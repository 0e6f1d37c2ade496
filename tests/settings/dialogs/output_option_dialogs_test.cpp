#include "settings/dialogs/output_option_dialogs.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

TEST_F(SettingsTest, ProtocolFormStoresItsBox) {
    ProtocolFormDialog dialog;
    EXPECT_TRUE(dialog.IsTicked(ProtocolFormDialog::kFieldLayoutBox));
    dialog.ClickCheckBox(ProtocolFormDialog::kFieldLayoutBox, false);
    dialog.Ok();
    EXPECT_EQ(g_protocolLayout, 0);
    EXPECT_EQ(g_settingsState, SettingsState::UserTemporary);
    EXPECT_EQ(ProtocolFormDialog::Layout().FindControl(1015)->label,
              u"Проверочный формат - раскладка по полям RUSMARC");
}

TEST_F(SettingsTest, ListFormBoxesRunInOptionOrderWithTheirLabels) {
    const DialogLayout& layout = ListFormDialog::Layout();
    EXPECT_EQ(layout.caption, u"Натройка формы вывода списка");
    std::vector<int> ids;
    for (const DialogControl& control : layout.controls) {
        if (control.kind == ControlKind::CheckBox) {
            ids.push_back(control.id);
            EXPECT_EQ(control.label, kListOptionLabels[static_cast<std::size_t>(control.value)]);
            EXPECT_EQ(control.row, control.value + 1) << "top to bottom in option order";
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{1014, 1015, 1016, 1017, 1018, 2335, 1019}));
    EXPECT_EQ(ListFormDialog::BoxOf(ListOption::DepartmentForm), 2335);
    EXPECT_EQ(ListFormDialog::BoxOf(ListOption::ExchangeFundForm), 1019);
}

TEST_F(SettingsTest, ListFormStoresTheDepartmentAndExchangeFundFormsTogether) {
    ListFormDialog dialog;
    dialog.ClickCheckBox(2335, true);
    dialog.ClickCheckBox(1019, true);
    dialog.SetOption(ListOption::FullSetDescription, false);
    EXPECT_TRUE(dialog.Option(ListOption::DepartmentForm)) << "the boxes are independent";
    dialog.Ok();
    const std::vector<std::int32_t> options(g_listOptions.begin(), g_listOptions.end());
    EXPECT_EQ(options, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(g_settingsStatusText, u" Действуют временные настройки пользователя");
}

TEST_F(SettingsTest, ListFormCancelStoresNothing) {
    ListFormDialog dialog;
    dialog.SetOption(ListOption::SequenceNumber, true);
    dialog.Cancel();
    EXPECT_EQ(g_listOptions[ListOption::SequenceNumber], 0);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
}

}  // namespace
}  // namespace vorlane
