// The area of the standard number and terms of availability (ISBN from 010, ISSN from
// 011, with the binding qualification, the price, erroneous numbers and the print run),
// and the lines that some cards print apart from the description: the legal-deposit
// numbers of 021 and the numbers of patent and normative documents of 029.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// The whole area from every 010 (011) of the record: "- ", the print run and " - " when
// there is one, then the numbers of the occurrences joined by ". - ", with the end mark.
// Without a 010 (011): result = kAreaAbsent, out untouched; otherwise kAreaProduced.
void FormatIsbnArea(TextView record, Text& out, int& result);
void FormatIssnArea(TextView record, Text& out, int& result);

// The area from the text of one 010 (011) field that the caller holds; result is always
// kAreaProduced. With a print run: the print run, " - " and the numbers; without one the
// ISBN text opens with "- " and the ISSN text is the numbers alone.
void FormatIsbnAreaFromField(TextView fieldText, Text& out, int& result);
void FormatIssnAreaFromField(TextView fieldText, Text& out, int& result);

// The first $b of every 021 as indent blanks, "[", the number and "]", each line after
// the first 021 opened by a line end. Without a 021: kAreaAbsent, out untouched.
void FormatLegalDepositNumbers(TextView record, Text& out, int indent, int& result);

// For every 029 with the first indicator "1": the first $c, a blank, the first $b; the
// first 029 of the record stands bare, the later ones in " (" and ")". Without a 029:
// kAreaAbsent, out untouched.
void FormatPatentDocumentNumbers(TextView record, Text& out, int& result);

}  // namespace vorlane
