#include "display/render_record.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "cardtext/card_text.h"
#include "cardtext/notes.h"
#include "checks/record_check.h"
#include "checks/record_structure.h"
#include "display/analytic_cards.h"
#include "display/card_caches.h"
#include "display/linked_card_cache.h"
#include "display/loaded_index.h"
#include "display/record_card.h"
#include "display/volume_cards.h"
#include "record/field_layout.h"
#include "record/link_index.h"
#include "record/parsed_record.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "sys/memory_shortage.h"

using namespace std::string_view_literals;

namespace vorlane {

DisplayMode g_displayMode = DisplayMode::None;

namespace {

std::span<const std::uint8_t> g_knownRawStates;
bool g_recordShownRead = true;

// Whether the scan found the record sound, as the bytes just read show it.
bool KnownSound(int recordNumber, bool indexed) {
    const size_t at = static_cast<size_t>(recordNumber) - 1;
    return indexed && recordNumber >= 1 && at < g_knownRawStates.size() &&
           g_knownRawStates[at] == kRawStructureSound;
}

constexpr int kSetLinkTag = 461;
// Characters that stand in records as control marks of other systems and are never
// shown.
constexpr TextView kHiddenMarks = u"\u0088\u0089";

Text LineEnd() {
    return g_lineEndCr + g_lineEndLf;
}

// The room a rendering decodes its record into, taken from the run's card caches for the
// rendering's time. A volume rendered inside its set's card takes another, since the set's
// text is read again after it; a rendering nested deeper than the caches hold rooms for
// decodes into a room of its own.
class RenderingRoom {
  public:
    RenderingRoom() {
        CardCaches& caches = g_cardCaches;
        if (caches.recordRoomsTaken < caches.recordRooms.size()) {
            room_ = &caches.recordRooms[caches.recordRoomsTaken++];
        }
    }
    ~RenderingRoom() {
        if (room_ != &own_) {
            --g_cardCaches.recordRoomsTaken;
        }
    }
    RenderingRoom(const RenderingRoom&) = delete;
    RenderingRoom& operator=(const RenderingRoom&) = delete;

    DecodingRoom& room() { return *room_; }

  private:
    DecodingRoom own_;
    DecodingRoom* room_ = &own_;
};

int HierarchicalLevelOf(TextView record) {
    switch (CharAt(record, 9)) {
        case u'1':
            return 1;
        case u'2':
            return 2;
        default:
            return 0;
    }
}

Text FieldLayoutOf(TextView record) {
    Text layout;
    int status = kFieldLayoutDone;
    BuildFieldLayout(g_linkIndex, record, layout, status, g_inputEncoding);
    return layout;
}

// The decorations of a card on the screen and in the list exports, innermost first.
// The identifier is read only for the decoration that shows it.
void DecorateCard(Text& text, TextView layout, TextView record, int recordNumber) {
    const bool withLayout = g_listOptions[ListOption::CardWithFieldLayout] == 1;
    const bool withIdentifier = g_listOptions[ListOption::RecordId] == 1;
    const bool withNumber = g_listOptions[ListOption::SequenceNumber] == 1;
    if (!withLayout && !withIdentifier && !withNumber) {
        return;
    }
    const Text end = LineEnd();
    if (withLayout) {
        text += end + end + end;
        text += layout;
    }
    if (withIdentifier) {
        text = Text(OwnIdentifierOf(record)) + end + end + text;
    }
    if (withNumber) {
        text = FromAscii(std::to_string(recordNumber)) + u"      " + text;
    }
}

// Whether the card of a set that stands later in the file shows this record again: a
// record below the top level whose set link (461) reaches a set after it.
bool ShownAgainOnALaterSetsCard(TextView record, int recordNumber) {
    if (g_linkIndex == nullptr || CharAt(record, 9) != u'2') {
        return false;
    }
    const LinkIndex& index = *g_linkIndex;
    const std::int64_t own = OwnIdNumberOf(index, record);
    bool later = false;
    if (own >= 0) {
        index.ForEachEntryFrom(LinkFile::kSet, own, [&](size_t k) {
            if (index.TagOf(LinkFile::kSet, k) != kSetLinkTag) {
                return true;
            }
            const long set =
                index.FindHostEntryOfType(index.TrimmedId2Of(LinkFile::kSet, k), kHostEntrySet);
            later = set >= 0 &&
                    index.RecordNumberOf(LinkFile::kHost, static_cast<size_t>(set)) > recordNumber;
            return !later;
        });
    }
    return later;
}

// The decoded text of a record read for a rendering, with its parse in scope: the copy
// that the run's cache keeps of it when another card of the run has decoded it already,
// else the record decoded here and parsed from what its decoding learnt. A record that
// another card is about to read again (a volume shown on its set's card, which is shown
// next as a record of its own; a set, which each of its volumes reads; a record below
// the top level shown by itself before its set, whose card shows it again) is kept for
// it. The text is a view of the kept copy or of room, which serves while this stands.
class RenderedRecordText {
  public:
    RenderedRecordText(const RawRecord& raw, int recordNumber, bool indexed, DisplayMode mode,
                       int asVolume, DecodingRoom& room) {
        // Only cards read other records: the field layout and the error list keep nothing.
        LinkedCardCache* cache =
            indexed && mode == DisplayMode::Card ? ActiveLinkedCardCache() : nullptr;
        if (cache != nullptr) {
            kept_ = cache->FindDecoded(recordNumber, g_inputEncoding);
        }
        if (kept_ != nullptr) {
            keptParse_.emplace(kept_->parsed);
            text_ = kept_->text;
            ownId_.Rebind(text_);
            return;
        }
        bytesParsed_.emplace(raw.bytes, raw.controlFree, false, raw.fieldEnds);
        TextView decoded;
        const DecodingLearnt learnt =
            DecodeForParse(raw.bytes, g_inputEncoding, *bytesParsed_, room, decoded);
        parsed_.emplace(decoded, learnt);
        text_ = decoded;
        ownId_.Rebind(text_);
        if (cache != nullptr && (asVolume == 1 || CharAt(decoded, 9) == u'1' ||
                                 ShownAgainOnALaterSetsCard(decoded, recordNumber))) {
            // The card is built from the copy kept, as the next card that reads the record
            // will be, and may keep with it what the two share.
            kept_ = cache->KeepDecoded(recordNumber, g_inputEncoding, decoded, &parsed_->parsed());
            if (kept_ != nullptr) {
                keptParse_.emplace(kept_->parsed);
                text_ = kept_->text;
                // A copy of the decoded text: its identifier is the one looked up.
                ownId_.Rebind(text_);
            }
        }
    }
    RenderedRecordText(const RenderedRecordText&) = delete;
    RenderedRecordText& operator=(const RenderedRecordText&) = delete;

    TextView text() const { return text_; }

  private:
    LinkedCardCache::DecodedHold kept_;
    std::optional<RecordBytesParseScope> bytesParsed_;
    std::optional<RecordParseScope> parsed_;
    // Put in scope after parsed_, and so left first.
    std::optional<ParsedRecordScope> keptParse_;
    TextView text_;
    // Its own identifier, looked up once for every card builder that asks.
    OwnIdLookupScope ownId_{TextView()};
};

}  // namespace

KnownRawStatesScope::KnownRawStatesScope(std::span<const std::uint8_t> states)
    : saved_(g_knownRawStates) {
    g_knownRawStates = states;
}

KnownRawStatesScope::~KnownRawStatesScope() {
    g_knownRawStates = saved_;
}

RecordShownUnreadScope::RecordShownUnreadScope() : saved_(g_recordShownRead) {
    g_recordShownRead = false;
}

RecordShownUnreadScope::~RecordShownUnreadScope() {
    g_recordShownRead = saved_;
}

RecordRead ReadRecordHere(sys::InputFile& file, int recordNumber, RawRecord& raw, bool& indexed) {
    const std::int64_t at = file.Tell();
    std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    indexed = false;
    if (g_linkIndex != nullptr) {
        const RecordOffsetEntry entry = g_linkIndex->OffsetOf(recordNumber);
        if (entry.length > 0 && entry.offset == at) {
            limit = entry.length;
            indexed = true;
            // Its cards look up its own identifier once it is decoded.
            g_linkIndex->PrefetchOwnIdOf(recordNumber);
        }
    }
    return ReadRecordBytesAt(file, at, limit, raw);
}

RecordEncoding OwnEncoding(const RawRecord& raw, int recordNumber, bool indexed) {
    RecordEncoding code = indexed ? g_linkIndex->EncodingOf(recordNumber) : kEncodingUnknown;
    if (code == kEncodingUnknown) {
        DetectRecordEncoding(raw.bytes, code);
    }
    if (code == kEncodingUnknown) {
        code = g_inputEncoding != kEncodingUnknown ? g_inputEncoding : kEncodingCp1251;
    }
    return code;
}

CardChoice ChooseCardBuilder(TextView record, int asVolume) {
    CardChoice choice;
    const bool analytic = CharAt(record, 8) == u'a';
    if (!analytic) {
        bool member = false;
        if (g_linkIndex != nullptr) {
            // Only the tags of the record's set links are read: no entry is built.
            const LinkIndex& index = *g_linkIndex;
            const std::int64_t own = OwnIdNumberOf(index, record);
            if (own >= 0) {
                index.ForEachEntryFrom(LinkFile::kSet, own, [&](size_t k) {
                    member = index.TagOf(LinkFile::kSet, k) == kSetLinkTag;
                    return !member;
                });
            }
        }
        if (!member) {
            Text setLink;
            int status = kAreaAbsent;
            GetSetLinkField(record, setLink, status);
            if (status == kAreaProduced) {
                Text embedded200;
                GetEmbeddedField(u"200", setLink, embedded200, 1);
                if (!embedded200.empty() && CharAt(embedded200, 1) != u'9' &&
                    !SubfieldText(u"v", embedded200).empty()) {
                    member = true;
                    choice.hasVolumeNumber = 1;
                }
            }
        }
        if (member || asVolume == 1) {
            choice.kind = CardKind::MultiVolume;
            return choice;
        }
        choice.kind = CardKind::Ordinary;
        return choice;
    }
    if (asVolume == 1) {
        choice.kind = CardKind::MultiVolume;
    } else if (GetFieldLength(u"423", record, 1) < 0 &&
               g_analyticDisplayMode == AnalyticDisplayMode::WithCommonTitle) {
        choice.kind = CardKind::AnalyticWithCommonTitle;
    } else {
        choice.kind = CardKind::AnalyticWithoutCommonTitle;
    }
    return choice;
}

void BuildCardOfKind(const CardChoice& choice, TextView record, Text& out, int asVolume,
                     int volumeOrdinal) {
    switch (choice.kind) {
        case CardKind::Ordinary:
            BuildRecordCard(record, out, 0, 0);
            break;
        case CardKind::MultiVolume:
            BuildMultiVolumeCard(record, out, asVolume, choice.hasVolumeNumber, volumeOrdinal);
            break;
        case CardKind::AnalyticWithCommonTitle:
            BuildAnalyticCardWithCommonTitle(record, out, asVolume, volumeOrdinal);
            break;
        case CardKind::AnalyticWithoutCommonTitle:
            BuildAnalyticCardWithoutCommonTitle(record, out, asVolume, volumeOrdinal);
            break;
    }
}

Text FormatErrorListText(TextView report, int recordNumber, TextView identifier, TextView layout,
                         int errorHeader) {
    if (report.empty()) {
        return {};
    }
    if (errorHeader != 1 && g_protocolLayout != 1) {
        return Text(report);
    }
    const Text end = LineEnd();
    Text text = FromAscii(std::to_string(recordNumber)) + u"      Идентификатор ";
    text += identifier;
    text += end + end;
    if (g_protocolLayout == 1) {
        text += layout;
    }
    text += end + u"      ПЕРЕЧЕНЬ ОШИБОК" + end;
    text += report;
    return text;
}

namespace {

void RenderRecordWith(Text& out, sys::InputFile& dataFile, DisplayMode mode, int errorHeader,
                      int countStatistics, int asVolume, int volumeOrdinal, int recordNumber,
                      int& hierarchicalLevel, bool runChecks,
                      const DecodedRecordReader* beforeRendering = nullptr) {
    g_recordEndWithoutFieldEnd = 0;
    if (asVolume != 1) {
        g_recordHasErrors = 0;
    }

    RawRecord raw(RawRecord::ContentHold::kBorrowed);
    bool indexed = false;
    const RecordRead read = ReadRecordHere(dataFile, recordNumber, raw, indexed);
    if (read == RecordRead::kTooLong) {
        // Not held, so nothing of it can be shown but that it is broken.
        Text report;
        ReportTooLongRecord(raw.length, 0, report);
        out = Text(kStructureErrorText) + LineEnd() + report;
        g_recordLength = RecordLengthOf(raw.length);
        g_currentRecord.clear();
        g_recordHasErrors = 1;
        hierarchicalLevel = 0;
        return;
    }
    if (read != RecordRead::kComplete) {
        return;
    }
    g_recordEndWithoutFieldEnd = raw.endWithoutFieldEnd ? 1 : 0;
    g_lineFeedSeen = raw.lineFeedSeen ? 1 : 0;
    g_recordLength = static_cast<int>(raw.length);
    SelectRecordEncoding(OwnEncoding(raw, recordNumber, indexed));

    // The rendering is written into the room of the text it replaces.
    Text text;
    text.swap(out);
    text.clear();
    RenderingRoom room;
    Text report;
    int rawState = kRawStructureSound;
    if (!KnownSound(recordNumber, indexed)) {
        CheckRawRecordStructure(g_linkIndex, raw.bytes, 0, report, recordNumber, 0, 0, rawState);
    }
    if (rawState != kRawStructureSound && rawState != kRawShortField) {
        g_currentRecord.clear();
        text = Text(kStructureErrorText) + LineEnd() + report;
        g_recordHasErrors = 1;
        hierarchicalLevel = 0;
    } else {
        // Every field the card builders and the checks read of the record is looked up in
        // one parse of it.
        const RenderedRecordText rendered(raw, recordNumber, indexed, mode, asVolume, room.room());
        const TextView record = rendered.text();
        if (beforeRendering != nullptr) {
            (*beforeRendering)(raw, record);
        }
        g_recordTypeCode = CharAt(record, 7);
        hierarchicalLevel = HierarchicalLevelOf(record);

        if (asVolume != 1 && runChecks) {
            // The message of a short field is dropped: the checks report the record whole.
            report.clear();
            int checkStatus = 0;
            CheckRecord(g_linkIndex, record, recordNumber, ProfileInForce(), report,
                        countStatistics, 0, checkStatus);
        }
        if (!report.empty()) {
            g_recordHasErrors = 1;
        }

        // The tag's length as the compiler counted it.
        g_collectiveHeadingTag = GetFieldLength(u"740"sv, record, 1) >= 0 ? u"740" : u"710";

        switch (mode) {
            case DisplayMode::Card: {
                Text layout;
                if (asVolume != 1 && g_listOptions[ListOption::CardWithFieldLayout] == 1) {
                    layout = FieldLayoutOf(record);
                }
                // A volume on its set's card always takes the volume card, which reads
                // nothing else of the choice: the set links need not be looked up.
                const CardChoice choice = asVolume == 1 ? CardChoice{CardKind::MultiVolume, 0}
                                                        : ChooseCardBuilder(record, asVolume);
                BuildCardOfKind(choice, record, text, asVolume, volumeOrdinal);
                if (asVolume != 1) {
                    DecorateCard(text, layout, record, recordNumber);
                }
                break;
            }
            case DisplayMode::RusmarcFields:
                if (asVolume != 1) {
                    text = FieldLayoutOf(record);
                }
                break;
            case DisplayMode::ErrorList:
                if (asVolume != 1) {
                    Text layout;
                    if (g_protocolLayout == 1 && !report.empty()) {
                        // The layout text alone: the record check stays the last to fill
                        // the link lists in this mode.
                        try {
                            layout = FormatFieldLayout(record, g_inputEncoding);
                        } catch (const std::bad_alloc&) {
                            sys::NoteMemoryShortage();
                            layout.clear();
                        }
                    }
                    text = FormatErrorListText(report, recordNumber, OwnIdentifierOf(record),
                                               layout, errorHeader);
                }
                break;
            default:
                break;
        }
        // The record shown outlives the room (or the kept copy) it was read from.
        if (g_recordShownRead) {
            g_currentRecord.assign(record);
        }
    }

    RemoveChars(text, kHiddenMarks, text);
    out.swap(text);
}

}  // namespace

void RenderRecord(Text& out, sys::InputFile& dataFile, DisplayMode mode, int errorHeader,
                  int countStatistics, int asVolume, int volumeOrdinal, int recordNumber,
                  int& hierarchicalLevel) {
    RenderRecordWith(out, dataFile, mode, errorHeader, countStatistics, asVolume, volumeOrdinal,
                     recordNumber, hierarchicalLevel, true);
}

void RenderFieldLayoutOf(TextView record, Text& out) {
    out.clear();
    int status = kFieldLayoutDone;
    AppendBuiltFieldLayout(g_linkIndex, record, out, status, g_inputEncoding);
    ShowFieldLayout(out, out);
}

void ShowFieldLayout(TextView layout, Text& out) {
    RemoveChars(layout, kHiddenMarks, out);
}

void RenderRecordWithoutChecks(Text& out, sys::InputFile& dataFile, DisplayMode mode,
                               int recordNumber) {
    int hierarchicalLevel = 0;
    RenderRecordWith(out, dataFile, mode, 0, 0, 0, 0, recordNumber, hierarchicalLevel, false);
}

void RenderRecordWithoutChecks(Text& out, sys::InputFile& dataFile, DisplayMode mode,
                               int recordNumber, const DecodedRecordReader& beforeRendering) {
    int hierarchicalLevel = 0;
    RenderRecordWith(out, dataFile, mode, 0, 0, 0, 0, recordNumber, hierarchicalLevel, false,
                     &beforeRendering);
}

}  // namespace vorlane
