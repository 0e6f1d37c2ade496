// What the cards keep from one record to the next:
// - the classification numbers of the set record asked for last, with its text (they
//   depend on nothing else), since the card of each of a set's volumes asks for them in
//   turn;
// - the rooms the renderings decode their records into, one for a record shown by itself
//   and one for a volume rendered inside its set's card (recordRoomsTaken are in use):
//   a room only grows, so a decoding never first fills with zeros what it writes over;
// - the storage of the record's own classification numbers and of one classification
//   line, which every card writes over (nothing is kept in them from one card to the
//   next but their room);
// - the texts card builders write their blocks into before the blocks go into the card
//   (PooledText), and those a set's volume cards are rendered into, kept for their room
//   alone.
// The run owns them (g_cardCaches), the window's as the batch run's; a batch worker,
// forked from the run, works on a copy of its own. Reset() forgets them and gives their
// memory back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cardtext/classification.h"
#include "record/record_decoding.h"
#include "record/record_text.h"

namespace vorlane {

class LinkIndex;

struct CardCaches {
    bool setNumbersKept = false;
    Text setOfNumbers;
    std::array<Text, kCardClassificationLineCount> setNumbers;
    static constexpr size_t kRecordRooms = 2;
    std::array<DecodingRoom, kRecordRooms> recordRooms;
    size_t recordRoomsTaken = 0;
    std::array<Text, kCardClassificationLineCount> recordNumbers;
    Text classificationLine;
    // The texts of PooledText: the first pooledTextsTaken are taken, the rest spare. As
    // many as a volume's card and the set's card inside it take at once, and some more.
    static constexpr size_t kPooledTexts = 16;
    std::array<Text, kPooledTexts> pooledTexts;
    size_t pooledTextsTaken = 0;
    // The texts a set's volume cards are rendered into while the set's card is put
    // together (volumeCardsTaken while one is).
    std::vector<Text> volumeCards;
    bool volumeCardsTaken = false;

    void Reset();
};
extern CardCaches g_cardCaches;

// A text a card builder writes a block into before the block goes into the card: taken
// from the run's card caches for the builder's time and given back, emptied, when it ends,
// so its room serves the next card. A card built while another is (a set's card inside its
// volume's) takes a text of its own. PooledTexts live in the builders' frames, so they are
// given back in the reverse order of their taking: the pool is a stack of texts.
class PooledText {
  public:
    PooledText();
    ~PooledText();
    PooledText(const PooledText&) = delete;
    PooledText& operator=(const PooledText&) = delete;

    Text& text() { return *text_; }

  private:
    Text* text_;
    Text own_;  // when every text of the pool is taken
};

// Inline: a card takes and gives back several of them.
inline PooledText::PooledText() {
    CardCaches& caches = g_cardCaches;
    text_ = caches.pooledTextsTaken < caches.pooledTexts.size()
                ? &caches.pooledTexts[caches.pooledTextsTaken++]
                : &own_;
}

inline PooledText::~PooledText() {
    if (text_ != &own_) {
        // The last text taken: builders give theirs back in the reverse order of taking.
        text_->clear();
        --g_cardCaches.pooledTextsTaken;
    }
}

// The number the link index knows a rendering's record's own identifier by (-1 for one it
// has never met), looked up once for the rendering: its choice of card, the set of a
// volume and the volumes of a set each ask for it. While the scope lives, record is the
// text the rendering reads and stays as it is; Rebind names a copy of the same text that
// the rendering reads from then on. A scope made inside another (a volume rendered on its
// set's card) stands for its own record until it ends.
class OwnIdLookupScope {
  public:
    explicit OwnIdLookupScope(TextView record);
    ~OwnIdLookupScope();
    OwnIdLookupScope(const OwnIdLookupScope&) = delete;
    OwnIdLookupScope& operator=(const OwnIdLookupScope&) = delete;

    void Rebind(TextView sameRecord) { record_ = sameRecord; }

  private:
    friend std::int64_t OwnIdNumberOf(const LinkIndex& index, TextView record);

    TextView record_;
    const LinkIndex* index_ = nullptr;  // the index number_ was looked up in, or none yet
    std::int64_t number_ = -1;
    OwnIdLookupScope* saved_;
};

// index.IdOf(OwnIdentifierOf(record)): looked up in the index once while the innermost
// OwnIdLookupScope stands for this very text (the same characters at the same place),
// else each time.
std::int64_t OwnIdNumberOf(const LinkIndex& index, TextView record);

}  // namespace vorlane
