/*
 * Shows one setting as two radio buttons over a single integer and copies it between the dialog
 * and g_analyticDisplayMode. The constructor loads the current mode, edits touch only the dialog's
 * copy, and Store writes it back.
 */
#include "settings/dialogs/analytic_display_dialog.h"

namespace vorlane {
namespace {

DialogControl Radio(int id, TextView label, AnalyticDisplayMode mode, int row) {
    DialogControl radio;
    radio.id = id;
    radio.kind = ControlKind::RadioButton;
    radio.label = Text(label);
    // Both buttons name value 0 and differ in radioValue, which makes them one group.
    radio.value = 0;
    radio.radioValue = static_cast<std::int32_t>(mode);
    radio.row = row;
    return radio;
}

DialogLayout MakeLayout() {
    DialogLayout layout;
    layout.templateId = AnalyticDisplayDialog::kTemplateId;
    // No menu item, toolbar button or accelerator sends this command.
    layout.commandId = 32818;
    layout.caption = u"Настройка вида отображения анал. описания";
    layout.width = 204;
    layout.height = 95;
    layout.intValueCount = 1;
    layout.okMarksSettingsTemporary = false;
    // The button of the first value, first in the tab order, stands below the other.
    layout.controls = {
        Radio(AnalyticDisplayDialog::kWithoutCommonTitleRadio, u"Сборник без общего загл.",
              AnalyticDisplayMode::WithoutCommonTitle, 1),
        Radio(AnalyticDisplayDialog::kWithCommonTitleRadio, u"Сборник с общим загл.",
              AnalyticDisplayMode::WithCommonTitle, 0),
    };
    return layout;
}

}  // namespace

const DialogLayout& AnalyticDisplayDialog::Layout() {
    static const DialogLayout layout = MakeLayout();
    return layout;
}

// The base receives the layout before Load writes ints_[0]. Inside the constructor the call
// reaches this class's Load, even when a derived class overrides it.
AnalyticDisplayDialog::AnalyticDisplayDialog() : SettingsDialog(Layout()) {
    Load();
}

void AnalyticDisplayDialog::Load() {
    ints_[0] = static_cast<std::int32_t>(g_analyticDisplayMode);
}

void AnalyticDisplayDialog::Store() {
    g_analyticDisplayMode = Mode();
}

}  // namespace vorlane
