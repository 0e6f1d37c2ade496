#include "framework/prompts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMessageBox>

#include "framework/text_convert.h"
#include "resources/strings.h"

namespace vorlane::framework {

namespace {

UserPrompts g_standardPrompts;
UserPrompts* g_prompts = nullptr;

bool RunFileDialog(QWidget* parent, const QString& filter, QString& path, bool save) {
    QFileDialog dialog(parent);
    dialog.setNameFilter(filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    path = dialog.selectedFiles().front();
    return true;
}

}  // namespace

UserPrompts::~UserPrompts() = default;

bool UserPrompts::GetOpenFileName(QWidget* parent, const QString& filter, QString& path) {
    return RunFileDialog(parent, filter, path, false);
}

bool UserPrompts::GetSaveFileName(QWidget* parent, const QString& filter, QString& path) {
    return RunFileDialog(parent, filter, path, true);
}

bool UserPrompts::ChooseFont(QWidget* parent, QFont& font) {
    // Qt's own dialog, so that its effects (underline, strike-out) can be left out.
    QFontDialog dialog(font, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (!group->findChildren<QCheckBox*>().isEmpty()) {
            group->hide();
        }
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    QFont chosen = dialog.selectedFont();
    chosen.setUnderline(font.underline());
    chosen.setStrikeOut(font.strikeOut());
    font = chosen;
    return true;
}

void UserPrompts::ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                              MessageIcon icon) {
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    switch (icon) {
        case MessageIcon::None:
            break;
        case MessageIcon::Information:
            shown = QMessageBox::Information;
            break;
        case MessageIcon::Warning:
            shown = QMessageBox::Warning;
            break;
        case MessageIcon::Question:
            shown = QMessageBox::Question;
            break;
        case MessageIcon::Critical:
            shown = QMessageBox::Critical;
            break;
    }
    QMessageBox box(shown, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

UserPrompts& Prompts() {
    return g_prompts != nullptr ? *g_prompts : g_standardPrompts;
}

void SetPrompts(UserPrompts* prompts) {
    g_prompts = prompts;
}

void MessageBox(const QString& text, MessageIcon icon, QWidget* parent) {
    Prompts().ShowMessage(parent, ToQString(LoadString(str::kAppTitle)), text, icon);
}

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace vorlane::framework
