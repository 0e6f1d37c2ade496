// The block format dialogs: the format profile one RUSMARC block at a time, for blocks
// 0, 1, 2, 3, 5, 6, 7 and 8 (block 4, the link fields, and block 9 have none). Each
// dialog has one row per tag of its block that the built-in profile gives values, in
// tag order, and five edits per row: the accepted values of indicators 1 and 2 and the
// allowed, mandatory and non-repeatable subfields. The rows are made from the built-in
// profile's table. OK stores every edit into its tag's profile entry exactly as typed.
#pragma once

#include <array>
#include <span>

#include "settings/dialogs/settings_dialog.h"
#include "settings/settings.h"

namespace vorlane {

// The five columns of a row, left to right.
enum class ProfileField : int {
    Ind1Values = 0,
    Ind2Values = 1,
    AllowedSubfields = 2,
    MandatorySubfields = 3,
    NonRepeatableSubfields = 4,
};
inline constexpr int kProfileFieldCount = 5;

// The profile column an edit of this kind feeds.
ProfileColumn& ProfileColumnOf(ProfileField field);
// What an entry of the column keeps in a settings file: 9 characters of an indicator
// text, 49 of a subfield list.
int ProfileFieldMaxLength(ProfileField field);

class BlockFormatDialog : public SettingsDialog {
  public:
    // The blocks that have a dialog.
    static constexpr std::array<int, 8> kBlocks = {0, 1, 2, 3, 5, 6, 7, 8};

    static bool HasDialog(int block);
    // The layout of the dialog of a block; std::invalid_argument for a block without one.
    static const DialogLayout& Layout(int block);
    // The tags of the dialog's rows, top to bottom.
    static std::span<const int> RowTags(int block);
    // The identifier of an edit; kNoControlId when the tag has no row in the block's
    // dialog. The edits are numbered row by row from kFirstEditId, five to a row.
    static int EditOf(int block, int tag, ProfileField field);
    static constexpr int kFirstEditId = 3000;

    // A dialog of one of kBlocks (std::invalid_argument for any other block).
    explicit BlockFormatDialog(int block);

    void Load() override;

    int block() const { return block_; }
    std::span<const int> rows() const { return RowTags(block_); }

    // What the edit of the tag's row shows; std::invalid_argument for a tag without a row.
    const Text& Value(int tag, ProfileField field) const;
    // The edit's new text; false, and nothing changed, for a tag without a row and for a
    // text longer than the profile entry keeps.
    bool SetValue(int tag, ProfileField field, TextView text);

  protected:
    void Store() override;

  private:
    int block_;
};

}  // namespace vorlane
