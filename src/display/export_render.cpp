#include "display/export_render.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "cardtext/card_lists.h"
#include "cardtext/card_text.h"
#include "cardtext/description_areas.h"
#include "cardtext/language_notes.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/punctuation.h"
#include "cardtext/series_areas.h"
#include "cardtext/shelf_marks.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/title_area.h"
#include "cardtext/tracing.h"
#include "cardtext/uniform_titles.h"
#include "checks/field_dispatch.h"
#include "checks/record_check.h"
#include "display/analytic_cards.h"
#include "display/card_pieces.h"
#include "display/loaded_index.h"
#include "display/record_card.h"
#include "display/render_state.h"
#include "display/volume_cards.h"
#include "record/field_layout.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/lists.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "record/shown_record.h"
#include "settings/settings.h"

namespace vorlane {

using namespace card_pieces;

namespace {

// The notes of the export card's note list, after 300 and 327, in this order (the view's
// list without 316 and 317).
constexpr TagList kExportNoteListTags{u"337338320301302305311309313321322323324325326333336"};

// Base indents of the export card.
constexpr int kBaseIndentWithoutShelfMark = 3;
constexpr int kBaseIndentUnderParagraph = 7;
// The widest column, its prefix and the blank after it counted, that still stands
// beside the card.
constexpr int kWidestShelfMarkColumn = 15;
// Every body line stands this many columns to the right of its own indentation beside
// the column.
constexpr int kColumnShift = 4;
// The language note of line 1 ends this many columns beyond the card width.
constexpr int kNoteLineOverhang = 3;
constexpr TextView kBriefRecordGap = u"     ";

Text Blanks(int count) {
    return count > 0 ? Text(static_cast<size_t>(count), kBlank) : Text();
}

int Length(TextView text) {
    return static_cast<int>(text.size());
}

// The language note of the card's first line.
Text LanguageNote(TextView record) {
    Text note;
    FormatLanguageNoteAleph(record, note);
    if (IsBriefRecord(record) == 1) {
        note = Text(kBriefRecordMark) + Text(kBriefRecordGap) + note;
    }
    return note;
}

// The shelf marks of the export card, unwrapped: those of the 852 fields, or of the
// 899 fields when they give none, as the holdings give them.
Text ExportShelfMarkList(TextView record) {
    Text list, copyNote, copyNumber;
    int status = kAreaAbsent;
    FormatShelfMarks852(record, list, u"", 0, copyNote, copyNumber, status);
    if (Produced(status, list)) {
        return list;
    }
    list.clear();
    status = kAreaAbsent;
    FormatShelfMarks899(record, list, u"", 0, copyNote, copyNumber, status);
    return Produced(status, list) ? list : Text();
}

// The lines of a text between its line ends (the last one runs to the end).
std::vector<TextView> SplitLines(TextView text, TextView lineEnd) {
    std::vector<TextView> lines;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(lineEnd, start);
        if (at == TextView::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + lineEnd.size();
    }
}

// A body line beside the column text of its line: from its first non-blank character,
// at its own indentation + 4, or right after the column text when that reaches further.
Text BesideColumn(TextView line, int columnTextLength) {
    const size_t first = line.find_first_not_of(kBlank);
    if (first == TextView::npos) {
        return {};
    }
    const int start = static_cast<int>(first) + kColumnShift;
    return Blanks(start - columnTextLength) + Text(line.substr(first));
}

// The card of a record without a shelf mark or with one in the column: the column's
// three lines beside the first two lines of the body, the language note on line 1, and
// every further body line four columns to the right.
Text LayBesideColumn(const ShelfMarkColumn& column, TextView note, TextView body) {
    const Text end = LineEnd();
    const std::vector<TextView> lines = SplitLines(body, end);
    const bool hasPrefix = !column.prefix.empty();
    const int q = hasPrefix ? Length(column.prefix) : 0;
    const Text lead = hasPrefix ? Blanks(q + 1) : Text();

    Text card = lead + Blanks(column.upperPad) + column.upper;
    card += Blanks(g_cardWidth + kNoteLineOverhang - column.upperExtent - q - Length(note));
    card += note;
    card += end;

    Text ruleLine = hasPrefix ? column.prefix + Text(1, kBlank) : Text();
    ruleLine += column.rule;
    card += ruleLine + BesideColumn(lines[0], Length(ruleLine)) + end;

    const Text lowerLine = lead + Blanks(column.lowerPad) + column.lower;
    card += lowerLine;
    if (lines.size() > 1) {
        card += BesideColumn(lines[1], Length(lowerLine));
    }
    for (size_t i = 2; i < lines.size(); ++i) {
        card += end + Blanks(kColumnShift) + Text(lines[i]);
    }
    return card;
}

// The export text of a decoded record in a display mode, without its separator.
Text ExportRendering(TextView record, DisplayMode mode) {
    Text text;
    switch (mode) {
        case DisplayMode::Card: {
            const CardChoice choice = ChooseCardBuilder(record, 0);
            switch (choice.kind) {
                case CardKind::MultiVolume:
                    BuildMultiVolumeCard(record, text, 0, choice.hasVolumeNumber, 0);
                    break;
                case CardKind::AnalyticWithCommonTitle:
                case CardKind::AnalyticWithoutCommonTitle:
                    // A text file always shows a part under its collection.
                    BuildAnalyticCardWithCommonTitle(record, text, 0, 0);
                    break;
                case CardKind::Ordinary:
                    BuildRecordCardForExport(record, text);
                    break;
            }
            break;
        }
        case DisplayMode::RusmarcFields: {
            int status = kFieldLayoutDone;
            BuildFieldLayout(g_linkIndex, record, text, status, g_inputEncoding);
            break;
        }
        case DisplayMode::ErrorList: {
            int status = kFieldLayoutDone;
            BuildFieldLayout(g_linkIndex, record, text, status, g_inputEncoding);
            text += LineEnd();
            Text report;
            int checkStatus = 0;
            CheckRecord(g_linkIndex, record, g_currentRecordNumber, ProfileInForce(), report, 0, 0,
                        checkStatus);
            text += report;
            break;
        }
        default:
            break;
    }
    return text;
}

}  // namespace

ShelfMarkColumn LayOutShelfMarks(TextView shelfMarks) {
    ShelfMarkColumn column;
    if (shelfMarks.empty()) {
        column.state = ShelfMarkState::None;
        column.baseIndent = kBaseIndentWithoutShelfMark;
        return column;
    }
    const auto paragraph = [] {
        ShelfMarkColumn p;
        p.state = ShelfMarkState::Paragraph;
        p.baseIndent = kBaseIndentUnderParagraph;
        return p;
    };
    if (shelfMarks.find(u';') != TextView::npos) {
        return paragraph();
    }
    const TextView mark = shelfMarks;
    const size_t slashAt = mark.find(u'/');
    const bool hasSlash = slashAt != TextView::npos;
    const size_t slash = hasSlash ? slashAt : mark.size();

    // The fraction of the whole mark: the base indent comes from it.
    int upperLength = static_cast<int>(slash);
    Text lower = hasSlash ? Text(mark.substr(slash + 1)) : Text();
    if (lower.empty()) {
        lower = Blanks(upperLength);
    }
    int width = std::max(upperLength, Length(lower));
    column.upper = Text(mark.substr(0, slash));
    column.baseIndent = std::max(width - 1, 0);
    column.upperPad = (width - upperLength) / 2;
    column.upperExtent = column.upperPad + upperLength;

    // A department before the first blank stands to the left of the rule; the upper
    // part is what lies between that blank and the "/".
    const size_t blank = mark.find(kBlank);
    if (blank != TextView::npos && blank > 0) {
        column.prefix = Text(mark.substr(0, blank));
        const size_t from = blank + 1;
        column.upper = slash > from ? Text(mark.substr(from, slash - from)) : Text();
        upperLength = Length(column.upper);
        if (!hasSlash) {
            lower = Blanks(upperLength);
        }
        width = std::max(upperLength, Length(lower));
        column.upperPad = (width - upperLength) / 2;
        column.upperExtent = upperLength;
    }
    column.lower = lower;
    column.lowerPad = (width - Length(lower)) / 2;
    RepeatDash(width, column.rule);

    const int prefixWidth = column.prefix.empty() ? 0 : Length(column.prefix) + 1;
    if (prefixWidth + width > kWidestShelfMarkColumn) {
        return paragraph();
    }
    column.state = ShelfMarkState::Column;
    return column;
}

void BuildRecordCardForExport(TextView record, Text& out) {
    if (record.empty()) {
        return;
    }
    const sys::InputPositionScope keepPosition(g_inputFile);
    const RecordLengthScope keepLength(g_recordLength);
    const Text end = LineEnd();

    Text volumeCards;
    if (CharAt(record, 9) == u'1' && g_listOptions[ListOption::FullSetDescription] == 1) {
        volumeCards = SetVolumeCards(record, {DisplayMode::Card, false, true});
    }
    CollectAnalyticLinks(g_linkIndex, record);
    int linkStatus = 0;
    CollectReciprocalLinks(g_linkIndex, record, linkStatus);

    const Text note = LanguageNote(record);
    const Text shelfMarks = ExportShelfMarkList(record);
    const ShelfMarkColumn column = LayOutShelfMarks(shelfMarks);
    const int base = column.baseIndent;

    int sourceBase = kSourceBaseNone;
    GetRecordSourceBase(record, sourceBase);

    Text uniformTitle = AreaText([&](Text& t, int& s) { FormatUniformTitle(record, t, 0, s); });
    AppendStopOnce(uniformTitle);
    const Text heading = Wrapped(CardNameHeading(record, uniformTitle), base, base + 6);

    // The description: title and responsibility to series.
    Text description = AreaText([&](Text& t, int& s) {
        int ind1 = 0;
        FormatTitleArea(record, u"", u"", t, ind1, s);
    });
    description += AreaText([&](Text& t, int& s) { FormatIssuedWithTitles(record, t, s); });
    description += AreaText([&](Text& t, int& s) { FormatEditionArea(record, u"", t, s); });
    description += AreaText([&](Text& t, int& s) {
        if (sourceBase == kSourceBaseWmulpOrWmfet) {
            FormatPublicationAreaDatesFirst(record, t, s);
        } else {
            FormatPublicationArea(record, u"", t, s);
        }
    });
    description +=
        AreaText([&](Text& t, int& s) { FormatPhysicalDescriptionArea(record, u"", 1, t, s); });
    description += AreaText([&](Text& t, int& s) { FormatSeriesArea(record, u"", t, s); });
    const Text mathematicalData =
        AreaText([&](Text& t, int& s) { FormatMathematicalDataArea(record, t, s); });

    Text isbn, notes300, notes327, noteList;
    Text notesBlock, convertedNotes;
    if (sourceBase == kSourceBaseNone) {
        isbn = AreaText([&](Text& t, int& s) { FormatIsbnArea(record, t, s); });
        notes300 = AreaText([&](Text& t, int& s) { FormatNotesOfTag(u"300", record, t, s); });
        notes327 = AreaText([&](Text& t, int& s) { FormatNotesOfTag(u"327", record, t, s); });
        noteList = AreaText(
            [&](Text& t, int& s) { FormatNotesByTagList(record, t, kExportNoteListTags, s, 0); });
    } else if (sourceBase == kSourceBaseNobe) {
        convertedNotes = AreaText([&](Text& t, int& s) { FormatNotes300And316(record, t, s); });
        convertedNotes += AreaText([&](Text& t, int& s) { FormatBibliographyNote(record, t, s); });
    } else if (sourceBase == kSourceBaseWmulpOrWmfet) {
        notesBlock = AreaText([&](Text& t, int& s) { FormatNoteParagraph(record, t, s); });
    }
    const Text notes330 =
        AreaText([&](Text& t, int& s) { FormatNotesOfTag(u"330", record, t, s); });
    if (!description.empty() && !isbn.empty() && notes300.empty() && notes327.empty() &&
        noteList.empty()) {
        description += isbn;
    }

    if (sourceBase == kSourceBaseNone) {
        notesBlock = CardNoteParagraphs(notes300, notes327, noteList, isbn, base + 3, base);
    }
    const Text note330Block = notes330.empty() ? Text() : end + Wrapped(notes330, base + 3, base);

    Text tracingBlock;
    {
        Text tracing, tags;
        int status = 0;
        BuildTracing(g_linkIndex, record, tracing, tags, status);
        if (!tracing.empty()) {
            tracingBlock = end + end + Wrapped(tracing, base, base);
        }
    }
    Text legalDepositBlock;
    const Text legalDeposit =
        AreaText([&](Text& t, int& s) { FormatLegalDepositNumbers(record, t, 0, s); });
    if (!legalDeposit.empty()) {
        legalDepositBlock = end + end + Wrapped(legalDeposit, base, base);
    }
    Text sourcesBlock;
    const Text sources = AreaText([&](Text& t, int& s) { FormatLinkedSources(record, t, s); });
    if (!sources.empty()) {
        sourcesBlock = end + sources;
    }

    // The body of the card, as long as its text runs.
    Text body;
    if (column.state == ShelfMarkState::Paragraph) {
        if (!note.empty()) {
            body += Blanks(g_cardWidth - Length(note)) + note + end;
        }
        body += Wrapped(shelfMarks, 15, 10) + end + end;
    }
    body += heading + end;
    body += Wrapped(description, base + 3, base);
    if (sourceBase == kSourceBaseNobe && !mathematicalData.empty()) {
        body += end + Wrapped(mathematicalData, base + 3, base);
    }
    body += notesBlock;
    body += note330Block;
    body += convertedNotes;
    body += tracingBlock;
    body += legalDepositBlock;
    body += volumeCards;
    body += sourcesBlock;

    if (column.state == ShelfMarkState::Paragraph) {
        out += body;
    } else {
        out += LayBesideColumn(column, note, body);
    }
}

void RenderRecordForExport(sys::InputFile& dataFile, Text& out, DisplayMode mode) {
    // The record shown and what reading another record changes with it come back on
    // every path.
    const RenderStateScope keepShown;
    const std::int64_t at = dataFile.Tell();
    std::int64_t limit =
        g_recordLength > 0 ? g_recordLength : std::numeric_limits<std::int64_t>::max();
    bool indexed = false;
    if (g_linkIndex != nullptr) {
        const RecordOffsetEntry entry = g_linkIndex->OffsetOf(g_currentRecordNumber);
        if (entry.length > 0 && entry.offset == at) {
            limit = entry.length;
            indexed = true;
        }
    }
    RawRecord raw;
    if (ReadRecordBytesAt(dataFile, at, limit, raw) != RecordRead::kComplete) {
        return;
    }
    SelectRecordEncoding(OwnEncoding(raw, g_currentRecordNumber, indexed));
    g_recordLength = static_cast<int>(raw.length);
    g_recordEndWithoutFieldEnd = raw.endWithoutFieldEnd ? 1 : 0;
    g_lineFeedSeen = raw.lineFeedSeen ? 1 : 0;

    RecordText record;
    DecodeRecord(raw.bytes, record);
    g_recordTypeCode = CharAt(record, 7);
    g_collectiveHeadingTag = GetFieldLength(u"740", record, 1) >= 0 ? u"740" : u"710";

    out += ExportRendering(record, mode);
    out += kExportRecordSeparator;
}

bool RenderRecordForExport(sys::InputFile& dataFile, DisplayMode mode, Text& out) {
    Text text;
    RenderRecordForExport(dataFile, text, mode);
    if (text.empty()) {
        return false;
    }
    text.resize(text.size() - kExportRecordSeparator.size());
    out.swap(text);
    return true;
}

}  // namespace vorlane
