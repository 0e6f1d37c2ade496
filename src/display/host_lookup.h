// The host step of the analytic cards. An analytic record (Leader/07 "a") describes a
// part that lives in a host (a collection, a journal issue, a volume); its 463 (or
// 423) names the host and its 461 may name the set the host belongs to. Each link
// either carries the identifier of a record of the loaded file ($1 001...) or
// describes the linked item through embedded fields. The host step decides where
// the host and the set are described from, reads them through the link index, and
// gathers what the card needs: the descriptions of the set and of each host, the
// host's shelf marks, the pages of the part, and the areas the part itself lacks.
// It also puts the hosts found in the file into g_analyticLinks for the view.
#pragma once

#include "record/link_index.h"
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
constexpr TextView kAnalyticNoteTags =
    u"337338300327320301302305311309317318321322323324325326330333316336";

// What the host step hands to the card. Every text starts empty, every flag 0.
struct AnalyticHostInfo {
    Text linkTag;  // "423" when the record has a 423, else "463"
    int hostSource = kLinkSourceNone;
    int setSource = kLinkSourceNone;
    Text hostShelfMarks;     // gathered from the host descriptions, not wrapped
    Text wrappedShelfMarks;  // the host shelf marks wrapped at 15 / 10
    int hasShelfMarks = 0;
    int hostShelfFlag = 0;     // part and host: a host description delivered shelf marks
    RecordText heldRecord;     // the last linked record read whose description gave no text
    int heldRecordLength = 0;  // its length in the input file
    int heldRecordNumber = 0;  // its number in the file
    Text setDescription;
    Text hostDescriptions;  // one per host, joined by "; "
    int setDescribed = 0;   // part and host
    int hostDescribed = 0;  // part and host
    Text pages;             // the part's pages or volume designation in the host
    Text hostPublicationArea;
    Text host229;
    Text hostStandardsGroup;
    Text hostSeries;
    Text hostIssn;
    Text hostNumbers;  // part and host: the 029 numbers of the hosts, each followed by "."
};

// The pieces of the host step that the printed analytic cards share with the view's.

// Where the first field with linkTag (463 or 423) describes its host from:
// kLinkSourceFile when one of its $1 001 identifiers is registered as a host of
// analytics, else kLinkSourceEmbedded when it embeds a 200 (kLinkSourceFile when it
// has an identifier but no 200), kLinkSourceEmbedded when it embeds other fields only,
// kLinkSourceNone without a field or without embedded fields. An empty identifier is
// never looked up.
int FindHostSource(TextView record, TextView linkTag);
// The same for the set named by the first 461: an identifier counts as found when a
// set link of the file starts from it (the walk ends there). setId receives the last
// identifier met.
int FindSetSource(TextView record, Text& setId);
// The identifier of the last $1 001 of a link field, at most 199 characters, in id;
// false (id untouched) when the field has no $1 001.
bool LinkedRecordId(TextView linkField, Text& id);
// Whether the link field embeds a field with the tag ($1 followed by the tag).
bool EmbedsField(TextView tag, TextView linkField);
// Reads the record of a host-table entry, with g_recordLength at its length while it
// is read. false when no record could be read there.
bool ReadLinkedEntry(const LinkIndexEntry& entry, RecordText& out);

// Appends a host record's 229 statement to host229 and its standards group numbers
// (686 "oks") to hostGroup, each when it gives text.
void AppendHostStandardsTexts(TextView host, Text& host229, Text& hostGroup);

// Runs the host step for the analytic record in the given form. Linked records are
// read through the record fetcher of the loaded file, each with g_recordLength set to
// its own length while it is read; g_recordLength is the caller's again on return,
// and the position of the input file is never moved for good. g_analyticLinks gets,
// from element 0 on, the numbers of the hosts found in the file (nothing else is
// written to it; the caller has emptied it).
void GatherAnalyticHost(TextView record, AnalyticCardForm form, AnalyticHostInfo& info);

}  // namespace vorlane
