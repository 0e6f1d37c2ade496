// Classification lines of a card: the numbers of one scheme collected from a record
// (UDC from 675; GRNTI, LBC and the standards classification from 686; the
// institution's systematic indexes from 689 and 986), several joined by " + ", and
// the one-field forms that the descriptions of linked records use. The callers put
// the label in front and wrap the line.
#pragma once

#include <array>
#include <cstddef>

#include "cardtext/card_text.h"
#include "record/record_text.h"

namespace vorlane {

// The catalogue whose systematic indexes FormatSystematicIndexes collects.
enum SystematicCatalogueType : int {
    kReadingRoomSystematicCatalogue = 1,  // "ЗИВ", from 689
    kGeneralSystematicCatalogue = 2,      // "ТЕВ", from 689
    kGeneralSystematicSecondIndex = 3,    // "ТЕВ", its second index field 986
    kDepartmentSystematicCatalogues = 4,  // the departments' catalogues, from 689
};

// The class number of one 686, 689 or 986 field text: each non-empty $a appended as it
// stands, each non-empty $b after " : " (alone when nothing stands before it).
void BuildClassNumber(TextView fieldText, Text& out);
// The UDC number of one 675 field text: its non-empty $a values run together.
void BuildUdcNumber(TextView fieldText, Text& out);

// Record-level lines. result = kAreaAbsent with out untouched when the record has no
// occurrence of the field; otherwise kAreaProduced with out overwritten (empty when no
// occurrence was chosen).
void FormatUdcNumbers(TextView record, Text& out, int& result);
void FormatGrntiNumbers(TextView record, Text& out, int& result);           // $2 "rugasnti"
void FormatLbcNumbersLetterFirst(TextView record, Text& out, int& result);  // "rubbk", no $v
void FormatLbcNumbersDigitFirst(TextView record, Text& out, int& result);   // "rubbk", no $v
// "rubbk" with a $v (blanks removed) equal to editionCode, such as "LBC/A".
void FormatLbcNumbersOfEdition(TextView record, Text& out, TextView editionCode, int& result);
void FormatOksNumbers(TextView record, Text& out, int& result);  // $2 "oks"

// The classification lines of a card, in their order: UDC, GRNTI, the two LBC lines
// without edition (letter first, digit first), then the LBC editions of kCardLbcEditions.
inline constexpr size_t kCardClassificationLineCount = 11;
inline constexpr TextView kCardLbcEditions[] = {u"LBC/M",  u"LBC/A",  u"LBC/SL", u"LBC/SL-A",
                                                u"LBC/PL", u"LBC/RL", u"LBC/L"};
// The label that opens each line.
extern const std::array<TextView, kCardClassificationLineCount> kCardClassificationLabels;
// The numbers of every line for one record, element k what the record-level function
// of line k gives when it produces text (else empty): one walk of the 675 and one of the
// 686 fields instead of one of the 686 for each of its ten lines.
std::array<Text, kCardClassificationLineCount> CardClassificationNumbers(TextView record);
// The same written into lines (each overwritten), whose storage a caller that asks for
// every card keeps from one card to the next.
void CardClassificationNumbersInto(TextView record,
                                   std::array<Text, kCardClassificationLineCount>& lines);

// The systematic indexes of the catalogue type: the number of the nth accepted
// occurrence first, then the others in field order, each after " + ". hasMain = 1 when
// the record belongs in the catalogue "ЗИВ", hasSecond = 1 when it belongs in "ТЕВ".
void FormatSystematicIndexes(TextView record, Text& out, int nth, int type, int& hasMain,
                             int& hasSecond, int& result);

// One-field forms for field texts taken out of another record or a link field. Each
// overwrites out (empty when the field is not of the kind asked for) and sets
// result = kAreaProduced.
void FormatUdcNumberFromField(TextView fieldText, Text& out, int& result);
void FormatGrntiNumberFromField(TextView fieldText, Text& out, int& result);
void FormatLbcNumberLetterFirstFromField(TextView fieldText, Text& out, int& result);
void FormatLbcNumberDigitFirstFromField(TextView fieldText, Text& out, int& result);
void FormatLbcNumberOfEditionFromField(TextView fieldText, Text& out, TextView editionCode,
                                       int& result);
// The shelf mark of one 852 or 899 field text: department, then the call number (or
// its alternative) after a blank, then "/" and the copy designation. Neither looks at
// $a, at hidden locations or at any setting.
void BuildShelfMark852(TextView fieldText, Text& out, int& result);
void BuildShelfMark899(TextView fieldText, Text& out, int& result);

}  // namespace vorlane
