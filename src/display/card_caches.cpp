#include "display/card_caches.h"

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

}  // namespace vorlane
