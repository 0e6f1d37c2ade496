#include "framework/card_printing.h"

#include <algorithm>
#include <vector>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "framework/fonts.h"
#include "framework/text_convert.h"
#include "printing/card_document.h"
#include "sys/file_io.h"

namespace vorlane::framework {
namespace {

CardPrintOutput* g_output = nullptr;

QPageLayout PageLayoutOf(const PageSetup& setup) {
    return QPageLayout(QPageSize(QSizeF(setup.widthMm, setup.heightMm), QPageSize::Millimeter,
                                 QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait,
                       QMarginsF(setup.leftMm, setup.topMm, setup.rightMm, setup.bottomMm),
                       QPageLayout::Millimeter);
}

QString Quoted(const QString& name) {
    return QStringLiteral("«") + name + QStringLiteral("»");
}

bool ReadDocument(const std::filesystem::path& document, Text& text, QString& error) {
    const sys::IoResult read = ReadCardDocument(document, text);
    if (!read) {
        error = ToQString(read.message());
    }
    return read.ok();
}

// The pieces in which line is printed: the whole line when it fits width, else broken
// as a word processor breaks a paragraph, after the last blank that still fits (or,
// for a word longer than the line, where the width ends), so that no text is lost
// past the right margin. Blanks at a break are dropped.
std::vector<QString> LinePieces(const QString& line, const QFontMetricsF& metrics, double width) {
    std::vector<QString> pieces;
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > width) {
        qsizetype fit = 0;
        while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width) {
            ++fit;
        }
        if (fit >= rest.size()) {
            break;
        }
        fit = std::max<qsizetype>(fit, 1);
        qsizetype cut = fit;
        if (rest[fit] != u' ') {
            const qsizetype blank = rest.lastIndexOf(u' ', fit - 1);
            // A blank among the leading blanks of the line is no break between words.
            if (blank > 0 && !rest.left(blank).trimmed().isEmpty()) {
                cut = blank;
            }
        }
        QString piece = rest.left(cut);
        while (!piece.isEmpty() && piece.back() == u' ') {
            piece.chop(1);
        }
        pieces.push_back(piece);
        qsizetype next = cut;
        while (next < rest.size() && rest[next] == u' ') {
            ++next;
        }
        rest = rest.mid(next);
        if (rest.isEmpty()) {
            return pieces;
        }
    }
    pieces.push_back(rest);
    return pieces;
}

}  // namespace

QFont CardFont() {
    QFont font = FixedPitchFont(ToQString(kCardFontFamily), kCardFontPoints);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(kCardFontPoints);
    }
    return font;
}

bool PaintCards(QPagedPaintDevice& device, TextView text, const PageSetup& setup, QString& error) {
    device.setPageLayout(PageLayoutOf(setup));
    QPainter painter;
    if (!painter.begin(&device)) {
        error = QStringLiteral("Не удалось начать печать карточек: устройство печати недоступно.");
        return false;
    }
    const QFont font(CardFont(), &device);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRectF area(0, 0, page.width(), page.height());
    painter.setClipRect(area);
    // The print preview records every page on its own and starts each new one without
    // the clip of the one before: a page clipped to nothing showed blank. Every page
    // gets the clip anew.
    const auto startPage = [&] {
        if (!device.newPage()) {
            error = QStringLiteral("Не удалось начать новую страницу карточек.");
            return false;
        }
        painter.setClipRect(area);
        return true;
    };

    const std::vector<std::vector<Text>> cards = CardDocumentPages(text);
    for (size_t c = 0; c < cards.size(); ++c) {
        if (c > 0 && !startPage()) {
            return false;
        }
        double baseline = metrics.ascent();
        for (const Text& line : cards[c]) {
            for (const QString& piece : LinePieces(ToQString(line), metrics, area.width())) {
                if (baseline + metrics.descent() > area.height() && baseline > metrics.ascent()) {
                    if (!startPage()) {
                        return false;
                    }
                    baseline = metrics.ascent();
                }
                painter.drawText(QPointF(0, baseline), piece);
                baseline += metrics.lineSpacing();
            }
        }
    }
    return painter.end();
}

bool WriteCardDocumentPdf(const std::filesystem::path& document, const PageSetup& setup,
                          const QString& pdfPath, QString& error) {
    Text text;
    if (!ReadDocument(document, text, error)) {
        return false;
    }
    QPdfWriter writer(pdfPath);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("VORLANE"));
    if (!PaintCards(writer, text, setup, error)) {
        error = QStringLiteral("Не удалось сохранить карточки в файл PDF ") + Quoted(pdfPath) +
                QStringLiteral(".");
        return false;
    }
    return true;
}

CardPrintOutput::~CardPrintOutput() = default;

CardHandOverResult CardPrintOutput::Show(QWidget* parent, const std::filesystem::path& document,
                                         const PageSetup& setup, QString& error) {
    Text text;
    if (!ReadDocument(document, text, error)) {
        return CardHandOverResult::kFailed;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageLayoutOf(setup));
    printer.setDocName(QStringLiteral("Карточки"));
    if (!setup.shown) {
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            error = QStringLiteral("Принтер не найден: карточки не напечатаны.");
            return CardHandOverResult::kFailed;
        }
        if (!PaintCards(printer, text, setup, error) || printer.printerState() == QPrinter::Error) {
            error = QStringLiteral("Не удалось напечатать карточки.");
            return CardHandOverResult::kFailed;
        }
        return CardHandOverResult::kPrinted;
    }
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Печать карточек"));
    QString failure;
    QObject::connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
            QString message;
            const bool painted = PaintCards(*target, text, setup, message);
            if (!painted || target->printerState() == QPrinter::Error) {
                failure = target->outputFormat() == QPrinter::PdfFormat
                              ? QStringLiteral("Не удалось сохранить карточки в файл PDF ") +
                                    Quoted(target->outputFileName()) + QStringLiteral(".")
                              : QStringLiteral(
                                    "Не удалось напечатать карточки: "
                                    "принтер недоступен.");
            }
        });
    // The preview ends accepted only by its print button, once the print dialog (a
    // printer, or a PDF file) was confirmed and the cards went there; Escape, the close
    // box and a cancelled print dialog end it unprinted.
    const int ended = preview.exec();
    if (!failure.isEmpty()) {
        error = failure;
        return CardHandOverResult::kFailed;
    }
    return ended == QDialog::Accepted ? CardHandOverResult::kPrinted : CardHandOverResult::kClosed;
}

CardPrintOutput& CardPrinting() {
    static CardPrintOutput preview;
    return g_output != nullptr ? *g_output : preview;
}

void SetCardPrintOutput(CardPrintOutput* output) {
    g_output = output;
}

}  // namespace vorlane::framework
