/*
 * Edits the display encoding through one integer value that three radio buttons share. Loading
 * copies g_displayEncoding into ints_[0], choosing a button overwrites it with that button's
 * radioValue, and OK casts it back into the setting.
 */
#include "settings/dialogs/display_encoding_dialog.h"

namespace vorlane {
namespace {

DialogControl Radio(int id, TextView label, DisplayEncoding encoding, int row) {
    DialogControl radio;
    radio.id = id;
    radio.kind = ControlKind::RadioButton;
    radio.label = Text(label);
    // All three buttons bind value 0, which makes them one group: IsTicked compares that value
    // with each radioValue, so choosing one button clears the other two.
    radio.value = 0;
    radio.radioValue = static_cast<std::int32_t>(encoding);
    radio.row = row;
    return radio;
}

DialogLayout MakeLayout() {
    DialogLayout layout;
    layout.templateId = DisplayEncodingDialog::kTemplateId;
    layout.commandId = 32811;
    layout.caption = u"Настройка кодировки отображения";
    layout.width = 229;
    layout.height = 124;
    layout.intValueCount = 1;
    // With this flag false, Ok() ends after Store() and neither changes g_settingsState nor calls
    // ShowSettingsState().
    layout.okMarksSettingsTemporary = false;
    DialogControl heading;
    heading.id = 2063;
    heading.label = u"Установка кодировки";
    layout.controls = {
        heading,
        Radio(DisplayEncodingDialog::kDosRadio, u"DOS", DisplayEncoding::Dos, 1),
        Radio(DisplayEncodingDialog::kWin1251Radio, u"WIN-1251", DisplayEncoding::Win1251, 2),
        Radio(DisplayEncodingDialog::kUtf8Radio, u"UTF-8", DisplayEncoding::Utf8, 3),
    };
    return layout;
}

}  // namespace

const DialogLayout& DisplayEncodingDialog::Layout() {
    static const DialogLayout layout = MakeLayout();
    return layout;
}

DisplayEncodingDialog::DisplayEncodingDialog() : SettingsDialog(Layout()) {
    Load();
}

void DisplayEncodingDialog::Load() {
    ints_[0] = static_cast<std::int32_t>(g_displayEncoding);
}

void DisplayEncodingDialog::Store() {
    g_displayEncoding = Encoding();
    // From now on every record shown is read by this encoding, not by its own.
    g_displayEncodingChosen = true;
}

}  // namespace vorlane
