#include "framework/prompts.h"

#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "framework/fonts.h"
#include "framework/text_convert.h"
#include "resources/strings.h"

namespace vorlane::framework {

namespace {

UserPrompts g_standardPrompts;
UserPrompts* g_prompts = nullptr;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// How often the end of a wait handles what has come in, at most.
constexpr int kFlushRounds = 64;

// Drops the user's input to the windows that were open when the wait began.
class InputDrop : public QObject {
  public:
    void Begin() {
        waiting_.clear();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            waiting_.push_back(window);
        }
        qApp->installEventFilter(this);
    }

    void End() {
        // What the user did meanwhile and the program has not read yet goes too. The
        // window system's events come in stages (read from the display, then handed to
        // the windows), so the events are handled until none is left, within a bound
        // that a timer firing again and again cannot hold open.
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            for (int round = 0; round < kFlushRounds; ++round) {
                if (!dispatcher->processEvents(QEventLoop::AllEvents)) {
                    break;
                }
            }
        }
        qApp->removeEventFilter(this);
        waiting_.clear();
    }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        return IsUserInput(event->type()) && InWaitingWindow(receiver);
    }

  private:
    bool InWaitingWindow(QObject* receiver) const {
        QWidget* window = nullptr;
        if (auto* widget = qobject_cast<QWidget*>(receiver)) {
            window = widget->window();
        } else if (auto* handle = qobject_cast<QWindow*>(receiver)) {
            for (const QPointer<QWidget>& waiting : waiting_) {
                if (waiting != nullptr && waiting->windowHandle() == handle) {
                    return true;
                }
            }
            return false;
        } else {
            // The shortcuts and actions of a window are owned by its widgets.
            for (QObject* owner = receiver->parent(); owner != nullptr; owner = owner->parent()) {
                if (auto* ownerWidget = qobject_cast<QWidget*>(owner)) {
                    window = ownerWidget->window();
                    break;
                }
            }
        }
        if (window == nullptr) {
            return false;
        }
        for (const QPointer<QWidget>& waiting : waiting_) {
            if (waiting == window) {
                return true;
            }
        }
        return false;
    }

    std::vector<QPointer<QWidget>> waiting_;
};

InputDrop& TheInputDrop() {
    static InputDrop drop;
    return drop;
}

int g_waitDepth = 0;

// The sample of the font dialog: the program's text, tall enough for the font it is
// shown in, whichever font and writing system the user picks.
void ShowFontSample(QFontDialog& dialog) {
    auto* sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    if (sample == nullptr) {
        return;
    }
    const auto show = [sample] {
        sample->setText(ToQString(kFontDialogSample));
        sample->setMinimumHeight(sample->sizeHint().height());
    };
    show();
    // After the dialog's own handling, which sets a sample text and font of its own.
    QObject::connect(&dialog, &QFontDialog::currentFontChanged, sample, show);
    for (QComboBox* writingSystems : dialog.findChildren<QComboBox*>()) {
        QObject::connect(writingSystems, &QComboBox::activated, sample, show);
    }
}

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
    // Qt's own dialog, so that its effects (underline, strike-out) can be left out. It
    // starts on the family that is drawn, which it lists, rather than on a name it
    // does not know, which would leave its first family chosen.
    const QFont started = ResolvedFont(font);
    QFontDialog dialog(started, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    dialog.setOption(QFontDialog::MonospacedFonts, true);
    // The list of families is made again for the font, now of fixed-pitch ones only.
    dialog.setCurrentFont(started);
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (!group->findChildren<QCheckBox*>().isEmpty()) {
            group->hide();
        }
    }
    ShowFontSample(dialog);
    // The dialog comes up small enough to squeeze its sample away.
    QSize size = dialog.sizeHint().expandedTo(dialog.size());
    if (const QScreen* screen = parent != nullptr ? parent->screen() : dialog.screen()) {
        size = size.boundedTo(screen->availableGeometry().size());
    }
    dialog.resize(size);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    QFont chosen = dialog.selectedFont();
    if (SameFontChoice(chosen, started)) {
        // OK without a change keeps the font as it was, with its family and its
        // fixed pitch.
        return true;
    }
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
    if (g_waitDepth++ == 0 && qApp != nullptr) {
        TheInputDrop().Begin();
    }
}

WaitCursor::~WaitCursor() {
    if (--g_waitDepth == 0 && qApp != nullptr) {
        TheInputDrop().End();
    }
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace vorlane::framework
