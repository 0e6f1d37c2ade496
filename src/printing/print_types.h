// The page setups of the card printing, one per print type: what the print layer
// sets up before it lays out the card document. The program prints catalogue cards
// (kCatalogueCard) only; the other types are kept for the layouts the library uses
// besides.
#pragma once

#include <optional>

namespace vorlane {

enum class PrintType : int {
    kA4 = 0,
    kCatalogueCard = 1,
    kTail = 2,
    kA4BothSides = 3,
    kA4Labels = 4,
    kCatalogueCardPrintedAtOnce = 5,
};

// Paper trays of the two-sided A4 type: the first page from the printer's default bin,
// the others fed by hand.
enum class PaperTray : int { kDefault = 0, kManualFeed = 4 };

// One page setup; lengths in millimetres, every page portrait.
struct PageSetup {
    PrintType type;
    double widthMm;
    double heightMm;
    double topMm;
    double bottomMm;
    double leftMm;
    double rightMm;
    double footerMm;  // distance of the footer from the paper edge
    // false: printed and closed without being shown first.
    bool shown;
    // Two-sided A4: trays of the first and the other pages, a warning above two pages.
    bool bothSides;
    PaperTray firstPageTray;
    PaperTray otherPagesTray;
};

// The catalogue card is 205 mm wide; its page is 205 mm high as well, so that every
// card, continuation cards with their head included, fits one page.
inline constexpr PageSetup kPageSetups[] = {
    {PrintType::kA4, 210, 297, 0, 0, 30, 15, 5, true, false, PaperTray::kDefault,
     PaperTray::kDefault},
    {PrintType::kCatalogueCard, 205, 205, 16, 10, 6, 3, 5, true, false, PaperTray::kDefault,
     PaperTray::kDefault},
    {PrintType::kTail, 75, 125, 10, 10, 5, 7.5, 5, true, false, PaperTray::kDefault,
     PaperTray::kDefault},
    {PrintType::kA4BothSides, 210, 297, 20, 20, 30, 15, 5, true, true, PaperTray::kDefault,
     PaperTray::kManualFeed},
    {PrintType::kA4Labels, 210, 297, 9, 9, 9, 9, 5, true, false, PaperTray::kDefault,
     PaperTray::kDefault},
    {PrintType::kCatalogueCardPrintedAtOnce, 205, 205, 16, 10, 6, 3, 5, false, false,
     PaperTray::kDefault, PaperTray::kDefault},
};

// The warning of the two-sided type for a document of more than two pages.
inline constexpr char16_t kTooManyPagesWarning[] =
    u"В документе больше двух страниц! Отредактируйте его вручную.";

// The font of the cards: "Courier New" 10 points, or the system's fixed-pitch face
// where it is missing.
inline constexpr char16_t kCardFontFamily[] = u"Courier New";
inline constexpr int kCardFontPoints = 10;

// The page setup of a type given by its number, as the print script takes it; none
// for a number outside 0-5.
std::optional<PageSetup> PageSetupOf(int type);

}  // namespace vorlane
