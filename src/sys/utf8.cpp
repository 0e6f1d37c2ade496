#include "sys/utf8.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlane::sys {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one character at bytes[i]; returns the number of bytes consumed (at least 1)
// and the code point, or kReplacement for an ill-formed maximal subpart.
size_t ReadOne(std::string_view bytes, size_t i, char32_t& cp) {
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

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string out;
    AppendDecodedUtf8(bytes, out);
    return out;
}

size_t DecodeUtf8To(std::string_view bytes, char16_t* to) {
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
        const unsigned char b0 = from[i];
        // ASCII and well-formed two-byte characters (Cyrillic) go straight through.
        if (b0 < 0x80) {
            *to++ = b0;
            ++i;
            continue;
        }
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < size && (from[i + 1] & 0xC0) == 0x80) {
            *to++ = static_cast<char16_t>(((b0 & 0x1F) << 6) | (from[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        char32_t cp = 0;
        i += ReadOne(bytes, i, cp);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            *to++ = static_cast<char16_t>(0xD800 + (v >> 10));
            *to++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            *to++ = static_cast<char16_t>(cp);
        }
    }
    return static_cast<size_t>(to - first);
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
