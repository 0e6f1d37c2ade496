/*
 * Keeps the results of rendering linked records so that a later request can reuse them: volume
 * cards, nested cards and decoded records, each in a store with its own limit. A card is reused
 * only when its key matches and the inputs recorded before it was rendered match too, and what the
 * rendering changed is kept beside the text for the caller to apply. Volume cards stop being added
 * at a byte budget, nested cards replace the least recently used one, and decoded records take
 * slots in turn. Rendering code reaches the current cache through a pointer that a scope object
 * sets and restores.
 */
#include "display/linked_card_cache.h"

#include <algorithm>
#include <functional>

namespace vorlane {

namespace {

// Null while no LinkedCardCacheScope is alive, so users of ActiveLinkedCardCache have to allow for
// having no cache.
LinkedCardCache* g_activeCache = nullptr;

size_t TextBytes(const Text& text) {
    return text.size() * sizeof(char16_t);
}

}  // namespace

size_t LinkedCardCache::KeyHash::operator()(const VolumeKey& key) const {
    size_t hash = std::hash<int>()(key.recordNumber);
    hash = hash * 31 + std::hash<int>()(key.ordinal);
    hash = hash * 31 + static_cast<size_t>(key.mode);
    // Multiplying by 4 frees the two lowest bits for the two flags, so keys differing only in
    // these get different hashes: both set adds 3, the second alone adds 1.
    return hash * 4 + (key.keepsVolumeRecordAndErrorFlags ? 2 : 0) +
           (key.clearsFiledNumberOfEachVolume ? 1 : 0);
}

const VolumeCardEffects* LinkedCardCache::FindVolume(const VolumeKey& key,
                                                     const LinkedCardInputs& before, Text& text) {
    const auto found = volumes_.find(key);
    // The same key with other inputs counts as a miss, and text is then left as it was.
    if (found == volumes_.end() || !(found->second.before == before)) {
        return nullptr;
    }
    text = found->second.text;
    ++volumesFound_;
    return &found->second.effects;
}

void LinkedCardCache::KeepVolume(const VolumeKey& key, const LinkedCardInputs& before,
                                 const Text& text, const VolumeCardEffects& effects) {
    if (key.recordNumber <= 0) {
        return;
    }
    // The first showing of a record only marks its number; a card is stored from the second on, so
    // volumes shown once use no budget. The mark goes by record number alone: after record 12 was
    // shown with one ordinal, its card with another ordinal is kept at once.
    if (!VolumeShownBefore(key.recordNumber)) {
        NoteVolumeShown(key.recordNumber);
        return;
    }
    const size_t bytes = TextBytes(text) + effects.filedNumbers.size() * sizeof(int);
    // Nothing is evicted here: a card that would pass the budget is not kept, and a smaller one
    // may still fit later.
    if (volumeBytes_ + bytes > kVolumeBudgetBytes) {
        return;
    }
    const auto [at, added] = volumes_.insert_or_assign(key, VolumeEntry{before, text, effects});
    if (added) {
        volumeBytes_ += bytes;
    }
}

void LinkedCardCache::NoteVolumeShown(int recordNumber) {
    if (recordNumber <= 0) {
        return;
    }
    const size_t number = static_cast<size_t>(recordNumber);
    if (volumeShown_.size() <= number) {
        volumeShown_.resize(number + 1, false);
    }
    volumeShown_[number] = true;
}

// Returns the matching slot, or nested_.size() when there is none. Without before, an entry's
// inputs are compared with those now in force. A hit also renews the slot's use stamp, which
// decides what KeepNested overwrites.
size_t LinkedCardCache::FoundNestedSlot(const NestedKey& key, const LinkedCardInputs* before) {
    // A set with no cached card is a miss without a search. Negative set numbers are not counted,
    // so for them the slots have to be searched.
    if (key.setRecordNumber >= 0 &&
        (static_cast<size_t>(key.setRecordNumber) >= nestedSlotsOfSet_.size() ||
         nestedSlotsOfSet_[static_cast<size_t>(key.setRecordNumber)] == 0)) {
        return nested_.size();
    }
    // The card used last is the one most often asked for again (a set's volumes follow
    // each other): it is looked at first.
    const auto found = [&](size_t slot) {
        return nestedKeys_[slot] == key && (before != nullptr ? nested_[slot].before == *before
                                                              : nested_[slot].before.AreInForce());
    };
    size_t slot = lastNestedSlot_;
    if (slot >= nestedKeys_.size() || !found(slot)) {
        slot = 0;
        while (slot < nestedKeys_.size() && !found(slot)) {
            ++slot;
        }
        if (slot == nestedKeys_.size()) {
            return nested_.size();
        }
    }
    lastNestedSlot_ = slot;
    nestedUsed_[slot] = ++nestedUses_;
    ++nestedFound_;
    return slot;
}

const Text* LinkedCardCache::FindNested(const NestedKey& key, const LinkedCardInputs& before,
                                        LinkedCardInputs& after) {
    // The caller gets the inputs as they stood after rendering but has to apply them itself; on a
    // miss, after is untouched.
    const size_t slot = FoundNestedSlot(key, &before);
    if (slot == nested_.size()) {
        return nullptr;
    }
    after = nested_[slot].after;
    return &nested_[slot].text;
}

const Text* LinkedCardCache::FindNestedInForce(const NestedKey& key) {
    const size_t slot = FoundNestedSlot(key, nullptr);
    if (slot == nested_.size()) {
        return nullptr;
    }
    // Leaves the inputs as rendering the card would have left them, so what is rendered next sees
    // the same state.
    nested_[slot].after.PutInForce();
    return &nested_[slot].text;
}

void LinkedCardCache::CountNestedSlot(int setRecordNumber, int by) {
    if (setRecordNumber < 0) {
        return;
    }
    const size_t number = static_cast<size_t>(setRecordNumber);
    if (nestedSlotsOfSet_.size() <= number) {
        nestedSlotsOfSet_.resize(number + 1, 0);
    }
    // The count is held in a byte and can reach the number of slots, so kNestedCardSlots must not
    // exceed 255.
    nestedSlotsOfSet_[number] = static_cast<uint8_t>(nestedSlotsOfSet_[number] + by);
}

const Text& LinkedCardCache::KeepNested(const NestedKey& key, const LinkedCardInputs& before,
                                        Text text, const LinkedCardInputs& after) {
    if (nested_.size() < kNestedCardSlots) {
        // Reserving all slots at once keeps push_back from moving the entries, so texts already
        // handed out by pointer or reference stay in place until their slot is overwritten.
        if (nested_.empty()) {
            nestedKeys_.reserve(kNestedCardSlots);
            nestedUsed_.reserve(kNestedCardSlots);
            nested_.reserve(kNestedCardSlots);
        }
        CountNestedSlot(key.setRecordNumber, 1);
        nested_.push_back(NestedEntry{before, std::move(text), after});
        nestedKeys_.push_back(key);
        nestedUsed_.push_back(++nestedUses_);
        lastNestedSlot_ = nested_.size() - 1;
        return nested_.back().text;
    }
    // The least recently used slot goes first and is written over whole.
    const size_t slot = static_cast<size_t>(
        std::min_element(nestedUsed_.begin(), nestedUsed_.end()) - nestedUsed_.begin());
    CountNestedSlot(key.setRecordNumber, 1);
    NestedEntry& entry = nested_[slot];
    entry.before = before;
    entry.text = std::move(text);
    entry.after = after;
    CountNestedSlot(nestedKeys_[slot].setRecordNumber, -1);
    nestedKeys_[slot] = key;
    nestedUsed_[slot] = ++nestedUses_;
    lastNestedSlot_ = slot;
    return entry.text;
}

// Recognises a record by the address and length of its text, not by content: a copy of the same
// text is not found, nor is a record moved to heldOut_.
const LinkedCardCache::DecodedRecord* LinkedCardCache::DecodedOf(TextView text) const {
    const auto holds = [&](size_t slot) {
        return decodedSlots_[slot].textData != nullptr &&
               decodedSlots_[slot].textData == text.data() &&
               decodedSlots_[slot].textSize == text.size();
    };
    // Mostly the record just found or kept, which is being rendered.
    if (lastDecodedSlot_ < decodedSlots_.size() && holds(lastDecodedSlot_)) {
        return decoded_[lastDecodedSlot_].get();
    }
    for (size_t slot = 0; slot < decodedSlots_.size(); ++slot) {
        if (holds(slot)) {
            return decoded_[slot].get();
        }
    }
    return nullptr;
}

size_t LinkedCardCache::DecodedSlotOf(int recordNumber) const {
    if (recordNumber < 0 || static_cast<size_t>(recordNumber) >= decodedSlotOf_.size()) {
        return kDecodedRecordSlots;
    }
    // Slot numbers are stored plus one, so 0 can mean none: a stored 1 is slot 0.
    const size_t slot = decodedSlotOf_[static_cast<size_t>(recordNumber)];
    return slot == 0 ? kDecodedRecordSlots : slot - 1;
}

LinkedCardCache::DecodedHold LinkedCardCache::FindDecoded(int recordNumber,
                                                          RecordEncoding encoding) const {
    const size_t slot = DecodedSlotOf(recordNumber);
    if (slot == kDecodedRecordSlots || decoded_[slot]->encoding != encoding) {
        return DecodedHold();
    }
    lastDecodedSlot_ = slot;
    return DecodedHold(decoded_[slot].get());
}

LinkedCardCache::DecodedHold LinkedCardCache::KeepDecoded(int recordNumber, RecordEncoding encoding,
                                                          TextView text,
                                                          const ParsedRecord* parsed) {
    if (text.size() > kLongestDecodedRecord || recordNumber < 0) {
        return DecodedHold();
    }
    // Records set aside while in use are freed here, once their holds are down to zero.
    if (!heldOut_.empty()) {
        std::erase_if(heldOut_, [](const std::unique_ptr<DecodedRecord>& record) {
            return record->holds == 0;
        });
    }
    // A record that already has a slot, perhaps in another encoding, is rewritten there and the
    // turn does not advance.
    size_t slot = DecodedSlotOf(recordNumber);
    if (slot == kDecodedRecordSlots) {
        // Not kept yet: the slot next in turn takes it, in place of the record it held.
        slot = nextDecodedSlot_;
        if (slot == decoded_.size()) {
            decoded_.push_back(nullptr);
            decodedSlots_.emplace_back();
        }
        nextDecodedSlot_ = (nextDecodedSlot_ + 1) % kDecodedRecordSlots;
    }
    // Until the record is in place, the slot names none.
    if (decodedSlots_[slot].textData != nullptr) {
        // Both lookups forget the old record before its text changes, so neither can reach a
        // half-written one.
        decodedSlotOf_[static_cast<size_t>(decodedSlots_[slot].recordNumber)] = 0;
        decodedSlots_[slot] = DecodedSlot{};
    }
    std::unique_ptr<DecodedRecord>& record = decoded_[slot];
    // A record still held is moved aside whole, keeping its address valid for its holders; an
    // unheld one is reused.
    if (record != nullptr && record->holds > 0) {
        heldOut_.push_back(std::move(record));
    }
    if (record == nullptr) {
        record = std::make_unique<DecodedRecord>();
    }
    record->recordNumber = recordNumber;
    record->encoding = encoding;
    // Not read by any card: the record was held by none.
    record->volumeBody.hasBody = false;
    record->volumeBody.hasNumbers = false;
    record->text.assign(text);
    // Parsed over the record's own copy of the text, which therefore has to be assigned first.
    record->parsed.Parse(record->text, {.copyOf = parsed});
    const size_t number = static_cast<size_t>(recordNumber);
    if (decodedSlotOf_.size() <= number) {
        decodedSlotOf_.resize(number + 1, 0);
    }
    // Slot plus one must fit a byte, which limits kDecodedRecordSlots to 255.
    decodedSlotOf_[number] = static_cast<uint8_t>(slot + 1);
    decodedSlots_[slot] = DecodedSlot{recordNumber, record->text.data(), record->text.size()};
    lastDecodedSlot_ = slot;
    return DecodedHold(record.get());
}

LinkedCardCache* ActiveLinkedCardCache() {
    return g_activeCache;
}

// Scopes may nest: each puts back the cache active before it, so they must end in reverse order,
// and the cache must outlive its scope.
LinkedCardCacheScope::LinkedCardCacheScope(LinkedCardCache& cache) : saved_(g_activeCache) {
    g_activeCache = &cache;
}

LinkedCardCacheScope::~LinkedCardCacheScope() {
    g_activeCache = saved_;
}

}  // namespace vorlane
