// The names of the other-script name fields (790, 791, 794) with the titles tied to
// them through $6, as the systematic card of the department of foreign literature
// prints them: the names first, one entry per line, then the titles.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// From `occurrence` on, one entry per field taken alone or per group of fields that
// share a link number, each on a line of its own (CR LF between entries) and closed by
// a stop; a field linked to a title field (5XX) gives its entry only when one of its
// titles is found, and no later field is looked at after it. The titles (". (Загл.
// обл.)." after a 512, ". " after the others) go to linkedTitles; the series note of
// a group belongs to that group's entry only. out and linkedTitles are overwritten;
// with no field of the tag at occurrence 1 neither is written.
void FormatLinkedNameEntry(TextView tag, TextView record, Text& out, Text& linkedTitles,
                           int occurrence);

}  // namespace vorlane
