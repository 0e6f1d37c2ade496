// The indices of the check-kind switches and counters that the checks of this folder use,
// as plain ints for the tables of the coded-field checks.
#pragma once

#include "settings/settings.h"

namespace vorlane {

// CheckKind::CodedFields: the position checks of the coded-data fields of block 1.
constexpr int kCheckKindCodedFields = static_cast<int>(CheckKind::CodedFields);

}  // namespace vorlane
