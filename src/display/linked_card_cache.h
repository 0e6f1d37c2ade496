// The cards of linked records that one batch run has built, kept so that a card shown
// on several cards of the run is built once: a volume's card on every card of its set
// (the sets of a file whose copies repeat their identifiers show every copy's volumes),
// and a set's nested card on every card of its volumes.
//
// The cache belongs to the run that makes it and is in force only while its scope lives
// (the batch output pass); the window never has one and builds every card as it always
// has. A card is handed back only for the same record, asked for in the same way (the
// volume's place among the set's cards, the display mode and the loop of the set card,
// or whether the set's shelf marks are left out), and only while everything its text
// was built from stands as it did: the render state without its buffers
// (RenderState::Inputs: the list options, the analytic display mode, the card width and
// line ends, the encodings in force, the values the read of the record shown left, such
// as the tag of the corporate heading and the error flags, and the running numbers of
// the tracing and subject lists). A hit leaves those and the volume's filed designation
// as building the card did. What only the window reads (the link lists of the record
// shown, the record a volume leaves shown) is not replayed: batch mode renders the next
// record afresh and never reads them.
//
// Memory stays bounded: a volume card is kept only from the second time its record is
// shown (a file of unique identifiers shows each volume once, and keeps nothing) and
// only up to a budget; the nested set cards are a few recent ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cardtext/classification.h"
#include "display/render_record.h"
#include "display/render_state.h"
#include "record/parsed_record.h"
#include "record/record_text.h"
#include "settings/department.h"

namespace vorlane {

// Everything a linked card's text is built from besides its record, and the running
// numbers a card build moves on: the part of the render state without buffers.
using LinkedCardInputs = RenderState::Inputs;

// The part of a volume's card that its set's card and its own card share: its
// designation, its heading, and its body paragraph from the title to the notes, wrapped
// (empty unless the record gives one of the areas that mark a body).
struct VolumeCardBody {
    Text designation;
    Text heading;
    Text wrappedBody;
    bool marked = false;
};

// What a volume's card leaves besides its text.
struct VolumeCardEffects {
    LinkedCardInputs after;         // the running numbers and flags as the build left them
    bool filedDesignation = false;  // the card filed its designation at its place
    int filedNumber = 0;
    std::vector<int> filedNumbers;
};

class LinkedCardCache {
  public:
    // Bytes of volume card text (and their designations) kept at most.
    static constexpr size_t kVolumeBudgetBytes = size_t{16} << 20;
    // Nested set cards kept, the most recently used ones.
    static constexpr size_t kNestedCardSlots = 64;

    struct VolumeKey {
        int recordNumber = 0;
        int ordinal = 0;
        DisplayMode mode = DisplayMode::None;
        bool keepsVolumeRecordAndErrorFlags = false;
        bool clearsFiledNumberOfEachVolume = false;
        bool operator==(const VolumeKey&) const = default;
    };
    struct NestedKey {
        int setRecordNumber = 0;
        int omitShelfMarks = 0;
        DisplayMode mode = DisplayMode::None;
        bool operator==(const NestedKey&) const = default;
    };

    // The volume card built under the inputs in force now: its text into text, and its
    // effects as kept here (until the next card is kept), or null when it has to be built.
    const VolumeCardEffects* FindVolume(const VolumeKey& key, const LinkedCardInputs& before,
                                        Text& text);
    // A volume card just built under before; kept from the second time its record is
    // shown and while the budget allows.
    void KeepVolume(const VolumeKey& key, const LinkedCardInputs& before, const Text& text,
                    const VolumeCardEffects& effects);
    // Whether a card of the record was shown before: until then FindVolume finds none of
    // its cards and KeepVolume only notes the card shown (NoteVolumeShown), so a caller
    // need not take the inputs for either.
    bool VolumeShownBefore(int recordNumber) const {
        return recordNumber > 0 && static_cast<size_t>(recordNumber) < volumeShown_.size() &&
               volumeShown_[static_cast<size_t>(recordNumber)];
    }
    void NoteVolumeShown(int recordNumber);

    // The nested set card built under before, read where it is kept (until the next
    // KeepNested), with what building it left into after; or null when it has to be built.
    const Text* FindNested(const NestedKey& key, const LinkedCardInputs& before,
                           LinkedCardInputs& after);
    // The same for the inputs in force now, told without copying them: what building the
    // card left is put in force.
    const Text* FindNestedInForce(const NestedKey& key);
    // A nested set card just built under before, handed over: gives it back where it is
    // kept. When every slot is taken, the least recently used one is written over.
    const Text& KeepNested(const NestedKey& key, const LinkedCardInputs& before, Text text,
                           const LinkedCardInputs& after);

    // A record of the run's file as decoded by an encoding, with its parse, which looks
    // into the text kept here: both stay as they are while anyone holds them. A volume's
    // card keeps with it the part that its set's card and its own card share, with the
    // inputs it was built under (when hasBody); a card reads it where it is kept while it
    // holds the record, and counts itself in bodyReaders, as no body read is built again
    // in its place. Built again, a body is written over in the room of the last. The
    // record's own classification numbers (when hasNumbers) depend on its text alone:
    // worked out once, for its own card and its set's.
    struct KeptVolumeBody {
        LinkedCardInputs inputs;
        VolumeCardBody body;
        bool hasBody = false;
        int bodyReaders = 0;
        bool hasNumbers = false;
        std::array<Text, kCardClassificationLineCount> numbers;
    };
    struct DecodedRecord {
        int recordNumber = 0;
        RecordEncoding encoding = kEncodingUnknown;
        RecordText text;
        ParsedRecord parsed;
        mutable KeptVolumeBody volumeBody;
        mutable int holds = 0;  // the DecodedHolds on it
    };
    // A hold on a kept record: while any is held, the record stays as it is, and its slot,
    // when another record is kept there, takes a new one. Counted without atomic
    // operations (a shared_ptr's count locks the bus at every record a card reads): the
    // cache and its holds belong to the one thread of the run that made them, and no hold
    // outlives its cache.
    class DecodedHold {
      public:
        DecodedHold() = default;
        explicit DecodedHold(const DecodedRecord* record) : record_(record) {
            if (record_ != nullptr) {
                ++record_->holds;
            }
        }
        DecodedHold(const DecodedHold& other) : DecodedHold(other.record_) {}
        DecodedHold(DecodedHold&& other) noexcept
            : record_(std::exchange(other.record_, nullptr)) {}
        DecodedHold& operator=(DecodedHold other) noexcept {
            std::swap(record_, other.record_);
            return *this;
        }
        ~DecodedHold() {
            if (record_ != nullptr) {
                --record_->holds;
            }
        }

        const DecodedRecord* get() const { return record_; }
        const DecodedRecord* operator->() const { return record_; }
        const DecodedRecord& operator*() const { return *record_; }
        friend bool operator==(const DecodedHold& left, const DecodedHold& right) {
            return left.record_ == right.record_;
        }
        friend bool operator==(const DecodedHold& hold, std::nullptr_t) {
            return hold.record_ == nullptr;
        }

      private:
        const DecodedRecord* record_ = nullptr;
    };
    // Records decoded for one card that another card of the run reads again, the most
    // recent ones: a set's volumes, rendered on the set's card and then each as its own
    // record, and a set, read by the card of each of its volumes. A longer record is not
    // kept.
    static constexpr size_t kDecodedRecordSlots = 32;
    static constexpr size_t kLongestDecodedRecord = 32768;

    // The kept record whose text is this one (the same characters at the same address),
    // or nullptr.
    const DecodedRecord* DecodedOf(TextView text) const;
    // The record of that number decoded by that encoding, when it is kept; nullptr else.
    DecodedHold FindDecoded(int recordNumber, RecordEncoding encoding) const;
    // Keeps a copy of a record just decoded, in place of the oldest one kept when the slots
    // are full, and hands it back (nullptr for a record too long to keep). Its parse takes
    // over parsed, a parse of text, or when that is null is made anew.
    DecodedHold KeepDecoded(int recordNumber, RecordEncoding encoding, TextView text,
                            const ParsedRecord* parsed);
    // Room for the parse of a record read to be kept, which KeepDecoded then takes over:
    // its tables keep their size from record to record.
    ParsedRecord& ParseRoom() { return parseRoom_; }

    size_t volumeCardsKept() const { return volumes_.size(); }
    size_t nestedCardsKept() const { return nested_.size(); }
    // The cards handed back so far.
    size_t volumeCardsFound() const { return volumesFound_; }
    size_t nestedCardsFound() const { return nestedFound_; }

  private:
    struct KeyHash {
        size_t operator()(const VolumeKey& key) const;
    };
    struct VolumeEntry {
        LinkedCardInputs before;
        Text text;
        VolumeCardEffects effects;
    };
    struct NestedEntry {
        LinkedCardInputs before;
        Text text;
        LinkedCardInputs after;
    };
    // A kept record's number and where its text is, read without reading the record.
    struct DecodedSlot {
        int recordNumber = 0;
        const char16_t* textData = nullptr;
        size_t textSize = 0;
    };

    // The slot of the nested card of key built under before (under the inputs in force
    // when null), counted as used; nested_.size() when none is kept.
    size_t FoundNestedSlot(const NestedKey& key, const LinkedCardInputs* before);
    // Moves the count of nested slots of that set by by.
    void CountNestedSlot(int setRecordNumber, int by);
    // The slot of a kept record, or kDecodedRecordSlots.
    size_t DecodedSlotOf(int recordNumber) const;

    std::unordered_map<VolumeKey, VolumeEntry, KeyHash> volumes_;
    std::vector<bool> volumeShown_;  // by record number: shown once already
    size_t volumeBytes_ = 0;
    // The nested set cards by slot: their keys side by side, and when each was used last
    // (the least recently used one is written over first). By set record number, how many
    // slots hold a card of that set: most sets asked for have none, and are told so by one
    // look.
    std::vector<NestedKey> nestedKeys_;
    std::vector<uint64_t> nestedUsed_;
    std::vector<NestedEntry> nested_;
    uint64_t nestedUses_ = 0;
    std::vector<uint8_t> nestedSlotsOfSet_;
    size_t lastNestedSlot_ = 0;  // the slot found or kept last, looked at first
    size_t volumesFound_ = 0;
    size_t nestedFound_ = 0;
    // The decoded records, in slots used in turn; a slot's record is read into again when
    // no one else holds it, so that its parse's tables keep their size.
    std::vector<std::unique_ptr<DecodedRecord>> decoded_;
    // Records whose slot took another while they were held, let go once no hold is left.
    std::vector<std::unique_ptr<DecodedRecord>> heldOut_;
    std::vector<DecodedSlot> decodedSlots_;  // by slot, beside decoded_
    size_t nextDecodedSlot_ = 0;
    std::vector<uint8_t> decodedSlotOf_;  // by record number: its slot + 1, or 0
    mutable size_t lastDecodedSlot_ = 0;  // the slot found or kept last, looked at first
    ParsedRecord parseRoom_;
};

// The cache of the batch pass in progress, or null.
LinkedCardCache* ActiveLinkedCardCache();

// Puts a run's cache in force for as long as it lives; the one before comes back. The
// pass it lives for reads the user's department once, at its start.
class LinkedCardCacheScope {
  public:
    explicit LinkedCardCacheScope(LinkedCardCache& cache);
    ~LinkedCardCacheScope();
    LinkedCardCacheScope(const LinkedCardCacheScope&) = delete;
    LinkedCardCacheScope& operator=(const LinkedCardCacheScope&) = delete;

  private:
    LinkedCardCache* saved_;
    DepartmentHeldScope department_;
};

}  // namespace vorlane
