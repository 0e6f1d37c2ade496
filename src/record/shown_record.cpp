#include "record/shown_record.h"

namespace vorlane {

RecordText g_currentRecord;
char16_t g_recordTypeCode = u'a';
Text g_collectiveHeadingTag = u"710";
std::vector<int> g_multiVolumeLinks;
std::vector<int> g_analyticLinks;
std::vector<int> g_otherLinks;
int g_recordHasErrors = 0;
int g_lineFeedSeen = 0;
int g_recordEndWithoutFieldEnd = 0;

void SetLinkAt(std::vector<int>& list, size_t i, int recordNumber) {
    if (list.size() <= i) {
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
