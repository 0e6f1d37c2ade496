// The program's SIMD blocks, all in one place. Each operation below works on a span (or
// on a block of sixteen units) and has a plain twin in simd::plain, a loop of one unit at
// a time that gives the same answer; the tests hold every operation to its twin. Where the
// build has SSE2 the operations work sixteen bytes at a time (sys/simd_sse2.h); a build
// with -DVORLANE_SIMD=OFF (VORLANE_SIMD_OFF defined) compiles every block out, and each
// operation is then its twin. The UTF-8 decoder's blocks of thirty-two bytes need AVX2,
// which is asked of the processor at run time (sys/simd.cpp).
//
// No operation reads outside the span or the block it is given, nor writes outside the
// room its caller gives: a block ends where the span does, and the last block of a span
// whose length is not a multiple of the block's is read where it overlaps the one before
// it, or the rest is taken one unit at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__) && !defined(VORLANE_SIMD_OFF)
#define VORLANE_SIMD_SSE2 1
#endif

namespace vorlane::sys {

struct Utf8Marks;

namespace simd {

// Whether this build has the SIMD blocks (false: every operation is its plain twin).
#if defined(VORLANE_SIMD_SSE2)
inline constexpr bool kBlocksBuilt = true;
#else
inline constexpr bool kBlocksBuilt = false;
#endif

// Whether the UTF-8 decoder's blocks of thirty-two bytes run here: built in, and the
// processor has AVX2, BMI, BMI2 and POPCNT. Asked once.
bool Avx2Runs();

// A stretch of bytes that a byte table maps onto consecutive units: byte b, first <= b <=
// last, gives b + add.
struct ByteStretch {
    unsigned char first;
    unsigned char last;
    char16_t add;
};
// The two stretches of a byte table that TranslateBytes decodes by addition (the same
// stretch twice when the table has one).
struct ByteStretches {
    ByteStretch one;
    ByteStretch two;
};
using ByteTable = std::array<char16_t, 256>;

// Where DecodeUtf8Blocks stopped: at is the first byte it did not take. beforeOther: a
// character begins there that no block takes (a longer character, an ill-formed byte),
// which the caller decodes on its own before it calls again; otherwise fewer than
// thirty-three bytes are left from at.
struct Utf8BlocksEnd {
    size_t at = 0;
    bool beforeOther = false;
};

namespace plain {

template <typename Char>
constexpr std::uint32_t UnitOf(Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c);
}

// The first place of wanted in text, or npos.
template <typename Char>
inline size_t FindEqual(std::basic_string_view<Char> text, std::type_identity_t<Char> wanted) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == wanted) {
            return at;
        }
    }
    return std::basic_string_view<Char>::npos;
}

// The first place of a unit below limit (taken as unsigned), or npos.
template <typename Char>
inline size_t FindBelow(std::basic_string_view<Char> text, std::type_identity_t<Char> limit) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (UnitOf(text[at]) < UnitOf(limit)) {
            return at;
        }
    }
    return std::basic_string_view<Char>::npos;
}

// The first place of a unit from low to high (both included, taken as unsigned), or npos.
template <typename Char>
inline size_t FindInRange(std::basic_string_view<Char> text, std::type_identity_t<Char> low,
                          std::type_identity_t<Char> high) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (UnitOf(text[at]) >= UnitOf(low) && UnitOf(text[at]) <= UnitOf(high)) {
            return at;
        }
    }
    return std::basic_string_view<Char>::npos;
}

// Calls hit(place) for every place of wanted in text, in order, until hit returns false.
template <typename Char, typename Hit>
inline void ForEachEqual(std::basic_string_view<Char> text, std::type_identity_t<Char> wanted,
                         Hit hit) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == wanted && !hit(at)) {
            return;
        }
    }
}

// How many times wanted stands in text.
template <typename Char>
inline size_t CountEqual(std::basic_string_view<Char> text, std::type_identity_t<Char> wanted) {
    size_t count = 0;
    for (const Char c : text) {
        count += c == wanted ? 1 : 0;
    }
    return count;
}

// FindBelow, and count := how many of the units before the one found (all, when none
// is) are counted.
template <typename Char>
inline size_t FindBelowCounting(std::basic_string_view<Char> text, std::type_identity_t<Char> limit,
                                std::type_identity_t<Char> counted, size_t& count) {
    count = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (UnitOf(text[at]) < UnitOf(limit)) {
            return at;
        }
        count += text[at] == counted ? 1 : 0;
    }
    return std::basic_string_view<Char>::npos;
}

// Writes every place of wanted in text to out, in order, and gives the end of what it
// wrote (the room, one place a unit, is the caller's).
template <typename Char>
inline int* WriteIndexesOf(std::basic_string_view<Char> text, std::type_identity_t<Char> wanted,
                           int* out) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == wanted) {
            *out++ = static_cast<int>(at);
        }
    }
    return out;
}

// Whether every unit of text lies from low to high (both included, taken as unsigned);
// true for the empty text. Each unit is tested without a branch: one outside the range
// lies above high - low once low is taken from it.
template <typename Char>
inline bool AllInRange(std::basic_string_view<Char> text, std::type_identity_t<Char> low,
                       std::type_identity_t<Char> high) {
    unsigned outside = 0;
    for (const Char c : text) {
        outside |= static_cast<unsigned>(UnitOf(c) - UnitOf(low) > UnitOf(high) - UnitOf(low));
    }
    return outside == 0;
}

// Widens the ASCII bytes that open bytes to their units at to, and gives how many they
// are. to has room for bytes.size() units, and the blocks may write all of them: only
// the units of the ASCII bytes are sure.
inline size_t WidenAscii(std::string_view bytes, char16_t* to) {
    for (size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x80) {
            return at;
        }
        to[at] = byte;
    }
    return bytes.size();
}

// Writes each byte as a unit of UTF-16LE, the byte followed by a zero byte, at out (room
// for 2 * bytes.size()).
inline void WidenToUtf16Le(std::string_view bytes, char* out) {
    for (size_t at = 0; at < bytes.size(); ++at) {
        out[2 * at] = bytes[at];
        out[2 * at + 1] = 0;
    }
}

// The four bytes of fourBytes, in memory order, as four units at to.
inline void WidenFour(std::uint32_t fourBytes, char16_t* to) {
    unsigned char bytes[4];
    std::memcpy(bytes, &fourBytes, sizeof bytes);
    for (size_t c = 0; c < 4; ++c) {
        to[c] = bytes[c];
    }
}

// The eight units from from copied to to.
inline void CopyEight(const char16_t* from, char16_t* to) {
    for (size_t k = 0; k < 8; ++k) {
        to[k] = from[k];
    }
}

// Eight units of unit written at to.
inline void FillEight(char16_t* to, char16_t unit) {
    for (size_t k = 0; k < 8; ++k) {
        to[k] = unit;
    }
}

// Copies text to to (room for text.size()), every unit that is was written as now.
inline void CopyReplacing(std::u16string_view text, char16_t* to, char16_t was, char16_t now) {
    for (size_t at = 0; at < text.size(); ++at) {
        to[at] = text[at] == was ? now : text[at];
    }
}

// Whether the pair (first, second) stands at an even place of list (a list of two-unit
// codes).
inline bool HoldsPairAtEvenPlace(std::u16string_view list, char16_t first, char16_t second) {
    for (size_t at = 0; at + 1 < list.size(); at += 2) {
        if (list[at] == first && list[at + 1] == second) {
            return true;
        }
    }
    return false;
}

// Decodes bytes through table at to (room for bytes.size()), one unit a byte. The bytes
// of linear's stretches must map as the stretches say.
inline void TranslateBytes(std::string_view bytes, const ByteTable& table,
                           const ByteStretches& linear, char16_t* to) {
    (void)linear;
    for (size_t at = 0; at < bytes.size(); ++at) {
        to[at] = table[static_cast<unsigned char>(bytes[at])];
    }
}

// The block of sixteen units from at: bit k is set when unit k is wanted.
template <typename Char>
inline std::uint32_t EqualMask16(const Char* at, std::type_identity_t<Char> wanted) {
    std::uint32_t bits = 0;
    for (unsigned k = 0; k < 16; ++k) {
        bits |= static_cast<std::uint32_t>(at[k] == wanted) << k;
    }
    return bits;
}

// The same for either of two units.
inline std::uint32_t EitherMask16(const char16_t* at, char16_t one, char16_t other) {
    std::uint32_t bits = 0;
    for (unsigned k = 0; k < 16; ++k) {
        bits |= static_cast<std::uint32_t>(at[k] == one || at[k] == other) << k;
    }
    return bits;
}

// The two-byte characters (lead C2-DF, then a continuation byte) that open the sixteen
// bytes from from, one in each pair of bytes: their units at to (room for eight, all of
// which the blocks may write), and how many they are.
inline size_t DecodeUtf8Pairs8(const unsigned char* from, char16_t* to) {
    size_t characters = 0;
    for (; characters < 8; ++characters) {
        const unsigned char lead = from[2 * characters];
        const unsigned char next = from[2 * characters + 1];
        if (lead < 0xC2 || lead > 0xDF || (next & 0xC0) != 0x80) {
            break;
        }
        to[characters] = static_cast<char16_t>(((lead & 0x1F) << 6) | (next & 0x3F));
    }
    return characters;
}

// Decodes UTF-8 that mixes ASCII and two-byte characters (lead C2-DF, then a continuation
// byte) from bytes[at] on, thirty-two bytes a block while a block and the byte after it
// lie inside bytes. A block is taken as far as every byte in it is ASCII or one of a
// well-formed pair; a lead that ends the block waits for the next. The units are written
// from to on, which moves past them (the room of the bytes read: the blocks may write past
// the units, up to eight units for each sixteen bytes taken); first is where the
// decoding's units begin. When found is given, the places of the bytes 1F and 1E among
// those taken are noted in it, counted from first.
Utf8BlocksEnd DecodeUtf8Blocks(std::string_view bytes, size_t at, const char16_t* first,
                               char16_t*& to, Utf8Marks* found);

}  // namespace plain

}  // namespace simd
}  // namespace vorlane::sys

#if defined(VORLANE_SIMD_SSE2)
#include "sys/simd_sse2.h"
#else
namespace vorlane::sys::simd {
using plain::AllInRange;
using plain::CopyEight;
using plain::CopyReplacing;
using plain::CountEqual;
using plain::DecodeUtf8Pairs8;
using plain::EitherMask16;
using plain::EqualMask16;
using plain::FillEight;
using plain::FindBelow;
using plain::FindEqual;
using plain::FindInRange;
using plain::ForEachEqual;
using plain::HoldsPairAtEvenPlace;
using plain::TranslateBytes;
using plain::WidenAscii;
using plain::WidenFour;
using plain::WidenToUtf16Le;
using plain::WriteIndexesOf;
}  // namespace vorlane::sys::simd
#endif

namespace vorlane::sys::simd {
// DecodeUtf8Blocks by the AVX2 blocks where they run (Avx2Runs), else by the plain twin.
Utf8BlocksEnd DecodeUtf8Blocks(std::string_view bytes, size_t at, const char16_t* first,
                               char16_t*& to, Utf8Marks* found);
// CopyReplacing, for a text of sixteen units or more sixteen units a block where the
// AVX2 blocks run (Avx2Runs), else eight, the last block over the end of the ones before.
// Not inline: for the long pieces of a layout, where the blocks save more than a call
// costs. The blocks are chosen once, at start-up (eight until then): the call goes to
// them straight, with no choice on its way.
using CopyReplacingFunction = void (*)(std::u16string_view text, char16_t* to, char16_t was,
                                       char16_t now);
extern CopyReplacingFunction g_copyReplacingLong;
inline void CopyReplacingLong(std::u16string_view text, char16_t* to, char16_t was, char16_t now) {
    g_copyReplacingLong(text, to, was, now);
}
// FindBelow of bytes, and count := how many of the bytes before the one found (all, when
// none is) are counted: sixty-four bytes a step, counted in the same pass, where the AVX2
// blocks run (Avx2Runs), else by the blocks of FindBelow and CountEqual. Not inline: for
// the long runs of a record's bytes read from the file, whose end is found with its field
// terminators counted.
size_t FindBelowCountingLong(std::string_view bytes, char limit, char counted, size_t& count);
// CountEqual of bytes, sixty-four bytes a step where the AVX2 blocks run, else by the blocks
// of CountEqual; for a record's data area.
size_t CountEqualLong(std::string_view bytes, char wanted);
}  // namespace vorlane::sys::simd
