// The print layer of the catalogue cards: it reads the card document back and lays it
// out on the pages of its print type, one card a page, in a fixed-pitch font, each
// line as it stands (only a line wider than the page is broken, as a word processor
// breaks it), and shows the pages in a print preview from which the user prints them
// or saves them as a PDF. Nothing is run outside the program: the print script stays
// a file.
#pragma once

#include <filesystem>

#include <QFont>
#include <QString>

#include "printing/card_document.h"
#include "printing/print_types.h"
#include "record/wide_string.h"

class QPagedPaintDevice;
class QWidget;

namespace vorlane::framework {

// The font of the cards: "Courier New" 10 points where it exists, else the system's
// fixed-pitch face at that size.
QFont CardFont();

// Lays text (the cards of a card document) out on device under the page setup: a new
// page at every form feed, one line for every line end, blanks kept, a line longer
// than the page broken between words onto the lines below it (nothing is lost past
// the right margin), and a card taller than the page continued on the next one. False, with the
// message for the user, when the device cannot be painted on.
bool PaintCards(QPagedPaintDevice& device, TextView text, const PageSetup& setup, QString& error);

// The card document at document as a PDF file at pdfPath, laid out as PaintCards does.
bool WriteCardDocumentPdf(const std::filesystem::path& document, const PageSetup& setup,
                          const QString& pdfPath, QString& error);

// Where the cards go. The program's own shows the print preview; tests put another in
// its place.
class CardPrintOutput {
  public:
    virtual ~CardPrintOutput();
    // Shows the card document in the print preview (or, for a type that is not shown,
    // prints it on the default printer). kPrinted when the cards were printed or saved
    // as a PDF; kClosed when the user closed the preview without either; kFailed with
    // the message for the user when the document could not be read, no printer is
    // there, or a print or a PDF failed.
    virtual CardHandOverResult Show(QWidget* parent, const std::filesystem::path& document,
                                    const PageSetup& setup, QString& error);
};

// The output in force: the print preview unless SetCardPrintOutput installed another.
CardPrintOutput& CardPrinting();
// nullptr puts the print preview back. The caller keeps ownership.
void SetCardPrintOutput(CardPrintOutput* output);

}  // namespace vorlane::framework
