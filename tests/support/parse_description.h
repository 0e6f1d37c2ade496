// A record's parse written out in full, for tests that compare two parses of one record:
// validity, the directory's end, every entry with all it states and where its views lie
// in the record, the entries of each tag, and the subfield markers of every field.
#pragma once

#include <string>

#include "record/parsed_record.h"

namespace vorlane::testing {

std::string DescribeParse(const ParsedRecord& parsed);

}  // namespace vorlane::testing
