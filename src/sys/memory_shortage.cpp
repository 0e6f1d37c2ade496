/*
 * One process-wide atomic flag lets any thread note a shortage; repeated notes leave it set until
 * a reset.
 */
#include "sys/memory_shortage.h"

#include <atomic>

namespace vorlane::sys {
namespace {

std::atomic<bool> g_memoryWasShort{false};

}  // namespace

void NoteMemoryShortage() {
    // Relaxed order suffices for the flag alone; it publishes no other data.
    g_memoryWasShort.store(true, std::memory_order_relaxed);
}

bool MemoryWasShort() {
    return g_memoryWasShort.load(std::memory_order_relaxed);
}

void ResetMemoryShortage() {
    g_memoryWasShort.store(false, std::memory_order_relaxed);
}

}  // namespace vorlane::sys
