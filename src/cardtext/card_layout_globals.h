// The card being built: the layout values that each card builder leaves for the next
// blocks of its card and for the pagination into continuation cards, the header lines
// of the systematic cards, the closing paragraph of the added-entry cards, and the
// running numbers of the tracing and the subject blocks. The column files the
// reverse-side card stages its rows in belong to the loaded file (g_indexColumnFiles,
// display/loaded_index.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "record/wide_string.h"

namespace vorlane {

constexpr size_t kCardHeaderLineSlots = 121;  // the header-line slots kept at least

// The running numbers of the tracing (tracing.h), the subject headings
// (subject_headings.h) and the subject tracings (subject_tracings.h), and the
// many-authors switch of the tracing: what one card's text moves on for the next (a
// volume's card goes on from its set's). Small, so that the cards of linked records can
// be told apart by them (display/render_state.h).
struct CardNumbering {
    int tracingNumber = 0;
    std::int32_t manyAuthorsMode = 0;
    int subjectHeadingNumber = 0;
    int subjectTracingNumber = 0;

    bool operator==(const CardNumbering&) const = default;
};

// The card being built, whole. The names below are the program's names of its members,
// each with what it holds.
struct CardLayout {
    int indent = 0;
    int savedCardWidth = 0;
    int shelfMarkColumnWidth = 0;
    Text shelfMarks;
    std::vector<Text> headerLines = std::vector<Text>(kCardHeaderLineSlots);
    Text addedEntryTrailer;
    CardNumbering numbering;
    int mainCardOccurrence = 0;
};
extern CardLayout g_cardLayout;

// The base indent of the last card built: 3 beside a shelf-mark column, 1 otherwise.
// The form dispatcher clears it; every card builder writes it.
inline int& g_cardIndent = g_cardLayout.indent;
// The card width in force when the last card builder started; each builder keeps
// g_cardWidth here on entry and gives it back on exit.
inline int& g_savedCardWidth = g_cardLayout.savedCardWidth;
// Width of the shelf-mark column of the last card built (0 when the shelf mark was
// set as a paragraph or is absent).
inline int& g_shelfMarkColumnWidth = g_cardLayout.shelfMarkColumnWidth;
// The shelf-mark list the last card built showed (empty when it showed none), so that
// its continuation cards repeat that mark and no other.
inline Text& g_cardShelfMarks = g_cardLayout.shelfMarks;

// Header lines of the cards of the systematic form built last, by the card's place in
// the form's output (slot 1 for its first card; slot 0 unused). The dispatcher empties
// them at every form and grows them as far as the form's cards go; a card without a
// slot has no header line.
inline std::vector<Text>& g_cardHeaderLines = g_cardLayout.headerLines;
void ClearCardHeaderLines();
void SetCardHeaderLine(size_t slot, TextView line);
// The header line of a card, empty when it has none.
TextView CardHeaderLine(size_t slot);

// The closing paragraph the added-entry cards are given; the print run sets it (empty)
// before it builds the forms.
inline Text& g_addedEntryTrailer = g_cardLayout.addedEntryTrailer;

// The members of numbering and the occurrence that gets the main-card ending
// (form_marks.h) have their names in the headers of what reads them.

}  // namespace vorlane
