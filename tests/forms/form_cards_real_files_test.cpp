// Every form code, and every department and systematic builder on its own, on every
// record of the real files, loaded as the window loads them (column files, link index,
// record fetcher): no crash, and the card width, the record length and the input
// position are the caller's again after every call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "display/loaded_index.h"
#include "forms/card_builders.h"
#include "forms/form_cards.h"
#include "forms/linked_name_entry.h"
#include "forms/set_record_card.h"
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

// One call a card is made with, and its name for the failure texts.
struct NamedCall {
    std::string name;
    std::function<void(const RecordText&)> call;
};

class FormCardsRealFilesTest : public testing::LoadedFileTest {
  protected:
    // Runs every call on every record of the real files, each with the record's length
    // and input position as the view leaves them, and checks that each call gives the
    // card width, the record length and the input position back. Gives back the number
    // of records.
    int OnEveryRecord(const std::vector<NamedCall>& calls) {
        int records = 0;
        for (const std::string& file : testing::RealRecordFiles()) {
            LoadShared(file);
            const LinkIndex* index = LoadedIndex();
            EXPECT_NE(index, nullptr) << file;
            EXPECT_NE(g_indexColumnFiles, nullptr) << file;
            if (index == nullptr) {
                continue;
            }
            for (int n = 1; n <= index->RecordCount(); ++n) {
                RecordText record;
                if (!FetchIndexedRecord(index, n, record)) {
                    continue;
                }
                ++records;
                const RecordOffsetEntry entry = index->OffsetOf(n);
                g_recordLength = entry.length;
                g_inputFile.Seek(entry.offset);
                g_cardWidth = kViewCardWidth;
                for (const NamedCall& named : calls) {
                    named.call(record);
                    EXPECT_EQ(g_cardWidth, kViewCardWidth)
                        << file << " #" << n << " " << named.name;
                    EXPECT_EQ(g_recordLength, entry.length)
                        << file << " #" << n << " " << named.name;
                    EXPECT_EQ(g_inputFile.Tell(), entry.offset)
                        << file << " #" << n << " " << named.name;
                }
            }
            CloseLoadedFile();
        }
        return records;
    }
};

TEST_F(FormCardsRealFilesTest, EveryCodeOnEveryRecordGivesTheBorrowedGlobalsBack) {
    int withCards = 0;
    std::vector<NamedCall> calls;
    for (const Text& code : AllFormCodes()) {
        calls.push_back({testing::U8(code), [code, &withCards](const RecordText& record) {
                             Text out;
                             BuildFormCards(record, code, out);
                             withCards += out.empty() ? 0 : 1;
                         }});
    }
    const int records = OnEveryRecord(calls);
    EXPECT_GT(records, 150);
    EXPECT_GT(withCards, records);
}

// The department and systematic builders called on their own, with every switch and
// department mark the forms can give them, at the dispatcher's width.
TEST_F(FormCardsRealFilesTest, EveryDepartmentBuilderOnEveryRecordGivesTheBorrowedGlobalsBack) {
    std::vector<NamedCall> calls;
    const auto atFormWidth = [](std::function<void()> build) {
        const CardWidthScope width(49);
        build();
    };
    using Catalogue = void (*)(TextView, int, int, int, TextView, TextView, int, Text&);
    const std::pair<const char*, Catalogue> catalogue[] = {
        {"topographic", &BuildMapTopographicCard},
        {"microform", &BuildMicroformCard},
        {"exchange fund", &BuildExchangeFundCard},
    };
    for (const auto& [name, build] : catalogue) {
        for (const int switches : {0, 1}) {
            calls.push_back({name, [=](const RecordText& r) {
                                 atFormWidth([&] {
                                     Text out;
                                     build(r, 1, switches, switches, u"ВУП", u"Верх", 0, out);
                                 });
                             }});
        }
    }
    calls.push_back({"remark", [=](const RecordText& r) {
                         atFormWidth([&] {
                             Text out;
                             BuildRemarkCard(r, out);
                         });
                     }});
    for (const Text mark : {u"ЗИВ", u"ТЕВ", u"ТЕВ МЕП", u"ВД (с)", u"ДУФ"}) {
        for (const int mergeFlag : {0, 1}) {
            calls.push_back({"systematic " + testing::U8(mark), [=](const RecordText& r) {
                                 atFormWidth([&] {
                                     Text out;
                                     Text spare;
                                     int indent = 0;
                                     BuildSystematicCatalogueCard(r, mark, u"A + B", mergeFlag, out,
                                                                  spare, indent);
                                 });
                             }});
        }
    }
    calls.push_back({"set record", [=](const RecordText& r) {
                         atFormWidth([&] {
                             for (const int duf : {0, 1}) {
                                 Text out;
                                 int hasHeading = 0;
                                 BuildSetRecordCard(r, duf, out, hasHeading);
                             }
                         });
                     }});
    calls.push_back({"linked names", [](const RecordText& r) {
                         for (const TextView tag : {u"790", u"791", u"794", u"701"}) {
                             Text names;
                             Text titles;
                             FormatLinkedNameEntry(tag, r, names, titles, 1);
                         }
                     }});
    EXPECT_GT(OnEveryRecord(calls), 150);
}

TEST_F(FormCardsRealFilesTest, TheTitleAndSetCardsOfTest1) {
    LoadShared("nlr/TEST1.ISO");
    const LinkIndex* index = LoadedIndex();
    ASSERT_NE(index, nullptr);
    int volumes = 0;
    for (int n = 1; n <= index->RecordCount(); ++n) {
        RecordText record;
        ASSERT_TRUE(FetchIndexedRecord(index, n, record));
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
