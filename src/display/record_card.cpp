#include "display/record_card.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <utility>

#include "cardtext/analytic_titles.h"
#include "cardtext/card_lists.h"
#include "cardtext/card_text.h"
#include "cardtext/classification.h"
#include "cardtext/description_areas.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/punctuation.h"
#include "cardtext/series_areas.h"
#include "cardtext/shelf_marks.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/subject_headings.h"
#include "cardtext/subject_tracings.h"
#include "cardtext/title_area.h"
#include "cardtext/tracing.h"
#include "cardtext/uniform_titles.h"
#include "display/card_caches.h"
#include "display/card_pieces.h"
#include "display/linked_card_cache.h"
#include "display/loaded_index.h"
#include "display/render_record.h"
#include "display/render_state.h"
#include "display/volume_cards.h"
#include "record/field_layout.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/lists.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "settings/settings.h"

namespace vorlane {

using namespace card_pieces;

VolumeOrder g_volumeOrder;

namespace {

std::vector<FiledDesignation>& g_filedDesignations = g_volumeOrder.filedDesignations;
size_t& g_designationFilings = g_volumeOrder.designationFilings;

FiledDesignation& FiledDesignationAt(size_t k) {
    if (g_filedDesignations.size() <= k) {
        g_filedDesignations.resize(k + 1);
    }
    return g_filedDesignations[k];
}

// What card k is ordered by: the numbers of its designation, or the number alone that
// was filed without them. The numbers are looked at where they are filed, not copied:
// the filed designations are forgotten once the cards are sorted.
struct OrderKey {
    std::span<const int> numbers;  // empty for the number alone
    int filed = 0;

    std::span<const int> View() const {
        return numbers.empty() ? std::span<const int>(&filed, 1) : numbers;
    }
};

OrderKey OrderKeyOf(size_t k) {
    const int filed = g_setVolumeOrder[k];
    if (k < g_filedDesignations.size() && g_filedDesignations[k].filed == filed &&
        !g_filedDesignations[k].numbers.empty()) {
        return {g_filedDesignations[k].numbers, filed};
    }
    return {{}, filed};
}

// The keys of the set's cards being sorted, kept for their room.
std::vector<OrderKey> g_orderKeys;

// Once the cards are sorted the filed designations stand for nothing: each is emptied, not
// let go, so the next set's volumes file their numbers in the room of these. An emptied
// one orders a card as a designation never filed does (OrderKeyOf).
void ForgetFiledDesignations() {
    for (FiledDesignation& filed : g_filedDesignations) {
        filed.filed = 0;
        filed.numbers.clear();
    }
}

}  // namespace

void SetVolumeOrderAt(size_t k, int value) {
    if (g_setVolumeOrder.size() <= k) {
        g_setVolumeOrder.resize(k + 1, 0);
    }
    g_setVolumeOrder[k] = value;
    // The numbers are emptied, not let go: a card files them again in their room (the
    // card of every volume files its own at element 0).
    FiledDesignation& filed = FiledDesignationAt(k);
    filed.filed = value;
    filed.numbers.clear();
}

std::vector<int> DesignationNumbers(TextView designation) {
    std::vector<int> numbers;
    DesignationNumbersInto(designation, numbers);
    return numbers;
}

void DesignationNumbersInto(TextView designation, std::vector<int>& numbers) {
    numbers.clear();
    for (size_t i = 0; i < designation.size();) {
        if (designation[i] < u'0' || designation[i] > u'9') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < designation.size() && designation[end] >= u'0' && designation[end] <= u'9') {
            ++end;
        }
        int number = 0;
        DigitsToInt(designation.substr(i, end - i), number);
        numbers.push_back(number);
        i = end;
    }
}

void SetVolumeDesignationAt(size_t k, TextView designation) {
    int number = 0;
    DigitsToInt(designation, number);
    SetVolumeOrderAt(k, number);
    DesignationNumbersInto(designation, g_filedDesignations[k].numbers);
    ++g_designationFilings;
}

void AppendVolumeCardsInOrder(std::span<const Text> cards, Text& out) {
    const size_t count = cards.size();
    if (count == 0) {
        return;
    }
    if (g_setVolumeOrder.size() < count + 1) {
        g_setVolumeOrder.resize(count + 1, 0);
    }
    // Number by number: "Т. 1, кн. 2" (1, 2) before "Т. 2" and "Т. 10"; a designation
    // that is the start of another comes first; equal ones keep the order given. The keys'
    // room is kept for the next set.
    std::vector<OrderKey>& keys = g_orderKeys;
    keys.clear();
    keys.reserve(count);
    for (size_t k = 1; k <= count; ++k) {
        keys.push_back(OrderKeyOf(k));
    }
    const std::span<int> order(g_setVolumeOrder.data() + 1, count);
    std::iota(order.begin(), order.end(), 0);
    // Equal keys are told apart by their place, which keeps them in the order given
    // without the buffer a stable sort asks for.
    std::sort(order.begin(), order.end(), [&keys](int left, int right) {
        const std::span<const int> a = keys[static_cast<size_t>(left)].View();
        const std::span<const int> b = keys[static_cast<size_t>(right)].View();
        // Number by number; the shorter, the start of the other, comes first.
        const auto compared =
            std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
        return compared != 0 ? compared < 0 : left < right;
    });
    ForgetFiledDesignations();
    // The volumes listed for the view follow the cards (nothing lists them in batch mode).
    if (LinkListsRead()) {
        ApplyOrder(order, std::span<int>(g_multiVolumeLinks.data(), count),
                   static_cast<int>(count));
    }
    // Each card after a blank line.
    const Text end = LineEnd();
    size_t size = out.size();
    for (const Text& card : cards) {
        size += 2 * end.size() + card.size();
    }
    out.reserve(size);
    for (int from : order) {
        out += end;
        out += end;
        out += cards[static_cast<size_t>(from)];
    }
}

namespace {

constexpr int kVolumeSetLinkTag = 461;
const Text kNoVolumeIdentifier = u"NULL";

// A volume of a set: its record's number and where the record lies in the input.
struct VolumeLink {
    int recordNumber = 0;
    RecordOffsetEntry place;
};

// Reads and renders the volume of a set card at its place (from 1) into volume.
void RenderVolumeRecord(const VolumeLink& link, int ordinal, const VolumeCardsLoop& loop,
                        Text& volume) {
    if (!g_inputFile.Seek(link.place.offset)) {
        return;
    }
    g_recordLength = link.place.length;
    int level = 0;
    // The volume's own number picks its kept encoding; a volume shows no number of its
    // own, so nothing else sees it.
    RenderRecord(volume, g_inputFile, loop.mode, 0, 0, 1, ordinal, link.recordNumber, level);
}

// Renders the volume of a set card at its place (from 1) into volume, or takes the card
// the run's cache kept for it, with what building it left.
void RenderVolumeCard(const VolumeLink& link, int ordinal, const VolumeCardsLoop& loop,
                      Text& volume) {
    LinkedCardCache* cache = ActiveLinkedCardCache();
    if (cache == nullptr) {
        RenderVolumeRecord(link, ordinal, loop, volume);
        return;
    }
    const LinkedCardCache::VolumeKey key{link.recordNumber, ordinal, loop.mode,
                                         loop.keepsVolumeRecordAndErrorFlags,
                                         loop.clearsFiledNumberOfEachVolume};
    if (!cache->VolumeShownBefore(link.recordNumber)) {
        // Shown for the first time: no card of it is kept, and this one is not kept yet.
        RenderVolumeRecord(link, ordinal, loop, volume);
        if (!volume.empty()) {
            cache->NoteVolumeShown(link.recordNumber);
        }
        return;
    }
    const LinkedCardInputs before = LinkedCardInputs::InForce();
    if (const VolumeCardEffects* kept = cache->FindVolume(key, before, volume)) {
        kept->after.PutInForce();
        if (kept->filedDesignation) {
            const size_t k = static_cast<size_t>(ordinal);
            SetVolumeOrderAt(k, kept->filedNumber);
            g_filedDesignations[k].numbers = kept->filedNumbers;
            ++g_designationFilings;
        }
        return;
    }
    const size_t filings = g_designationFilings;
    RenderVolumeRecord(link, ordinal, loop, volume);
    if (!volume.empty()) {
        VolumeCardEffects effects{
            LinkedCardInputs::InForce(), g_designationFilings != filings, 0, {}};
        if (effects.filedDesignation) {
            const size_t k = static_cast<size_t>(ordinal);
            effects.filedNumber = g_setVolumeOrder[k];
            effects.filedNumbers = g_filedDesignations[k].numbers;
        }
        cache->KeepVolume(key, before, volume, effects);
    }
}

// The texts a set's volume cards are rendered into, those the run's card caches keep for
// their room while a set's cards are put together, or, inside another such loop, texts of
// its own. The first of them, as many as Cards() gives, hold this set's cards.
class VolumeCardTexts {
  public:
    VolumeCardTexts() {
        CardCaches& caches = g_cardCaches;
        if (!caches.volumeCardsTaken) {
            caches.volumeCardsTaken = true;
            texts_ = &caches.volumeCards;
        }
    }
    ~VolumeCardTexts() {
        if (texts_ != &own_) {
            g_cardCaches.volumeCardsTaken = false;
        }
    }
    VolumeCardTexts(const VolumeCardTexts&) = delete;
    VolumeCardTexts& operator=(const VolumeCardTexts&) = delete;

    // The text the next card is rendered into, emptied (its room kept).
    Text& Next() {
        if (texts_->size() == count_) {
            texts_->emplace_back();
        }
        Text& text = (*texts_)[count_];
        text.clear();
        return text;
    }
    // Counts the text Next gave as one of the set's cards.
    void TakeNext() { ++count_; }
    std::span<const Text> Cards() const { return {texts_->data(), count_}; }

  private:
    std::vector<Text> own_;
    std::vector<Text>* texts_ = &own_;
    size_t count_ = 0;
};

}  // namespace

void AppendSetVolumeCards(TextView record, const VolumeCardsLoop& loop, Text& out) {
    if (g_linkIndex == nullptr) {
        return;
    }
    const LinkIndex& index = *g_linkIndex;
    // The set's identifier is looked up once, while the set's text is read: the volumes
    // are rendered into rooms of their own.
    const std::int64_t own = OwnIdNumberOf(index, record);
    VolumeCardTexts cards;
    // A link's parts are read one at a time: its identifiers are never copied out.
    index.ForEachEntryLinkingTo(LinkFile::kSet, own, [&](size_t e) {
        if (index.TagOf(LinkFile::kSet, e) != kVolumeSetLinkTag ||
            index.IdIs(index.TrimmedId2Of(LinkFile::kSet, e), kNoVolumeIdentifier)) {
            return;
        }
        const VolumeLink link{index.RecordNumberOf(LinkFile::kSet, e),
                              index.PlaceOf(LinkFile::kSet, e)};
        const size_t k = cards.Cards().size();
        if (LinkListsRead()) {
            SetLinkAt(g_multiVolumeLinks, k, link.recordNumber);
        }
        if (loop.clearsFiledNumberOfEachVolume) {
            SetVolumeOrderAt(k + 1, 0);
        }
        Text& volume = cards.Next();
        {
            // The set's state that rendering the volume changes comes back when it is
            // done, but for what the volume's card files of the order. A volume renders
            // no link lists of its own, but the structure check of a broken one lays it
            // out and so refills them: they come back with the rest. The record and the
            // link lists are set aside, not copied: nothing reads them while the volume
            // is rendered, which writes them from their start, and they grow with the
            // set's cards.
            const RenderStateScope keep(
                {.setsRecordShownAside = true,
                 .keepsVolumeRecordAndErrorFlags = loop.keepsVolumeRecordAndErrorFlags,
                 .keepsVolumeOrder = true});
            RenderVolumeCard(link, static_cast<int>(k) + 1, loop, volume);
        }
        if (!volume.empty()) {
            cards.TakeNext();
        }
    });
    AppendVolumeCardsInOrder(cards.Cards(), out);
}

Text SetVolumeCards(TextView record, const VolumeCardsLoop& loop) {
    Text cards;
    AppendSetVolumeCards(record, loop, cards);
    return cards;
}

namespace {

// The notes of the card's note list, after 300 and 327, in this order.
constexpr TagList kNoteListTags{u"337338320301302305311309313316317321322323324325326333336"};

}  // namespace

Text AnalyticTitles(TextView record) {
    if (g_linkIndex == nullptr) {
        return {};
    }
    // Most records are the host of no analytic: their walk, which gathers the entries that
    // name the host, is not begun.
    bool hosts = false;
    g_linkIndex->ForEachEntryLinkingTo(LinkFile::kAnalytic, OwnIdNumberOf(*g_linkIndex, record),
                                       [&hosts](size_t) {
                                           hosts = true;
                                           return false;
                                       });
    if (!hosts) {
        return {};
    }
    // A view of the record's own 001: only the link index is read while it is held.
    const TextView own = OwnIdentifierOf(record);
    Text titles, numbers, title;
    long position = 0;
    long next = 0;
    while (FindNextAnalyticTitle(g_linkIndex, own, position, next, numbers, title, 0) == 1) {
        if (!numbers.empty()) {
            titles += numbers + u". ";
        }
        titles += title;
        position = next;
    }
    return titles;
}

namespace {

// The heading of the card before it is wrapped at 4 / 10.
Text HeadingText(TextView record, bool standards, TextView uniformTitle) {
    if (!standards && !Has509Heading(record)) {
        return CardNameHeading(record, uniformTitle);
    }
    Text heading;
    int status = kAreaAbsent;
    if (standards) {
        FormatPatentDocumentNumbers(record, heading, status);
    } else {
        FormatField509Heading(record, heading, 1, status);
    }
    if (!Produced(status, heading)) {
        heading = uniformTitle;
    }
    return heading;
}

// The general systematic catalogue's indexes of the record; of a record inside another
// card, merged after those of its set.
Text SystematicIndexes(TextView record, int nested) {
    const auto indexesOf = [](TextView r) {
        return AreaText([&](Text& t, int& s) {
            int hasMain = 0;
            int hasSecond = 0;
            FormatSystematicIndexes(r, t, 1, kGeneralSystematicCatalogue, hasMain, hasSecond, s);
        });
    };
    Text own = indexesOf(record);
    if (nested != 1) {
        return own;
    }
    Text setRecord;
    LoadSetRecord(g_linkIndex, OwnIdentifier(record), setRecord);
    const Text ofSet = setRecord.empty() ? Text() : indexesOf(setRecord);
    if (ofSet.empty()) {
        return own;
    }
    Text merged;
    int appended = 0;
    MergePlusLists(ofSet, own, merged, appended);
    return merged;
}

}  // namespace

bool Has509Heading(TextView record) {
    Text field;
    for (int n = 1; GetFieldLength(u"509", record, n) >= 0; ++n) {
        GetField(u"509", record, field, n);
        if (CharAt(field, 1) != u'1') {
            return true;
        }
    }
    return false;
}

Text MainHeadingChain(TextView record, TextView uniformTitle, bool corporateStop) {
    Text heading;
    int status = kAreaAbsent;
    FormatFirst700Heading(record, heading, status);
    if (status == kAreaAbsent && heading.empty()) {
        Text corporate;
        int corporateStatus = kAreaAbsent;
        FormatCorporateHeading(record, g_collectiveHeadingTag, corporate, 1, corporateStatus);
        if (Produced(corporateStatus, corporate)) {
            heading.swap(corporate);
            if (corporateStop) {
                if (uniformTitle.empty()) {
                    AppendStopOnce(heading);
                } else {
                    heading += EndsWithStopMark(heading) ? u" " : u". ";
                    heading += uniformTitle;
                }
            }
            status = kAreaProduced;
        } else if (corporateStatus == kAreaAbsent) {
            FormatFirst720Heading(record, heading, status);
        }
    }
    if (!Produced(status, heading)) {
        return {};
    }
    return heading;
}

Text CardNameHeading(TextView record, TextView uniformTitle) {
    Text heading = MainHeadingChain(record, uniformTitle, true);
    if (heading.empty()) {
        return Text(uniformTitle);
    }
    return heading;
}

Text CardNoteParagraphs(const Text& notes300, const Text& notes327, const Text& noteList,
                        const Text& isbn, int firstIndent, int nextIndent) {
    Text paragraphs;
    AppendCardNoteParagraphs(paragraphs, notes300, notes327, noteList, isbn, firstIndent,
                             nextIndent);
    return paragraphs;
}

void AppendCardNoteParagraphs(Text& out, const Text& notes300, const Text& notes327,
                              const Text& noteList, const Text& isbn, int firstIndent,
                              int nextIndent) {
    const Text end = LineEnd();
    // The paragraph joined once, with room for all of it.
    PooledText paragraphText;
    Text& paragraph = paragraphText.text();
    if (!notes327.empty()) {
        paragraph.reserve(notes327.size() + 2 + noteList.size() + isbn.size());
        paragraph += notes327;
        if (!noteList.empty()) {
            paragraph += u"- ";
            paragraph += noteList;
        }
        paragraph += isbn;
        if (!notes300.empty()) {
            out += end;
            AppendWrapped(out, notes300, firstIndent, nextIndent);
        }
        out += end;
        AppendWrapped(out, paragraph, firstIndent, nextIndent);
        return;
    }
    paragraph.reserve(notes300.size() + 2 + noteList.size() + isbn.size());
    paragraph += notes300;
    if (!noteList.empty()) {
        if (!notes300.empty()) {
            paragraph += u"- ";
        }
        paragraph += noteList;
    }
    if (!notes300.empty() || !noteList.empty()) {
        paragraph += isbn;
    }
    if (!paragraph.empty()) {
        out += end;
        AppendWrapped(out, paragraph, firstIndent, nextIndent);
    }
}

Text CardShelfMarkList(TextView record) {
    Text list, copyNote, copyNumber;
    int status = kAreaAbsent;
    FormatShelfMarks899(record, list, u"", 0, copyNote, copyNumber, status);
    if (!Produced(status, list)) {
        list.clear();
        status = kAreaAbsent;
        FormatShelfMarks852(record, list, u"", 0, copyNote, copyNumber, status);
        if (!Produced(status, list)) {
            return {};
        }
    }
    RemoveDuplicateListItems(list, list);
    const bool exchangeFund = OptionOn(ListOption::ExchangeFundForm);
    if (exchangeFund) {
        FilterListByPrefix(list, u"КЭВ", list);
    }
    if (OptionOn(ListOption::DepartmentForm)) {
        Text department;
        FilterListByPrefix(list, u"ТХ", department);
        // Under both forms the exchange-fund items stay, followed by the department's
        // when there are any (never by a separator alone).
        if (!exchangeFund || list.empty()) {
            list = department;
        } else if (!department.empty()) {
            list += u"; " + department;
        }
    }
    return list;
}

void BuildRecordCard(TextView record, Text& out, int nested, int omitHostShelfMarks) {
    if (record.empty()) {
        return;
    }
    const RecordLengthScope keepLength(g_recordLength);
    const sys::InputPositionScope keepPosition(g_inputFile);
    const Text end = LineEnd();
    const bool exchangeFund = OptionOn(ListOption::ExchangeFundForm);
    const bool departmentForm = OptionOn(ListOption::DepartmentForm);

    PooledText volumeCardsText;
    Text& volumeCards = volumeCardsText.text();
    if (CharAt(record, 9) == u'1' && nested != 1 && OptionOn(ListOption::FullSetDescription)) {
        AppendSetVolumeCards(record, {g_displayMode, true, false}, volumeCards);
    }

    // The record's analytics and reciprocal links, for what reads them (the view's link
    // selectors); the card itself reads neither list.
    if (LinkListsRead()) {
        CollectAnalyticLinks(g_linkIndex, record);
        int linkStatus = 0;
        CollectReciprocalLinks(g_linkIndex, record, linkStatus);
    }

    // The blocks are wrapped where they are written into the card, with no copy between.
    Text shelfMarks;
    if (nested != 1 || omitHostShelfMarks == 0) {
        shelfMarks = CardShelfMarkList(record);
    }

    const bool standards = IsStandardRecord(record);
    int sourceBase = kSourceBaseNone;
    GetRecordSourceBase(record, sourceBase);

    Text uniformTitle = AreaText([&](Text& t, int& s) { FormatUniformTitle(record, t, 0, s); });
    AppendStopOnce(uniformTitle);
    const Text heading = HeadingText(record, standards, uniformTitle);

    // The description: title and responsibility to series.
    PooledText descriptionText;
    Text& description = descriptionText.text();
    description.reserve(record.size());
    int ind1 = 0;
    AppendTitleArea(record, u"", u"", description, ind1);
    if (!description.empty()) {
        const Text issuedWith =
            AreaText([&](Text& t, int& s) { FormatIssuedWithTitles(record, t, s); });
        description += issuedWith.empty() ? AnalyticTitles(record) : issuedWith;
    }
    description += AreaText([&](Text& t, int& s) { FormatEditionArea(record, u"", t, s); });
    description += AreaText([&](Text& t, int& s) { FormatMathematicalDataArea(record, t, s); });
    if (standards) {
        const Text text229 = AreaText([&](Text& t, int& s) { FormatField229(record, t, s); });
        if (!text229.empty()) {
            description += description.empty() ? text229 : u"- " + text229;
        }
    }
    if (sourceBase == kSourceBaseWmulpOrWmfet) {
        description +=
            AreaText([&](Text& t, int& s) { FormatPublicationAreaDatesFirst(record, t, s); });
    } else {
        AppendPublicationArea(record, u"", description);
    }
    AppendPhysicalDescriptionArea(record, u"", 1, description);
    AppendSeriesArea(record, standards ? u"f" : u"", description);

    // The ISBN area and the notes of a tag are written in place, into texts kept for
    // their room.
    PooledText isbnText, notes300Text, notes327Text, notes330Text;
    Text& isbn = isbnText.text();
    Text& notes300 = notes300Text.text();
    Text& notes327 = notes327Text.text();
    Text& notes330 = notes330Text.text();
    PooledText noteListText;
    Text& noteList = noteListText.text();
    Text notesBlock, convertedNotes;
    if (sourceBase == kSourceBaseNone) {
        WriteAreaText(isbn, [&](Text& t, int& s) { FormatIsbnArea(record, t, s); });
        if (standards) {
            const Text oks = AreaText([&](Text& t, int& s) { FormatOksNumbers(record, t, s); });
            if (!oks.empty()) {
                description += description.empty() ? u"- " : u"- Группа ";
                description += oks + u". ";
            }
        }
        WriteAreaText(notes300, [&](Text& t, int& s) { FormatNotesOfTag(u"300", record, t, s); });
        WriteAreaText(notes327, [&](Text& t, int& s) { FormatNotesOfTag(u"327", record, t, s); });
        AppendNotesByTagList(record, noteList, kNoteListTags, 0);
        WriteAreaText(notes330, [&](Text& t, int& s) { FormatNotesOfTag(u"330", record, t, s); });
    } else if (sourceBase == kSourceBaseNobe) {
        convertedNotes = AreaText([&](Text& t, int& s) { FormatNotes300And316(record, t, s); });
        convertedNotes += AreaText([&](Text& t, int& s) { FormatBibliographyNote(record, t, s); });
    } else if (sourceBase == kSourceBaseWmulpOrWmfet) {
        notesBlock = AreaText([&](Text& t, int& s) { FormatNoteParagraph(record, t, s); });
    }
    if (!description.empty() && !isbn.empty() && notes300.empty() && notes327.empty() &&
        noteList.empty()) {
        description += isbn;
    }

    // The notes of a record of no source base are written into the card at their place.
    const bool notesInCard = sourceBase == kSourceBaseNone && !exchangeFund;
    const bool hasNote330Block = notesInCard && !notes330.empty();

    Text subjects;
    if (nested != 1 && OptionOn(ListOption::SubjectHeadings)) {
        int status = kAreaProduced;
        if (sourceBase == kSourceBaseNone) {
            FormatSubjectChain(record, u"", subjects, 0, status);
        } else {
            FormatPlaceAndTopicSubjects(record, subjects, status);
        }
    }

    Text indexes;
    if (departmentForm || exchangeFund) {
        indexes = SystematicIndexes(record, nested);
    }

    PooledText classificationText;
    Text& classificationBlock = classificationText.text();
    if (nested != 1 && !departmentForm && !exchangeFund) {
        AppendClassificationLines(record, TextView(), classificationBlock);
    }

    const Text sources = AreaText([&](Text& t, int& s) { FormatLinkedSources(record, t, s); });

    // Room for the texts to wrap a quarter more for the padding and the line ends, and
    // for their indents and the line ends between the blocks.
    const size_t toWrap = shelfMarks.size() + heading.size() + description.size() +
                          (hasNote330Block ? notes330.size() : 0) + subjects.size() +
                          indexes.size();
    Text card;
    BorrowRoomOf(out, card);
    const size_t notesToWrap =
        notesInCard ? notes300.size() + notes327.size() + noteList.size() + isbn.size() : 0;
    card.reserve(toWrap + toWrap / 4 + notesToWrap + notesToWrap / 4 + 128 + 8 * end.size() +
                 notesBlock.size() + convertedNotes.size() + classificationBlock.size() +
                 volumeCards.size() + sources.size());
    const size_t beforeShelfMarks = card.size();
    AppendWrapped(card, shelfMarks, 15, 10);
    if (card.size() != beforeShelfMarks) {
        card += end;
    }
    const size_t beforeHeading = card.size();
    AppendWrapped(card, heading, 4, 10);
    if (card.size() != beforeHeading) {
        card += end;
    }
    AppendWrapped(card, description, 7, 4);
    if (notesInCard) {
        AppendCardNoteParagraphs(card, notes300, notes327, noteList, isbn, 7, 4);
    } else {
        card += notesBlock;
    }
    if (hasNote330Block) {
        card += end;
        AppendWrapped(card, notes330, 7, 4);
    }
    card += convertedNotes;
    if (!subjects.empty()) {
        card += end;
        card += end;
        AppendWrapped(card, subjects, 7, 4);
    }
    card += classificationBlock;
    card += volumeCards;
    if (!sources.empty()) {
        card += end;
        card += sources;
    }
    if (!indexes.empty()) {
        card += end;
        card += end;
        AppendWrapped(card, indexes, 7, 10);
    }
    AppendCard(out, card);
}

}  // namespace vorlane
