// What the cards keep from one record to the next:
// - the classification numbers of the set record asked for last, with its text (they
//   depend on nothing else), since the card of each of a set's volumes asks for them in
//   turn;
// - the storage of a record shown before, which the next rendering decodes its record
//   into: the decoding writes over it whole, and it keeps its length, since the decoders
//   fill with zeros only what lies beyond the text they write over;
// - the storage of the record's own classification numbers and of one classification
//   line, which every card writes over (nothing is kept in them from one card to the
//   next but their room);
// - the texts card builders write their blocks into before the blocks go into the card
//   (PooledText), kept for their room alone.
// The run owns them (g_cardCaches), the window's as the batch run's; a batch worker,
// forked from the run, works on a copy of its own. Reset() forgets them and gives their
// memory back.
#pragma once

#include <array>
#include <vector>

#include "cardtext/classification.h"
#include "record/record_text.h"

namespace vorlane {

struct CardCaches {
    bool setNumbersKept = false;
    Text setOfNumbers;
    std::array<Text, kCardClassificationLineCount> setNumbers;
    RecordText spareRecord;
    std::array<Text, kCardClassificationLineCount> recordNumbers;
    Text classificationLine;
    std::vector<Text> spareTexts;

    void Reset();
};
extern CardCaches g_cardCaches;

// A text a card builder writes a block into before the block goes into the card: taken
// from the run's card caches for the builder's time and given back, emptied, when it ends,
// so its room serves the next card. A card built while another is (a set's card inside its
// volume's) takes a text of its own.
class PooledText {
  public:
    PooledText();
    ~PooledText();
    PooledText(const PooledText&) = delete;
    PooledText& operator=(const PooledText&) = delete;

    Text& text() { return text_; }

  private:
    Text text_;
};

}  // namespace vorlane
