/*
 * Checks which languages are tried for Qt's own texts and that installing them really changes the
 * standard buttons. The second test alters state shared by the whole process, the installed
 * translator and the default locale, and puts both back before it ends.
 */
#include "framework/translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

namespace vorlane::framework {
namespace {

TEST(QtTranslations, RussianForARussianLocaleAndForOneWithoutALanguage) {
    EXPECT_EQ(QtTranslationLanguages(QLocale(QStringLiteral("ru_RU"))),
              QStringList{QStringLiteral("ru")});
    EXPECT_EQ(QtTranslationLanguages(QLocale::c()), QStringList{QStringLiteral("ru")});
    // Another language first, then Russian when Qt has none of it.
    EXPECT_EQ(QtTranslationLanguages(QLocale(QStringLiteral("pt_BR"))),
              (QStringList{QStringLiteral("pt_BR"), QStringLiteral("pt"), QStringLiteral("ru")}));
}

// The set-up installs Qt's translations.
TEST(QtTranslations, TheStandardButtonsSpeakRussian) {
    // A default-constructed QLocale copies the current default, which is set again at the end.
    const QLocale before;
    QTranslator* translator =
        InstallQtTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("ru_RU")));
    ASSERT_NE(translator, nullptr) << "Qt's Russian translations are not installed";
    {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    }
    QCoreApplication::removeTranslator(translator);
    // Taking a translator out of the application does not delete it, so the test frees it here.
    delete translator;
    QLocale::setDefault(before);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // English is back, which shows that no translation is left behind for later tests.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace vorlane::framework
