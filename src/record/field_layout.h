// The "Поля RUSMARC" rendering of a record: the leader and then every field, one per
// line, in ascending tag order, as a cataloguer reads a record. The same text follows
// a card when the list options ask for it, heads the error list under the protocol
// layout, follows the message of a raw structure error and is written by the exports.
//
// Building the layout also rebuilds the record's link lists (record/shown_record.h) from
// the link index it is given (the one of the file whose record it is), by the rules the
// record check follows too, unless nothing reads them (LinkListsUnreadScope).
#pragma once

#include <cstddef>
#include <span>

#include "record/record_text.h"

namespace vorlane {

class LinkIndex;

// A field line longer than the limit is broken: the first segment holds `limit`
// characters, each further segment the next limit - 7, after seven blanks. A record read
// as UTF-8 keeps its lines up to 1000 characters.
constexpr int kFieldLineLimit = 75;
constexpr int kFieldLineLimitUtf8 = 1000;
constexpr int kFieldLineContinuationIndent = 7;

// What BuildFieldLayout reports through its status.
enum FieldLayoutStatus : int {
    kFieldLayoutDone = 0,
    kFieldLayoutNoMemory = 1,  // the output is left untouched
};

// The line limit for a record read in the given record encoding (79, 89 or 50).
int FieldLineLimit(int inputEncoding);

// Rebuilds g_multiVolumeLinks, g_analyticLinks and g_otherLinks for the record from the
// link index it is given (while anything reads them: LinkListsRead), then overwrites out
// with its field layout: "000: " and the leader, then one line per
// directory entry ("ttt: " and the field as GetField gives it), each line ended by
// g_lineEndCr g_lineEndLf, subfield delimiters shown as "$", the whole cut to
// 10 x g_recordLength characters. inputEncoding is the encoding by which the record
// was read (g_inputEncoding of the reader; 50 for UTF-8). On success status is 0;
// when memory runs out status is 1 and out is left as it was. Never blocks.
void BuildFieldLayout(const LinkIndex* links, TextView record, Text& out, int& status,
                      int inputEncoding);
// The same, the layout written at the end of out; when memory runs out status is 1 and
// out is as it was.
void AppendBuiltFieldLayout(const LinkIndex* links, TextView record, Text& out, int& status,
                            int inputEncoding);

// The same layout written into room from at on, where its reader wants it (the room's
// first at characters are the caller's and kept): at := the layout's end, and true. What
// is written past at may also reach into the room beyond the layout. A layout that does
// not fit is written with the room's first at characters into spill instead (its content
// replaced), and false. When memory runs out status is 1 and neither holds a layout.
bool WriteBuiltFieldLayout(const LinkIndex* links, TextView record, std::span<char16_t> room,
                           size_t& at, Text& spill, int& status, int inputEncoding);

// The layout text alone, without the link lists; the same text BuildFieldLayout
// writes. Throws std::bad_alloc when memory runs out.
Text FormatFieldLayout(TextView record, int inputEncoding);
// The same text written at the end of out. Throws std::bad_alloc when memory runs out,
// with out then longer than it was by some characters that are not the layout's.
void AppendFieldLayout(TextView record, int inputEncoding, Text& out);

// The link lists below are filled from the link index given, the one of the file whose
// record it is; nothing is written while there is none (null).
//
// Fills g_multiVolumeLinks and g_analyticLinks for the record from element 0 on:
// - a set or host (Leader/07 not "a", Leader/08 "1"): its volumes in the order they
//   were indexed, and the analytics that name it as their host;
// - any other record that is not analytic: element 0 of g_multiVolumeLinks = its set,
//   and the analytics that name it as their host;
// - an analytic record: element 0 of g_analyticLinks = the host named by its first
//   423, or by its first 463 when it has no 423 (a later embedded 001 whose host is
//   found overwrites an earlier one).
void CollectVolumeAndAnalyticLinks(const LinkIndex* links, TextView record);

// Fills g_analyticLinks from element 0 on with the analytics that name the record as
// their host (once for every host-table entry that registers it as a possible host), as
// CollectVolumeAndAnalyticLinks does for a record that is not analytic.
void CollectAnalyticLinks(const LinkIndex* links, TextView record);

// Fills g_otherLinks from element 0 on with the records that the record names in one
// of its other block-4 link fields (421 ... 482, not 462) and that name the record in
// theirs: one element per matching pair, by tag, occurrence and subfield. status := 0.
void CollectReciprocalLinks(const LinkIndex* links, TextView record, int& status);

}  // namespace vorlane
