// The host step of the printed analytic cards. An analytic record (Leader/07 "a")
// describes a part; its 463 (or, on the general forms' part-and-host card, its 423)
// names the host that contains it and its 461 the set the host belongs to. The host
// and the set are described either from a record of the loaded file, found through
// the link index and read from the input file, or from the fields embedded in the
// link. The hosts are walked as the view's host step walks them (display/host_lookup.h),
// with the printed cards' punctuation and what each card takes: the set's text, one
// entry per host, the host series, the ISSN, the host shelf marks, and for the general
// forms what the part takes from its hosts.
#pragma once

#include "display/host_lookup.h"
#include "record/record_text.h"

namespace vorlane {

// The analytic cards of the printed forms.
enum class PrintedAnalyticCard {
    kMapCatalogue,          // the maps department's alphabetical form: part // host
    kSubjectOrTopographic,  // the subject and topographic forms: part // host
    kCommonTitle,           // the general forms: the part of a collection, in full
    kPartAndHost,           // the general forms: part // host, host found by 423 or 463
};

// Runs the host step for the analytic record (WalkAnalyticHosts with the card's
// parameters). The hosts found in the file go to g_analyticLinks from element 0 on, one
// element per host found, with nothing between them. g_recordLength and the position
// of the input file are the caller's again on return.
void GatherPrintedAnalyticHost(TextView record, PrintedAnalyticCard card, AnalyticHostInfo& host);

}  // namespace vorlane
