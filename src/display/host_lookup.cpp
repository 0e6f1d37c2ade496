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
#include "record/link_index.h"
#include "record/shown_record.h"

namespace vorlane {

using namespace card_pieces;

namespace {

constexpr int kSetLinkTag = 461;

// The place of a publication area (subfield a alone), and its dates: subfield d alone
// for the common title, the publisher and the dates for the part and host form.
constexpr TextView kPlaceOnly = u"bcdefgh";
constexpr TextView kDatesOnly = u"abcefgh";
constexpr TextView kPublisherAndDates = u"abefgh";

// An identifier as the link files hold it: at most 199 characters.
Text LinkId(TextView value) {
    return Text(value.substr(3, kLinkIdMax));
}

// Calls visit(code, value) for each subfield of a field text in order.
template <typename Visit>
void ForEachSubfield(TextView field, Visit visit) {
    Text rest(field), code, value;
    while (!rest.empty()) {
        TakeFirstSubfield(rest, rest, code, value);
        if (code.empty()) {
            break;
        }
        if (!visit(code, value)) {
            break;
        }
    }
}

bool IsIdentifierLink(const Text& code, const Text& value) {
    return code == u"1" && StartsWith(value, u"001") == 1;
}

// How a link field describes what it names: 1 when one of its identifiers is found
// by found(id) (which may end the walk), else 2 when it embeds a 200, else 1 when
// it has identifiers at all; 2 when it embeds other fields only; 0 without any.
int SourceOfLink(TextView field, const std::function<bool(const Text&)>& found, Text& lastId,
                 bool stopWhenFound) {
    int source = kLinkSourceNone;
    ForEachSubfield(field, [&](const Text& code, const Text& value) {
        if (code != u"1" || value.empty()) {
            return true;
        }
        if (StartsWith(value, u"001") == 1) {
            lastId = LinkId(value);
            if (!lastId.empty() && found(lastId)) {
                source = kLinkSourceFile;
                return !stopWhenFound;
            }
            if (source == kLinkSourceNone) {
                source = EmbedsField(u"200", field) ? kLinkSourceEmbedded : kLinkSourceFile;
            }
        } else if (source == kLinkSourceNone) {
            source = kLinkSourceEmbedded;
        }
        return true;
    });
    return source;
}

class HostStep {
  public:
    HostStep(TextView record, AnalyticCardForm form, AnalyticHostInfo& info)
        : record_(record), form_(form), info_(info) {}

    void Run() {
        info_.linkTag = GetFieldLength(u"423", record_, 1) >= 0 ? u"423" : u"463";
        FindSources();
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
    }

  private:
    bool CommonTitle() const { return form_ == AnalyticCardForm::kCommonTitle; }

    void FindSources() {
        info_.hostSource = FindHostSource(record_, info_.linkTag);
        info_.setSource = FindSetSource(record_, setId_);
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

    // An element of a host's description after "- ", the text before it closed as an
    // area is.
    static void AppendHostElement(Text& description, TextView element) {
        if (element.empty()) {
            return;
        }
        if (!description.empty() && description.back() != kBlank) {
            AppendAreaEnd(description);
        }
        description += u"- ";
        description += element;
    }

    void TakePlacesAndDates(TextView field210, TextView datesSkip, bool onlyWhenEmpty) {
        int result = kAreaProduced;
        if (!onlyWhenEmpty || places_.empty()) {
            FormatPublicationAreaFromField(field210, kPlaceOnly, places_, result);
        }
        if (!onlyWhenEmpty || dates_.empty()) {
            FormatPublicationAreaFromField(field210, datesSkip, dates_, result);
        }
    }

    void WrapShelfMarks() {
        if (info_.hostShelfMarks.empty()) {
            return;
        }
        Text marks = info_.hostShelfMarks;
        info_.wrappedShelfMarks.clear();
        WrapParagraph(marks, info_.wrappedShelfMarks, 15, 10);
        info_.hasShelfMarks = 1;
        if (!CommonTitle()) {
            info_.hostShelfFlag = 1;
        }
    }

    void AppendHostDescription(const Text& description) {
        if (description.empty()) {
            return;
        }
        if (!info_.hostDescriptions.empty()) {
            info_.hostDescriptions += u"; ";
        }
        info_.hostDescriptions += description;
    }

    // The set named by the first 461, described from the fields embedded in it.
    void DescribeEmbeddedSet() {
        Text text;
        int result = kAreaAbsent;
        FormatLinkedSetDescription(record_, u"200", text, result);
        if (!Produced(result, text)) {
            return;
        }
        info_.setDescription = text;
        if (!CommonTitle()) {
            info_.setDescribed = 1;
        }
        Text link, embedded;
        GetField(u"461", record_, link, 1);
        GetEmbeddedField(u"210", link, embedded, 1);
        TakePlacesAndDates(embedded, kDatesOnly, false);
        AppendPlacesAndDates(info_.setDescription);
        setPlaces_ = places_;
        setDates_ = dates_;
        if (info_.hostSeries.empty() && EmbedsField(u"225", link)) {
            GetEmbeddedField(u"225", link, embedded, 1);
            FormatSeriesAreaFromField(embedded, u"", info_.hostSeries, result);
        }
        if (EmbedsField(u"011", link)) {
            GetEmbeddedField(u"011", link, embedded, 1);
            FormatIssnAreaFromField(embedded, info_.hostIssn, result);
        }
    }

    // Every 463 described from its embedded fields, up to the first that gives no text.
    void DescribeEmbeddedHosts() {
        for (int n = 1;; ++n) {
            Text description;
            int result = kAreaAbsent;
            FormatLinkedSourceDescription(record_, u"200", description, info_.hostShelfMarks, n,
                                          result);
            if (!Produced(result, description)) {
                break;
            }
            WrapShelfMarks();
            Text link, embedded;
            GetField(u"463", record_, link, n);
            // The host is not in the file: the 463's own publication data stand in for
            // the host's, so that the card says when the part was published, as it does
            // for a host of the file.
            if (EmbedsField(u"210", link)) {
                GetEmbeddedField(u"210", link, embedded, 1);
                PlaceEmbeddedPublication(embedded, description);
            }
            GetEmbeddedField(u"200", link, embedded, 1);
            GetSubfield(u"v", embedded, info_.pages);
            Text extent;
            GetEmbeddedField(u"215", link, embedded, 1);
            GetSubfield(u"a", embedded, extent);
            // The host's volume designation (the part's place in it), then the part's
            // pages the 463 gives. Under the common title the part's location stands in
            // the part's own description, once, and then the pages stay out.
            if (!CommonTitle()) {
                AppendHostElement(description, info_.pages);
            }
            if (info_.pages.empty() || !CommonTitle()) {
                AppendHostElement(description, extent);
            }
            if (mathData_.empty() && EmbedsField(u"206", link)) {
                GetEmbeddedField(u"206", link, embedded, 1);
                FormatMathematicalDataAreaFromField(embedded, u"", mathData_, result);
            }
            AppendHostElement(description, mathData_);
            mathData_.clear();
            AppendHostDescription(description);
            if (!CommonTitle()) {
                info_.hostDescribed = 1;
            }
        }
    }

    // The places and dates of a host's embedded 210 after its description, unless the
    // set's description just before it gives the same; dates equal to those of the
    // host before are not repeated. Under the common title the 210 also gives the
    // publication area the part takes when it has none of its own.
    void PlaceEmbeddedPublication(TextView field210, Text& description) {
        TakePlacesAndDates(field210, kDatesOnly, false);
        const bool setGivesThem =
            info_.setSource == kLinkSourceEmbedded && places_ == setPlaces_ && dates_ == setDates_;
        if (dates_ == previousDates_) {
            dates_.clear();
        }
        if (!setGivesThem) {
            AppendHostElement(description, PlacesAndDates());
        }
        if (!dates_.empty()) {
            previousDates_ = dates_;
        }
        if (CommonTitle()) {
            Text area;
            int result = kAreaAbsent;
            FormatPublicationAreaFromField(field210, u"", area, result);
            if (!Trimmed(area).empty()) {
                area = u"- " + Trimmed(area);
                AppendAreaEnd(area);
                info_.hostPublicationArea += area;
            }
        }
        places_.clear();
        dates_.clear();
    }

    // The set record of the file that the first 461 names.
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
            Text text;
            int result = kAreaAbsent;
            FormatFetchedRecordBrief(info_.heldRecord, u"200", text, info_.hostShelfMarks, result);
            if (!Produced(result, text)) {
                continue;
            }
            WrapShelfMarks();
            info_.setDescription = text;
            if (!CommonTitle()) {
                info_.setDescribed = 1;
            }
            const RecordText& set = info_.heldRecord;
            Text field;
            if (GetFieldLength(u"210", set, 1) >= 0) {
                GetField(u"210", set, field, 1);
                TakePlacesAndDates(field, kDatesOnly, true);
                AppendPlacesAndDates(info_.setDescription);
                setPlaces_ = places_;
                setDates_ = dates_;
            }
            if (info_.hostSeries.empty() && GetFieldLength(u"225", set, 1) >= 0) {
                GetField(u"225", set, field, 1);
                FormatSeriesAreaFromField(field, u"", info_.hostSeries, result);
            }
            if (GetFieldLength(u"011", set, 1) >= 0) {
                GetField(u"011", set, field, 1);
                FormatIssnAreaFromField(field, info_.hostIssn, result);
            }
            Release();
            info_.hostShelfMarks.clear();
        }
    }

    // Every occurrence of the link tag whose identifier names a host of the file.
    void DescribeHostsFromFile() {
        size_t linked = 0;
        Text hostId, field;
        for (int n = 1; GetFieldLength(info_.linkTag, record_, n) >= 0; ++n) {
            GetField(info_.linkTag, record_, field, n);
            LinkedRecordId(field, hostId);
            Text description;
            if (g_linkIndex != nullptr && !hostId.empty()) {
                const long h = g_linkIndex->FindHostEntryOfType(hostId, kHostEntryHost);
                if (h >= 0) {
                    const LinkIndexEntry& entry =
                        g_linkIndex->Entries(LinkFile::kHost)[static_cast<size_t>(h)];
                    SetLinkAt(g_analyticLinks, linked++, entry.recordNumber);
                    if (Hold(entry)) {
                        Text text;
                        int result = kAreaAbsent;
                        FormatFetchedRecordBrief(info_.heldRecord, u"200", text,
                                                 info_.hostShelfMarks, result);
                        if (Produced(result, text)) {
                            DescribeHostRecord(text, description);
                        }
                    }
                }
            }
            AppendHostDescription(description);
        }
    }

    // A host read from the file whose brief description is text.
    void DescribeHostRecord(const Text& text, Text& description) {
        const RecordText host = info_.heldRecord;
        if (CommonTitle()) {
            WrapShelfMarks();
        } else if (!info_.hostShelfMarks.empty()) {
            info_.hasShelfMarks = 1;
            info_.hostShelfFlag = 1;
        }
        description = text;
        int result = kAreaAbsent;
        Text field, piece;

        GetField(u"200", host, field, 1);
        GetSubfield(u"v", field, info_.pages);
        AppendStopOnce(info_.pages);
        if (info_.pages.empty()) {
            if (CommonTitle()) {
                GetField(u"215", host, field, 1);
                GetSubfield(u"a", field, info_.pages);
                AppendStopOnce(info_.pages);
            } else if (GetFieldLength(u"215", host, 1) >= 0) {
                FormatPhysicalDescriptionArea(record_, u"", 1, piece, result);
                if (result == kAreaProduced && piece.size() > 2) {
                    info_.pages = piece.substr(2);
                }
            }
        }

        if (!CommonTitle()) {
            piece.clear();
            FormatPatentDocumentNumbers(host, piece, result);
            if (Produced(result, piece)) {
                info_.hostNumbers += piece + u".";
            }
        }
        piece.clear();
        FormatEditionArea(host, u"", piece, result);
        if (Produced(result, piece)) {
            description += piece;
        }
        piece.clear();
        FormatMathematicalDataArea(host, piece, result);
        if (Produced(result, piece)) {
            description += piece;
        }
        AppendHostStandardsTexts(host, info_.host229, info_.hostStandardsGroup);

        if (GetFieldLength(u"210", host, 1) >= 0) {
            GetField(u"210", host, field, 1);
            TakePlacesAndDates(field, CommonTitle() ? kDatesOnly : kPublisherAndDates, true);
            PlacePublication(description);
            piece.clear();
            FormatPublicationArea(host, u"", piece, result);
            if (Produced(result, piece)) {
                info_.hostPublicationArea += piece;
            }
            if (!dates_.empty()) {
                previousDates_ = dates_;
            }
            places_.clear();
            dates_.clear();
        }

        if (CommonTitle()) {
            piece.clear();
            FormatNotesByTagList(host, piece, kAnalyticNoteTags, result, 0);
            if (Produced(result, piece)) {
                description += u"- " + piece;
            }
        }
        if (!info_.pages.empty()) {
            description += u"- " + info_.pages;
            info_.pages.clear();
        }
        // Only the first host that has a series gives it: after it the host series is
        // no longer empty, so later hosts add nothing.
        if (info_.hostSeries.empty()) {
            Text collected;
            for (int n = 1; GetFieldLength(u"225", host, n) >= 0; ++n) {
                GetField(u"225", host, field, n);
                FormatSeriesAreaFromField(field, u"f", piece, result);
                collected += u"(" + piece + u")";
            }
            info_.hostSeries += collected;
        }
        Release();
        if (CommonTitle()) {
            info_.hostShelfMarks.clear();
        } else {
            info_.hostDescribed = 1;
        }
    }

    // The host's places and dates around its description: the dates before it (a set
    // of the file heads the description) or the places after it, the dates after the
    // places; dates equal to those of the host before are not repeated, nor places and
    // dates that the set's description, just before the host's, already gives.
    void PlacePublication(Text& description) {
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
            // The part and host form keeps the publisher with the dates, and so its
            // " : " in front of them; the date alone follows the place after ", ".
            if (CommonTitle() || dates_.front() != kBlank) {
                description += u", ";
            }
            description += dates_;
        }
    }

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
    AnalyticCardForm form_;
    AnalyticHostInfo& info_;
    Text setId_;
    Text places_, dates_, previousDates_;
    Text setPlaces_, setDates_;  // what the set's description gave, when it gave them
    Text mathData_;
};

}  // namespace

bool EmbedsField(TextView tag, TextView linkField) {
    const Text mark = Text(1, kSubfieldMarker) + u"1" + Text(tag);
    return FindSubstring(linkField, mark) >= 0;
}

bool LinkedRecordId(TextView linkField, Text& id) {
    bool found = false;
    ForEachSubfield(linkField, [&](const Text& code, const Text& value) {
        if (IsIdentifierLink(code, value)) {
            id = LinkId(value);
            found = true;
        }
        return true;
    });
    return found;
}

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

bool ReadLinkedEntry(const LinkIndexEntry& entry, RecordText& out) {
    if (!g_recordFetcher) {
        return false;
    }
    RecordText read;
    RecordLengthScope lengthOfLinked(entry.length);
    if (!g_recordFetcher(entry.recordNumber, {entry.offset, entry.length}, read)) {
        return false;
    }
    out.swap(read);
    return true;
}

void GatherAnalyticHost(TextView record, AnalyticCardForm form, AnalyticHostInfo& info) {
    info = AnalyticHostInfo{};
    RecordLengthScope keepLength(g_recordLength);
    HostStep(record, form, info).Run();
}

}  // namespace vorlane
