#include "forms/analytic_host.h"

namespace vorlane {

void GatherPrintedAnalyticHost(TextView record, PrintedAnalyticCard card, AnalyticHostInfo& host) {
    // The general forms take every series of a host, each in parentheses, and keep the
    // set's shelf marks with the hosts'.
    const bool generalForm =
        card == PrintedAnalyticCard::kCommonTitle || card == PrintedAnalyticCard::kPartAndHost;
    const bool partAndHost = card == PrintedAnalyticCard::kPartAndHost;
    WalkAnalyticHosts(record,
                      {
                          .texts = HostTexts::kPrintedCard,
                          .hostNamedBy423 = partAndHost,
                          .flagsWhatIsDescribed = true,
                          .datesWithPublisher = partAndHost,
                          .hostsDescribedWhole = false,
                          .wrapsShelfMarksOfEachHost = false,
                          .everySeriesOfTheHost = generalForm,
                          // The subject and topographic cards take the series of a host
                          // that has publication data only.
                          .seriesOfALinkedHost = card == PrintedAnalyticCard::kSubjectOrTopographic
                                                     ? LinkedHostSeries::kTakenWithPublicationData
                                                     : LinkedHostSeries::kTaken,
                          .setShelfMarksApart = !generalForm,
                          .linkWithoutIdentifierNamesTheHostBefore = false,
                      },
                      host);
}

}  // namespace vorlane
