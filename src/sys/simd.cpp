#include "sys/simd.h"

#include <bit>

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

// For each mask of eight bits, the places whose bits are set, in order, as the byte indexes
// of a shuffle (then 0x80, which gives zero): of the first eight places of a half block
// (rows), and of its second eight, eight bytes on (laterRows); and how many they are.
struct KeptPlaces {
    std::uint64_t rows[256];
    std::uint64_t laterRows[256];
    unsigned char counts[256];
};
constexpr KeptPlaces kKeptPlaces = [] {
    KeptPlaces table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        std::uint64_t row = 0;
        std::uint64_t later = 0;
        unsigned out = 0;
        for (unsigned place = 0; place < 8; ++place) {
            if ((mask >> place) & 1) {
                row |= std::uint64_t{place} << (8 * out);
                later |= std::uint64_t{place + 8} << (8 * out);
                ++out;
            }
        }
        table.counts[mask] = static_cast<unsigned char>(out);
        for (; out < 8; ++out) {
            row |= std::uint64_t{0x80} << (8 * out);
            later |= std::uint64_t{0x80} << (8 * out);
        }
        table.rows[mask] = row;
        table.laterRows[mask] = later;
    }
    return table;
}();

// The bytes the blocks compare with and mask by, each in every byte of a register. Made
// once, before the blocks, and held opaque to the compiler, which would otherwise make some
// of them again in every block.
struct BlockBytes {
    __m256i continuationBelow;  // C0: below it, as signed bytes, a continuation (80-BF)
    __m256i leadAbove;          // C1: above it a lead C2-DF ...
    __m256i leadBelow;          // E0: ... when below this
    __m256i low6;               // 3F: a continuation's bits
    __m256i low3;               // 07: the bits 2-4 of a lead, shifted down
    __m256i marker;             // 1F
    __m256i lowBit;             // 01: 1E and 1F both give 1F with it
};

__attribute__((target("avx2"), always_inline)) inline __m256i Held(char byte) {
    __m256i value = _mm256_set1_epi8(byte);
    __asm__("" : "+x"(value));
    return value;
}

__attribute__((target("avx2"), always_inline)) inline BlockBytes MakeBlockBytes() {
    return {Held(static_cast<char>(0xC0)),
            Held(static_cast<char>(0xC1)),
            Held(static_cast<char>(0xE0)),
            Held(0x3F),
            Held(0x07),
            Held(0x1F),
            Held(0x01)};
}

// The units of a block's thirty-two places, a byte at a time: at a lead's place (lead &
// 1F) << 6 | (next & 3F), the lead's two low bits over the continuation's six in low and its
// bits 2-4 in high; at any other place its byte in low over zero. next is the block one
// byte on.
struct BlockUnits {
    __m256i low;
    __m256i high;
};
__attribute__((target("avx2"), always_inline)) inline BlockUnits UnitsOf(__m256i block,
                                                                         __m256i next,
                                                                         __m256i leads,
                                                                         const BlockBytes& bytes) {
    // The shifts are of sixteen-bit lanes: the masks keep the bits of each byte's own.
    const __m256i pairLow =
        _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(block, 6), bytes.continuationBelow),
                        _mm256_and_si256(next, bytes.low6));
    return {_mm256_blendv_epi8(block, pairLow, leads),
            _mm256_and_si256(_mm256_and_si256(_mm256_srli_epi16(block, 2), bytes.low3), leads)};
}

// The shuffle of a half block that moves the places set in first (of its first eight) and
// in second (of the next eight) each to the front of its eight bytes.
__attribute__((target("avx2"), always_inline)) inline __m128i HalfPlaces(unsigned first,
                                                                         unsigned second) {
    return _mm_insert_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kKeptPlaces.rows[first])),
        static_cast<long long>(kKeptPlaces.laterRows[second]), 1);
}

// Writes the units of the thirty-two places whose bits are set in mask, in order, at to,
// and gives the end of them; eight units are written for each eight places. The places of
// each eight are moved to the front of their eight bytes, of low and high alike, and
// paired into units.
__attribute__((target("avx2,bmi2"), always_inline)) inline char16_t* PutKeptUnits(
    const BlockUnits& units, std::uint32_t mask, char16_t* to) {
    // Each eight places' byte of the mask, the upper two from the mask turned by sixteen,
    // which leaves the mask as it was.
    const std::uint32_t turned = std::rotr(mask, 16);
    const unsigned m0 = mask & 0xFF;
    const unsigned m1 = (mask >> 8) & 0xFF;
    const unsigned m2 = turned & 0xFF;
    const unsigned m3 = (turned >> 8) & 0xFF;
    const __m256i places =
        _mm256_inserti128_si256(_mm256_castsi128_si256(HalfPlaces(m0, m1)), HalfPlaces(m2, m3), 1);
    const __m256i low = _mm256_shuffle_epi8(units.low, places);
    const __m256i high = _mm256_shuffle_epi8(units.high, places);
    const __m256i first = _mm256_unpacklo_epi8(low, high);   // places 0-7 and 16-23
    const __m256i second = _mm256_unpackhi_epi8(low, high);  // places 8-15 and 24-31
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(first));
    to += kKeptPlaces.counts[m0];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(second));
    to += kKeptPlaces.counts[m1];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_extracti128_si256(first, 1));
    to += kKeptPlaces.counts[m2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_extracti128_si256(second, 1));
    return to + kKeptPlaces.counts[m3];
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
    __m256i block, const BlockBytes& wanted, std::uint32_t kept, std::uint32_t taken, int base,
    int& markCount, int& endCount, Utf8Marks& found) {
    // Both at once first: most blocks hold neither.
    const std::uint32_t either = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
                                     _mm256_or_si256(block, wanted.lowBit), wanted.marker))) &
                                 taken;
    if (either == 0) {
        return;
    }
    std::uint32_t marks =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, wanted.marker))) &
        taken;
    std::uint32_t ends = either ^ marks;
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

// The units of the places of a block whose bits are set in kept (leads and ASCII among the
// first taken places), written at to; gives their end. The block is at at; with kMarking
// the marks among the taken places are noted in found, counted from first.
template <bool kMarking>
__attribute__((target("avx2,bmi,bmi2,popcnt"), always_inline)) inline char16_t* TakeBlock(
    __m256i block, const unsigned char* at, __m256i leads, std::uint32_t kept, std::uint32_t taken,
    const BlockBytes& wanted, const char16_t* first, char16_t* to, int& markCount, int& endCount,
    Utf8Marks* found) {
    const BlockUnits units =
        UnitsOf(block, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1)), leads, wanted);
    if constexpr (kMarking) {
        NoteBlockMarks<false>(block, wanted, kept, taken, static_cast<int>(to - first), markCount,
                              endCount, *found);
    }
    return PutKeptUnits(units, kept, to);
}

// A block's pairs give (lead & 1F) << 6 | (continuation & 3F) at their lead's place, ASCII
// itself, and the continuation places are dropped, eight places to a shuffle. The block
// and the byte after it are read; the output written for a block (eight units a shuffle,
// at most as many as the bytes before it) stays within the room of the bytes read. With
// kMarking the marks are noted in found, which is then given.
template <bool kMarking>
__attribute__((target("avx2,bmi,bmi2,popcnt"))) Utf8BlocksEnd DecodeUtf8BlocksAvx2(
    std::string_view bytes, size_t i, const char16_t* first, char16_t*& out, Utf8Marks* found) {
    if (i + 33 > bytes.size()) {
        return {i, false};
    }
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    // The last place a block and the byte after it start from.
    const unsigned char* const last = from + bytes.size() - 33;
    const unsigned char* at = from + i;
    char16_t* to = out;
    int markCount = kMarking ? found->markCount : 0;
    int endCount = kMarking ? found->endCount : 0;
    const BlockBytes wanted = MakeBlockBytes();
    bool beforeOther = false;
    while (at <= last) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(block));
        if (high == 0) {
            if constexpr (kMarking) {
                NoteBlockMarks<true>(block, wanted, ~std::uint32_t{0}, ~std::uint32_t{0},
                                     static_cast<int>(to - first), markCount, endCount, *found);
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                                _mm256_cvtepu8_epi16(_mm256_castsi256_si128(block)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 16),
                                _mm256_cvtepu8_epi16(_mm256_extracti128_si256(block, 1)));
            to += 32;
            at += 32;
            continue;
        }
        // As signed bytes, continuations are -128..-65 and the leads C2-DF -62..-33.
        const __m256i continuations = _mm256_cmpgt_epi8(wanted.continuationBelow, block);
        const __m256i leads = _mm256_and_si256(_mm256_cmpgt_epi8(block, wanted.leadAbove),
                                               _mm256_cmpgt_epi8(wanted.leadBelow, block));
        const auto cont = static_cast<std::uint32_t>(_mm256_movemask_epi8(continuations));
        const auto lead = static_cast<std::uint32_t>(_mm256_movemask_epi8(leads));
        // The places that stop the block: a byte of neither kind (the leads and the
        // continuations are apart, both among the high bytes), a continuation without its
        // lead, a lead without its continuation (but the last, whose continuation is the
        // next block's).
        const std::uint32_t stops = (high ^ cont ^ lead) | (cont ^ (lead << 1));
        if (stops == 0) {
            // The whole block, but a lead that ends it: that waits for the next block, with
            // its continuation.
            const std::uint32_t cutLead = lead & 0x80000000u;
            to = TakeBlock<kMarking>(block, at, leads, ~(cont | cutLead), ~std::uint32_t{0}, wanted,
                                     first, to, markCount, endCount, found);
            at += 32 - (cutLead >> 31);
            continue;
        }
        // Taken: the places before the first stop, less a lead just before it, which is cut
        // off from its continuation.
        const unsigned stop = _tzcnt_u32(stops);
        const unsigned taken = stop - (((lead << 1) >> stop) & 1);
        if (taken > 0) {
            const std::uint32_t takenPlaces = _bzhi_u32(~std::uint32_t{0}, taken);
            to = TakeBlock<kMarking>(block, at, leads, ~cont & takenPlaces, takenPlaces, wanted,
                                     first, to, markCount, endCount, found);
            at += taken;
        }
        beforeOther = true;
        break;
    }
    out = to;
    if constexpr (kMarking) {
        found->markCount = markCount;
        found->endCount = endCount;
    }
    return Utf8BlocksEnd{static_cast<size_t>(at - from), beforeOther};
}

// Sixteen units from from copied to to, every unit that is was (held in from) written as
// now: was plus step.
__attribute__((target("avx2"), always_inline)) inline void CopyReplacing16(const char16_t* from,
                                                                           char16_t* to,
                                                                           __m256i was,
                                                                           __m256i step) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_add_epi16(v, _mm256_and_si256(_mm256_cmpeq_epi16(v, was), step)));
}

void CopyReplacingLongBy8(std::u16string_view text, char16_t* to, char16_t was, char16_t now);

__attribute__((target("avx2"))) void CopyReplacingLongAvx2(std::u16string_view text, char16_t* to,
                                                           char16_t was, char16_t now) {
    if (text.size() < 16) {  // no block to lay over the end of the ones before
        CopyReplacingLongBy8(text, to, was, now);
        return;
    }
    const __m256i from = _mm256_set1_epi16(static_cast<short>(was));
    // A unit that is was becomes now by adding their difference (modulo 2^16).
    const __m256i step = _mm256_set1_epi16(static_cast<short>(now - was));
    const size_t size = text.size();
    size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        CopyReplacing16(text.data() + at, to + at, from, step);
        CopyReplacing16(text.data() + at + 16, to + at + 16, from, step);
    }
    if (at + 16 <= size) {
        CopyReplacing16(text.data() + at, to + at, from, step);
        at += 16;
    }
    if (at < size) {
        CopyReplacing16(text.data() + size - 16, to + size - 16, from, step);
    }
}

// Of the sixty-four bytes of two blocks, as the bits of a mask: those below limit (limit - 1
// is bound), and those equal to pattern.
__attribute__((target("avx2"), always_inline)) inline std::uint64_t BelowMask64(__m256i first,
                                                                                __m256i second,
                                                                                __m256i bound) {
    const __m256i zero = _mm256_setzero_si256();
    const auto low = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(first, bound), zero)));
    const auto high = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(second, bound), zero)));
    return low | static_cast<std::uint64_t>(high) << 32;
}

__attribute__((target("avx2"), always_inline)) inline std::uint64_t EqualMask64(__m256i first,
                                                                                __m256i second,
                                                                                __m256i pattern) {
    const auto low =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(first, pattern)));
    const auto high =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(second, pattern)));
    return low | static_cast<std::uint64_t>(high) << 32;
}

// The sum of a block's byte lanes.
__attribute__((target("avx2"), always_inline)) inline size_t SumOfByteLanes(__m256i lanes) {
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    return static_cast<size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                               _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
}

// FindBelow of bytes sixty-four a step, and count := the bytes equal to counted before the
// one found.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) size_t FindBelowCountingLongAvx2(
    std::string_view bytes, unsigned char limit, char counted, size_t& count) {
    constexpr size_t npos = std::string_view::npos;
    const __m256i bound = _mm256_set1_epi8(static_cast<char>(limit - 1));
    const __m256i pattern = _mm256_set1_epi8(counted);
    const __m256i zero = _mm256_setzero_si256();
    const char* const data = bytes.data();
    const size_t size = bytes.size();
    size_t total = 0;
    size_t at = 0;
    // A hundred and twenty-eight bytes a step, tested at once on the least of its four
    // blocks' bytes and counted four hits a lane at most, summed before a lane could pass
    // 255; the step that holds a byte below limit counts only the hits before it.
    while (size - at >= 128) {
        const size_t end = at + std::min<size_t>((size - at) / 128, 63) * 128;
        __m256i lanes = zero;
        for (; at < end; at += 128) {
            const auto* block = reinterpret_cast<const __m256i*>(data + at);
            const __m256i first = _mm256_loadu_si256(block);
            const __m256i second = _mm256_loadu_si256(block + 1);
            const __m256i third = _mm256_loadu_si256(block + 2);
            const __m256i fourth = _mm256_loadu_si256(block + 3);
            const __m256i least =
                _mm256_min_epu8(_mm256_min_epu8(first, second), _mm256_min_epu8(third, fourth));
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(least, bound), zero)) !=
                0) {
                total += SumOfByteLanes(lanes);
                const std::uint64_t hits = EqualMask64(first, second, pattern);
                if (const std::uint64_t stops = BelowMask64(first, second, bound); stops != 0) {
                    const auto place = static_cast<unsigned>(_tzcnt_u64(stops));
                    count = total + static_cast<size_t>(_mm_popcnt_u64(_bzhi_u64(hits, place)));
                    return at + place;
                }
                const auto place =
                    static_cast<unsigned>(_tzcnt_u64(BelowMask64(third, fourth, bound)));
                count = total + static_cast<size_t>(_mm_popcnt_u64(hits)) +
                        static_cast<size_t>(
                            _mm_popcnt_u64(_bzhi_u64(EqualMask64(third, fourth, pattern), place)));
                return at + 64 + place;
            }
            lanes = _mm256_sub_epi8(
                lanes, _mm256_add_epi8(_mm256_add_epi8(_mm256_cmpeq_epi8(first, pattern),
                                                       _mm256_cmpeq_epi8(second, pattern)),
                                       _mm256_add_epi8(_mm256_cmpeq_epi8(third, pattern),
                                                       _mm256_cmpeq_epi8(fourth, pattern))));
        }
        total += SumOfByteLanes(lanes);
    }
    while (size - at >= 64) {
        // Each byte lane counts its hits (a match is -1, so taking it away adds one), two a
        // step, summed before a lane could pass 255; the step that holds a byte below limit
        // counts only the hits before it. A step is tested at once on the lesser of its two
        // blocks' bytes.
        const size_t end = at + std::min<size_t>((size - at) / 64, 127) * 64;
        __m256i lanes = zero;
        for (; at < end; at += 64) {
            const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
            const __m256i second =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + 32));
            const __m256i least = _mm256_min_epu8(first, second);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(least, bound), zero)) !=
                0) {
                const std::uint64_t stops = BelowMask64(first, second, bound);
                const auto place = static_cast<unsigned>(_tzcnt_u64(stops));
                count = total + SumOfByteLanes(lanes) +
                        static_cast<size_t>(
                            _mm_popcnt_u64(_bzhi_u64(EqualMask64(first, second, pattern), place)));
                return at + place;
            }
            lanes = _mm256_sub_epi8(lanes, _mm256_add_epi8(_mm256_cmpeq_epi8(first, pattern),
                                                           _mm256_cmpeq_epi8(second, pattern)));
        }
        total += SumOfByteLanes(lanes);
    }
    if (at == size || size < 64) {
        size_t rest = 0;
        const size_t found =
            plain::FindBelowCounting(bytes.substr(at), static_cast<char>(limit), counted, rest);
        count = total + rest;
        return found == npos ? npos : at + found;
    }
    // The last sixty-four bytes, over bytes already looked at, which are masked off.
    const size_t from = size - 64;
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + from));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + from + 32));
    const std::uint64_t fresh = ~std::uint64_t{0} << (at - from);
    const std::uint64_t stops = BelowMask64(first, second, bound) & fresh;
    const std::uint64_t hits = EqualMask64(first, second, pattern) & fresh;
    if (stops == 0) {
        count = total + static_cast<size_t>(_mm_popcnt_u64(hits));
        return npos;
    }
    const unsigned place = static_cast<unsigned>(_tzcnt_u64(stops));
    count = total + static_cast<size_t>(_mm_popcnt_u64(_bzhi_u64(hits, place)));
    return from + place;
}

__attribute__((target("avx2"), always_inline)) inline __m256i BytesEqual(const char* at,
                                                                         __m256i pattern) {
    return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), pattern);
}

__attribute__((target("avx2"))) size_t CountEqualLongAvx2(std::string_view bytes, char wanted) {
    const __m256i pattern = _mm256_set1_epi8(wanted);
    const char* const data = bytes.data();
    const size_t size = bytes.size();
    size_t count = 0;
    size_t at = 0;
    while (at + 64 <= size) {
        // Each byte lane counts its hits (a match is -1, so taking it away adds one), two a
        // step of sixty-four bytes, summed before a lane could pass 255.
        __m256i lanes = _mm256_setzero_si256();
        for (size_t steps = 0; steps < 127 && at + 64 <= size; ++steps, at += 64) {
            lanes = _mm256_sub_epi8(lanes, _mm256_add_epi8(BytesEqual(data + at, pattern),
                                                           BytesEqual(data + at + 32, pattern)));
        }
        count += SumOfByteLanes(lanes);
    }
    return count + CountEqual(bytes.substr(at), wanted);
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

namespace {

// CopyReplacingLong where the AVX2 blocks do not run: apart, so that the call of the AVX2
// blocks saves nothing on its way.
__attribute__((noinline)) void CopyReplacingLongBy8(std::u16string_view text, char16_t* to,
                                                    char16_t was, char16_t now) {
    if (text.size() < 16) {  // no block to lay over the end of the ones before
        CopyReplacing(text, to, was, now);
        return;
    }
    // The last eight units once more over the end of the whole blocks: the units between
    // are written twice, the same each time.
    const size_t whole = text.size() - text.size() % 8;
    CopyReplacing(text.substr(0, whole), to, was, now);
    if (whole < text.size()) {
        const size_t last = text.size() - 8;
        CopyReplacing(text.substr(last), to + last, was, now);
    }
}

#if defined(VORLANE_SIMD_AVX2)
// Avx2Runs as the program starts, read with no guard of its first call on the way of each
// copy, search or decoding. One made before it is set (none is) would take the narrower
// blocks or the plain twin, which give the same.
const bool g_avx2Runs = Avx2Runs();
#endif

}  // namespace

Utf8BlocksEnd DecodeUtf8Blocks(std::string_view bytes, size_t at, const char16_t* first,
                               char16_t*& to, Utf8Marks* found) {
#if defined(VORLANE_SIMD_AVX2)
    if (g_avx2Runs) {
        return found != nullptr ? DecodeUtf8BlocksAvx2<true>(bytes, at, first, to, found)
                                : DecodeUtf8BlocksAvx2<false>(bytes, at, first, to, found);
    }
#endif
    return plain::DecodeUtf8Blocks(bytes, at, first, to, found);
}

size_t FindBelowCountingLong(std::string_view bytes, char limit, char counted, size_t& count) {
#if defined(VORLANE_SIMD_AVX2)
    if (g_avx2Runs && limit != '\0') {
        return FindBelowCountingLongAvx2(bytes, static_cast<unsigned char>(limit), counted, count);
    }
#endif
    const size_t found = FindBelow(bytes, limit);
    count = CountEqual(found == std::string_view::npos ? bytes : bytes.substr(0, found), counted);
    return found;
}

size_t CountEqualLong(std::string_view bytes, char wanted) {
#if defined(VORLANE_SIMD_AVX2)
    if (g_avx2Runs) {
        return CountEqualLongAvx2(bytes, wanted);
    }
#endif
    return CountEqual(bytes, wanted);
}

CopyReplacingFunction g_copyReplacingLong = CopyReplacingLongBy8;

namespace {

#if defined(VORLANE_SIMD_AVX2)
// The AVX2 blocks for CopyReplacingLong where they run, chosen as the program starts.
const bool g_copyReplacingLongChosen = [] {
    if (g_avx2Runs) {
        g_copyReplacingLong = CopyReplacingLongAvx2;
    }
    return true;
}();
#endif

}  // namespace

}  // namespace vorlane::sys::simd
