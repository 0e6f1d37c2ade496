// The operations of sys/simd.h with SSE2: sixteen bytes a block, each block's rest taken
// by the plain twin. Included by sys/simd.h alone, and only where the build has SSE2.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace vorlane::sys::simd {
namespace sse2 {

template <typename Char>
inline __m128i Load(const Char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline void Store(void* at, __m128i block) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), block);
}

// Every lane of a block holds c: bytes for char, sixteen-bit lanes for char16_t.
template <typename Char>
inline __m128i Splat(Char c) {
    if constexpr (sizeof(Char) == 1) {
        return _mm_set1_epi8(static_cast<char>(c));
    } else {
        return _mm_set1_epi16(static_cast<short>(c));
    }
}

template <typename Char>
inline __m128i Equal(__m128i a, __m128i b) {
    if constexpr (sizeof(Char) == 1) {
        return _mm_cmpeq_epi8(a, b);
    } else {
        return _mm_cmpeq_epi16(a, b);
    }
}

// Each lane less b, stopped at 0, as unsigned numbers.
template <typename Char>
inline __m128i LessStoppedAtZero(__m128i a, __m128i b) {
    if constexpr (sizeof(Char) == 1) {
        return _mm_subs_epu8(a, b);
    } else {
        return _mm_subs_epu16(a, b);
    }
}

template <typename Char>
inline __m128i Less(__m128i a, __m128i b) {
    if constexpr (sizeof(Char) == 1) {
        return _mm_sub_epi8(a, b);
    } else {
        return _mm_sub_epi16(a, b);
    }
}

// The lanes set in a block of 0/all-ones lanes: a bit a byte, so two bits a sixteen-bit
// lane.
inline unsigned ByteBits(__m128i lanes) {
    return static_cast<unsigned>(_mm_movemask_epi8(lanes));
}

// The first lane set in a block of lanes, counted from at, or npos.
template <typename Char>
inline size_t FirstSet(__m128i lanes, size_t at) {
    const unsigned bits = ByteBits(lanes);
    return bits != 0 ? at + static_cast<size_t>(__builtin_ctz(bits)) / sizeof(Char)
                     : std::basic_string_view<Char>::npos;
}

// The sum of a block's lanes, each a count (bytes for char, sixteen-bit lanes for
// char16_t).
template <typename Char>
inline size_t SumOfLanes(__m128i lanes) {
    if constexpr (sizeof(Char) == 1) {
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        return static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
               static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    } else {
        alignas(16) std::uint16_t values[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
        size_t sum = 0;
        for (const std::uint16_t value : values) {
            sum += value;
        }
        return sum;
    }
}

// A block whose bytes from the first'th on (0 to 15) are all ones, the ones before zero.
inline __m128i LanesFrom(size_t first) {
    static constexpr unsigned char kWindow[32] = {0,    0,    0,    0,    0,    0,    0,    0,
                                                  0,    0,    0,    0,    0,    0,    0,    0,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kWindow + 16 - first));
}

// The rest of text from at, a place inside it or its end (as a block loop leaves it), with
// no check: substr's would cost each short text a test and a branch.
template <typename Char>
inline std::basic_string_view<Char> Rest(std::basic_string_view<Char> text, size_t at) {
    return {text.data() + at, text.size() - at};
}

// The place of found in the rest of a text from at, or npos.
template <typename Char>
inline size_t After(size_t at, size_t found) {
    return found == std::basic_string_view<Char>::npos ? found : at + found;
}

// The first lane that lanes(from) sets in the blocks of text, or npos, for the units looked
// for that are few among many: four blocks at a time are passed over while none of them
// holds one, tested together, and the units after the last whole block are left to
// plainRest (the plain twin on the rest of text).
template <typename Char, typename Lanes, typename PlainRest>
inline size_t FirstSetOfBlocks(std::basic_string_view<Char> text, Lanes lanes,
                               PlainRest plainRest) {
    constexpr size_t kStep = 16 / sizeof(Char);
    size_t at = 0;
    for (; at + 4 * kStep <= text.size(); at += 4 * kStep) {
        const __m128i any =
            _mm_or_si128(_mm_or_si128(lanes(at), lanes(at + kStep)),
                         _mm_or_si128(lanes(at + 2 * kStep), lanes(at + 3 * kStep)));
        if (ByteBits(any) != 0) {
            break;
        }
    }
    for (; at + kStep <= text.size(); at += kStep) {
        const size_t found = FirstSet<Char>(lanes(at), at);
        if (found != std::basic_string_view<Char>::npos) {
            return found;
        }
    }
    return After<Char>(at, plainRest(Rest(text, at)));
}

}  // namespace sse2

template <typename Char>
inline size_t FindEqual(std::basic_string_view<Char> text, std::type_identity_t<Char> wanted) {
    constexpr size_t kStep = 16 / sizeof(Char);
    constexpr auto npos = std::basic_string_view<Char>::npos;
    if (text.size() < kStep) {
        return plain::FindEqual(text, wanted);
    }
    const __m128i pattern = sse2::Splat(wanted);
    const auto equal = [&](size_t at) {
        return sse2::Equal<Char>(sse2::Load(text.data() + at), pattern);
    };
    size_t at = 0;
    // Two blocks a step, the first found in them looked for only where one is.
    for (; at + 2 * kStep <= text.size(); at += 2 * kStep) {
        const __m128i first = equal(at);
        const __m128i second = equal(at + kStep);
        if (sse2::ByteBits(_mm_or_si128(first, second)) != 0) {
            const size_t found = sse2::FirstSet<Char>(first, at);
            return found != npos ? found : sse2::FirstSet<Char>(second, at + kStep);
        }
    }
    if (at + kStep <= text.size()) {
        const size_t found = sse2::FirstSet<Char>(equal(at), at);
        if (found != npos) {
            return found;
        }
        at += kStep;
    }
    if (at == text.size()) {
        return npos;
    }
    // The last block ends at the text's end, over units already found unequal.
    return sse2::FirstSet<Char>(equal(text.size() - kStep), text.size() - kStep);
}

template <typename Char>
inline size_t FindBelow(std::basic_string_view<Char> text, std::type_identity_t<Char> limit) {
    if (plain::UnitOf(limit) == 0) {
        return std::basic_string_view<Char>::npos;
    }
    // A unit is below limit exactly where it less (limit - 1), stopped at 0, is 0.
    const __m128i bound = sse2::Splat(static_cast<Char>(plain::UnitOf(limit) - 1));
    const __m128i zero = _mm_setzero_si128();
    const auto below = [&](size_t from) {
        return sse2::Equal<Char>(
            sse2::LessStoppedAtZero<Char>(sse2::Load(text.data() + from), bound), zero);
    };
    return sse2::FirstSetOfBlocks(text, below, [&](std::basic_string_view<Char> rest) {
        return plain::FindBelow(rest, limit);
    });
}

template <typename Char>
inline size_t FindInRange(std::basic_string_view<Char> text, std::type_identity_t<Char> low,
                          std::type_identity_t<Char> high) {
    if (plain::UnitOf(low) > plain::UnitOf(high)) {
        return std::basic_string_view<Char>::npos;
    }
    // c - low, as an unsigned number, is at most high - low exactly for the units of the
    // range: (c - low) less (high - low), stopped at 0, is 0.
    const __m128i base = sse2::Splat(low);
    const __m128i span = sse2::Splat(static_cast<Char>(plain::UnitOf(high) - plain::UnitOf(low)));
    const __m128i zero = _mm_setzero_si128();
    const auto inside = [&](size_t from) {
        const __m128i offset = sse2::Less<Char>(sse2::Load(text.data() + from), base);
        return sse2::Equal<Char>(sse2::LessStoppedAtZero<Char>(offset, span), zero);
    };
    // The hidden marks of a whole card are looked for so: they are few among many.
    return sse2::FirstSetOfBlocks(text, inside, [&](std::basic_string_view<Char> rest) {
        return plain::FindInRange(rest, low, high);
    });
}

template <typename Char, typename Hit>
inline void ForEachEqual(std::basic_string_view<Char> text, std::type_identity_t<Char> wanted,
                         Hit hit) {
    const Char* data = text.data();
    const size_t size = text.size();
    size_t at = 0;
    // Sixteen bytes at a time: the units looked for are few among many.
    const __m128i pattern = sse2::Splat(wanted);
    constexpr size_t kStep = 16 / sizeof(Char);
    for (; at + kStep <= size; at += kStep) {
        unsigned bits = sse2::ByteBits(sse2::Equal<Char>(sse2::Load(data + at), pattern));
        while (bits != 0) {
            const unsigned byte = static_cast<unsigned>(__builtin_ctz(bits));
            if (!hit(at + byte / sizeof(Char))) {
                return;
            }
            // A 16-bit hit sets two mask bits.
            bits &= sizeof(Char) == 1 ? bits - 1 : ~(3u << byte);
        }
    }
    for (; at < size; ++at) {
        if (data[at] == wanted && !hit(at)) {
            return;
        }
    }
}

template <typename Char>
inline std::uint32_t EqualMask16(const Char* at, std::type_identity_t<Char> wanted) {
    const __m128i pattern = sse2::Splat(wanted);
    if constexpr (sizeof(Char) == 1) {
        return sse2::ByteBits(_mm_cmpeq_epi8(sse2::Load(at), pattern));
    } else {
        return sse2::ByteBits(_mm_packs_epi16(_mm_cmpeq_epi16(sse2::Load(at), pattern),
                                              _mm_cmpeq_epi16(sse2::Load(at + 8), pattern)));
    }
}

inline std::uint32_t EitherMask16(const char16_t* at, char16_t one, char16_t other) {
    const auto differ = static_cast<unsigned>(one ^ other);
    if ((differ & (differ - 1)) == 0) {
        // Units that differ in one bit (U+001E and U+001F): the units that read as the
        // one with that bit set, once it is set.
        const __m128i bit = sse2::Splat(static_cast<char16_t>(differ));
        const __m128i wanted = sse2::Splat(static_cast<char16_t>(one | other));
        return sse2::ByteBits(
            _mm_packs_epi16(_mm_cmpeq_epi16(_mm_or_si128(sse2::Load(at), bit), wanted),
                            _mm_cmpeq_epi16(_mm_or_si128(sse2::Load(at + 8), bit), wanted)));
    }
    const __m128i a = sse2::Splat(one);
    const __m128i b = sse2::Splat(other);
    const auto either = [&](__m128i block) {
        return _mm_or_si128(_mm_cmpeq_epi16(block, a), _mm_cmpeq_epi16(block, b));
    };
    return sse2::ByteBits(_mm_packs_epi16(either(sse2::Load(at)), either(sse2::Load(at + 8))));
}

template <typename Char>
[[gnu::always_inline]] inline int* WriteIndexesOf(std::basic_string_view<Char> text,
                                                  std::type_identity_t<Char> wanted, int* out) {
    const Char* data = text.data();
    const size_t size = text.size();
    size_t at = 0;
    const auto write = [&out](size_t from, std::uint32_t bits) {
        while (bits != 0) {
            *out++ = static_cast<int>(from + static_cast<size_t>(__builtin_ctz(bits)));
            bits &= bits - 1;
        }
    };
    // Sixteen units a mask, a bit each; thirty-two of them a step.
    constexpr size_t kBlock = 16;
    for (; at + 2 * kBlock <= size; at += 2 * kBlock) {
        write(at,
              EqualMask16(data + at, wanted) | (EqualMask16(data + at + kBlock, wanted) << kBlock));
    }
    if (at + kBlock <= size) {
        write(at, EqualMask16(data + at, wanted));
        at += kBlock;
    }
    if (at < size && size >= kBlock) {
        // The last block ends with the text; its units before at are done.
        const size_t from = size - kBlock;
        write(at, EqualMask16(data + from, wanted) >> (at - from));
        return out;
    }
    for (; at < size; ++at) {
        if (data[at] == wanted) {
            write(at, 1);
        }
    }
    return out;
}

template <typename Char>
inline size_t CountEqual(std::basic_string_view<Char> text, std::type_identity_t<Char> wanted) {
    const Char* data = text.data();
    const size_t size = text.size();
    size_t count = 0;
    size_t at = 0;
    // Each lane counts its hits (a match is -1, so taking it away adds one), four a step of
    // sixty-four bytes, summed before a lane could overflow.
    constexpr size_t kStep = 64 / sizeof(Char);
    constexpr size_t kLane = 16 / sizeof(Char);
    constexpr size_t kStepsBeforeSum = sizeof(Char) == 1 ? 63 : 16383;
    const __m128i pattern = sse2::Splat(wanted);
    const auto hits = [data, pattern](size_t from) {
        return sse2::Equal<Char>(sse2::Load(data + from), pattern);
    };
    while (at + kStep <= size) {
        __m128i lanes = _mm_setzero_si128();
        for (size_t steps = 0; steps < kStepsBeforeSum && at + kStep <= size;
             ++steps, at += kStep) {
            if constexpr (sizeof(Char) == 1) {
                lanes = _mm_sub_epi8(
                    lanes, _mm_add_epi8(_mm_add_epi8(hits(at), hits(at + kLane)),
                                        _mm_add_epi8(hits(at + 2 * kLane), hits(at + 3 * kLane))));
            } else {
                lanes = _mm_sub_epi16(
                    lanes,
                    _mm_add_epi16(_mm_add_epi16(hits(at), hits(at + kLane)),
                                  _mm_add_epi16(hits(at + 2 * kLane), hits(at + 3 * kLane))));
            }
        }
        count += sse2::SumOfLanes<Char>(lanes);
    }
    if (size < kLane) {
        return count + plain::CountEqual(sse2::Rest(text, at), wanted);
    }
    // Fewer than sixty-four bytes are left: a block at a time, then the last block read
    // again where it overlaps, its lanes before at masked off.
    __m128i lanes = _mm_setzero_si128();
    for (; at + kLane <= size; at += kLane) {
        lanes = sse2::Less<Char>(lanes, hits(at));
    }
    if (at < size) {
        const size_t before = kLane - (size - at);
        lanes = sse2::Less<Char>(
            lanes, _mm_and_si128(hits(size - kLane), sse2::LanesFrom(before * sizeof(Char))));
    }
    return count + sse2::SumOfLanes<Char>(lanes);
}

template <typename Char>
inline bool AllInRange(std::basic_string_view<Char> text, std::type_identity_t<Char> low,
                       std::type_identity_t<Char> high) {
    constexpr size_t kStep = 16 / sizeof(Char);
    if (text.size() < kStep) {
        return plain::AllInRange(text, low, high);
    }
    // A block at a time, the last one read again where it overlaps: a unit outside the
    // range keeps something of (c - low) once high - low is taken from it, stopped at 0.
    const __m128i zero = _mm_setzero_si128();
    const __m128i base = sse2::Splat(low);
    const __m128i span = sse2::Splat(static_cast<Char>(plain::UnitOf(high) - plain::UnitOf(low)));
    const auto outside = [&](size_t at) {
        return sse2::LessStoppedAtZero<Char>(sse2::Less<Char>(sse2::Load(text.data() + at), base),
                                             span);
    };
    __m128i any = outside(text.size() - kStep);
    for (size_t at = 0; at + kStep <= text.size(); at += kStep) {
        any = _mm_or_si128(any, outside(at));
    }
    return sse2::ByteBits(sse2::Equal<Char>(any, zero)) == 0xFFFF;
}

inline size_t WidenAscii(std::string_view bytes, char16_t* to) {
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const __m128i zero = _mm_setzero_si128();
    size_t at = 0;
    // Sixteen bytes a step, then eight, each written whole: the bytes past the ASCII are
    // written over by the caller.
    for (; at + 16 <= bytes.size(); at += 16) {
        const __m128i block = sse2::Load(from + at);
        sse2::Store(to + at, _mm_unpacklo_epi8(block, zero));
        sse2::Store(to + at + 8, _mm_unpackhi_epi8(block, zero));
        const unsigned upper = sse2::ByteBits(block);
        if (upper != 0) {
            return at + static_cast<size_t>(__builtin_ctz(upper));
        }
    }
    if (at + 8 <= bytes.size()) {
        const __m128i block = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + at));
        sse2::Store(to + at, _mm_unpacklo_epi8(block, zero));
        const unsigned upper = sse2::ByteBits(block);
        if (upper != 0) {
            return at + static_cast<size_t>(__builtin_ctz(upper));
        }
        at += 8;
    }
    return at + plain::WidenAscii(sse2::Rest(bytes, at), to + at);
}

inline void WidenToUtf16Le(std::string_view bytes, char* out) {
    // Sixteen bytes at a time, each byte followed by a zero byte; the last block, and a
    // span shorter than one, read where they overlap the bytes before them (eight or four
    // at a time): every unit written is that of its byte, and short identifiers, the
    // usual span, take two steps.
    const __m128i zero = _mm_setzero_si128();
    const size_t size = bytes.size();
    const auto sixteen = [&](size_t at) {
        const __m128i block = sse2::Load(bytes.data() + at);
        sse2::Store(out + 2 * at, _mm_unpacklo_epi8(block, zero));
        sse2::Store(out + 2 * at + 16, _mm_unpackhi_epi8(block, zero));
    };
    const auto eight = [&](size_t at) {
        const __m128i block = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes.data() + at));
        sse2::Store(out + 2 * at, _mm_unpacklo_epi8(block, zero));
    };
    const auto four = [&](size_t at) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        const __m128i block = _mm_cvtsi32_si128(static_cast<int>(word));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * at), _mm_unpacklo_epi8(block, zero));
    };
    if (size >= 16) {
        for (size_t at = 0; at + 16 <= size; at += 16) {
            sixteen(at);
        }
        if (size % 16 != 0) {
            sixteen(size - 16);
        }
    } else if (size >= 8) {
        eight(0);
        eight(size - 8);
    } else if (size >= 4) {
        four(0);
        four(size - 4);
    } else {
        for (size_t at = 0; at < size; ++at) {
            out[2 * at] = bytes[at];
            out[2 * at + 1] = 0;
        }
    }
}

inline void WidenFour(std::uint32_t fourBytes, char16_t* to) {
    const __m128i units =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(fourBytes)), _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), units);
}

inline void CopyEight(const char16_t* from, char16_t* to) {
    sse2::Store(to, sse2::Load(from));
}

inline void FillEight(char16_t* to, char16_t unit) {
    sse2::Store(to, sse2::Splat(unit));
}

inline void CopyReplacing(std::u16string_view text, char16_t* to, char16_t was, char16_t now) {
    const __m128i from = sse2::Splat(was);
    // A unit that is was becomes now by adding their difference (modulo 2^16).
    const __m128i step = sse2::Splat(static_cast<char16_t>(now - was));
    const auto block = [&](size_t at) {
        const __m128i v = sse2::Load(text.data() + at);
        sse2::Store(to + at, _mm_add_epi16(v, _mm_and_si128(_mm_cmpeq_epi16(v, from), step)));
    };
    size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) {
        block(at);
        block(at + 8);
    }
    if (at + 8 <= text.size()) {
        block(at);
        at += 8;
    }
    // The rest in the same loop: a call of the plain twin costs each short piece more.
    for (; at < text.size(); ++at) {
        to[at] = text[at] == was ? now : text[at];
    }
}

inline bool HoldsPairAtEvenPlace(std::u16string_view list, char16_t first, char16_t second) {
    // Four codes at a time, each compared as one 32-bit word (the first unit low, as x86
    // holds it).
    const std::uint32_t code = static_cast<std::uint32_t>(first) | (std::uint32_t{second} << 16);
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(code));
    size_t at = 0;
    for (; at + 8 <= list.size(); at += 8) {
        if (sse2::ByteBits(_mm_cmpeq_epi32(sse2::Load(list.data() + at), wanted)) != 0) {
            return true;
        }
    }
    // The codes left, one word each.
    for (; at + 1 < list.size(); at += 2) {
        std::uint32_t word = 0;
        std::memcpy(&word, list.data() + at, sizeof word);
        if (word == code) {
            return true;
        }
    }
    return false;
}

inline size_t DecodeUtf8Pairs8(const unsigned char* from, char16_t* to) {
    // A lead byte C2-DF and a continuation byte in each sixteen-bit lane.
    const __m128i block = sse2::Load(from);
    const __m128i lead = _mm_and_si128(block, _mm_set1_epi16(0x00FF));
    const __m128i next = _mm_srli_epi16(block, 8);
    const __m128i leads = _mm_and_si128(_mm_cmpgt_epi16(lead, _mm_set1_epi16(0xC1)),
                                        _mm_cmplt_epi16(lead, _mm_set1_epi16(0xE0)));
    const __m128i continued =
        _mm_cmpeq_epi16(_mm_and_si128(next, _mm_set1_epi16(0xC0)), _mm_set1_epi16(0x80));
    const unsigned whole = sse2::ByteBits(_mm_and_si128(leads, continued));
    sse2::Store(to, _mm_or_si128(_mm_slli_epi16(_mm_and_si128(lead, _mm_set1_epi16(0x1F)), 6),
                                 _mm_and_si128(next, _mm_set1_epi16(0x3F))));
    return whole == 0xFFFF ? 8 : static_cast<size_t>(__builtin_ctz(~whole)) / 2;
}

namespace sse2 {

// The stretches of a byte table as vectors of sixteen-bit lanes, made once per text.
struct StretchVectors {
    explicit StretchVectors(const ByteStretches& s)
        : oneAbove(_mm_set1_epi16(static_cast<short>(s.one.first - 1))),
          oneBelow(_mm_set1_epi16(static_cast<short>(s.one.last + 1))),
          twoAbove(_mm_set1_epi16(static_cast<short>(s.two.first - 1))),
          twoBelow(_mm_set1_epi16(static_cast<short>(s.two.last + 1))),
          oneAdd(_mm_set1_epi16(static_cast<short>(s.one.add))),
          twoAdd(_mm_set1_epi16(static_cast<short>(s.two.add))),
          ascii(_mm_set1_epi16(0x7F)) {}
    __m128i oneAbove, oneBelow, twoAbove, twoBelow, oneAdd, twoAdd, ascii;
};

// Eight bytes widened to units, each in a stretch given its distance; false (nothing
// written) when an upper-half byte lies outside both stretches.
inline bool TranslateEightLinearly(__m128i units, const StretchVectors& s, char16_t* out) {
    const __m128i one =
        _mm_and_si128(_mm_cmpgt_epi16(units, s.oneAbove), _mm_cmplt_epi16(units, s.oneBelow));
    const __m128i two =
        _mm_and_si128(_mm_cmpgt_epi16(units, s.twoAbove), _mm_cmplt_epi16(units, s.twoBelow));
    const __m128i upper = _mm_cmpgt_epi16(units, s.ascii);
    // An upper-half unit in neither stretch needs the table.
    if (_mm_movemask_epi8(_mm_andnot_si128(_mm_or_si128(one, two), upper)) != 0) {
        return false;
    }
    const __m128i add = _mm_or_si128(_mm_and_si128(one, s.oneAdd),
                                     _mm_andnot_si128(one, _mm_and_si128(two, s.twoAdd)));
    Store(out, _mm_add_epi16(units, add));
    return true;
}

}  // namespace sse2

// Sixteen bytes a block: ASCII widened as it is (the table must keep it), a block whose
// upper-half bytes all lie in the stretches by adding each stretch's distance, other
// blocks through the table.
inline void TranslateBytes(std::string_view bytes, const ByteTable& table,
                           const ByteStretches& linear, char16_t* to) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    const __m128i zero = _mm_setzero_si128();
    const sse2::StretchVectors vectors(linear);
    // A first stretch of the bytes with both top bits set (the letters of code page 1251):
    // a block whose upper bytes all are such is decoded by one test of the block.
    const bool topQuarter = linear.one.first == 0xC0 && linear.one.last == 0xFF;
    const __m128i topTwo = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i highOnly = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i beforeLetters = _mm_set1_epi16(0xC0 - 1);
    const __m128i letterAdd = _mm_set1_epi16(static_cast<short>(linear.one.add));
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i block = sse2::Load(in + i);
        const __m128i low = _mm_unpacklo_epi8(block, zero);
        const __m128i high = _mm_unpackhi_epi8(block, zero);
        if (_mm_movemask_epi8(block) == 0) {
            sse2::Store(to + i, low);
            sse2::Store(to + i + 8, high);
            continue;
        }
        if (topQuarter &&
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(block, topTwo), highOnly)) == 0) {
            const auto letters = [&](__m128i units) {
                return _mm_add_epi16(
                    units, _mm_and_si128(_mm_cmpgt_epi16(units, beforeLetters), letterAdd));
            };
            sse2::Store(to + i, letters(low));
            sse2::Store(to + i + 8, letters(high));
            continue;
        }
        if (!sse2::TranslateEightLinearly(low, vectors, to + i)) {
            for (size_t k = 0; k < 8; ++k) {
                to[i + k] = table[in[i + k]];
            }
        }
        if (!sse2::TranslateEightLinearly(high, vectors, to + i + 8)) {
            for (size_t k = 8; k < 16; ++k) {
                to[i + k] = table[in[i + k]];
            }
        }
    }
    plain::TranslateBytes(sse2::Rest(bytes, i), table, linear, to + i);
}

}  // namespace vorlane::sys::simd
