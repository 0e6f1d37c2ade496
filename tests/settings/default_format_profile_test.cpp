#include "settings/default_format_profile.h"

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

TEST(DefaultFormatProfileTable, HoldsOneWellFormedRowPerTagOfTheRightBlocks) {
    int previous = 0;
    for (const DefaultProfileRow& row : kDefaultFormatProfile) {
        EXPECT_GT(row.tag, previous) << "tags ascend, each once";
        previous = row.tag;
        const int block = row.tag / 100;
        EXPECT_TRUE(block != 4 && block != 9) << row.tag;
        ASSERT_NE(row.ind1Values, nullptr) << row.tag;
        ASSERT_NE(row.ind2Values, nullptr) << row.tag;
        ASSERT_NE(row.allowedSubfields, nullptr) << row.tag;
        ASSERT_NE(row.mandatorySubfields, nullptr) << row.tag;
        ASSERT_NE(row.nonRepeatableSubfields, nullptr) << row.tag;
        // Every value fits its slot of the settings files.
        EXPECT_LE(Text(row.ind1Values).size(), 9u) << row.tag;
        EXPECT_LE(Text(row.ind2Values).size(), 9u) << row.tag;
        EXPECT_LE(Text(row.allowedSubfields).size(), 49u) << row.tag;
        // A mandatory or non-repeatable subfield is always an allowed one.
        const Text allowed = row.allowedSubfields;
        for (const Text& listed :
             {Text(row.mandatorySubfields), Text(row.nonRepeatableSubfields)}) {
            for (const char16_t code : listed) {
                EXPECT_NE(allowed.find(code), Text::npos)
                    << row.tag << " lists " << static_cast<char>(code);
            }
        }
    }
    EXPECT_EQ(kDefaultFormatProfile.front().tag, 10);
    EXPECT_EQ(kDefaultFormatProfile.back().tag, 899);
}

TEST_F(SettingsTest, ProfileEntriesOfTagsWithoutARowAreEmpty) {
    int filled = 0;
    for (int entry = 0; entry < kProfileEntryCount; ++entry) {
        const bool any = !g_ind1Values[entry].empty() || !g_ind2Values[entry].empty() ||
                         !g_allowedSubfields[entry].empty() ||
                         !g_mandatorySubfields[entry].empty() ||
                         !g_nonRepeatableSubfields[entry].empty();
        filled += any ? 1 : 0;
    }
    EXPECT_EQ(filled, 168);
    for (const int tag : {1, 3, 5, 421, 461, 900, 999}) {
        const int entry = ProfileEntryOfTag(tag);
        EXPECT_EQ(g_ind1Values[entry] + g_ind2Values[entry] + g_allowedSubfields[entry] +
                      g_mandatorySubfields[entry] + g_nonRepeatableSubfields[entry],
                  u"")
            << tag;
    }
}

TEST_F(SettingsTest, ProfileValuesLandInTheEntryOfTheirTag) {
    struct Case {
        int tag;
        const char16_t* ind1;
        const char16_t* ind2;
        const char16_t* allowed;
        const char16_t* mandatory;
        const char16_t* nonRepeatable;
    };
    const Case cases[] = {
        {10, u"", u"", u"67abdz9", u"", u"7abd"},
        {11, u" 01", u"", u"67abdfgyz9", u"", u"7af"},
        {33, u"", u"", u"67az", u"a", u"7a"},
        {101, u"012|", u"", u"abcdefghi", u"a", u"g"},
        {335, u"01", u"", u"67abcgu8", u"", u"7ab8"},
        {371, u" 01", u"", u"67abcdz8", u"", u"7abcdz8"},
        {576, u"01", u"", u"1", u"1", u""},
        {620, u" 123450", u" 012", u"367abcdefghikmno2", u"", u"37abdghi2"},
        {712, u"01", u"012", u"367abcdefgohpr458", u"a", u"37aefgp58"},
        {713, u"01", u"", u"367abcdefghop45", u"a", u"37aedfhgp5"},
        {856, u"012347", u" 012", u"67abcdefghijklmnopqrstuvwxyz2", u"", u"7ehjklnopruv"},
        {899, u"", u"", u"67abchijklmptxz", u"a", u"7ahjklmpt"},
    };
    EXPECT_EQ(ProfileEntryOfTag(10), 9);
    for (const Case& c : cases) {
        const int e = ProfileEntryOfTag(c.tag);
        EXPECT_EQ(g_ind1Values[e], c.ind1) << c.tag;
        EXPECT_EQ(g_ind2Values[e], c.ind2) << c.tag;
        EXPECT_EQ(g_allowedSubfields[e], c.allowed) << c.tag;
        EXPECT_EQ(g_mandatorySubfields[e], c.mandatory) << c.tag;
        EXPECT_EQ(g_nonRepeatableSubfields[e], c.nonRepeatable) << c.tag;
    }
}

TEST_F(SettingsTest, TheDefaultProfileReplacesWhatWasThere) {
    g_ind1Values[ProfileEntryOfTag(461)] = u"x";
    g_allowedSubfields[ProfileEntryOfTag(200)] = u"a";
    SetDefaultFormatProfile();
    EXPECT_EQ(g_ind1Values[ProfileEntryOfTag(461)], u"");
    EXPECT_EQ(g_allowedSubfields[ProfileEntryOfTag(200)], u"67abcdefghijkrvz5");
}

}  // namespace
}  // namespace vorlane
