// The print marks and the print queue of the current record, worked out once each time
// the print menu opens, and the search for the next form to tick after each "Печать".
//
// The marks say which forms the record needs (g_formMarks, ">"), the queue lists them
// in the order in which the user is led through them (g_printQueue, form number + 1),
// and the cursor (g_printQueueCursor) stands on the entry ticked last. Each "Печать"
// marks what it printed "+" and then calls TickNextQueuedForm, which moves the cursor
// on to the next form still to be printed and ticks it.
#pragma once

#include "cardtext/form_marks.h"
#include "record/wide_string.h"

namespace vorlane {

// Marks form with mark; a number outside the slots writes nothing.
void SetFormMark(FormNumber form, TextView mark);
// Whether form is marked with mark; false outside the slots.
bool FormMarkIs(FormNumber form, TextView mark);

// Appends form to the queue after its last entry (g_printQueueLast); once the last
// slot is written, further forms are dropped.
void AppendToPrintQueue(FormNumber form);

// The print state of record, as the print menu opens on it: form 0 ticked alone, every
// mark, header line and queue entry emptied, then the marks of the forms the record
// needs and the queue in print order, the cursor on entry 0. The cursor's "used" flag
// keeps what the last "Печать" left. Reads the record's set record (for a volume)
// through the link index; its tracing marks its added-entry forms.
void ComputePrintMarksAndQueue(TextView record);

// The forms after whose printing nothing is ticked next.
bool IsFormWithoutNextTick(FormNumber form);

// What each "Печать" ends with: every tick cleared, then the next form of the queue
// ticked, as lastFormBuilt (0 when nothing was built) and volume (the record is a
// volume of a set) ask. The search moves the cursor on at most to the end of the
// queue, passing over empty entries, form 0 once it was ticked and printed forms
// (except the reverse sides 15 and 79); it ends without a tick at the end of the
// queue. After a form that is not in the queue, a volume also gets form 15 ticked, and
// the entry at the cursor is then looked at again by the next search.
void TickNextQueuedForm(FormNumber lastFormBuilt, bool volume);

}  // namespace vorlane
