#include "sys/utf8.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace vorlane::sys {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one character at bytes[i]; returns the number of bytes consumed (at least 1)
// and the code point, or kReplacement for an ill-formed maximal subpart.
// Inlined wherever it is used: a call inside the decoders' loops, though rarely made, would
// cost them registers on every step.
[[gnu::always_inline]] inline size_t ReadOne(std::string_view bytes, size_t i, char32_t& cp) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b0 = at(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t need = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        cp = kReplacement;
        return 1;
    }
    size_t used = 1;
    for (size_t k = 0; k < need; ++k) {
        if (i + used >= bytes.size()) {
            cp = kReplacement;
            return used;
        }
        const unsigned char b = at(i + used);
        const unsigned char low = k == 0 ? lo : 0x80;
        const unsigned char high = k == 0 ? hi : 0xBF;
        if (b < low || b > high) {
            cp = kReplacement;
            return used;
        }
        cp = (cp << 6) | (b & 0x3F);
        ++used;
    }
    return used;
}

// A code point as one unit, or two beyond the BMP.
inline void WriteCodePoint(char32_t cp, char16_t*& to) {
    if (cp >= 0x10000) {
        const char32_t v = cp - 0x10000;
        *to++ = static_cast<char16_t>(0xD800 + (v >> 10));
        *to++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        *to++ = static_cast<char16_t>(cp);
    }
}

// Writes the character at from[i] (ASCII, a well-formed two-byte character, or whatever
// ReadOne makes of it) and gives the bytes it took: every decoder's step outside its blocks.
inline size_t DecodeOneAt(std::string_view bytes, size_t i, char16_t*& to) {
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char b0 = from[i];
    if (b0 < 0x80) {
        *to++ = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < bytes.size() && (from[i + 1] & 0xC0) == 0x80) {
        *to++ = static_cast<char16_t>(((b0 & 0x1F) << 6) | (from[i + 1] & 0x3F));
        return 2;
    }
    char32_t cp = 0;
    const size_t used = ReadOne(bytes, i, cp);
    WriteCodePoint(cp, to);
    return used;
}

// One character at a time through ReadOne, nothing else: what every other decoder must
// match.
size_t DecodePlain(std::string_view bytes, char16_t* to) {
    char16_t* const first = to;
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        i += ReadOne(bytes, i, cp);
        WriteCodePoint(cp, to);
    }
    return static_cast<size_t>(to - first);
}

size_t DecodePortable(std::string_view bytes, char16_t* to) {
    char16_t* const first = to;
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
#if defined(__SSE2__)
        // The ASCII that starts the next sixteen bytes, widened at once. All sixteen are
        // written: the room left is never less than the bytes left, and what lies past the
        // ASCII is written over next. Inside a run of other characters it is not tried.
        if (i + 16 <= size && from[i] < 0x80) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(block, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(block, zero));
            const auto upper = static_cast<unsigned>(_mm_movemask_epi8(block));
            const size_t ascii = upper == 0 ? 16 : static_cast<size_t>(__builtin_ctz(upper));
            to += ascii;
            i += ascii;
            if (ascii == 16) {
                continue;
            }
        }
        // The two-byte characters (Cyrillic) that start the next sixteen bytes, eight at a
        // time: a lead byte C2-DF and a continuation byte in each sixteen-bit lane.
        if (i + 16 <= size && from[i] >= 0xC2 && from[i] <= 0xDF) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            const __m128i lead = _mm_and_si128(block, _mm_set1_epi16(0x00FF));
            const __m128i next = _mm_srli_epi16(block, 8);
            const __m128i leads = _mm_and_si128(_mm_cmpgt_epi16(lead, _mm_set1_epi16(0xC1)),
                                                _mm_cmplt_epi16(lead, _mm_set1_epi16(0xE0)));
            const __m128i continued =
                _mm_cmpeq_epi16(_mm_and_si128(next, _mm_set1_epi16(0xC0)), _mm_set1_epi16(0x80));
            const auto whole =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(leads, continued)));
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(to),
                _mm_or_si128(_mm_slli_epi16(_mm_and_si128(lead, _mm_set1_epi16(0x1F)), 6),
                             _mm_and_si128(next, _mm_set1_epi16(0x3F))));
            const size_t characters =
                whole == 0xFFFF ? 8 : static_cast<size_t>(__builtin_ctz(~whole)) / 2;
            to += characters;
            i += 2 * characters;
            if (characters > 0) {
                continue;
            }
        }
#endif
        i += DecodeOneAt(bytes, i, to);
    }
    return static_cast<size_t>(to - first);
}

// Notes the units U+001F and U+001E among count units written at to, which stand base
// units after the first: found's counts grow.
void NoteMarks(const char16_t* to, size_t count, int base, Utf8Marks& found) {
    int markCount = found.markCount;
    int endCount = found.endCount;
    const auto note = [&](size_t at) {
        if (to[at] == 0x1F) {
            found.marks[markCount++] = base + static_cast<int>(at);
        } else {
            found.ends[endCount] = base + static_cast<int>(at);
            found.marksBefore[endCount++] = markCount;
        }
    };
    size_t at = 0;
#if defined(__SSE2__)
    // Sixteen units a step: U+001E and U+001F are the units that read U+001F with the low
    // bit set.
    const __m128i low = _mm_set1_epi16(1);
    const __m128i wanted = _mm_set1_epi16(0x1F);
    for (; at + 16 <= count; at += 16) {
        const auto* block = reinterpret_cast<const __m128i*>(to + at);
        const __m128i first8 = _mm_cmpeq_epi16(_mm_or_si128(_mm_loadu_si128(block), low), wanted);
        const __m128i next8 =
            _mm_cmpeq_epi16(_mm_or_si128(_mm_loadu_si128(block + 1), low), wanted);
        auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(first8, next8)));
        while (hits != 0) {
            note(at + static_cast<size_t>(__builtin_ctz(hits)));
            hits &= hits - 1;
        }
    }
#endif
    for (; at < count; ++at) {
        if ((to[at] | 1) == 0x1F) {
            note(at);
        }
    }
    found.markCount = markCount;
    found.endCount = endCount;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORLANE_UTF8_AVX2 1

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

// Text that mixes ASCII and two-byte characters (Cyrillic with blanks, digits and
// punctuation) thirty-two bytes at a time. A block is taken as far as every byte in it is
// ASCII or one of a well-formed pair: lead C2-DF, then a continuation byte. There each
// pair gives (lead & 1F) << 6 | (continuation & 3F) at its lead's place, ASCII itself, and
// the continuation places are dropped, eight places to a shuffle. A lead that ends the
// block waits for the next; whatever else stops a block (a longer character, an
// ill-formed byte) is decoded as one character on its own, as the plain decoder does, so
// that every replacement is the same. Such a character begins with a byte above 7F and
// takes only continuation bytes after it: the bytes 1F and 1E, when found is given, are
// all noted in the blocks.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) size_t DecodeAvx2(std::string_view bytes,
                                                                  char16_t* to, Utf8Marks* found) {
    char16_t* const first = to;
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t i = 0;
    int markCount = found != nullptr ? found->markCount : 0;
    int endCount = found != nullptr ? found->endCount : 0;
    // The block and the byte after it are read; the output written for a block (eight
    // units a shuffle, at most as many as the bytes before it) stays within the room of
    // the bytes read.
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
            i += DecodeOneAt(bytes, i, to);
        }
    }
    const size_t done = static_cast<size_t>(to - first);
    const size_t rest = DecodePortable(bytes.substr(i), to);
    if (found != nullptr) {
        found->markCount = markCount;
        found->endCount = endCount;
        NoteMarks(to, rest, static_cast<int>(done), *found);
    }
    return done + rest;
}

size_t DecodeAvx2(std::string_view bytes, char16_t* to) {
    return DecodeAvx2(bytes, to, nullptr);
}

size_t DecodeAvx2Marking(std::string_view bytes, char16_t* to, Utf8Marks& found) {
    return DecodeAvx2(bytes, to, &found);
}
#endif

using Decoder = size_t (*)(std::string_view, char16_t*);

Decoder DecoderOf(Utf8Decoder decoder) {
    switch (decoder) {
        case Utf8Decoder::kPlain:
            return DecodePlain;
        case Utf8Decoder::kPortable:
            return DecodePortable;
        case Utf8Decoder::kAvx2:
#if defined(VORLANE_UTF8_AVX2)
            if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")) {
                return DecodeAvx2;
            }
#endif
            return nullptr;
    }
    return nullptr;
}

// The widest decoder this processor runs, chosen once.
Decoder ChosenDecoder() {
    static const Decoder chosen = [] {
        const Decoder widest = DecoderOf(Utf8Decoder::kAvx2);
        return widest != nullptr ? widest : DecodePortable;
    }();
    return chosen;
}

// A decoder that notes the marks: the AVX2 one in its blocks, any other after it decodes.
using MarkingDecoder = size_t (*)(std::string_view, char16_t*, Utf8Marks&);

template <Decoder decode>
size_t DecodeThenNote(std::string_view bytes, char16_t* to, Utf8Marks& found) {
    const size_t units = decode(bytes, to);
    NoteMarks(to, units, 0, found);
    return units;
}

MarkingDecoder MarkingDecoderOf(Utf8Decoder decoder) {
    switch (decoder) {
        case Utf8Decoder::kPlain:
            return DecodeThenNote<DecodePlain>;
        case Utf8Decoder::kPortable:
            return DecodeThenNote<DecodePortable>;
        case Utf8Decoder::kAvx2:
#if defined(VORLANE_UTF8_AVX2)
            if (DecoderOf(decoder) != nullptr) {
                return DecodeAvx2Marking;
            }
#endif
            return nullptr;
    }
    return nullptr;
}

MarkingDecoder ChosenMarkingDecoder() {
    static const MarkingDecoder chosen = [] {
        const MarkingDecoder widest = MarkingDecoderOf(Utf8Decoder::kAvx2);
        return widest != nullptr ? widest : DecodeThenNote<DecodePortable>;
    }();
    return chosen;
}

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string out;
    AppendDecodedUtf8(bytes, out);
    return out;
}

size_t DecodeUtf8To(std::string_view bytes, char16_t* to) {
    return ChosenDecoder()(bytes, to);
}

bool Utf8DecoderRuns(Utf8Decoder decoder) {
    return DecoderOf(decoder) != nullptr;
}

size_t DecodeUtf8ToWith(Utf8Decoder decoder, std::string_view bytes, char16_t* to) {
    return DecoderOf(decoder)(bytes, to);
}

size_t DecodeUtf8ToMarking(std::string_view bytes, char16_t* to, Utf8Marks& found) {
    return ChosenMarkingDecoder()(bytes, to, found);
}

size_t DecodeUtf8ToMarkingWith(Utf8Decoder decoder, std::string_view bytes, char16_t* to,
                               Utf8Marks& found) {
    return MarkingDecoderOf(decoder)(bytes, to, found);
}

void AppendDecodedUtf8(std::string_view bytes, std::u16string& out) {
    // Never more units than bytes: a character of four bytes gives two units, every
    // other character or ill-formed sequence one for at least one byte.
    const size_t at = out.size();
    out.resize(at + bytes.size());
    out.resize(at + DecodeUtf8To(bytes, out.data() + at));
}

size_t Utf16LengthOfUtf8(std::string_view bytes) {
    size_t units = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        i += ReadOne(bytes, i, cp);
        units += cp >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace vorlane::sys
