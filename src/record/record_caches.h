// What the record layer keeps from one record to the next: buffers whose content serves
// one call, kept so that a record costs no allocation once they have grown. Nothing in
// them carries over from one call to the next but their memory.
//
// The run owns them (g_recordCaches), the window's as the batch run's; a batch worker,
// forked from the run, works on a copy of its own. Reset() gives their memory back: a
// run, or a test, then starts from nothing kept. (Which parse scopes are in force is no
// cache: it stays with the scopes, for each thread.)
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "record/parse_cache.h"
#include "record/parsed_record.h"
#include "record/wide_string.h"

namespace vorlane {

struct RecordCaches {
    // An error line as AppendErrorLine makes it, before it is wrapped into the report.
    Text errorLine;
    // The directory entries of the record FormatFieldLayout lays out, by tag value and
    // place.
    std::vector<std::pair<int, size_t>> layoutOrder;
    // The layout of the record decoded last for a caller that keeps none of its own.
    WrittenLayout decodedLayout;
    // The records PutRecordsLinkingTo finds, last first, before they are put in order.
    std::vector<int> linksFound;
    // The parse of a record for the link indexers when no parse is in scope, made at the
    // first such record (a parse is neither copied nor moved).
    std::optional<ParsedRecord> indexParse;
    // The directories of the last few records looked into without a parse in scope,
    // decoded and undecoded (DirectoryParseOf), made at the first such record.
    std::optional<ParseCache<char16_t>> directories;
    std::optional<ParseCache<char>> bytesDirectories;
    // The parses of the parse scopes, decoded and undecoded, one for each depth of
    // nesting; the depth is that of the scopes in force.
    ParsePool<char16_t> scopeParses;
    ParsePool<char> scopeBytesParses;

    // Gives back everything but the parses of the scopes in force.
    void Reset();
};
extern RecordCaches g_recordCaches;

}  // namespace vorlane
