/*
 * Checks the text view and the font helpers that go with it. Text is put in and taken out with CR
 * LF line ends although the widget keeps it as blocks, and a CommandUi passed to HandleUpdate
 * comes back saying whether an edit command is enabled. The font tests separate the font that is
 * asked for from the one the system really shows.
 */
#include "framework/edit_view.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include "framework/fonts.h"

namespace vorlane::framework {
namespace {

TEST(EditView, CrLfLineEndsShowAsLinesAndComeBack) {
    EditView view;
    Text card = u"  Иванов, И. И.\r\n    Записки / И. И. Иванов.\r\n\r\n";
    view.SetText(card);
    // Three line ends make four blocks, the last one empty. GetText has to give that final line
    // end back as well.
    EXPECT_EQ(view.document()->blockCount(), 4);
    EXPECT_EQ(view.GetText(), card);
    // An empty document still has one block, which must not come back as a line end.
    view.SetText(u"");
    EXPECT_EQ(view.GetText(), u"");
}

TEST(EditView, WordWrapTakesTheHorizontalScrollBarAway) {
    EditView view;
    EXPECT_EQ(view.lineWrapMode(), QPlainTextEdit::NoWrap);
    view.SetWordWrap(true);
    EXPECT_EQ(view.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(EditView, TheUserMayEditTheText) {
    EditView view;
    view.SetText(u"запись");
    EXPECT_FALSE(view.isReadOnly());
}

TEST(EditView, AReadOnlyViewTakesNoKeysCutOrPasteButCopies) {
    EditView view;
    // Read-only is set before the text: it stops the user's keys, while SetText still works.
    view.SetReadOnly(true);
    view.SetText(u"запись");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(&view, &key);
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &erase);
    EXPECT_EQ(view.GetText(), u"запись");

    // With text on the clipboard and everything selected, cut and paste have what they need, so it
    // is the read-only state that disables them.
    QGuiApplication::clipboard()->setText(QStringLiteral("вставка"));
    view.selectAll();
    auto enabled = [&view](CommandId id) {
        CommandUi ui(id);
        // True means that the view answers for this command; whether it is enabled is then read
        // from ui.
        EXPECT_TRUE(view.HandleUpdate(ui));
        return ui.enabled();
    };
    EXPECT_TRUE(enabled(cmd::kEditCopy));
    EXPECT_FALSE(enabled(cmd::kEditCut));
    EXPECT_FALSE(enabled(cmd::kEditPaste));
    EXPECT_FALSE(enabled(cmd::kEditUndo));
    // The keyboard still moves through the text and selects it.
    EXPECT_TRUE(view.textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

TEST(EditView, UndoIsEnabledOnlyAfterAnEdit) {
    EditView view;
    view.SetText(u"запись");
    CommandUi before(cmd::kEditUndo);
    ASSERT_TRUE(view.HandleUpdate(before));
    EXPECT_FALSE(before.enabled());
    // This goes through the document's undo history, unlike SetText, which starts a fresh one.
    view.insertPlainText(QStringLiteral("x"));
    CommandUi after(cmd::kEditUndo);
    view.HandleUpdate(after);
    EXPECT_TRUE(after.enabled());
    // Putting a new text in forgets what could be undone.
    view.SetText(u"следующая");
    CommandUi renewed(cmd::kEditUndo);
    view.HandleUpdate(renewed);
    EXPECT_FALSE(renewed.enabled());
}

TEST(ViewFont, DefaultIsATwelvePointFixedPitchFont) {
    QFont font = DefaultViewFont();
    // QFont gives back the family that was asked for, even where the system lacks it. QFontInfo
    // below tells what is really used.
    EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(font.pointSize(), 12);
    QFontInfo shown(font);
    EXPECT_TRUE(shown.fixedPitch()) << shown.family().toStdString();
    EXPECT_FALSE(shown.italic());
    EXPECT_FALSE(shown.bold());
}

TEST(ViewFont, TheDefaultResolvesToAFamilyTheFontDialogLists) {
    // "Courier New" itself may be no family of the system, only a name it serves
    // with another family; the dialog lists that one.
    const QFont resolved = ResolvedFont(DefaultViewFont());
    EXPECT_TRUE(QFontDatabase::families().contains(resolved.family()))
        << resolved.family().toStdString();
    EXPECT_TRUE(QFontInfo(resolved).fixedPitch());
    EXPECT_EQ(resolved.pointSize(), 12);
    // Resolving a resolved font changes nothing, so it can be compared with a later choice.
    EXPECT_TRUE(SameFontChoice(resolved, ResolvedFont(resolved)));
}

TEST(ViewFont, AChoiceIsTheSameOnlyInFamilySizeWeightAndSlant) {
    const QFont started(QStringLiteral("Liberation Mono"), 12);
    // Family names are compared without regard to case.
    EXPECT_TRUE(SameFontChoice(QFont(QStringLiteral("liberation mono"), 12), started));
    EXPECT_FALSE(SameFontChoice(QFont(QStringLiteral("Liberation Mono"), 14), started));
    EXPECT_FALSE(SameFontChoice(QFont(QStringLiteral("DejaVu Sans Mono"), 12), started));
    // The copy differs from started in weight alone, and the italic one below in slant alone, so
    // each property is tested by itself.
    QFont bold = started;
    bold.setBold(true);
    EXPECT_FALSE(SameFontChoice(bold, started));
    QFont italic = started;
    italic.setItalic(true);
    EXPECT_FALSE(SameFontChoice(italic, started));
}

}  // namespace
}  // namespace vorlane::framework
