// Qt's own texts in the standard dialogs (the file dialog and its overwrite prompt, the
// font dialog, the print dialogs, the buttons of a message): the program speaks
// Russian, and so do they unless the desktop asks for another language that Qt has.
#pragma once

#include <QLocale>
#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace vorlane::framework {

// The languages to try for Qt's texts, in order: Russian for a Russian locale and for
// one that names no language (C, POSIX); another language first, then Russian.
QStringList QtTranslationLanguages(const QLocale& locale);

// Loads Qt's translations (the "qtbase" catalogue of Qt's translations folder) in the
// first language of QtTranslationLanguages that is installed, into app, which owns
// the translator. A locale that names no language becomes Russian for the formats of
// the dialogs too. nullptr when no catalogue is installed: the dialogs stay English.
QTranslator* InstallQtTranslations(QCoreApplication& app,
                                   const QLocale& locale = QLocale::system());

}  // namespace vorlane::framework
