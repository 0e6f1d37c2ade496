// What every settings dialog is made of, without the window (the output-forms dialog
// is made the same way): its layout as data (caption, template, controls in order
// with the values they bind) and its values, which the constructor loads from the
// settings in force, the controls change through the setters below (each with the
// dialog's own rules for clicks), OK stores back into the settings and Cancel drops.
//
// The window side builds a dialog generically from its DialogLayout: one widget per
// control, placed in the grid cell the control names; it shows each check box and
// radio button by IsTicked and each edit by EditText, forwards every click and every
// edit change to ClickCheckBox, ChooseRadio and SetEditText, and after a click shows
// all controls again, since one click may change many boxes. An edit with a maxLength
// takes no text that FitsLengthLimit refuses, so that nothing typed is cut later when
// a settings file is written.
#pragma once

#include <cstdint>
#include <vector>

#include "record/wide_string.h"

namespace vorlane {

enum class ControlKind {
    StaticText,   // a label; binds nothing
    CheckBox,     // binds an integer value: ticked when it is not 0
    RadioButton,  // binds the integer value of its group: chosen when it equals radioValue
    Edit,         // a single-line edit that scrolls horizontally; binds a text value
};

// A static text that has no identifier of its own.
inline constexpr int kNoControlId = -1;
// What a static text binds.
inline constexpr int kNoValue = -1;
// The maxLength of an edit that may hold any length.
inline constexpr int kNoLengthLimit = 0;

struct DialogControl {
    int id = kNoControlId;
    ControlKind kind = ControlKind::StaticText;
    // The text of a static, a check box or a radio button; empty for an edit.
    Text label;
    // Check boxes and radio buttons: the index of their integer value; edits: the index
    // of their text value; static texts: kNoValue.
    int value = kNoValue;
    // The value a radio button stands for in its group.
    std::int32_t radioValue = 0;
    // Edits only: the most characters the edit stores, where the setting it feeds has a
    // fixed room; the characters in uncountedChars do not count (the commas of a field
    // list, which are not stored).
    int maxLength = kNoLengthLimit;
    Text uncountedChars;
    // The cell in the dialog's grid, top left 0, 0.
    int row = 0;
    int column = 0;
    int columnSpan = 1;
    // A flat check box: the group boxes, which head other boxes.
    bool flat = false;
    // Set in under the group box above it.
    bool indented = false;
    // An edit that shows its value and takes no typing.
    bool readOnly = false;
    // A control that shows its value and takes no clicks or typing.
    bool disabled = false;
    // A static text centred in its cells.
    bool centred = false;
};

struct DialogLayout {
    int templateId = 0;
    // The view command that opens the dialog.
    int commandId = 0;
    Text caption;
    // In dialog units.
    int width = 0;
    int height = 0;
    int intValueCount = 0;
    int textValueCount = 0;
    // OK marks the settings as the user's temporary settings; the display-encoding and
    // analytic-display dialogs leave the state as it was.
    bool okMarksSettingsTemporary = true;
    // The texts of the two buttons at the top right.
    Text okLabel = u"OK";
    Text cancelLabel = u"Cancel";
    // In the order the window creates them (the tab order).
    std::vector<DialogControl> controls;

    // The control with this identifier, or nullptr.
    const DialogControl* FindControl(int id) const;
};

// The characters of text that count towards the control's maxLength.
int CountedLength(const DialogControl& control, TextView text);
// Whether the edit can store text whole: always, when it has no limit.
bool FitsLengthLimit(const DialogControl& control, TextView text);

// The label of a tag's box or row: its three digits ("010").
Text TagLabel(int tag);

class SettingsDialog {
  public:
    virtual ~SettingsDialog() = default;
    SettingsDialog(const SettingsDialog&) = delete;
    SettingsDialog& operator=(const SettingsDialog&) = delete;

    const DialogLayout& layout() const { return *layout_; }

    // Takes the values from the settings in force, as they stand (the constructor does
    // it). The group boxes are not made to agree with their members: the rules of a
    // dialog run only on clicks.
    virtual void Load() = 0;

    // Stores the values into the settings, then, unless the dialog is exempt, sets the
    // settings state to the user's temporary settings and shows its text; also when
    // nothing was changed.
    void Ok();
    // Stores nothing: the settings, their state and its text stay as they were.
    void Cancel() {}

    // What the controls show. The identifier must name a control of the kind asked for
    // (std::invalid_argument otherwise).
    bool IsTicked(int controlId) const;  // a check box or a radio button
    const Text& EditText(int controlId) const;

    // What the controls call.
    // A click that leaves the check box ticked or clear; the dialog's rules then change
    // the boxes they tie to it.
    void ClickCheckBox(int controlId, bool ticked);
    // A click on a radio button: its group takes the button's value.
    void ChooseRadio(int controlId);
    // The edit's new text. A text that the edit cannot store whole (over its maxLength) is
    // refused: false, and the edit keeps its text.
    bool SetEditText(int controlId, TextView text);

    // The values, by the indexes the controls bind.
    std::int32_t IntValue(int index) const { return ints_.at(static_cast<std::size_t>(index)); }
    const Text& TextValue(int index) const { return texts_.at(static_cast<std::size_t>(index)); }

  protected:
    explicit SettingsDialog(const DialogLayout& layout);

    // The rules of a click on the check box that binds value index; the default ticks or
    // clears that box alone.
    virtual void ApplyCheck(int index, bool ticked);
    // Moves the values into the settings.
    virtual void Store() = 0;

    // What a box stores on OK: the box as it shows.
    static std::int32_t Switch(bool ticked) { return ticked ? 1 : 0; }
    static bool Ticked(std::int32_t value) { return value != 0; }

    std::vector<std::int32_t> ints_;
    std::vector<Text> texts_;

  private:
    const DialogControl& ControlOfKind(int controlId, ControlKind kind) const;

    const DialogLayout* layout_;
};

}  // namespace vorlane
