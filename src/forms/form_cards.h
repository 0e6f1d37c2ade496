// The form dispatcher: the one road from the current record and an output form's code
// to the text of that form's cards. It chooses the card builder, its switches and
// department mark, how many cards the form gives (one per subject heading, per class
// number, per occurrence of a heading field) and what is added to them (the set's short
// entry beside a volume's card, the header lines of the systematic cards).
//
// The codes: the catalogue and department forms "KRT_DUL" ... "KRT_OMZB"; the reverse
// sides "KRT_DULO", "KRT_ZIVO" and "ORIMBA"; the subject forms "KRT_ZB", "KRT_OMZB"; the
// systematic forms "KRT_ZIV" ... "KRT_DUF"; the added-entry forms "DO" or "OK" and a
// tag ("DO464a", "DO464p"; a ":" and a number after the code are not read). Any other
// code gives nothing.
//
// Plugging in a builder: declare it in forms/card_builders.h (most are declared there
// already), write it in a file of its own under src/forms, and put its name in place of
// the nullptr of its row in form_cards.cpp: kCatalogueForms for the catalogue and
// department forms (a column for ordinary and one for analytic records),
// kSubjectAnalyticCard, kSystematicCard, kRemarkCard, and kAddedEntryForms for the
// added-entry forms (a captureless lambda adapting the builder's own argument list to
// AddedEntryCall, as the row's comment shows). A row whose builder is nullptr gives no
// card; nothing else changes when it is filled in.
#pragma once

#include <vector>

#include "record/record_text.h"

namespace vorlane {

// One card of a form's output, with what the pagination needs to continue it: the card
// globals its builder left (cardtext/card_layout_globals.h) and the shelf-mark list it
// showed, and its header line on a systematic form.
struct FormCard {
    Text text;
    int savedCardWidth = 0;
    int shelfMarkColumnWidth = 0;
    int cardIndent = 0;
    Text shelfMarks;
    Text headerLine;
};

// The cards of a form, in order. An empty record gives none and changes no global.
// g_cardWidth is 49 while the builders run and has its old value again on return; so
// have g_recordLength and the input position. g_cardIndent is 0 before each builder;
// g_cardHeaderLines holds the header lines of this form's cards (slot n: card n).
std::vector<FormCard> BuildFormCardList(TextView record, TextView formCode);

// The same cards appended to out, separated by g_formFeed (out is not cleared).
void BuildFormCards(TextView record, TextView formCode, Text& out);

// Parts of the dispatcher that its tests call on their own.

// The host an analytic record names in its first 463, read from the loaded file: the
// last embedded 001 of that field wins; no identifier there, no host looked up.
Text HostRecordOf(TextView record);

// The items of a " + " list: cut at the separator " + " only, so that an item holding a
// "+" ("C++") stays whole; a separator at the very start does not count, empty items
// are dropped.
std::vector<Text> SplitPlusList(TextView list);

// The headings of the systematic cards of a merged class-number list i1 + ... + in:
// heading k is ik followed by the others in their order.
std::vector<Text> SystematicHeadings(TextView mergedList);

// The header line of a systematic card: the heading after headingIndent + 3 blanks (1
// blank when headingIndent is 0), then the department mark ending at column
// cardWidth + 4; a line too long for both is cut and ends in "...   " and the mark.
Text SystematicHeaderLine(TextView heading, int headingIndent, TextView departmentMark,
                          int cardWidth);

// One pass of a systematic form with department type 1 to 4 through builder, appending
// to cards; gives 1 when the last heading's card was built. linkedRecord receives the
// set or host record whose class numbers were merged in. mergeFlag is carried over
// between passes. The dispatcher runs it with its builder; tests with their own.
int RunSystematicPass(TextView record, int type, TextView departmentMark,
                      void (*builder)(TextView, TextView, TextView, int, Text&, Text&, int&),
                      std::vector<FormCard>& cards, Text& linkedRecord, int& mergeFlag);

// The whole systematic form of a code through builder (both passes); false when the
// code is not a systematic form.
bool BuildSystematicForm(TextView record, TextView formCode,
                         void (*builder)(TextView, TextView, TextView, int, Text&, Text&, int&),
                         std::vector<FormCard>& cards);

}  // namespace vorlane
