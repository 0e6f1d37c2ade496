// The catalogue card of an ordinary record on the screen: every record that is neither
// analytic nor a volume of a set is shown through it, and with nested 1 it gives the
// card of the host or set record that the analytic, volume and form cards show inside
// their own. A set record gets the cards of its volumes after its own description.
//
// The card is a run of blocks, each a paragraph (or paragraphs) wrapped to g_cardWidth,
// each left out when it has no text:
//   shelf marks      899, else 852                                  15/10, line end after
//   heading          029 / 509 / 700 / corporate + uniform title / 720 /
//                    the uniform title alone                        4/10, line end after
//   description      title (with the titles issued with it or of its analytics) to
//                    series, the standards group, the ISBN when there are no notes  7/4
//   notes            300, 327, the note list, the ISBN; or the note paragraph of a
//                    record converted from "wmulp_isis"/"wmfet_isis"          7/4
//   note 330                                                         7/4
//   converted notes  300 and 316, the bibliography (records from "nobe_isis")
//   subjects         with the subject-headings list option            7/4
//   classification   "УДК  ", "ГРНТИ  ", nine "ББК  " lines            7/4
//   volume cards     a set's volumes in the order of their numbers
//   linked sources   the 463 sources described from their embedded fields
//   systematic index with the department or exchange-fund form        7/10
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "display/render_record.h"
#include "record/record_text.h"

namespace vorlane {

// The numbers of the designation that a volume card filed, with the number it filed in
// g_setVolumeOrder: the numbers stand for the element only while it still holds that
// number (the view empties the order, not these).
struct FiledDesignation {
    int filed = 0;
    std::vector<int> numbers;

    bool operator==(const FiledDesignation&) const = default;
};

// The order of a set's volume cards, whole: what the volume cards file and the set's
// card sorts them by.
struct VolumeOrder {
    std::vector<int> setVolumeOrder;
    // By volume card, as g_setVolumeOrder.
    std::vector<FiledDesignation> filedDesignations;
    // Designations filed so far, to tell whether a volume's card filed one.
    size_t designationFilings = 0;

    bool operator==(const VolumeOrder&) const = default;
};
extern VolumeOrder g_volumeOrder;

// The numeric volume designations of the volume cards while a set's card is put
// together: element k (from 1) belongs to the k-th volume card, written by the volume's
// card builder (SetVolumeOrderAt). Once the cards are sorted, elements 1..k hold the
// order they were put in instead (element j: the 0-based card taken j-th). Element 0 is
// not used. The view empties it (clear) with the link lists before each record.
inline std::vector<int>& g_setVolumeOrder = g_volumeOrder.setVolumeOrder;

// Writes element k of g_setVolumeOrder, growing it (with zeros) as far as needed.
void SetVolumeOrderAt(size_t k, int value);

// Files the designation of the volume card k: its digits read as one number in element
// k of g_setVolumeOrder, and beside it the numbers it is made of, which order the cards
// ("Т. 1, кн. 2" before "Т. 2" before "Т. 10").
void SetVolumeDesignationAt(size_t k, TextView designation);

// The numbers of a volume designation, each run of digits one number, in order:
// "Т. 1, кн. 2" gives 1, 2.
std::vector<int> DesignationNumbers(TextView designation);
// The same written over numbers, whose room a caller that files them for every card
// keeps.
void DesignationNumbersInto(TextView designation, std::vector<int>& numbers);

// The cards of a set's volumes, given in the order they were read (card j, from 0,
// filed its number in element j + 1 of g_setVolumeOrder), joined in the order of those
// numbers, a designation compared number by number with another, equal ones in the
// order given, each after a blank line (two line ends). Elements 1..n then hold that
// order and, where the link lists are read (LinkListsRead), the first n elements of
// g_multiVolumeLinks are put in it too. Appended to out; no cards, no text.
void AppendVolumeCardsInOrder(std::span<const Text> cards, Text& out);

// How the cards of a set's volumes are rendered: the view's and the export's differ
// only in these.
struct VolumeCardsLoop {
    // The display mode each volume is rendered in.
    DisplayMode mode;
    // The last volume read stays the record shown, with its error flags (the view's
    // error flag then tells of it); otherwise the whole record shown comes back.
    bool keepsVolumeRecordAndErrorFlags;
    // Each volume's filed number is cleared before it renders, so that a volume without
    // a designation takes neither the number nor the place an earlier set card left.
    bool clearsFiledNumberOfEachVolume;
};

// The cards of the volumes of a set, each read from the input file and rendered as a
// volume, in the order of their volume numbers (equal numbers in the order they were
// indexed). g_multiVolumeLinks receives the volumes in the same order. The record
// length, encodings, link lists, type code and heading tag of the set come back.
Text SetVolumeCards(TextView record, const VolumeCardsLoop& loop);
// The same appended to out.
void AppendSetVolumeCards(TextView record, const VolumeCardsLoop& loop, Text& out);

// Appends the card of the record to out (an empty record gives nothing). nested 1: the
// card of a host or set inside another card: no subject block, no classification lines,
// no volume cards, and no shelf-mark block when omitHostShelfMarks is 1.
//
// Also fills, for the record, g_analyticLinks (the analytics naming it as their host)
// and g_otherLinks (its reciprocal links), and for a set shown with its volumes
// g_multiVolumeLinks (the volumes, in the order of their cards). Reading the volumes
// moves g_inputFile and g_recordLength; both are given back, as are
// g_collectiveHeadingTag, g_recordTypeCode, g_inputEncoding and the display encoding
// after every volume.
void BuildRecordCard(TextView record, Text& out, int nested, int omitHostShelfMarks);

// The shelf marks of a card, unwrapped: those of the 899 fields, or of the 852 fields
// when they give none, without repeated items, narrowed to the items beginning "КЭВ"
// under the exchange-fund form and to those beginning "ТХ" under the department form.
// The empty text when there are none.
Text CardShelfMarkList(TextView record);

// The titles of the records of the loaded file that name the record as their host (in
// the order of the link file), each with its patent numbers and ". " in front; the
// description of a record without titles issued with it goes on with them.
Text AnalyticTitles(TextView record);

// True when the record has a 509 whose first indicator is not "1": its card (ordinary,
// analytic) takes its heading from its first 509.
bool Has509Heading(TextView record);

// The main heading of a card whose record names no standard and has no 509 heading,
// unwrapped: the first 700; without one the corporate heading of g_collectiveHeadingTag
// with ". " and the uniform title after it ("." alone when there is none); without that
// field the first 720; and when none gave a heading, the uniform title alone. The card
// on the screen and the export card both head a record so.
Text CardNameHeading(TextView record, TextView uniformTitle);

// The same chain of names without the uniform title alone: the empty text when no name
// heading gives text. With corporateStop false the corporate heading stands as it is,
// with neither a full stop nor the uniform title.
Text MainHeadingChain(TextView record, TextView uniformTitle, bool corporateStop);

// The note paragraphs of a card for a record of no converted base, each after a line
// end and wrapped at firstIndent / nextIndent. With 327 notes: the 300 notes alone (when
// there are any), then the 327 notes, "- " and the note list (when there is one) and the
// ISBN. Without them: the 300 notes and the note list ("- " between them when both are
// there) followed by the ISBN, when either of the two is there. The empty text when
// nothing is left.
Text CardNoteParagraphs(const Text& notes300, const Text& notes327, const Text& noteList,
                        const Text& isbn, int firstIndent, int nextIndent);
// The same appended to out.
void AppendCardNoteParagraphs(Text& out, const Text& notes300, const Text& notes327,
                              const Text& noteList, const Text& isbn, int firstIndent,
                              int nextIndent);

}  // namespace vorlane
