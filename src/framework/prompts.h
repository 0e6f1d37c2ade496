// The standard dialogs through which the window asks the user something: file names,
// a font, a message to acknowledge. They all go through one replaceable object, so
// that tests (and a window that must not block) can answer them instead of the user.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace vorlane::framework {

enum class MessageIcon { None, Information, Warning, Question, Critical };

class UserPrompts {
  public:
    virtual ~UserPrompts();

    // The file dialogs of the program: one filter, given as its label, e.g.
    // "TXT-файлы (*.txt)" (the pattern in parentheses is what the dialog lists);
    // an empty initial name; no extension added to a name typed without one. The
    // open dialog takes only a file that exists; the save dialog asks before it
    // lets an existing file be overwritten. False when the user cancels.
    virtual bool GetOpenFileName(QWidget* parent, const QString& filter, QString& path);
    virtual bool GetSaveFileName(QWidget* parent, const QString& filter, QString& path);

    // The font dialog, started on font. On OK font takes the choice and the result
    // is true; underline and strike-out are not offered and stay as they were.
    virtual bool ChooseFont(QWidget* parent, QFont& font);

    // A modal message with an OK button only.
    virtual void ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                             MessageIcon icon);
};

// The object in force: the real dialogs unless SetPrompts installed another.
UserPrompts& Prompts();
// nullptr puts the real dialogs back. The caller keeps ownership.
void SetPrompts(UserPrompts* prompts);

// A modal message with an OK button, captioned with the application's title; as
// the framework's message box, it shows the exclamation icon unless told otherwise.
void MessageBox(const QString& text, MessageIcon icon = MessageIcon::Warning,
                QWidget* parent = nullptr);

// The wait cursor from construction to destruction.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vorlane::framework
