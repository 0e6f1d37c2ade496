/*
 * Edits either of two tag lists with one class, the ProfileFieldList argument selecting layout,
 * identifiers and global list. Loading cuts the list into groups of three joined by commas, and OK
 * strips the commas again, but only if the text differs from what was loaded.
 */
#include "settings/dialogs/field_list_dialogs.h"

namespace vorlane {
namespace {

constexpr std::size_t kTagLength = 3;

Text& ListOf(ProfileFieldList list) {
    return list == ProfileFieldList::Mandatory ? g_mandatoryFields : g_nonRepeatableFields;
}

DialogLayout MakeLayout(ProfileFieldList list) {
    const bool mandatory = list == ProfileFieldList::Mandatory;
    DialogLayout layout;
    layout.templateId = mandatory ? FieldListDialog::kMandatoryTemplateId
                                  : FieldListDialog::kNonRepeatableTemplateId;
    layout.commandId = mandatory ? 32797 : 32798;
    layout.caption = u"Dialog";
    layout.width = mandatory ? 290 : 295;
    layout.height = mandatory ? 159 : 186;
    layout.textValueCount = 1;

    DialogControl heading;
    heading.label = mandatory ? u"Обязат. поля" : u"Неповторяющиеся поля";
    DialogControl edit;
    edit.id = FieldListDialog::EditOf(list);
    edit.kind = ControlKind::Edit;
    edit.value = 0;
    edit.row = 1;
    // Of the 199 characters, 66 whole tags take 198; the 65 commas between them are free because
    // of uncountedChars.
    edit.maxLength = FieldListDialog::kMaxListLength;
    edit.uncountedChars = u",";
    layout.controls = {heading, edit};
    return layout;
}

}  // namespace

Text FieldListForEdit(TextView list) {
    Text text;
    for (std::size_t at = 0; at < list.size(); at += kTagLength) {
        if (at > 0) {
            text.push_back(u',');
        }
        // substr stops at the end of the list, so a short last group is safe: "10020" becomes
        // "100,20".
        text.append(list.substr(at, kTagLength));
    }
    return text;
}

Text FieldListFromEdit(TextView text) {
    Text list;
    RemoveChars(text, u",", list);
    return list;
}

const DialogLayout& FieldListDialog::Layout(ProfileFieldList list) {
    static const DialogLayout mandatory = MakeLayout(ProfileFieldList::Mandatory);
    static const DialogLayout nonRepeatable = MakeLayout(ProfileFieldList::NonRepeatable);
    return list == ProfileFieldList::Mandatory ? mandatory : nonRepeatable;
}

FieldListDialog::FieldListDialog(ProfileFieldList list)
    : SettingsDialog(Layout(list)), list_(list) {
    Load();
}

void FieldListDialog::Load() {
    shown_ = FieldListForEdit(ListOf(list_));
    texts_[0] = shown_;
}

void FieldListDialog::Store() {
    // Without this test a list with its own commas would change on a plain OK: "200,210" is shown
    // as "200,,21,0" and would be stored as "200210".
    if (texts_[0] != shown_) {
        ListOf(list_) = FieldListFromEdit(texts_[0]);
    }
}

}  // namespace vorlane
