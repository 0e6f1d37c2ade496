// The check settings in force in words, for the head of the list of faulty records
// (after the labels "Вид проверки: " and "Проверяемые теги полей: ").
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// out := the enabled kinds of check: the name of kind All alone when it is on;
// otherwise the name of General over the enabled kinds 2 to 7, then the name of
// FieldChecks over the enabled kinds 9 to 16, each kind on a line of its own indented
// 17 blanks (three columns further in than the group names under the caller's label
// of 14 characters); empty when none of these kinds is on.
void DescribeEnabledChecks(Text& out);

// out := "Все теги" when the switch of all tags is on; otherwise the tags switched
// on, ascending, as three digits joined by ", " (empty when there are none).
void DescribeCheckedTags(Text& out);

}  // namespace vorlane
