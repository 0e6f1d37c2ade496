// The two renderings of a set's volume cards: the view's card (BuildRecordCard, which
// the print forms also use) and the export's (BuildRecordCardForExport) read the
// volumes through one loop and differ only in its three settings. Each test below
// shows one setting in both cards, so that giving either card the other's value, or
// flipping one alone, changes what a test sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/export_render.h"
#include "display/record_card.h"
#include "display/render_record.h"
#include "display/render_test_support.h"
#include "record/lists.h"
#include "record/shown_record.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FileOf;
using testing::LeaderWith;
using testing::LoadedInput;
using testing::RecordBuilder;

std::string Narrow(TextView text) {
    return sys::EncodeUtf8(text);
}

RecordBuilder Titled(TextView id, TextView title) {
    RecordBuilder b;
    b.Control("001", id)
        .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', Text(title)}});
    return b;
}

// A set and its three volumes, in this order in the file: one without a designation,
// "Т. 1" with a field too short to hold its indicators (a finding of the raw structure
// that still lets it render), and "Т. 2".
class VolumeCardsLoopTest : public testing::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        set_ = Titled(u"SET", u"Собрание").Leader(LeaderWith(u'm', u'1')).BuildText();
        input_ = std::make_unique<LoadedInput>(
            FileOf({set_, Volume(u"V0", u"", u"Без номера").BuildText(),
                    Volume(u"V1", u"Т. 1", u"Первый").Raw("215", u"  ").BuildText(),
                    Volume(u"V2", u"Т. 2", u"Второй").BuildText()}));
        g_listOptions[ListOption::FullSetDescription] = 1;
    }
    void TearDown() override {
        input_.reset();
        RenderTest::TearDown();
    }

    static RecordBuilder Volume(TextView id, TextView designation, TextView title) {
        RecordBuilder b = Titled(id, title);
        b.Leader(LeaderWith(u'm', u'2'));
        if (designation.empty()) {
            b.Field("461", u" 1", {Embedded("001", u"SET")});
        } else {
            b.Field("461", u" 1",
                    {Embedded("001", u"SET"),
                     Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', Text(designation)}})});
        }
        return b;
    }

    // The set as the record shown, sound, before its card is built.
    void ShowTheSet() {
        g_currentRecord = set_;
        g_recordHasErrors = 0;
        ClearLinkLists();
    }
    Text ViewCard() {
        ShowTheSet();
        Text out;
        BuildRecordCard(set_, out, 0, 0);
        return out;
    }
    Text ExportCard() {
        ShowTheSet();
        Text out;
        BuildRecordCardForExport(set_, out);
        return out;
    }

    // The volume titles of a card in the order they stand in it.
    static std::vector<std::string> TitlesInOrder(TextView card) {
        std::vector<std::pair<size_t, std::string>> found;
        for (const char16_t* title : {u"Без номера", u"Первый", u"Второй"}) {
            const size_t at = card.find(title);
            if (at != TextView::npos) {
                found.emplace_back(at, Narrow(title));
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> titles;
        for (const auto& [at, title] : found) {
            titles.push_back(title);
        }
        return titles;
    }

    Text set_;
    std::unique_ptr<LoadedInput> input_;
};

const std::vector<std::string> kInNumberOrder = {"Без номера", "Первый", "Второй"};

TEST_F(VolumeCardsLoopTest, TheViewRendersTheVolumesInTheDisplayModeInForceTheExportAsCards) {
    // A volume renders nothing in the field-layout and error-list modes, so a set card
    // built for the view while one of them is in force has no volume cards.
    for (const DisplayMode mode :
         {DisplayMode::Card, DisplayMode::RusmarcFields, DisplayMode::ErrorList}) {
        SCOPED_TRACE(static_cast<int>(mode));
        g_displayMode = mode;
        const Text view = ViewCard();
        EXPECT_EQ(TitlesInOrder(view),
                  mode == DisplayMode::Card ? kInNumberOrder : std::vector<std::string>{})
            << Narrow(view);
        const Text exported = ExportCard();
        EXPECT_EQ(TitlesInOrder(exported), kInNumberOrder) << Narrow(exported);
        EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), (std::vector<int>{2, 3, 4}));
    }
}

TEST_F(VolumeCardsLoopTest, TheViewKeepsTheLastVolumeReadAndItsFindingTheExportTheSet) {
    g_displayMode = DisplayMode::Card;
    ViewCard();
    // The view's error flag then tells of the volume with the finding.
    EXPECT_EQ(OwnIdentifier(g_currentRecord), u"V2");
    EXPECT_EQ(g_recordHasErrors, 1);

    ExportCard();
    EXPECT_EQ(OwnIdentifier(g_currentRecord), u"SET");
    EXPECT_EQ(g_recordHasErrors, 0);
}

TEST_F(VolumeCardsLoopTest, OnlyTheExportClearsTheNumberAnEarlierCardFiled) {
    // An earlier set card left the number 9 in the first volume's element; the volume
    // without a designation files none of its own.
    g_displayMode = DisplayMode::Card;
    g_setVolumeOrder.assign({0, 9, 0, 0});
    const Text view = ViewCard();
    EXPECT_EQ(TitlesInOrder(view), (std::vector<std::string>{"Первый", "Второй", "Без номера"}))
        << Narrow(view);

    g_setVolumeOrder.assign({0, 9, 0, 0});
    const Text exported = ExportCard();
    EXPECT_EQ(TitlesInOrder(exported), kInNumberOrder) << Narrow(exported);
}

}  // namespace
}  // namespace vorlane
