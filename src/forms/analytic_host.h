// The host step of the printed analytic cards. An analytic record (Leader/07 "a")
// describes a part; its 463 (or, on the general forms' part-and-host card, its 423)
// names the host that contains it and its 461 the set the host belongs to. The host
// and the set are described either from a record of the loaded file, found through
// the link index and read from the input file, or from the fields embedded in the
// link. The step decides where each comes from (as the view's host step does, see
// display/host_lookup.h), and gathers what the card prints after " // ": the set's
// text, one entry per host, the host series, the ISSN, the host shelf marks, and for
// the general forms what the part takes from its hosts.
//
// The punctuation follows the card's own rules: an element is joined to what precedes
// it by ". - " (" - " after a stop), never leaving a separator without its element; an
// abbreviated place keeps its stop; a series stands in one pair of parentheses.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// The analytic cards of the printed forms.
enum class PrintedAnalyticCard {
    kMapCatalogue,          // the maps department's alphabetical form: part // host
    kSubjectOrTopographic,  // the subject and topographic forms: part // host
    kCommonTitle,           // the general forms: the part of a collection, in full
    kPartAndHost,           // the general forms: part // host, host found by 423 or 463
};

// What the host step hands to the card; every text starts empty, every flag 0.
struct PrintedAnalyticHost {
    Text linkTag;        // the tag naming the host: "463", or "423" on the part-and-host card
    int hostSource = 0;  // a LinkSource (display/host_lookup.h)
    int setSource = 0;
    Text setText;   // the set, with its publication data
    Text hostList;  // one entry per host described, joined by "; "
    // The host's volume designation from an embedded 200 $v (link-field route): the
    // part's place in its host. The host's entry carries it; the common-title card,
    // which prints no host, has it in place of the part's physical description.
    Text location;
    Text hostSeries;      // the host's (or set's) series, in parentheses on the general forms
    Text issn;            // the set's ISSN area
    Text hostShelfMarks;  // the marks the host (and on the general forms the set) gave
    Text setShelfMarks;   // the marks of a set read from the file (the other cards)
    int setDescribed = 0;
    int hostDescribed = 0;
    int shelfMarksFromHost = 0;  // a host or set description gave shelf marks
    // A host or set record read from the file whose brief description came out empty:
    // the card prints it as a nested card.
    RecordText heldRecord;
    int heldRecordLength = 0;
    // The general forms: what the hosts read from the file give the part.
    Text host229;
    Text hostStandardsGroup;
    Text hostPublicationArea;
    Text hostNumbers;  // part and host: the hosts' 029 numbers, each followed by "."
};

// Runs the host step for the analytic record. The hosts found in the file go to
// g_analyticLinks from element 0 on, one element per host found, with nothing between
// them. g_recordLength and the position of the input file are the caller's again on
// return.
void GatherPrintedAnalyticHost(TextView record, PrintedAnalyticCard card,
                               PrintedAnalyticHost& host);

// The punctuation pieces, for the card and its tests.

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
