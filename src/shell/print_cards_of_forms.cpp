/*
 * Turns the dispatcher's built cards for one form into the print run's cards, keeping their order
 * and one for one, with the placement values gathered under the layout.
 */
#include "shell/print_run.h"

#include <utility>

#include "forms/form_cards.h"

namespace vorlane {

std::vector<PrintCard> BuildPrintCards(TextView record, TextView code) {
    std::vector<PrintCard> cards;
    for (FormCard& built : BuildFormCardList(record, code)) {
        PrintCard& card = cards.emplace_back();
        // Moving empties the built card's text, so nothing may read it from there afterwards.
        card.text = std::move(built.text);
        card.layout.shelfMarks = std::move(built.shelfMarks);
        card.layout.cardWidth = built.savedCardWidth;
        card.layout.shelfMarkColumnWidth = built.shelfMarkColumnWidth;
        card.layout.cardIndent = built.cardIndent;
        card.headerLine = std::move(built.headerLine);
    }
    return cards;
}

}  // namespace vorlane
