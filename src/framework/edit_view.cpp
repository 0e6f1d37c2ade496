#include "framework/edit_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/document.h"
#include "framework/text_convert.h"

namespace vorlane::framework {

EditView::EditView(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetWordWrap(false);

    MapCommand(cmd::kEditCopy, [this] { OnEditCopy(); });
    MapCommand(cmd::kEditCut, [this] { OnEditCut(); });
    MapCommand(cmd::kEditPaste, [this] { OnEditPaste(); });
    MapCommand(cmd::kEditUndo, [this] { OnEditUndo(); });
    MapUpdate(cmd::kEditCopy, [this](CommandUi& ui) { ui.Enable(textCursor().hasSelection()); });
    MapUpdate(cmd::kEditCut,
              [this](CommandUi& ui) { ui.Enable(!isReadOnly() && textCursor().hasSelection()); });
    MapUpdate(cmd::kEditPaste, [this](CommandUi& ui) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ui.Enable(!isReadOnly() && data != nullptr && data->hasText());
    });
    MapUpdate(cmd::kEditUndo,
              [this](CommandUi& ui) { ui.Enable(!isReadOnly() && document()->isUndoAvailable()); });
}

EditView::~EditView() {
    if (document_ != nullptr) {
        document_->RemoveView(this);
    }
}

void EditView::OnInitialUpdate() {}

void EditView::SetText(TextView text) {
    QString shown = ToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
}

Text EditView::GetText() const {
    QString text = toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToText(text);
}

void EditView::SetWordWrap(bool wrap) {
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void EditView::SetReadOnly(bool readOnly) {
    setReadOnly(readOnly);
    if (readOnly) {
        // The keyboard moves through the text and selects, as in an edit that only
        // shows it.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

void EditView::OnEditCopy() {
    copy();
}

void EditView::OnEditCut() {
    cut();
}

void EditView::OnEditPaste() {
    paste();
}

void EditView::OnEditUndo() {
    undo();
}

}  // namespace vorlane::framework
