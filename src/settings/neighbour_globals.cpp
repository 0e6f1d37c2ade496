#include "settings/neighbour_globals.h"

namespace vorlane {

std::int32_t g_manyAuthorsMode = 0;
CheckKindArray<std::int32_t> g_errorRecordsByCheckKind{};
std::array<std::int32_t, kTagCount> g_errorRecordsByTag{};
Text g_markPrinted;
std::array<std::int32_t, kFormSlotCount> g_formFlags{};
std::array<std::int32_t, kFormSlotCount> g_printQueue{};
std::int32_t g_printQueueCursor = 0;
std::int32_t g_printQueueCursorUsed = 0;

}  // namespace vorlane
