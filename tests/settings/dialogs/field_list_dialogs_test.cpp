#include "settings/dialogs/field_list_dialogs.h"

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

TEST(FieldListForEdit, GroupsOfThreeJoinedByCommasWithTheTailShown) {
    struct Case {
        const char16_t* list;
        const char16_t* shown;
    };
    for (const Case c : {
             Case{u"", u""},
             Case{u"001", u"001"},
             Case{u"001100", u"001,100"},
             Case{u"0011002", u"001,100,2"},
             Case{u"00110020", u"001,100,20"},
             Case{u"0", u"0"},
             Case{u"001100 200", u"001,100, 20,0"},
         }) {
        EXPECT_EQ(FieldListForEdit(c.list), c.shown) << Text(c.list).size();
        EXPECT_EQ(FieldListFromEdit(FieldListForEdit(c.list)), c.list);
    }
}

TEST_F(SettingsTest, TheDefaultMandatoryListShowsItsTagsJoinedByCommas) {
    FieldListDialog dialog(ProfileFieldList::Mandatory);
    const Text& shown = dialog.EditedText();
    EXPECT_EQ(shown.substr(0, 16), u"001,029,039,100,");
    EXPECT_EQ(shown.substr(shown.size() - 8), u",856,899");
    EXPECT_EQ(shown.size(), 72u + 23u);
    EXPECT_EQ(dialog.EditText(FieldListDialog::kMandatoryEdit), shown);
}

class FieldListTest : public SettingsTest, public ::testing::WithParamInterface<ProfileFieldList> {
  protected:
    Text& List() const {
        return GetParam() == ProfileFieldList::Mandatory ? g_mandatoryFields
                                                         : g_nonRepeatableFields;
    }
};

TEST_P(FieldListTest, TypedTextIsStoredWithoutItsCommas) {
    FieldListDialog dialog(GetParam());
    EXPECT_TRUE(dialog.SetEditedText(u"001,100, 200"));
    dialog.Ok();
    EXPECT_EQ(List(), u"001100 200");
    EXPECT_EQ(List().size(), 10u) << "the blank stays in the list";
    EXPECT_EQ(g_settingsState, SettingsState::UserTemporary);
}

TEST_P(FieldListTest, OkWithoutAnEditKeepsAListWhoseLengthIsNoMultipleOfThree) {
    List() = u"0011002";
    FieldListDialog dialog(GetParam());
    EXPECT_EQ(dialog.EditedText(), u"001,100,2");
    dialog.Ok();
    EXPECT_EQ(List(), u"0011002");
}

TEST_P(FieldListTest, OkWithoutAnEditKeepsTheCommasAListBroughtWithIt) {
    List() = u"001,100";
    FieldListDialog dialog(GetParam());
    dialog.Ok();
    EXPECT_EQ(List(), u"001,100");
}

TEST_P(FieldListTest, ClearingTheEditStoresTheEmptyList) {
    FieldListDialog dialog(GetParam());
    EXPECT_TRUE(dialog.SetEditedText(u""));
    dialog.Ok();
    EXPECT_TRUE(List().empty());
}

TEST_P(FieldListTest, TheEditTakesNoMoreThanASettingsFileKeeps) {
    Text list199;
    for (int i = 0; i < 66; ++i) {
        list199 += u"123";
    }
    list199 += u"4";
    FieldListDialog dialog(GetParam());
    const Text shown199 = FieldListForEdit(list199);
    EXPECT_EQ(shown199.size(), 199u + 66u);
    EXPECT_TRUE(dialog.SetEditedText(shown199)) << "the commas do not count";
    EXPECT_FALSE(dialog.SetEditedText(shown199 + u"5"));
    EXPECT_EQ(dialog.EditedText(), shown199) << "a refused text leaves the edit as it was";
    dialog.Ok();
    EXPECT_EQ(List(), list199);

    int cut = -1;
    const std::string bytes = WriteSettingsFile({}, &cut);
    EXPECT_EQ(cut, 0) << "a settings file keeps the whole list";
    List().clear();
    ASSERT_TRUE(ReadSettingsFile(bytes, {}));
    EXPECT_EQ(List(), list199);
}

TEST_P(FieldListTest, CancelStoresNothing) {
    const Text before = List();
    FieldListDialog dialog(GetParam());
    EXPECT_TRUE(dialog.SetEditedText(u"999"));
    dialog.Cancel();
    EXPECT_EQ(List(), before);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
}

INSTANTIATE_TEST_SUITE_P(BothLists, FieldListTest,
                         ::testing::Values(ProfileFieldList::Mandatory,
                                           ProfileFieldList::NonRepeatable),
                         [](const ::testing::TestParamInfo<ProfileFieldList>& param) {
                             return param.param == ProfileFieldList::Mandatory ? "Mandatory"
                                                                               : "NonRepeatable";
                         });

TEST(FieldListLayout, HeadingsAndEdits) {
    const DialogLayout& mandatory = FieldListDialog::Layout(ProfileFieldList::Mandatory);
    const DialogLayout& nonRepeatable = FieldListDialog::Layout(ProfileFieldList::NonRepeatable);
    EXPECT_EQ(mandatory.caption, u"Dialog");
    EXPECT_EQ(mandatory.controls[0].label, u"Обязат. поля");
    EXPECT_EQ(nonRepeatable.controls[0].label, u"Неповторяющиеся поля");
    const DialogControl* edit = nonRepeatable.FindControl(1212);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->kind, ControlKind::Edit);
    EXPECT_EQ(edit->maxLength, 199);
    EXPECT_EQ(edit->uncountedChars, u",");
}

}  // namespace
}  // namespace vorlane
