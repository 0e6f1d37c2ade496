/*
 * Carries out the control calls common to the settings dialogs. Each call looks up the identifier
 * in the layout, checks the control's kind and uses its value index to reach ints_ or texts_.
 * Changes stay in those two vectors until Ok() has the derived class store them.
 */
#include "settings/dialogs/settings_dialog.h"

#include <stdexcept>
#include <string>

#include "settings/settings.h"

namespace vorlane {

const DialogControl* DialogLayout::FindControl(int id) const {
    // Labels without an identifier all carry kNoControlId, so searching for it would return the
    // first such label.
    if (id == kNoControlId) {
        return nullptr;
    }
    for (const DialogControl& control : controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

int CountedLength(const DialogControl& control, TextView text) {
    int length = 0;
    for (const char16_t c : text) {
        // With "," uncounted, "100,200" counts as 6; with uncountedChars empty, find never matches
        // and every character counts.
        if (control.uncountedChars.find(c) == Text::npos) {
            ++length;
        }
    }
    return length;
}

bool FitsLengthLimit(const DialogControl& control, TextView text) {
    return control.maxLength == kNoLengthLimit || CountedLength(control, text) <= control.maxLength;
}

Text TagLabel(int tag) {
    Text digits(3, u'0');
    // Fills the digits from the right, so 10 gives "010"; a tag above 999 loses its leading
    // digits, 1234 giving "234".
    for (int i = 2; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + tag % 10);
        tag /= 10;
    }
    return digits;
}

// Only the address of layout is kept, so it must outlive the dialog. The values start as 0 and
// empty; derived constructors call Load() themselves, since a virtual call from here would not
// reach their override.
SettingsDialog::SettingsDialog(const DialogLayout& layout)
    : ints_(static_cast<std::size_t>(layout.intValueCount), 0),
      texts_(static_cast<std::size_t>(layout.textValueCount)),
      layout_(&layout) {}

void SettingsDialog::Ok() {
    Store();
    if (layout_->okMarksSettingsTemporary) {
        g_settingsState = SettingsState::UserTemporary;
        ShowSettingsState();
    }
}

const DialogControl& SettingsDialog::ControlOfKind(int controlId, ControlKind kind) const {
    const DialogControl* control = layout_->FindControl(controlId);
    if (control == nullptr || control->kind != kind) {
        throw std::invalid_argument("dialog " + std::to_string(layout_->templateId) +
                                    " has no such control: " + std::to_string(controlId));
    }
    return *control;
}

bool SettingsDialog::IsTicked(int controlId) const {
    const DialogControl* control = layout_->FindControl(controlId);
    // Radio buttons are handled first because ControlOfKind below throws for anything but a check
    // box, unknown identifiers included.
    if (control != nullptr && control->kind == ControlKind::RadioButton) {
        return IntValue(control->value) == control->radioValue;
    }
    return Ticked(IntValue(ControlOfKind(controlId, ControlKind::CheckBox).value));
}

const Text& SettingsDialog::EditText(int controlId) const {
    return TextValue(ControlOfKind(controlId, ControlKind::Edit).value);
}

void SettingsDialog::ClickCheckBox(int controlId, bool ticked) {
    ApplyCheck(ControlOfKind(controlId, ControlKind::CheckBox).value, ticked);
}

void SettingsDialog::ChooseRadio(int controlId) {
    const DialogControl& control = ControlOfKind(controlId, ControlKind::RadioButton);
    // Bypasses ApplyCheck: this single write already changes what the whole group shows.
    ints_.at(static_cast<std::size_t>(control.value)) = control.radioValue;
}

bool SettingsDialog::SetEditText(int controlId, TextView text) {
    const DialogControl& control = ControlOfKind(controlId, ControlKind::Edit);
    if (!FitsLengthLimit(control, text)) {
        return false;
    }
    texts_.at(static_cast<std::size_t>(control.value)) = Text(text);
    return true;
}

void SettingsDialog::ApplyCheck(int index, bool ticked) {
    // A negative index becomes a huge unsigned one, which at() rejects with std::out_of_range.
    ints_.at(static_cast<std::size_t>(index)) = Switch(ticked);
}

}  // namespace vorlane
