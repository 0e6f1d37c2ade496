/*
 * Checks that numbers are padded with leading zeros to an exact width, and that longer ones keep
 * their leading digits.
 */
#include "record/number_format.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(FormatZeroPaddedUnsigned, PadsAndCutsToTheWidth) {
    struct Case {
        unsigned int value;
        int width;
        const char16_t* expected;
    };
    const Case cases[] = {
        {42, 5, u"00042"}, {123456, 5, u"12345"},  // cut to its first digits
        {0, 3, u"000"},    {99999, 5, u"99999"},  {4294967295u, 12, u"004294967295"}, {7, 0, u""},
    };
    for (const Case& c : cases) {
        // Width 0 must still replace this text with an empty one.
        Text out = u"junk";
        FormatZeroPaddedUnsigned(c.value, c.width, out);
        EXPECT_EQ(out, c.expected) << c.value << " " << c.width;
    }
    // A negative number is read as unsigned.
    Text out;
    // With a 32-bit unsigned int, -1 becomes 4294967295, cut to 42949.
    FormatZeroPaddedUnsigned(static_cast<unsigned int>(-1), 5, out);
    EXPECT_EQ(out, u"42949");
}

}  // namespace
}  // namespace vorlane
