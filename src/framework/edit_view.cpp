/*
 * Turns a plain-text edit into a command target: the constructor maps copy, cut, paste and undo to
 * virtual handlers and pairs each with an update rule that reads the edit's current state. Text
 * goes in and out through SetText and GetText, which convert the line ends. View and document
 * point at each other, and whichever is destroyed first breaks the link.
 */
#include "framework/edit_view.h"

#include <cmath>

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>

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
        // The clipboard may have no data object at all, hence the null test below.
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
    // Every line break becomes CR LF, so a lone LF given to SetText comes back as CR LF.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToText(text);
}

void EditView::SetWordWrap(bool wrap) {
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void EditView::SetReadOnly(bool readOnly) {
    setReadOnly(readOnly);
    // This has to follow setReadOnly(), which sets the interaction flags itself. Turning read-only
    // off needs no branch, as that call restores the editing flags.
    if (readOnly) {
        // The keyboard moves through the text and selects, as in an edit that only
        // shows it.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

int EditView::WidthForColumns(int columns, const QFont& font) const {
    const QFontMetricsF metrics(font);
    const double text = metrics.horizontalAdvance(QString(columns, QLatin1Char('M')));
    // The text cursor at the end of the line takes its width too.
    const double around = 2 * document()->documentMargin() + 2 * frameWidth() +
                          verticalScrollBar()->sizeHint().width() + cursorWidth();
    // Rounded up so the last column is not cut: 768.8 pixels of text and 27 around it make 795.8,
    // returned as 796.
    return static_cast<int>(std::ceil(text + around));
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
