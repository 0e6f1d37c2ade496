/*
 * Runs the print dispatcher against a fake form builder and a fake print layer, and checks what
 * reaches the card document, the form marks and the ticks for the next run. A test loads answers
 * keyed by form code, ticks forms in g_formFlags and calls Run, which passes both fakes to
 * RunPrint. The print layer fake reads the document back from disk, so the text compared is what
 * was really written. Marks, ticks, queue, cursor and analytic links are globals shared with the
 * code under test, so the fixture sets them up before each test. A run can move the ticks, so a
 * test that prints again usually clears the flags and ticks its form anew.
 */
#include "shell/print_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "cardtext/form_marks.h"
#include "printing/card_document.h"
#include "printing/print_queue.h"
#include "printing/print_script.h"
#include "record/shown_record.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::Embedded;
using testing::RecordBuilder;

const Text kCrLf = u"\r\n";
// Built from kCrLf, so it must stay below it: constants of one source file are initialised in the
// order they are written.
const Text kNote49 = kCrLf + kCrLf + Text(38, u' ') + u"см. след. карт.";

Text Lines(const Text& label, int count) {
    Text text;
    for (int i = 1; i <= count; ++i) {
        text += label + u" " + FromAscii(std::to_string(i)) + kCrLf;
    }
    return text;
}

std::string Slurp(const fs::path& path) {
    // Binary mode keeps the byte order mark and the CR LF pairs as they are on disk, so the
    // comparison is byte for byte. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Text Leader(char16_t hierarchy) {
    Text leader = u"     nam  22        450 ";
    // The template is 24 characters long and position 8 is the blank right after "nam", so
    // overwriting it leaves the length and the other positions as they were.
    leader[8] = hierarchy;
    return leader;
}

// A record whose leader position 8 is hierarchy, with the extra fields asked for.
Text Record(char16_t hierarchy = u' ', bool with794 = false, bool with541 = false) {
    // Field 200 and field 700 are in every record built here. The two flags add what particular
    // branches need: 541 supplies the title for the other script's card, and 794 decides which
    // code form 66 asks for.
    RecordBuilder builder;
    builder.Leader(Leader(hierarchy)).Control("001", u"R1");
    builder.Field("200", u"1 ", {{'a', u"Заглавие"}});
    builder.Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И. И."}});
    if (with541) {
        builder.Field("541", u"1 ", {{'a', u"Parallel title"}});
    }
    if (with794) {
        builder.Field("794", u" 0", {{'a', u"Ivanov"}});
    }
    return builder.BuildText();
}

// A record with '2' at leader position 8 and a 461 field that embeds the 001 of another record,
// S1. The tests use it where the reverse side, form 15, has to come into play.
Text Volume() {
    return RecordBuilder()
        .Leader(Leader(u'2'))
        .Control("001", u"V1")
        .Field("200", u"1 ", {{'a', u"Т. 1"}})
        .Field("461", u" 1", {Embedded("001", u"S1")})
        .BuildText();
}

// A form dispatcher that records what it was asked for and answers from a table.
struct FakeBuilder {
    // Codes pile up in the order asked over all runs of a test and are not reset between them, so
    // an expectation after two runs lists both.
    std::vector<Text> codes;
    std::vector<std::pair<Text, std::vector<PrintCard>>> answers;

    // The returned function keeps a pointer to this object, so the FakeBuilder must outlive it and
    // stay where it is. The record text is ignored; the code alone picks the answer.
    FormCardsBuilder Function() {
        return [this](TextView, TextView code) {
            codes.emplace_back(code);
            // The first answer with a matching code wins, so a second Answer for the same code has
            // no effect until answers is cleared.
            for (const auto& [answerCode, cards] : answers) {
                if (answerCode == code) {
                    return cards;
                }
            }
            // A code without an answer yields no cards, which is how the tests stage a form that
            // has nothing to print.
            return std::vector<PrintCard>();
        };
    }
    // The cards of code: text cut at its form feeds, each card with the same shelf mark
    // and header line.
    void Answer(const Text& code, const Text& text, const Text& header = u"") {
        // One form feed gives two cards: "a\fb" becomes "a" and "b". An empty text still gives one
        // card with empty text, and a trailing form feed adds an empty last card.
        std::vector<PrintCard> cards;
        size_t start = 0;
        for (;;) {
            const size_t ff = text.find(u'\f', start);
            PrintCard& card = cards.emplace_back();
            card.text = text.substr(start, ff == Text::npos ? Text::npos : ff - start);
            card.layout.shelfMarks = u"ОФ А1";
            card.layout.cardWidth = 49;
            card.layout.shelfMarkColumnWidth = 8;
            card.layout.cardIndent = 1;
            card.headerLine = header;
            // The last piece has no form feed after it; leaving here, after the card is filled in,
            // keeps that piece.
            if (ff == Text::npos) {
                break;
            }
            start = ff + 1;
        }
        answers.emplace_back(code, cards);
    }
};

class PrintRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(GetPrintFolder(folder_).ok());
        document_ = CardDocumentPath(folder_);
        // remove_all also clears a directory, which one of the tests puts at this path to make the
        // write fail.
        fs::remove_all(document_);
        ClearFormMarks();
        g_formFlags.fill(0);
        g_printQueue.fill(0);
        // The queue 0, 14, 3, 24; form 0 ticked and used.
        g_printQueue[0] = 1;
        // Queue entries hold the form number plus one, so 15 stands for form 14 and the zeros from
        // the fill cannot be taken for form 0.
        g_printQueue[1] = 15;
        g_printQueue[2] = 4;
        g_printQueue[3] = 25;
        // The cursor stands on the first slot, already used, so the next form to be ticked is the
        // one in the second slot, form 14.
        g_printQueueCursor = 0;
        g_printQueueCursorUsed = 1;
        g_analyticLinks.clear();
    }
    void TearDown() override {
        fs::remove_all(document_);
        g_formFlags.fill(0);
        ClearFormMarks();
    }

    // Runs one print with the fakes. handOvers_ adds up over the runs of a test, while
    // handedOverText_ is replaced at each hand-over and keeps its earlier text when a run never
    // gets that far.
    PrintRunOutcome Run(const Text& record) {
        return RunPrint(
            record, builder_.Function(), [this](const fs::path& document, Text& message) {
                ++handOvers_;
                handedOverText_.clear();
                if (!ReadCardDocument(document, handedOverText_).ok()) {
                    ADD_FAILURE() << "the card document cannot be read back";
                }
                message = handOverMessage_;
                // A message set by the test outranks handOverResult_: the hand-over then counts as
                // failed whatever result was chosen.
                return handOverMessage_.empty() ? handOverResult_ : CardHandOverResult::kFailed;
            });
    }

    // Lists the forms whose flag is exactly 1 in ascending form number, which need not be the
    // order they print in.
    std::vector<FormNumber> Ticked() const {
        std::vector<FormNumber> ticked;
        for (size_t f = 0; f < g_formFlags.size(); ++f) {
            if (g_formFlags[f] == 1) {
                ticked.push_back(static_cast<FormNumber>(f));
            }
        }
        return ticked;
    }

    fs::path folder_;
    fs::path document_;
    FakeBuilder builder_;
    int handOvers_ = 0;
    Text handedOverText_;
    Text handOverMessage_;
    // What the user does with the cards shown, when the print layer has no message.
    CardHandOverResult handOverResult_ = CardHandOverResult::kPrinted;
};

TEST_F(PrintRunTest, NothingTickedWritesNothingAndTicksTheNextForm) {
    const PrintRunOutcome outcome = Run(Record());
    EXPECT_EQ(outcome.result, PrintRunResult::kNothingTicked);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_TRUE(builder_.codes.empty());
    EXPECT_EQ(handOvers_, 0);
    EXPECT_FALSE(fs::exists(document_));
    // The run had nothing to print, yet it moves on from the used slot of form 0 to the next queue
    // entry.
    EXPECT_EQ(Ticked(), std::vector<FormNumber>{14});
}

TEST_F(PrintRunTest, AOneCardRunIsTheByteOrderMarkAndTheCardText) {
    builder_.Answer(u"KRT_DUL", u"Иванов\r\n  Заглавие\r\n");
    g_formFlags[0] = 1;
    const PrintRunOutcome outcome = Run(Record());
    EXPECT_EQ(outcome.result, PrintRunResult::kHandedOver);
    EXPECT_EQ(builder_.codes, std::vector<Text>{u"KRT_DUL"});
    // Compares the raw file, byte order mark included, while handedOverText_ below is the decoded
    // text without it. A single card has no form feed in either.
    EXPECT_EQ(Slurp(document_), sys::EncodeUtf16LeWithBom(u"Иванов\r\n  Заглавие\r\n"));
    EXPECT_EQ(handOvers_, 1);
    EXPECT_EQ(handedOverText_, u"Иванов\r\n  Заглавие\r\n");
    EXPECT_EQ(g_formMarks[0], u"+");
    // The tick of the printed form 0 is gone and the next form of the queue has taken its place.
    EXPECT_EQ(Ticked(), std::vector<FormNumber>{14});
}

TEST_F(PrintRunTest, ASetRecordsCardsCloseWithTheContinuationNote) {
    // The card text ends with its header line and the same line is passed as headerLine, so the
    // note is expected after the header, not before it.
    const Text header = u"   A      ТЕВ";
    const Text card = Lines(u"line", 3) + kCrLf + header;
    builder_.Answer(u"KRT_TEV", card + u"\f" + card, header);
    builder_.Answer(u"KRT_DUL", Lines(u"line", 3) + u"\f" + Lines(u"line", 3));

    g_formFlags[5] = 1;
    ASSERT_EQ(Run(Record(u'1')).result, PrintRunResult::kHandedOver);
    EXPECT_EQ(handedOverText_, card + kNote49 + u"\f" + card + kNote49) << "form 5: every card";

    // The run before has changed the ticks; without this reset, forms ticked by the queue would
    // add their cards to the text compared below.
    g_formFlags.fill(0);
    g_formFlags[0] = 1;
    ASSERT_EQ(Run(Record(u'1')).result, PrintRunResult::kHandedOver);
    EXPECT_EQ(handedOverText_, Lines(u"line", 3) + u"\f" + Lines(u"line", 3) + kNote49)
        << "form 0: once at the end";

    // A record that is no set, or a set with analytics, gets no note.
    g_formFlags.fill(0);
    g_formFlags[0] = 1;
    ASSERT_EQ(Run(Record()).result, PrintRunResult::kHandedOver);
    EXPECT_EQ(handedOverText_, Lines(u"line", 3) + u"\f" + Lines(u"line", 3));
    // One analytic link is enough to drop the note from the same set record that received it
    // above.
    g_analyticLinks = {7};
    g_formFlags.fill(0);
    g_formFlags[0] = 1;
    ASSERT_EQ(Run(Record(u'1')).result, PrintRunResult::kHandedOver);
    EXPECT_EQ(handedOverText_, Lines(u"line", 3) + u"\f" + Lines(u"line", 3));
}

// No answers are loaded, so both runs end without cards and their results are ignored. What counts
// is the code asked for: DO794 when the record has field 794, DO791 when it has not.
TEST_F(PrintRunTest, Form66IsBuiltFor794Or791) {
    g_formFlags[66] = 1;
    (void)Run(Record(u' ', true));
    g_formFlags.fill(0);
    g_formFlags[66] = 1;
    (void)Run(Record());
    EXPECT_EQ(builder_.codes, (std::vector<Text>{u"DO794", u"DO791"}));
}

TEST_F(PrintRunTest, EveryTickedFormIsPrintedInPrintOrder) {
    // The volume rule ticks the reverse side beside the next form of the queue.
    builder_.Answer(u"KRT_FEL", u"Фелдун\r\n");
    builder_.Answer(u"KRT_ZIVO", u" ЗИВ ┐  A + B\r\n ТЕВ ┘\r\n");
    g_formFlags[15] = 1;
    g_formFlags[3] = 1;
    const PrintRunOutcome outcome = Run(Volume());
    EXPECT_EQ(outcome.result, PrintRunResult::kHandedOver);
    EXPECT_EQ(builder_.codes, (std::vector<Text>{u"KRT_FEL", u"KRT_ZIVO"}));
    // One form feed stands between the cards of the two forms, and none follows the last card.
    EXPECT_EQ(handedOverText_, u"Фелдун\r\n\f ЗИВ ┐  A + B\r\n ТЕВ ┘\r\n");
    EXPECT_EQ(g_formMarks[3], u"+");
    EXPECT_EQ(g_formMarks[15], u"+");
}

TEST_F(PrintRunTest, AFormWithoutCardsIsNotMarkedPrinted) {
    builder_.Answer(u"KRT_FEL", u"Фелдун\r\n");
    g_formMarks[24] = g_markToPrint;
    g_formFlags[3] = 1;
    g_formFlags[24] = 1;
    ASSERT_EQ(Run(Record()).result, PrintRunResult::kHandedOver);
    // Form 24 was asked for its cards and gave none, so it keeps the mark it had, while form 3 in
    // the same run is marked printed.
    EXPECT_EQ(builder_.codes, (std::vector<Text>{u"KRT_FEL", u"KRT_TF"}));
    EXPECT_EQ(g_formMarks[3], u"+");
    EXPECT_EQ(g_formMarks[24], u">");
}

TEST_F(PrintRunTest, NoCardsShowTheMessageAndPrintNothing) {
    g_formMarks[0] = g_markToPrint;
    g_formFlags[0] = 1;
    const PrintRunOutcome outcome = Run(Record());
    EXPECT_EQ(outcome.result, PrintRunResult::kNoCards);
    EXPECT_EQ(outcome.message,
              u"ОТОБРАЖЕНИЕ КАРТОЧКИ НЕ СФОРМИРОВАНО - НЕКОРРЕКТНОСТЬ В БИБ.ЗАПИСИ! (Есть ли в "
              u"б/з 689 поле?)");
    EXPECT_EQ(handOvers_, 0);
    // With no cards at all the run stops before the document is written, so no empty file is left
    // behind.
    EXPECT_FALSE(fs::exists(document_));
    EXPECT_EQ(g_formMarks[0], u">");
}

TEST_F(PrintRunTest, AFailureMarksNothingAndKeepsTheTicks) {
    builder_.Answer(u"KRT_DUL", u"Иванов\r\n");
    g_formMarks[0] = g_markToPrint;

    // The card document cannot be written: the earlier cards are not shown instead.
    ASSERT_TRUE(WriteCardDocument(document_, u"earlier cards").ok());
    fs::remove(document_);
    // A directory under the document's name makes opening it for writing fail. The write just
    // before shows that the path itself is usable.
    fs::create_directory(document_);
    g_formFlags[0] = 1;
    PrintRunOutcome outcome = Run(Record());
    EXPECT_EQ(outcome.result, PrintRunResult::kFailed);
    EXPECT_NE(outcome.message.find(u"GUVA.DOC"), Text::npos);
    EXPECT_EQ(handOvers_, 0);
    EXPECT_EQ(g_formMarks[0], u">");
    EXPECT_EQ(Ticked(), std::vector<FormNumber>{0});
    // Clears the way for the second half, where the document is written and the failure comes from
    // the print layer instead.
    fs::remove_all(document_);

    // The print layer refuses it.
    handOverMessage_ = u"Не удалось напечатать карточки.";
    // Form 0 is not ticked again here: the failed run has kept its tick, as checked above, and
    // this run depends on it.
    outcome = Run(Record());
    EXPECT_EQ(outcome.result, PrintRunResult::kFailed);
    EXPECT_EQ(outcome.message, u"Не удалось напечатать карточки.");
    EXPECT_EQ(g_formMarks[0], u">");
    EXPECT_EQ(Ticked(), std::vector<FormNumber>{0});
}

// Escape in the print preview marked "ДУЛ" printed and ticked the next form, though
// nothing was printed.
TEST_F(PrintRunTest, CardsClosedUnprintedLeaveMarksAndTicksAsTheyWere) {
    builder_.Answer(u"KRT_DUL", u"Иванов\r\n");
    builder_.Answer(u"KRT_ZB", u"Предмет\r\n");
    g_formMarks[0] = g_markToPrint;
    g_formFlags[0] = 1;
    g_formFlags[6] = 1;
    handOverResult_ = CardHandOverResult::kClosed;
    // A volume: the build of form 6 makes its reverse side due, which a print would keep.
    const PrintRunOutcome outcome = Run(Volume());
    EXPECT_EQ(outcome.result, PrintRunResult::kClosed);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_EQ(handOvers_, 1);
    EXPECT_EQ(g_formMarks[0], u">");
    EXPECT_EQ(g_formMarks[6], u"");
    // Form 15 became due while form 6 was being built, but that mark must not survive a run whose
    // cards were closed unprinted.
    EXPECT_EQ(g_formMarks[15], u"");
    EXPECT_EQ(Ticked(), (std::vector<FormNumber>{0, 6}));
    EXPECT_EQ(g_printQueueCursor, 0);
    EXPECT_EQ(g_printQueueCursorUsed, 1);

    // Printed at the next try, the same cards are marked and the queue goes on.
    handOverResult_ = CardHandOverResult::kPrinted;
    // No ticks are set before this second try; it prints from those the closed run left in place.
    // This time the mark for form 15 is kept, as to be printed.
    ASSERT_EQ(Run(Volume()).result, PrintRunResult::kHandedOver);
    EXPECT_EQ(g_formMarks[0], u"+");
    EXPECT_EQ(g_formMarks[6], u"+");
    EXPECT_EQ(g_formMarks[15], u">");
    EXPECT_NE(Ticked(), (std::vector<FormNumber>{0, 6}));
}

TEST_F(PrintRunTest, TheOtherScriptCardOnlyWithText) {
    // The text ran onto a continuation card: the card of the other script follows,
    // when its block says more than line ends.
    builder_.Answer(u"KRT_DUL", Lines(u"line", 20));
    g_formFlags[0] = 1;
    const Text bare = RecordBuilder().Leader(Leader(u' ')).Control("001", u"B1").BuildText();
    ASSERT_EQ(Run(bare).result, PrintRunResult::kHandedOver);
    // Twenty lines overflow one card, so the single form feed is the break to the continuation
    // card. The record has no field 541, so a second one would mean a blank card was added.
    EXPECT_EQ(std::count(handedOverText_.begin(), handedOverText_.end(), u'\f'), 1)
        << "no card of empty lines";

    g_formFlags.fill(0);
    g_formFlags[0] = 1;
    ASSERT_EQ(Run(Record(u' ', false, true)).result, PrintRunResult::kHandedOver);
    // One form feed for the continuation card and one for the card of the other script, now that
    // field 541 gives it text.
    EXPECT_EQ(std::count(handedOverText_.begin(), handedOverText_.end(), u'\f'), 2);
    const size_t lastCard = handedOverText_.rfind(u'\f');
    // The other script's card opens with an empty line, so CR LF comes straight after the form
    // feed.
    EXPECT_EQ(handedOverText_.substr(lastCard, 3), u"\f\r\n");
    EXPECT_NE(handedOverText_.find(u"Parallel title", lastCard), Text::npos);

    // A card that fits gives none.
    builder_.answers.clear();
    builder_.Answer(u"KRT_DUL", Lines(u"line", 5));
    g_formFlags.fill(0);
    g_formFlags[0] = 1;
    ASSERT_EQ(Run(Record(u' ', false, true)).result, PrintRunResult::kHandedOver);
    EXPECT_EQ(handedOverText_, Lines(u"line", 5));
}

TEST_F(PrintRunTest, TheClosingBlocksOfTheMapsAndTitleNoteForms) {
    // The maps department's card runs on without the other script's card, and closes
    // with its tracing block when there is one.
    builder_.Answer(u"KRT_OMA", Lines(u"line", 20));
    // This answer carries a header line, unlike the one for KRT_OMA, and stays loaded for both
    // runs of the test.
    builder_.Answer(u"KRT_TEVM", Lines(u"line", 3), u"   A      ТЕВ");
    g_formFlags[19] = 1;
    ASSERT_EQ(Run(Record(u' ', false, true)).result, PrintRunResult::kHandedOver);
    // The record has a 541 title and the text overflows, which for form 0 would add the other
    // script's card; form 19 must leave it out.
    EXPECT_EQ(handedOverText_.find(u"Parallel title"), Text::npos);

    // The title note of form 87 is a card of its own and marks form 79 to be printed.
    g_formFlags.fill(0);
    g_formFlags[87] = 1;
    ASSERT_EQ(Run(Record(u' ', false, true)).result, PrintRunResult::kHandedOver);
    const size_t lastCard = handedOverText_.rfind(u'\f');
    ASSERT_NE(lastCard, Text::npos);
    // The search starts at the last form feed, so the title has to be in the final card and not
    // merely somewhere in the text.
    EXPECT_NE(handedOverText_.find(u"Parallel title", lastCard), Text::npos);
    // Nothing in this test ticks or marks form 79, so the mark comes from printing form 87, which
    // is itself marked printed.
    EXPECT_EQ(g_formMarks[79], u">");
    EXPECT_EQ(g_formMarks[87], u"+");
}

}  // namespace
}  // namespace vorlane
