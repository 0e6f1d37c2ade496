// The tables of card text that the start-up fills: the numerals of the tracing's
// entries and the two print marks of the output forms.
#pragma once

#include <array>

#include "record/wide_string.h"

namespace vorlane {

constexpr int kRomanNumeralCount = 40;
constexpr char16_t kMarkPrinted[] = u"+";

// The tables, whole. The names below are the program's names of its members
// (tracing.h, form_marks.h).
struct CardTextTables {
    std::array<Text, kRomanNumeralCount> romanNumerals;
    Text markToPrint = u">";
    Text markPrinted = kMarkPrinted;
};
extern CardTextTables g_cardTextTables;

}  // namespace vorlane
