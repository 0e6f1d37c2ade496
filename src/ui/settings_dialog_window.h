// The window of any settings dialog, built from the dialog's layout: one widget per
// control, in the grid cell the control names, with the dialog's caption, and OK and
// Cancel at the top right. The values live in the dialog (SettingsDialog); the window
// only shows them and passes on what the user does:
//
// - a click on a check box or a radio button goes to the dialog, and then every
//   control is shown again, since the dialog's rules may change many boxes at once;
// - every change of an edit goes to the dialog; an edit takes no text that its
//   control's length limit refuses (the commas of a field list not counted);
// - OK (the button or Enter) stores the values into the settings through the dialog;
//   Cancel, the Escape key and the close box store nothing.
//
// The controls stand in a scroll area, so that a dialog taller than the screen (the
// format dialogs of the long blocks) opens at the screen's height and scrolls.
#pragma once

#include <map>
#include <vector>

#include "framework/dialog.h"
#include "settings/dialogs/settings_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace vorlane {

class CSettingsDialog : public framework::Dialog {
  public:
    // The window of dialog, which must outlive it.
    explicit CSettingsDialog(SettingsDialog& dialog, QWidget* parent = nullptr);
    ~CSettingsDialog() override;

    SettingsDialog& dialog() const { return dialog_; }

    // The widget of a control by its identifier; nullptr when the dialog has no
    // control of that kind with the identifier.
    QCheckBox* CheckBox(int controlId) const;
    QRadioButton* RadioButton(int controlId) const;
    QLineEdit* Edit(int controlId) const;
    // The static texts, in the order of the layout.
    const std::vector<QLabel*>& StaticTexts() const { return staticTexts_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QScrollArea* ScrollArea() const { return scrollArea_; }

    // Shows every control as the dialog holds it.
    void ShowValues();

  protected:
    // Loading shows the values; saving hands the edits' texts to the dialog.
    void DoDataExchange(framework::DataExchange& exchange) override;
    void OnOK() override;
    void OnCancel() override;

  private:
    QWidget* MakeControl(const DialogControl& control, QWidget* parent);
    void ClickCheckBox(int controlId, bool ticked);
    void ChooseRadio(int controlId);
    void EditChanged(int controlId);
    // Opens the window large enough for all its controls, but not beyond the screen.
    void FitToScreen();
    int DialogUnitsX(int units) const;

    SettingsDialog& dialog_;
    std::map<int, QCheckBox*> checkBoxes_;
    std::map<int, QRadioButton*> radioButtons_;
    std::map<int, QLineEdit*> edits_;
    // The radio buttons of each value, exclusive among themselves only.
    std::map<int, QButtonGroup*> radioGroups_;
    std::vector<QLabel*> staticTexts_;
    QWidget* controls_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* buttons_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace vorlane
