#include "display/card_caches.h"

#include "record/link_index.h"

namespace vorlane {

// Made at start-up, before main; no start-up code of another file reads it. (Not
// constinit: clang cannot make the strings of libstdc++ 12 in a constant expression.)
CardCaches g_cardCaches;

void CardCaches::Reset() {
    setNumbersKept = false;
    Text().swap(setOfNumbers);
    setNumbers = {};
    // Rooms still taken stay with their renderings.
    for (size_t k = recordRoomsTaken; k < recordRooms.size(); ++k) {
        recordRooms[k] = DecodingRoom();
    }
    recordNumbers = {};
    Text().swap(classificationLine);
    // Texts still taken stay with their builders.
    for (size_t k = pooledTextsTaken; k < pooledTexts.size(); ++k) {
        Text().swap(pooledTexts[k]);
    }
    if (!volumeCardsTaken) {
        std::vector<Text>().swap(volumeCards);
    }
}

namespace {

OwnIdLookupScope* g_ownIdLookup = nullptr;

}  // namespace

OwnIdLookupScope::OwnIdLookupScope(TextView record) : record_(record), saved_(g_ownIdLookup) {
    g_ownIdLookup = this;
}

OwnIdLookupScope::~OwnIdLookupScope() {
    g_ownIdLookup = saved_;
}

std::int64_t OwnIdNumberOf(const LinkIndex& index, TextView record) {
    OwnIdLookupScope* lookup = g_ownIdLookup;
    if (lookup == nullptr || record.data() != lookup->record_.data() ||
        record.size() != lookup->record_.size()) {
        return index.IdOf(OwnIdentifierOf(record));
    }
    if (lookup->index_ != &index) {
        lookup->number_ = index.IdOf(OwnIdentifierOf(record));
        lookup->index_ = &index;
    }
    return lookup->number_;
}

}  // namespace vorlane
