/*
 * Tests the dialogs that edit the format profile, one dialog for each block of tags that has rows.
 * The static functions describe a block: RowTags gives its tags, Layout its controls, and EditOf
 * the control for one tag and field. A dialog object shows the global profile columns, keeps edits
 * to itself and writes them back on Ok, which also marks the settings as the user's temporary
 * ones. The tests follow that path from layout to display, editing, storing and cancelling, and
 * one goes on through a settings file.
 */
#include "settings/dialogs/block_format_dialogs.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

#include "settings/settings_file.h"
#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

// Lets the tests walk through the columns of a row. The enum values also give the position on
// screen, since the layout test expects each edit at column value + 1.
constexpr std::array<ProfileField, kProfileFieldCount> kFields = {
    ProfileField::Ind1Values,
    ProfileField::Ind2Values,
    ProfileField::AllowedSubfields,
    ProfileField::MandatorySubfields,
    ProfileField::NonRepeatableSubfields,
};

// Copies the span into a vector, so that the tags can be compared with a literal list in one
// expectation.
std::vector<int> Rows(int block) {
    const std::span<const int> rows = BlockFormatDialog::RowTags(block);
    return {rows.begin(), rows.end()};
}

TEST(BlockFormatRows, EveryBlockHasTheTagsOfTheBuiltInProfile) {
    struct Case {
        int block;
        std::size_t rows;
        int templateId;
    };
    std::size_t total = 0;
    for (const Case c : {Case{0, 19, 159}, Case{1, 29, 160}, Case{2, 15, 162}, Case{3, 27, 164},
                         Case{5, 25, 165}, Case{6, 25, 166}, Case{7, 20, 167}, Case{8, 8, 168}}) {
        EXPECT_TRUE(BlockFormatDialog::HasDialog(c.block));
        EXPECT_EQ(Rows(c.block).size(), c.rows) << c.block;
        const DialogLayout& layout = BlockFormatDialog::Layout(c.block);
        EXPECT_EQ(layout.templateId, c.templateId);
        EXPECT_EQ(layout.caption, u"Dialog");
        // One text value per edit: block 0 with 19 rows of five fields has 95.
        EXPECT_EQ(layout.textValueCount, static_cast<int>(c.rows) * kProfileFieldCount);
        total += c.rows;
    }
    EXPECT_EQ(total, 168u);
    EXPECT_EQ(Rows(0), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 29, 33, 35, 36,
                                         39, 71, 73, 79}));
    EXPECT_EQ(Rows(8), (std::vector<int>{801, 802, 830, 850, 852, 856, 886, 899}));
    EXPECT_EQ(Rows(2), (std::vector<int>{200, 203, 205, 206, 207, 208, 210, 211, 215, 225, 229, 230,
                                         239, 251, 283}));
}

TEST(BlockFormatRows, BlocksFourAndNineHaveNoDialog) {
    // Besides the two blocks without rows, -1 and 10 probe just outside the range of block
    // numbers. RowTags answers these with an empty list, whereas Layout and the constructor throw,
    // so callers should ask HasDialog first.
    for (const int block : {4, 9, -1, 10}) {
        EXPECT_FALSE(BlockFormatDialog::HasDialog(block)) << block;
        EXPECT_TRUE(BlockFormatDialog::RowTags(block).empty());
        EXPECT_THROW(BlockFormatDialog::Layout(block), std::invalid_argument);
        // The object needs a name here: BlockFormatDialog(block); as a statement would declare a
        // new variable called block instead of passing the number to the constructor.
        EXPECT_THROW(BlockFormatDialog dialog(block), std::invalid_argument);
    }
}

// Collects the static texts of row 0 in the order of the controls, so comparing the result pins
// the order of the headers as well as their wording.
std::vector<Text> Headers(int block) {
    std::vector<Text> headers;
    for (const DialogControl& control : BlockFormatDialog::Layout(block).controls) {
        if (control.kind == ControlKind::StaticText && control.row == 0) {
            headers.push_back(control.label);
        }
    }
    return headers;
}

TEST(BlockFormatLayout, HeadersAsEachDialogWordsThem) {
    const std::vector<Text> usual = {u"Зн. 1-го инд.", u"Зн. 2-го инд.", u"Допустимые подполя",
                                     u"Обязательные подполя", u"Неповт. подполя"};
    for (const int block : {1, 3, 5, 6, 7}) {
        EXPECT_EQ(Headers(block), usual) << block;
    }
    // Blocks 0, 2 and 8 each differ from the usual wording in a single header. Each starts from a
    // copy of the usual list, so the other four headers are still checked.
    std::vector<Text> block0 = usual;
    block0[4] = u"Неповтор. подполя";
    EXPECT_EQ(Headers(0), block0);
    std::vector<Text> block2 = usual;
    block2[3] = u"Обязательыне подполя";
    EXPECT_EQ(Headers(2), block2);
    std::vector<Text> block8 = usual;
    block8[0] = u"Зн, 1-го инд.";
    EXPECT_EQ(Headers(8), block8);
}

TEST(BlockFormatLayout, RowsOfATagLabelAndFiveEditsLimitedToTheirEntries) {
    for (const int block : BlockFormatDialog::kBlocks) {
        const DialogLayout& layout = BlockFormatDialog::Layout(block);
        const std::vector<int> tags = Rows(block);
        for (std::size_t r = 0; r < tags.size(); ++r) {
            for (const ProfileField field : kFields) {
                const DialogControl* edit =
                    layout.FindControl(BlockFormatDialog::EditOf(block, tags[r], field));
                ASSERT_NE(edit, nullptr) << tags[r];
                EXPECT_EQ(edit->kind, ControlKind::Edit);
                // Row 0 holds the headers, so the first tag of a block stands in row 1. In block
                // 2, tag 200 has r = 0 and row 1, and tag 203 has r = 1 and row 2.
                EXPECT_EQ(edit->row, static_cast<int>(r) + 1);
                EXPECT_EQ(edit->column, static_cast<int>(field) + 1);
                EXPECT_EQ(edit->maxLength, ProfileFieldMaxLength(field));
            }
        }
    }
    EXPECT_EQ(ProfileFieldMaxLength(ProfileField::Ind2Values), 9);
    EXPECT_EQ(ProfileFieldMaxLength(ProfileField::NonRepeatableSubfields), 49);
    EXPECT_EQ(BlockFormatDialog::EditOf(0, 1, ProfileField::Ind1Values), kNoControlId)
        << "001 has no row";
}

TEST(BlockFormatLayout, Field689IsMarkedAsTheInstitutionsOwn) {
    for (const int block : BlockFormatDialog::kBlocks) {
        const DialogLayout& layout = BlockFormatDialog::Layout(block);
        int notes = 0;
        // Starting both rows at -1 keeps the comparison below honest: if neither label were found,
        // it would compare -1 with 0 and fail.
        int labelRow = -1;
        int noteRow = -1;
        for (const DialogControl& control : layout.controls) {
            if (control.label == u"689") {
                labelRow = control.row;
            }
            if (control.label == u"(ЗВЖ)") {
                ++notes;
                noteRow = control.row;
                EXPECT_EQ(control.column, 0);
            }
        }
        EXPECT_EQ(notes, block == 6 ? 1 : 0) << block;
        if (block == 6) {
            EXPECT_EQ(noteRow, labelRow + 1);
        }
    }
}

TEST_F(SettingsTest, EachRowShowsTheProfileOfItsOwnTag) {
    // Changed before the dialogs are built, and to a text the built-in profile does not have, so
    // the check for 856 shows that a dialog reads the current globals and not the default table.
    g_ind1Values[ProfileEntryOfTag(856)] = u"x";
    for (const int block : BlockFormatDialog::kBlocks) {
        BlockFormatDialog dialog(block);
        for (const int tag : dialog.rows()) {
            for (const ProfileField field : kFields) {
                EXPECT_EQ(dialog.Value(tag, field),
                          ProfileColumnOf(field)[static_cast<std::size_t>(ProfileEntryOfTag(tag))])
                    << tag;
                // The same text must come back by control identifier as by tag and field, which
                // ties each edit to the right entry.
                EXPECT_EQ(dialog.EditText(BlockFormatDialog::EditOf(block, tag, field)),
                          dialog.Value(tag, field));
            }
        }
    }
    BlockFormatDialog block8(8);
    EXPECT_EQ(block8.Value(856, ProfileField::Ind1Values), u"x");
    EXPECT_EQ(BlockFormatDialog(1).Value(101, ProfileField::Ind1Values), u"012|");
}

TEST_F(SettingsTest, BlockFormatOkStoresTheTextExactlyAsTyped) {
    struct Case {
        int tag;
        ProfileField field;
        const char16_t* typed;
    };
    // The texts would change under trimming, sorting, case folding or removal of duplicates: "aA a
    // " has mixed case and a trailing space, and "zzyxAB  9" has repeated characters out of order.
    // The empty text must replace the default "a" of tag 71.
    const Case cases[] = {
        {11, ProfileField::Ind1Values, u" 01"},
        {29, ProfileField::Ind2Values, u"aA a "},
        {36, ProfileField::AllowedSubfields, u"zzyxAB  9"},
        {71, ProfileField::MandatorySubfields, u""},
        {79, ProfileField::NonRepeatableSubfields, u"ааа"},
    };
    BlockFormatDialog dialog(0);
    for (const Case& c : cases) {
        EXPECT_TRUE(dialog.SetValue(c.tag, c.field, c.typed)) << c.tag;
    }
    dialog.Ok();
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileColumnOf(c.field)[static_cast<std::size_t>(ProfileEntryOfTag(c.tag))],
                  c.typed)
            << c.tag;
    }
    EXPECT_EQ(g_settingsState, SettingsState::UserTemporary);
}

TEST_F(SettingsTest, BlockFormatEditsTakeNoMoreThanTheirEntriesKeep) {
    BlockFormatDialog dialog(7);
    const Text nine(9, u'1');
    const Text fortyNine(49, u'a');
    EXPECT_TRUE(dialog.SetValue(700, ProfileField::Ind1Values, nine));
    // A text that is one character too long is refused whole, not cut to fit: SetValue returns
    // false and the nine characters set before remain, as the Value check below confirms.
    EXPECT_FALSE(dialog.SetValue(700, ProfileField::Ind1Values, nine + u"2"));
    EXPECT_TRUE(dialog.SetValue(700, ProfileField::AllowedSubfields, fortyNine));
    EXPECT_FALSE(dialog.SetValue(700, ProfileField::AllowedSubfields, fortyNine + u"b"));
    EXPECT_FALSE(dialog.SetEditText(BlockFormatDialog::EditOf(7, 700, ProfileField::Ind2Values),
                                    Text(10, u'0')));
    EXPECT_EQ(dialog.Value(700, ProfileField::Ind1Values), nine);
    dialog.Ok();

    // Starts at -1 so that the expected 0 can only come from WriteSettingsFile. Texts at the full
    // 9 and 49 characters are the longest the dialog accepts, so none is shortened on the way to
    // the file.
    int cut = -1;
    const std::string bytes = WriteSettingsFile({}, &cut);
    EXPECT_EQ(cut, 0) << "a settings file keeps every text whole";
    // Cleared after writing, so the nine characters can only return through the file.
    g_ind1Values[ProfileEntryOfTag(700)].clear();
    ASSERT_TRUE(ReadSettingsFile(bytes, {}));
    EXPECT_EQ(g_ind1Values[ProfileEntryOfTag(700)], nine);
    EXPECT_EQ(g_allowedSubfields[ProfileEntryOfTag(700)], fortyNine);
}

TEST_F(SettingsTest, ATagWithoutARowIsInNoBlockDialog) {
    // Gives a tag without a row a value of its own. Ok must leave it alone, which shows that the
    // dialog writes only the entries of its own rows.
    g_allowedSubfields[ProfileEntryOfTag(461)] = u"1";
    BlockFormatDialog dialog(0);
    EXPECT_FALSE(dialog.SetValue(1, ProfileField::AllowedSubfields, u"a"));
    EXPECT_FALSE(dialog.SetValue(461, ProfileField::AllowedSubfields, u"a"));
    EXPECT_FALSE(dialog.SetValue(100, ProfileField::AllowedSubfields, u"a")) << "a block-1 tag";
    // Reading a tag that is not in the dialog throws, while setting one only returns false. The
    // cast to void marks the result as deliberately unused.
    EXPECT_THROW((void)dialog.Value(100, ProfileField::Ind1Values), std::invalid_argument);
    dialog.Ok();
    EXPECT_EQ(g_allowedSubfields[ProfileEntryOfTag(461)], u"1");
    EXPECT_TRUE(g_allowedSubfields[ProfileEntryOfTag(1)].empty());
}

TEST_F(SettingsTest, BlockFormatCancelStoresNothing) {
    BlockFormatDialog dialog(3);
    // Accepting an empty text here means that only Cancel stands between the edit and the stored
    // "67a".
    EXPECT_TRUE(dialog.SetValue(300, ProfileField::AllowedSubfields, u""));
    dialog.Cancel();
    EXPECT_EQ(g_allowedSubfields[ProfileEntryOfTag(300)], u"67a");
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
}

}  // namespace
}  // namespace vorlane
