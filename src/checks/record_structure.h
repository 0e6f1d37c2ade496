// A record as an ISO 2709 structure rather than as the content of its fields: the
// directory of the undecoded bytes (whether the record can be decoded and shown at
// all), and, on the decoded record, its directory and tags, line breaks that the input
// brought into it, and control characters in its fields.
//
// The directory runs from position 25 up to the first field terminator; it is read in
// entries of 12 characters (a shorter remainder is ignored): the tag (3), the field
// length with the field's own terminator (4), the field start counted from the
// character after the directory's terminator (5). Numbers are read with leading blanks
// skipped, up to the first character that is not a digit. The data area, as the
// directory checks see it, begins with the directory's own terminator, so that its
// character at index start is the one just before the field, and ends before the
// record's last character.
#pragma once

#include <cstdint>
#include <string_view>

#include "record/record_text.h"

namespace vorlane {

class LinkIndex;

// The bytes of one record as the input file holds them, before decoding; they end at
// the first NUL byte, if there is one.
using RawRecordView = std::string_view;

// The result of CheckRawRecordStructure.
enum RawStructureState : int {
    kRawStructureSound = 0,
    kRawOffsetError = 1,  // the byte before a field's start is not a field terminator
    kRawLengthError = 2,  // a field terminator stands inside a field's extent
    kRawShortField = 3,   // a field other than 001 and 003 is shorter than 4 bytes
};

// The result of CheckDirectory. Only an offset error stops the record's later checks.
enum DirectoryState : int {
    kDirectorySound = 0,
    kDirectoryOffsetError = 1,    // length or offset error
    kDirectoryUndefinedTags = 2,  // tags that RUSMARC does not define
    kDirectoryShortField = 3,     // a field other than 001 and 003 shorter than 4
};

// Walks the directory of the undecoded record. A field terminator inside a field's
// extent is looked for whatever the switches say; the offset and short-field findings
// need the record-structure kind. On a finding out is replaced by the line (numbered
// errNo + 1), CR LF CR LF and the field layout of the record decoded by the input
// encoding; the record is marked (markFlag 1) and counted under the record-structure
// kind (countFlag 1). Without a finding out is left as it was. state: RawStructureState.
// The field layout fills the record's link lists from links (BuildFieldLayout).
void CheckRawRecordStructure(const LinkIndex* links, RawRecordView raw, int errNo, Text& out,
                             int recordNumber, int countFlag, int markFlag, int& state);

// The RawStructureState of the record, as the scan of a load keeps it for every record:
// CheckRawRecordStructure with its report dropped, nothing counted or marked, and no link
// list filled (the view empties them before it reads a record).
int RawStructureStateOf(RawRecordView raw, int recordNumber);

// The report of a record too long to be held (RecordRead::kTooLong), numbered errNo + 1,
// in place of the report of CheckRawRecordStructure; such a record is in state 2.
void ReportTooLongRecord(std::int64_t length, int errNo, Text& out);

// Walks the directory of the decoded record: offsets and short fields under the
// record-structure kind, tags RUSMARC does not define under the tags kind (eleven named
// at most, then "..."). Marks and counts its finding. out receives the report, or
// becomes empty in state 0. state: DirectoryState.
void CheckDirectory(TextView record, int errNo, Text& out, int recordNumber, int countFlag,
                    int markFlag, int& state);

// The first line feed in the record (a line break of the input file), quoted with 20
// characters on either side. found = 1 when there is one; otherwise out becomes empty.
void CheckLineBreak(TextView record, int errNo, Text& out, int& found);

// The first control character (below the record terminator) of every field but the one
// of the first directory entry, one line per field. The data area is taken as
// g_recordLength characters of the record. found = 1 when a line was written;
// otherwise out becomes empty.
void CheckNonPrintingChars(TextView record, int errNo, Text& out, int& found);

}  // namespace vorlane
