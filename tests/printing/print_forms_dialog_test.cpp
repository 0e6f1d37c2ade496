/*
 * Drives the forms dialog through clicks, printing and cancelling, and compares its boxes and mark
 * edits with the global print state. The fixture computes the marks and the queue of a record
 * before each test, so a dialog constructed afterwards loads its ticks from g_formFlags and its
 * marks from g_formMarks. Ticks then stay in the dialog until Print copies them to g_formFlags,
 * calls the run if one was given and shows what the globals hold after it. A test that changes the
 * globals must do so before constructing the dialog, or call Load afterwards.
 */
#include "printing/print_forms_dialog.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "printing/form_table.h"
#include "printing/print_queue.h"
#include "printing/print_state_fixture.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::LeaderWith;
using testing::RecordBuilder;

using FormSet = std::set<FormNumber>;

class PrintFormsDialogTest : public testing::PrintStateTest {
  protected:
    // This record yields marks on forms 0, 3, 14, 24 and 27 and a tick on form 0 alone, the state
    // from which the expectations below start.
    void SetUp() override {
        testing::PrintStateTest::SetUp();
        Open(RecordBuilder().Field("200", u"9 ", {{'a', u"Заглавие"}}).BuildText());
    }
    // The print menu opened on record, as the dialog then finds the print state.
    static void Open(const Text& record) {
        // The dialog is constructed without a record, so both the record and the state computed
        // from it have to be in the globals by then.
        g_currentRecord = record;
        ComputePrintMarksAndQueue(record);
    }
    // Asks the dialog and not g_formFlags. TickedForms gives the global ticks, and comparing the
    // two shows whether a click has reached them.
    static FormSet Ticked(const PrintFormsDialog& dialog) {
        FormSet forms;
        for (FormNumber form = 0; form < kFormCount; ++form) {
            if (dialog.IsFormTicked(form)) {
                forms.insert(form);
            }
        }
        return forms;
    }
    // The order counts, because a later tick may clear an earlier one: 50 then 35 leaves both, 35
    // then 50 leaves 50 alone.
    static void Tick(PrintFormsDialog& dialog, std::initializer_list<FormNumber> forms) {
        for (const FormNumber form : forms) {
            dialog.ClickForm(form, true);
        }
    }
};

TEST_F(PrintFormsDialogTest, OpensOnTheMenusTicksAndMarks) {
    // Set before the dialog is constructed, so that it is loaded. The record gives form 15 no
    // mark, so the plus can only come from here.
    g_formMarks[15] = g_markPrinted;
    const PrintFormsDialog dialog;
    EXPECT_EQ(Ticked(dialog), FormSet{0});
    for (FormNumber form = 0; form < kFormCount; ++form) {
        const bool marked = form == 0 || form == 3 || form == 14 || form == 24 || form == 27;
        const Text expected = form == 15 ? u"+" : marked ? u">" : u"";
        EXPECT_EQ(dialog.FormMark(form), expected) << form;
    }
    // The edits show the marks, the boxes the ticks, by their identifiers.
    EXPECT_EQ(dialog.EditText(2221), u">");
    EXPECT_TRUE(dialog.IsTicked(2138));
    EXPECT_FALSE(dialog.IsTicked(2329));
    // Each box with the entry of its own form number.
    g_formFlags.fill(0);
    g_formFlags[82] = 1;
    g_formFlags[84] = 1;
    // The first dialog keeps the ticks it loaded, so the changed flags need a new one.
    const PrintFormsDialog next;
    EXPECT_TRUE(next.IsTicked(2329));  // "Отд. мулд (топ.)"
    EXPECT_TRUE(next.IsTicked(2334));  // "ДО 509"
    EXPECT_EQ(Ticked(next), (FormSet{82, 84}));
}

TEST_F(PrintFormsDialogTest, ATickClearsEveryOtherBoxAndAClearChangesNothingElse) {
    g_formFlags[40] = 1;
    PrintFormsDialog dialog;
    // Loading takes the flags as they are and both stay ticked; clearing the other boxes belongs
    // to a click.
    EXPECT_EQ(Ticked(dialog), (FormSet{0, 40}));
    dialog.ClickForm(7, true);
    EXPECT_EQ(Ticked(dialog), FormSet{7});
    // Ticks lost to form 7 do not come back with its clearing: the set goes from {0, 40} to {7} to
    // nothing.
    dialog.ClickForm(7, false);
    EXPECT_EQ(Ticked(dialog), FormSet{});
    Tick(dialog, {19, 82});
    // Ticking 82 has already cleared 19, so this click meets an unticked box and must leave 82
    // alone.
    dialog.ClickForm(19, false);
    EXPECT_EQ(Ticked(dialog), FormSet{82});
    // No click reaches g_formFlags.
    EXPECT_EQ(TickedForms(), (FormSet{0, 40}));
}

struct KeptCase {
    FormSet start;  // ticked when the dialog opens
    std::vector<FormNumber> clicks;
    FormSet ticked;
};

// Whether other boxes survive depends on the box ticked last. With 85 ticked, a tick on 86 keeps
// it, but with 86 ticked, a tick on 85 clears 86. The expected sets are complete, so a box wrongly
// kept fails just as one wrongly cleared does.
TEST_F(PrintFormsDialogTest, SomeTicksKeepOthersInOneDirectionOnly) {
    const KeptCase cases[] = {
        {{82, 83}, {19}, {19, 82, 83}},
        {{82, 83}, {19, 82}, {82}},
        {{35, 49}, {50}, {50}},
        {{}, {50, 35}, {35, 50}},
        {{}, {50, 49}, {49, 50}},
        {{36, 50}, {35}, {35, 36, 50}},
        {{80, 81}, {30}, {30, 80, 81}},
        {{80, 81}, {59}, {59, 80, 81}},
        {{80, 81}, {29}, {29}},
        {{84}, {31}, {31, 84}},
        {{85}, {25}, {25, 85}},
        {{86}, {79}, {79, 86}},
        {{16}, {85}, {16, 85}},
        {{16, 85}, {86}, {16, 85, 86}},
        {{16, 86}, {85}, {16, 85}},
        {{2}, {4}, {2, 4}},
        {{0, 2}, {5}, {5}},
    };
    for (const KeptCase& c : cases) {
        // Wipes the tick the record gives form 0, which would otherwise be added to the start set
        // of the case.
        g_formFlags.fill(0);
        for (const FormNumber form : c.start) {
            g_formFlags[static_cast<std::size_t>(form)] = 1;
        }
        PrintFormsDialog dialog;
        for (const FormNumber form : c.clicks) {
            dialog.ClickForm(form, true);
        }
        EXPECT_EQ(Ticked(dialog), c.ticked) << ::testing::PrintToString(c.clicks);
    }
}

TEST_F(PrintFormsDialogTest, FormTwoCannotBeClicked) {
    PrintFormsDialog dialog;
    // The refused tick must not clear the other boxes either, so form 0 stays.
    dialog.ClickForm(2, true);
    EXPECT_EQ(Ticked(dialog), FormSet{0});
    // The flag can still tick form 2 through Load, and the refused click must then leave it
    // ticked.
    g_formFlags[2] = 1;
    dialog.Load();
    dialog.ClickForm(2, false);
    EXPECT_EQ(Ticked(dialog), (FormSet{0, 2}));
    const DialogControl* box = PrintFormsDialog::Layout().FindControl(2141);
    const DialogControl* mark = PrintFormsDialog::Layout().FindControl(2223);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(box->disabled);
    EXPECT_TRUE(mark->disabled);
}

TEST_F(PrintFormsDialogTest, AnAnalyticRecordKeepsTheTopographicMapsBoxAsItWas) {
    Open(RecordBuilder().Leader(LeaderWith(u'a', u'2')).BuildText());
    PrintFormsDialog dialog;
    // Box 82 was clear and stays clear, and as it does not end up ticked, form 0 is not cleared.
    dialog.ClickForm(82, true);
    EXPECT_EQ(Ticked(dialog), FormSet{0});
    // Ticked already (by a "Печать"): the click leaves it ticked, and still clears the
    // others.
    g_formFlags[82] = 1;
    g_formFlags[19] = 1;
    dialog.Load();
    dialog.ClickForm(82, false);
    EXPECT_EQ(Ticked(dialog), FormSet{82});
    // Any other record takes the click.
    Open(RecordBuilder().Leader(LeaderWith(u'm', u'0')).BuildText());
    PrintFormsDialog other;
    other.ClickForm(82, true);
    EXPECT_EQ(Ticked(other), FormSet{82});
}

TEST_F(PrintFormsDialogTest, TheSetsSystematicFormMarksTheReverseSideOfAVolume) {
    Open(RecordBuilder()
             .Leader(LeaderWith(u'm', u'2'))
             .Field("461", u" 0", {Embedded("001", u"RU\\set")})
             .BuildText());
    // The record has no systematic index of its own, so form 15 starts unmarked and the mark
    // checked below comes from the click.
    PrintFormsDialog dialog;
    dialog.ClickForm(11, true);
    EXPECT_EQ(g_formMarks[15], u">");
    EXPECT_EQ(dialog.FormMark(15), u"");  // shown after the next "Печать"
    // Clearing the box does not take the mark back.
    dialog.ClickForm(11, false);
    EXPECT_EQ(g_formMarks[15], u">");
    dialog.Print();
    EXPECT_EQ(dialog.FormMark(15), u">");
    // No volume: the mark is left alone.
    Open(RecordBuilder().Field("200", u"1 ", {{'a', u"Заглавие"}}).BuildText());
    // A click that wrote the mark would turn this plus into the to-print sign, so its survival
    // shows that nothing was written.
    g_formMarks[15] = g_markPrinted;
    PrintFormsDialog plain;
    plain.ClickForm(11, true);
    EXPECT_EQ(g_formMarks[15], u"+");
}

TEST_F(PrintFormsDialogTest, PrintHandsTheTicksToTheRunAndShowsWhatItLeft) {
    std::set<FormNumber> seen;
    // Stands for the print run. It must find the ticks already in g_formFlags, which seen records
    // at the moment of the call.
    PrintFormsDialog dialog([&] {
        seen = TickedForms();
        // What a run does: the form printed, the next one ticked.
        g_formMarks[36] = g_markPrinted;
        // The queue here is 0, 14, 3, 24, 27. The search goes on from entry 0 to the unprinted
        // form 14 and drops the ticks of 35 and 36, so {14} is what the dialog has to show after
        // Print.
        TickNextQueuedForm(36, false);
    });
    Tick(dialog, {36, 35});
    dialog.Print();
    EXPECT_EQ(seen, (FormSet{35, 36}));
    EXPECT_EQ(Ticked(dialog), FormSet{14});
    EXPECT_EQ(dialog.FormMark(36), u"+");
    // Without a run the ticks only reach g_formFlags.
    PrintFormsDialog idle;
    idle.ClickForm(5, true);
    idle.Print();
    EXPECT_EQ(TickedForms(), FormSet{5});
    EXPECT_EQ(Ticked(idle), FormSet{5});
}

TEST_F(PrintFormsDialogTest, LeavingDropsTheTicksThatWereNotPrinted) {
    {
        // The inner scope ends the dialog's life before the check, so its destruction must not
        // write the tick either.
        PrintFormsDialog dialog;
        dialog.ClickForm(60, true);
        dialog.Cancel();
    }
    EXPECT_EQ(TickedForms(), FormSet{0});
    PrintFormsDialog again;
    EXPECT_EQ(Ticked(again), FormSet{0});
}

TEST_F(PrintFormsDialogTest, LayoutFromTheFormTable) {
    const DialogLayout& layout = PrintFormsDialog::Layout();
    EXPECT_EQ(layout.caption, u"Формы вывода");
    EXPECT_EQ(layout.okLabel, u"Печать");
    EXPECT_EQ(layout.cancelLabel, u"Выйти");
    EXPECT_FALSE(layout.okMarksSettingsTemporary);
    int boxes = 0;
    std::vector<Text> statics;
    // Counts by index because each box is checked against the control just before it.
    for (std::size_t k = 0; k < layout.controls.size(); ++k) {
        const DialogControl& control = layout.controls[k];
        if (control.kind == ControlKind::StaticText) {
            statics.push_back(control.label);
            continue;
        }
        if (control.kind != ControlKind::CheckBox) {
            continue;
        }
        ++boxes;
        // The value of a box is its index in the table, and the row found there must agree with
        // the box on identifier and label.
        const FormRow& row = kFormTable[static_cast<std::size_t>(control.value)];
        EXPECT_EQ(control.id, row.checkBoxId);
        EXPECT_EQ(control.label, row.label);
        EXPECT_EQ(control.disabled, row.form == 2) << row.form;
        // Its mark edit just before it, in the cell to its left.
        ASSERT_GT(k, 0u);
        const DialogControl& mark = layout.controls[k - 1];
        EXPECT_EQ(mark.kind, ControlKind::Edit);
        EXPECT_EQ(mark.id, row.markEditId);
        EXPECT_EQ(mark.value, row.form);
        EXPECT_TRUE(mark.readOnly);
        EXPECT_EQ(mark.row, control.row);
        EXPECT_EQ(mark.column + 1, control.column);
    }
    // Needed besides the loop, which would also pass on a layout without boxes.
    EXPECT_EQ(boxes, 87);
    EXPECT_EQ(statics,
              (std::vector<Text>{u"Печать каталожных карточек в Ливернице", u"Обозначения:",
                                 u"\">\" - надо распечатать;", u"\"V\" - будет печататься;",
                                 u"\"+\" - уже распечатано;"}));
}

}  // namespace
}  // namespace vorlane
