// The output-forms dialog "Формы вывода" without the window: one check box per output
// form with a read-only edit beside it showing the form's print mark, laid out from
// the form table in seven columns; "Печать" at the top right runs the print and leaves
// the dialog open, "Выйти" (like Escape and the close box) ends it.
//
// The dialog opens on g_formFlags and g_formMarks. A tick of a box clears every other
// box except the ones the form table keeps beside it; clearing a box changes nothing
// else. "ЖАВ в отм." (form 2) is disabled. Ticking "ВД (с)" (11) for a volume of a set
// marks the set's reverse side (15) to be printed at once in g_formMarks, though its
// edit shows the mark only after the next "Печать". For an analytic record a click on
// "Отд. мулд (топ.)" (82) is undone. No click writes g_formFlags: the ticks reach it
// only through "Печать", so ticks that were never printed are dropped when the dialog
// ends.
#pragma once

#include <functional>

#include "cardtext/form_marks.h"
#include "settings/dialogs/settings_dialog.h"

namespace vorlane {

class PrintFormsDialog : public SettingsDialog {
  public:
    static constexpr int kTemplateId = 174;
    // The view's command "Формы вывода библ. описаний" of the menu "Печать карточек".
    static constexpr int kCommandId = 32816;
    static constexpr int kTitleId = kNoControlId;

    // The print run of "Печать": prints the forms ticked in g_formFlags, marks what it
    // printed in g_formMarks and ticks the next form to print in g_formFlags.
    using PrintRun = std::function<void()>;

    static const DialogLayout& Layout();

    // Loads the ticks and marks; printRun is what "Печать" runs (nothing when empty).
    explicit PrintFormsDialog(PrintRun printRun = {});

    // The ticks from g_formFlags and the marks from g_formMarks.
    void Load() override;

    // "Печать": the dialog's ticks go into g_formFlags, the print run runs, and the
    // dialog then shows the ticks and marks the run left. The dialog stays open.
    void Print();

    // By form number; false and "" for a number that has no box.
    bool IsFormTicked(FormNumber form) const;
    const Text& FormMark(FormNumber form) const;
    // A click on the form's box that leaves it ticked or clear (what the box's click
    // sends); nothing for a number that has no box.
    void ClickForm(FormNumber form, bool ticked);

  protected:
    void ApplyCheck(int index, bool ticked) override;
    // The ticks into g_formFlags.
    void Store() override;

  private:
    PrintRun printRun_;
};

}  // namespace vorlane
