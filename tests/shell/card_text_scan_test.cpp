// Reads the cards of every real record as a cataloguer reads a printed card, looking for
// the faults that made cards read wrong: initials spread over sixteen blanks, a stop the
// program doubled, a size given in centimetres twice or after a format in degrees, and
// a doubled blank before a parenthesis after the dash between areas. Scanned are the
// output file of a batch run of FRMDUL over every real file (the cards the window
// shows) and every form card the output forms make of every record of those files, in
// both analytic display modes. The counts are printed; every finding fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "forms/form_cards.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "settings/settings.h"
#include "shell/batch_mode.h"
#include "shell/command_line.h"
#include "shell/shell_test_support.h"

namespace vorlane {
namespace {

using testing::U8;

// What a card must never show.
enum class CardFault {
    kSpreadInitial,     // "Стрыгин, В        З        ."
    kDoubledStop,       // "Нуркин З.. 4нче", where the record holds "Нуркин З."
    kCentimetresTwice,  // "20 см. см."
    kBlankBeforeParen,  // "-  (б/ц)."
    kDegreesInCentimetres,  // "8° см."
};

const char* FaultName(CardFault fault) {
    switch (fault) {
        case CardFault::kSpreadInitial:
            return "initial followed by eight blanks";
        case CardFault::kDoubledStop:
            return "\"..\" the program made";
        case CardFault::kCentimetresTwice:
            return "\"см. см.\"";
        case CardFault::kBlankBeforeParen:
            return "\"-  (\"";
        case CardFault::kDegreesInCentimetres:
            return "\"° см.\"";
    }
    return "";
}

struct Finding {
    CardFault fault;
    std::string where;
    Text context;
};

bool IsCapital(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'\u0410' && c <= u'\u042F') || c == u'\u0401';
}

std::vector<Text> LinesOf(TextView text) {
    std::vector<Text> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of(u"\r\n\f", start);
        lines.emplace_back(
            text.substr(start, end == TextView::npos ? TextView::npos : end - start));
        if (end == TextView::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// The runs of blanks between the words of a line, in order, with the position where each
// ends; the indent is not one of them.
std::vector<std::pair<size_t, size_t>> WordGaps(TextView line) {
    std::vector<std::pair<size_t, size_t>> gaps;  // (end position, width)
    size_t i = line.find_first_not_of(u' ');
    while (i != TextView::npos && i < line.size()) {
        const size_t blank = line.find(u' ', i);
        if (blank == TextView::npos) {
            break;
        }
        const size_t next = line.find_first_not_of(u' ', blank);
        if (next == TextView::npos) {
            break;
        }
        gaps.emplace_back(next, next - blank);
        i = next;
    }
    return gaps;
}

// Justification pads a line by putting blanks in front of its words from the first word
// on, one round after the other, so a padded gap is never wider than a gap before it on
// the same line. A gap that is wider than one before it was not made by the padding.
bool CouldBePadding(TextView line, size_t gapEnd, size_t width) {
    bool earlier = false;
    for (const auto& [end, w] : WordGaps(line)) {
        if (end >= gapEnd) {
            break;
        }
        earlier = true;
        if (w < width) {
            return false;
        }
    }
    // The first gap of a line: only a padded line, as wide as a card, has it wider.
    return earlier || line.find_last_not_of(u' ') + 1 >= 44;
}

// The card's text with its line ends and the indents after them taken out, so that a
// word broken after a stop reads whole again; at[k] is true where a line began.
Text JoinedText(TextView text, std::vector<bool>& lineStart) {
    Text joined;
    lineStart.clear();
    bool atStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n' || c == u'\f') {
            atStart = true;
            continue;
        }
        if (atStart && c == u' ') {
            continue;
        }
        joined += c;
        lineStart.push_back(atStart);
        atStart = false;
    }
    return joined;
}

// The same with every run of blanks and line ends made one blank.
Text WordsOf(TextView text) {
    Text words;
    for (const char16_t c : text) {
        const bool blank = c == u' ' || c == u'\r' || c == u'\n' || c == u'\f';
        if (blank) {
            if (!words.empty() && words.back() != u' ') {
                words += u' ';
            }
        } else {
            words += c;
        }
    }
    return words;
}

// Scans one text; recordData is the data the text was made from (the decoded records of
// its file), where a ".." of the data itself is found.
void ScanText(TextView text, TextView recordData, const std::string& where,
              std::vector<Finding>& findings) {
    for (const Text& line : LinesOf(text)) {
        for (size_t i = 0; i < line.size(); ++i) {
            // A capital standing alone, as an initial without its stop, then eight blanks.
            if (IsCapital(line[i]) && (i == 0 || line[i - 1] == u' ') &&
                line.compare(i + 1, 8, u"        ") == 0) {
                const size_t end = line.find_first_not_of(u' ', i + 1);
                const size_t width = (end == Text::npos ? line.size() : end) - i - 1;
                if (end == Text::npos || !CouldBePadding(line, end, width)) {
                    findings.push_back({CardFault::kSpreadInitial, where, line});
                }
            }
            if (line.compare(i, 4, u"-  (") == 0 && !CouldBePadding(line, i + 3, 2)) {
                findings.push_back({CardFault::kBlankBeforeParen, where, line});
            }
        }
    }

    std::vector<bool> lineStart;
    const Text joined = JoinedText(text, lineStart);
    for (size_t i = 0; i + 1 < joined.size(); ++i) {
        if (joined[i] != u'.' || joined[i + 1] != u'.' || (i > 0 && joined[i - 1] == u'.') ||
            (i + 2 < joined.size() && joined[i + 2] == u'.')) {
            continue;
        }
        // The word before the stops, back to a blank or the start of its line, and the
        // character after them: "З.. " is the program's, "д..н" the record's.
        size_t from = i;
        while (from > 0 && i - from < 6 && joined[from - 1] != u' ' && !lineStart[from]) {
            --from;
        }
        const Text context = joined.substr(from, i + 3 - from);
        if (recordData.find(context) == TextView::npos) {
            findings.push_back({CardFault::kDoubledStop, where, joined.substr(from, 40)});
        }
    }

    for (const Text& form : {WordsOf(text), joined}) {
        const std::pair<TextView, CardFault> wrongUnits[] = {
            {u"см. см.", CardFault::kCentimetresTwice},
            {u"см.см.", CardFault::kCentimetresTwice},
            {u"° см.", CardFault::kDegreesInCentimetres},
            {u"°см.", CardFault::kDegreesInCentimetres},
        };
        for (const auto& [unit, fault] : wrongUnits) {
            for (size_t at = form.find(unit); at != Text::npos; at = form.find(unit, at + 1)) {
                findings.push_back({fault, where, form.substr(at < 30 ? 0 : at - 30, 40)});
            }
        }
    }
}

class CardTextScanTest : public testing::LoadedFileTest {
  protected:
    // The decoded records of the loaded file, one after the other.
    static Text RecordDataOfLoadedFile() {
        Text data;
        const LinkIndex* index = LoadedIndex();
        for (int n = 1; index != nullptr && n <= index->RecordCount(); ++n) {
            RecordText record;
            if (FetchIndexedRecord(index, n, record)) {
                data += record;
            }
        }
        return data;
    }

    static void Report(const char* what, int texts, const std::vector<Finding>& findings) {
        std::map<CardFault, int> counts;
        for (const Finding& f : findings) {
            ++counts[f.fault];
        }
        std::cout << what << ": " << texts << " texts scanned";
        for (const CardFault fault :
             {CardFault::kSpreadInitial, CardFault::kDoubledStop, CardFault::kCentimetresTwice,
              CardFault::kBlankBeforeParen, CardFault::kDegreesInCentimetres}) {
            std::cout << "; " << FaultName(fault) << ": " << counts[fault];
        }
        std::cout << "\n";
        for (const Finding& f : findings) {
            ADD_FAILURE() << FaultName(f.fault) << " in " << f.where << ": \"" << U8(f.context)
                          << "\"";
        }
    }
};

TEST_F(CardTextScanTest, TheBatchCardsOfEveryRealFileReadRight) {
    std::vector<Finding> findings;
    int texts = 0;
    for (const std::string& file : testing::RealRecordFiles()) {
        LoadShared(file);
        const Text data = RecordDataOfLoadedFile();
        CloseLoadedFile();
        const std::filesystem::path output = scratch_ / "out.txt";
        std::ostringstream errors;
        const int code = RunBatch(ParseCommandLine({"-I" + testing::RealDataPath(file),
                                                    "-K" + output.string(), "-FFRMDUL"}),
                                  errors);
        ResetSettings();
        if (code != 0) {
            continue;  // not a file of records: nothing to read
        }
        ScanText(ReadTextFile(output), data, file + " -FFRMDUL", findings);
        ++texts;
    }
    EXPECT_GT(texts, 15);
    Report("batch -FFRMDUL output", texts, findings);
}

TEST_F(CardTextScanTest, EveryFormCardOfEveryRealRecordReadsRight) {
    std::vector<Text> codes = {
        u"KRT_DUL",  u"KRT_TUMVN", u"KRT_FEL",  u"KRT_VUP",  u"KRT_GIRT", u"KRT_VD",
        u"KRT_OGA",  u"KRT_UVRE",  u"KRT_NIFA", u"KRT_TF",   u"KRT_PEZ",  u"KRT_FZ",
        u"KRT_OMA",  u"KRT_OMTP",  u"KRT_KEF",  u"KRT_OTM",  u"KRT_OMZB", u"KRT_DULO",
        u"KRT_ZIVO", u"ORIMBA",    u"KRT_ZB",   u"KRT_ZIV",  u"KRT_TEV",  u"KRT_TEVM",
        u"KRT_VDS",  u"KRT_OGS",   u"KRT_OMS",  u"KRT_NIFS", u"KRT_XTM",  u"KRT_DUF",
    };
    for (const Text tag :
         {u"200", u"225", u"461", u"423", u"464", u"464a", u"464p", u"600", u"601", u"602", u"604",
          u"605", u"701", u"702", u"711", u"712", u"721",  u"722",  u"790", u"791", u"794", u"500",
          u"509", u"510", u"512", u"513", u"514", u"515",  u"516",  u"517", u"540"}) {
        codes.push_back(u"DO" + tag);
        codes.push_back(u"OK" + tag);
    }
    std::vector<Finding> findings;
    int texts = 0;
    for (const std::string& file : testing::RealRecordFiles()) {
        LoadShared(file);
        const Text data = RecordDataOfLoadedFile();
        const LinkIndex* index = LoadedIndex();
        for (int n = 1; index != nullptr && n <= index->RecordCount(); ++n) {
            RecordText record;
            if (!FetchIndexedRecord(index, n, record)) {
                continue;
            }
            for (const AnalyticDisplayMode mode :
                 {AnalyticDisplayMode::WithoutCommonTitle, AnalyticDisplayMode::WithCommonTitle}) {
                g_analyticDisplayMode = mode;
                for (const Text& code : codes) {
                    Text cards;
                    BuildFormCards(record, code, cards);
                    if (!cards.empty()) {
                        ScanText(cards, data, file + " #" + std::to_string(n) + " " + U8(code),
                                 findings);
                        ++texts;
                    }
                }
            }
        }
        CloseLoadedFile();
        ResetSettings();
    }
    EXPECT_GT(texts, 5000);
    Report("form cards", texts, findings);
}

}  // namespace
}  // namespace vorlane
