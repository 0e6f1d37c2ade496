// Cards of analytic records (Leader/07 "a"): a component part that lives in a host
// (a collection, a journal issue, a volume). Both forms describe the part with its
// own heading and areas and take from the host what the part lacks (see
// host_lookup.h for how the host is found and described).
#pragma once

#include "record/record_text.h"

namespace vorlane {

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

}  // namespace vorlane
