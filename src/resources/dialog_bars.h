// The ten small dialog bars that the main window shows in its rebar beside the
// toolbar, as data: each bar's size and its controls in order, left to right.
#pragma once

#include <span>
#include <string_view>

namespace vorlane {

enum class BarControlKind {
    Label,          // a static text
    Edit,           // a single-line edit
    DropDownCombo,  // a combo box whose edit can be typed in, with a list below it
    Progress,       // a progress bar
};

struct BarControl {
    BarControlKind kind;
    int id;                    // ctrl::kStatic for the labels
    std::u16string_view text;  // the label's text; empty for the other controls
    bool disabled;             // shown grayed, not editable by the user
    bool autoScroll;           // an edit that scrolls when its text is longer than it
    bool readOnly;             // an edit shown in the normal text colour that the user
                               // can read and select but not change
};

struct DialogBarTemplate {
    int id;
    int width;  // in dialog units of the bars' 8-point font
    int height;
    std::span<const BarControl> controls;
};

// The ten bars in the order the main window adds them to its rebar:
// 130, 131, 132, 133, 142, 144, 148, 155, 172, 135.
std::span<const DialogBarTemplate> MainDialogBars();

// The bar of the template id; nullptr when there is none.
const DialogBarTemplate* FindDialogBar(int id);

}  // namespace vorlane
