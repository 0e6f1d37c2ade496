/*
 * Binds check boxes to the output options: one box for g_protocolLayout and one per entry of
 * g_listOptions. Loading copies the settings into ints_ as they stand, clicks change only the
 * clicked box's value, and OK writes every value back as 0 or 1.
 */
#include "settings/dialogs/output_option_dialogs.h"

#include <array>

namespace vorlane {
namespace {

DialogControl Heading(TextView label) {
    DialogControl heading;
    heading.label = Text(label);
    return heading;
}

DialogControl CheckBox(int id, TextView label, int value, int row) {
    DialogControl box;
    box.id = id;
    box.kind = ControlKind::CheckBox;
    box.label = Text(label);
    box.value = value;
    box.row = row;
    return box;
}

DialogLayout MakeProtocolFormLayout() {
    DialogLayout layout;
    layout.templateId = ProtocolFormDialog::kTemplateId;
    layout.commandId = 32795;
    layout.caption = u"Настройка формы вывода протокола ошибок";
    layout.width = 232;
    layout.height = 79;
    layout.intValueCount = 1;
    layout.controls = {
        Heading(u"Добавить/убрать вывод формы перед перечнем ошибок"),
        CheckBox(ProtocolFormDialog::kFieldLayoutBox,
                 u"Проверочный формат - раскладка по полям RUSMARC", 0, 1),
    };
    return layout;
}

// The boxes top to bottom run in option order; the department's box came last and got
// the last identifier.
constexpr std::array<int, kListOptionCount> kListOptionBoxes = {
    1014, 1015, 1016, 1017, 1018, 2335, 1019,
};

DialogLayout MakeListFormLayout() {
    DialogLayout layout;
    layout.templateId = ListFormDialog::kTemplateId;
    layout.commandId = 32796;
    layout.caption = u"Натройка формы вывода списка";
    layout.width = 325;
    layout.height = 178;
    layout.intValueCount = kListOptionCount;
    layout.controls.push_back(Heading(u"Отображать при выводе списка:"));
    // The index i is at once the option, its integer value and its place in the box and label
    // tables; the row is i + 1 because the heading holds row 0. Option 5, for example, binds value
    // 5, has identifier 2335 and stands in row 6.
    for (int i = 0; i < kListOptionCount; ++i) {
        layout.controls.push_back(CheckBox(kListOptionBoxes[static_cast<std::size_t>(i)],
                                           kListOptionLabels[static_cast<std::size_t>(i)], i,
                                           i + 1));
    }
    return layout;
}

}  // namespace

const DialogLayout& ProtocolFormDialog::Layout() {
    static const DialogLayout layout = MakeProtocolFormLayout();
    return layout;
}

ProtocolFormDialog::ProtocolFormDialog() : SettingsDialog(Layout()) {
    Load();
}

void ProtocolFormDialog::Load() {
    ints_[0] = g_protocolLayout;
}

void ProtocolFormDialog::Store() {
    // Ticked and Switch reduce the value to 0 or 1, so a loaded 5 shows as ticked and is stored as
    // 1 even if the box was never clicked.
    g_protocolLayout = Switch(Ticked(ints_[0]));
}

const DialogLayout& ListFormDialog::Layout() {
    static const DialogLayout layout = MakeListFormLayout();
    return layout;
}

int ListFormDialog::BoxOf(ListOption option) {
    // The enumerator is used as an index without a range check, so it must lie between 0 and
    // kListOptionCount - 1.
    return kListOptionBoxes[static_cast<std::size_t>(option)];
}

ListFormDialog::ListFormDialog() : SettingsDialog(Layout()) {
    Load();
}

void ListFormDialog::Load() {
    for (int i = 0; i < kListOptionCount; ++i) {
        ints_[static_cast<std::size_t>(i)] = g_listOptions[i];
    }
}

void ListFormDialog::Store() {
    for (int i = 0; i < kListOptionCount; ++i) {
        // Every option is written, clicked or not, because the dialog keeps no record of which
        // boxes changed.
        g_listOptions[i] = Switch(Ticked(ints_[static_cast<std::size_t>(i)]));
    }
}

}  // namespace vorlane
