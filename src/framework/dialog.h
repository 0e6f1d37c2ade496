// Modal dialogs whose controls exchange their values with members of the dialog.
//
// A dialog binds each control to a value (or overrides DoDataExchange). Opening it
// loads the controls from the values; OK stores the controls into the values and
// closes the dialog; Cancel, the Escape key and the close box store nothing. A
// dialog may move the values either way at any time with UpdateData, and may
// override OnOK, e.g. to act on the stored values or to stay open.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "record/wide_string.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vorlane::framework {

// One pass of data exchange, from the controls to the values (saving) or back.
class DataExchange {
  public:
    explicit DataExchange(bool saving) : saving_(saving) {}

    bool saving() const { return saving_; }

    // 0 clear, 1 ticked, 2 indeterminate (a three-state box).
    void Check(QCheckBox* box, int& value) const;
    void Text(QLineEdit* edit, vorlane::Text& value) const;
    // Line ends of value are CR LF; the edit shows them as line breaks.
    void Text(QPlainTextEdit* edit, vorlane::Text& value) const;
    // The index in group of the ticked button; -1 when none is.
    void Radio(const std::vector<QRadioButton*>& group, int& value) const;
    // The index of the current entry of the list; -1 when there is none.
    void ComboIndex(QComboBox* combo, int& value) const;
    // The text of the combo box's edit, or of its current entry.
    void ComboText(QComboBox* combo, vorlane::Text& value) const;

  private:
    bool saving_;
};

class Dialog : public QDialog {
  public:
    // Results of DoModal.
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    explicit Dialog(QWidget* parent = nullptr);
    ~Dialog() override;

    // Initialises the dialog (OnInitDialog), runs it modally and gives the result
    // of the button that ended it.
    int DoModal();

    // Moves all bound values: into the values when saving, into the controls
    // otherwise. The dialog's exchange cannot fail, so it gives true.
    bool UpdateData(bool saving = true);

    // Bindings, exchanged in the order they were made.
    void BindCheck(QCheckBox* box, int* value);
    void BindText(QLineEdit* edit, vorlane::Text* value);
    void BindText(QPlainTextEdit* edit, vorlane::Text* value);
    void BindRadio(std::vector<QRadioButton*> group, int* value);
    void BindComboIndex(QComboBox* combo, int* value);
    void BindComboText(QComboBox* combo, vorlane::Text* value);

    // Push buttons that run OnOK (the default button, also reached by Enter) and
    // OnCancel.
    QPushButton* MakeOkButton(const QString& text = QStringLiteral("OK"));
    QPushButton* MakeCancelButton(const QString& text = QStringLiteral("Cancel"));

    // Ends the modal run with result.
    void EndDialog(int result);

  protected:
    // Exchanges the bindings; a dialog may exchange more before or after them.
    virtual void DoDataExchange(DataExchange& exchange);
    // Loads the controls from the values; true lets the system place the focus.
    virtual bool OnInitDialog();
    // Stores the controls into the values and ends the dialog with kIdOk.
    virtual void OnOK();
    // Ends the dialog with kIdCancel; stores nothing.
    virtual void OnCancel();

    // Enter and the default button, Escape and the close box, routed to OnOK and
    // OnCancel.
    void accept() override;
    void reject() override;

  private:
    std::vector<std::function<void(DataExchange&)>> bindings_;
};

}  // namespace vorlane::framework
