// The output file of batch mode holds the cards the window shows: the same rendering
// of every record, a set's card with the cards of its volumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "record/input_session.h"
#include "shell/batch_mode.h"
#include "shell/command_line.h"
#include "shell/navigation.h"
#include "shell/shell_test_support.h"
#include "support/indexed_records.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FixtureEncoding;
using testing::LeaderWith;
using testing::RecordBuilder;
using testing::Sub;
using testing::U8;

class BatchCardsTest : public testing::LoadedFileTest {
  protected:
    // The records of the output file of a batch run of FRMDUL over input, each without
    // the three line feeds that follow it.
    std::vector<Text> BatchCards(const std::string& input) {
        const std::filesystem::path output = scratch_ / "out.txt";
        std::ostringstream errors;
        EXPECT_EQ(
            RunBatch(ParseCommandLine({"-I" + input, "-K" + output.string(), "-FFRMDUL"}), errors),
            0)
            << errors.str();
        const Text text = ReadTextFile(output);
        std::vector<Text> cards;
        size_t from = 0;
        for (size_t end = text.find(u"\n\n\n"); end != Text::npos;
             end = text.find(u"\n\n\n", from)) {
            cards.push_back(text.substr(from, end - from));
            from = end + 3;
        }
        EXPECT_EQ(from, text.size()) << "the output file ends with a record's line feeds";
        // Batch mode starts from the settings of the start-up, as the window does.
        ResetSettings();
        return cards;
    }

    // The view's text for every record of the loaded file, stepping with "next".
    static std::vector<Text> WindowCards() {
        RecordViewSession session;
        session.OnFileLoaded();
        std::vector<Text> cards{session.viewText()};
        for (int n = 2; n <= g_recordCount; ++n) {
            session.OnNextRecord();
            cards.push_back(session.viewText());
        }
        return cards;
    }
};

TEST_F(BatchCardsTest, ASetsCardHoldsItsVolumesAsInTheWindow) {
    const auto volume = [](TextView id, TextView designation, TextView title) {
        return RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", id)
            .Field("100", u"  ", {{'a', u"20200101d2020    k  y0rusy0189    ca"}})
            .Field("200", u"1 ", {{'a', Text(title)}})
            .Field("461", u" 1",
                   {Embedded("001", u"S1"), Embedded("200", u"1 ", {{'v', Text(designation)}})})
            .BuildBytes(FixtureEncoding::kCp1251);
    };
    const std::string set =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'1'))
            .Control("001", u"S1")
            .Field("100", u"  ", {{'a', u"20200101d2020    k  y0rusy0189    ca"}})
            .Field("200", u"1 ", {{'a', u"Собрание сочинений"}})
            .BuildBytes(FixtureEncoding::kCp1251);
    const std::filesystem::path input = scratch_ / "set.iso";
    ASSERT_TRUE(sys::WriteWholeFile(input, set + volume(u"V2", u"Т. 2", u"Поэмы") +
                                               volume(u"V1", u"Т. 1", u"Стихотворения"))
                    .ok());

    const std::vector<Text> batch = BatchCards(input.string());
    ASSERT_EQ(batch.size(), 3u);
    const size_t first = batch[0].find(u"Т. 1 : Стихотворения");
    const size_t second = batch[0].find(u"Т. 2 : Поэмы");
    ASSERT_NE(first, Text::npos) << U8(batch[0]);
    ASSERT_NE(second, Text::npos) << U8(batch[0]);
    EXPECT_LT(first, second) << "the volumes in the order of their designations";

    ASSERT_TRUE(LoadInputFile(input.string(), true).ok);
    EXPECT_EQ(WindowCards(), batch);
}

// A part whose set and host are described by the fields embedded in its 461 and 463,
// which carry their own class numbers and notes: the set and the host run on after
// " // " in the part's paragraph, the heading of the set in front of its title; their
// class numbers, which are theirs and not the part's, make no lines in that paragraph.
TEST_F(BatchCardsTest, ASetAndAHostFromTheirLinksReadAsOneParagraph) {
    const Sub setClassNumbers[] = {Embedded("675", u"  ", {{'a', u"821.161.1"}}),
                                   Embedded("686", u"  ", {{'a', u"83.3"}, {'2', u"rubbk"}})};
    const std::string part =
        RecordBuilder()
            .Leader(LeaderWith(u'a', u'2'))
            .Control("001", u"A1")
            .Field("100", u"  ", {{'a', u"20200101d2020    k  y0rusy0150    ca"}})
            .Field("200", u"1 ", {{'a', u"Статья о чём-то важном"}, {'f', u"Автор"}})
            .Field("461", u" 0",
                   {Embedded("001", u"S1"),
                    Embedded("200", u"1 ", {{'a', u"Собрание сочинений в десяти томах"}}),
                    Embedded("700", u" 1", {{'a', u"Пушкин"}, {'b', u"А. С."}}), setClassNumbers[0],
                    setClassNumbers[1], Embedded("300", u"  ", {{'a', u"Примечание к собранию"}})})
            .Field("463", u" 0",
                   {Embedded("001", u"H1"),
                    Embedded("200", u"1 ", {{'a', u"Том первый"}, {'v', u"Т. 1"}}),
                    Embedded("210", u"  ", {{'a', u"М."}, {'d', u"2001"}}),
                    Embedded("675", u"  ", {{'a', u"821.161.1-1"}}),
                    Embedded("686", u"  ", {{'a', u"84(2Рос=Рус)1"}, {'2', u"rubbk"}}),
                    Embedded("300", u"  ", {{'a', u"Примечание к тому"}})})
            .Field("675", u"  ", {{'a', u"94(47)"}})
            .Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И. И."}})
            .BuildBytes(FixtureEncoding::kUtf8);
    const std::filesystem::path input = scratch_ / "part.iso";
    ASSERT_TRUE(sys::WriteWholeFile(input, part).ok());
    g_analyticDisplayMode = AnalyticDisplayMode::WithoutCommonTitle;
    ASSERT_TRUE(LoadInputFile(input.string(), true).ok);
    const std::vector<Text> window = WindowCards();
    ASSERT_EQ(window.size(), 1u);
    Text body =
        u"Статья о чём-то важном / Автор // Пушкин, А. С. Собрание сочинений в "
        u"десяти томах. - Примечание к собранию. - Том первый. - Примечание к тому. - "
        u"М., 2001. - Т. 1.";
    Text wrapped;
    WrapParagraph(body, wrapped, 7, 4);
    // The view's line ends as the batch output writes them.
    const auto lines = [](Text text) {
        std::erase(text, u'\r');
        return U8(text);
    };
    EXPECT_EQ(lines(window[0]),
              lines(u"    Иванов, И. И.\n" + wrapped + u"\n\n       УДК  94(47)"));
    EXPECT_EQ(BatchCards(input.string()), window);
}

TEST_F(BatchCardsTest, EveryRecordOfARealFileGetsTheWindowsCard) {
    const std::string input = testing::RealDataPath("nlr/TEST1.ISO");
    const std::vector<Text> batch = BatchCards(input);
    LoadShared("nlr/TEST1.ISO");
    const std::vector<Text> window = WindowCards();
    ASSERT_EQ(window.size(), 81u);
    ASSERT_EQ(batch.size(), window.size());
    for (size_t k = 0; k < window.size(); ++k) {
        EXPECT_EQ(batch[k], window[k]) << "record " << k + 1;
    }
    EXPECT_GT(batch[1].size(), 2000u) << "record 2 is a set shown with its 15 volumes";
}

}  // namespace
}  // namespace vorlane
