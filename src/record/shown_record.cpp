/*
 * Holds the shown record's state and edits its link lists, in which a 0 ends the list for
 * LinkedRecordNumbers.
 */
#include "record/shown_record.h"

namespace vorlane {

ShownRecord g_shown;

namespace {

bool g_linkListsRead = true;

}  // namespace

bool LinkListsRead() {
    return g_linkListsRead;
}

LinkListsUnreadScope::LinkListsUnreadScope() : saved_(g_linkListsRead) {
    // Nested scopes each restore the value they found, so the lists stay unread until the
    // outermost one ends.
    g_linkListsRead = false;
}

LinkListsUnreadScope::~LinkListsUnreadScope() {
    g_linkListsRead = saved_;
}

void SetLinkAt(std::vector<int>& list, size_t i, int recordNumber) {
    if (list.size() <= i) {
        // Skipped elements become 0 and hide what follows: writing 7 at index 2 of an empty list
        // reads back as no links.
        list.resize(i + 1, 0);
    }
    list[i] = recordNumber;
}

std::vector<int> LinkedRecordNumbers(const std::vector<int>& list) {
    std::vector<int> numbers;
    for (int n : list) {
        if (n == 0) {
            break;
        }
        numbers.push_back(n);
    }
    return numbers;
}

void ClearLinkLists() {
    g_multiVolumeLinks.clear();
    g_analyticLinks.clear();
    g_otherLinks.clear();
}

}  // namespace vorlane
