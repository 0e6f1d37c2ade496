// What the record check and its field dispatch call of the checks and readers that are
// built beside them, declared here until their own headers are at hand. Each name and
// signature is the one its owner gives it.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// ---- The record reader (defined in driver_dependencies.cpp until it defines them): the encoding
// of the record being checked (79, 89 or 50) and whether its last field lacks the field terminator
// before the record terminator.
extern int g_inputEncoding;
extern int g_recordEndWithoutFieldEnd;

}  // namespace vorlane
