#include "display/host_lookup.h"

#include <functional>

#include "cardtext/card_text.h"
#include "cardtext/classification.h"
#include "cardtext/description_areas.h"
#include "cardtext/field_text_areas.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/notes.h"
#include "cardtext/punctuation.h"
#include "cardtext/series_areas.h"
#include "cardtext/standard_numbers.h"
#include "display/card_pieces.h"
#include "display/loaded_index.h"
#include "record/link_index.h"
#include "record/shown_record.h"
#include "record/subfields.h"

namespace vorlane {

using namespace card_pieces;

namespace {

constexpr int kSetLinkTag = 461;

// The place of a publication area (subfield a alone), and its dates: subfield d alone,
// or the publisher and the dates.
constexpr TextView kPlaceOnly = u"bcdefgh";
constexpr TextView kDatesOnly = u"abcefgh";
constexpr TextView kPublisherAndDates = u"abefgh";

// The separator the linked-record descriptions put between the marks of one record,
// and the one of a shelf-mark list of the printed cards.
constexpr TextView kBriefMarkSeparator = u",  ";
constexpr TextView kShelfMarkSeparator = u";  ";

// An identifier as the link files hold it: at most 199 characters.
Text LinkId(TextView value) {
    return Text(value.substr(3, kLinkIdMax));
}

bool IsIdentifierLink(char16_t code, TextView value) {
    return code == u'1' && StartsWith(value, u"001") == 1;
}

// Whether the link field embeds a field with the tag ($1 followed by the tag).
bool EmbedsField(TextView tag, TextView linkField) {
    const Text mark = Text(1, kSubfieldMarker) + u"1" + Text(tag);
    return FindSubstring(linkField, mark) >= 0;
}

// The identifier of the last $1 001 of a link field, at most 199 characters, in id;
// false (id untouched) when the field has no $1 001.
bool LinkedRecordId(TextView linkField, Text& id) {
    bool found = false;
    for (const auto& [code, value] : SubfieldsOf(linkField)) {
        if (IsIdentifierLink(code, value)) {
            id = LinkId(value);
            found = true;
        }
    }
    return found;
}

// How a link field describes what it names: 1 when one of its identifiers is found
// by found(id) (which may end the walk), else 2 when it embeds a 200, else 1 when
// it has identifiers at all; 2 when it embeds other fields only; 0 without any.
int SourceOfLink(TextView field, const std::function<bool(const Text&)>& found, Text& lastId,
                 bool stopWhenFound) {
    int source = kLinkSourceNone;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (code != u'1' || value.empty()) {
            continue;
        }
        if (StartsWith(value, u"001") == 1) {
            lastId = LinkId(value);
            if (!lastId.empty() && found(lastId)) {
                source = kLinkSourceFile;
                if (stopWhenFound) {
                    break;
                }
                continue;
            }
            if (source == kLinkSourceNone) {
                source = EmbedsField(u"200", field) ? kLinkSourceEmbedded : kLinkSourceFile;
            }
        } else if (source == kLinkSourceNone) {
            source = kLinkSourceEmbedded;
        }
    }
    return source;
}

// Where the first field with linkTag (463 or 423) describes its host from:
// kLinkSourceFile when one of its $1 001 identifiers is registered as a host of
// analytics, else kLinkSourceEmbedded when it embeds a 200 (kLinkSourceFile when it
// has an identifier but no 200), kLinkSourceEmbedded when it embeds other fields only,
// kLinkSourceNone without a field or without embedded fields. An empty identifier is
// never looked up.
int FindHostSource(TextView record, TextView linkTag) {
    if (GetFieldLength(linkTag, record, 1) < 0) {
        return kLinkSourceNone;
    }
    Text field, hostId;
    GetField(linkTag, record, field, 1);
    return SourceOfLink(
        field,
        [](const Text& id) {
            return g_linkIndex != nullptr &&
                   g_linkIndex->FindHostEntryOfType(id, kHostEntryHost) >= 0;
        },
        hostId, false);
}

// The same for the set named by the first 461: an identifier counts as found when a
// set link of the file starts from it (the walk ends there). setId receives the last
// identifier met.
int FindSetSource(TextView record, Text& setId) {
    if (GetFieldLength(u"461", record, 1) < 0) {
        return kLinkSourceNone;
    }
    Text field;
    GetField(u"461", record, field, 1);
    return SourceOfLink(
        field,
        [](const Text& id) {
            if (g_linkIndex == nullptr) {
                return false;
            }
            const auto& links = g_linkIndex->Entries(LinkFile::kSet);
            for (size_t k : g_linkIndex->EntriesFrom(LinkFile::kSet, id)) {
                if (links[k].tag == kSetLinkTag) {
                    return true;
                }
            }
            return false;
        },
        setId, true);
}

// Reads the record of a host-table entry, with g_recordLength at its length while it
// is read. false when no record could be read there.
bool ReadLinkedEntry(const LinkIndexEntry& entry, RecordText& out) {
    if (g_linkIndex == nullptr) {
        return false;
    }
    RecordText read;
    RecordLengthScope lengthOfLinked(entry.length);
    if (!g_linkIndex->ReadRecord(entry.recordNumber, {entry.offset, entry.length}, read)) {
        return false;
    }
    out.swap(read);
    return true;
}

// Appends a host record's 229 statement to host229 and its standards group numbers
// (686 "oks") to hostGroup, each when it gives text.
void AppendHostStandardsTexts(TextView host, Text& host229, Text& hostGroup) {
    Text piece;
    int result = kAreaAbsent;
    FormatField229(host, piece, result);
    if (Produced(result, piece)) {
        host229 += piece;
    }
    piece.clear();
    FormatOksNumbers(host, piece, result);
    if (Produced(result, piece)) {
        hostGroup += piece;
    }
}

// An element as the printed cards join it: no blanks around it, no leading "- " of an
// area that brings its own separator.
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
    DropTrailingBlanks(text);
    return text;
}

class HostWalk {
  public:
    HostWalk(TextView record, const AnalyticHostWalk& walk, AnalyticHostInfo& info)
        : record_(record), walk_(walk), info_(info) {}

    void Run() {
        info_.linkTag =
            walk_.hostNamedBy423 && GetFieldLength(u"423", record_, 1) >= 0 ? u"423" : u"463";
        info_.hostSource = FindHostSource(record_, info_.linkTag);
        info_.setSource = FindSetSource(record_, setId_);
        if (info_.hostSource == kLinkSourceEmbedded) {
            if (info_.setSource == kLinkSourceEmbedded) {
                DescribeEmbeddedSet();
            }
            DescribeEmbeddedHosts();
        } else {
            if (info_.setSource == kLinkSourceFile) {
                DescribeSetFromFile();
            }
            DescribeHostsFromFile();
        }
        if (Printed()) {
            DropTrailingBlanks(info_.setDescription);
        }
    }

  private:
    bool Printed() const { return walk_.texts == HostTexts::kPrintedCard; }

    // --- The set.

    // The set named by the first 461, described from the fields embedded in it.
    void DescribeEmbeddedSet() {
        Text text;
        int result = kAreaAbsent;
        FormatLinkedSetDescription(record_, u"200", text, result);
        if (!Produced(result, text)) {
            return;
        }
        info_.setDescription = text;
        MarkSetDescribed();
        Text link, embedded;
        GetField(u"461", record_, link, 1);
        GetEmbeddedField(u"210", link, embedded, 1);
        AppendSetPublication(embedded, false);
        if (EmbedsField(u"225", link)) {
            GetEmbeddedField(u"225", link, embedded, 1);
            TakeSeries(embedded);
        }
        if (EmbedsField(u"011", link)) {
            GetEmbeddedField(u"011", link, embedded, 1);
            FormatIssnAreaFromField(embedded, info_.hostIssn, result);
        }
    }

    // The set record of the file that the first 461 names, registered as a set (the host
    // table holds one entry an identifier).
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
            FormatFetchedRecordBrief(info_.heldRecord, u"200", text, marks, result);
            GatherShelfMarksRead(marks);
            if (!Produced(result, text)) {
                continue;
            }
            TakeSetShelfMarks(marks);
            info_.setDescription = text;
            MarkSetDescribed();
            const RecordText& set = info_.heldRecord;
            Text field;
            if (GetFieldLength(u"210", set, 1) >= 0) {
                GetField(u"210", set, field, 1);
                AppendSetPublication(field, true);
            }
            if (GetFieldLength(u"225", set, 1) >= 0) {
                GetField(u"225", set, field, 1);
                TakeSeries(field);
            }
            if (GetFieldLength(u"011", set, 1) >= 0) {
                GetField(u"011", set, field, 1);
                FormatIssnAreaFromField(field, info_.hostIssn, result);
            }
            Release();
            if (!Printed()) {
                info_.hostShelfMarks.clear();
            }
            return;
        }
    }

    void MarkSetDescribed() {
        if (walk_.flagsWhatIsDescribed) {
            info_.setDescribed = 1;
        }
    }

    // The set's publication data after its description.
    void AppendSetPublication(TextView field210, bool ofTheFile) {
        TakePlacesAndDates(field210, kDatesOnly, ofTheFile);
        setPlaces_ = places_;
        setDates_ = dates_;
        if (Printed()) {
            AppendCardElement(info_.setDescription, PlaceAndDate(places_, dates_));
        } else {
            AppendPlacesAndDates(info_.setDescription);
        }
    }

    // --- The hosts.

    // Every 463 described from its embedded fields, up to the first that gives no text.
    void DescribeEmbeddedHosts() {
        for (int n = 1;; ++n) {
            Text description, marks;
            int result = kAreaAbsent;
            FormatLinkedSourceDescription(record_, u"200", description, marks, n, result);
            if (!Produced(result, description)) {
                break;
            }
            GatherShelfMarksRead(marks);
            TakeLinkedHostShelfMarks(marks);
            Text link, embedded;
            GetField(u"463", record_, link, n);
            // The host is not in the file: the 463's own publication data stand in for
            // the host's, so that the card says when the part was published, as it does
            // for a host of the file: the title, the place and dates, the host's volume
            // designation (the part's place in it), then the part's pages the 463 gives.
            if (EmbedsField(u"210", link)) {
                GetEmbeddedField(u"210", link, embedded, 1);
                PlaceLinkedPublication(embedded, description);
            }
            Text designation, extent;
            GetEmbeddedField(u"200", link, embedded, 1);
            GetSubfield(u"v", embedded, designation);
            if (!designation.empty() || !Printed()) {
                info_.pages = designation;
            }
            GetEmbeddedField(u"215", link, embedded, 1);
            GetSubfield(u"a", embedded, extent);
            // A host that stands whole leaves the part's location to the part's own
            // description, once, and then the pages stay out.
            if (!walk_.hostsDescribedWhole) {
                AppendHostElement(description, designation);
            }
            if (designation.empty() || !walk_.hostsDescribedWhole) {
                AppendHostElement(description, extent);
            }
            if (EmbedsField(u"206", link)) {
                GetEmbeddedField(u"206", link, embedded, 1);
                Text mathData;
                FormatMathematicalDataAreaFromField(embedded, u"", mathData, result);
                AppendHostElement(description, mathData);
            }
            if (EmbedsField(u"225", link) &&
                (walk_.seriesOfALinkedHost == LinkedHostSeries::kTaken ||
                 (walk_.seriesOfALinkedHost == LinkedHostSeries::kTakenWithPublicationData &&
                  EmbedsField(u"210", link)))) {
                GetEmbeddedField(u"225", link, embedded, 1);
                TakeSeries(embedded);
            }
            AddHostDescription(description);
        }
    }

    // The places and dates of a host's embedded 210 in its description; dates equal to
    // those of the host before are not repeated. The 210 also gives the publication area
    // a part of a collection takes when it has none of its own.
    void PlaceLinkedPublication(TextView field210, Text& description) {
        TakePlacesAndDates(field210, kDatesOnly, false);
        if (Printed()) {
            PlacePrintedPublication(description, info_.setSource == kLinkSourceEmbedded, true);
        } else {
            PlaceViewLinkedPublication(description);
        }
        Text area;
        int result = kAreaAbsent;
        FormatPublicationAreaFromField(field210, u"", area, result);
        const Text element = Printed() ? ElementText(area) : Trimmed(area);
        if (!element.empty()) {
            area = u"- " + element;
            AppendAreaEnd(area);
            info_.hostPublicationArea += area;
        }
        EndHostPublication();
    }

    // The view: the places and dates after the description, unless the set's
    // description just before it gives the same.
    void PlaceViewLinkedPublication(Text& description) {
        const bool setGivesThem =
            info_.setSource == kLinkSourceEmbedded && places_ == setPlaces_ && dates_ == setDates_;
        if (dates_ == previousDates_) {
            dates_.clear();
        }
        if (!setGivesThem) {
            AppendHostElement(description, PlacesAndDates());
        }
    }

    // Every field with the link tag whose identifier names a host of the file. An empty
    // identifier is never looked up.
    void DescribeHostsFromFile() {
        size_t found = 0;
        Text hostId, field;
        for (int n = 1; GetFieldLength(info_.linkTag, record_, n) >= 0; ++n) {
            GetField(info_.linkTag, record_, field, n);
            if (!LinkedRecordId(field, hostId) && !walk_.linkWithoutIdentifierNamesTheHostBefore) {
                continue;
            }
            if (g_linkIndex == nullptr || hostId.empty()) {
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
            FormatFetchedRecordBrief(info_.heldRecord, u"200", text, marks, result);
            GatherShelfMarksRead(marks);
            if (Produced(result, text)) {
                DescribeHostRecord(text, marks);
            }
        }
    }

    // A host read from the file whose brief description is text.
    void DescribeHostRecord(Text description, const Text& marks) {
        const RecordText host = info_.heldRecord;
        TakeFileHostShelfMarks(marks);
        int result = kAreaAbsent;
        Text field, piece;

        // The part's place in the host: the host's volume designation; without one, the
        // extent of a host that stands whole, or, when the host is a whole book (it has an
        // extent), the part's own extent.
        Text location;
        GetField(u"200", host, field, 1);
        GetSubfield(u"v", field, location);
        // The view closes the designation before it looks whether there is one, so that
        // a designation of blanks alone gives way to the extent.
        if (!Printed()) {
            AppendStopOnce(location);
        }
        if (!location.empty()) {
            AppendStopOnce(location);
        } else if (walk_.hostsDescribedWhole) {
            GetField(u"215", host, field, 1);
            GetSubfield(u"a", field, location);
            AppendStopOnce(location);
        } else if (GetFieldLength(u"215", host, 1) >= 0) {
            FormatPhysicalDescriptionArea(record_, u"", 1, piece, result);
            if (Printed()) {
                if (Produced(result, piece)) {
                    location = ElementText(piece);
                }
            } else if (result == kAreaProduced && piece.size() > 2) {
                location = piece.substr(2);
            }
        }

        piece.clear();
        FormatPatentDocumentNumbers(host, piece, result);
        if (Produced(result, piece)) {
            info_.hostNumbers += piece + u".";
        }
        piece.clear();
        FormatEditionArea(host, u"", piece, result);
        if (Produced(result, piece)) {
            AppendHostArea(description, piece);
        }
        piece.clear();
        FormatMathematicalDataArea(host, piece, result);
        if (Produced(result, piece)) {
            AppendHostArea(description, piece);
        }
        AppendHostStandardsTexts(host, info_.host229, info_.hostStandardsGroup);

        if (GetFieldLength(u"210", host, 1) >= 0) {
            GetField(u"210", host, field, 1);
            TakePlacesAndDates(field, walk_.datesWithPublisher ? kPublisherAndDates : kDatesOnly,
                               true);
            if (Printed()) {
                PlacePrintedPublication(description, info_.setSource == kLinkSourceFile, false);
            } else {
                PlaceViewPublication(description);
            }
            piece.clear();
            FormatPublicationArea(host, u"", piece, result);
            if (Produced(result, piece)) {
                info_.hostPublicationArea += piece;
            }
            EndHostPublication();
        }

        if (walk_.hostsDescribedWhole) {
            piece.clear();
            FormatNotesByTagList(host, piece, kAnalyticNoteTags, result, 0);
            if (Produced(result, piece)) {
                description += u"- " + piece;
            }
        }
        AppendHostLocation(description, location);
        // Only the first host that has a series gives it: after it the host series is
        // no longer empty, so later hosts add nothing.
        if (info_.hostSeries.empty()) {
            if (walk_.everySeriesOfTheHost) {
                for (int n = 1; GetFieldLength(u"225", host, n) >= 0; ++n) {
                    GetField(u"225", host, field, n);
                    FormatSeriesAreaFromField(field, u"f", piece, result);
                    AppendSeriesInParentheses(piece);
                }
            } else if (GetFieldLength(u"225", host, 1) >= 0) {
                GetField(u"225", host, field, 1);
                TakeSeries(field);
            }
        }
        Release();
        if (walk_.wrapsShelfMarksOfEachHost) {
            info_.hostShelfMarks.clear();
        }
        AddHostDescription(description);
    }

    // The view: the host's places and dates around its description: the dates before it
    // (a set of the file heads the description) or the places after it, the dates after
    // the places; dates equal to those of the host before are not repeated, nor places
    // and dates that the set's description, just before the host's, already gives.
    void PlaceViewPublication(Text& description) {
        if (places_.empty() && dates_.empty()) {
            return;
        }
        const bool setOfFile = info_.setSource == kLinkSourceFile;
        if (setOfFile && places_ == setPlaces_ && dates_ == setDates_) {
            return;
        }
        if (dates_ == previousDates_) {
            dates_.clear();
        } else if (setOfFile) {
            description = dates_ + u"- " + description;
        } else {
            AppendSeparated(description, u" - ", places_);
        }
        if (places_.empty()) {
            return;
        }
        if (setOfFile) {
            description = places_ + (dates_.empty() ? u"- " : u", ") + description;
        } else if (!dates_.empty()) {
            // The place's own stop (an abbreviation) stays before the date.
            StripAreaEndMark(description, description);
            // The dates that keep the publisher keep its " : " in front of them; the
            // date alone follows the place after ", ".
            if (!walk_.datesWithPublisher || dates_.front() != kBlank) {
                description += u", ";
            }
            description += dates_;
        }
    }

    // The printed cards: a host's publication data in its entry. With the set in front
    // it leads the entry, so that it follows the set's text (and not when the set's gives
    // it already); otherwise the place and the date close it. A date the host before
    // gave is not repeated; a host of the file then gives no place either, a host
    // described from the link its place alone.
    void PlacePrintedPublication(Text& entry, bool setFirst, bool placeOfARepeatedDate) {
        const Text setPublication = PlaceAndDate(setPlaces_, setDates_);
        const bool repeated =
            setFirst && !setPublication.empty() && PlaceAndDate(places_, dates_) == setPublication;
        const bool sameDate = dates_ == previousDates_;
        if (sameDate) {
            dates_.clear();
        }
        if (setFirst) {
            if (!repeated) {
                PrependCardElement(entry, PlaceAndDate(places_, dates_));
            }
        } else if (!sameDate || placeOfARepeatedDate) {
            AppendCardElement(entry, PlaceAndDate(places_, dates_));
        }
    }

    // After a host's publication data: its dates are those the next host does not
    // repeat, and the next takes its place and dates anew.
    void EndHostPublication() {
        if (!dates_.empty()) {
            previousDates_ = dates_;
        }
        places_.clear();
        dates_.clear();
    }

    void AddHostDescription(Text description) {
        if (Printed()) {
            DropTrailingBlanks(description);
        }
        if (description.empty()) {
            return;
        }
        if (!info_.hostDescriptions.empty()) {
            // The printed cards: one stop at the end of the list, none before its "; ".
            if (Printed()) {
                StripTrailingDot(info_.hostDescriptions, info_.hostDescriptions);
            }
            info_.hostDescriptions += u"; ";
        }
        info_.hostDescriptions += description;
        if (walk_.flagsWhatIsDescribed) {
            info_.hostDescribed = 1;
        }
    }

    // --- The texts.

    // The places and the dates of a publication field. The view takes those of a record
    // of the file each only while it is still empty, and so keeps a set's for the host
    // after it (which then gives none of its own); the printed cards' dates lose their
    // area end.
    void TakePlacesAndDates(TextView field210, TextView datesSkip, bool ofARecordOfTheFile) {
        const bool onlyWhenEmpty = ofARecordOfTheFile && !Printed();
        int result = kAreaProduced;
        if (!onlyWhenEmpty || places_.empty()) {
            FormatPublicationAreaFromField(field210, kPlaceOnly, places_, result);
        }
        if (!onlyWhenEmpty || dates_.empty()) {
            FormatPublicationAreaFromField(field210, datesSkip, dates_, result);
        }
        if (Printed()) {
            dates_ = WithoutAreaEnd(dates_);
        }
    }

    // "- ", the places and the dates of a publication area after a description: the
    // places lose their area end mark when dates follow, not the stop of an abbreviated
    // place ("- М., 2000"); without places the dates follow the "- " alone.
    void AppendPlacesAndDates(Text& description) const {
        if (places_.empty() && dates_.empty()) {
            return;
        }
        description += u"- " + PlacesAndDates();
    }

    Text PlacesAndDates() const {
        if (dates_.empty()) {
            return places_;
        }
        Text element;
        if (!places_.empty()) {
            StripAreaEndMark(places_, element);
            element += u", ";
        }
        return element + dates_;
    }

    // An element of a host's description: the view's after "- ", the text before it
    // closed as an area is.
    void AppendHostElement(Text& description, TextView element) const {
        if (Printed()) {
            AppendCardElement(description, element);
            return;
        }
        if (element.empty()) {
            return;
        }
        if (!description.empty() && description.back() != kBlank) {
            AppendAreaEnd(description);
        }
        description += u"- ";
        description += element;
    }

    // An area of a host of the file, which brings its own "- " on the view.
    void AppendHostArea(Text& description, const Text& area) const {
        if (Printed()) {
            AppendCardElement(description, area);
        } else {
            description += area;
        }
    }

    // The part's place in a host of the file, at the end of the host's description.
    void AppendHostLocation(Text& description, const Text& location) const {
        if (Printed()) {
            AppendCardElement(description, location);
        } else if (!location.empty()) {
            description += u"- " + location;
        }
    }

    // A series text as the host series takes it, when it has none yet.
    void TakeSeries(TextView field225) {
        if (!info_.hostSeries.empty()) {
            return;
        }
        Text series;
        int result = kAreaAbsent;
        FormatSeriesAreaFromField(field225, u"", series, result);
        info_.hostSeries = Printed() ? WithoutAreaEnd(series) : series;
    }

    // One 225 of a host in parentheses after the host series; the printed cards leave
    // out a series without text.
    void AppendSeriesInParentheses(const Text& series) {
        if (!Printed()) {
            info_.hostSeries += u"(" + series + u")";
        } else if (!WithoutAreaEnd(series).empty()) {
            info_.hostSeries += SeriesInParentheses(series);
        }
    }

    // --- The shelf marks.

    // The marks a linked record read from the file, or a link, gave: the view's list has
    // those of every record read, whether its description gave text or not.
    void GatherShelfMarksRead(const Text& marks) {
        if (!Printed()) {
            info_.hostShelfMarks += marks;
        }
    }

    // The view wraps its list as it stands.
    void WrapShelfMarks() {
        if (info_.hostShelfMarks.empty()) {
            return;
        }
        Text marks = info_.hostShelfMarks;
        info_.wrappedShelfMarks.clear();
        WrapParagraph(marks, info_.wrappedShelfMarks, 15, 10);
        info_.hasShelfMarks = 1;
        if (walk_.flagsWhatIsDescribed) {
            info_.hostShelfFlag = 1;
        }
    }

    // The printed cards join the marks of a host described to the hosts' list.
    void JoinHostShelfMarks(const Text& marks) {
        if (marks.empty()) {
            return;
        }
        info_.shelfMarksFromHost = 1;
        JoinShelfMarks(info_.hostShelfMarks, marks);
    }

    // The marks of the set described from the file.
    void TakeSetShelfMarks(const Text& marks) {
        if (!Printed()) {
            WrapShelfMarks();
        } else if (!walk_.setShelfMarksApart) {
            JoinHostShelfMarks(marks);
        } else if (!marks.empty()) {
            info_.shelfMarksFromHost = 1;
            JoinShelfMarks(info_.setShelfMarks, marks);
        }
    }

    // The marks of a host described from its link.
    void TakeLinkedHostShelfMarks(const Text& marks) {
        if (Printed()) {
            JoinHostShelfMarks(marks);
        } else {
            WrapShelfMarks();
        }
    }

    // The marks of a host of the file described: the view wraps them now, or leaves its
    // list for the card to wrap with the record's own.
    void TakeFileHostShelfMarks(const Text& marks) {
        if (Printed()) {
            JoinHostShelfMarks(marks);
        } else if (walk_.wrapsShelfMarksOfEachHost) {
            WrapShelfMarks();
        } else if (!info_.hostShelfMarks.empty()) {
            info_.hasShelfMarks = 1;
            if (walk_.flagsWhatIsDescribed) {
                info_.hostShelfFlag = 1;
            }
        }
    }

    // --- The linked record read.

    // Reads the record of a host-table entry into the held record.
    bool Hold(const LinkIndexEntry& entry) {
        if (!ReadLinkedEntry(entry, info_.heldRecord)) {
            return false;
        }
        info_.heldRecordLength = entry.length;
        info_.heldRecordNumber = entry.recordNumber;
        return true;
    }

    void Release() {
        info_.heldRecord.clear();
        info_.heldRecordLength = 0;
        info_.heldRecordNumber = 0;
    }

    TextView record_;
    const AnalyticHostWalk& walk_;
    AnalyticHostInfo& info_;
    Text setId_;
    Text places_, dates_, previousDates_;
    Text setPlaces_, setDates_;  // what the set's description gave, when it gave them
};

}  // namespace

void WalkAnalyticHosts(TextView record, const AnalyticHostWalk& walk, AnalyticHostInfo& info) {
    info = AnalyticHostInfo{};
    RecordLengthScope keepLength(g_recordLength);
    HostWalk(record, walk, info).Run();
}

void GatherAnalyticHost(TextView record, AnalyticCardForm form, AnalyticHostInfo& info) {
    const bool commonTitle = form == AnalyticCardForm::kCommonTitle;
    WalkAnalyticHosts(record,
                      {
                          .texts = HostTexts::kViewCard,
                          .hostNamedBy423 = true,
                          .flagsWhatIsDescribed = !commonTitle,
                          .datesWithPublisher = !commonTitle,
                          .hostsDescribedWhole = commonTitle,
                          .wrapsShelfMarksOfEachHost = commonTitle,
                          .everySeriesOfTheHost = true,
                          .seriesOfALinkedHost = LinkedHostSeries::kNotTaken,
                          .setShelfMarksApart = false,
                          .linkWithoutIdentifierNamesTheHostBefore = true,
                      },
                      info);
}

void AppendCardElement(Text& text, TextView element) {
    const Text piece = ElementText(element);
    if (piece.empty()) {
        return;
    }
    DropTrailingBlanks(text);
    if (!text.empty()) {
        text += EndsWithStopMark(text) ? u" - " : u". - ";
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
        piece += EndsWithStopMark(piece) ? u" - " : u". - ";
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
    DropTrailingBlanks(text);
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

}  // namespace vorlane
