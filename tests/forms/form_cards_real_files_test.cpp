// Every form code on every record of the real files, loaded as the window loads them
// (column files, link index, record fetcher): no crash, and the card width, the record
// length and the input position are the caller's again after every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "forms/form_cards.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "shell/shell_test_support.h"

namespace vorlane {
namespace {

// Every code the output forms pass, and a few they do not.
std::vector<Text> AllFormCodes() {
    std::vector<Text> codes = {
        u"KRT_DUL",  u"KRT_TUMVN", u"KRT_FEL",  u"KRT_VUP",  u"KRT_GIRT", u"KRT_VD",  u"KRT_OGA",
        u"KRT_UVRE", u"KRT_NIFA",  u"KRT_TF",   u"KRT_PEZ",  u"KRT_FZ",   u"KRT_OMA", u"KRT_OMTP",
        u"KRT_KEF",  u"KRT_OTM",   u"KRT_OMZB", u"KRT_DULO", u"KRT_ZIVO", u"ORIMBA",  u"KRT_ZB",
        u"KRT_ZIV",  u"KRT_TEV",   u"KRT_TEVM", u"KRT_VDS",  u"KRT_OGS",  u"KRT_OMS", u"KRT_NIFS",
        u"KRT_XTM",  u"KRT_DUF",   u"",         u"KRT_",     u"DO",       u"OK60",    u"DO600:12",
    };
    for (const Text tag :
         {u"200", u"225", u"461", u"423", u"464", u"464a", u"464p", u"600", u"601", u"602", u"604",
          u"605", u"701", u"702", u"711", u"712", u"721",  u"722",  u"790", u"791", u"794", u"500",
          u"509", u"510", u"512", u"513", u"514", u"515",  u"516",  u"517", u"540", u"541"}) {
        codes.push_back(u"DO" + tag);
        codes.push_back(u"OK" + tag);
    }
    return codes;
}

class FormCardsRealFilesTest : public testing::LoadedFileTest {};

TEST_F(FormCardsRealFilesTest, EveryCodeOnEveryRecordGivesTheBorrowedGlobalsBack) {
    const std::vector<Text> codes = AllFormCodes();
    int records = 0;
    int withCards = 0;
    for (const std::string& file : testing::RealRecordFiles()) {
        LoadShared(file);
        ASSERT_NE(g_linkIndex, nullptr) << file;
        ASSERT_NE(g_indexColumnFiles, nullptr) << file;
        for (int n = 1; n <= g_linkIndex->RecordCount(); ++n) {
            RecordText record;
            if (!FetchIndexedRecord(n, record)) {
                continue;
            }
            ++records;
            const RecordOffsetEntry entry = g_linkIndex->OffsetOf(n);
            g_recordLength = entry.length;
            g_inputFile.Seek(entry.offset);
            g_cardWidth = kViewCardWidth;
            for (const Text& code : codes) {
                Text out;
                BuildFormCards(record, code, out);
                withCards += out.empty() ? 0 : 1;
                EXPECT_EQ(g_cardWidth, kViewCardWidth)
                    << file << " #" << n << " " << testing::U8(code);
                EXPECT_EQ(g_recordLength, entry.length)
                    << file << " #" << n << " " << testing::U8(code);
                EXPECT_EQ(g_inputFile.Tell(), entry.offset)
                    << file << " #" << n << " " << testing::U8(code);
            }
        }
        CloseLoadedFile();
    }
    EXPECT_GT(records, 150);
    EXPECT_GT(withCards, records);
}

TEST_F(FormCardsRealFilesTest, TheTitleAndSetCardsOfTest1) {
    LoadShared("nlr/TEST1.ISO");
    ASSERT_NE(g_linkIndex, nullptr);
    int volumes = 0;
    for (int n = 1; n <= g_linkIndex->RecordCount(); ++n) {
        RecordText record;
        ASSERT_TRUE(FetchIndexedRecord(n, record));
        // Every record has its title card, full and short; a volume its set card.
        EXPECT_EQ(BuildFormCardList(record, u"DO200").size(), 1u) << n;
        EXPECT_EQ(BuildFormCardList(record, u"OK200").size(), 1u) << n;
        if (GetFieldLength(u"461", record, 1) >= 0) {
            ++volumes;
            EXPECT_FALSE(BuildFormCardList(record, u"DO461").empty()) << n;
        }
    }
    EXPECT_EQ(volumes, 39);
    CloseLoadedFile();
}

}  // namespace
}  // namespace vorlane
