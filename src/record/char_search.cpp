/*
 * Hands each search to the matching block routine of sys/simd.h and returns its result unchanged.
 */
#include "record/char_search.h"

#include "sys/simd.h"

namespace vorlane {

size_t FindCharacter(TextView text, char16_t wanted) {
    return sys::simd::FindEqual(text, wanted);
}

size_t FindBelow(TextView text, char16_t limit) {
    return sys::simd::FindBelow(text, limit);
}

size_t FindInRange(TextView text, char16_t low, char16_t high) {
    return sys::simd::FindInRange(text, low, high);
}

}  // namespace vorlane
