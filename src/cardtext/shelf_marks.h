// Shelf marks of a card: where the library's own copies stand, from the holdings
// fields 852 and 899 of the institution, as a list of items joined by ";  ". Hidden
// department codes and call numbers are left out, the department-form and
// exchange-fund list options narrow the copies shown, and a record without holdings
// fields gets the siglum of the user's department.
#pragma once

#include "cardtext/card_text.h"
#include "record/record_text.h"

namespace vorlane {

class LinkIndex;

// The location filter of the microform collection card: only microform holdings.
constexpr char16_t kMicroformLocationFilter[] = u"FZ";

// The four formatters: out receives the shelf-mark list (overwritten) and result is
// kAreaProduced when at least one field of the tag exists or a siglum was written,
// else kAreaAbsent with out untouched. outCopyNote ($m, and $p of 899) and
// outCopyNumber ($t) are only appended to. The ordinary formatters ignore
// includeMicroforms; the microform variants ignore the list options.
void FormatShelfMarks852(TextView record, Text& out, TextView locationFilter, int includeMicroforms,
                         Text& outCopyNote, Text& outCopyNumber, int& result);
void FormatShelfMarks899(TextView record, Text& out, TextView locationFilter, int includeMicroforms,
                         Text& outCopyNote, Text& outCopyNumber, int& result);
void FormatShelfMarks852ForMicroforms(TextView record, Text& out, TextView locationFilter,
                                      int includeMicroforms, Text& outCopyNote, Text& outCopyNumber,
                                      int& result);
void FormatShelfMarks899ForMicroforms(TextView record, Text& out, TextView locationFilter,
                                      int includeMicroforms, Text& outCopyNote, Text& outCopyNumber,
                                      int& result);

// 1 when a department code or call number must not be printed on cards.
int IsCopyLocationHidden(TextView code);

// The user's department code: characters 15 to 19 of the loaded file's path (or what
// stands in for them), upper-cased; empty when they are not all there.
Text UserDepartmentCode();

// The siglum written for a record without holdings fields, from the user's department
// code (DepartmentCharacters, upper-cased); empty when the code names none.
void DepartmentSiglum(Text& out);
// The same for department characters already read.
void DepartmentSiglumOf(const Text& characters, Text& out);

// result = 1 when the record's shelf marks (899, else 852; for a volume without any,
// those of its set, read through links, the link index of the record's file) begin
// with the siglum "ДУФ", else 0.
void ShelfMarkStartsWithDepartmentCode(const LinkIndex* links, TextView record, int& result);

}  // namespace vorlane
