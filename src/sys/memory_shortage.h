// A want of memory that the program met and went on past: a note paragraph, a field
// layout or a code table left out, as the window does, so that the user still sees the
// rest. A run that writes files for the user must not call such files whole, so it asks
// here whether that happened while it ran.
#pragma once

namespace vorlane::sys {

// Called where an allocation failed and the work went on without what it was for.
void NoteMemoryShortage();
// Whether NoteMemoryShortage has been called in this process since the last reset.
bool MemoryWasShort();
void ResetMemoryShortage();

}  // namespace vorlane::sys
