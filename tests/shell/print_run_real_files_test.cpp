// Every form of every record of the real files, cut into catalogue cards: no line of
// the built cards is lost on the way to the card document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/form_marks.h"
#include "display/render_record.h"
#include "printing/form_table.h"
#include "printing/print_queue.h"
#include "record/input_session.h"
#include "shell/navigation.h"
#include "shell/print_run.h"
#include "shell/shell_test_support.h"

namespace vorlane {
namespace {

// The lines of text that hold more than blanks, without their line ends.
std::vector<Text> ContentLines(TextView text) {
    std::vector<Text> lines;
    Text line;
    const auto flush = [&] {
        if (line.find_first_not_of(u" \f") != Text::npos) {
            lines.push_back(line);
        }
        line.clear();
    };
    for (const char16_t c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\f') {
            flush();
        } else {
            line += c;
        }
    }
    flush();
    return lines;
}

struct Coverage {
    int formsWithCards = 0;
    int formsContinued = 0;
};

// Prints every form of the print order for record on its own and checks that every
// line of the cards the dispatcher built stands in the printed text, in order.
void ExpectEveryLinePrinted(const RecordText& record, const std::string& what, Coverage& coverage) {
    for (const FormNumber form : kFormPrintOrder) {
        std::vector<PrintCard> built;
        const FormCardsBuilder recording = [&](TextView rec, TextView code) {
            built = BuildPrintCards(rec, code);
            return built;
        };
        g_formFlags.fill(0);
        g_formFlags[static_cast<size_t>(form)] = 1;
        const PrintText print = BuildPrintText(record, recording);
        Text cards;
        for (const PrintCard& card : built) {
            cards += card.text + u"\f";
        }
        const std::vector<Text> wanted = ContentLines(cards);
        const std::vector<Text> printed = ContentLines(print.text);
        size_t at = 0;
        for (const Text& line : wanted) {
            while (at < printed.size() && printed[at] != line) {
                ++at;
            }
            ASSERT_LT(at, printed.size())
                << what << " form " << form << ": lost line " << testing::U8(line) << "\n"
                << testing::U8(print.text);
            ++at;
        }
        coverage.formsWithCards += wanted.empty() ? 0 : 1;
        coverage.formsContinued += print.text.find(kContinuationNote) != Text::npos ? 1 : 0;
    }
    g_formFlags.fill(0);
    ClearFormMarks();
}

class PrintRunRealFilesTest : public testing::LoadedFileTest {};

TEST_F(PrintRunRealFilesTest, EveryLineOfTheBuiltCardsIsPrinted) {
    const char* const files[] = {"nlr/TEST1.ISO",
                                 "nlr/TEST2.ISO",
                                 "nlr/ur.iso",
                                 "nlr-reordered/test1.iso",
                                 "neb/7-rusmarc.mrc",
                                 "neb/nlr-005177748.mrc",
                                 "neb/nlr-009670326-language.mrc",
                                 "neb/nlr-009671045-series.mrc",
                                 "neb/rgb-01002988236-rusmarc.iso",
                                 "neb/rgb-01003543129-1-series.iso",
                                 "neb/rgb-01010085686-set.iso",
                                 "marcrecord/rusmarc_2.iso",
                                 "unimarc-fr/bib.mrc"};
    Coverage coverage;
    for (const char* file : files) {
        LoadShared(file);
        for (int n = 1; n <= g_recordCount; ++n) {
            PositionAtRecord(n);
            Text shown;
            RenderShownRecord(shown, g_inputFile, DisplayMode::Card, n);
            ExpectEveryLinePrinted(g_currentRecord,
                                   std::string(file) + " record " + std::to_string(n), coverage);
        }
    }
    EXPECT_GT(coverage.formsWithCards, 0) << "the forms built cards";
}

// The real records fit their cards; a record with long notes runs onto continuation
// cards in every form that prints it.
TEST_F(PrintRunRealFilesTest, LongCardsLoseNoLine) {
    testing::RecordBuilder book = testing::BookRecord(u"L1", u"Длинное заглавие книги");
    book.Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И. И."}});
    book.Field("210", u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"2001"}});
    book.Field("215", u"  ", {{'a', u"320 с."}});
    for (int i = 1; i <= 12; ++i) {
        book.Field("300", u"  ",
                   {{'a', u"Примечание номер " + FromAscii(std::to_string(i)) +
                              u" к описанию, достаточно длинное для двух строк карточки"}});
    }
    book.Field("606", u"1 ", {{'a', u"История"}});
    book.Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А123"}});
    LoadRecords({book.BuildBytes(testing::FixtureEncoding::kCp1251)});
    PositionAtRecord(1);
    Text shown;
    RenderShownRecord(shown, g_inputFile, DisplayMode::Card, 1);
    Coverage coverage;
    ExpectEveryLinePrinted(g_currentRecord, "long record", coverage);
    EXPECT_GT(coverage.formsContinued, 0) << "some form ran onto a continuation card";
}

}  // namespace
}  // namespace vorlane
