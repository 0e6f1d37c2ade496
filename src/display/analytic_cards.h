// Cards of analytic records (Leader/07 "a"): a component part that lives in a host
// (a collection, a journal issue, a volume). Both forms describe the part with its
// own heading and areas and take from the host what the part lacks (see
// host_lookup.h for how the host is found and described).
#pragma once

#include "record/record_text.h"

namespace vorlane {

struct AnalyticHostInfo;

// The card of the part of a collection with a common title: the collection first
// (its description from the host step, or the nested card of a host record whose
// description gave no text), then the part with its own heading and areas, the
// publication area, the pages, the series and, for a standards record, the 229 and
// standards group taken from the host where the part has none. Appended to out.
// asVolume 1: no shelf-mark block, no collection part. volumeOrdinal is not used.
void BuildAnalyticCardWithCommonTitle(TextView record, Text& out, int asVolume, int volumeOrdinal);

// The card in the form part " // " host: the part's heading and its own title,
// edition and similar areas, then " // " and the descriptions of the host's set and
// of the hosts, with the host's publication data, the pages of the part, the host's
// series and ISSN. Appended to out. asVolume 1: no shelf-mark block, no nested card.
// volumeOrdinal is not used.
void BuildAnalyticCardWithoutCommonTitle(TextView record, Text& out, int asVolume,
                                         int volumeOrdinal);

// The pieces the view's analytic cards and the printed ones (forms/analytic_cards) build
// alike, from what the host step gathered.

// Appends the areas a standards record's part takes: its 229, after "- " unless the body
// is still empty, else the hosts' after "- ". marked is set when something is appended.
void Append229(TextView record, const AnalyticHostInfo& info, Text& body, bool& marked);

// How the standards group opens a body that holds nothing yet: the view writes the
// numbers alone, the printed cards put "- " before them. After text both write
// "- Группа ".
enum class StandardsGroupOpening { kNumbersAlone, kDashBeforeNumbers };

// Appends the standards group: the record's OKS numbers, else the hosts', closed by ". ".
// Nothing when neither has any; marked is set otherwise.
void AppendStandardsGroup(TextView record, const AnalyticHostInfo& info,
                          StandardsGroupOpening openingABody, Text& body, bool& marked);

// What the link lists hold once the nested card is built. The record card fills them for
// the record it describes: the view leaves them so, the printed cards give the
// analytic's own lists back.
enum class HeldRecordLinks { kLeftAsTheNestedCardFilledThem, kGivenBack };

// The nested card of the record the host step held (a host or set record whose brief
// description gave no text), with that record's length in force while it is built;
// empty without one. shelfMarksShown: the card above it shows shelf marks, and the
// nested card then leaves out the host's.
Text HeldRecordCard(const AnalyticHostInfo& info, bool shelfMarksShown, HeldRecordLinks links);

}  // namespace vorlane
