#include "sys/utf8.h"

#include <cstdint>

#include "sys/simd.h"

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
        // The ASCII that starts here, widened in blocks. The blocks may write past the
        // ASCII: the room left is never less than the bytes left, and what lies past the
        // ASCII is written over next. Inside a run of other characters it is not tried.
        if (from[i] < 0x80) {
            const size_t ascii = simd::WidenAscii(bytes.substr(i), to);
            to += ascii;
            i += ascii;
            if (i == size) {
                break;
            }
        }
        // The two-byte characters (Cyrillic) that start the next sixteen bytes, eight at a
        // time.
        if (i + 16 <= size && from[i] >= 0xC2 && from[i] <= 0xDF) {
            const size_t characters = simd::DecodeUtf8Pairs8(from + i, to);
            to += characters;
            i += 2 * characters;
            if (characters > 0) {
                continue;
            }
        }
        i += DecodeOneAt(bytes, i, to);
    }
    return static_cast<size_t>(to - first);
}

// Notes the units U+001F and U+001E among count units written at to, which stand base
// units after the first: found's counts grow. The units before to are the decoding's too
// (base of them), so that a last step of sixteen may start among them.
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
    // Sixteen units a step.
    for (; at + 16 <= count; at += 16) {
        auto hits = simd::EitherMask16(to + at, 0x1E, 0x1F);
        while (hits != 0) {
            note(at + static_cast<size_t>(__builtin_ctz(hits)));
            hits &= hits - 1;
        }
    }
    if (at < count && count + static_cast<size_t>(base) >= 16) {
        // The sixteen units that end with the units; those before at are done.
        auto hits = simd::EitherMask16(to + count - 16, 0x1E, 0x1F) >> (16 - (count - at));
        while (hits != 0) {
            note(at + static_cast<size_t>(__builtin_ctz(hits)));
            hits &= hits - 1;
        }
        at = count;
    }
    for (; at < count; ++at) {
        if ((to[at] | 1) == 0x1F) {
            note(at);
        }
    }
    found.markCount = markCount;
    found.endCount = endCount;
}

// Text that mixes ASCII and two-byte characters (Cyrillic with blanks, digits and
// punctuation) thirty-two bytes at a time, by the AVX2 blocks of sys/simd.h. Whatever else
// stops a block (a longer character, an ill-formed byte) is decoded as one character on
// its own, as the plain decoder does, so that every replacement is the same. Such a
// character begins with a byte above 7F and takes only continuation bytes after it: the
// bytes 1F and 1E, when found is given, are all noted in the blocks.
size_t DecodeInBlocks(std::string_view bytes, char16_t* to, Utf8Marks* found) {
    char16_t* const first = to;
    size_t i = 0;
    while (true) {
        const simd::Utf8BlocksEnd end = simd::DecodeUtf8Blocks(bytes, i, first, to, found);
        i = end.at;
        if (!end.beforeOther) {
            break;
        }
        i += DecodeOneAt(bytes, i, to);
    }
    const size_t done = static_cast<size_t>(to - first);
    const size_t rest = DecodePortable(bytes.substr(i), to);
    if (found != nullptr) {
        NoteMarks(to, rest, static_cast<int>(done), *found);
    }
    return done + rest;
}

size_t DecodeByBlocks(std::string_view bytes, char16_t* to) {
    return DecodeInBlocks(bytes, to, nullptr);
}

size_t DecodeByBlocksMarking(std::string_view bytes, char16_t* to, Utf8Marks& found) {
    return DecodeInBlocks(bytes, to, &found);
}

using Decoder = size_t (*)(std::string_view, char16_t*);

Decoder DecoderOf(Utf8Decoder decoder) {
    switch (decoder) {
        case Utf8Decoder::kPlain:
            return DecodePlain;
        case Utf8Decoder::kPortable:
            return DecodePortable;
        case Utf8Decoder::kAvx2:
            return simd::Avx2Runs() ? DecodeByBlocks : nullptr;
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
            return simd::Avx2Runs() ? DecodeByBlocksMarking : nullptr;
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
