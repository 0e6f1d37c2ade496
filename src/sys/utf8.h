// UTF-8 <-> UTF-16, our own codec: no iconv, no locale.
#pragma once

#include <string>
#include <string_view>

namespace vorlane::sys {

// Decodes UTF-8 into UTF-16 code units. Each ill-formed sequence (a stray
// continuation byte, a truncated sequence, an overlong form, a surrogate or a
// value above U+10FFFF) becomes one U+FFFD, following the "maximal subpart" rule
// of the Unicode standard. A character outside the BMP gives two units.
std::u16string DecodeUtf8(std::string_view bytes);
// The same, appended to out.
void AppendDecodedUtf8(std::string_view bytes, std::u16string& out);
// The same written to to, which has room for bytes.size() units (never more are needed);
// gives the units written.
size_t DecodeUtf8To(std::string_view bytes, char16_t* to);

// The ways DecodeUtf8To can work: one character at a time (kPlain), the portable loop
// with its sixteen-byte steps (kPortable), thirty-two bytes of mixed text at a time where
// the processor has AVX2 and BMI2 (kAvx2). The steps are the blocks of sys/simd.h: in a
// build without them kPortable takes their plain twins, and kAvx2 does not run. All give
// the same units; DecodeUtf8To takes the widest that runs here. For the tests that hold
// each to the plain one.
enum class Utf8Decoder { kPlain, kPortable, kAvx2 };
bool Utf8DecoderRuns(Utf8Decoder decoder);
// DecodeUtf8To by that decoder, which must run here.
size_t DecodeUtf8ToWith(Utf8Decoder decoder, std::string_view bytes, char16_t* to);

// Where a decoding wrote the units U+001F and U+001E, which only the bytes 1F and 1E give
// (a record's subfield markers and field terminators): the index of every U+001F in
// marks, and of every U+001E in ends with the number of U+001F before it in marksBefore,
// in order; markCount and endCount tell how many. The tables are the caller's, with room
// for an index a byte.
struct Utf8Marks {
    int* marks = nullptr;
    int* ends = nullptr;
    int* marksBefore = nullptr;
    int markCount = 0;
    int endCount = 0;
};
// DecodeUtf8To, noting the places of those units in found; the AVX2 decoder finds them
// in the blocks it decodes.
size_t DecodeUtf8ToMarking(std::string_view bytes, char16_t* to, Utf8Marks& found);
size_t DecodeUtf8ToMarkingWith(Utf8Decoder decoder, std::string_view bytes, char16_t* to,
                               Utf8Marks& found);

// Number of UTF-16 units DecodeUtf8 would produce.
size_t Utf16LengthOfUtf8(std::string_view bytes);

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace vorlane::sys
