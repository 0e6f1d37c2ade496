// The indices of the check-kind switches and counters that the checks of this folder use.
// The kinds themselves, with their names and switches, belong to the settings; until the
// settings' CheckKind is at hand here, these constants give the same index values.
#pragma once

namespace vorlane {

// Number of check kinds: the size of g_checkKinds and of g_errorRecordsByCheckKind.
constexpr int kCheckKindCount = 17;

// CheckKind::CodedFields: the position checks of the coded-data fields of block 1.
constexpr int kCheckKindCodedFields = 7;

}  // namespace vorlane
