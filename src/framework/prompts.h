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

    // The font dialog, started on font as it is drawn. It offers fixed-pitch fonts
    // only, which keep the columns of a card, and shows the sample in Cyrillic
    // ("Каталожная карточка") in the font chosen. On OK the result is true and font
    // takes the choice, unless it is the font the dialog started on: then font stays
    // exactly as it was. Underline and strike-out are not offered and stay as they
    // were.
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

// The wait cursor from construction to destruction. While it shows, what the user
// clicks and types in the windows that were open when it came up is dropped, not
// kept for later: a long pass that lets the window repaint takes no commands in its
// middle, and the clicks made meanwhile do not all run when it ends. Requests to
// close a window are not the user's input in this sense and still arrive. A window
// opened while the cursor shows (a message) takes input as usual.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vorlane::framework
