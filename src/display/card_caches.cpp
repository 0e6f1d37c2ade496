#include "display/card_caches.h"

#include <new>
#include <utility>

namespace vorlane {

// Made at start-up, before main; no start-up code of another file reads it. (Not
// constinit: clang cannot make the strings of libstdc++ 12 in a constant expression.)
CardCaches g_cardCaches;

void CardCaches::Reset() {
    setNumbersKept = false;
    Text().swap(setOfNumbers);
    setNumbers = {};
    RecordText().swap(spareRecord);
    recordNumbers = {};
    Text().swap(classificationLine);
    std::vector<Text>().swap(spareTexts);
}

PooledText::PooledText() {
    std::vector<Text>& spare = g_cardCaches.spareTexts;
    if (!spare.empty()) {
        text_.swap(spare.back());
        spare.pop_back();
    }
}

PooledText::~PooledText() {
    text_.clear();
    try {
        g_cardCaches.spareTexts.push_back(std::move(text_));
    } catch (const std::bad_alloc&) {
        // Out of memory the text is let go: the next card takes a fresh one.
    }
}

}  // namespace vorlane
