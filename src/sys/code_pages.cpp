#include "sys/code_pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlane::sys {
namespace {

// Code page 866 (DOS Cyrillic), one UTF-16 unit per byte. Bytes 0x00-0x7F are ASCII.
constexpr std::array<char16_t, 256> kCp866 = {{
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B,
    0x000C, 0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, 0x0410, 0x0411, 0x0412, 0x0413,
    0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443,
    0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0,
}};

// Code page 1251 (Windows Cyrillic), one UTF-16 unit per byte. The one byte the code
// page leaves undefined, 0x98, maps to U+0098, the C1 control of the same value, as
// the Windows converter does; so every byte decodes to exactly one unit.
constexpr std::array<char16_t, 256> kCp1251 = {{
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B,
    0x000C, 0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, 0x0402, 0x0403, 0x201A, 0x0453,
    0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
}};

constexpr bool KeepsAscii(const std::array<char16_t, 256>& t) {
    for (size_t b = 0; b < 0x80; ++b) {
        if (t[b] != b) {
            return false;
        }
    }
    return true;
}
static_assert(KeepsAscii(kCp866) && KeepsAscii(kCp1251), "the ASCII runs are copied as they are");

const std::array<char16_t, 256>& TableOf(CodePage page) {
    return page == CodePage::kCp866 ? kCp866 : kCp1251;
}

// Reverse maps, built once; a character without a byte encodes as '?'.
const std::unordered_map<char16_t, unsigned char>& ReverseOf(CodePage page) {
    static const auto build = [](const std::array<char16_t, 256>& t) {
        std::unordered_map<char16_t, unsigned char> m;
        for (int b = 255; b >= 0; --b) {
            m[t[static_cast<size_t>(b)]] = static_cast<unsigned char>(b);
        }
        return m;
    };
    static const auto r866 = build(kCp866);
    static const auto r1251 = build(kCp1251);
    return page == CodePage::kCp866 ? r866 : r1251;
}

}  // namespace

char16_t DecodeByte(CodePage page, unsigned char byte) {
    return TableOf(page)[byte];
}

std::u16string DecodeCodePage(CodePage page, std::string_view bytes) {
    std::u16string out;
    DecodeCodePageInto(page, bytes, out);
    return out;
}

namespace {

// The stretches of the upper half that a page maps onto consecutive characters: most
// Cyrillic letters of either page. A block of sixteen bytes whose upper-half bytes all lie
// in these stretches is decoded by adding each stretch's distance, without the table.
struct LinearStretch {
    unsigned char first;
    unsigned char last;
    char16_t add;
};
struct PageStretches {
    LinearStretch one;
    LinearStretch two;
};

constexpr bool MapsLinearly(const std::array<char16_t, 256>& t, const LinearStretch& s) {
    for (size_t b = s.first; b <= s.last; ++b) {
        if (t[b] != static_cast<char16_t>(b + s.add)) {
            return false;
        }
    }
    return true;
}

// cp1251: А-я at 0xC0-0xFF. cp866: А-п at 0x80-0xAF, р-я at 0xE0-0xEF.
constexpr PageStretches kCp1251Stretches = {{0xC0, 0xFF, 0x0350}, {0xC0, 0xFF, 0x0350}};
constexpr PageStretches kCp866Stretches = {{0x80, 0xAF, 0x0390}, {0xE0, 0xEF, 0x0360}};
static_assert(MapsLinearly(kCp1251, kCp1251Stretches.one) &&
                  MapsLinearly(kCp866, kCp866Stretches.one) &&
                  MapsLinearly(kCp866, kCp866Stretches.two),
              "the stretches decoded by addition are the tables' own");

#if defined(__SSE2__)
// The stretches of a page as vectors of sixteen-bit lanes, made once per text.
struct StretchVectors {
    explicit StretchVectors(const PageStretches& s)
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
inline bool DecodeEightLinearly(__m128i units, const StretchVectors& s, char16_t* out) {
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
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi16(units, add));
    return true;
}
#endif

}  // namespace

void DecodeCodePageInto(CodePage page, std::string_view bytes, std::u16string& out) {
    const auto& t = TableOf(page);
    const PageStretches& stretches = page == CodePage::kCp866 ? kCp866Stretches : kCp1251Stretches;
    // Every unit is written below. The storage is the caller's, reused from record to
    // record: only units beyond the text it held before are filled first.
    out.resize(bytes.size());
    char16_t* to = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const StretchVectors vectors(stretches);
    const __m128i topTwo = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i highOnly = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i beforeLetters = _mm_set1_epi16(kCp1251Stretches.one.first - 1);
    const __m128i letterAdd = _mm_set1_epi16(static_cast<short>(kCp1251Stretches.one.add));
    static_assert(kCp1251Stretches.one.first == 0xC0 && kCp1251Stretches.one.last == 0xFF,
                  "the letters of code page 1251 are the bytes with both top bits set");
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i low = _mm_unpacklo_epi8(block, zero);
        const __m128i high = _mm_unpackhi_epi8(block, zero);
        if (_mm_movemask_epi8(block) == 0) {
            // ASCII, which both pages keep as it is.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), high);
            continue;
        }
        // In code page 1251 the letters are the bytes whose two top bits are set: a block
        // whose upper bytes all are letters is decoded by one test of the block.
        if (page == CodePage::kCp1251 &&
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(block, topTwo), highOnly)) == 0) {
            const auto letters = [&](__m128i units) {
                return _mm_add_epi16(
                    units, _mm_and_si128(_mm_cmpgt_epi16(units, beforeLetters), letterAdd));
            };
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), letters(low));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), letters(high));
            continue;
        }
        if (!DecodeEightLinearly(low, vectors, to + i)) {
            for (size_t k = 0; k < 8; ++k) {
                to[i + k] = t[in[i + k]];
            }
        }
        if (!DecodeEightLinearly(high, vectors, to + i + 8)) {
            for (size_t k = 8; k < 16; ++k) {
                to[i + k] = t[in[i + k]];
            }
        }
    }
#else
    (void)stretches;
#endif
    for (; i < size; ++i) {
        to[i] = t[in[i]];
    }
}

std::string EncodeCodePage(CodePage page, std::u16string_view text) {
    const auto& r = ReverseOf(page);
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        const auto it = r.find(c);
        out.push_back(it == r.end() ? '?' : static_cast<char>(it->second));
    }
    return out;
}

}  // namespace vorlane::sys
