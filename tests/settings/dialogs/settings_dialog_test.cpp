#include "settings/dialogs/settings_dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/dialogs/settings_dialog_factory.h"
#include "settings/dialogs/settings_file_dialogs.h"
#include "settings/settings_file.h"
#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsSnapshot;
using testing::SettingsTest;

std::string Name(int templateId) {
    return "dialog " + std::to_string(templateId);
}

TEST(SettingsDialogs, EveryTemplateHasADialogOpenedByItsCommand) {
    const std::vector<int> expected = {150, 151, 152, 156, 157, 158, 159, 160,
                                       162, 164, 165, 166, 167, 168, 173, 177};
    const std::span<const int> templates = SettingsDialogTemplates();
    EXPECT_EQ(std::vector<int>(templates.begin(), templates.end()), expected);
    std::set<int> commands;
    for (const int templateId : templates) {
        const DialogLayout* layout = SettingsDialogLayout(templateId);
        ASSERT_NE(layout, nullptr) << Name(templateId);
        EXPECT_EQ(layout->templateId, templateId);
        EXPECT_FALSE(layout->caption.empty());
        EXPECT_GT(layout->width, 0);
        commands.insert(layout->commandId);
        const auto dialog = MakeSettingsDialogForCommand(layout->commandId);
        ASSERT_NE(dialog, nullptr) << Name(templateId);
        EXPECT_EQ(&dialog->layout(), layout);
    }
    EXPECT_EQ(commands.size(), templates.size());
    EXPECT_EQ(MakeSettingsDialog(161), nullptr);
    EXPECT_EQ(MakeSettingsDialogForCommand(32807), nullptr);
    EXPECT_EQ(SettingsDialogLayout(0), nullptr);
}

TEST(SettingsDialogs, EveryControlBindsAValueOfItsKind) {
    for (const int templateId : SettingsDialogTemplates()) {
        const DialogLayout& layout = *SettingsDialogLayout(templateId);
        std::set<int> ids;
        std::set<int> intsBound;
        std::set<int> textsBound;
        std::map<int, std::set<std::int32_t>> radioValues;
        for (const DialogControl& control : layout.controls) {
            if (control.id != kNoControlId) {
                EXPECT_TRUE(ids.insert(control.id).second) << Name(templateId) << " " << control.id;
            }
            switch (control.kind) {
                case ControlKind::StaticText:
                    EXPECT_EQ(control.value, kNoValue);
                    EXPECT_FALSE(control.label.empty());
                    break;
                case ControlKind::CheckBox:
                    EXPECT_TRUE(intsBound.insert(control.value).second) << control.id;
                    EXPECT_FALSE(control.label.empty());
                    break;
                case ControlKind::RadioButton:
                    EXPECT_TRUE(radioValues[control.value].insert(control.radioValue).second)
                        << control.id;
                    intsBound.insert(control.value);
                    break;
                case ControlKind::Edit:
                    EXPECT_TRUE(textsBound.insert(control.value).second) << control.id;
                    EXPECT_NE(control.id, kNoControlId);
                    break;
            }
        }
        // Every value is bound, by exactly the controls that show it.
        EXPECT_EQ(static_cast<int>(intsBound.size()), layout.intValueCount) << Name(templateId);
        EXPECT_EQ(static_cast<int>(textsBound.size()), layout.textValueCount) << Name(templateId);
        for (const std::set<int>* bound : {&intsBound, &textsBound}) {
            if (!bound->empty()) {
                EXPECT_EQ(*bound->begin(), 0);
                EXPECT_EQ(*bound->rbegin(), static_cast<int>(bound->size()) - 1);
            }
        }
    }
}

// OK without a click or an edit leaves every setting as it was; all but two dialogs
// still mark the settings as the user's temporary settings.
TEST_F(SettingsTest, OkWithoutEditsChangesNothingButTheState) {
    for (const int templateId : SettingsDialogTemplates()) {
        ResetToStartUp();
        const SettingsSnapshot before = SettingsSnapshot::Take();
        const auto dialog = MakeSettingsDialog(templateId);
        dialog->Ok();
        SettingsSnapshot after = SettingsSnapshot::Take();
        const bool exempt = templateId == 173 || templateId == 177;
        EXPECT_EQ(dialog->layout().okMarksSettingsTemporary, !exempt);
        if (templateId == 173) {
            EXPECT_TRUE(after.encodings.displayChosen);
            after.encodings.displayChosen = before.encodings.displayChosen;
        }
        EXPECT_TRUE(after == before) << Name(templateId);
        if (exempt) {
            EXPECT_EQ(g_settingsState, SettingsState::Initial) << Name(templateId);
            EXPECT_TRUE(g_settingsStatusText.empty()) << Name(templateId);
        } else {
            EXPECT_EQ(g_settingsState, SettingsState::UserTemporary) << Name(templateId);
            EXPECT_EQ(g_settingsStatusText, u" Действуют временные настройки пользователя")
                << Name(templateId);
        }
    }
}

TEST_F(SettingsTest, OkShowsTheNewStateThroughTheStatusEdit) {
    std::vector<Text> shown;
    g_settingsStatusSink = [&shown](TextView text) { shown.emplace_back(text); };
    MakeSettingsDialog(159)->Ok();
    EXPECT_EQ(shown, std::vector<Text>{u" Действуют временные настройки пользователя"});
}

// Changes every control of a dialog the way a user would.
void ChangeEveryControl(SettingsDialog& dialog) {
    std::set<int> groupsChanged;
    for (const DialogControl& control : dialog.layout().controls) {
        switch (control.kind) {
            case ControlKind::CheckBox:
                dialog.ClickCheckBox(control.id, !dialog.IsTicked(control.id));
                break;
            case ControlKind::RadioButton:
                if (!dialog.IsTicked(control.id) && groupsChanged.insert(control.value).second) {
                    dialog.ChooseRadio(control.id);
                }
                break;
            case ControlKind::Edit:
                EXPECT_TRUE(dialog.SetEditText(control.id, u"x"));
                break;
            case ControlKind::StaticText:
                break;
        }
    }
}

TEST_F(SettingsTest, CancelAfterChangesStoresNothing) {
    for (const int templateId : SettingsDialogTemplates()) {
        ResetToStartUp();
        g_settingsState = SettingsState::FromFile;
        g_settingsFilePath = u"/home/user/a.frm";
        ShowSettingsState();
        const Text status = g_settingsStatusText;
        const SettingsSnapshot before = SettingsSnapshot::Take();
        const auto dialog = MakeSettingsDialog(templateId);
        ChangeEveryControl(*dialog);
        dialog->Cancel();
        EXPECT_TRUE(SettingsSnapshot::Take() == before) << Name(templateId);
        EXPECT_EQ(g_settingsState, SettingsState::FromFile);
        EXPECT_EQ(g_settingsStatusText, status);
    }
}

TEST_F(SettingsTest, OkAfterChangesStoresThem) {
    for (const int templateId : SettingsDialogTemplates()) {
        ResetToStartUp();
        const SettingsSnapshot before = SettingsSnapshot::Take();
        const auto dialog = MakeSettingsDialog(templateId);
        ChangeEveryControl(*dialog);
        dialog->Ok();
        EXPECT_FALSE(SettingsSnapshot::Take() == before) << Name(templateId);
        // Opened again, the dialog shows what was stored.
        const auto again = MakeSettingsDialog(templateId);
        for (const DialogControl& control : dialog->layout().controls) {
            if (control.kind == ControlKind::Edit) {
                EXPECT_EQ(again->EditText(control.id), dialog->EditText(control.id));
            } else if (control.kind != ControlKind::StaticText) {
                EXPECT_EQ(again->IsTicked(control.id), dialog->IsTicked(control.id))
                    << Name(templateId) << " " << control.id;
            }
        }
    }
}

TEST_F(SettingsTest, AControlOfAnotherKindOrDialogIsRefused) {
    const auto dialog = MakeSettingsDialog(150);
    EXPECT_THROW(dialog->ClickCheckBox(1030, true), std::invalid_argument) << "a radio button";
    EXPECT_THROW(dialog->ChooseRadio(1014), std::invalid_argument) << "a check box";
    EXPECT_THROW(dialog->SetEditText(1211, u""), std::invalid_argument);
    EXPECT_THROW((void)dialog->IsTicked(kNoControlId), std::invalid_argument);
    EXPECT_THROW((void)dialog->EditText(1014), std::invalid_argument);
}

TEST(DialogControlLimit, CountsAllButTheUncountedCharacters) {
    DialogControl edit;
    edit.kind = ControlKind::Edit;
    EXPECT_TRUE(FitsLengthLimit(edit, Text(1000, u'a'))) << "no limit";
    edit.maxLength = 3;
    edit.uncountedChars = u",";
    EXPECT_EQ(CountedLength(edit, u"0,0,,0"), 3);
    EXPECT_TRUE(FitsLengthLimit(edit, u"0,0,,0"));
    EXPECT_FALSE(FitsLengthLimit(edit, u"0,0,,0 "));
}

// A name typed without an extension is used as typed, in both file dialogs.
static_assert(kSaveSettingsFileDialog.defaultExtension.empty() &&
              kLoadSettingsFileDialog.defaultExtension.empty());
static_assert(kSaveSettingsFileDialog.overwritePrompt && kLoadSettingsFileDialog.fileMustExist);

TEST(TagLabel, ThreeDigits) {
    EXPECT_EQ(TagLabel(1), u"001");
    EXPECT_EQ(TagLabel(79), u"079");
    EXPECT_EQ(TagLabel(986), u"986");
}

}  // namespace
}  // namespace vorlane
