#include "display/export_render.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "cardtext/notes.h"
#include "checks/field_dispatch.h"
#include "checks/record_check.h"
#include "display/record_card.h"
#include "display/render_test_support.h"
#include "record/code_tables.h"
#include "record/field_layout.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "settings/department.h"
#include "settings/settings.h"
#include "support/environment_scope.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FileOf;
using testing::FixtureEncoding;
using testing::kCrLf;
using testing::LeaderWith;
using testing::LoadedInput;
using testing::RecordBuilder;
using testing::Sub;

std::string Narrow(TextView text) {
    return sys::EncodeUtf8(text);
}

Text Blanks(int count) {
    return Text(static_cast<size_t>(count), u' ');
}

// The lines joined by CR LF, without a line end after the last.
Text Lines(std::initializer_list<Text> lines) {
    Text text;
    bool first = true;
    for (const Text& line : lines) {
        if (!first) {
            text += kCrLf;
        }
        text += line;
        first = false;
    }
    return text;
}

// A record with an identifier and a title, and field 100 declaring code page 1251.
RecordBuilder Book(TextView id, TextView title = u"Заглавие") {
    RecordBuilder b;
    b.Control("001", id)
        .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', Text(title)}});
    return b;
}

// A book with a personal heading and a title, for the layout of the card's first lines.
RecordBuilder Monograph() {
    RecordBuilder b;
    b.Field("200", u"1 ", {{'a', u"Заглавие"}}).Field("700", u" 1", {{'a', u"Иванов"}});
    return b;
}

// A holdings field of the institution with a call number.
RecordBuilder& Holding(RecordBuilder& b, std::string_view tag, TextView callNumber) {
    return b.Field(tag, u"  ", {{'a', u"QXB"}, {'j', Text(callNumber)}});
}

using vorlane::testing::EnvironmentScope;

class ExportRenderTest : public testing::RenderTest {
  protected:
    // What the export commands do for record n shown in the window: its offset entry
    // read, the input positioned, the record exported.
    static Text Export(LoadedInput& input, int n, DisplayMode mode) {
        const RecordOffsetEntry entry = input.index().OffsetOf(n);
        g_inputFile.Seek(entry.offset);
        g_recordLength = entry.length;
        g_currentRecordNumber = n;
        Text out;
        RenderRecordForExport(g_inputFile, out, mode);
        return out;
    }

    static Text Card(TextView record) {
        Text out;
        BuildRecordCardForExport(record, out);
        return out;
    }

    // The code-table folder of the language notes, with a language file that names German.
    void UseLanguageTable() {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / "vorlane-export-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        tableFolder_ = pattern;
        std::ofstream(tableFolder_ / std::string(kAlephLanguageFile), std::ios::binary)
            << sys::EncodeCodePage(sys::CodePage::kCp866, u"ger|немецкий|Нем|\r\n");
        tableDir_.emplace(kTableDirVariable, tableFolder_.string());
    }

    void TearDown() override {
        tableDir_.reset();
        if (!tableFolder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(tableFolder_, ignored);
        }
        RenderTest::TearDown();
    }

    EnvironmentScope noDepartment_{kDepartmentVariable, std::nullopt};
    EnvironmentScope noTables_{kTableDirVariable, std::nullopt};
    std::optional<EnvironmentScope> tableDir_;
    std::filesystem::path tableFolder_;
};

// ---------------------------------------------------------------------------------
// Reading the record.

TEST_F(ExportRenderTest, NothingIsAppendedWhenNoCompleteRecordStandsThere) {
    const std::string cutOff = Book(u"A").DropRecordEnd().BuildBytes(FixtureEncoding::kCp1251);
    for (const std::string& bytes : {std::string(), std::string("\r\n"), cutOff}) {
        LoadedInput input(bytes);
        g_currentRecord = u"shown";
        g_inputFile.Seek(0);
        g_recordLength = static_cast<int>(bytes.size());
        Text out = u"kept";
        RenderRecordForExport(g_inputFile, out, DisplayMode::RusmarcFields);
        EXPECT_EQ(out, u"kept");
        g_inputFile.Seek(0);
        EXPECT_FALSE(RenderRecordForExport(g_inputFile, DisplayMode::RusmarcFields, out));
        EXPECT_EQ(out, u"kept");
        EXPECT_EQ(g_currentRecord, u"shown");
    }
}

TEST_F(ExportRenderTest, TheTextAloneIsGivenToACallerThatAddsTheSeparator) {
    LoadedInput input(FileOf({Book(u"A").BuildText()}));
    const Text withSeparator = Export(input, 1, DisplayMode::RusmarcFields);
    for (const DisplayMode mode : {DisplayMode::RusmarcFields, DisplayMode::Blank}) {
        g_inputFile.Seek(0);
        Text out = u"old";
        ASSERT_TRUE(RenderRecordForExport(g_inputFile, mode, out));
        EXPECT_EQ(out + Text(kExportRecordSeparator),
                  mode == DisplayMode::Blank ? Text(kExportRecordSeparator) : withSeparator);
    }
}

TEST_F(ExportRenderTest, ARecordWithoutFieldEndBeforeItsTerminatorIsExportedAlone) {
    RecordBuilder first = Book(u"A", u"Первая");
    first.DropFieldEnd(first.FieldCount() - 1);
    LoadedInput input(FileOf({first.BuildText(), Book(u"B", u"Вторая").BuildText()}));
    ASSERT_EQ(input.count(), 2);
    const Text layout = Export(input, 1, DisplayMode::RusmarcFields);
    EXPECT_NE(layout.find(u"$aПервая"), Text::npos);
    EXPECT_EQ(layout.find(u"Вторая"), Text::npos);
    EXPECT_NE(Export(input, 2, DisplayMode::RusmarcFields).find(u"200: 1 $aВторая"), Text::npos);
}

TEST_F(ExportRenderTest, TheReadKeepsWithinTheRecordLengthTheCallerSet) {
    // Without an index entry for the position the caller's record length bounds the read:
    // a record whose terminator is missing does not take the next record with it.
    const std::string first =
        Book(u"A", u"Первая").DropRecordEnd().BuildBytes(FixtureEncoding::kCp1251);
    const std::string second = Book(u"B", u"Вторая").BuildBytes(FixtureEncoding::kCp1251);
    g_inputFile.OpenBytes(first + second);
    g_currentRecordNumber = 0;
    g_recordLength = static_cast<int>(first.size());
    Text out;
    RenderRecordForExport(g_inputFile, out, DisplayMode::RusmarcFields);
    EXPECT_EQ(out, u"");

    g_inputFile.Seek(static_cast<std::int64_t>(first.size()));
    g_recordLength = static_cast<int>(second.size());
    RenderRecordForExport(g_inputFile, out, DisplayMode::RusmarcFields);
    EXPECT_NE(out.find(u"200: 1 $aВторая"), Text::npos);
    g_inputFile.Close();
}

TEST_F(ExportRenderTest, EachRecordIsDecodedByItsOwnEncodingUnlessTheUserChoseOne) {
    const Text cp1251 = Book(u"A", u"Первая").BuildText();
    const std::string utf8 =
        RecordBuilder()
            .Control("001", u"B")
            .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy5050    ca"}})
            .Field("200", u"1 ", {{'a', u"Вторая"}})
            .BuildBytes(FixtureEncoding::kUtf8);
    LoadedInput input(testing::EncodeAs(FixtureEncoding::kCp1251, cp1251) + utf8);
    ASSERT_EQ(input.count(), 2);
    input.Show(1, DisplayMode::Card);

    EXPECT_NE(Export(input, 2, DisplayMode::RusmarcFields).find(u"200: 1 $aВторая"), Text::npos);
    EXPECT_NE(Export(input, 1, DisplayMode::RusmarcFields).find(u"200: 1 $aПервая"), Text::npos);
    // The encodings of the record shown are left as they were.
    EXPECT_EQ(g_inputEncoding, kEncodingCp1251);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Win1251);

    g_displayEncoding = DisplayEncoding::Dos;
    g_displayEncodingChosen = true;
    const Text asDos = sys::DecodeCodePage(sys::CodePage::kCp866,
                                           sys::EncodeCodePage(sys::CodePage::kCp1251, u"Первая"));
    EXPECT_NE(Export(input, 1, DisplayMode::RusmarcFields).find(asDos), Text::npos);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Dos);
}

TEST_F(ExportRenderTest, TheRecordShownIsLeftAsItWas) {
    const Text shown = Book(u"A", u"Показанная").BuildText();
    RecordBuilder other = Book(u"B", u"Другая");
    other.Leader(LeaderWith(u'm', u'0')).Field("740", u"02", {{'a', u"Совещание"}});
    other.DropFieldEnd(other.FieldCount() - 1);
    LoadedInput input(FileOf({shown, other.BuildText()}));
    input.Show(1, DisplayMode::Card);
    const int length = g_recordLength;
    g_recordHasErrors = 0;
    g_recordTypeCode = u'x';

    for (const DisplayMode mode :
         {DisplayMode::Card, DisplayMode::RusmarcFields, DisplayMode::ErrorList}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const Text text = Export(input, 2, mode);
        g_recordLength = length;
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(g_currentRecord, shown);
        EXPECT_EQ(g_collectiveHeadingTag, u"710");
        EXPECT_EQ(g_recordTypeCode, u'x');
        EXPECT_EQ(g_recordHasErrors, 0);
        EXPECT_EQ(g_recordEndWithoutFieldEnd, 0);
        EXPECT_EQ(g_inputEncoding, kEncodingCp1251);
    }
    // While it is exported, a record is described by itself: its 740 heads its card, and
    // its missing field end is reported.
    EXPECT_NE(Export(input, 2, DisplayMode::Card).find(u"Совещание"), Text::npos);
    g_recordLength = length;
    EXPECT_NE(Export(input, 2, DisplayMode::ErrorList).find(kRecordEndWithoutFieldEndLine),
              Text::npos);
    EXPECT_EQ(Export(input, 1, DisplayMode::ErrorList).find(kRecordEndWithoutFieldEndLine),
              Text::npos);
}

TEST_F(ExportRenderTest, ARecordWithABrokenStructureIsExportedAsItDecodes) {
    // The 001 is given a length that misses its field end.
    LoadedInput input(FileOf({Book(u"A").OverrideLength(0, "0009").BuildText()}));
    ASSERT_NE(input.Show(1, DisplayMode::RusmarcFields).find(kStructureErrorText), Text::npos);
    for (const DisplayMode mode :
         {DisplayMode::Card, DisplayMode::RusmarcFields, DisplayMode::ErrorList}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const Text text = Export(input, 1, mode);
        EXPECT_EQ(text.find(kStructureErrorText), Text::npos);
        EXPECT_TRUE(text.ends_with(kExportRecordSeparator));
    }
    EXPECT_TRUE(Export(input, 1, DisplayMode::RusmarcFields).starts_with(u"000: "));
}

// ---------------------------------------------------------------------------------
// Display modes.

TEST_F(ExportRenderTest, FieldModeWritesTheLayoutAndTheOtherModesNothing) {
    const Text record = Book(u"A").BuildText();
    LoadedInput input(FileOf({record}));
    EXPECT_EQ(Narrow(Export(input, 1, DisplayMode::RusmarcFields)),
              Narrow(FormatFieldLayout(record, kEncodingCp1251) + u"\n\n\n"));
    for (const DisplayMode mode : {DisplayMode::None, DisplayMode::Blank, DisplayMode::NoText,
                                   static_cast<DisplayMode>(9)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_EQ(Export(input, 1, mode), u"\n\n\n");
    }
}

TEST_F(ExportRenderTest, ErrorModeWritesTheLayoutAndTheReportWithoutHeader) {
    const Text record = Book(u"RU\\12").BuildText();
    std::vector<Text> records(11, Book(u"other").BuildText());
    records.push_back(record);
    LoadedInput input(FileOf(records));
    const Text layout = FormatFieldLayout(record, kEncodingCp1251);
    g_recordLength = static_cast<int>(record.size());
    Text report;
    int status = 0;
    CheckRecord(&input.index(), record, 12, ProfileInForce(), report, 0, 0, status);
    ASSERT_FALSE(report.empty());

    for (const int protocolLayout : {0, 1}) {
        g_protocolLayout = protocolLayout;
        EXPECT_EQ(Narrow(Export(input, 12, DisplayMode::ErrorList)),
                  Narrow(layout + kCrLf + report + u"\n\n\n"));
    }
    // A record without findings still writes its layout.
    g_recordScope = 2;
    EXPECT_EQ(Narrow(Export(input, 12, DisplayMode::ErrorList)),
              Narrow(layout + kCrLf + u"\n\n\n"));
}

// The export's choice of the card builder for set members and analytics.
class ExportCardChoiceTest : public ExportRenderTest {};

TEST_F(ExportCardChoiceTest, CardModeChoosesTheBuilderWithoutDecorations) {
    const Text set = RecordBuilder()
                         .Leader(LeaderWith(u'm', u'1'))
                         .Control("001", u"SET")
                         .Field("200", u"1 ", {{'a', u"Собрание"}})
                         .BuildText();
    const Text indexedVolume = RecordBuilder()
                                   .Leader(LeaderWith(u'm', u'2'))
                                   .Control("001", u"V1")
                                   .Field("461", u" 0", {Embedded("001", u"SET")})
                                   .BuildText();
    const Text numberedVolume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'0'))
            .Control("001", u"V2")
            .Field("461", u" 0", {Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', u"Т. 2"}})})
            .BuildText();
    const Text host = Book(u"HOST", u"Сборник")
                          .Leader(LeaderWith(u'm', u'1'))
                          .Field("210", u"  ", {{'a', u"М."}, {'d', u"2000"}})
                          .BuildText();
    const Text analyticWith423 = Book(u"AN", u"Часть")
                                     .Leader(LeaderWith(u'a', u'2'))
                                     .Field("423", u" 1", {Embedded("001", u"HOST")})
                                     .BuildText();
    const Text analytic = Book(u"AN2", u"Статья")
                              .Leader(LeaderWith(u'a', u'2'))
                              .Field("463", u" 1", {Embedded("001", u"HOST")})
                              .BuildText();
    LoadedInput input(
        FileOf({host, set, indexedVolume, numberedVolume, analyticWith423, analytic}));
    g_listOptions[ListOption::FullSetDescription] = 0;
    g_listOptions[ListOption::SequenceNumber] = 1;
    g_listOptions[ListOption::RecordId] = 1;
    g_listOptions[ListOption::CardWithFieldLayout] = 1;

    // The indexed volume and the one known by its $v as set members shown by themselves
    // (the second described from its 461), both analytics under their collection.
    const struct {
        int number;
        const Text* record;
        Text card;
        Text otherwise;  // what the view's choice or other arguments would give
    } cases[] = {
        {3, &indexedVolume, testing::MultiVolumeCard(indexedVolume, 0, 0),
         testing::MultiVolumeCard(indexedVolume, 1, 0)},
        {4, &numberedVolume, testing::MultiVolumeCard(numberedVolume, 0, 1),
         testing::MultiVolumeCard(numberedVolume, 0, 0)},
        {5, &analyticWith423, testing::CommonTitleCard(analyticWith423, 0),
         testing::PartAndHostCard(analyticWith423, 0)},
        {6, &analytic, testing::CommonTitleCard(analytic, 0),
         testing::PartAndHostCard(analytic, 0)},
    };
    for (const AnalyticDisplayMode analyticMode :
         {AnalyticDisplayMode::WithoutCommonTitle, AnalyticDisplayMode::WithCommonTitle}) {
        g_analyticDisplayMode = analyticMode;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.number);
            ASSERT_NE(c.card, c.otherwise);
            EXPECT_NE(c.card, testing::OrdinaryCard(*c.record));
            EXPECT_EQ(Narrow(Export(input, c.number, DisplayMode::Card)),
                      Narrow(c.card + u"\n\n\n"));
        }
    }
    const Text ordinary = Export(input, 2, DisplayMode::Card);
    EXPECT_NE(ordinary.find(u"Собрание"), Text::npos);
    EXPECT_EQ(ordinary.find(u"SET"), Text::npos);
    EXPECT_EQ(ordinary.find(u"000: "), Text::npos);
}

TEST_F(ExportCardChoiceTest, ASetWithItsVolumesLeavesTheRecordShownUnchanged) {
    // Each volume has a title of its own; the one without a designation files no number.
    const auto volume = [](TextView id, TextView designation, TextView title) {
        return RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", id)
            .Field("200", u"1 ", {{'a', Text(title)}})
            .Field("461", u" 0",
                   {Embedded("001", u"SET"),
                    Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', Text(designation)}})})
            .BuildText();
    };
    const Text set = RecordBuilder()
                         .Leader(LeaderWith(u'm', u'1'))
                         .Control("001", u"SET")
                         .Field("200", u"1 ", {{'a', u"Собрание"}})
                         .Field("740", u"02", {{'a', u"Совещание"}})
                         .BuildText();
    LoadedInput input(
        FileOf({volume(u"V0", u"", u"Без номера"), volume(u"V3", u"3", u"Третий"), set,
                volume(u"V1", u"1", u"Первый"), volume(u"V2", u"2", u"Второй")}));
    input.Show(3, DisplayMode::Card);
    const int length = g_recordLength;
    g_collectiveHeadingTag = u"710";
    g_recordHasErrors = 0;
    // An earlier card left its order behind: the volume without a designation must not
    // take it.
    g_setVolumeOrder.assign({0, 9, 0, 0, 0});

    const Text card = Export(input, 3, DisplayMode::Card);
    std::vector<size_t> places;
    for (const char16_t* title : {u"Без номера", u"Первый", u"Второй", u"Третий"}) {
        places.push_back(card.find(title));
        ASSERT_NE(places.back(), Text::npos) << Narrow(title);
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << Narrow(card);
    // Each volume inside the set: none describes the set again.
    EXPECT_EQ(card.find(u"Собрание", card.find(u"Собрание") + 1), Text::npos) << Narrow(card);
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), (std::vector<int>{1, 4, 5, 2}));
    // The set's card is headed by its own 740, and the set stays the record shown.
    EXPECT_NE(card.find(u"Совещание"), Text::npos);
    EXPECT_EQ(g_currentRecord, set);
    EXPECT_EQ(g_recordLength, length);
    EXPECT_EQ(g_collectiveHeadingTag, u"710");
    EXPECT_EQ(g_recordHasErrors, 0);

    g_listOptions[ListOption::FullSetDescription] = 0;
    EXPECT_EQ(Export(input, 3, DisplayMode::Card).find(u"Первый"), Text::npos);
}

// ---------------------------------------------------------------------------------
// The shelf-mark column.

TEST_F(ExportRenderTest, ShelfMarkLayoutFollowsTheMarkAndItsWidth) {
    const Text dash = u"—";
    const auto rule = [&](int width) {
        Text r;
        for (int i = 0; i < width; ++i) {
            r += dash;
        }
        return r;
    };
    const struct {
        const char16_t* mark;
        ShelfMarkState state;
        int base;
        const char16_t* prefix;
        const char16_t* upper;
        const char16_t* lower;
        int width, upperPad, lowerPad, extent;
    } cases[] = {
        {u"", ShelfMarkState::None, 3, u"", u"", u"", 0, 0, 0, 0},
        {u"ABC/1;  DEF/2", ShelfMarkState::Paragraph, 7, u"", u"", u"", 0, 0, 0, 0},
        {u"ABC/12345", ShelfMarkState::Column, 4, u"", u"ABC", u"12345", 5, 1, 0, 4},
        {u"12345/AB", ShelfMarkState::Column, 4, u"", u"12345", u"AB", 5, 0, 1, 5},
        // Without a "/" the lower part is blank, as wide as the upper.
        {u"12345", ShelfMarkState::Column, 4, u"", u"12345", u"     ", 5, 0, 0, 5},
        // A department in front: the column is measured again, the base indent stays.
        {u"ОНЛ 12/345", ShelfMarkState::Column, 5, u"ОНЛ", u"12", u"345", 3, 0, 0, 2},
        {u"А 12345", ShelfMarkState::Column, 6, u"А", u"12345", u"     ", 5, 0, 0, 5},
        // A leading blank is no department.
        {u" 12/34", ShelfMarkState::Column, 2, u"", u" 12", u"34", 3, 0, 0, 3},
        // The widest column: 15 with the prefix and its blank.
        {u"ABCDEFGHIJKLMNO/1", ShelfMarkState::Column, 14, u"", u"ABCDEFGHIJKLMNO", u"1", 15, 0, 7,
         15},
        {u"ABCDEFGHIJKLMNOP/1", ShelfMarkState::Paragraph, 7, u"", u"", u"", 0, 0, 0, 0},
        {u"ОНЛ 12345678901/1", ShelfMarkState::Column, 14, u"ОНЛ", u"12345678901", u"1", 11, 0, 5,
         11},
        {u"ОНЛ 123456789012/1", ShelfMarkState::Paragraph, 7, u"", u"", u"", 0, 0, 0, 0},
        // Nothing on either side of the "/": no negative indent.
        {u"/", ShelfMarkState::Column, 0, u"", u"", u"", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.mark));
        const ShelfMarkColumn column = LayOutShelfMarks(c.mark);
        EXPECT_EQ(column.state, c.state);
        EXPECT_EQ(column.baseIndent, c.base);
        if (c.state != ShelfMarkState::Column) {
            continue;
        }
        EXPECT_EQ(Narrow(column.prefix), Narrow(c.prefix));
        EXPECT_EQ(Narrow(column.upper), Narrow(c.upper));
        EXPECT_EQ(Narrow(column.lower), Narrow(c.lower));
        EXPECT_EQ(Narrow(column.rule), Narrow(rule(c.width)));
        EXPECT_EQ(column.upperPad, c.upperPad);
        EXPECT_EQ(column.lowerPad, c.lowerPad);
        EXPECT_EQ(column.upperExtent, c.extent);
    }
}

TEST_F(ExportRenderTest, OneShelfMarkStandsInTheColumnBesideHeadingAndDescription) {
    RecordBuilder b = Monograph();
    Holding(b, "852", u"ABC/12345");
    // Letters centred over five em dashes, the digits under them; base indent 4: the
    // heading at 4 + 4, the description at 7 + 4.
    EXPECT_EQ(Narrow(Card(b.BuildText())),
              Narrow(Lines({u" ABC" + Blanks(65), u"—————   Иванов.", u"12345      Заглавие."})));
}

TEST_F(ExportRenderTest, ADepartmentStandsLeftOfTheRule) {
    RecordBuilder b = Monograph();
    b.Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ОНЛ"}, {'j', u"12/345"}});
    EXPECT_EQ(Narrow(Card(b.BuildText())),
              Narrow(Lines({Blanks(4) + u"12" + Blanks(64), u"ОНЛ ———  Иванов.",
                            u"    345     Заглавие."})));
}

TEST_F(ExportRenderTest, ShelfMarksComeFrom852BeforeThoseOf899) {
    RecordBuilder both = Monograph();
    Holding(both, "899", u"B/2");
    Holding(both, "852", u"A/1");
    const Text card = Card(both.BuildText());
    EXPECT_TRUE(card.starts_with(u"A "));
    EXPECT_EQ(card.find(u"B"), Text::npos);

    RecordBuilder only899 = Monograph();
    Holding(only899, "899", u"B/2");
    EXPECT_TRUE(Card(only899.BuildText()).starts_with(u"B "));
}

TEST_F(ExportRenderTest, SeveralShelfMarksStandAsAParagraphAboveTheCard) {
    RecordBuilder b = Monograph();
    Holding(b, "852", u"ABC/1");
    Holding(b, "852", u"DEF/2");
    Holding(b, "852", u"ABC/1");  // repeated items stay
    EXPECT_EQ(Narrow(Card(b.BuildText())),
              Narrow(Lines({Blanks(15) + u"ABC/1;  DEF/2;  ABC/1", u"", Blanks(7) + u"Иванов.",
                            Blanks(10) + u"Заглавие."})));
    // The language note stands right-aligned above them.
    UseLanguageTable();
    b.Field("101", u"0 ", {{'a', u"ger"}});
    EXPECT_TRUE(
        Card(b.BuildText()).starts_with(Blanks(58) + u"Нем. яз." + kCrLf + Blanks(15) + u"ABC/1"));
}

TEST_F(ExportRenderTest, WithoutAShelfMarkTheBodyIsShiftedByFour) {
    RecordBuilder b = Monograph();
    b.Field("702", u" 1", {{'a', u"Петров"}}).Field("021", u"  ", {{'b', u"99-1"}});
    // Line 1 carries no more than the place of the language note; the heading stands at
    // base indent 3, the description at 6, the tracing and the legal-deposit numbers at 3,
    // every line four columns further right.
    EXPECT_EQ(
        Narrow(Card(b.BuildText())),
        Narrow(Lines({Blanks(69), Blanks(7) + u"Иванов.", Blanks(10) + u"Заглавие.", Blanks(4),
                      Blanks(7) + u"I. Петров.", Blanks(4), Blanks(7) + u"[99-1]"})));
}

TEST_F(ExportRenderTest, TheLanguageNoteEndsLineOneAndABriefRecordIsMarked) {
    RecordBuilder b = Monograph();
    Holding(b, "852", u"ABC/12345");
    b.Field("101", u"0 ", {{'a', u"ger"}});
    const Text brief = RecordBuilder(b).Field("983", u"1 ", {{'a', u"x"}}).BuildText();
    const auto firstLine = [](const Text& card) { return card.substr(0, card.find(kCrLf)); };

    // Without the code-table files the note is empty.
    EXPECT_EQ(Narrow(firstLine(Card(b.BuildText()))), Narrow(u" ABC" + Blanks(65)));
    EXPECT_EQ(Narrow(firstLine(Card(brief))),
              Narrow(u" ABC" + Blanks(44) + u"(КРАТКАЯ ЗАПИСЬ)" + Blanks(5)));

    UseLanguageTable();
    EXPECT_EQ(Narrow(firstLine(Card(b.BuildText()))), Narrow(u" ABC" + Blanks(57) + u"Нем. яз."));
    EXPECT_EQ(Narrow(firstLine(Card(brief))),
              Narrow(u" ABC" + Blanks(36) + u"(КРАТКАЯ ЗАПИСЬ)" + Blanks(5) + u"Нем. яз."));
    // A 983 whose first indicator is not "1" is no brief record.
    const Text full = RecordBuilder(b).Field("983", u"0 ", {{'a', u"x"}}).BuildText();
    EXPECT_EQ(firstLine(Card(full)).find(u"КРАТКАЯ"), Text::npos);
}

// ---------------------------------------------------------------------------------
// Heading, description and notes.

TEST_F(ExportRenderTest, HeadingIsThePersonOrTheCorporateBodyOrTheUniformTitle) {
    const Text uniform = u"Устав";
    const struct {
        const char* name;
        RecordBuilder record;
        const char16_t* heading;  // the body's first line, in the card's line 2
    } cases[] = {
        {"person, no uniform title",
         RecordBuilder(Monograph()).Field("500", u"11", {{'a', uniform}}), u"Иванов."},
        {"corporate body and uniform title",
         RecordBuilder()
             .Field("710", u"02", {{'a', u"Общество"}})
             .Field("500", u"11", {{'a', uniform}}),
         u"Общество. Устав."},
        {"720", RecordBuilder().Field("720", u"  ", {{'a', u"Романовы"}}), u"Романовы."},
        {"uniform title alone", RecordBuilder().Field("500", u"11", {{'a', uniform}}), u"Устав."},
        {"uniform title ending in a stop, not doubled",
         RecordBuilder().Field("500", u"11", {{'a', u"Акты (1990) рус."}}), u"Акты (1990) рус."},
        // A standard is headed like any other record: not by its 029.
        {"standard",
         RecordBuilder()
             .Field("029", u"1 ", {{'b', u"123"}, {'c', u"ГОСТ"}})
             .Field("105", u"  ", {{'a', u"y   l"}})
             .Field("720", u"  ", {{'a', u"Романовы"}}),
         u"Романовы."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Text card = Card(c.record.BuildText());
        const size_t lineTwo = card.find(kCrLf) + 2;
        EXPECT_EQ(Narrow(card.substr(lineTwo, card.find(kCrLf, lineTwo) - lineTwo)),
                  Narrow(Blanks(7) + c.heading));
    }
}

TEST_F(ExportRenderTest, TheDescriptionRunsFromTitleToSeriesWithTheIsbnWhenThereAreNoNotes) {
    RecordBuilder b;
    b.Field("010", u"  ", {{'a', u"5-02-000001-1"}})
        .Field("200", u"1 ", {{'a', u"Заглавие"}})
        .Field("205", u"  ", {{'a', u"2-е изд."}})
        .Field("206", u"  ", {{'a', u"Масштаб 1:1000"}})
        .Field("210", u"  ", {{'a', u"М."}, {'d', u"1999"}})
        .Field("215", u"  ", {{'a', u"80 с."}})
        .Field("225", u"1 ", {{'a', u"Серия"}})
        .Field("229", u"  ", {{'a', u"Поле 229"}})
        .Field("105", u"  ", {{'a', u"y   l"}})
        .Field("675", u"  ", {{'a', u"681.3"}});
    g_cardWidth = 200;  // the description on one line
    const Text card = Card(b.BuildText());
    EXPECT_NE(
        card.find(u"Заглавие. - 2-е изд. - М., 1999. - 80 с. - (Серия). - ISBN 5-02-000001-1."),
        Text::npos)
        << Narrow(card);
    // No mathematical data but for a converted card, no 229, no standards group, no
    // classification lines.
    for (const char16_t* absent : {u"Масштаб", u"Поле 229", u"Группа", u"УДК"}) {
        EXPECT_EQ(card.find(absent), Text::npos) << Narrow(absent);
    }
    // A card converted from "nobe_isis" shows the 206 as a paragraph of its own.
    b.Field("801", u" 1", {{'a', u"RU"}, {'2', u"nobe_isis"}});
    const Text converted = Card(b.BuildText());
    EXPECT_NE(converted.find(kCrLf + Blanks(4 + 6) + u"- Масштаб 1:1000."), Text::npos)
        << Narrow(converted);
}

TEST_F(ExportRenderTest, NotesTakeTheIsbnAndLeaveOut316And317) {
    RecordBuilder b;
    b.Field("010", u"  ", {{'a', u"5-02-000001-1"}})
        .Field("200", u"1 ", {{'a', u"Заглавие"}})
        .Field("300", u"  ", {{'a', u"Общее примечание"}})
        .Field("316", u"  ", {{'a', u"Об экземпляре"}})
        .Field("317", u"  ", {{'a', u"О происхождении"}})
        .Field("320", u"  ", {{'a', u"Библиогр.: с. 5"}});
    const Text card = Card(b.BuildText());
    EXPECT_NE(card.find(Blanks(10) + u"Заглавие." + kCrLf), Text::npos) << Narrow(card);
    EXPECT_NE(card.find(Blanks(10) + u"Общее примечание. - Библиогр.: с. 5. - ISBN 5-02-000001-1."),
              Text::npos)
        << Narrow(card);
    EXPECT_EQ(card.find(u"Об экземпляре"), Text::npos);
    EXPECT_EQ(card.find(u"О происхождении"), Text::npos);
}

TEST_F(ExportRenderTest, ANote330IsShownWheneverThereIsOne) {
    for (const TextView base : {TextView(), TextView(u"nobe_isis"), TextView(u"wmulp_isis")}) {
        SCOPED_TRACE(Narrow(base));
        RecordBuilder b = Monograph();
        b.Field("330", u"  ", {{'a', u"Аннотация"}});
        if (!base.empty()) {
            b.Field("801", u" 1", {{'a', u"RU"}, {'2', Text(base)}});
        }
        g_listOptions[ListOption::ExchangeFundForm] = 1;
        const Text card = Card(b.BuildText());
        EXPECT_NE(card.find(kCrLf + Blanks(10) + u"Аннотация."), Text::npos) << Narrow(card);
    }
}

// ---------------------------------------------------------------------------------
// The real records.

class ExportRealRecordsTest : public ExportRenderTest {};

TEST_F(ExportRealRecordsTest, EveryRecordOfTest1RendersInEveryMode) {
    LoadedInput input(testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")));
    ASSERT_EQ(input.count(), 81);
    for (int n = 1; n <= input.count(); ++n) {
        SCOPED_TRACE(n);
        input.Show(n, DisplayMode::Card);
        const Text shown = g_currentRecord;
        const int length = g_recordLength;
        for (int mode = 0; mode <= 5; ++mode) {
            const Text text = Export(input, n, static_cast<DisplayMode>(mode));
            ASSERT_TRUE(text.ends_with(kExportRecordSeparator)) << mode;
            const Text rendering = text.substr(0, text.size() - kExportRecordSeparator.size());
            if (mode == 2) {
                EXPECT_EQ(rendering, FormatFieldLayout(shown, kEncodingCp1251));
            } else if (mode == 4) {
                EXPECT_TRUE(rendering.starts_with(FormatFieldLayout(shown, kEncodingCp1251)));
            } else if (mode != 1) {
                EXPECT_EQ(rendering, u"");
            }
            EXPECT_EQ(g_currentRecord, shown);
            EXPECT_EQ(g_recordLength, length);
        }
    }
}

// Export cards of records 6 and 8 of TEST1.ISO, written from their fields by the rules
// of the export card and of its areas: no shelf mark of the institution (the 899 holds
// another library's copy), so line 1 is the empty place of the language note (Russian
// texts have none) and every line of the body stands four columns right of its own
// indentation at base indent 3: heading 3 / 9, description and notes 6 / 3, tracing and
// legal-deposit numbers 3 / 3, each paragraph justified to 66 columns but its last line.
TEST_F(ExportRealRecordsTest, ExportCardsOfTest1) {
    LoadedInput input(testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")));
    // Record 6: no heading field, so line 2 is empty; the description ends with the print
    // run of 010 as there are no notes; the 702 is the one tracing entry (its relator 070
    // has no abbreviation); 021 $b gives the legal-deposit number.
    const Text card6 = Lines({
        Blanks(69),
        u"",
        u"            Светильник   Сибири   :   Жизнеописание   святителя  Павла",
        u"        Тобольского  и чудеса от святых мощей / Сост. протоиер. Феодор",
        u"         Титов.   -   [Репр.  воспризведение  изд.:  Святитель  Павел,",
        u"       митрополит Тобольский и Сибирский. - Киев, 1913]. - М. : Изд-во",
        u"        им. Свт. Игнатия Ставропольского, 1999. - 80 с. : ил., портр.,",
        u"       факс. ; 21 см. - 5000 экз.",
        u"    ",
        u"       I. Титов, Федор Иванович (1864-1935).",
        u"    ",
        u"       [99-34678]",
    });
    // Record 8: the corporate heading of 710; the 300 note a paragraph of its own, the
    // 327 note with the ISBN area; neither its 604 (another subject system) nor its 464
    // pieces (first indicator "1") give a tracing entry.
    const Text card8 = Lines({
        Blanks(69),
        u"       Российская Федерация. Военные уставы и наставления.",
        u"           Общевоинские уставы Вооруженных сил Российской Федерации. -",
        u"       [Репр. изд.]. - СПб. : Царское дело, 1999. - 526 с. : ил., нот.",
        u"       ; 22 см.",
        u"          В надзаг.: М-во обороны Рос. Федерации.",
        u"           Содерж.:  Устав  внутренней  службы;  Дисциплинарный устав;",
        u"        Устав  гарнизонной  и караульной служб; Строевой устав. - 5000",
        u"       экз. - ISBN 5-7624-0038-7.",
        u"    ",
        u"       [1999-46239]",
    });
    for (const auto& [number, card] : {std::pair{6, card6}, std::pair{8, card8}}) {
        SCOPED_TRACE(number);
        input.Show(number, DisplayMode::Card);
        EXPECT_EQ(Narrow(Export(input, number, DisplayMode::Card)), Narrow(card + u"\n\n\n"));
    }
}

}  // namespace
}  // namespace vorlane
