#include "display/card_caches.h"

namespace vorlane {

// Made before any code runs: nothing of it waits on another file's start-up.
constinit CardCaches g_cardCaches;

void CardCaches::Reset() {
    setNumbersKept = false;
    Text().swap(setOfNumbers);
    setNumbers = {};
    RecordText().swap(spareRecord);
}

}  // namespace vorlane
