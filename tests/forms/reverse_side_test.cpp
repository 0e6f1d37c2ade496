// The reverse side of the general catalogue's card: class numbers cut into rows, laid out
// in the bracket and its single-column and plain forms, staged in the column files; the
// set's short entry and numbers for a volume; the numbered subjects.
#include "forms/reverse_side.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "display/loaded_index.h"
#include "forms/card_builders.h"
#include "forms/card_text_support.h"
#include "forms/form_cards.h"
#include "record/code_tables.h"
#include "record/index_column_files.h"
#include "settings/settings.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::LeaderWith;
using testing::LoadedIndexedRecords;
using testing::RecordBuilder;

using testing::Blanks;
using testing::U8;

const Text kCrLf = testing::kCardLineEnd;
// The three parts of a bracket open to the left: ┐ on the first row, │ on the rows between, ┘ on
// the last.
const Text kTop = u"\u2510";
const Text kMiddle = u"\u2502";
const Text kBottom = u"\u2518";

// Marks a row whose piece goes on in the next one with "|1", so text and flag are compared in one
// string.
std::vector<std::string> RowTexts(const IndexColumn& column) {
    std::vector<std::string> texts;
    for (const IndexColumnRowText& row : column) {
        texts.push_back(U8(row.text) + (row.continued ? "|1" : ""));
    }
    return texts;
}

// Ten-character items.
Text Item(char16_t letter) {
    return Text(10, letter);
}

// A row that is not the last ends in " +", and this counts toward the width. At 45, three items of
// ten with the plus take 38, and a fourth would need 49. At 23, "a + b" is exactly 23 but has no
// room for its plus, so a stands alone; "d + e" comes last, needs no plus and fits. Only an item
// longer than the row is cut inside, as 50 into 45 and 5.
TEST(ReverseSideRowsTest, ListsAreCutIntoRowsOfTheWidth) {
    const Text five = Item(u'a') + u" + " + Item(u'b') + u" + " + Item(u'c') + u" + " + Item(u'd') +
                      u" + " + Item(u'e');
    struct Case {
        const char* what;
        Text list;
        int width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a short list is one row", u"A + B", 45, {"A + B"}},
        {"five items of ten",
         five,
         45,
         {U8(Item(u'a') + u" + " + Item(u'b') + u" + " + Item(u'c') + u" +"),
          U8(Item(u'd') + u" + " + Item(u'e'))}},
        {"one item of fifty", Text(50, u'x'), 45, {U8(Text(45, u'x')) + "|1", U8(Text(5, u'x'))}},
        {"the bracket's width",
         five,
         23,
         {U8(Item(u'a') + u" +"), U8(Item(u'b') + u" +"), U8(Item(u'c') + u" +"),
          U8(Item(u'd') + u" + " + Item(u'e'))}},
        {"a plus inside an item does not split it",
         u"C++ + " + Text(44, u'y'),
         45,
         {"C++ +", U8(Text(44, u'y'))}},
        {"nothing", u"", 45, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowTexts(CutIntoRows(c.list, c.width)), c.rows) << c.what;
    }
}

// Index 0 holds the rows beside ЗИВ, index 1 those shared by both labels to the right of the
// bracket, and 2 and 3 those beside ТЕВ, in that order. Without shared rows there is no bracket;
// with shared rows alone the labels stand directly at it.
TEST(ReverseSideRowsTest, Layouts) {
    const auto rows = [](std::initializer_list<std::pair<const char16_t*, bool>> list) {
        IndexColumn column;
        for (const auto& [text, continued] : list) {
            column.push_back({text, continued});
        }
        return column;
    };
    struct Case {
        const char* what;
        // Counted from 0 here, while the column files are counted from 1: the shared rows at index
        // 1 are column 2 in the tests further down.
        std::array<IndexColumn, 4> columns;
        Text expected;
    };
    const Case cases[] = {
        {"single column, one row",
         {IndexColumn{}, rows({{u"A + B", false}}), IndexColumn{}, IndexColumn{}},
         u" ЗИВ " + kTop + u"  A + B" + kCrLf + u" ТЕВ " + kBottom + u"  "},
        {"single column, a piece goes on",
         {IndexColumn{}, rows({{u"xx", true}, {u"y", false}}), IndexColumn{}, IndexColumn{}},
         u" ЗИВ " + kTop + u"  xx" + kCrLf + u" ТЕВ " + kBottom + Blanks(5) + u"y"},
        {"single column, three rows",
         {IndexColumn{}, rows({{u"a +", false}, {u"b +", false}, {u"c", false}}), IndexColumn{},
          IndexColumn{}},
         u" ЗИВ " + kTop + u"  a +" + kCrLf + Blanks(5) + kMiddle + u"  b +" + kCrLf + u" ТЕВ " +
             kBottom + u"  c"},
        {"plain, upper only",
         {rows({{u"a +", false}, {u"b", false}}), IndexColumn{}, IndexColumn{}, IndexColumn{}},
         u" ЗИВ a +" + kCrLf + Blanks(5) + u"b" + kCrLf},
        {"plain, upper and lower",
         {rows({{u"a", false}}), IndexColumn{}, rows({{u"c", false}}), rows({{u"d", false}})},
         u" ЗИВ a" + kCrLf + u" ТЕВ c" + kCrLf + Blanks(5) + u"d"},
        {"bracket, the upper column leads",
         {rows({{u"a1 +", false}, {u"a2", false}}), rows({{u"b1", false}}), IndexColumn{},
          rows({{u"d1", false}})},
         u" ЗИВ a1 +  " + kTop + u"  b1" + kCrLf + Blanks(5) + u"a2" + Blanks(4) + kMiddle + u"  " +
             kCrLf + u" ТЕВ d1" + Blanks(4) + kBottom},
        {"bracket, the shared column leads",
         {rows({{u"a", false}}), rows({{u"b1 +", false}, {u"b2 +", false}, {u"b3", false}}),
          rows({{u"c", false}}), IndexColumn{}},
         u" ЗИВ a  " + kTop + u"  b1 +" + kCrLf + Blanks(5) + Blanks(3) + kMiddle + u"  b2 +" +
             kCrLf + u" ТЕВ c  " + kBottom + u"  b3"},
    };
    // In the bracket form the left side is padded to its longest row plus 2 blanks: "a1 +" is 4
    // wide, so "a2" and "d1" get 4 blanks each. Middle rows are added until the longer side fits,
    // and a row with nothing on the right still ends in 2 blanks. The rest of a cut item stands 5
    // blanks after the bracket instead of 2.
    for (const Case& c : cases) {
        EXPECT_EQ(U8(LayOutClassNumberRows(c.columns)), U8(c.expected)) << c.what;
    }
}

// Gives each test real column files in a folder of its own process, reached by the code under test
// through g_indexColumnFiles.
class ReverseSideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDefaultSettings();
        ResetCardTextGlobals();
        g_cardWidth = 49;
        // The process id keeps test programs that run at the same time out of each other's files.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("vorlane-reverse-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        files_ = std::make_unique<IndexColumnFiles>(folder_);
        // A failure ends SetUp here, before the global points at files that could not be created.
        ASSERT_TRUE(files_->Create());
        g_indexColumnFiles = files_.get();
    }
    void TearDown() override {
        // The global does not own the files, so it is cleared before they are destroyed. The
        // folder goes last, once the files object is gone.
        g_indexColumnFiles = nullptr;
        files_.reset();
        // With an error code remove_all reports a failed removal here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        g_cardWidth = kViewCardWidth;
    }
    // The output starts filled, so the tests that compare the whole side also show that the block
    // replaces the old text and does not append to it.
    static Text Reverse(TextView record) {
        Text out = u"overwritten";
        BuildReverseSideIndexBlock(record, out);
        return out;
    }
    static RecordBuilder Book() {
        RecordBuilder builder;
        builder.Control("001", u"B1").Field("200", u"1 ", {{'a', u"Заглавие"}});
        return builder;
    }

    std::filesystem::path folder_;
    std::unique_ptr<IndexColumnFiles> files_;
};

TEST_F(ReverseSideTest, ARecordWithoutNumbersOrSubjects) {
    EXPECT_EQ(U8(Reverse(Book().BuildText())), U8(kCrLf + kCrLf + u" ЭШ" + kCrLf));
}

// First indicator 1 puts both numbers in the shared column. Nothing stands on the left, so the
// single-column form is used, and its one row still needs a second line for the lower label.
TEST_F(ReverseSideTest, TwoSharedNumbers) {
    const Text record =
        Book().Field("689", u"1 ", {{'a', u"A"}}).Field("689", u"1 ", {{'a', u"B"}}).BuildText();
    EXPECT_EQ(U8(Reverse(record)), U8(kCrLf + kCrLf + u" ЭШ" + kCrLf + u" ЗИВ " + kTop +
                                      u"  A + B" + kCrLf + u" ТЕВ " + kBottom + u"  "));
    // The side is laid out with narrower rows than the card, but the global width must come back
    // as it was.
    EXPECT_EQ(g_cardWidth, 49);
}

TEST_F(ReverseSideTest, BracketRowsAreNarrowAndTheLowerLabelCarriesThe986) {
    const Text record = Book()
                            .Field("689", u"2 ", {{'a', u"Верхний номер"}})
                            .Field("689", u"1 ", {{'a', u"Общий номер один"}})
                            .Field("689", u"1 ", {{'a', u"Общий номер два"}})
                            .Field("986", u"  ", {{'a', u"Д986"}})
                            .BuildText();
    const Text side = Reverse(record);
    // The record has no 689 for the lower label alone, so the 986 number directly follows ТЕВ.
    const size_t lower = side.find(u" ТЕВ Д986");
    ASSERT_NE(lower, Text::npos) << U8(side);
    // Searched from the lower label on, because the closing corner belongs to that last row.
    EXPECT_NE(side.find(kBottom, lower), Text::npos) << U8(side);
    EXPECT_NE(side.find(u" ЗИВ Верхний номер"), Text::npos) << U8(side);
    // The shared numbers go in rows of at most 23 beside the bracket.
    IndexColumnRow row;
    // The two numbers are 16 and 15 characters long. Joined they would take 16 + 3 + 15 = 34, over
    // 23, so each gets a row. Columns count from 1, rows from 0.
    ASSERT_EQ(files_->RowCount(2), 2);
    ASSERT_TRUE(files_->ReadRow(2, 0, row));
    EXPECT_EQ(U8(row.text), "Общий номер один +");
}

// The files outlive a call, so rows of a longer record could show up in the next side. The second
// record has one number against sixty, and column 3 must shrink to that single row.
TEST_F(ReverseSideTest, EachCallStartsFromEmptyColumns) {
    RecordBuilder longer = Book();
    for (int k = 0; k < 60; ++k) {
        // Forty characters: one number to a row.
        const Text number = u"Номер " + FromAscii(std::to_string(k));
        // The longest number text, "Номер 59", has 8 characters, so the unsigned subtraction
        // cannot go below zero.
        longer.Field("689", u"3 ", {{'a', number + Text(40 - number.size(), u'.')}});
    }
    Reverse(longer.BuildText());
    EXPECT_GT(files_->RowCount(3), 50);
    const Text side = Reverse(Book().Field("689", u"3 ", {{'a', u"Один"}}).BuildText());
    EXPECT_EQ(side.find(u"Номер"), Text::npos) << U8(side);
    EXPECT_EQ(files_->RowCount(3), 1);
    EXPECT_EQ(files_->RowCount(1), 0);
}

// A single subject is numbered too. The note in brackets stands once, after the last subject, and
// two blanks part the subjects. The pluses of "C++" must come through unchanged.
TEST_F(ReverseSideTest, SubjectsAreNumbered) {
    const Text one =
        Reverse(Book().Field("606", u" 0", {{'a', u"Физика"}, {'2', u"QXB-SH1"}}).BuildText());
    EXPECT_TRUE(one.ends_with(u" ЗБ   -- 1. Физика (См. в Эл.кат.).")) << U8(one);
    const Text two = Reverse(Book()
                                 .Field("606", u" 0", {{'a', u"Физика"}, {'2', u"QXB-SH1"}})
                                 .Field("606", u" 0", {{'a', u"C++"}, {'2', u"QXB-SH1"}})
                                 .BuildText());
    EXPECT_TRUE(two.ends_with(u" ЗБ   -- 1. Физика  2. C++ (См. в Эл.кат.).")) << U8(two);
}

TEST_F(ReverseSideTest, AVolumeShowsItsSetFirst) {
    LoadedIndexedRecords file;
    // The set must be among the indexed records, since the volume names it only by the 001
    // embedded in its 461.
    file.Add(RecordBuilder()
                 .Leader(LeaderWith(u'm', u'1'))
                 .Control("001", u"SET")
                 .Field("200", u"1 ", {{'a', u"Собрание"}})
                 .Field("689", u"3 ", {{'a', u"S3"}})
                 .BuildText());
    const Text volume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V1")
            .Field("200", u"1 ", {{'a', u"Том"}})
            .Field("461", u" 1", {Embedded("001", u"SET"), Embedded("200", u"1 ", {{'v', u"1"}})})
            .Field("689", u"3 ", {{'a', u"V3"}})
            .BuildText();
    file.Add(volume);
    const Text side = Reverse(volume);
    // The set's short entry opens the side where other records have two empty lines.
    EXPECT_FALSE(side.starts_with(kCrLf)) << U8(side);
    EXPECT_NE(side.find(u"Собрание"), Text::npos) << U8(side);
    // Both numbers have first indicator 3 and share one list, the set's S3 before the volume's own
    // V3.
    EXPECT_NE(side.find(u" ТЕВ S3 + V3"), Text::npos) << U8(side);
    EXPECT_LT(side.find(u"Собрание"), side.find(u" ЭШ"));
}

// A null pointer means there is nowhere to stage the rows. The output is then emptied, not left at
// its old text, and the dispatcher gives no text either.
TEST_F(ReverseSideTest, WithoutColumnFilesTheSideIsNotBuilt) {
    g_indexColumnFiles = nullptr;
    const Text record = Book().Field("689", u"1 ", {{'a', u"A"}}).BuildText();
    EXPECT_EQ(U8(Reverse(record)), "");
    Text out;
    BuildFormCards(record, u"KRT_DULO", out);
    EXPECT_EQ(U8(out), "");
}

TEST_F(ReverseSideTest, TheDispatcherGivesTheSideAsOneCard) {
    const Text record = Book().Field("689", u"1 ", {{'a', u"A"}}).BuildText();
    const std::vector<FormCard> cards = BuildFormCardList(record, u"KRT_DULO");
    ASSERT_EQ(cards.size(), 1u);
    // Reverse builds the side a second time from the same record. The texts can only match because
    // each build starts from empty columns.
    EXPECT_EQ(U8(cards[0].text), U8(Reverse(record)));
}

}  // namespace
}  // namespace vorlane
