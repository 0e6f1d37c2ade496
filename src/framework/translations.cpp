/*
 * Chooses the languages for Qt's own texts and installs the first catalogue that loads, trying the
 * exact locale, then its bare language, then Russian.
 */
#include "framework/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vorlane::framework {

namespace {

bool NamesNoLanguage(const QLocale& locale) {
    return locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage;
}

}  // namespace

QStringList QtTranslationLanguages(const QLocale& locale) {
    const QString russian = QStringLiteral("ru");
    if (NamesNoLanguage(locale) || locale.language() == QLocale::Russian) {
        return {russian};
    }
    // "pt_BR" before "pt", as Qt names its catalogues.
    const QString name = locale.name();
    // For "pt_BR" the list becomes pt_BR, pt, ru.
    QStringList languages{name};
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    if (language != name) {
        languages << language;
    }
    languages << russian;
    return languages;
}

QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& locale) {
    if (NamesNoLanguage(locale)) {
        // Done before any catalogue is tried, so Russian formats apply even when none loads. Only
        // QLocale objects made by default afterwards follow it.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& language : QtTranslationLanguages(locale)) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QStringLiteral("qtbase_") + language, folder)) {
            QCoreApplication::installTranslator(translator);
            return translator;
        }
        // The application would otherwise keep each failed translator, as its child, until it
        // ends.
        delete translator;
    }
    return nullptr;
}

}  // namespace vorlane::framework
