/*
 * Lays out one grid of edits per block from the built-in profile and copies texts between those
 * edits and the five global profile columns. The row tags come from the profile table once, and
 * layouts, lookups by tag, Load and Store all take their row numbers from that list. ValueIndex
 * turns a row and a column into the position used for both the stored text and the control
 * identifier, so the parts agree only while they go through it. Edits stay in texts_ until Store
 * runs.
 */
#include "settings/dialogs/block_format_dialogs.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/default_format_profile.h"
#include "settings/settings_file.h"

namespace vorlane {
namespace {

struct BlockDialog {
    int block;
    int templateId;
    int commandId;
    int width;  // dialog units
    int height;
};

// A row's position here is also its index into AllRowTags and into the layouts. The array takes
// its size from kBlocks, so a block added there needs a row here: a short list still compiles, and
// the leftover row would be all zeros, a second block 0 that IndexOfBlock never reaches.
constexpr std::array<BlockDialog, BlockFormatDialog::kBlocks.size()> kBlockDialogs = {{
    {0, 159, 32799, 483, 346},
    {1, 160, 32800, 423, 487},
    {2, 162, 32801, 416, 298},
    {3, 164, 32802, 423, 438},
    {5, 165, 32803, 422, 437},
    {6, 166, 32804, 412, 423},
    {7, 167, 32805, 414, 377},
    {8, 168, 32806, 420, 252},
}};

// Indexed by the numeric value of ProfileField, so the order must follow that enumeration.
constexpr std::array<const char16_t*, kProfileFieldCount> kColumnHeaders = {
    u"Зн. 1-го инд.",        u"Зн. 2-го инд.",   u"Допустимые подполя",
    u"Обязательные подполя", u"Неповт. подполя",
};

// Three dialogs word one of their headers their own way.
struct HeaderWording {
    int block;
    ProfileField field;
    const char16_t* text;
};
constexpr std::array<HeaderWording, 3> kHeaderWordings = {{
    {0, ProfileField::NonRepeatableSubfields, u"Неповтор. подполя"},
    {2, ProfileField::MandatorySubfields, u"Обязательыне подполя"},
    {8, ProfileField::Ind1Values, u"Зн, 1-го инд."},
}};

// Field 689 is the institution's own; its dialog says so under the tag.
constexpr int kOwnFieldBlock = 6;
constexpr int kOwnFieldTag = 689;
constexpr char16_t kOwnFieldNote[] = u"(ЗВЖ)";

int IndexOfBlock(int block) {
    for (std::size_t i = 0; i < kBlockDialogs.size(); ++i) {
        if (kBlockDialogs[i].block == block) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// For callers that cannot go on without a dialog; IndexOfBlock itself reports an unknown block as
// -1.
int CheckedIndexOfBlock(int block) {
    const int index = IndexOfBlock(block);
    if (index < 0) {
        throw std::invalid_argument("block " + std::to_string(block) + " has no format dialog");
    }
    return index;
}

// The rows of each dialog: the tags of its block in the built-in profile.
const std::array<std::vector<int>, kBlockDialogs.size()>& AllRowTags() {
    // Built on the first call and kept for the whole run, so the spans that RowTags hands out stay
    // valid.
    static const auto rows = [] {
        std::array<std::vector<int>, kBlockDialogs.size()> tags;
        for (const DefaultProfileRow& row : kDefaultFormatProfile) {
            // Integer division gives the block: 689 / 100 is 6, and 10 / 100 is 0. Tags are
            // appended in table order, so each list is ascending only because the table is.
            const int index = IndexOfBlock(row.tag / 100);
            if (index >= 0) {
                tags[static_cast<std::size_t>(index)].push_back(row.tag);
            }
        }
        return tags;
    }();
    return rows;
}

// Binary search, which needs ascending tags. For an absent tag lower_bound stops at the next
// larger one or at the end, hence the equality test before the row is returned.
int RowOf(int block, int tag) {
    const std::span<const int> tags = BlockFormatDialog::RowTags(block);
    const auto it = std::lower_bound(tags.begin(), tags.end(), tag);
    return it != tags.end() && *it == tag ? static_cast<int>(it - tags.begin()) : -1;
}

// Row by row, five values to a row: row 2 with MandatorySubfields gives 2 * 5 + 3 = 13, so that
// edit has the identifier 3013.
int ValueIndex(int row, ProfileField field) {
    return row * kProfileFieldCount + static_cast<int>(field);
}

DialogLayout MakeLayout(const BlockDialog& dialog) {
    const std::span<const int> tags = BlockFormatDialog::RowTags(dialog.block);
    DialogLayout layout;
    layout.templateId = dialog.templateId;
    layout.commandId = dialog.commandId;
    layout.caption = u"Dialog";
    layout.width = dialog.width;
    layout.height = dialog.height;
    // One text for each tag and column; headers, tag labels and notes hold no value and are not
    // counted.
    layout.textValueCount = static_cast<int>(tags.size()) * kProfileFieldCount;

    // The header line over the five edit columns; the tags stand in column 0.
    for (int f = 0; f < kProfileFieldCount; ++f) {
        DialogControl header;
        header.label = kColumnHeaders[static_cast<std::size_t>(f)];
        // A special wording replaces the common header only when both block and column match.
        for (const HeaderWording& wording : kHeaderWordings) {
            if (wording.block == dialog.block && static_cast<int>(wording.field) == f) {
                header.label = wording.text;
            }
        }
        header.column = f + 1;
        layout.controls.push_back(header);
    }
    for (int r = 0; r < static_cast<int>(tags.size()); ++r) {
        const int tag = tags[static_cast<std::size_t>(r)];
        DialogControl label;
        label.label = TagLabel(tag);
        label.row = r + 1;
        layout.controls.push_back(label);
        for (int f = 0; f < kProfileFieldCount; ++f) {
            const auto field = static_cast<ProfileField>(f);
            DialogControl edit;
            // EditOf computes the same sum to find an edit, so the two must change together.
            edit.id = BlockFormatDialog::kFirstEditId + ValueIndex(r, field);
            edit.kind = ControlKind::Edit;
            edit.value = ValueIndex(r, field);
            // Limits typing to what the entry keeps in a settings file, since Store does not
            // shorten texts.
            edit.maxLength = ProfileFieldMaxLength(field);
            edit.row = r + 1;
            edit.column = f + 1;
            layout.controls.push_back(edit);
        }
        if (dialog.block == kOwnFieldBlock && tag == kOwnFieldTag) {
            DialogControl note;
            note.label = kOwnFieldNote;
            // The tag itself stands in row r + 1, so the note takes the line below it. A tag
            // following 689 in this block would have its label in the same place.
            note.row = r + 2;
            layout.controls.push_back(note);
        }
    }
    return layout;
}

}  // namespace

// Returns the global column itself, not a copy: Load reads through the reference and Store writes
// through it.
ProfileColumn& ProfileColumnOf(ProfileField field) {
    switch (field) {
        case ProfileField::Ind1Values:
            return g_ind1Values;
        case ProfileField::Ind2Values:
            return g_ind2Values;
        case ProfileField::AllowedSubfields:
            return g_allowedSubfields;
        case ProfileField::MandatorySubfields:
            return g_mandatorySubfields;
        case ProfileField::NonRepeatableSubfields:
        // Sharing the last case gives every path a return value; a number outside the enumeration
        // ends up here as well.
        default:
            return g_nonRepeatableSubfields;
    }
}

// One less than the slot size of the settings file, so a slot of 10 gives 9.
int ProfileFieldMaxLength(ProfileField field) {
    const std::size_t slot = field == ProfileField::Ind1Values || field == ProfileField::Ind2Values
                                 ? settings_layout::kIndicatorSlot
                                 : settings_layout::kSubfieldSlot;
    return static_cast<int>(slot) - 1;
}

bool BlockFormatDialog::HasDialog(int block) {
    return IndexOfBlock(block) >= 0;
}

const DialogLayout& BlockFormatDialog::Layout(int block) {
    // The first call builds the layouts of all the dialogs, whichever block is asked for; later
    // calls only index the array.
    static const auto layouts = [] {
        std::array<DialogLayout, kBlockDialogs.size()> all;
        for (std::size_t i = 0; i < kBlockDialogs.size(); ++i) {
            all[i] = MakeLayout(kBlockDialogs[i]);
        }
        return all;
    }();
    return layouts[static_cast<std::size_t>(CheckedIndexOfBlock(block))];
}

// An unknown block gives an empty span instead of an exception, so RowOf finds no row and EditOf
// returns kNoControlId.
std::span<const int> BlockFormatDialog::RowTags(int block) {
    const int index = IndexOfBlock(block);
    if (index < 0) {
        return {};
    }
    return AllRowTags()[static_cast<std::size_t>(index)];
}

int BlockFormatDialog::EditOf(int block, int tag, ProfileField field) {
    const int row = RowOf(block, tag);
    return row < 0 ? kNoControlId : kFirstEditId + ValueIndex(row, field);
}

// Layout throws for a block without a dialog before any member is set. block_ has to be
// initialised before the body runs, because Load reaches the tags through rows(), which reads it.
BlockFormatDialog::BlockFormatDialog(int block) : SettingsDialog(Layout(block)), block_(block) {
    Load();
}

// Replaces every text with the current profile, dropping edits not yet stored.
void BlockFormatDialog::Load() {
    const std::span<const int> tags = rows();
    for (int r = 0; r < static_cast<int>(tags.size()); ++r) {
        const int entry = ProfileEntryOfTag(tags[static_cast<std::size_t>(r)]);
        for (int f = 0; f < kProfileFieldCount; ++f) {
            const auto field = static_cast<ProfileField>(f);
            // Rows are numbered within the dialog, profile entries by ProfileEntryOfTag; both
            // indexes are needed to pair them.
            texts_[static_cast<std::size_t>(ValueIndex(r, field))] =
                ProfileColumnOf(field)[static_cast<std::size_t>(entry)];
        }
    }
}

// The reference points into texts_ and shows later edits of the same value; copy the text to keep
// an earlier one.
const Text& BlockFormatDialog::Value(int tag, ProfileField field) const {
    const int row = RowOf(block_, tag);
    if (row < 0) {
        throw std::invalid_argument("tag " + std::to_string(tag) +
                                    " has no row in the dialog of block " + std::to_string(block_));
    }
    return texts_[static_cast<std::size_t>(ValueIndex(row, field))];
}

bool BlockFormatDialog::SetValue(int tag, ProfileField field, TextView text) {
    const int id = EditOf(block_, tag, field);
    // The identifier is tested first, so SetEditText is not called for a tag without a row.
    return id != kNoControlId && SetEditText(id, text);
}

void BlockFormatDialog::Store() {
    // Every text as typed: no trimming, no change of case, no sorting.
    const std::span<const int> tags = rows();
    for (int r = 0; r < static_cast<int>(tags.size()); ++r) {
        const int entry = ProfileEntryOfTag(tags[static_cast<std::size_t>(r)]);
        for (int f = 0; f < kProfileFieldCount; ++f) {
            const auto field = static_cast<ProfileField>(f);
            // Writes only the entries of this dialog's tags; the entries of other tags keep their
            // values.
            ProfileColumnOf(field)[static_cast<std::size_t>(entry)] =
                texts_[static_cast<std::size_t>(ValueIndex(r, field))];
        }
    }
}

}  // namespace vorlane
