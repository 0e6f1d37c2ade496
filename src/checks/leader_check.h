// The leader of a record, position by position, against the values RUSMARC allows, and
// the two numbers in it that must agree with the record itself: the record length and
// the base address of the data.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// Replaces out with the report on the leader, lines numbered from errNo + 1. The record
// length must equal g_recordLength; the base address must be the index of the first
// field terminator plus 1. The check neither counts nor marks: its caller does.
void CheckLeader(TextView record, int errNo, Text& out);

}  // namespace vorlane
