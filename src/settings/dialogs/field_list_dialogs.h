// The dialogs of the two field lists of the format profile: the fields a record must
// contain (g_mandatoryFields) and those that may occur only once in it
// (g_nonRepeatableFields). The edit shows the list's three-digit tags joined by commas;
// OK stores what is typed with the commas taken out and every other character as typed,
// blanks included, with no check of what the groups hold.
#pragma once

#include "settings/dialogs/settings_dialog.h"
#include "settings/settings.h"

namespace vorlane {

// Which of the two lists a dialog edits (the checks' FieldList is the list itself, as
// they read it).
enum class ProfileFieldList {
    Mandatory,      // g_mandatoryFields
    NonRepeatable,  // g_nonRepeatableFields
};

// The list as the edit shows it: groups of three characters joined by ",", nothing
// before the first or after the last; a last group of one or two characters is shown
// too, so that the whole list reaches the edit.
Text FieldListForEdit(TextView list);
// The list that an edit's text stands for: the text with every "," taken out.
Text FieldListFromEdit(TextView text);

class FieldListDialog : public SettingsDialog {
  public:
    static constexpr int kMandatoryTemplateId = 157;
    static constexpr int kNonRepeatableTemplateId = 158;
    static constexpr int kMandatoryEdit = 1211;
    static constexpr int kNonRepeatableEdit = 1212;
    // What a settings file keeps of a list; the commas the edit shows do not count.
    static constexpr int kMaxListLength = 199;

    static const DialogLayout& Layout(ProfileFieldList list);
    static int EditOf(ProfileFieldList list) {
        return list == ProfileFieldList::Mandatory ? kMandatoryEdit : kNonRepeatableEdit;
    }

    explicit FieldListDialog(ProfileFieldList list);

    void Load() override;

    ProfileFieldList list() const { return list_; }
    // What the edit holds.
    const Text& EditedText() const { return texts_[0]; }
    // The edit's new text; false, and nothing changed, when the list it stands for would
    // be longer than kMaxListLength.
    bool SetEditedText(TextView text) { return SetEditText(EditOf(list_), text); }

  protected:
    void Store() override;

  private:
    ProfileFieldList list_;
    // The text the edit was given: OK without an edit keeps the list as it stood, even a
    // list that a settings file brought with commas of its own.
    Text shown_;
};

}  // namespace vorlane
