// The 256 bytes of each code page against a reference table that is not the program's
// own: tests/data/code_pages, generated once from Python's codecs
// (tools/make_code_page_reference.py) and checked in. Two letters swapped in a table of
// the program, or one byte mistyped, fails here.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "sys/code_pages.h"

namespace vorlane::sys {
namespace {

struct Reference {
    std::array<char16_t, 256> units{};
    std::array<bool, 256> seen{};
    std::array<bool, 256> undefined{};
};

Reference ReadReference(const std::string& name) {
    Reference ref;
    std::ifstream in(std::string(VORLANE_TEST_DATA) + "/code_pages/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string byteText;
        std::string unitText;
        std::string mark;
        fields >> byteText >> unitText >> mark;
        const unsigned long byte = std::stoul(byteText, nullptr, 16);
        EXPECT_LT(byte, 256u) << line;
        if (byte >= 256) {
            continue;
        }
        EXPECT_FALSE(ref.seen[byte]) << "byte listed twice: " << line;
        ref.seen[byte] = true;
        ref.units[byte] = static_cast<char16_t>(std::stoul(unitText, nullptr, 16));
        ref.undefined[byte] = mark == "undefined";
    }
    return ref;
}

struct PageCase {
    CodePage page;
    const char* reference;
};

class CodePageReferenceTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(CodePageReferenceTest, EveryByteDecodesAsTheReferenceSaysAndEncodesBack) {
    const Reference ref = ReadReference(GetParam().reference);
    std::string allBytes;
    std::u16string expected;
    for (int byte = 0; byte < 256; ++byte) {
        ASSERT_TRUE(ref.seen[byte]) << "byte " << byte << " missing from the reference";
        EXPECT_EQ(static_cast<int>(DecodeByte(GetParam().page, static_cast<unsigned char>(byte))),
                  static_cast<int>(ref.units[byte]))
            << "byte 0x" << std::hex << byte;
        allBytes.push_back(static_cast<char>(byte));
        expected.push_back(ref.units[byte]);
    }
    EXPECT_EQ(DecodeCodePage(GetParam().page, allBytes), expected);
    // Every character of the page encodes back to its own byte (the page is one to one).
    EXPECT_EQ(EncodeCodePage(GetParam().page, expected), allBytes);
}

TEST_P(CodePageReferenceTest, TextsMixingAsciiAndOtherBytesDecodeByteForByte) {
    const Reference ref = ReadReference(GetParam().reference);
    // A byte of the upper half at every place of texts long enough for several stretches
    // of eight and of the buffer's blocks, so that no ASCII run is cut wrong at either end.
    std::u16string out = u"left over from a longer text that was decoded before this one";
    for (const size_t length : {0u, 1u, 7u, 8u, 9u, 17u, 511u, 512u, 513u, 1100u}) {
        for (size_t high = 0; high <= length; high += length > 20 ? 37 : 1) {
            std::string bytes;
            std::u16string expected;
            for (size_t i = 0; i < length; ++i) {
                // ASCII first, then upper bytes among letters, and the one upper byte.
                const size_t chosenValue = i == high        ? 0x80 + i % 128
                                           : i < length / 2 ? ' ' + i % 90
                                           : i % 3 == 0     ? 0xC0 + i % 64
                                                            : 'a' + i % 26;
                const auto chosen = static_cast<unsigned char>(chosenValue);
                bytes.push_back(static_cast<char>(chosen));
                expected.push_back(ref.units[chosen]);
            }
            DecodeCodePageInto(GetParam().page, bytes, out);
            ASSERT_EQ(out, expected) << "length " << length << ", upper byte at " << high;
        }
    }
}

TEST_P(CodePageReferenceTest, EveryByteAmongLettersDecodesAtEveryPlaceOfABlock) {
    const Reference ref = ReadReference(GetParam().reference);
    // Blocks of letters (the stretches both pages decode by addition) with one byte of
    // every value at every place: a byte outside the letters must send its half of the
    // block to the table, wherever it stands, and leave the letters around it right.
    std::u16string out;
    for (int byte = 0; byte < 256; ++byte) {
        for (size_t place = 0; place < 40; ++place) {
            std::string bytes;
            std::u16string expected;
            for (size_t i = 0; i < 40; ++i) {
                const unsigned char letters[] = {0xC0, 0xFF, 0xE0, 0xEF, 0x80, 0xAF, 'a', 0xE5};
                const auto chosen = i == place ? static_cast<unsigned char>(byte) : letters[i % 8];
                bytes.push_back(static_cast<char>(chosen));
                expected.push_back(ref.units[chosen]);
            }
            DecodeCodePageInto(GetParam().page, bytes, out);
            ASSERT_EQ(out, expected) << "byte " << byte << " at " << place;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CodePageReferenceTest,
                         ::testing::Values(PageCase{CodePage::kCp866, "cp866.txt"},
                                           PageCase{CodePage::kCp1251, "cp1251.txt"}),
                         [](const ::testing::TestParamInfo<PageCase>& param) {
                             return std::string(param.param.page == CodePage::kCp866 ? "Cp866"
                                                                                     : "Cp1251");
                         });

}  // namespace
}  // namespace vorlane::sys
