#include "forms/analytic_host.h"

#include "cardtext/card_text.h"
#include "cardtext/description_areas.h"
#include "cardtext/field_text_areas.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/punctuation.h"
#include "cardtext/standard_numbers.h"
#include "display/card_pieces.h"
#include "display/host_lookup.h"
#include "record/link_index.h"
#include "record/shown_record.h"

namespace vorlane {

using namespace card_pieces;

namespace {

// The place of a publication field (subfield a alone); its date (subfield d alone);
// its publisher and date, which the part-and-host card of the general forms prints.
constexpr TextView kPlaceOnly = u"bcdefgh";
constexpr TextView kDateOnly = u"abcefgh";
constexpr TextView kPublisherAndDate = u"abefgh";

// The separator the linked-record descriptions put between the marks of one record,
// and the one of a shelf-mark list.
constexpr TextView kBriefMarkSeparator = u",  ";
constexpr TextView kShelfMarkSeparator = u";  ";

void TrimEnd(Text& text) {
    while (!text.empty() && text.back() == kBlank) {
        text.pop_back();
    }
}

// An element as it is joined: no blanks around it, no leading "- " of an area that
// brings its own separator.
Text ElementText(TextView element) {
    Text piece = Trimmed(element);
    if (StartsWith(piece, u"- ") == 1) {
        piece = Trimmed(TextView(piece).substr(2));
    } else if (piece == u"-") {
        piece.clear();
    }
    return piece;
}

// A piece of a publication field without the ". " its formatter closed it with; a stop
// of its own (an abbreviation, "М.") stays.
Text WithoutAreaEnd(TextView piece) {
    Text text;
    StripAreaEndMark(piece, text);
    TrimEnd(text);
    return text;
}

bool OneOf(PrintedAnalyticCard card, PrintedAnalyticCard a, PrintedAnalyticCard b) {
    return card == a || card == b;
}

class PrintedHostStep {
  public:
    PrintedHostStep(TextView record, PrintedAnalyticCard card, PrintedAnalyticHost& host)
        : record_(record), card_(card), host_(host) {}

    void Run() {
        host_.linkTag =
            card_ == PrintedAnalyticCard::kPartAndHost && GetFieldLength(u"423", record_, 1) >= 0
                ? u"423"
                : u"463";
        host_.hostSource = FindHostSource(record_, host_.linkTag);
        host_.setSource = FindSetSource(record_, setId_);
        if (host_.hostSource == kLinkSourceEmbedded) {
            if (host_.setSource == kLinkSourceEmbedded) {
                DescribeEmbeddedSet();
            }
            DescribeEmbeddedHosts();
        } else {
            if (host_.setSource == kLinkSourceFile) {
                DescribeSetFromFile();
            }
            DescribeHostsFromFile();
        }
        TrimEnd(host_.setText);
    }

  private:
    // The general forms: the set's shelf marks are shown like a host's, the host series
    // is made of every 225 of the host, each in parentheses.
    bool GeneralForm() const {
        return OneOf(card_, PrintedAnalyticCard::kCommonTitle, PrintedAnalyticCard::kPartAndHost);
    }

    // Shelf marks a description delivered.
    void TakeShelfMarks(const Text& marks) {
        if (marks.empty()) {
            return;
        }
        host_.shelfMarksFromHost = 1;
        JoinShelfMarks(host_.hostShelfMarks, marks);
    }

    void TakePlaceAndDate(TextView field210, TextView dateSkip) {
        int result = kAreaAbsent;
        place_.clear();
        date_.clear();
        FormatPublicationAreaFromField(field210, kPlaceOnly, place_, result);
        FormatPublicationAreaFromField(field210, dateSkip, date_, result);
        date_ = WithoutAreaEnd(date_);
    }

    // The set's publication data after its description.
    void AppendSetPublication(TextView field210) {
        TakePlaceAndDate(field210, kDateOnly);
        setPublication_ = PlaceAndDate(place_, date_);
        AppendCardElement(host_.setText, setPublication_);
    }

    // A host's publication data that the set's text just before it already gives.
    bool RepeatsSetPublication() const {
        return !setPublication_.empty() && PlaceAndDate(place_, date_) == setPublication_;
    }

    void TakeSeries(TextView field225) {
        if (!host_.hostSeries.empty()) {
            return;
        }
        Text series;
        int result = kAreaAbsent;
        FormatSeriesAreaFromField(field225, u"", series, result);
        host_.hostSeries = WithoutAreaEnd(series);
    }

    void AddHostEntry(Text entry) {
        TrimEnd(entry);
        if (entry.empty()) {
            return;
        }
        if (!host_.hostList.empty()) {
            // One stop at the end of the list, none before its "; ".
            StripTrailingDot(host_.hostList, host_.hostList);
            host_.hostList += u"; ";
        }
        host_.hostList += entry;
        host_.hostDescribed = 1;
    }

    // The set named by the first 461, from the fields embedded in it.
    void DescribeEmbeddedSet() {
        Text text;
        int result = kAreaAbsent;
        FormatLinkedSetDescription(record_, u"200", text, result);
        if (!Produced(result, text)) {
            return;
        }
        host_.setText = text;
        Text link, embedded;
        GetField(u"461", record_, link, 1);
        GetEmbeddedField(u"210", link, embedded, 1);
        AppendSetPublication(embedded);
        if (EmbedsField(u"225", link)) {
            GetEmbeddedField(u"225", link, embedded, 1);
            TakeSeries(embedded);
        }
        if (EmbedsField(u"011", link)) {
            GetEmbeddedField(u"011", link, embedded, 1);
            FormatIssnAreaFromField(embedded, host_.issn, result);
        }
        host_.setDescribed = 1;
    }

    // Every 463 described from its embedded fields, up to the first that gives nothing.
    void DescribeEmbeddedHosts() {
        const bool setFirst = host_.setSource == kLinkSourceEmbedded;
        for (int n = 1;; ++n) {
            Text entry, marks;
            int result = kAreaAbsent;
            FormatLinkedSourceDescription(record_, u"200", entry, marks, n, result);
            if (entry.empty()) {
                break;
            }
            if (result != kAreaProduced) {
                continue;
            }
            TakeShelfMarks(marks);
            Text link, embedded;
            GetField(u"463", record_, link, n);
            // The host is not in the file: the 463's own publication data stand in for
            // the host's, so that the entry says when the part was published, as the
            // entry of a host of the file does: the title, the place and date, the
            // host's volume designation (the part's place in it), then the part's
            // pages the 463 gives.
            if (EmbedsField(u"210", link)) {
                GetEmbeddedField(u"210", link, embedded, 1);
                TakePlaceAndDate(embedded, kDateOnly);
                PlacePublication(entry, setFirst, true);
                if (card_ == PrintedAnalyticCard::kCommonTitle) {
                    AppendPublicationArea(embedded);
                }
            }
            Text designation, extent;
            GetEmbeddedField(u"200", link, embedded, 1);
            GetSubfield(u"v", embedded, designation);
            GetEmbeddedField(u"215", link, embedded, 1);
            GetSubfield(u"a", embedded, extent);
            if (!designation.empty()) {
                host_.location = designation;
            }
            AppendCardElement(entry, designation);
            AppendCardElement(entry, extent);
            if (EmbedsField(u"206", link)) {
                GetEmbeddedField(u"206", link, embedded, 1);
                Text mathData;
                FormatMathematicalDataAreaFromField(embedded, u"", mathData, result);
                AppendCardElement(entry, mathData);
            }
            // The subject and topographic cards take the series of a host that has
            // publication data only.
            if (EmbedsField(u"225", link) && (card_ != PrintedAnalyticCard::kSubjectOrTopographic ||
                                              EmbedsField(u"210", link))) {
                GetEmbeddedField(u"225", link, embedded, 1);
                TakeSeries(embedded);
            }
            AddHostEntry(entry);
        }
    }

    // The publication area of a host's embedded 210, for a part that has none of its
    // own, as the publication area of a host of the file is.
    void AppendPublicationArea(TextView field210) {
        Text area;
        int result = kAreaAbsent;
        FormatPublicationAreaFromField(field210, u"", area, result);
        const Text element = ElementText(area);
        if (element.empty()) {
            return;
        }
        Text closed = u"- " + element;
        AppendAreaEnd(closed);
        host_.hostPublicationArea += closed;
    }

    // The set record of the file that the first 461 names, registered as a set.
    void DescribeSetFromFile() {
        if (g_linkIndex == nullptr || setId_.empty()) {
            return;
        }
        const auto& hosts = g_linkIndex->Entries(LinkFile::kHost);
        for (size_t k : g_linkIndex->EntriesFrom(LinkFile::kHost, setId_)) {
            const LinkIndexEntry& entry = hosts[k];
            if (entry.tag != kHostEntrySet || !Hold(entry)) {
                continue;
            }
            Text text, marks;
            int result = kAreaAbsent;
            FormatFetchedRecordBrief(host_.heldRecord, u"200", text, marks, result);
            if (!Produced(result, text)) {
                continue;
            }
            if (GeneralForm()) {
                TakeShelfMarks(marks);
            } else if (!marks.empty()) {
                // Shown when no host gives marks of its own (the card's choice).
                host_.shelfMarksFromHost = 1;
                JoinShelfMarks(host_.setShelfMarks, marks);
            }
            host_.setText = text;
            const RecordText set = host_.heldRecord;
            Text field;
            if (GetFieldLength(u"210", set, 1) >= 0) {
                GetField(u"210", set, field, 1);
                AppendSetPublication(field);
            }
            if (GetFieldLength(u"225", set, 1) >= 0) {
                GetField(u"225", set, field, 1);
                TakeSeries(field);
            }
            if (GetFieldLength(u"011", set, 1) >= 0) {
                GetField(u"011", set, field, 1);
                FormatIssnAreaFromField(field, host_.issn, result);
            }
            host_.setDescribed = 1;
            Release();
            return;
        }
    }

    // Every field with the link tag whose own identifier names a host of the file. A
    // field without an identifier of its own adds nothing, and an empty identifier is
    // never looked up.
    void DescribeHostsFromFile() {
        size_t found = 0;
        Text field;
        for (int n = 1; GetFieldLength(host_.linkTag, record_, n) >= 0; ++n) {
            GetField(host_.linkTag, record_, field, n);
            Text hostId;
            if (!LinkedRecordId(field, hostId) || hostId.empty() || g_linkIndex == nullptr) {
                continue;
            }
            const long h = g_linkIndex->FindHostEntryOfType(hostId, kHostEntryHost);
            if (h < 0) {
                continue;
            }
            const LinkIndexEntry& entry =
                g_linkIndex->Entries(LinkFile::kHost)[static_cast<size_t>(h)];
            SetLinkAt(g_analyticLinks, found++, entry.recordNumber);
            if (!Hold(entry)) {
                continue;
            }
            Text text, marks;
            int result = kAreaAbsent;
            FormatFetchedRecordBrief(host_.heldRecord, u"200", text, marks, result);
            if (Produced(result, text)) {
                TakeShelfMarks(marks);
                DescribeHostRecord(text);
            }
        }
    }

    // A host read from the file whose brief description is text.
    void DescribeHostRecord(Text entry) {
        const RecordText host = host_.heldRecord;
        int result = kAreaAbsent;
        Text field, piece;

        // The part's place in the host: the host's volume designation, or, when the host
        // is a whole book (it has an extent), the part's own extent.
        Text location;
        GetField(u"200", host, field, 1);
        GetSubfield(u"v", field, location);
        if (!location.empty()) {
            AppendStopOnce(location);
        } else if (GetFieldLength(u"215", host, 1) >= 0) {
            FormatPhysicalDescriptionArea(record_, u"", 1, piece, result);
            if (Produced(result, piece)) {
                location = ElementText(piece);
            }
        }

        piece.clear();
        FormatEditionArea(host, u"", piece, result);
        if (Produced(result, piece)) {
            AppendCardElement(entry, piece);
        }
        piece.clear();
        FormatMathematicalDataArea(host, piece, result);
        if (Produced(result, piece)) {
            AppendCardElement(entry, piece);
        }
        if (card_ == PrintedAnalyticCard::kPartAndHost) {
            piece.clear();
            FormatPatentDocumentNumbers(host, piece, result);
            if (Produced(result, piece)) {
                host_.hostNumbers += piece + u".";
            }
        }
        if (GeneralForm()) {
            AppendHostStandardsTexts(host, host_.host229, host_.hostStandardsGroup);
        }

        if (GetFieldLength(u"210", host, 1) >= 0) {
            GetField(u"210", host, field, 1);
            TakePlaceAndDate(
                field, card_ == PrintedAnalyticCard::kPartAndHost ? kPublisherAndDate : kDateOnly);
            PlacePublication(entry, host_.setSource == kLinkSourceFile, false);
            if (card_ == PrintedAnalyticCard::kCommonTitle) {
                piece.clear();
                FormatPublicationArea(host, u"", piece, result);
                if (Produced(result, piece)) {
                    host_.hostPublicationArea += piece;
                }
            }
        }
        AppendCardElement(entry, location);

        // Only the first host that has a series gives it.
        if (host_.hostSeries.empty()) {
            if (GeneralForm()) {
                for (int n = 1; GetFieldLength(u"225", host, n) >= 0; ++n) {
                    GetField(u"225", host, field, n);
                    piece.clear();
                    FormatSeriesAreaFromField(field, u"f", piece, result);
                    if (!WithoutAreaEnd(piece).empty()) {
                        host_.hostSeries += SeriesInParentheses(piece);
                    }
                }
            } else if (GetFieldLength(u"225", host, 1) >= 0) {
                GetField(u"225", host, field, 1);
                TakeSeries(field);
            }
        }
        Release();
        AddHostEntry(entry);
    }

    // A host's publication data in its entry. With the set in front it leads the entry,
    // so that it follows the set's text (and not when the set's gives it already);
    // otherwise the place and the date close it. A date the host before gave is not
    // repeated; a host of the file then gives no place either, a host described from
    // the link its place alone.
    void PlacePublication(Text& entry, bool setFirst, bool placeOfARepeatedDate) {
        const bool repeated = setFirst && RepeatsSetPublication();
        const bool sameDate = date_ == lastDate_;
        if (sameDate) {
            date_.clear();
        }
        if (setFirst) {
            if (!repeated) {
                PrependCardElement(entry, PlaceAndDate(place_, date_));
            }
        } else if (!sameDate || placeOfARepeatedDate) {
            AppendCardElement(entry, PlaceAndDate(place_, date_));
        }
        if (!date_.empty()) {
            lastDate_ = date_;
        }
    }

    bool Hold(const LinkIndexEntry& entry) {
        if (!ReadLinkedEntry(entry, host_.heldRecord)) {
            return false;
        }
        host_.heldRecordLength = entry.length;
        return true;
    }

    void Release() {
        host_.heldRecord.clear();
        host_.heldRecordLength = 0;
    }

    TextView record_;
    PrintedAnalyticCard card_;
    PrintedAnalyticHost& host_;
    Text setId_;
    Text place_, date_, lastDate_;
    Text setPublication_;
};

}  // namespace

void AppendCardElement(Text& text, TextView element) {
    const Text piece = ElementText(element);
    if (piece.empty()) {
        return;
    }
    TrimEnd(text);
    if (!text.empty()) {
        text += EndsWithStop(text) ? u" - " : u". - ";
    }
    text += piece;
}

void PrependCardElement(Text& text, TextView element) {
    Text piece = ElementText(element);
    if (piece.empty()) {
        return;
    }
    const Text rest = ElementText(text);
    if (!rest.empty()) {
        piece += EndsWithStop(piece) ? u" - " : u". - ";
        piece += rest;
    }
    text = piece;
}

Text PlaceAndDate(TextView place, TextView date) {
    const Text placeText = WithoutAreaEnd(place);
    Text dateText = WithoutAreaEnd(date);
    const bool withPublisher = StartsWith(dateText, u" : ") == 1;
    if (placeText.empty()) {
        return Trimmed(withPublisher ? TextView(dateText).substr(3) : TextView(dateText));
    }
    if (dateText.empty()) {
        return placeText;
    }
    return placeText + (withPublisher ? u"" : u", ") + dateText;
}

Text SeriesInParentheses(TextView series) {
    Text text = WithoutAreaEnd(series);
    StripTrailingDot(text, text);
    TrimEnd(text);
    return InParentheses(text);
}

void JoinShelfMarks(Text& list, TextView marks) {
    Text rest(marks);
    while (!rest.empty()) {
        const long cut = FindSubstring(rest, kBriefMarkSeparator);
        const Text mark = Trimmed(cut < 0 ? TextView(rest) : TextView(rest).substr(0, cut));
        rest =
            cut < 0 ? Text() : rest.substr(static_cast<size_t>(cut) + kBriefMarkSeparator.size());
        if (mark.empty()) {
            continue;
        }
        if (!list.empty()) {
            list += kShelfMarkSeparator;
        }
        list += mark;
    }
}

void GatherPrintedAnalyticHost(TextView record, PrintedAnalyticCard card,
                               PrintedAnalyticHost& host) {
    host = PrintedAnalyticHost{};
    RecordLengthScope keepLength(g_recordLength);
    PrintedHostStep(record, card, host).Run();
}

}  // namespace vorlane
