#include "display/analytic_cards.h"

#include <vector>

#include "cardtext/card_text.h"
#include "cardtext/classification.h"
#include "cardtext/description_areas.h"
#include "cardtext/notes.h"
#include "cardtext/punctuation.h"
#include "cardtext/series_areas.h"
#include "cardtext/shelf_marks.h"
#include "cardtext/subject_headings.h"
#include "cardtext/title_area.h"
#include "display/card_pieces.h"
#include "display/host_lookup.h"
#include "display/record_card.h"
#include "display/volume_cards.h"
#include "record/input_session.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "sys/input_file.h"

namespace vorlane {

using namespace card_pieces;

namespace {

// The record's own shelf marks: 852 first, else 899. result is that of the formatter
// called last; asked852 0 leaves 852 out.
Text OwnShelfMarks(TextView record, bool ask852, bool& from852, int& result) {
    Text marks, note, number;
    from852 = false;
    result = kAreaAbsent;
    if (ask852) {
        FormatShelfMarks852(record, marks, u"", 0, note, number, result);
        from852 = Produced(result, marks);
    }
    if (!from852) {
        marks.clear();
        result = kAreaAbsent;
        FormatShelfMarks899(record, marks, u"", 0, note, number, result);
    }
    if (result != kAreaProduced) {
        marks.clear();
    }
    return marks;
}

// What both analytic cards make of the record itself, apart from the body.
struct AnalyticParts {
    bool standards = false;
    Text heading;
    Text notes;
    Text subjects;
    Text classification;
};

void BuildCommonParts(TextView record, const AnalyticHostInfo& info, AnalyticParts& parts) {
    parts.standards = IsStandardsRecord(record);
    FormatVolumeCardHeading(record, parts.standards, Has509Heading(record), parts.heading);
    int result = kAreaAbsent;
    FormatNotesByTagList(record, parts.notes, kAnalyticNoteTags, result, 0);
    if (result != kAreaProduced) {
        parts.notes.clear();
    }
    parts.subjects = CardSubjectBlock(record, info.heldRecord, 0);
    AppendClassificationLines(record, TextView(), parts.classification);
}

// The part's title, edition and mathematical data areas.
void AppendOwnAreas(TextView record, Text& body, bool& marked) {
    Text piece;
    int result = kAreaAbsent;
    int ind1 = 0;
    FormatTitleArea(record, u"", u"", piece, ind1, result);
    if (Produced(result, piece)) {
        body += piece;
        marked = true;
    }
    AppendEditionAndMathematicalData(record, body, marked);
}

}  // namespace

void Append229(TextView record, const AnalyticHostInfo& info, Text& body, bool& marked) {
    Text piece;
    int result = kAreaAbsent;
    FormatField229(record, piece, result);
    if (Produced(result, piece)) {
        if (!body.empty()) {
            body += u"- ";
        }
        body += piece;
        marked = true;
    } else if (!info.host229.empty()) {
        body += u"- " + info.host229;
        marked = true;
    }
}

void AppendStandardsGroup(TextView record, const AnalyticHostInfo& info,
                          StandardsGroupOpening openingABody, Text& body, bool& marked) {
    Text numbers;
    int result = kAreaAbsent;
    FormatOksNumbers(record, numbers, result);
    if (!Produced(result, numbers)) {
        numbers = info.hostStandardsGroup;
    }
    if (numbers.empty()) {
        return;
    }
    if (!body.empty()) {
        body += u"- Группа ";
    } else if (openingABody == StandardsGroupOpening::kDashBeforeNumbers) {
        body += u"- ";
    }
    body += numbers + u". ";
    marked = true;
}

Text HeldRecordCard(const AnalyticHostInfo& info, bool shelfMarksShown, HeldRecordLinks links) {
    if (info.heldRecord.empty()) {
        return {};
    }
    std::vector<int> multiVolume, analytic, other;
    if (links == HeldRecordLinks::kGivenBack) {
        multiVolume = g_multiVolumeLinks;
        analytic = g_analyticLinks;
        other = g_otherLinks;
    }
    Text nested;
    {
        const RecordLengthScope lengthOfHeld(info.heldRecordLength);
        BuildRecordCard(info.heldRecord, nested, 1, shelfMarksShown ? 1 : 0);
    }
    if (links == HeldRecordLinks::kGivenBack) {
        g_multiVolumeLinks.swap(multiVolume);
        g_analyticLinks.swap(analytic);
        g_otherLinks.swap(other);
    }
    return nested;
}

void BuildAnalyticCardWithCommonTitle(TextView record, Text& out, int asVolume,
                                      int /*volumeOrdinal*/) {
    const RecordLengthScope keepLength(g_recordLength);
    const sys::InputPositionScope keepPosition(g_inputFile);
    AnalyticHostInfo info;
    GatherAnalyticHost(record, AnalyticCardForm::kCommonTitle, info);

    // Shelf marks: the record's own after those of the hosts; without any of its own,
    // the hosts' as the host step wrapped them.
    Text shelfBlock;
    bool hasShelfBlock = false;
    bool from852 = false;
    int result = kAreaAbsent;
    Text own = OwnShelfMarks(record, true, from852, result);
    if (!own.empty()) {
        FilterCardShelfMarks(own);
        info.hostShelfMarks += own;
        if (!info.hostShelfMarks.empty()) {
            shelfBlock = Wrapped(info.hostShelfMarks, 15, 10);
            hasShelfBlock = true;
        }
    } else if (info.hasShelfMarks == 1) {
        shelfBlock = info.wrappedShelfMarks;
        hasShelfBlock = true;
    }

    AnalyticParts parts;
    BuildCommonParts(record, info, parts);

    Text body, piece;
    bool marked = false;
    AppendOwnAreas(record, body, marked);
    if (parts.standards) {
        Append229(record, info, body, marked);
    }
    piece.clear();
    FormatPublicationArea(record, u"", piece, result);
    // A 210 of the part's own stands for its publication also when it gives no
    // statement (first indicator not blank): the host's is not taken then.
    if (result == kAreaProduced) {
        body += piece;
        marked = true;
    } else if (!info.hostPublicationArea.empty()) {
        body += info.hostPublicationArea;
        marked = true;
    }
    piece.clear();
    FormatPhysicalDescriptionArea(record, u"", 1, piece, result);
    if (!info.pages.empty()) {
        // The part's location in its host, as an area of its own: "- С. 11-20. ".
        Text pages = u"- " + info.pages;
        AppendAreaEnd(pages);
        body += pages;
        marked = true;
    } else if (Produced(result, piece)) {
        body += piece;
        marked = true;
    }
    piece.clear();
    FormatSeriesArea(record, u"f", piece, result);
    if (Produced(result, piece)) {
        body += piece;
    } else if (!info.hostSeries.empty()) {
        body += u"- " + InParentheses(info.hostSeries);
        marked = true;
    }
    if (parts.standards) {
        AppendStandardsGroup(record, info, StandardsGroupOpening::kNumbersAlone, body, marked);
    }

    // The collection the part belongs to stands after the shelf marks: its set and
    // hosts as the host step described them, or else the nested card of a linked
    // record whose description gave no text.
    Text collection = info.setDescription;
    if (!info.hostDescriptions.empty()) {
        if (!collection.empty()) {
            collection += u"- ";
        }
        collection += info.hostDescriptions;
    }

    Text card;
    if (asVolume == 0) {
        if (hasShelfBlock) {
            card += shelfBlock + LineEnd();
        }
        if (!collection.empty()) {
            card += Wrapped(collection, 7, 4) + LineEnd() + LineEnd();
        } else {
            const Text nested = HeldRecordCard(info, hasShelfBlock,
                                               HeldRecordLinks::kLeftAsTheNestedCardFilledThem);
            if (!nested.empty()) {
                card += nested + LineEnd() + LineEnd();
            }
        }
    }
    card += parts.heading + LineEnd();
    if (marked) {
        card += Wrapped(body, 7, 4);
    }
    if (!parts.notes.empty()) {
        card += LineEnd() + Wrapped(parts.notes, 7, 4);
    }
    card += parts.subjects;
    if (!OptionOn(ListOption::DepartmentForm) && !OptionOn(ListOption::ExchangeFundForm)) {
        card += parts.classification;
    }
    AppendCard(out, card);
}

void BuildAnalyticCardWithoutCommonTitle(TextView record, Text& out, int asVolume,
                                         int /*volumeOrdinal*/) {
    const RecordLengthScope keepLength(g_recordLength);
    const sys::InputPositionScope keepPosition(g_inputFile);
    AnalyticHostInfo info;
    GatherAnalyticHost(record, AnalyticCardForm::kPartAndHost, info);

    // Shelf marks: with none delivered by a host description, the record's 852 (the
    // hosts' after them) or else its 899; with one, the record's 899 after the hosts'.
    Text shelfBlock = info.wrappedShelfMarks;
    bool hasShelfBlock = info.hasShelfMarks == 1;
    bool from852 = false;
    int result = kAreaAbsent;
    Text own = OwnShelfMarks(record, info.hostShelfFlag == 0, from852, result);
    if (from852) {
        own += info.hostShelfMarks;
        info.hostShelfMarks.clear();
        info.wrappedShelfMarks.clear();
        shelfBlock.clear();
    }
    if (!own.empty()) {
        FilterCardShelfMarks(own);
        info.hostShelfMarks += own;
        if (!info.hostShelfMarks.empty()) {
            shelfBlock = Wrapped(info.hostShelfMarks, 15, 10);
            hasShelfBlock = true;
        }
    }
    // A host read from the file leaves its shelf marks unwrapped: they make the block
    // when the record adds none of its own.
    if (hasShelfBlock && shelfBlock.empty() && !info.hostShelfMarks.empty()) {
        shelfBlock = Wrapped(info.hostShelfMarks, 15, 10);
    }

    AnalyticParts parts;
    BuildCommonParts(record, info, parts);

    Text body, piece;
    bool marked = false;
    AppendOwnAreas(record, body, marked);
    if (parts.standards) {
        Append229(record, info, body, marked);
    }
    // The part's own publication area and physical description are not written: the
    // pages stand in the host's description.
    if (!info.pages.empty()) {
        marked = true;
    }
    // The host's series is the host's: it follows the host's description, and stands
    // among the part's areas only when no host is described.
    const bool hostShown = info.setDescribed == 1 || info.hostDescribed == 1;
    const Text hostSeries = InParentheses(info.hostSeries);
    FormatSeriesArea(record, u"f", piece, result);
    if (Produced(result, piece)) {
        body += piece;
    } else if (!hostSeries.empty()) {
        if (!hostShown) {
            body += u"- " + hostSeries + u".";
        }
        marked = true;
    }
    if (parts.standards) {
        AppendStandardsGroup(record, info, StandardsGroupOpening::kNumbersAlone, body, marked);
    }

    if (marked && hostShown) {
        StripTrailingDot(body, body);
        body += u" // ";
        if (!info.hostNumbers.empty()) {
            Text numbers;
            StripTrailingDot(info.hostNumbers, numbers);
            body += numbers + u". ";
        }
        if (info.setDescribed == 1) {
            body += info.setDescription;
        }
        if (info.hostDescribed == 1) {
            if (info.setDescribed == 1) {
                body += u"- ";
            }
            body += info.hostDescriptions;
        }
        StripTrailingDot(body, body);
        if (!EndsWithStopMark(body)) {
            body += u'.';
        }
        if (!hostSeries.empty()) {
            body += u" - " + hostSeries + u".";
        }
        if (!info.hostIssn.empty()) {
            body += u" - " + info.hostIssn;
        }
    }
    if (!parts.notes.empty() && !OptionOn(ListOption::ExchangeFundForm)) {
        body += u" - " + parts.notes;
    }

    Text card;
    if (asVolume == 0) {
        if (hasShelfBlock) {
            card += shelfBlock + LineEnd();
        }
        const Text nested =
            HeldRecordCard(info, hasShelfBlock, HeldRecordLinks::kLeftAsTheNestedCardFilledThem);
        if (!nested.empty()) {
            card += nested + LineEnd() + LineEnd();
        }
    }
    card += parts.heading + LineEnd();
    if (marked) {
        card += Wrapped(body, 7, 4);
    }
    card += parts.subjects;
    if (!OptionOn(ListOption::DepartmentForm) && !OptionOn(ListOption::ExchangeFundForm)) {
        card += parts.classification;
    }
    AppendCard(out, card);
}

}  // namespace vorlane
