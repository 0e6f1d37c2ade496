#include "framework/card_printing.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/text_convert.h"
#include "printing/card_document.h"

namespace vorlane::framework {
namespace {

// What a poppler tool prints for a file; fails the test when the tool is missing
// (tools/setup-debian.sh installs poppler-utils).
QString RunPoppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: is poppler-utils installed?";
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

class CardPrintingTest : public ::testing::Test {
  protected:
    std::filesystem::path Document(TextView text) {
        const std::filesystem::path path =
            folder_.filePath(QStringLiteral("GUVA.DOC")).toStdString();
        EXPECT_TRUE(WriteCardDocument(path, text).ok());
        return path;
    }
    QString Pdf() const { return folder_.filePath(QStringLiteral("cards.pdf")); }

    QTemporaryDir folder_;
};

TEST_F(CardPrintingTest, TheCardFontIsFixedPitch) {
    const QFontInfo info(CardFont());
    EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
    EXPECT_EQ(info.pointSize(), 10);
}

TEST_F(CardPrintingTest, EachCardIsAPageOfTheCatalogueCardSize) {
    const Text longLine =
        Text(8, u' ') + u"ЗИВ ┐  Иванов — 0123456789012345678901234567890123456789012345";
    const Text card1 = u"Иванов, Иван Иванович\r\n   Вопросы истории — статьи\r\n\r\n" + longLine +
                       u"\r\n ТЕВ ┘  A + B\r\n     │\r\n";
    const Text card2 = Text(28, u' ') + u"- 2 -\r\n\r\nПродолжение";
    const Text document = card1 + u"\f" + card2 + u"\f\r\n   Третья";
    QString error;
    ASSERT_TRUE(WriteCardDocumentPdf(Document(document), *PageSetupOf(1), Pdf(), error))
        << error.toStdString();

    const QString info = RunPoppler(QStringLiteral("pdfinfo"), {Pdf()});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.toStdString();
    // 205 mm = 581.1 points, square.
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+581(\\.\\d+)? x 581(\\.\\d+)? pts"))))
        << info.toStdString();

    const QString text = RunPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), Pdf(), QStringLiteral("-")});
    const QStringList pages = text.split(QChar(u'\f'));
    ASSERT_GE(pages.size(), 3) << text.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Иванов, Иван Иванович")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Вопросы истории — статьи")));
    // The longest line comes out whole, on one line: nothing is wrapped (the tool
    // spaces the words by their positions, so blanks are compared as one).
    const QString page1 = pages[0].split(QChar(u'\n')).join(QChar(u'|')).simplified();
    EXPECT_TRUE(page1.contains(ToQString(longLine).simplified())) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("ТЕВ ┘ A + B")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("│")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("- 2 -")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Продолжение")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Продолжение")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Третья")));
    // Leading blanks are kept: the number line starts 28 columns right of the text.
    const QString boxes =
        RunPoppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("2"),
                    QStringLiteral("-l"), QStringLiteral("2"), Pdf(), QStringLiteral("-")});
    const auto xMinOf = [&](const QString& word) {
        const QRegularExpression box(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") +
                                     QRegularExpression::escape(word) + QStringLiteral("</word>"));
        const QRegularExpressionMatch match = box.match(boxes);
        return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
    };
    const double numberX = xMinOf(QStringLiteral("-"));
    const double textX = xMinOf(QStringLiteral("Продолжение"));
    ASSERT_GE(numberX, 0) << boxes.toStdString();
    ASSERT_GE(textX, 0) << boxes.toStdString();
    EXPECT_NEAR(textX, 6 / 25.4 * 72, 1.0) << "the text starts at the left margin";
    EXPECT_NEAR(numberX - textX, 28 * 6.0, 2.0);
}

// The tracing of the maps department's extra card is one unbroken line, longer than
// the card: it is broken between words onto the lines below, and none of it is lost
// past the right margin.
TEST_F(CardPrintingTest, ALineWiderThanTheCardIsBrokenNotCut) {
    const Text tracing =
        u"I. Наумов, С         Ю        , ред. II. Поволжская академия государственной "
        u"службы им. П.А. Столыпина (Саратов). III. Последнее слово строки.";
    ASSERT_GT(tracing.size(), 92u) << "wider than the 196 mm between the margins";
    QString error;
    ASSERT_TRUE(WriteCardDocumentPdf(Document(u"Карточка\f\r\n" + tracing + u"\r\nКонец"),
                                     *PageSetupOf(1), Pdf(), error))
        << error.toStdString();

    const QString text = RunPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), Pdf(), QStringLiteral("-")});
    const QStringList pages = text.split(QChar(u'\f'));
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    EXPECT_EQ(pages[1].simplified().toStdString(),
              (ToQString(tracing) + QStringLiteral(" Конец")).simplified().toStdString());
    // Every word ends inside the printable width (205 mm less the 3 mm right margin).
    const QString boxes = RunPoppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), Pdf(), QStringLiteral("-")});
    const QRegularExpression xMax(QStringLiteral("xMax=\"([0-9.]+)\""));
    int words = 0;
    for (const QRegularExpressionMatch& match : xMax.globalMatch(boxes)) {
        ++words;
        EXPECT_LE(match.captured(1).toDouble(), (205 - 3) / 25.4 * 72 + 0.5);
    }
    EXPECT_GT(words, 20);
    // The line was broken after a blank: no word is split.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Столыпина"))) << pages[1].toStdString();
}

// The dark pixels of the page that the preview shows: the text on it (and the page's
// shadow, the same for every page).
int DarkPixels(QPrintPreviewWidget& widget, int page) {
    widget.setCurrentPage(page);
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        }
    }
    return dark;
}

// Every card is a page of its own, and every page shows its text: the preview records
// each page apart, so nothing of the first page's drawing state may be relied on.
TEST_F(CardPrintingTest, ThePreviewShowsACardAPage) {
    const Text line = u"Строка карточки с текстом";
    const std::filesystem::path document = Document(u"Первая\r\n" + line + u"\fВторая\r\n" + line +
                                                    u"\f\r\nТретья\r\n" + line + u"\f ");
    int pages = -1;
    std::vector<int> dark;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        const QList<QPrintPreviewWidget*> widgets = preview->findChildren<QPrintPreviewWidget*>();
        ASSERT_EQ(widgets.size(), 1);
        QPrintPreviewWidget& widget = *widgets.front();
        pages = widget.pageCount();
        widget.setViewMode(QPrintPreviewWidget::SinglePageView);
        widget.fitInView();
        for (int page = 1; page <= pages; ++page) {
            dark.push_back(DarkPixels(widget, page));
        }
        preview->reject();
    });
    QString error;
    EXPECT_EQ(CardPrinting().Show(nullptr, document, *PageSetupOf(1), error),
              CardHandOverResult::kClosed)
        << error.toStdString();
    ASSERT_EQ(pages, 4);
    ASSERT_EQ(dark.size(), 4u);
    // The last card is a blank: what its page shows is the page alone.
    const int blank = dark[3];
    for (int page = 0; page < 3; ++page) {
        EXPECT_GT(dark[static_cast<size_t>(page)], blank + 50)
            << "page " << page + 1 << " shows no text";
    }
}

TEST_F(CardPrintingTest, FailuresAreReported) {
    QString error;
    EXPECT_FALSE(WriteCardDocumentPdf(folder_.filePath(QStringLiteral("missing")).toStdString(),
                                      *PageSetupOf(1), Pdf(), error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    const std::filesystem::path document = Document(u"Карточка");
    EXPECT_FALSE(WriteCardDocumentPdf(document, *PageSetupOf(1),
                                      folder_.filePath(QStringLiteral("no/such/folder/cards.pdf")),
                                      error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось сохранить карточки")))
        << error.toStdString();
}

}  // namespace
}  // namespace vorlane::framework
