// The help dialog ("Справка": the user guide and the command-line usage, read-only)
// and the about box.
#pragma once

#include "framework/dialog.h"
#include "record/wide_string.h"

class QPlainTextEdit;

namespace vorlane {

class CHelpDlg : public framework::Dialog {
  public:
    explicit CHelpDlg(QWidget* parent = nullptr);

    QPlainTextEdit* TextEdit() const { return edit_; }

  protected:
    bool OnInitDialog() override;

  private:
    Text helpText_;
    QPlainTextEdit* edit_;
};

class CAboutDlg : public framework::Dialog {
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace vorlane
