/*
 * Steps through the analytics of one host, one hit per call: the returned nextPos serves as the
 * startPos of the next call. Positions are bytes in the link file outside and entry indexes
 * inside, and the host's own index list spares a scan of the whole file.
 */
#include "cardtext/analytic_titles.h"

#include <algorithm>

#include "cardtext/card_text.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/title_area.h"

namespace vorlane {

int FindNextAnalyticTitle(const LinkIndex* links, TextView hostId, long startPos, long& nextPos,
                          Text& outNumbers, Text& outTitle, int shortTitle) {
    outNumbers.clear();
    outTitle.clear();
    if (links == nullptr) {
        nextPos = 0;
        return 0;
    }
    const auto& entries = links->Entries(LinkFile::kAnalytic);
    nextPos = static_cast<long>(entries.size()) * kLinkEntrySize;
    const auto& linking = links->EntriesLinkingTo(LinkFile::kAnalytic, hostId);
    // Rounded up, so a position inside an entry starts at the next one: with an entry size E, E
    // gives 1 and E + 1 gives 2. The search below relies on the host's list being in ascending
    // order.
    const size_t first =
        startPos <= 0 ? 0 : static_cast<size_t>((startPos + kLinkEntrySize - 1) / kLinkEntrySize);
    for (auto it = std::lower_bound(linking.begin(), linking.end(), first); it != linking.end();
         ++it) {
        const LinkIndexEntry& entry = entries[*it];
        if (entry.tag != 463) {
            continue;
        }
        RecordText analytic;
        // Holds for this pass alone: leaving the loop body in whatever way gives the former length
        // back.
        RecordLengthScope lengthOfAnalytic(entry.length);
        const bool read =
            links->ReadRecord(entry.recordNumber, {entry.offset, entry.length}, analytic);
        Text title;
        int ind1 = 0;
        int result = kAreaAbsent;
        if (read) {
            if (shortTitle != 0) {
                FormatShortTitleArea(analytic, u"defghi", u"", title, ind1, 4, result);
            } else {
                FormatTitleArea(analytic, u"defghi", u"", title, ind1, result);
            }
        }
        if (read && result == kAreaProduced && !title.empty()) {
            outTitle = title;
            Text numbers;
            int numbersResult = kAreaAbsent;
            FormatPatentDocumentNumbers(analytic, numbers, numbersResult);
            if (numbersResult == kAreaProduced && !numbers.empty()) {
                outNumbers = numbers;
            }
        }
        if (!outTitle.empty()) {
            nextPos = static_cast<long>(*it + 1) * kLinkEntrySize;
            return 1;
        }
    }
    return 0;
}

}  // namespace vorlane
