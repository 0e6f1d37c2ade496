/*
 * Finds or creates a settings dialog from its template identifier or its view command. Dialogs
 * with a class of their own are picked by a switch, and the block format dialogs, which share one
 * class, by searching their layouts. A command is first turned into a template by going through
 * kTemplates, and the dialog is then made from that template.
 */
#include "settings/dialogs/settings_dialog_factory.h"

#include <array>

#include "settings/dialogs/analytic_display_dialog.h"
#include "settings/dialogs/block_format_dialogs.h"
#include "settings/dialogs/check_kinds_dialog.h"
#include "settings/dialogs/checked_tags_dialog.h"
#include "settings/dialogs/display_encoding_dialog.h"
#include "settings/dialogs/field_list_dialogs.h"
#include "settings/dialogs/output_option_dialogs.h"

namespace vorlane {
namespace {

// The command search sees only the templates listed here, so a dialog left out cannot be opened by
// command even if both switches know it. Each entry must also have a layout, because that search
// dereferences the result without a null test.
constexpr auto kTemplates = std::to_array<int>({
    CheckKindsDialog::kTemplateId,
    CheckedTagsDialog::kTemplateId,
    ProtocolFormDialog::kTemplateId,
    ListFormDialog::kTemplateId,
    FieldListDialog::kMandatoryTemplateId,
    FieldListDialog::kNonRepeatableTemplateId,
    159,  // the block format dialogs of blocks 0, 1, 2, 3, 5, 6, 7 and 8
    160,
    162,
    164,
    165,
    166,
    167,
    168,
    DisplayEncodingDialog::kTemplateId,
    AnalyticDisplayDialog::kTemplateId,
});

// The block of a block format dialog's template, or -1.
int BlockOfTemplate(int templateId) {
    for (const int block : BlockFormatDialog::kBlocks) {
        if (BlockFormatDialog::Layout(block).templateId == templateId) {
            return block;
        }
    }
    // Block 0 is a real block, so "not found" needs a negative value.
    return -1;
}

}  // namespace

std::span<const int> SettingsDialogTemplates() {
    // The span points into a constant with static storage, so it stays valid for the whole run.
    return kTemplates;
}

// Returns a pointer the caller must not delete, or nullptr when no dialog has this template.
const DialogLayout* SettingsDialogLayout(int templateId) {
    switch (templateId) {
        case CheckKindsDialog::kTemplateId:
            return &CheckKindsDialog::Layout();
        case CheckedTagsDialog::kTemplateId:
            return &CheckedTagsDialog::Layout();
        case ProtocolFormDialog::kTemplateId:
            return &ProtocolFormDialog::Layout();
        case ListFormDialog::kTemplateId:
            return &ListFormDialog::Layout();
        case FieldListDialog::kMandatoryTemplateId:
            return &FieldListDialog::Layout(ProfileFieldList::Mandatory);
        case FieldListDialog::kNonRepeatableTemplateId:
            return &FieldListDialog::Layout(ProfileFieldList::NonRepeatable);
        case DisplayEncodingDialog::kTemplateId:
            return &DisplayEncodingDialog::Layout();
        case AnalyticDisplayDialog::kTemplateId:
            return &AnalyticDisplayDialog::Layout();
        default: {
            // Every template without a case above is tried as a block format dialog, and an
            // unknown one ends as nullptr.
            const int block = BlockOfTemplate(templateId);
            return block < 0 ? nullptr : &BlockFormatDialog::Layout(block);
        }
    }
}

// Each call makes a new dialog owned by the caller. The cases must match those of
// SettingsDialogLayout; otherwise a command could find a layout and still get nullptr here.
std::unique_ptr<SettingsDialog> MakeSettingsDialog(int templateId) {
    switch (templateId) {
        case CheckKindsDialog::kTemplateId:
            return std::make_unique<CheckKindsDialog>();
        case CheckedTagsDialog::kTemplateId:
            return std::make_unique<CheckedTagsDialog>();
        case ProtocolFormDialog::kTemplateId:
            return std::make_unique<ProtocolFormDialog>();
        case ListFormDialog::kTemplateId:
            return std::make_unique<ListFormDialog>();
        case FieldListDialog::kMandatoryTemplateId:
            return std::make_unique<FieldListDialog>(ProfileFieldList::Mandatory);
        case FieldListDialog::kNonRepeatableTemplateId:
            return std::make_unique<FieldListDialog>(ProfileFieldList::NonRepeatable);
        case DisplayEncodingDialog::kTemplateId:
            return std::make_unique<DisplayEncodingDialog>();
        case AnalyticDisplayDialog::kTemplateId:
            return std::make_unique<AnalyticDisplayDialog>();
        default: {
            const int block = BlockOfTemplate(templateId);
            return block < 0 ? nullptr : std::make_unique<BlockFormatDialog>(block);
        }
    }
}

std::unique_ptr<SettingsDialog> MakeSettingsDialogForCommand(int commandId) {
    for (const int templateId : kTemplates) {
        // Only layouts are compared, so no dialog is built before the match. Command 32798, for
        // example, matches the layout of template 158, and MakeSettingsDialog then builds the
        // non-repeatable field list. The first match wins, so two layouts must not share a
        // commandId.
        if (SettingsDialogLayout(templateId)->commandId == commandId) {
            return MakeSettingsDialog(templateId);
        }
    }
    return nullptr;
}

}  // namespace vorlane
