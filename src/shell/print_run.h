// "Печать" of the output-forms dialog: the cards of every ticked form of the current
// record, in the fixed print order, each form cut into catalogue cards with its own
// header lines and shelf marks, its continuation notes and closing blocks, all in one
// card document that the print layer shows for printing. The forms whose cards were
// handed over are marked printed ("+") and the next form of the print queue is ticked.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "cardtext/form_marks.h"
#include "printing/card_document.h"
#include "printing/card_pagination.h"
#include "record/wide_string.h"

namespace vorlane {

// The print run's state while the cards are cut into catalogue cards, whole. The names
// below are the program's names of its members.
struct PrintRunState {
    int recordLength = 0;
    int formHasHeaderLine = 0;
};
extern PrintRunState g_printRun;

// A record length that stands for g_recordLength while the cards are cut into
// catalogue cards, when it is not 0; each run starts it at 0, and a card builder may
// set it (the systematic card does when it embeds its set record's card).
inline int& g_printRecordLength = g_printRun.recordLength;
// 1 while the cards being cut carry the header line of a systematic card.
inline int& g_formHasHeaderLine = g_printRun.formHasHeaderLine;

// The text shown instead of cards when the ticked forms gave none.
inline constexpr char16_t kNoCardsMessage[] =
    u"ОТОБРАЖЕНИЕ КАРТОЧКИ НЕ СФОРМИРОВАНО - НЕКОРРЕКТНОСТЬ В БИБ.ЗАПИСИ! (Есть ли в б/з 689 "
    u"поле?)";

// One card of a form as the form dispatcher built it, with how its builder placed its
// shelf marks and its header line: what its continuation cards repeat.
struct PrintCard {
    Text text;
    ContinuationLayout layout;
    Text headerLine;
};

// The cards of the form with this dispatcher code for record, in order.
using FormCardsBuilder = std::function<std::vector<PrintCard>(TextView record, TextView code)>;

// The form dispatcher's cards.
std::vector<PrintCard> BuildPrintCards(TextView record, TextView code);

// The print text of one run: the cards of the ticked forms, in print order.
struct PrintText {
    Text text;
    // Some ticked form was built (not only forms without a code).
    bool built = false;
    // The last form built, in print order; 0 when none was.
    FormNumber lastBuilt = 0;
    // The forms whose cards the text holds, in print order.
    std::vector<FormNumber> formsWithCards;
};

// Builds and cuts the cards of every form ticked in g_formFlags for record. Resets
// g_formHasHeaderLine, g_printRecordLength, g_mainCardOccurrence and
// g_addedEntryTrailer first (no added-entry card gets a trailer); leaves the
// form marks that the builds set (the reverse side of a volume, the title note).
PrintText BuildPrintText(TextView record, const FormCardsBuilder& build);

// Hands the card document at document over to the user, who prints it (or saves it as
// a PDF) or closes it unprinted; kFailed with the message for the user when it could
// not be shown or printed.
using CardHandOver =
    std::function<CardHandOverResult(const std::filesystem::path& document, Text& message)>;

enum class PrintRunResult {
    kNothingTicked,  // no form to build: nothing written, the next form ticked
    kNoCards,        // the ticked forms gave no cards: the message, nothing printed
    kFailed,         // the card document could not be written or shown: the message
    kClosed,         // the cards were shown and closed unprinted: nothing marked
    kHandedOver,     // the cards were printed
};

struct PrintRunOutcome {
    PrintRunResult result = PrintRunResult::kNothingTicked;
    // For the user; empty when the cards were printed or closed unprinted, or nothing
    // was ticked.
    Text message;
};

// The whole "Печать" on g_formFlags for record: builds the print text, writes it as
// the card document of the run's print folder and hands it over. Only when the user
// prints it are the forms whose cards it holds marked "+"; when the forms gave no
// cards, or the document could not be written or shown, or the user closed it without
// printing, the marks are left as they were before the run. After a print (or when
// nothing was ticked, or no card was made) the ticks are cleared and the next form of
// the print queue is ticked; a failure and a close leave the ticks for another try.
PrintRunOutcome RunPrint(TextView record, const FormCardsBuilder& build,
                         const CardHandOver& handOver);

}  // namespace vorlane
