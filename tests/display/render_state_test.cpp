// The one snapshot of a render's state: a scope gives back everything a render writes
// but what its options keep; the inputs of a linked card are the members of the state
// without buffers.
//
// Each test names every member of RenderState (or of its Inputs) in a structured
// binding: a member added to the struct stops these tests from building until they set
// it too, so that every member is held by them.
#include "display/render_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "checks/check_report.h"
#include "display/render_record.h"
#include "display/render_test_support.h"
#include "record/input_session.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FileOf;
using testing::LeaderWith;
using testing::LoadedInput;
using testing::RecordBuilder;

RecordBuilder Titled(TextView id, TextView title) {
    RecordBuilder b;
    b.Control("001", id)
        .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', Text(title)}})
        .Field("606", u"1 ", {{'a', u"История"}})
        .Field("606", u"1 ", {{'a', u"География"}});
    return b;
}

RecordBuilder Volume(TextView id, TextView designation, TextView title) {
    RecordBuilder b = Titled(id, title);
    b.Leader(LeaderWith(u'm', u'2'))
        .Field("461", u" 1",
               {Embedded("001", u"SET"),
                Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', Text(designation)}})});
    return b;
}

// A set with the subject headings on its card (which move the running numbers on) and
// two volumes, whose cards file their designations.
class RenderStateTest : public testing::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        input_ = std::make_unique<LoadedInput>(
            FileOf({Titled(u"SET", u"Собрание").Leader(LeaderWith(u'm', u'1')).BuildText(),
                    Volume(u"V2", u"Т. 2", u"Второй").BuildText(),
                    Volume(u"V1", u"Т. 1", u"Первый").BuildText()}));
        g_listOptions[ListOption::FullSetDescription] = 1;
        g_listOptions[ListOption::SubjectHeadings] = 1;
        input_->Show(2, DisplayMode::Card);
    }
    void TearDown() override {
        input_.reset();
        RenderTest::TearDown();
    }

    // Reads and renders the card of a record of the file, inside whatever scope the
    // caller holds: by itself, or as the volume of a set's card at its place (from 1).
    Text RenderAt(int recordNumber, int volumeOrdinal = 0) {
        const RecordOffsetEntry entry = input_->index().OffsetOf(recordNumber);
        g_inputFile.Seek(entry.offset);
        g_recordLength = entry.length;
        Text out;
        int level = 0;
        RenderRecord(out, g_inputFile, DisplayMode::Card, 0, 0, volumeOrdinal > 0 ? 1 : 0,
                     volumeOrdinal, recordNumber, level);
        return out;
    }

    // Renders the set as the view does.
    void RenderTheSet() {
        ASSERT_NE(RenderAt(1).find(u"Второй"), Text::npos) << "the set's card shows its volumes";
    }

    std::unique_ptr<LoadedInput> input_;
};

// The state in force with every member set to a value that no render of the file leaves.
RenderState UnusualState() {
    RenderState state = RenderState::InForce();
    auto& [written, numbering, settings, lines] = state;
    auto& [shown, recordLength, inputPosition, encodings, ownHoldingsRecord, volumeOrder] = written;
    shown.record = u"not a record";
    shown.multiVolumeLinks = {7, 8};
    shown.analyticLinks = {9};
    shown.otherLinks = {10, 11};
    shown.values = {u'z', u"999", 1, 1, 1};
    recordLength = 12345;
    inputPosition = 3;
    encodings = {kEncodingCp866, kEncodingCp866, DisplayEncoding::Dos, false};
    ownHoldingsRecord = 7;
    volumeOrder = {{0, 5, 6}, {{}, {5, {5}}}, 41};
    numbering = {17, 1, 23, 29};
    settings.listOptions[ListOption::RecordId] = 1;
    settings.protocolLayout = 0;
    settings.analyticDisplayMode = AnalyticDisplayMode::WithoutCommonTitle;
    lines.width = 50;
    lines.formFeed = u"<FF>";
    return state;
}

// What a render inside a scope could change besides what the render of a record does.
void ChangeWhatTheRenderLeaves() {
    g_defaultEncoding = kEncodingUtf8;
    g_displayEncodingChosen = true;
    g_ownHoldingsRecord = 0;
}

// What a render is given, changed: no render does it, and no scope gives it back.
void ChangeWhatTheRenderIsGiven() {
    g_listOptions[ListOption::RecordId] = 0;
    g_protocolLayout = 1;
    g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;
    g_cardWidth = 40;
    g_formFeed = u"\f";
}

TEST_F(RenderStateTest, TheScopeGivesBackWhatARenderWrites) {
    const RenderState before = UnusualState();
    before.PutInForce();
    ASSERT_TRUE(RenderState::InForce() == before) << "the whole state is put in force";
    RenderState inside;
    {
        const RenderStateScope keep;
        RenderTheSet();
        ChangeWhatTheRenderLeaves();
        ChangeWhatTheRenderIsGiven();
        inside = RenderState::InForce();
    }
    const RenderState after = RenderState::InForce();
    const auto& [written, numbering, settings, lines] = after;
    const auto& [shown, recordLength, inputPosition, encodings, ownHoldingsRecord, volumeOrder] =
        written;
    const RenderState::Written& rendered = inside.written;
    EXPECT_NE(rendered.shown.record, before.written.shown.record);
    EXPECT_EQ(shown.record, before.written.shown.record);
    EXPECT_NE(rendered.shown.multiVolumeLinks, before.written.shown.multiVolumeLinks);
    EXPECT_EQ(shown.multiVolumeLinks, before.written.shown.multiVolumeLinks);
    EXPECT_EQ(shown.analyticLinks, before.written.shown.analyticLinks);
    EXPECT_EQ(shown.otherLinks, before.written.shown.otherLinks);
    EXPECT_FALSE(rendered.shown.values == before.written.shown.values);
    EXPECT_TRUE(shown.values == before.written.shown.values);
    EXPECT_TRUE(shown == before.written.shown);
    EXPECT_NE(rendered.recordLength, before.written.recordLength);
    EXPECT_EQ(recordLength, before.written.recordLength);
    EXPECT_NE(rendered.inputPosition, before.written.inputPosition);
    EXPECT_EQ(inputPosition, before.written.inputPosition);
    EXPECT_FALSE(rendered.encodings == before.written.encodings);
    EXPECT_TRUE(encodings == before.written.encodings);
    EXPECT_NE(rendered.ownHoldingsRecord, before.written.ownHoldingsRecord);
    EXPECT_EQ(ownHoldingsRecord, before.written.ownHoldingsRecord);
    EXPECT_FALSE(rendered.volumeOrder == before.written.volumeOrder);
    EXPECT_TRUE(volumeOrder == before.written.volumeOrder);
    EXPECT_TRUE(written == before.written);

    EXPECT_FALSE(inside.numbering == before.numbering) << "the render moved them on";
    EXPECT_TRUE(numbering == inside.numbering) << "the running numbers stay moved on";
    EXPECT_TRUE(settings == inside.settings) << "what the render is given is left alone";
    EXPECT_TRUE(lines == inside.lines);
}

// A set's card renders each volume in a scope that sets the record shown aside and
// keeps what the volume files of the order and, in the view, its record and error flags;
// the rest of what the volume writes comes back.
TEST_F(RenderStateTest, AVolumeLeavesWhatTheScopeKeeps) {
    struct Case {
        const char* what;
        RenderScopeOptions options;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"the record set aside", {.setsRecordShownAside = true}},
        {"the order", {.keepsVolumeOrder = true}},
        {"the record and the error flags", {.keepsVolumeRecordAndErrorFlags = true}},
        {"the export's loop", {.setsRecordShownAside = true, .keepsVolumeOrder = true}},
        {"the view's loop",
         {.setsRecordShownAside = true,
          .keepsVolumeRecordAndErrorFlags = true,
          .keepsVolumeOrder = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RenderState before = UnusualState();
        before.PutInForce();
        RenderState inside;
        {
            const RenderStateScope keep(c.options);
            if (c.options.setsRecordShownAside) {
                EXPECT_TRUE(g_currentRecord.empty());
                EXPECT_TRUE(g_multiVolumeLinks.empty());
                EXPECT_TRUE(g_analyticLinks.empty());
                EXPECT_TRUE(g_otherLinks.empty());
            } else {
                EXPECT_TRUE(g_shown == before.written.shown);
            }
            EXPECT_TRUE(g_shown.values == before.written.shown.values) << "given to the render";
            ASSERT_NE(RenderAt(3, 1).find(u"Первый"), Text::npos);
            g_recordHasErrors = 2;
            g_lineFeedSeen = 3;
            g_recordEndWithoutFieldEnd = 4;
            ChangeWhatTheRenderLeaves();
            inside = RenderState::InForce();
        }
        EXPECT_FALSE(inside.written.volumeOrder == before.written.volumeOrder) << "it filed";
        RenderState::Written expected = before.written;
        if (c.options.keepsVolumeRecordAndErrorFlags) {
            expected.shown.record = inside.written.shown.record;
            expected.shown.values.hasErrors = 2;
            expected.shown.values.lineFeedSeen = 3;
            expected.shown.values.endWithoutFieldEnd = 4;
        }
        if (c.options.keepsVolumeOrder) {
            expected.volumeOrder = inside.written.volumeOrder;
        }
        const RenderState::Written after = RenderState::InForce().written;
        EXPECT_TRUE(after.shown == expected.shown);
        EXPECT_EQ(after.recordLength, expected.recordLength);
        EXPECT_EQ(after.inputPosition, expected.inputPosition);
        EXPECT_TRUE(after.encodings == expected.encodings);
        EXPECT_EQ(after.ownHoldingsRecord, expected.ownHoldingsRecord);
        EXPECT_TRUE(after.volumeOrder == expected.volumeOrder);
        EXPECT_TRUE(after == expected);
    }
}

// The inputs of a linked card are the state's own members without its buffers, put
// back whole.
TEST_F(RenderStateTest, TheInputsOfALinkedCardAreTheStateWithoutItsBuffers) {
    const RenderState state = UnusualState();
    state.PutInForce();
    const RenderState::Inputs inputs = RenderState::Inputs::InForce();
    const auto& [settings, lines, encodings, shown, numbering] = inputs;
    EXPECT_TRUE(settings == state.settings);
    EXPECT_TRUE(lines == state.lines);
    EXPECT_TRUE(encodings == state.written.encodings);
    EXPECT_TRUE(shown == state.written.shown.values);
    EXPECT_TRUE(numbering == state.numbering);

    const RenderStateScope keep;
    RenderTheSet();
    ChangeWhatTheRenderLeaves();
    ChangeWhatTheRenderIsGiven();
    ASSERT_FALSE(RenderState::Inputs::InForce() == inputs);
    inputs.PutInForce();
    EXPECT_TRUE(RenderState::Inputs::InForce() == inputs);
    EXPECT_EQ(g_currentRecord.find(u"not a record"), Text::npos) << "no buffer is put back";
}

// Told without a copy, the inputs are in force exactly when they equal the inputs in
// force: a member in force that differs from its kept value, any one of them, says no.
TEST_F(RenderStateTest, TheInputsAreInForceWhenEveryMemberIsAsKept) {
    UnusualState().PutInForce();
    const RenderState::Inputs inputs = RenderState::Inputs::InForce();
    ASSERT_TRUE(inputs.AreInForce());
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case changes[] = {
        {"a list option", [] { g_listOptions[ListOption::SubjectHeadings] ^= 1; }},
        {"the protocol form", [] { g_protocolLayout ^= 1; }},
        {"the analytic display mode",
         [] { g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle; }},
        {"the card width", [] { g_cardWidth += 1; }},
        {"a line end", [] { g_lineEndLfAlt = u"\r\n"; }},
        {"the input encoding", [] { g_encodings.input = kEncodingUtf8; }},
        {"the display encoding chosen", [] { g_encodings.displayChosen = true; }},
        {"the collective heading tag", [] { g_shown.values.collectiveHeadingTag = u"710"; }},
        {"an error flag", [] { g_shown.values.lineFeedSeen = 0; }},
        {"a running number", [] { g_cardLayout.numbering.subjectTracingNumber += 1; }},
    };
    for (const Case& c : changes) {
        c.change();
        EXPECT_FALSE(RenderState::Inputs::InForce() == inputs) << c.what;
        EXPECT_FALSE(inputs.AreInForce()) << c.what;
        inputs.PutInForce();
        EXPECT_TRUE(inputs.AreInForce()) << c.what;
    }
}

}  // namespace
}  // namespace vorlane
