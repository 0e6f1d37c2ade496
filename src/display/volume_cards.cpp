#include "display/volume_cards.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "cardtext/card_lists.h"
#include "cardtext/card_text.h"
#include "cardtext/classification.h"
#include "cardtext/description_areas.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/punctuation.h"
#include "cardtext/series_areas.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/subject_headings.h"
#include "cardtext/title_area.h"
#include "cardtext/uniform_titles.h"
#include "display/card_caches.h"
#include "display/card_pieces.h"
#include "display/linked_card_cache.h"
#include "display/loaded_index.h"
#include "display/record_card.h"
#include "record/field_layout.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/lists.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "sys/input_file.h"

namespace vorlane {

using namespace card_pieces;

namespace {

constexpr int kSetLinkTag = 461;
const Text kNoIdentifier = u"NULL";

// The notes of the volume card, in order.
constexpr TagList kVolumeNoteTags{u"337338300327320301302305311309321322323324325326330333336"};

// The set of a volume: either the set record of the file (set found) or a
// description of it from the volume's 461 (set described).
struct SetOfVolume {
    TextView record;  // the text read, or the one the run's cache keeps with its parse
    RecordText read;
    LinkedCardCache::DecodedHold kept;
    int recordNumber = 0;
    int recordLength = 0;
    bool found = false;
    Text description;
    bool described = false;
};

void LookUpSet(TextView record, SetOfVolume& set) {
    if (g_linkIndex == nullptr || CharAt(record, 9) != u'2') {
        return;
    }
    // The record's set links are read by their tags and identifiers: no entry is built
    // but the set's.
    const LinkIndex& index = *g_linkIndex;
    const std::int64_t ownId = OwnIdNumberOf(index, record);
    long h = -1;
    if (ownId >= 0) {
        index.ForEachEntryFrom(LinkFile::kSet, ownId, [&](size_t k) {
            if (index.TagOf(LinkFile::kSet, k) != kSetLinkTag) {
                return true;
            }
            const std::int64_t linked = index.TrimmedId2Of(LinkFile::kSet, k);
            if (index.IdIs(linked, kNoIdentifier)) {
                Text text;
                int result = kAreaAbsent;
                FormatLinkedDescription(u"461", record, text, result);
                if (Produced(result, text)) {
                    set.description.swap(text);
                    set.described = true;
                    return false;
                }
                return true;
            }
            h = index.FindHostEntryOfType(linked, kHostEntrySet);
            return h < 0;
        });
    }
    if (h < 0) {
        return;
    }
    // The host entry's parts are read one at a time: its identifiers are never copied out.
    const size_t host = static_cast<size_t>(h);
    const int setNumber = index.RecordNumberOf(LinkFile::kHost, host);
    const RecordOffsetEntry place = index.PlaceOf(LinkFile::kHost, host);
    SetLinkAt(g_multiVolumeLinks, 0, setNumber);
    RecordLengthScope lengthOfSet(place.length);
    // The run's cache keeps the set as the fetch decodes it, by its own encoding.
    LinkedCardCache* cache = ActiveLinkedCardCache();
    const RecordEncoding encoding = EncodingForReading(g_linkIndex->EncodingOf(setNumber));
    if (cache != nullptr) {
        set.kept = cache->FindDecoded(setNumber, encoding);
    }
    bool fetched = set.kept != nullptr;
    if (!fetched && cache != nullptr) {
        // Parsed from what its decoding learnt, and kept with that parse.
        ParsedRecord& parsed = cache->ParseRoom();
        fetched = index.ReadRecord(setNumber, place, set.read, parsed);
        if (fetched) {
            set.kept = cache->KeepDecoded(setNumber, encoding, set.read, &parsed);
        }
    } else if (!fetched) {
        fetched = index.ReadRecord(setNumber, place, set.read);
    }
    if (fetched) {
        set.record = set.kept != nullptr ? TextView(set.kept->text) : TextView(set.read);
        set.recordNumber = setNumber;
        set.recordLength = place.length;
        set.found = true;
    }
}

// The nested card of a volume's set, or the one the run's cache kept for it, with what
// building it left: read where the cache keeps it (until the cache keeps another), or
// built into built.
const Text& NestedSetCard(const SetOfVolume& set, int omitShelfMarks, Text& built) {
    LinkedCardCache* cache = ActiveLinkedCardCache();
    if (cache == nullptr || set.kept == nullptr) {
        BuildRecordCard(set.record, built, 1, omitShelfMarks);
        return built;
    }
    // The card's fields are looked up in the parse kept with the set's text.
    const ParsedRecordScope parsedSet(set.kept->parsed);
    const LinkedCardCache::NestedKey key{set.recordNumber, omitShelfMarks, g_displayMode};
    // The inputs are copied only for a card built here, to be kept.
    if (const Text* kept = cache->FindNestedInForce(key)) {
        return *kept;
    }
    const LinkedCardInputs before = LinkedCardInputs::InForce();
    BuildRecordCard(set.record, built, 1, omitShelfMarks);
    return cache->KeepNested(key, before, std::move(built), LinkedCardInputs::InForce());
}

}  // namespace

bool IsStandardsRecord(TextView record) {
    const TextView codes = SubfieldOf(u"a", FieldOf(u"105", record, 1));
    return codes.size() > 4 && codes[4] == u'l';
}

void FilterCardShelfMarks(Text& list) {
    RemoveDuplicateListItems(list, list);
    const bool exchangeFund = OptionOn(ListOption::ExchangeFundForm);
    if (exchangeFund) {
        FilterListByPrefix(list, u"КЭВ", list);
    }
    if (OptionOn(ListOption::DepartmentForm)) {
        Text department;
        FilterListByPrefix(list, u"ТХ", department);
        if (exchangeFund && !list.empty()) {
            list += u"; " + department;
        } else {
            list = department;
        }
    }
}

void FormatVolumeCardHeading(TextView record, bool standardsRecord, bool use509, Text& out) {
    out.clear();
    Text uniformTitle;
    int result = kAreaAbsent;
    FormatUniformTitle(record, uniformTitle, 0, result);
    if (result != kAreaProduced) {
        uniformTitle.clear();
    }
    Text heading;
    result = kAreaAbsent;
    if (standardsRecord) {
        FormatPatentDocumentNumbers(record, heading, result);
    } else if (use509) {
        FormatField509Heading(record, heading, 1, result);
    } else {
        FormatFirst700Heading(record, heading, result);
        if (result == kAreaAbsent && heading.empty()) {
            FormatCorporateHeading(record, g_collectiveHeadingTag, heading, 1, result);
            if (Produced(result, heading)) {
                if (!uniformTitle.empty()) {
                    AppendSeparator(heading, u". ");
                    heading += uniformTitle;
                }
            } else if (result == kAreaProduced) {
                FormatFirst720Heading(record, heading, result);
            }
        }
    }
    if (Produced(result, heading)) {
        AppendWrapped(out, heading, 4, 10);
    }
}

void AppendEditionAndMathematicalData(TextView record, Text& body, bool& marked) {
    Text piece;
    int result = kAreaAbsent;
    FormatEditionArea(record, u"", piece, result);
    if (Produced(result, piece)) {
        body += piece;
        marked = true;
    }
    piece.clear();
    FormatMathematicalDataArea(record, piece, result);
    if (Produced(result, piece)) {
        body += piece;
        marked = true;
    }
}

Text CardSubjectText(TextView record, TextView setRecord, int setFound) {
    Text text;
    if (OptionOn(ListOption::SubjectHeadings)) {
        int result = kAreaAbsent;
        FormatSubjectBlock(record, setRecord, 1, 1, text, setFound, 1, result);
    }
    return text;
}

Text CardSubjectBlock(TextView record, TextView setRecord, int setFound) {
    const Text text = CardSubjectText(record, setRecord, setFound);
    return text.empty() ? Text() : LineEnd() + LineEnd() + Wrapped(text, 7, 4);
}

namespace {

// The classification numbers of a set record, those of the last set kept in the run's
// card caches.
const std::array<Text, kCardClassificationLineCount>& SetClassificationNumbers(TextView setRecord) {
    CardCaches& kept = g_cardCaches;
    const Text& lastSet = kept.setOfNumbers;
    // Compared as bytes: the character comparison goes one character at a time.
    const bool same = kept.setNumbersKept && lastSet.size() == setRecord.size() &&
                      (setRecord.empty() || std::memcmp(lastSet.data(), setRecord.data(),
                                                        setRecord.size() * sizeof(char16_t)) == 0);
    if (!same) {
        CardClassificationNumbersInto(setRecord, kept.setNumbers);
        kept.setOfNumbers.assign(setRecord);
        kept.setNumbersKept = true;
    }
    return kept.setNumbers;
}

}  // namespace

void AppendClassificationLines(TextView record, TextView setRecord, Text& out) {
    // Written over for every card: their room is kept in the run's card caches.
    std::array<Text, kCardClassificationLineCount>& own = g_cardCaches.recordNumbers;
    CardClassificationNumbersInto(record, own);
    AppendClassificationLinesOf(own, setRecord, out);
}

void AppendClassificationLinesOf(const std::array<Text, kCardClassificationLineCount>& own,
                                 TextView setRecord, Text& out) {
    static const std::array<Text, kCardClassificationLineCount> kNoNumbers;
    const std::array<Text, kCardClassificationLineCount>& ofSet =
        setRecord.empty() ? kNoNumbers : SetClassificationNumbers(setRecord);
    const Text end = LineEnd();
    // Room for every line, wrapped (a quarter more for the padding and the line ends, and
    // its indent), so out and the line, written for every card, are allocated once. Most
    // cards fill one or two of the lines: those filled are marked in one walk, and only
    // they are looked at again.
    unsigned filled = 0;
    size_t longest = 0;
    size_t room = 0;
    for (size_t k = 0; k < kCardClassificationLineCount; ++k) {
        const size_t numbers = ofSet[k].size() + own[k].size();
        if (numbers == 0) {
            continue;
        }
        filled |= 1u << k;
        const size_t length = kCardClassificationLabels[k].size() + numbers + 3;
        longest = std::max(longest, length);
        room += 2 * end.size() + length + length / 4 + 7 + 16;
    }
    if (filled == 0) {
        return;
    }
    out.reserve(out.size() + room);
    Text& line = g_cardCaches.classificationLine;
    line.reserve(longest);
    for (; filled != 0; filled &= filled - 1) {
        const auto k = static_cast<size_t>(std::countr_zero(filled));
        const Text& numbers = ofSet[k];
        // The label, the set's numbers, then the record's own after a " + ".
        line.clear();
        line.append(kCardClassificationLabels[k]);
        line.append(numbers);
        if (!own[k].empty()) {
            if (!numbers.empty()) {
                line.append(u" + ");
            }
            line.append(own[k]);
        }
        out.append(end);
        out.append(end);
        AppendWrapped(out, line, 7, 4);
    }
}

namespace {

// The designation, the heading and the body paragraph of a volume's card, written over
// shared in the room of what it held.
void BuildVolumeCardBodyInto(TextView record, bool standards, VolumeCardBody& shared) {
    shared.wrappedBody.clear();
    int result = kAreaAbsent;
    // The volume designation opens the title area.
    Text& designation = shared.designation;
    GetSetVolumeDesignation(record, designation);

    FormatVolumeCardHeading(record, standards, false, shared.heading);

    // The body paragraph: the record's fields, punctuated.
    PooledText bodyText;
    Text& body = bodyText.text();
    body.reserve(record.size());
    Text piece;
    bool marked = false;
    int ind1 = 0;
    // The title area opens the body, written in place; the designation goes before it.
    if (AppendTitleArea(record, u"", u"", body, ind1) == kAreaProduced) {
        if (!designation.empty()) {
            // A designation ending in a stop ("Прил.") takes no second one.
            PooledText openingText;
            Text& opening = openingText.text();
            opening.assign(designation);
            if (ind1 == 1) {
                opening += u" : ";
            } else {
                AppendAreaEnd(opening);
            }
            body.insert(0, opening);
        }
        marked = !body.empty();
    }
    FormatIssuedWithTitles(record, piece, result);
    if (Produced(result, piece)) {
        body += piece;
    }
    AppendEditionAndMathematicalData(record, body, marked);
    if (standards) {
        piece.clear();
        FormatField229(record, piece, result);
        if (Produced(result, piece)) {
            if (!body.empty()) {
                body += u"- ";
            }
            body += piece;
            marked = true;
        }
    }
    // The publication and physical description areas are written in place.
    const size_t beforePublication = body.size();
    AppendPublicationArea(record, u"", body);
    AppendPhysicalDescriptionArea(record, u"", 1, body);
    marked = marked || body.size() != beforePublication;
    const size_t beforeSeries = body.size();
    AppendSeriesArea(record, u"f", body);
    marked = marked || body.size() != beforeSeries;
    PooledText isbnText, notesText;
    Text& isbn = isbnText.text();
    Text& notes = notesText.text();
    FormatIsbnArea(record, isbn, result);
    if (result != kAreaProduced) {
        isbn.clear();
    }
    AppendNotesByTagList(record, notes, kVolumeNoteTags, 1);

    if (marked) {
        if (notes.empty()) {
            body += isbn;
        } else if (!OptionOn(ListOption::ExchangeFundForm)) {
            body += notes;
            body += isbn;
        }
        AppendWrapped(shared.wrappedBody, body, 7, 4);
    }
    shared.marked = marked;
}

// A card's reading of the body the run's cache keeps with a volume's record: while any
// card reads it, it is not built again in its place.
class VolumeBodyReading {
  public:
    VolumeBodyReading() = default;
    VolumeBodyReading(const VolumeBodyReading&) = delete;
    VolumeBodyReading& operator=(const VolumeBodyReading&) = delete;
    ~VolumeBodyReading() {
        if (kept_ != nullptr) {
            --kept_->bodyReaders;
        }
    }
    void Read(LinkedCardCache::KeptVolumeBody& kept) {
        kept_ = &kept;
        ++kept.bodyReaders;
    }

  private:
    LinkedCardCache::KeptVolumeBody* kept_ = nullptr;
};

// The volume's card body as BuildVolumeCardBodyInto writes it, or what the run's cache
// keeps of it for the record: built under the same inputs, it is the same. What the cache
// keeps is not copied: reading reads it for the card, which holds the record. The body of
// a record the cache does not keep, or whose kept body another card reads while it would
// have to be built again, is built into built.
const VolumeCardBody& SharedVolumeCardBody(TextView record,
                                           const LinkedCardCache::DecodedRecord* decoded,
                                           bool standards, VolumeCardBody& built,
                                           VolumeBodyReading& reading) {
    if (decoded == nullptr) {
        BuildVolumeCardBodyInto(record, standards, built);
        return built;
    }
    LinkedCardCache::KeptVolumeBody& kept = decoded->volumeBody;
    if (!kept.hasBody || !kept.inputs.AreInForce()) {
        if (kept.bodyReaders > 0) {
            BuildVolumeCardBodyInto(record, standards, built);
            return built;
        }
        // Until it is whole, the kept body stands for nothing.
        kept.hasBody = false;
        kept.inputs = LinkedCardInputs::InForce();
        BuildVolumeCardBodyInto(record, standards, kept.body);
        kept.hasBody = true;
    }
    reading.Read(kept);
    return kept.body;
}

// The record's own classification numbers: kept with it when the run's cache keeps the
// record, else written over in the room the run's card caches keep for them.
const std::array<Text, kCardClassificationLineCount>& OwnClassificationNumbers(
    TextView record, const LinkedCardCache::DecodedRecord* decoded) {
    if (decoded == nullptr) {
        std::array<Text, kCardClassificationLineCount>& own = g_cardCaches.recordNumbers;
        CardClassificationNumbersInto(record, own);
        return own;
    }
    LinkedCardCache::KeptVolumeBody& kept = decoded->volumeBody;
    if (!kept.hasNumbers) {
        CardClassificationNumbersInto(record, kept.numbers);
        kept.hasNumbers = true;
    }
    return kept.numbers;
}

}  // namespace

void BuildMultiVolumeCard(TextView record, Text& out, int asVolume, int hasVolumeNumber,
                          int volumeOrdinal) {
    const RecordLengthScope keepLength(g_recordLength);
    const sys::InputPositionScope keepPosition(g_inputFile);
    const bool standards = IsStandardsRecord(record);
    int result = kAreaAbsent;

    // The set and the link lists.
    SetOfVolume set;
    if (asVolume == 0) {
        // Before anything else is read or rendered.
        LookUpSet(record, set);
        if (hasVolumeNumber == 1) {
            Text text;
            FormatLinkedDescription(u"461", record, text, result);
            if (Produced(result, text)) {
                set.description += text;
                set.described = true;
            }
        }
        // The volume's analytics and reciprocal links, for what reads them (the view's
        // link selectors); the card itself reads neither list.
        if (LinkListsRead()) {
            CollectAnalyticLinks(g_linkIndex, record);
        }
    }
    if (LinkListsRead()) {
        CollectReciprocalLinks(g_linkIndex, record, result);
    }

    // The designation, the heading and the body: the same on the set's card as on the
    // volume's own, so the run's cache keeps them with the record for the second.
    const LinkedCardCache* cache = ActiveLinkedCardCache();
    const LinkedCardCache::DecodedRecord* decoded =
        cache != nullptr ? cache->DecodedOf(record) : nullptr;
    VolumeCardBody built;
    VolumeBodyReading reading;
    const VolumeCardBody& shared = SharedVolumeCardBody(record, decoded, standards, built, reading);
    const bool marked = shared.marked;
    if (!shared.designation.empty() && volumeOrdinal >= 0) {
        // The volume's number is filed for the order of its set's cards.
        SetVolumeDesignationAt(static_cast<size_t>(volumeOrdinal), shared.designation);
    }

    // The shelf marks are wrapped where they are written into the card.
    Text shelfMarks;
    if (asVolume == 0) {
        shelfMarks = CardShelfMarkList(record);
    }

    // The subjects and the systematic indexes are wrapped where they are written into
    // the card.
    Text subjects, systematic;
    PooledText classificationText;
    Text& classification = classificationText.text();
    if (marked) {
        subjects = CardSubjectText(record, set.record, set.found ? 1 : 0);
        if (OptionOn(ListOption::DepartmentForm) || OptionOn(ListOption::ExchangeFundForm)) {
            Text text;
            int hasMain = 0;
            int hasSecond = 0;
            FormatSystematicIndexes(record, text, 1, kGeneralSystematicCatalogue, hasMain,
                                    hasSecond, result);
            if (result == kAreaProduced) {
                systematic.swap(text);
            }
        }
        // The set's numbers are looked up in the parse kept with its text.
        std::optional<ParsedRecordScope> parsedSet;
        if (set.kept != nullptr) {
            parsedSet.emplace(set.kept->parsed);
        }
        AppendClassificationLinesOf(OwnClassificationNumbers(record, decoded),
                                    set.found ? set.record : TextView(), classification);
    }

    // The card.
    const Text end = LineEnd();
    Text card;
    BorrowRoomOf(out, card);
    const size_t toWrap = subjects.size() + systematic.size();
    card.reserve(shelfMarks.size() + shelfMarks.size() / 4 + shared.heading.size() +
                 shared.wrappedBody.size() + classification.size() + toWrap + toWrap / 4 + 64);
    if (asVolume == 0) {
        if (!shelfMarks.empty()) {
            AppendWrapped(card, shelfMarks, 15, 10);
        }
        const bool hasShelfBlock = !card.empty();
        if (hasShelfBlock && !set.described) {
            card += end;
        }
        if (set.described) {
            card += set.description;
            card += end;
            card += end;
        } else if (set.found) {
            Text nestedBuilt;
            const RecordLengthScope lengthOfSet(set.recordLength);
            const Text& nested = NestedSetCard(set, hasShelfBlock ? 1 : 0, nestedBuilt);
            if (!nested.empty()) {
                card += nested;
                card += end;
                card += end;
            }
        }
    }
    card += shared.heading;
    card += end;
    card += shared.wrappedBody;
    if (!subjects.empty()) {
        card += end;
        card += end;
        AppendWrapped(card, subjects, 7, 4);
    }
    if (!OptionOn(ListOption::DepartmentForm) && !OptionOn(ListOption::ExchangeFundForm)) {
        card += classification;
    }
    if (!systematic.empty()) {
        // The line ends go with the indexes wrapped: none when the wrapping gives nothing.
        const size_t beforeEnds = card.size();
        card += end;
        card += end;
        const size_t beforeIndexes = card.size();
        AppendWrapped(card, systematic, 7, 10);
        if (card.size() == beforeIndexes) {
            card.resize(beforeEnds);
        }
    }
    AppendCard(out, card);
}

}  // namespace vorlane
