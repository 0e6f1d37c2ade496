/*
 * Checks the built-in format profile in two places: the constant table kDefaultFormatProfile, and
 * the five global columns that SetDefaultFormatProfile fills from it. The first test looks only at
 * the shape of the table. The fixture tests read the globals, going from tag to index through
 * ProfileEntryOfTag, and compare them with kReferenceRows or with fixed counts. Except for the
 * last one, they set nothing up themselves and need the fixture to have the default profile in
 * place. An intended change of the profile has to be made in the table, in kReferenceRows and,
 * where totals move, in the counts.
 */
#include "settings/default_format_profile.h"

#include <gtest/gtest.h>

#include <iterator>

#include "settings/settings.h"
#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

TEST(DefaultFormatProfileTable, HoldsOneWellFormedRowPerTagOfTheRightBlocks) {
    // Starting at 0 makes the first row pass for a positive tag. The strict comparison below then
    // rejects both a row out of order and a second row for the same tag.
    int previous = 0;
    for (const DefaultProfileRow& row : kDefaultFormatProfile) {
        EXPECT_GT(row.tag, previous) << "tags ascend, each once";
        previous = row.tag;
        // Integer division gives the hundreds block: 79 falls in block 0, 461 would fall in block
        // 4 and 899 falls in block 8.
        const int block = row.tag / 100;
        EXPECT_TRUE(block != 4 && block != 9) << row.tag;
        // The null checks are ASSERTs, not EXPECTs, because the lines below build a Text from each
        // of these pointers, which is undefined for null. A failure here ends the test before that
        // happens. A column without values must therefore be an empty string, not a null pointer.
        ASSERT_NE(row.ind1Values, nullptr) << row.tag;
        ASSERT_NE(row.ind2Values, nullptr) << row.tag;
        ASSERT_NE(row.allowedSubfields, nullptr) << row.tag;
        ASSERT_NE(row.mandatorySubfields, nullptr) << row.tag;
        ASSERT_NE(row.nonRepeatableSubfields, nullptr) << row.tag;
        // Every value fits its slot of the settings files.
        EXPECT_LE(Text(row.ind1Values).size(), 9u) << row.tag;
        // The limits count characters: 9 for an indicator column and 49 for a subfield column. The
        // mandatory and non-repeatable columns need no length check of their own for distinct
        // codes, since the loop below requires each of their codes to occur in the allowed column.
        EXPECT_LE(Text(row.ind2Values).size(), 9u) << row.tag;
        EXPECT_LE(Text(row.allowedSubfields).size(), 49u) << row.tag;
        // A mandatory or non-repeatable subfield is always an allowed one.
        const Text allowed = row.allowedSubfields;
        // Both lists are checked code by code, so their order need not follow the allowed column.
        // For tag 12, "a25" passes against "67a259" because a, 2 and 5 each occur in it. An empty
        // list passes without a check.
        for (const Text& listed :
             {Text(row.mandatorySubfields), Text(row.nonRepeatableSubfields)}) {
            for (const char16_t code : listed) {
                // The cast in the message makes the code print as a character; a char16_t would
                // not be written to a narrow stream as one.
                EXPECT_NE(allowed.find(code), Text::npos)
                    << row.tag << " lists " << static_cast<char>(code);
            }
        }
    }
    // Because the tags ascend strictly, pinning the first and the last row also confines the rows
    // between them to tags 10 to 899.
    EXPECT_EQ(kDefaultFormatProfile.front().tag, 10);
    EXPECT_EQ(kDefaultFormatProfile.back().tag, 899);
}

TEST_F(SettingsTest, ProfileEntriesOfTagsWithoutARowAreEmpty) {
    int filled = 0;
    for (int entry = 0; entry < kProfileEntryCount; ++entry) {
        // One non-empty column is enough to count the entry, so a stray value in a single column
        // of a tag without a row raises the total and fails the test.
        const bool any = !g_ind1Values[entry].empty() || !g_ind2Values[entry].empty() ||
                         !g_allowedSubfields[entry].empty() ||
                         !g_mandatorySubfields[entry].empty() ||
                         !g_nonRepeatableSubfields[entry].empty();
        filled += any ? 1 : 0;
    }
    // The total is the sum of the rows per block: 19 + 29 + 15 + 27 + 25 + 25 + 20 + 8 = 168.
    EXPECT_EQ(filled, 168);
    // Samples from each kind of gap: tags below the first row, tags in block 4, and tags above the
    // last row, including both ends of block 9.
    for (const int tag : {1, 3, 5, 421, 461, 900, 999}) {
        const int entry = ProfileEntryOfTag(tag);
        // The five texts are joined because the result is empty only when each of them is, so one
        // comparison covers the whole entry.
        EXPECT_EQ(g_ind1Values[entry] + g_ind2Values[entry] + g_allowedSubfields[entry] +
                      g_mandatorySubfields[entry] + g_nonRepeatableSubfields[entry],
                  u"")
            << tag;
    }
}

// The built-in profile as the format documentation gives it, transcribed row by row
// apart from the program's own table: every column of every row is pinned, so that a
// changed, dropped or moved value fails here.
struct ReferenceRow {
    // Written without leading zeros: in C++ a literal such as 010 would be octal and mean 8.
    int tag;
    // In each text column u"" stands for an entry that must be empty. The texts are compared as a
    // whole, so the order of the characters counts as well as which ones occur.
    const char16_t* ind1;
    const char16_t* ind2;
    const char16_t* allowed;
    const char16_t* mandatory;
    const char16_t* nonRepeatable;
};

// A space or a bar inside a text is a character like the others: u" 01" has three characters and
// u"012|" has four. Some rows list their codes out of alphabetical order, as tag 506 does with
// u"367ahicdefkrsu"; sorting them would make the comparison fail. The array takes its size from
// the rows, and the count test compares that size with the program's table.
constexpr ReferenceRow kReferenceRows[] = {
    {10, u"", u"", u"67abdz9", u"", u"7abd"},
    {11, u" 01", u"", u"67abdfgyz9", u"", u"7af"},
    {12, u"", u"", u"67a259", u"a25", u"7a259"},
    {13, u"", u"", u"67abdz9", u"", u"7abd"},
    {14, u"", u"", u"67az2", u"a2", u"7a2"},
    {15, u"", u"", u"67abdz9", u"", u"7abd"},
    {16, u"", u"", u"67abdz9", u"", u"7abd"},
    {17, u"78", u"012", u"67abdz29", u"", u"7abd2"},
    {20, u"", u"", u"67abz9", u"abz", u"7ab9"},
    {21, u"", u"", u"67abz9", u"abz", u"7ab9"},
    {22, u"", u"", u"67abz", u"abz", u"7ab"},
    {29, u"01", u"0123", u"67abcdf", u"abd", u"7abcf"},
    {33, u"", u"", u"67az", u"a", u"7a"},
    {35, u"", u"", u"67az", u"a", u"7a"},
    {36, u"", u"", u"67abcdefgmnopqrtuz2", u"abcdm2", u"7abcdegmnopr2"},
    {39, u"01", u"", u"67abc", u"abc", u"7abc"},
    {71, u"0123456", u"01", u"67abcdz", u"a", u"7abcd"},
    {73, u"", u"012", u"67abcdz9", u"", u"7abcd"},
    {79, u"", u"01", u"67abdz", u"a", u"7abd"},
    {100, u"", u"", u"a", u"a", u"a"},
    {101, u"012|", u"", u"abcdefghi", u"a", u"g"},
    {102, u"", u"", u"abc2", u"a", u""},
    {105, u"", u"", u"a9", u"a", u"a"},
    {106, u"", u"", u"a", u"a", u"a"},
    {110, u"", u"", u"a", u"a", u"a"},
    {115, u"", u"", u"ab", u"a", u"ab"},
    {116, u"", u"", u"a", u"a", u"a"},
    {117, u"", u"", u"a", u"a", u"a"},
    {120, u"", u"", u"a", u"a", u"a"},
    {121, u"", u"", u"ab", u"", u"ab"},
    {122, u"012", u"", u"a", u"a", u""},
    {123, u"01234", u"", u"abcdefghijkmno", u"a", u"adefgijkmno"},
    {124, u"", u"", u"abcdefg", u"", u"a"},
    {125, u"", u"", u"abc", u"", u"abc"},
    {126, u"", u"", u"ab", u"ab", u"b"},
    {127, u"", u"", u"a", u"a", u""},
    {128, u"", u"", u"abcd", u"", u"d"},
    {130, u"", u"", u"a", u"a", u""},
    {131, u"", u"", u"abcdefghijkl", u"", u""},
    {135, u"", u"", u"a", u"a", u"a"},
    {139, u"", u"", u"ax", u"a", u"a"},
    {140, u"", u"", u"a", u"a", u"a"},
    {141, u"", u"", u"abcdef59", u"a5", u"abcdef59"},
    {145, u"", u"", u"abcdef", u"", u"a"},
    {146, u"01", u" 1", u"abcdefhi", u"", u"a"},
    {181, u"", u" 01", u"abc26", u"", u"2"},
    {182, u"", u" 01", u"ac26", u"", u"a2"},
    {183, u"", u" 01", u"ac268", u"", u"2"},
    {200, u"01", u"", u"67abcdefghijkrvz5", u"az", u"7jkv5"},
    {203, u"", u"", u"67abc", u"a", u"7c"},
    {205, u"", u"", u"67abdfg", u"a", u"7a"},
    {206, u" 0", u"", u"67abcdef", u"a", u"7acdef"},
    {207, u"", u"01", u"67az", u"a", u"7"},
    {208, u"", u"", u"67ad", u"a", u"7a"},
    {210, u" 01", u" 1", u"67abcdefghrs", u"a", u"7"},
    {211, u"", u"", u"67a", u"a", u"7a"},
    {215, u"", u"", u"67abcde", u"a", u"7bc"},
    {225, u"012", u"", u"67adefhivxz", u"az", u"7a"},
    {229, u"", u"", u"67a", u"a", u"7"},
    {230, u"", u"", u"67a", u"a", u"7a"},
    {239, u"", u"", u"67abc", u"a", u"7"},
    {251, u"", u"", u"67abc", u"", u"7c"},
    {283, u"", u"", u"67ac28", u"a2", u"72"},
    {300, u"", u"", u"67a", u"a", u"7a"},
    {301, u"", u"", u"67a", u"a", u"7a"},
    {302, u"", u"", u"67a", u"a", u"7a"},
    {305, u"", u"", u"67a", u"a", u"7a"},
    {309, u"", u"", u"67a", u"a", u"7a"},
    {311, u"", u"", u"67a", u"a", u"7a"},
    {313, u"", u"", u"67a", u"a", u"7a"},
    {316, u"", u"", u"67au59", u"a5", u"759"},
    {317, u"", u"", u"67au589", u"a5", u"7a589"},
    {318, u"", u"", u"67abcdefhijklnopru59", u"a", u"7a59"},
    {320, u"", u"", u"67au", u"a", u"7a"},
    {321, u" 01", u"", u"67abcux5", u"a", u"7abcux5"},
    {322, u"", u"", u"67a", u"a", u"7a"},
    {323, u"", u"", u"67a", u"a", u"7a"},
    {324, u"", u"", u"67a", u"a", u"7a"},
    {325, u" 1", u" 1", u"67abcdefghijnuvxyz5", u"", u"7abefghiuvxz5"},
    {326, u"", u"", u"67ab", u"a", u"7ab"},
    {327, u"012", u" 1", u"67abcdefghipuz", u"a", u"7"},
    {330, u"", u"", u"67a", u"a", u"7a"},
    {333, u"", u"", u"67a", u"a", u"7a"},
    {334, u"", u"", u"67abcdu", u"", u"7abcd"},
    {335, u"01", u"", u"67abcgu8", u"", u"7ab8"},
    {336, u"", u"", u"67a", u"a", u"7a"},
    {337, u"", u"", u"67au", u"a", u"7a"},
    {338, u"", u" 1", u"67abcdefg", u"", u"7adfg"},
    {345, u"", u"", u"67abcdu59", u"", u"759"},
    {371, u" 01", u"", u"67abcdz8", u"", u"7abcdz8"},
    {500, u"01", u"01", u"367abhiklmnopqrsuw", u"a", u"37akmquw"},
    {501, u"012", u"", u"367abekmrsuw", u"a", u"37aekmuw"},
    {503, u"01", u"", u"67abdefhijklmn", u"a", u"7abefhiklmn"},
    {506, u"01", u"", u"367ahicdefkrsu", u"a", u"37acdef"},
    {507, u"01", u"", u"367ahicdefkrsulmnovw", u"a", u"37acdeflmno"},
    {509, u"01", u"01", u"367abcefghln", u"a", u"37gln"},
    {510, u"01", u"", u"67aehijnz", u"az", u"7ajnz"},
    {511, u"01", u"", u"67aehijnz", u"a", u"7a"},
    {512, u"01", u"", u"67aez", u"a", u"7az"},
    {513, u"01", u"", u"67aehiz", u"a", u"7ahiz"},
    {514, u"01", u"", u"67aez", u"a", u"7az"},
    {515, u"01", u"", u"67aez", u"a", u"7az"},
    {516, u"01", u"", u"67aez", u"a", u"7az"},
    {517, u"01", u"", u"67aez", u"a", u"7az"},
    {518, u"01", u"", u"67az", u"a", u"7az"},
    {520, u"01", u"", u"67aehinjxz", u"a", u"7anjxz"},
    {530, u"01", u"", u"67abjvz", u"a", u"7abjvz"},
    {531, u"", u"", u"67abvz", u"a", u"7abvz"},
    {532, u"01", u"0123", u"67az", u"a", u"7az"},
    {540, u"01", u"", u"67aehiz", u"a", u"7ahiz"},
    {541, u"01", u"", u"67aehiz", u"a", u"7az"},
    {545, u"01", u"", u"67a", u"a", u"7a"},
    {560, u"01", u"", u"67ae5", u"a5", u"7a5"},
    {576, u"01", u"", u"1", u"1", u""},
    {577, u"01", u"", u"1", u"1", u""},
    {600, u"", u"01", u"367abcdfgjpxyz259", u"a2", u"7abdfgp259"},
    {601, u"01", u"012", u"367abcdefghjxyz259", u"a2", u"7aefg259"},
    {602, u"", u"", u"367acdfjoxyz2", u"a2", u"7acf2"},
    {604, u"", u"", u"1", u"1", u""},
    {605, u"", u"", u"367ahijklmnqrsuwxyz2", u"a", u"7aklmq2"},
    {606, u" 012", u"", u"367ajxyz2", u"a2", u"7a2"},
    {607, u"", u"", u"367ajxyz259", u"a2", u"7a259"},
    {608, u"", u"", u"367ajxyz259", u"a2", u"7a259"},
    {610, u"012", u"", u"67a", u"a", u"7"},
    {615, u"", u"", u"367axnm2", u"an", u"7a2"},
    {616, u"", u"", u"367acfjxyz2", u"a2", u"7af2"},
    {617, u"", u"", u"367abcdefghikmno2", u"", u"37bdghi2"},
    {620, u" 123450", u" 012", u"367abcdefghikmno2", u"", u"37abdghi2"},
    {621, u"", u"", u"367acdefghikmno25", u"", u"37adfghi25"},
    {623, u"", u"", u"367abc2", u"a", u"37ab2"},
    {631, u"", u"", u"367abjxyz28", u"a", u"37ab28"},
    {632, u"", u"", u"367ajxyz28", u"a2", u"7a28"},
    {660, u"", u"", u"67a", u"a", u"7a"},
    {661, u"", u"", u"67a", u"a", u"7a"},
    {675, u"", u"", u"367avz", u"a", u"37avz"},
    {676, u"", u"", u"67avz", u"av", u"7avz"},
    {679, u" 01", u"", u"367av2", u"a2", u"37av2"},
    {680, u"", u"", u"367ab", u"a", u"37ab"},
    {686, u"", u"", u"367abcljv2", u"a2", u"37vj2"},
    {689, u"0123", u"", u"367ab", u"a", u"37ab"},
    {700, u"", u"01", u"367abcdfgkop489", u"a", u"37abdfgp8"},
    {701, u"", u"01", u"367abcdfgkop489", u"a", u"37abdfgp8"},
    {702, u"", u"01", u"367abcdfgkopr4589", u"a", u"37abdfgp58"},
    {703, u"", u"01", u"367abcdfgkop4589", u"a", u"37abdfgp58"},
    {710, u"01", u"012", u"367abcdefghop48", u"a", u"37aedfhgp8"},
    {711, u"01", u"012", u"367abcdefgohp48", u"a", u"37aefgp8"},
    {712, u"01", u"012", u"367abcdefgohpr458", u"a", u"37aefgp58"},
    {713, u"01", u"", u"367abcdefghop45", u"a", u"37aedfhgp5"},
    {716, u"", u"", u"367acf", u"a", u""},
    {720, u"", u"", u"367acdfo48", u"a", u"3acf8"},
    {721, u"", u"", u"367acdfo4", u"a", u"c"},
    {722, u"", u"", u"367acdfro45", u"a", u"c5"},
    {723, u"", u"", u"367acdfo45", u"a", u"3acf5"},
    {730, u"", u"", u"67a4", u"a", u""},
    {740, u"", u"12", u"67abcefilnt3", u"a", u"37aet"},
    {741, u"", u"12", u"67abcefilnt3", u"a", u"37aet"},
    {742, u"", u"12", u"67abcefilnt3", u"a", u"37aet"},
    {790, u"", u"01", u"367abcdfgkop489", u"a", u"37abdfgp8"},
    {791, u"01", u"012", u"367abcdefgohp4", u"a", u"37aefgp"},
    {794, u"", u"12", u"67abcefilnt3", u"a", u"37aet"},
    {801, u"", u"0123", u"67abcg2", u"ab", u"7abc2"},
    {802, u"", u"", u"67a", u"a", u""},
    {830, u"", u"", u"67a", u"a", u""},
    {850, u"", u"", u"367a", u"a", u""},
    {852, u" 012345", u" 012", u"67abcdegjklmnptxy2", u"a", u"7acdegjklmnpt2"},
    {856, u"012347", u" 012", u"67abcdefghijklmnopqrstuvwxyz2", u"", u"7ehjklnopruv"},
    {886, u"012", u"", u"67ab2", u"ab2", u"72"},
    {899, u"", u"", u"67abchijklmptxz", u"a", u"7ahjklmpt"},
};

TEST_F(SettingsTest, EveryReferenceRowLandsInTheEntryOfItsTag) {
    // Pins the offset between tag and index at one, which the block count in the next test relies
    // on when it turns an index back into a tag.
    EXPECT_EQ(ProfileEntryOfTag(10), 9);
    // This loop visits only the tags listed above, so by itself it would not notice an extra
    // filled entry. The count tests cover that side.
    for (const ReferenceRow& r : kReferenceRows) {
        const int e = ProfileEntryOfTag(r.tag);
        EXPECT_EQ(g_ind1Values[e], r.ind1) << r.tag;
        EXPECT_EQ(g_ind2Values[e], r.ind2) << r.tag;
        EXPECT_EQ(g_allowedSubfields[e], r.allowed) << r.tag;
        EXPECT_EQ(g_mandatorySubfields[e], r.mandatory) << r.tag;
        EXPECT_EQ(g_nonRepeatableSubfields[e], r.nonRepeatable) << r.tag;
    }
}

// Counts over the whole range of entries instead of the listed tags, so a value that strays into
// an entry without a row shows up in a block count, a column count or both.
TEST_F(SettingsTest, ProfileCountsPerBlockAndColumn) {
    // Rows per block: blocks 0, 1, 2, 3, 5, 6, 7 and 8 (none in 4 and 9).
    int rowsOfBlock[10] = {};
    // Non-empty entries per column: indicator 1, indicator 2, allowed, mandatory,
    // non-repeatable.
    int filled[5] = {};
    for (int entry = 0; entry < kProfileEntryCount; ++entry) {
        // Pointers to the five globals of one entry let a single loop count the columns. Their
        // order fixes the meaning of the indexes of filled.
        const Text* columns[5] = {&g_ind1Values[entry], &g_ind2Values[entry],
                                  &g_allowedSubfields[entry], &g_mandatorySubfields[entry],
                                  &g_nonRepeatableSubfields[entry]};
        bool any = false;
        for (int c = 0; c < 5; ++c) {
            if (!columns[c]->empty()) {
                ++filled[c];
                any = true;
            }
        }
        if (any) {
            // The index is one less than the tag, so one is added before the division. Tag 100
            // sits at index 99: 100 / 100 gives block 1, while 99 / 100 would count it in block 0.
            ++rowsOfBlock[(entry + 1) / 100];
        }
    }
    // The position in the array is the block number, so the zeros at positions 4 and 9 assert that
    // those blocks stay empty.
    const int expectedRows[10] = {19, 29, 15, 27, 0, 25, 25, 20, 8, 0};
    for (int block = 0; block < 10; ++block) {
        EXPECT_EQ(rowsOfBlock[block], expectedRows[block]) << "block " << block;
    }
    EXPECT_EQ(filled[0], 56);
    EXPECT_EQ(filled[1], 36);
    // Equal to the number of rows, so each filled entry has allowed subfields. The other columns
    // may be empty: 168 - 140 = 28 rows have no mandatory subfield, and 168 - 155 = 13 have no
    // non-repeatable one.
    EXPECT_EQ(filled[2], 168);
    EXPECT_EQ(filled[3], 140);
    EXPECT_EQ(filled[4], 155);
    EXPECT_EQ(std::size(kReferenceRows), kDefaultFormatProfile.size());
}

TEST_F(SettingsTest, TheDefaultProfileReplacesWhatWasThere) {
    // Two different cases are prepared: tag 461 has no row, so its value goes away only if the
    // call also clears entries outside the table, while tag 200 has a row whose text must be
    // overwritten.
    g_ind1Values[ProfileEntryOfTag(461)] = u"x";
    g_allowedSubfields[ProfileEntryOfTag(200)] = u"a";
    SetDefaultFormatProfile();
    EXPECT_EQ(g_ind1Values[ProfileEntryOfTag(461)], u"");
    EXPECT_EQ(g_allowedSubfields[ProfileEntryOfTag(200)], u"67abcdefghijkrvz5");
}

}  // namespace
}  // namespace vorlane
