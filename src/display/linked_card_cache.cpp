#include "display/linked_card_cache.h"

#include <functional>

namespace vorlane {

namespace {

LinkedCardCache* g_activeCache = nullptr;

size_t TextBytes(const Text& text) {
    return text.size() * sizeof(char16_t);
}

}  // namespace

size_t LinkedCardCache::KeyHash::operator()(const VolumeKey& key) const {
    size_t hash = std::hash<int>()(key.recordNumber);
    hash = hash * 31 + std::hash<int>()(key.ordinal);
    hash = hash * 31 + static_cast<size_t>(key.mode);
    return hash * 4 + (key.keepsVolumeRecordAndErrorFlags ? 2 : 0) +
           (key.clearsFiledNumberOfEachVolume ? 1 : 0);
}

const VolumeCardEffects* LinkedCardCache::FindVolume(const VolumeKey& key,
                                                     const LinkedCardInputs& before, Text& text) {
    const auto found = volumes_.find(key);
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
    const size_t number = static_cast<size_t>(key.recordNumber);
    if (volumeShown_.size() <= number) {
        volumeShown_.resize(number + 1, false);
    }
    if (!volumeShown_[number]) {
        volumeShown_[number] = true;
        return;
    }
    const size_t bytes = TextBytes(text) + effects.filedNumbers.size() * sizeof(int);
    if (volumeBytes_ + bytes > kVolumeBudgetBytes) {
        return;
    }
    const auto [at, added] = volumes_.insert_or_assign(key, VolumeEntry{before, text, effects});
    if (added) {
        volumeBytes_ += bytes;
    }
}

const Text* LinkedCardCache::FindNested(const NestedKey& key, const LinkedCardInputs& before,
                                        LinkedCardInputs& after) {
    for (auto entry = nested_.begin(); entry != nested_.end(); ++entry) {
        if (entry->key == key && entry->before == before) {
            nested_.splice(nested_.begin(), nested_, entry);
            after = nested_.front().after;
            ++nestedFound_;
            return &nested_.front().text;
        }
    }
    return nullptr;
}

const Text& LinkedCardCache::KeepNested(const NestedKey& key, const LinkedCardInputs& before,
                                        Text text, const LinkedCardInputs& after) {
    if (nested_.size() < kNestedCardSlots) {
        nested_.push_front(NestedEntry{key, before, std::move(text), after});
        return nested_.front().text;
    }
    // The least recently used slot goes first and is written over whole.
    nested_.splice(nested_.begin(), nested_, std::prev(nested_.end()));
    NestedEntry& slot = nested_.front();
    slot.key = key;
    slot.before = before;
    slot.text = std::move(text);
    slot.after = after;
    return slot.text;
}

const LinkedCardCache::DecodedRecord* LinkedCardCache::DecodedOf(TextView text) const {
    for (const auto& record : decoded_) {
        if (record->text.data() == text.data() && record->text.size() == text.size()) {
            return record.get();
        }
    }
    return nullptr;
}

std::shared_ptr<const LinkedCardCache::DecodedRecord> LinkedCardCache::FindDecoded(
    int recordNumber, RecordEncoding encoding) const {
    const auto found = decodedSlots_.find(recordNumber);
    if (found == decodedSlots_.end() || decoded_[found->second]->encoding != encoding) {
        return nullptr;
    }
    return decoded_[found->second];
}

std::shared_ptr<const LinkedCardCache::DecodedRecord> LinkedCardCache::KeepDecoded(
    int recordNumber, RecordEncoding encoding, TextView text, const ParsedRecord* parsed) {
    if (text.size() > kLongestDecodedRecord) {
        return nullptr;
    }
    size_t slot = nextDecodedSlot_;
    if (const auto kept = decodedSlots_.find(recordNumber); kept != decodedSlots_.end()) {
        slot = kept->second;
    } else {
        nextDecodedSlot_ = (nextDecodedSlot_ + 1) % kDecodedRecordSlots;
        if (slot == decoded_.size()) {
            decoded_.push_back(nullptr);
        }
        // The record the slot held hands its entry over to the new one.
        auto entry = decoded_[slot] != nullptr ? decodedSlots_.extract(decoded_[slot]->recordNumber)
                                               : decltype(decodedSlots_)::node_type();
        if (entry.empty()) {
            decodedSlots_[recordNumber] = slot;
        } else {
            entry.key() = recordNumber;
            entry.mapped() = slot;
            decodedSlots_.insert(std::move(entry));
        }
    }
    std::shared_ptr<DecodedRecord>& record = decoded_[slot];
    if (record == nullptr || record.use_count() > 1) {
        record = std::make_shared<DecodedRecord>();
    }
    record->recordNumber = recordNumber;
    record->encoding = encoding;
    record->volumeBody.reset();
    record->text.assign(text);
    record->parsed.Parse(record->text, {.copyOf = parsed});
    return record;
}

LinkedCardCache* ActiveLinkedCardCache() {
    return g_activeCache;
}

LinkedCardCacheScope::LinkedCardCacheScope(LinkedCardCache& cache) : saved_(g_activeCache) {
    g_activeCache = &cache;
}

LinkedCardCacheScope::~LinkedCardCacheScope() {
    g_activeCache = saved_;
}

}  // namespace vorlane
