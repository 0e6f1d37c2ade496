#include "record/char_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlane {

namespace {

#if defined(__SSE2__)
__m128i BlockAt(TextView text, size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
}

// The index of the first character whose lanes are set in mask, or npos.
size_t FirstMarked(__m128i mask, size_t at) {
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(mask));
    return bits != 0 ? at + static_cast<size_t>(__builtin_ctz(bits)) / 2 : TextView::npos;
}
#endif

}  // namespace

size_t FindCharacter(TextView text, char16_t wanted) {
    size_t at = 0;
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi16(static_cast<short>(wanted));
    for (; at + 8 <= text.size(); at += 8) {
        const size_t found = FirstMarked(_mm_cmpeq_epi16(BlockAt(text, at), pattern), at);
        if (found != TextView::npos) {
            return found;
        }
    }
#endif
    for (; at < text.size(); ++at) {
        if (text[at] == wanted) {
            return at;
        }
    }
    return TextView::npos;
}

size_t FindBelow(TextView text, char16_t limit) {
    if (limit == 0) {
        return TextView::npos;
    }
    size_t at = 0;
#if defined(__SSE2__)
    // A character is below limit exactly where it less (limit - 1), stopped at 0, is 0.
    const __m128i bound = _mm_set1_epi16(static_cast<short>(limit - 1));
    for (; at + 8 <= text.size(); at += 8) {
        const __m128i below =
            _mm_cmpeq_epi16(_mm_subs_epu16(BlockAt(text, at), bound), _mm_setzero_si128());
        const size_t found = FirstMarked(below, at);
        if (found != TextView::npos) {
            return found;
        }
    }
#endif
    for (; at < text.size(); ++at) {
        if (text[at] < limit) {
            return at;
        }
    }
    return TextView::npos;
}

size_t FindInRange(TextView text, char16_t low, char16_t high) {
    if (low > high) {
        return TextView::npos;
    }
    size_t at = 0;
#if defined(__SSE2__)
    // c - low, as an unsigned number, is at most high - low exactly for the characters
    // of the range: (c - low) less (high - low), stopped at 0, is 0.
    const __m128i base = _mm_set1_epi16(static_cast<short>(low));
    const __m128i span = _mm_set1_epi16(static_cast<short>(high - low));
    for (; at + 8 <= text.size(); at += 8) {
        const __m128i offset = _mm_sub_epi16(BlockAt(text, at), base);
        const __m128i inside = _mm_cmpeq_epi16(_mm_subs_epu16(offset, span), _mm_setzero_si128());
        const size_t found = FirstMarked(inside, at);
        if (found != TextView::npos) {
            return found;
        }
    }
#endif
    for (; at < text.size(); ++at) {
        if (text[at] >= low && text[at] <= high) {
            return at;
        }
    }
    return TextView::npos;
}

}  // namespace vorlane
