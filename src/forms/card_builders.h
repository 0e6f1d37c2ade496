// Every card builder the form dispatcher (forms/form_cards.h) calls, with the argument
// lists the dispatcher calls them with. A builder is declared here whether or not it is
// written yet; the dispatcher's tables name only those that are, so a declaration
// without its definition costs nothing. To add one, write its file and put its name in
// its table row in form_cards.cpp (see there).
#pragma once

#include "record/record_text.h"

namespace vorlane {

// --- The catalogue cards: (record, showShelfMark, showTracing, showDepositLine,
// departmentMark, topText, mergeFlag, out). Each appends one card (topText, when not
// empty, wrapped above it) with no line end after its last line, and leaves the card
// globals of cardtext/card_layout_globals.h describing it. An empty record appends
// nothing and changes no global.
using CatalogueCardBuilder = void (*)(TextView record, int showShelfMark, int showTracing,
                                      int showDepositLine, TextView departmentMark,
                                      TextView topText, int mergeFlag, Text& out);

// The subject catalogue card, and the maps department's alphabetical card (the same).
void BuildSubjectCatalogueCard(TextView record, int showShelfMark, int showTracing,
                               int showDepositLine, TextView departmentMark, TextView topText,
                               int mergeFlag, Text& out);
void BuildMapCatalogueCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                           TextView departmentMark, TextView topText, int mergeFlag, Text& out);
// The card of the general alphabetical catalogue and of most department forms.
void BuildCatalogueCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                        TextView departmentMark, TextView topText, int mergeFlag, Text& out);
void BuildMicroformCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                        TextView departmentMark, TextView topText, int mergeFlag, Text& out);
void BuildExchangeFundCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                           TextView departmentMark, TextView topText, int mergeFlag, Text& out);
void BuildMapTopographicCard(TextView record, int showShelfMark, int showTracing,
                             int showDepositLine, TextView departmentMark, TextView topText,
                             int mergeFlag, Text& out);
// Analytic records.
void BuildCatalogueAnalyticCardWithCommonTitle(TextView record, int showShelfMark, int showTracing,
                                               int showDepositLine, TextView departmentMark,
                                               TextView topText, int mergeFlag, Text& out);
void BuildCatalogueAnalyticCardWithoutCommonTitle(TextView record, int showShelfMark,
                                                  int showTracing, int showDepositLine,
                                                  TextView departmentMark, TextView topText,
                                                  int mergeFlag, Text& out);
void BuildMapCatalogueAnalyticCard(TextView record, int showShelfMark, int showTracing,
                                   int showDepositLine, TextView departmentMark, TextView topText,
                                   int mergeFlag, Text& out);
void BuildSubjectCatalogueAnalyticCard(TextView record, int showShelfMark, int showTracing,
                                       int showDepositLine, TextView departmentMark,
                                       TextView topText, int mergeFlag, Text& out);
void BuildMapTopographicAnalyticCard(TextView record, int showShelfMark, int showTracing,
                                     int showDepositLine, TextView departmentMark, TextView topText,
                                     int mergeFlag, Text& out);

// --- The remark card: (record, out).
using RemarkCardBuilder = void (*)(TextView record, Text& out);
void BuildRemarkCard(TextView record, Text& out);

// --- The systematic card: appends the card filed under the first class number of
// classHeading; headingIndent = the width of its shelf-mark column, 0 when the marks
// stand as a paragraph. spare is a scratch text of the caller's.
using SystematicCardBuilder = void (*)(TextView record, TextView departmentMark,
                                       TextView classHeading, int mergeFlag, Text& out, Text& spare,
                                       int& headingIndent);
void BuildSystematicCatalogueCard(TextView record, TextView departmentMark, TextView classHeading,
                                  int mergeFlag, Text& out, Text& spare, int& headingIndent);

// --- The added-entry cards: one card per occurrence of the heading field. variant is
// 0 for the "DO" forms (full card), 1 for "OK"; trailer a closing paragraph (empty).
void BuildAddedEntryCard200(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
// kind 1: 225, kind 2: 461.
void BuildAddedEntryCard225And461(TextView record, int occurrence, Text& out, int kind, int variant,
                                  TextView trailer);
void BuildAddedEntryCard423(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
void BuildAddedEntryCard464(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
void BuildAddedEntryCard464By509(TextView record, int occurrence, Text& out, int variant,
                                 TextView trailer);
void BuildAddedEntryCard464Standard(TextView record, int occurrence, Text& out, int variant,
                                    TextView trailer);
void BuildAddedEntryCard600(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
void BuildAddedEntryCard601(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
void BuildAddedEntryCard602(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
void BuildAddedEntryCard604(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
void BuildAddedEntryCard605(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
void BuildAddedEntryCard701(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
void BuildAddedEntryCard702(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer);
// tag: 500, 509, 510, 512 to 517 or 540.
void BuildAddedEntryCard5xx(TextView record, TextView tag, int occurrence, Text& out, int variant,
                            TextView trailer);
// tag: 711, 741, 712 or 742.
void BuildAddedEntryCard71x(TextView record, TextView tag, int occurrence, Text& out, int variant,
                            TextView trailer);
// tag: 721 or 722.
void BuildAddedEntryCard72x(TextView record, TextView tag, int occurrence, Text& out, int variant,
                            TextView trailer);
// tag: 790, 791 or 794; nextOccurrence tells the dispatcher's loop where it goes on.
void BuildAddedEntryCard79x(TextView record, TextView tag, int occurrence, Text& cardOut,
                            int& nextOccurrence, int variant, TextView trailer);

// --- The blocks of this folder the dispatcher adds as cards of their own.

// The whole text of the reverse side of the general catalogue's card (form KRT_DULO),
// out overwritten; empty while no column files are open (batch mode).
void BuildReverseSideIndexBlock(TextView record, Text& out);
// For a volume: the parallel-script block of its set record (out overwritten), the
// empty text when the set record is not in the loaded file.
void BuildReverseSideSetNote(TextView record, Text& out);

}  // namespace vorlane
