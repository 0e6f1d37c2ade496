#include "settings/dialogs/checked_tags_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

// The tags whose boxes only their own clicks change.
const std::set<int> kLeftAlone = {3, 73, 181, 182, 183, 203, 283, 511, 560, 617, 621};

int BlockOf(int tag) {
    return tag / 100;
}

TEST(CheckedTagsTable, HasABoxForEveryTagCheckedByDefaultBut355) {
    std::vector<int> tags;
    std::set<int> leftAlone;
    std::set<int> ids;
    for (const TagBox& box : CheckedTagsDialog::TagBoxes()) {
        tags.push_back(box.tag);
        if (!box.handled) {
            leftAlone.insert(box.tag);
        }
        ids.insert(box.id);
    }
    std::vector<int> expected(kDefaultCheckedTags.begin(), kDefaultCheckedTags.end());
    expected.erase(std::find(expected.begin(), expected.end(), 355));
    EXPECT_EQ(tags, expected);
    EXPECT_EQ(leftAlone, kLeftAlone);
    EXPECT_EQ(ids.size(), 208u);
    EXPECT_EQ(CheckedTagsDialog::FindTagBox(355), nullptr);
    ASSERT_NE(CheckedTagsDialog::FindTagBox(182), nullptr);
    EXPECT_EQ(CheckedTagsDialog::FindTagBox(182)->id, 2335);
}

TEST(CheckedTagsTable, LayoutLabelsAndBindings) {
    const DialogLayout& layout = CheckedTagsDialog::Layout();
    EXPECT_EQ(layout.caption, u"Настройка тегов для контроля");
    EXPECT_EQ(layout.FindControl(CheckedTagsDialog::kAllTagsBox)->label, u"Все теги");
    // The block-0 box is labelled with a Latin O.
    EXPECT_EQ(layout.FindControl(CheckedTagsDialog::BlockBoxOf(0))->label, u"O-й");
    EXPECT_EQ(layout.FindControl(CheckedTagsDialog::BlockBoxOf(9))->label, u"9-й");
    const DialogControl* box010 = layout.FindControl(1027);
    ASSERT_NE(box010, nullptr);
    EXPECT_EQ(box010->label, u"010");
    EXPECT_EQ(box010->column, 0);
    const DialogControl* box986 = layout.FindControl(1209);
    ASSERT_NE(box986, nullptr);
    EXPECT_EQ(box986->label, u"986");
    EXPECT_EQ(box986->column, 9);
}

TEST_F(SettingsTest, ClearingAllTagsLeavesTheElevenBoxesAloneAndTheirFieldsChecked) {
    CheckedTagsDialog dialog;
    dialog.ClickCheckBox(CheckedTagsDialog::kAllTagsBox, false);
    for (int b = 0; b < CheckedTagsDialog::kBlockCount; ++b) {
        EXPECT_FALSE(dialog.Block(b)) << b;
    }
    int cleared = 0;
    for (const TagBox& box : CheckedTagsDialog::TagBoxes()) {
        EXPECT_EQ(dialog.Tag(box.tag), kLeftAlone.count(box.tag) == 1) << box.tag;
        cleared += dialog.Tag(box.tag) ? 0 : 1;
    }
    EXPECT_EQ(cleared, 197);

    dialog.Ok();
    EXPECT_EQ(g_blockSwitches[0], 0);
    for (const int tag : kLeftAlone) {
        EXPECT_EQ(g_tagSwitches[static_cast<std::size_t>(tag)], 1) << tag;
    }
    EXPECT_EQ(g_tagSwitches[700], 0);
    EXPECT_EQ(g_tagSwitches[355], 1) << "355 has no box";
}

TEST_F(SettingsTest, AllTagsTicksTheHandledBoxesAndLeavesTheOthersAsTheyWere) {
    g_tagSwitches.fill(0);
    g_blockSwitches.fill(0);
    CheckedTagsDialog dialog;
    dialog.SetAllTags(true);
    for (int b = 0; b < CheckedTagsDialog::kBlockCount; ++b) {
        EXPECT_TRUE(dialog.Block(b)) << b;
    }
    for (const TagBox& box : CheckedTagsDialog::TagBoxes()) {
        EXPECT_EQ(dialog.Tag(box.tag), box.handled) << box.tag;
    }
}

TEST_F(SettingsTest, ClearingABlockClearsItsHandledBoxesAndAllTagsOnly) {
    CheckedTagsDialog dialog;
    dialog.SetBlock(2, false);
    EXPECT_FALSE(dialog.AllTags());
    for (int b = 0; b < CheckedTagsDialog::kBlockCount; ++b) {
        EXPECT_EQ(dialog.Block(b), b != 2) << b;
    }
    int cleared = 0;
    for (const TagBox& box : CheckedTagsDialog::TagBoxes()) {
        const bool clearedHere = BlockOf(box.tag) == 2 && box.tag != 203 && box.tag != 283;
        EXPECT_EQ(dialog.Tag(box.tag), !clearedHere) << box.tag;
        cleared += clearedHere ? 1 : 0;
    }
    EXPECT_EQ(cleared, 13);
}

class LastBlockTest : public SettingsTest, public ::testing::WithParamInterface<int> {};

TEST_P(LastBlockTest, TickingTheLastClearBlockTicksAllTags) {
    const int last = GetParam();
    g_blockSwitches[0] = 0;
    g_blockSwitches[static_cast<std::size_t>(last + 1)] = 0;
    CheckedTagsDialog dialog;
    EXPECT_FALSE(dialog.AllTags());
    dialog.ClickCheckBox(CheckedTagsDialog::BlockBoxOf(last), true);
    EXPECT_TRUE(dialog.AllTags());
}

TEST_P(LastBlockTest, TickingABlockWhileAnotherIsClearLeavesAllTagsClear) {
    const int block = GetParam();
    const int other = (block + 1) % CheckedTagsDialog::kBlockCount;
    g_blockSwitches[0] = 0;
    g_blockSwitches[static_cast<std::size_t>(block + 1)] = 0;
    g_blockSwitches[static_cast<std::size_t>(other + 1)] = 0;
    CheckedTagsDialog dialog;
    dialog.SetBlock(block, true);
    EXPECT_FALSE(dialog.AllTags());
    EXPECT_FALSE(dialog.Block(other));
}

INSTANTIATE_TEST_SUITE_P(EveryBlock, LastBlockTest, ::testing::Range(0, 10));

TEST_F(SettingsTest, TickingABlockTicksItsHandledBoxesOnly) {
    g_tagSwitches.fill(0);
    CheckedTagsDialog dialog;
    dialog.SetBlock(1, true);
    for (const TagBox& box : CheckedTagsDialog::TagBoxes()) {
        EXPECT_EQ(dialog.Tag(box.tag), BlockOf(box.tag) == 1 && box.handled) << box.tag;
    }
}

TEST_F(SettingsTest, ABlockClearedAndStoredShowsClearAtTheNextOpening) {
    {
        CheckedTagsDialog dialog;
        dialog.SetBlock(8, false);
        dialog.Ok();
    }
    EXPECT_EQ(g_blockSwitches[9], 0);
    CheckedTagsDialog again;
    EXPECT_FALSE(again.Block(8));
    EXPECT_TRUE(again.Block(7));
    EXPECT_FALSE(again.AllTags());
    EXPECT_FALSE(again.Tag(801));
}

TEST_F(SettingsTest, ClearingOneTagBoxChangesNoOtherBox) {
    CheckedTagsDialog dialog;
    EXPECT_TRUE(dialog.SetTag(700, false));
    EXPECT_TRUE(dialog.Block(7));
    EXPECT_TRUE(dialog.AllTags());
    EXPECT_TRUE(dialog.Tag(701));
    dialog.Ok();
    EXPECT_EQ(g_tagSwitches[700], 0);
    EXPECT_EQ(g_tagSwitches[701], 1);
    EXPECT_EQ(g_blockSwitches[8], 1);
}

TEST_F(SettingsTest, ATagWithoutABoxCannotBeSetAndKeepsItsSwitch) {
    g_tagSwitches[400] = 1;
    CheckedTagsDialog dialog;
    EXPECT_FALSE(dialog.SetTag(355, false));
    EXPECT_FALSE(dialog.Tag(400));
    dialog.SetAllTags(false);
    dialog.Ok();
    EXPECT_EQ(g_tagSwitches[355], 1);
    EXPECT_EQ(g_tagSwitches[400], 1);
}

TEST_F(SettingsTest, TheBlockBoxesShowTheirSwitchesNotTheirTags) {
    g_tagSwitches[100] = 0;
    g_blockSwitches[2] = 1;
    g_blockSwitches[3] = 0;
    CheckedTagsDialog dialog;
    EXPECT_TRUE(dialog.Block(1));
    EXPECT_FALSE(dialog.Block(2));
    EXPECT_TRUE(dialog.Tag(200));
}

TEST_F(SettingsTest, CheckedTagsCancelStoresNothing) {
    CheckedTagsDialog dialog;
    dialog.SetAllTags(false);
    dialog.Cancel();
    EXPECT_EQ(g_blockSwitches[0], 1);
    EXPECT_EQ(g_tagSwitches[700], 1);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
}

}  // namespace
}  // namespace vorlane
