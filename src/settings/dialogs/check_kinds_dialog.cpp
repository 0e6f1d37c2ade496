/*
 * Presents the check kinds as boxes in two groups under a common "all" box, with a radio pair for
 * the record scope. The kind number serves as the index into ints_, into g_checkKinds and into the
 * labels, and the scope takes the one place after the kinds. Clicks and SetKind pass through
 * ApplyCheck, which keeps the group boxes in step, while Load and Store copy values without
 * applying the group rules.
 */
#include "settings/dialogs/check_kinds_dialog.h"

namespace vorlane {
namespace {

constexpr int kAll = static_cast<int>(CheckKind::All);
constexpr int kGeneral = static_cast<int>(CheckKind::General);
constexpr int kField = static_cast<int>(CheckKind::FieldChecks);

// The kinds under each group box.
struct Group {
    // The box heading this group, followed by its inclusive range of kinds and the heading box of
    // the other group.
    int box;
    int first;
    int last;
    int otherBox;
};
// Kinds 0, 1 and 8 fall in neither range, so InGroup is false for them.
constexpr Group kGeneralGroup = {kGeneral, 2, 7, kField};
constexpr Group kFieldGroup = {kField, 9, 16, kGeneral};

bool InGroup(const Group& group, int kind) {
    return kind >= group.first && kind <= group.last;
}

DialogLayout MakeLayout() {
    DialogLayout layout;
    layout.templateId = CheckKindsDialog::kTemplateId;
    layout.commandId = 32788;
    layout.caption = u"Настройки проверки качества";
    layout.width = 444;
    layout.height = 148;
    // The extra value is the scope, at index kScopeValue.
    layout.intValueCount = kCheckKindCount + 1;

    // "Все виды проверок" at the top left; each group box heads its column with its
    // kinds set in below it.
    int rowInColumn[2] = {2, 2};
    for (int k = 0; k < kCheckKindCount; ++k) {
        DialogControl box;
        box.id = CheckKindsDialog::BoxOf(static_cast<CheckKind>(k));
        box.kind = ControlKind::CheckBox;
        box.label = kCheckKindLabels[static_cast<std::size_t>(k)];
        box.value = k;
        if (k == kAll) {
            box.flat = true;
        } else if (k == kGeneral || k == kField) {
            box.flat = true;
            box.row = 1;
            box.column = k == kGeneral ? 0 : 1;
        } else {
            box.column = InGroup(kGeneralGroup, k) ? 0 : 1;
            // Each column counts its own rows from 2. Kinds 2 to 7 fill rows 2 to 7 on the left
            // and kinds 9 to 16 rows 2 to 9 on the right, which leaves row 10 free for the radio
            // buttons.
            box.row = rowInColumn[box.column]++;
            box.indented = true;
        }
        layout.controls.push_back(box);
    }
    // The radio group stands side by side at the bottom.
    constexpr int kRadioRow = 10;
    DialogControl all;
    all.id = CheckKindsDialog::kAllRecordsRadio;
    all.kind = ControlKind::RadioButton;
    all.label = u"Проверка всех записей";
    all.value = CheckKindsDialog::kScopeValue;
    all.radioValue = kScopeAllRecords;
    all.row = kRadioRow;
    // The copy keeps the kind, row and value index; the shared value index is what ties the two
    // buttons into one group.
    DialogControl full = all;
    full.id = CheckKindsDialog::kFullRecordsOnlyRadio;
    full.label = u"Проверка только \"Полных\" записей";
    full.radioValue = kScopeFullRecordsOnly;
    full.column = 1;
    // The tab order of the template: boxes 1014 to 1029, the radio group, then 1032.
    layout.controls.insert(layout.controls.end() - 1, {all, full});
    return layout;
}

}  // namespace

const DialogLayout& CheckKindsDialog::Layout() {
    static const DialogLayout layout = MakeLayout();
    return layout;
}

// Kind 3 has box 1017. Counting on to kind 16 would give 1030, the identifier of a radio button,
// so that kind needs its own number.
int CheckKindsDialog::BoxOf(CheckKind kind) {
    // Boxes 1014 to 1029 in kind order; 1030 and 1031 are the radio buttons.
    return kind == CheckKind::FieldContents ? 1032 : 1014 + static_cast<int>(kind);
}

CheckKindsDialog::CheckKindsDialog() : SettingsDialog(Layout()) {
    Load();
}

void CheckKindsDialog::Load() {
    for (int k = 0; k < kCheckKindCount; ++k) {
        ints_[static_cast<std::size_t>(k)] = g_checkKinds[k];
    }
    ints_[kScopeValue] = g_recordScope;
}

// Sets the clicked box first and then adjusts the boxes above or below it, since the tests that
// follow read the new state.
void CheckKindsDialog::ApplyCheck(int index, bool ticked) {
    auto set = [this](int kind, bool on) { ints_[static_cast<std::size_t>(kind)] = Switch(on); };
    auto on = [this](int kind) { return Ticked(ints_[static_cast<std::size_t>(kind)]); };
    auto setGroup = [&](const Group& group, bool value) {
        for (int k = group.first; k <= group.last; ++k) {
            set(k, value);
        }
    };
    auto groupAllOn = [&](const Group& group) {
        for (int k = group.first; k <= group.last; ++k) {
            if (!on(k)) {
                return false;
            }
        }
        return true;
    };

    set(index, ticked);
    if (index == kAll) {
        // Starts at 1 because the "all" box itself has just been set.
        for (int k = 1; k < kCheckKindCount; ++k) {
            set(k, ticked);
        }
        return;
    }
    for (const Group& group : {kGeneralGroup, kFieldGroup}) {
        if (index == group.box) {
            setGroup(group, ticked);
            // All follows only when the other group is ticked too; clearing either clears it.
            if (!ticked) {
                set(kAll, false);
            } else if (on(group.otherBox)) {
                set(kAll, true);
            }
            return;
        }
        // Clearing kind 4 clears its group box and "all" but leaves the neighbouring kinds.
        // Ticking it ticks the group box only when kinds 2 to 7 are then all on.
        if (InGroup(group, index)) {
            if (!ticked) {
                set(kAll, false);
                set(group.box, false);
            } else if (groupAllOn(group)) {
                set(group.box, true);
                // Looks at the other group's heading box, not at its kinds.
                if (on(group.otherBox)) {
                    set(kAll, true);
                }
            }
            return;
        }
    }
}

void CheckKindsDialog::Store() {
    for (int k = 0; k < kCheckKindCount; ++k) {
        // Ticked and Switch bring a loaded number to the form a click would give; the scope below
        // is stored unchanged.
        g_checkKinds[k] = Switch(Ticked(ints_[static_cast<std::size_t>(k)]));
    }
    g_recordScope = ints_[kScopeValue];
}

}  // namespace vorlane
