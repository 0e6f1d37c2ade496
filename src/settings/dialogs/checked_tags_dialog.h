// The checked-tags dialog "Настройка тегов для контроля": one box per tag whose fields
// may go through the field checks, one box per RUSMARC block that ticks or clears the
// tags it handles, and "Все теги" over all blocks. A few tags of some blocks are left
// alone by their block box and by "Все теги": only their own clicks change them. OK
// stores the tag boxes into g_tagSwitches and the block and all-tags boxes into
// g_blockSwitches, which only remember those boxes for the next opening.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "settings/dialogs/settings_dialog.h"
#include "settings/settings.h"

namespace vorlane {

struct TagBox {
    int tag;
    int id;
    // Ticked and cleared by the block box and "Все теги"; the others only by their clicks.
    bool handled;
};

class CheckedTagsDialog : public SettingsDialog {
  public:
    static constexpr int kTemplateId = 151;
    static constexpr int kAllTagsBox = 1014;
    static constexpr int kBlockCount = 10;
    // Integer value 0 is "Все теги", 1 to 10 the boxes of blocks 0 to 9 (the indexes of
    // g_blockSwitches), then one per tag box in the order of TagBoxes().
    static constexpr int kFirstTagValue = kBlockSwitchCount;

    static const DialogLayout& Layout();
    // The identifier of the box of block 0 to 9.
    static int BlockBoxOf(int block) { return 1015 + block; }
    // The 208 tag boxes, block by block in tag order.
    static std::span<const TagBox> TagBoxes();
    // The tag box of a tag, or nullptr when the tag has none (355 and every tag not listed).
    static const TagBox* FindTagBox(int tag);

    CheckedTagsDialog();

    void Load() override;

    bool AllTags() const { return Ticked(ints_[0]); }
    bool Block(int block) const { return Ticked(ints_.at(static_cast<std::size_t>(block + 1))); }
    // Whether the box of tag is ticked; false for a tag without a box.
    bool Tag(int tag) const;

    // Clicks that leave a box ticked or clear, with the rules of the block and all-tags
    // boxes. SetTag is false, and changes nothing, for a tag without a box.
    void SetAllTags(bool ticked) { ApplyCheck(0, ticked); }
    void SetBlock(int block, bool ticked) { ApplyCheck(block + 1, ticked); }
    bool SetTag(int tag, bool ticked);

  protected:
    void ApplyCheck(int index, bool ticked) override;
    void Store() override;
};

}  // namespace vorlane
