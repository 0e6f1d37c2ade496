// What the raw structure check uses of its neighbours: the decoding of an undecoded
// record by the input encoding (the record reader) and the RUSMARC field layout that
// follows the message of a faulty record (the record display).
#pragma once

#include <string_view>

#include "record/wide_string.h"

namespace vorlane {

// out = the whole byte string decoded by the input encoding, without rebuilding a
// directory; out is left as it was for an encoding the reader does not know.
void DecodeRecordBytes(std::string_view bytes, Text& out);

// Overwrites out with the RUSMARC field layout of the record and sets status 0; with
// status 1 (no work memory) out is left as it was.
void BuildFieldLayout(TextView record, Text& out, int& status);

}  // namespace vorlane
