#include "shell/print_run.h"

#include <algorithm>
#include <array>
#include <string>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/extra_blocks.h"
#include "cardtext/short_entry.h"
#include "display/loaded_index.h"
#include "printing/card_document.h"
#include "printing/form_table.h"
#include "printing/print_queue.h"
#include "printing/print_script.h"
#include "record/link_index.h"
#include "record/record_text.h"
#include "record/shown_record.h"

namespace vorlane {

PrintRunState g_printRun;

namespace {

// The card width at which the form dispatcher builds the printed cards.
constexpr int kPrintedCardWidth = 49;

// The forms that print the header line of a systematic card.
constexpr FormNumber kHeaderLineForms[] = {4, 5, 11, 13, 22, 87};
// The forms whose build makes a volume's reverse side (form 15) due.
constexpr FormNumber kReverseSideForms[] = {6, 11, 13, 22, 87};
constexpr FormNumber kReverseSide = 15;
// The maps department's forms, which get no card of the other script.
constexpr FormNumber kMapForms[] = {19, 82, 83};
constexpr FormNumber kMapsTopographicForm = 19;
constexpr FormNumber kTitleNoteForm = 87;
// The forms below this number are catalogue cards; the added-entry forms follow.
constexpr FormNumber kFirstAddedEntryForm = 27;
// Catalogue forms that never close with the set's continuation note.
constexpr FormNumber kFormsWithoutSetNote[] = {2, 14, 15};

template <size_t N>
bool IsOneOf(FormNumber form, const FormNumber (&forms)[N]) {
    return std::find(std::begin(forms), std::end(forms), form) != std::end(forms);
}

Text LineEnd() {
    return g_lineEndCr + g_lineEndLf;
}

// True when text holds more than line ends and blanks.
bool HasContent(TextView text) {
    return text.find_first_not_of(u"\r\n \f") != TextView::npos;
}

// What the run knows of the record before any card is built.
struct RecordFacts {
    bool volume = false;          // a volume of a set
    bool headsHierarchy = false;  // leader position 8 is "1"
    bool noAnalytics = false;     // no analytic record names it as its host
};

// The cards of one form cut into catalogue cards: every card on its own, with its own
// shelf marks and header line; a set record's systematic cards each close with the
// continuation note. Every card after the first starts with the form feed that
// separates it from the one before. continued tells whether the last card ran onto a
// continuation card.
Text PaginateForm(const std::vector<PrintCard>& cards, const RecordFacts& facts, int& continued) {
    Text paginated;
    continued = 0;
    for (const PrintCard& card : cards) {
        if (card.text.empty()) {
            continue;
        }
        // A card that holds form feeds of its own is cut there as well.
        const Text text = paginated.empty() ? card.text : g_formFeed + card.text;
        const TextView all = text;
        size_t start = 0;
        for (;;) {
            // A form feed at the start of the text opens its first piece.
            const size_t next = all.find(g_formFeed, start + 1);
            const TextView piece =
                all.substr(start, next == TextView::npos ? TextView::npos : next - start);
            const CardHeader header{g_formHasHeaderLine == 1, card.headerLine};
            Text paged;
            PaginateCardText(piece, card.layout, header, paged, continued);
            paginated += paged;
            if (facts.headsHierarchy && g_formHasHeaderLine == 1 && facts.noAnalytics &&
                !paginated.empty()) {
                paginated += ContinuationNote(card.layout.cardWidth);
            }
            if (next == TextView::npos) {
                break;
            }
            start = next;
        }
    }
    return paginated;
}

// The card width of the form's last card, for the note added after it.
int LastCardWidth(const std::vector<PrintCard>& cards) {
    return cards.empty() ? kPrintedCardWidth : cards.back().layout.cardWidth;
}

void AppendClosingBlock(Text& formText, const Text& block) {
    if (HasContent(block)) {
        formText += g_formFeed + LineEnd() + block;
    }
}

// The printed text of form F: its cards cut into catalogue cards, then the notes and
// closing blocks the form and the record call for.
Text PrintForm(FormNumber form, const std::vector<PrintCard>& cards, TextView record,
               const RecordFacts& facts) {
    int continued = 0;
    Text formText;
    {
        const int length = g_printRecordLength != 0 ? g_printRecordLength : g_recordLength;
        const RecordLengthScope printLength(length);
        formText = PaginateForm(cards, facts, continued);
    }
    if (facts.headsHierarchy && form < kFirstAddedEntryForm &&
        !IsOneOf(form, kFormsWithoutSetNote) && g_formHasHeaderLine == 0 && facts.noAnalytics &&
        !formText.empty()) {
        formText += ContinuationNote(LastCardWidth(cards));
    }
    if (continued == 1 && !IsOneOf(form, kMapForms)) {
        Text block;
        FormatParallelScriptBlock(record, block);
        AppendClosingBlock(formText, block);
    }
    if (form == kMapsTopographicForm) {
        Text block;
        FormatTracingBlock(g_linkIndex, record, block);
        AppendClosingBlock(formText, block);
    }
    if (form == kTitleNoteForm) {
        Text block;
        int produced = 0;
        FormatTitleNoteBlock(record, block, produced);
        AppendClosingBlock(formText, block);
    }
    return formText;
}

}  // namespace

PrintText BuildPrintText(TextView record, const FormCardsBuilder& build) {
    g_formHasHeaderLine = 0;
    g_printRecordLength = 0;
    g_mainCardOccurrence = 0;
    g_addedEntryTrailer.clear();

    RecordFacts facts;
    Text setId;
    facts.volume = GetSetRecordId(record, setId) == 1;
    facts.headsHierarchy = CharAt(record, 9) == u'1';
    facts.noAnalytics = g_analyticLinks.empty() || g_analyticLinks[0] == 0;

    PrintText print;
    for (const FormNumber form : kFormPrintOrder) {
        if (g_formFlags[static_cast<size_t>(form)] != 1) {
            continue;
        }
        const Text code = FormCodeOf(form, record);
        if (code.empty()) {
            continue;
        }
        print.built = true;
        print.lastBuilt = form;
        g_formHasHeaderLine = IsOneOf(form, kHeaderLineForms) ? 1 : 0;
        const std::vector<PrintCard> cards = build(record, code);
        if (facts.volume && IsOneOf(form, kReverseSideForms)) {
            g_formMarks[kReverseSide] = g_markToPrint;
        }
        const Text formText = PrintForm(form, cards, record, facts);
        if (formText.empty()) {
            continue;
        }
        if (!print.text.empty()) {
            print.text += g_formFeed;
        }
        print.text += formText;
        print.formsWithCards.push_back(form);
    }
    return print;
}

PrintRunOutcome RunPrint(TextView record, const FormCardsBuilder& build,
                         const CardHandOver& handOver) {
    const std::array<Text, kFormMarkCount> marksBefore = g_formMarks;
    Text setId;
    const bool volume = GetSetRecordId(record, setId) == 1;
    PrintRunOutcome outcome;
    const PrintText print = BuildPrintText(record, build);
    if (print.built) {
        outcome.result = PrintRunResult::kHandedOver;
        if (print.text.empty()) {
            g_formMarks = marksBefore;
            outcome.result = PrintRunResult::kNoCards;
            outcome.message = kNoCardsMessage;
        } else {
            std::filesystem::path folder;
            sys::IoResult written = GetPrintFolder(folder);
            const std::filesystem::path document = CardDocumentPath(folder);
            if (written) {
                written = WriteCardDocument(document, print.text);
            }
            Text message = written ? Text() : u"Карточки не напечатаны: " + written.message();
            const CardHandOverResult handedOver =
                written ? handOver(document, message) : CardHandOverResult::kFailed;
            switch (handedOver) {
                case CardHandOverResult::kPrinted:
                    for (const FormNumber form : print.formsWithCards) {
                        g_formMarks[static_cast<size_t>(form)] = g_markPrinted;
                    }
                    break;
                case CardHandOverResult::kClosed:
                    // Nothing was printed: the run leaves no trace and says nothing.
                    g_formMarks = marksBefore;
                    outcome.result = PrintRunResult::kClosed;
                    return outcome;
                case CardHandOverResult::kFailed:
                    g_formMarks = marksBefore;
                    outcome.result = PrintRunResult::kFailed;
                    outcome.message = message.empty() ? Text(u"Карточки не напечатаны.") : message;
                    return outcome;
            }
        }
    }
    TickNextQueuedForm(print.lastBuilt, volume);
    return outcome;
}

}  // namespace vorlane
