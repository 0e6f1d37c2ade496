/*
 * Builds two fixed-size dialogs, a read-only text window and an about box, whose controls are
 * placed by hand instead of by a layout. Each constructor sets its font first, because Units turns
 * dialog units into pixels through that font. The help text is bound to its edit in the
 * constructor but fetched only in OnInitDialog.
 */
#include "ui/help_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>

#include "framework/dialog_bar.h"
#include "framework/text_convert.h"
#include "shell/help_text.h"

namespace vorlane {

namespace {

// A place of the dialog's layout, in dialog units of its font.
QRect Units(const QFont& font, int x, int y, int width, int height) {
    QSize origin = framework::DialogUnitsToPixels(QSize(x, y), font);
    QSize size = framework::DialogUnitsToPixels(QSize(width, height), font);
    return QRect(QPoint(origin.width(), origin.height()), size);
}

}  // namespace

CHelpDlg::CHelpDlg(QWidget* parent) : Dialog(parent) {
    setWindowTitle(framework::ToQString(kHelpCaption));
    QFont dialogFont = font();
    dialogFont.setPointSize(10);
    setFont(dialogFont);
    // Only the size is used here. In dialog units the edit ends at 7 + 169 = 176, above the button
    // at 180, and the button's right edge, 268 + 44 = 312, meets the window's.
    setFixedSize(Units(dialogFont, 0, 0, 312, 197).size());

    edit_ = new QPlainTextEdit(this);
    edit_->setReadOnly(true);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit_->setGeometry(Units(dialogFont, 0, 7, 312, 169));
    QPushButton* ok = MakeOkButton(framework::ToQString(kHelpOkButton));
    ok->setGeometry(Units(dialogFont, 268, 180, 44, 15));
    BindText(edit_, &helpText_);
}

bool CHelpDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    helpText_ = GetHelpText();
    // false copies from the bound member to the edit, so the text has to be fetched before this
    // call.
    UpdateData(false);
    edit_->moveCursor(QTextCursor::Start);
    return true;
}

CAboutDlg::CAboutDlg(QWidget* parent) : Dialog(parent) {
    setWindowTitle(framework::ToQString(kAboutCaption));
    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    setFixedSize(Units(dialogFont, 0, 0, 235, 55).size());

    auto* icon = new QLabel(this);
    int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side)
                        : QApplication::windowIcon().pixmap(side));
    // Only the corner is used, hence the zero extents; adjustSize then fits the label to its
    // pixmap.
    icon->move(Units(dialogFont, 11, 17, 0, 0).topLeft());
    icon->adjustSize();
    auto* version = new QLabel(framework::ToQString(kAboutVersion), this);
    version->move(Units(dialogFont, 40, 10, 0, 0).topLeft());
    version->adjustSize();
    QPushButton* ok = MakeOkButton(framework::ToQString(kAboutOkButton));
    ok->setGeometry(Units(dialogFont, 178, 7, 50, 14));
}

}  // namespace vorlane
