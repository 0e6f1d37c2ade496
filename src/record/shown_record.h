// The record shown: the decoded record and the per-record values that the
// read-and-render step leaves for the card text, the checks and the shell.
#pragma once

#include <cstddef>
#include <vector>

#include "record/record_text.h"
#include "record/wide_string.h"

namespace vorlane {

// The values that reading a record leaves beside its text: small (no buffer), so that
// the cards of linked records can be told apart by them (display/render_state.h).
struct ShownRecordValues {
    char16_t typeCode = u'a';
    Text collectiveHeadingTag = u"710";
    int hasErrors = 0;
    int lineFeedSeen = 0;
    int endWithoutFieldEnd = 0;

    bool operator==(const ShownRecordValues&) const = default;
};

// The record shown, whole: saving and restoring it (while a pass reads, checks or
// renders other records) is one copy of this struct. The names below are the program's
// names of its members.
struct ShownRecord {
    RecordText record;
    std::vector<int> multiVolumeLinks;
    std::vector<int> analyticLinks;
    std::vector<int> otherLinks;
    ShownRecordValues values;

    bool operator==(const ShownRecord&) const = default;
};
extern ShownRecord g_shown;

// The decoded record last rendered: the empty text after a record whose raw structure
// is broken.
inline RecordText& g_currentRecord = g_shown.record;

// Leader/06 (type of record) of the record last rendered for display.
inline char16_t& g_recordTypeCode = g_shown.values.typeCode;
// "740" when the record last rendered has a field 740 (empty or not), else "710": the
// tag of the corporate main heading.
inline Text& g_collectiveHeadingTag = g_shown.values.collectiveHeadingTag;
// The link lists of the record shown: the record numbers (1-based) that the view's
// three link selectors offer. A list reads from element 0 up to its first 0 or its
// end. Every filler writes from element 0 upward (SetLinkAt) and leaves what lies
// beyond the elements it writes, so the view empties the lists (ClearLinkLists)
// before each record it reads; the last filler wins.
//
// g_multiVolumeLinks: of a set record its volumes; of any other record element 0 is
// its set.
inline std::vector<int>& g_multiVolumeLinks = g_shown.multiVolumeLinks;
// g_analyticLinks: of a record that is not analytic the analytics naming it as their
// host; of an analytic record element 0 is its host.
inline std::vector<int>& g_analyticLinks = g_shown.analyticLinks;
// g_otherLinks: the records that the record links to through the other block-4 link
// fields and that link back to it.
inline std::vector<int>& g_otherLinks = g_shown.otherLinks;

// Whether anything reads the link lists that the record check and the field layout fill:
// the view's link selectors and the print run read them. Batch mode shows no record and
// reads none of them: while a LinkListsUnreadScope stands, those two leave the lists as
// they are and look up no link for them (a set whose identifier a file repeats would
// list every copy's volumes, for every copy). The card builders fill what their own
// cards read either way, and leave the analytics and the reciprocal links, which no card
// reads, to a run that reads them.
bool LinkListsRead();
class LinkListsUnreadScope {
  public:
    LinkListsUnreadScope();
    ~LinkListsUnreadScope();
    LinkListsUnreadScope(const LinkListsUnreadScope&) = delete;
    LinkListsUnreadScope& operator=(const LinkListsUnreadScope&) = delete;

  private:
    bool saved_;
};

// Writes element i of a link list, growing the list (with zeros) as far as needed.
void SetLinkAt(std::vector<int>& list, size_t i, int recordNumber);
// The record numbers of a link list: element 0 up to the first 0 or the end.
std::vector<int> LinkedRecordNumbers(const std::vector<int>& list);
// Empties the three link lists.
void ClearLinkLists();
// 1 when the record shown has errors.
inline int& g_recordHasErrors = g_shown.values.hasErrors;
// 1 when a line feed was met in the record being read.
inline int& g_lineFeedSeen = g_shown.values.lineFeedSeen;
// 1 when the record being read ends with 0x1D without a field terminator before it.
inline int& g_recordEndWithoutFieldEnd = g_shown.values.endWithoutFieldEnd;

}  // namespace vorlane
