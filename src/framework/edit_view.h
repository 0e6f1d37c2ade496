// A view that is one multi-line edit holding the whole text of the document's
// window, with the edit commands of the menu and the accelerators (copy, cut, paste,
// undo) and their enabling rules. As made, the user may edit the text (nothing of it
// is kept); a read-only view lets the text be selected and copied only.
#pragma once

#include <QPlainTextEdit>

#include "framework/command_target.h"
#include "record/wide_string.h"

namespace vorlane::framework {

class Document;

class EditView : public QPlainTextEdit, public CommandTarget {
  public:
    explicit EditView(QWidget* parent = nullptr);
    ~EditView() override;

    Document* GetDocument() const { return document_; }
    void SetDocument(Document* document) { document_ = document; }

    // Run by the window after every New and Open, and once when it is made.
    virtual void OnInitialUpdate();

    // The whole text. Line ends are CR LF in the program's texts and are shown as
    // line breaks; GetText gives them back as CR LF.
    void SetText(TextView text);
    Text GetText() const;

    // On: long lines wrap at the window's edge and there is no horizontal scroll
    // bar. Off (as made): lines run on under a horizontal scroll bar.
    void SetWordWrap(bool wrap);

    // On: typing, cut, paste and undo change nothing and are disabled; the text can
    // still be selected with the mouse and the keyboard and copied.
    void SetReadOnly(bool readOnly);

    // The width of the view in which a line of columns characters of a fixed-pitch font
    // stands whole: the text, its margins, the frame and the vertical scroll bar.
    int WidthForColumns(int columns, const QFont& font) const;

  protected:
    virtual void OnEditCopy();
    virtual void OnEditCut();
    virtual void OnEditPaste();
    virtual void OnEditUndo();

  private:
    Document* document_ = nullptr;
};

}  // namespace vorlane::framework
