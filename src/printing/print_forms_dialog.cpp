/*
 * Builds the layout of the output-forms dialog from the form table and keeps its ticks in ints_
 * and its marks in texts_, both indexed by form number. Load fills them from g_formFlags and
 * g_formMarks, while Store writes back the ticks alone. ApplyCheck works on the dialog's own
 * ticks, so a print run sees a click only after Print has called Store. The layout is built once
 * and shared by every instance.
 */
#include "printing/print_forms_dialog.h"

#include <algorithm>

#include "display/render_record.h"  // g_currentRecord
#include "printing/form_table.h"
#include "printing/print_queue.h"
#include "record/link_index.h"

namespace vorlane {

namespace {

constexpr char16_t kAnalytic = u'a';

constexpr int kColumnCount = 7;
constexpr int kLinesPerColumn = 15;
// Grid rows: the title, the columns of boxes, the legend.
constexpr int kFirstFormRow = 1;
// The lowest line in the table, 14, falls on grid row 15, so the legend starts on row 16, directly
// below the longest column.
constexpr int kLegendRow = kFirstFormRow + kLinesPerColumn;

DialogControl Static(TextView text, int row, int column, int columnSpan) {
    DialogControl label;
    label.label = Text(text);
    label.row = row;
    label.column = column;
    label.columnSpan = columnSpan;
    return label;
}

DialogLayout MakeLayout() {
    DialogLayout layout;
    layout.templateId = PrintFormsDialog::kTemplateId;
    layout.commandId = PrintFormsDialog::kCommandId;
    layout.caption = u"Формы вывода";
    layout.width = 469;
    layout.height = 310;
    layout.intValueCount = kFormCount;
    layout.textValueCount = kFormCount;
    // The dialog chooses forms to print; it touches no settings.
    layout.okMarksSettingsTemporary = false;
    layout.okLabel = u"Печать";
    layout.cancelLabel = u"Выйти";

    DialogControl title = Static(u"Печать каталожных карточек в Ливернице", 0, 0, 2 * kColumnCount);
    title.centred = true;
    layout.controls.push_back(title);

    // Column by column, each from the top: the tab order.
    std::vector<const FormRow*> rows;
    for (const FormRow& row : kFormTable) {
        if (row.checkBoxId != kNoFormControl) {
            rows.push_back(&row);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const FormRow* a, const FormRow* b) {
        return a->column != b->column ? a->column < b->column : a->line < b->line;
    });
    for (const FormRow* row : rows) {
        const bool disabled = row->form == kFormRemarkCard;
        // The mark stands immediately to the left of its box.
        DialogControl mark;
        mark.id = row->markEditId;
        mark.kind = ControlKind::Edit;
        // Mark and box carry the same index, the form number, because Load puts the form's mark
        // and its tick at that index of two separate arrays.
        mark.value = row->form;
        mark.maxLength = 1;
        mark.readOnly = true;
        mark.disabled = disabled;
        mark.row = kFirstFormRow + row->line;
        // Each form column takes two grid columns: form column 3 puts the mark in grid column 4
        // and the box in 5.
        mark.column = 2 * (row->column - 1);
        layout.controls.push_back(mark);

        DialogControl box;
        box.id = row->checkBoxId;
        box.kind = ControlKind::CheckBox;
        box.label = row->label;
        box.value = row->form;
        box.disabled = disabled;
        box.row = mark.row;
        box.column = mark.column + 1;
        layout.controls.push_back(box);
    }

    layout.controls.push_back(Static(u"Обозначения:", kLegendRow, 0, 2));
    layout.controls.push_back(Static(u"\">\" - надо распечатать;", kLegendRow + 1, 0, 4));
    layout.controls.push_back(Static(u"\"V\" - будет печататься;", kLegendRow + 2, 0, 4));
    layout.controls.push_back(Static(u"\"+\" - уже распечатано;", kLegendRow + 3, 0, 4));
    return layout;
}

const Text kNoMark;

}  // namespace

const DialogLayout& PrintFormsDialog::Layout() {
    static const DialogLayout layout = MakeLayout();
    return layout;
}

PrintFormsDialog::PrintFormsDialog(PrintRun printRun)
    : SettingsDialog(Layout()), printRun_(std::move(printRun)) {
    // Called here because the base constructor cannot reach this class's override while it runs.
    Load();
}

void PrintFormsDialog::Load() {
    for (FormNumber form = 0; form < kFormCount; ++form) {
        const auto f = static_cast<std::size_t>(form);
        const bool hasBox = HasFormBox(form);
        ints_[f] = hasBox ? g_formFlags[f] : 0;
        texts_[f] = hasBox ? g_formMarks[f] : Text();
    }
}

void PrintFormsDialog::Store() {
    for (FormNumber form = 0; form < kFormCount; ++form) {
        // The flag of a number without a box keeps its global value, although Load shows it as 0
        // in the dialog.
        if (HasFormBox(form)) {
            const auto f = static_cast<std::size_t>(form);
            g_formFlags[f] = ints_[f];
        }
    }
}

void PrintFormsDialog::Print() {
    Store();
    if (printRun_) {
        printRun_();
    }
    // The run may change flags and marks, so both are read again; otherwise the next Store would
    // write the old ticks over the flags the run left.
    Load();
}

bool PrintFormsDialog::IsFormTicked(FormNumber form) const {
    return HasFormBox(form) && Ticked(ints_[static_cast<std::size_t>(form)]);
}

const Text& PrintFormsDialog::FormMark(FormNumber form) const {
    return HasFormBox(form) ? texts_[static_cast<std::size_t>(form)] : kNoMark;
}

void PrintFormsDialog::ClickForm(FormNumber form, bool ticked) {
    if (HasFormBox(form)) {
        ClickCheckBox(kFormTable[static_cast<std::size_t>(form)].checkBoxId, ticked);
    }
}

void PrintFormsDialog::ApplyCheck(int index, bool ticked) {
    const FormNumber form = index;
    if (!HasFormBox(form) || form == kFormRemarkCard) {
        return;
    }
    // An analytic record has no topographic card of the maps department: the click
    // is undone, and the box keeps the tick it had.
    if (form == kFormMapsTopographic && g_bibliographicLevelCode == kAnalytic) {
        // When 82 was clear, this makes ticked false, and the method returns below before it
        // clears any other form.
        ticked = Ticked(ints_[static_cast<std::size_t>(form)]);
    }
    ints_[static_cast<std::size_t>(form)] = Switch(ticked);
    if (!ticked) {
        return;
    }
    const std::span<const FormNumber> kept = FormsKeptTickedBeside(form);
    for (FormNumber other = 0; other < kFormCount; ++other) {
        // Kept forms are spared, not ticked: ticking 30 leaves 80 and 81 as they were and sets the
        // rest to 0.
        if (other != form && std::find(kept.begin(), kept.end(), other) == kept.end()) {
            ints_[static_cast<std::size_t>(other)] = 0;
        }
    }
    // The set's systematic card asks for the set's reverse side too.
    if (form == kFormSetSystematic) {
        Text setId;
        if (GetSetRecordId(g_currentRecord, setId) == 1) {
            // Form 15 is not kept beside 11, so the loop above has just cleared its tick; the
            // request lives only in the global mark, which texts_ picks up at the next Load.
            SetFormMark(kFormSetReverseSide, g_markToPrint);
        }
    }
}

}  // namespace vorlane
