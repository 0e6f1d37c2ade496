#include "sys/simd.h"

#include "sys/utf8.h"

#if defined(VORLANE_SIMD_SSE2) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORLANE_SIMD_AVX2 1
#include <immintrin.h>
#endif

namespace vorlane::sys::simd {

namespace {

bool IsLead(unsigned char byte) {
    return byte >= 0xC2 && byte <= 0xDF;
}

bool IsContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

}  // namespace

namespace plain {

Utf8BlocksEnd DecodeUtf8Blocks(std::string_view bytes, size_t at, const char16_t* first,
                               char16_t*& to, Utf8Marks* found) {
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    while (at + 33 <= size) {
        const unsigned char* block = from + at;
        // The first place that stops the block: a byte of neither kind, a continuation
        // without its lead, a lead without its continuation (but the last, whose
        // continuation is the next block's).
        unsigned stop = 0;
        for (; stop < 32; ++stop) {
            const unsigned char byte = block[stop];
            const bool afterLead = stop > 0 && IsLead(block[stop - 1]);
            if ((byte >= 0x80 && !IsContinuation(byte) && !IsLead(byte)) ||
                IsContinuation(byte) != afterLead) {
                break;
            }
        }
        // A lead just before the stop is cut off from its continuation: it stops too.
        const unsigned taken = stop - (stop > 0 && IsLead(block[stop - 1]) ? 1 : 0);
        for (unsigned k = 0; k < taken; ++k) {
            const unsigned char byte = block[k];
            if (IsContinuation(byte)) {
                continue;
            }
            const int unit = static_cast<int>(to - first);
            if (found != nullptr && byte == 0x1F) {
                found->marks[found->markCount++] = unit;
            } else if (found != nullptr && byte == 0x1E) {
                found->ends[found->endCount] = unit;
                found->marksBefore[found->endCount++] = found->markCount;
            }
            *to++ = IsLead(byte)
                        ? static_cast<char16_t>(((byte & 0x1F) << 6) | (block[k + 1] & 0x3F))
                        : static_cast<char16_t>(byte);
        }
        at += taken;
        if (stop < 32) {
            return {at, true};
        }
    }
    return {at, false};
}

}  // namespace plain

#if defined(VORLANE_SIMD_AVX2)
namespace {

// For each mask of eight bits, the byte pairs of the sixteen-bit lanes whose bits are set,
// in order, for a byte shuffle that moves those lanes to the front.
struct LaneShuffles {
    alignas(16) unsigned char rows[256][16];
};
constexpr LaneShuffles kKeptLanes = [] {
    LaneShuffles table{};
    for (int mask = 0; mask < 256; ++mask) {
        int out = 0;
        for (int lane = 0; lane < 8; ++lane) {
            if ((mask >> lane) & 1) {
                table.rows[mask][out++] = static_cast<unsigned char>(2 * lane);
                table.rows[mask][out++] = static_cast<unsigned char>(2 * lane + 1);
            }
        }
        while (out < 16) {
            table.rows[mask][out++] = 0x80;
        }
    }
    return table;
}();

// The units of the sixteen places from at: at a lead's place (lead & 1F) << 6 | (next &
// 3F), at any other its byte.
__attribute__((target("avx2"), always_inline)) inline __m256i PairUnits(const unsigned char* at,
                                                                        __m128i isLead) {
    const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    const __m256i n =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)));
    const __m256i pair =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b, _mm256_set1_epi16(0x1F)), 6),
                        _mm256_and_si256(n, _mm256_set1_epi16(0x3F)));
    return _mm256_blendv_epi8(b, pair, _mm256_cvtepi8_epi16(isLead));
}

// Writes the units of sixteen places whose bits are set in mask, in order, at to, and
// gives the end of them; eight units are written for each eight places.
__attribute__((target("avx2,bmi,bmi2,popcnt"), always_inline)) inline char16_t* PutKeptUnits(
    __m256i sixteen, std::uint32_t mask, char16_t* to) {
    const unsigned m0 = mask & 0xFF;
    const unsigned m1 = (mask >> 8) & 0xFF;
    const __m256i shuffle = _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(kKeptLanes.rows[m0]))),
        _mm_load_si128(reinterpret_cast<const __m128i*>(kKeptLanes.rows[m1])), 1);
    const __m256i packed = _mm256_shuffle_epi8(sixteen, shuffle);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(packed));
    to += __builtin_popcount(m0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_extracti128_si256(packed, 1));
    return to + __builtin_popcount(m1);
}

// The unit of a place of a block: the units of the places before it that gave one.
template <bool kAllKept>
__attribute__((target("bmi2,popcnt"), always_inline)) inline int UnitOf(std::uint32_t kept,
                                                                        unsigned place) {
    return kAllKept ? static_cast<int>(place) : __builtin_popcount(_bzhi_u32(kept, place));
}

// Notes the bytes 1F and 1E among the first taken of a block, whose units start base units
// after the first: kept tells which places of the block gave a unit (all of them in a
// block of ASCII).
template <bool kAllKept>
__attribute__((target("avx2,bmi,bmi2,popcnt"), always_inline)) inline void NoteBlockMarks(
    __m256i block, std::uint32_t kept, std::uint32_t taken, int base, int& markCount, int& endCount,
    Utf8Marks& found) {
    std::uint32_t marks = static_cast<std::uint32_t>(_mm256_movemask_epi8(
                              _mm256_cmpeq_epi8(block, _mm256_set1_epi8(0x1F)))) &
                          taken;
    std::uint32_t ends = static_cast<std::uint32_t>(_mm256_movemask_epi8(
                             _mm256_cmpeq_epi8(block, _mm256_set1_epi8(0x1E)))) &
                         taken;
    if ((marks | ends) == 0) {
        return;
    }
    int* const endsAt = found.ends;
    int* const before = found.marksBefore;
    for (; ends != 0; ends = _blsr_u32(ends)) {
        const unsigned place = _tzcnt_u32(ends);
        endsAt[endCount] = base + UnitOf<kAllKept>(kept, place);
        before[endCount++] = markCount + __builtin_popcount(_bzhi_u32(marks, place));
    }
    int* const marksAt = found.marks;
    for (; marks != 0; marks = _blsr_u32(marks)) {
        marksAt[markCount++] = base + UnitOf<kAllKept>(kept, _tzcnt_u32(marks));
    }
}

// A block's pairs give (lead & 1F) << 6 | (continuation & 3F) at their lead's place, ASCII
// itself, and the continuation places are dropped, eight places to a shuffle. The block
// and the byte after it are read; the output written for a block (eight units a shuffle,
// at most as many as the bytes before it) stays within the room of the bytes read.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) Utf8BlocksEnd DecodeUtf8BlocksAvx2(
    std::string_view bytes, size_t i, const char16_t* first, char16_t*& out, Utf8Marks* found) {
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    char16_t* to = out;
    int markCount = found != nullptr ? found->markCount : 0;
    int endCount = found != nullptr ? found->endCount : 0;
    const auto end = [&](size_t at, bool beforeOther) {
        out = to;
        if (found != nullptr) {
            found->markCount = markCount;
            found->endCount = endCount;
        }
        return Utf8BlocksEnd{at, beforeOther};
    };
    while (i + 33 <= size) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(block));
        if (high == 0) {
            if (found != nullptr) {
                NoteBlockMarks<true>(block, ~std::uint32_t{0}, ~std::uint32_t{0},
                                     static_cast<int>(to - first), markCount, endCount, *found);
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                                _mm256_cvtepu8_epi16(_mm256_castsi256_si128(block)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 16),
                                _mm256_cvtepu8_epi16(_mm256_extracti128_si256(block, 1)));
            to += 32;
            i += 32;
            continue;
        }
        // As signed bytes, continuations are -128..-65 and the leads C2-DF -62..-33.
        const __m256i continuations = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), block);
        const __m256i leads = _mm256_and_si256(_mm256_cmpgt_epi8(block, _mm256_set1_epi8(-63)),
                                               _mm256_cmpgt_epi8(_mm256_set1_epi8(-32), block));
        const auto cont = static_cast<std::uint32_t>(_mm256_movemask_epi8(continuations));
        const auto lead = static_cast<std::uint32_t>(_mm256_movemask_epi8(leads));
        // A byte of neither kind, a continuation without its lead, a lead without its
        // continuation (but the last, whose continuation is the next block's).
        const std::uint64_t stops =
            (high & ~(cont | lead)) | (cont ^ (lead << 1)) | (std::uint64_t{1} << 32);
        const auto stop = static_cast<unsigned>(__builtin_ctzll(stops));
        // A lead just before the stop is cut off from its continuation: it stops too.
        const unsigned taken =
            stop - static_cast<unsigned>(((std::uint64_t{lead} << 1) >> stop) & 1);
        if (taken > 0) {
            const __m256i low = PairUnits(from + i, _mm256_castsi256_si128(leads));
            const __m256i upper = PairUnits(from + i + 16, _mm256_extracti128_si256(leads, 1));
            const auto takenPlaces = static_cast<std::uint32_t>((std::uint64_t{1} << taken) - 1);
            const std::uint32_t kept = ~cont & takenPlaces;
            if (found != nullptr) {
                NoteBlockMarks<false>(block, kept, takenPlaces, static_cast<int>(to - first),
                                      markCount, endCount, *found);
            }
            to = PutKeptUnits(low, kept & 0xFFFF, to);
            to = PutKeptUnits(upper, kept >> 16, to);
            i += taken;
        }
        if (stop < 32) {
            return end(i, true);
        }
    }
    return end(i, false);
}

}  // namespace
#endif

bool Avx2Runs() {
#if defined(VORLANE_SIMD_AVX2)
    static const bool runs = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                             __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    return runs;
#else
    return false;
#endif
}

Utf8BlocksEnd DecodeUtf8Blocks(std::string_view bytes, size_t at, const char16_t* first,
                               char16_t*& to, Utf8Marks* found) {
#if defined(VORLANE_SIMD_AVX2)
    if (Avx2Runs()) {
        return DecodeUtf8BlocksAvx2(bytes, at, first, to, found);
    }
#endif
    return plain::DecodeUtf8Blocks(bytes, at, first, to, found);
}

}  // namespace vorlane::sys::simd
