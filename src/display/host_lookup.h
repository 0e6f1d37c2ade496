// The host step of the analytic cards. An analytic record (Leader/07 "a") describes a
// part that lives in a host (a collection, a journal issue, a volume); its 463 (or
// 423) names the host and its 461 may name the set the host belongs to. Each link
// either carries the identifier of a record of the loaded file ($1 001...) or
// describes the linked item through embedded fields. The host step decides where
// the host and the set are described from, reads them through the link index, and
// gathers what the card needs: the descriptions of the set and of each host, the
// host's shelf marks, the pages of the part, and the areas the part itself lacks.
// It also puts the hosts found in the file into g_analyticLinks for the view.
//
// The view's analytic cards and the printed ones walk the hosts the same way; the
// walk takes their differences as named parameters (AnalyticHostWalk): the view's
// two forms here, the printed cards' in forms/analytic_host.h.
#pragma once

#include "cardtext/card_text.h"
#include "record/record_text.h"

namespace vorlane {

// The two forms of the analytic card: the part of a collection with a common title,
// and the part " // " host form.
enum class AnalyticCardForm {
    kCommonTitle,
    kPartAndHost,
};

// Where a host or a set is described from.
enum LinkSource : int {
    kLinkSourceNone = 0,
    kLinkSourceFile = 1,      // a record of the loaded file
    kLinkSourceEmbedded = 2,  // the fields embedded in the link
};

// The note tags of the analytic cards, in order; also used for the notes of a host
// read from the file on the common-title card.
constexpr TagList kAnalyticNoteTags{
    u"337338300327320301302305311309317318321322323324325326330333316336"};

// What the host step hands to the card. Every text starts empty, every flag 0.
struct AnalyticHostInfo {
    Text linkTag;  // "423" when the record has a 423 (and a 423 names the host), else "463"
    int hostSource = kLinkSourceNone;
    int setSource = kLinkSourceNone;
    // The view: gathered from the host descriptions, not wrapped. The printed cards: the
    // marks the hosts (and on the general forms the set) gave, each after ";  ".
    Text hostShelfMarks;
    Text wrappedShelfMarks;  // the view: the host shelf marks wrapped at 15 / 10
    int hasShelfMarks = 0;   // the view: the wrapped shelf marks exist
    int hostShelfFlag = 0;   // the view, with flagsWhatIsDescribed: a host description gave marks
    Text setShelfMarks;      // the printed cards: the marks of a set read from the file, apart
    int shelfMarksFromHost = 0;  // the printed cards: a host or set description gave shelf marks
    RecordText heldRecord;       // the last linked record read whose description gave no text
    int heldRecordLength = 0;    // its length in the input file
    int heldRecordNumber = 0;    // its number in the file
    Text setDescription;         // with the set's publication data
    Text hostDescriptions;       // one per host, joined by "; "
    int setDescribed = 0;        // with flagsWhatIsDescribed
    int hostDescribed = 0;       // with flagsWhatIsDescribed
    // The part's pages or volume designation in the host, from the embedded 200 $v of a
    // host described from its link: the view keeps the last host's, the printed cards
    // the last one given.
    Text pages;
    Text hostPublicationArea;  // the hosts' publication areas, for a part without its own
    Text host229;
    Text hostStandardsGroup;
    Text hostSeries;
    Text hostIssn;     // the set's ISSN area
    Text hostNumbers;  // the 029 numbers of the hosts read from the file, each followed by "."
};

// How the texts of the set and the hosts are written.
enum class HostTexts {
    // As the view's cards read them: an element after "- " (the text before closed as an
    // area), places and dates as the view's cards place them, a series as its field
    // gives it, the shelf marks of every linked record read in one list as the
    // descriptions give them.
    kViewCard,
    // As the printed cards read them: an element after ". - " (" - " after a stop),
    // never a separator without its element, the place and the date one element, a
    // series in one pair of parentheses, the marks of the records described in a list
    // each after ";  ".
    kPrintedCard,
};

// Whether the series of a host described from its link (its embedded 225) is taken.
enum class LinkedHostSeries {
    kNotTaken,
    kTaken,
    kTakenWithPublicationData,  // only when the link also embeds a 210
};

// How the hosts of an analytic record are walked: the view's cards and the printed
// cards differ only in these.
struct AnalyticHostWalk {
    HostTexts texts;
    // A 423 names the host when the record has one; otherwise the 463s do.
    bool hostNamedBy423;
    // setDescribed and hostDescribed (and on the view hostShelfFlag) say what was
    // described; otherwise they stay 0.
    bool flagsWhatIsDescribed;
    // The date of a host read from the file brings its publisher ("М. : Наука, 2001").
    bool datesWithPublisher;
    // A host stands whole above the part, as its collection: a host of the file brings
    // its notes and, without a volume designation, its own extent; the part's place in
    // a host described from its link stays out of the host's description, for the
    // part's own.
    bool hostsDescribedWhole;
    // The view's shelf-mark list: the marks of each host of the file are wrapped as they
    // come, and the list starts anew after each host; otherwise they stay for the card.
    bool wrapsShelfMarksOfEachHost;
    // The host series is every 225 of the first host of the file that has one, each in
    // parentheses; otherwise its first 225 alone.
    bool everySeriesOfTheHost;
    LinkedHostSeries seriesOfALinkedHost;
    // The printed cards: a set read from the file keeps its shelf marks apart, shown
    // when no host gives any; otherwise they join the hosts'.
    bool setShelfMarksApart;
    // A link field without an identifier of its own names again the host the field
    // before it named; otherwise it adds nothing.
    bool linkWithoutIdentifierNamesTheHostBefore;
};

// Walks the hosts of the analytic record as the walk says and hands what it gathers to
// info (emptied first). Linked records are read through the record fetcher of the
// loaded file, each with g_recordLength set to its own length while it is read;
// g_recordLength is the caller's again on return, and the position of the input file is
// never moved for good. g_analyticLinks gets, from element 0 on, the numbers of the
// hosts found in the file, one element per host found (nothing else is written to it;
// the caller has emptied it).
void WalkAnalyticHosts(TextView record, const AnalyticHostWalk& walk, AnalyticHostInfo& info);

// The host step of the view's analytic card in the given form.
void GatherAnalyticHost(TextView record, AnalyticCardForm form, AnalyticHostInfo& info);

// The printed cards' punctuation, for their cards and tests.

// Appends element (blanks at both ends and a leading "- " dropped) to text after ". -
// " (" - " when text ends with "!", "." or "?"); an empty element adds nothing, and an
// empty text takes the element alone.
void AppendCardElement(Text& text, TextView element);
// Puts element in front of text in the same way.
void PrependCardElement(Text& text, TextView element);
// The place and the date of a publication field as one element: the place without the
// ". " its formatter closed it with (an abbreviation keeps its own stop), ", " and the
// date; a date that brings its publisher (" : " first) follows the place directly, or
// stands without its " : " when there is no place.
Text PlaceAndDate(TextView place, TextView date);
// A series text in one pair of parentheses, without its closing ". ".
Text SeriesInParentheses(TextView series);
// Shelf marks of a linked-record description (joined by ",  ") added to a shelf-mark
// list, every mark after ";  ", so that two marks never read as one.
void JoinShelfMarks(Text& list, TextView marks);

}  // namespace vorlane
