#include "framework/edit_view.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QScrollBar>

#include "framework/fonts.h"

namespace vorlane::framework {
namespace {

TEST(EditView, CrLfLineEndsShowAsLinesAndComeBack) {
    EditView view;
    Text card = u"  Иванов, И. И.\r\n    Записки / И. И. Иванов.\r\n\r\n";
    view.SetText(card);
    EXPECT_EQ(view.document()->blockCount(), 4);
    EXPECT_EQ(view.GetText(), card);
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

TEST(EditView, UndoIsEnabledOnlyAfterAnEdit) {
    EditView view;
    view.SetText(u"запись");
    CommandUi before(cmd::kEditUndo);
    ASSERT_TRUE(view.HandleUpdate(before));
    EXPECT_FALSE(before.enabled());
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
    EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(font.pointSize(), 12);
    QFontInfo shown(font);
    EXPECT_TRUE(shown.fixedPitch()) << shown.family().toStdString();
    EXPECT_FALSE(shown.italic());
    EXPECT_FALSE(shown.bold());
}

}  // namespace
}  // namespace vorlane::framework
