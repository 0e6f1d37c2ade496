// One snapshot of what a render of one record reads and writes: the record shown, its
// length and the input position, the encodings it is read by, the holdings flag of its
// check, the order of a set's volume cards, the running numbers it moves on, and the
// settings and lines its card is built with. Each layer keeps its own struct in force
// (g_shown, g_encodings, g_volumeOrder, g_cardLayout.numbering, g_cardLines, ...); the
// snapshot holds each of them whole, so that a value added to one of them is saved
// wherever a render's state is, at once.
//
// What renders other records than the one shown (an export, the volumes of a set's
// card, a pass over every record) keeps the state of the record shown in one
// RenderStateScope, which gives back what a render writes; the batch run's cache of
// linked cards tells its cards apart by the part of the state without buffers
// (RenderState::Inputs) and puts that part back when it hands a card back.
//
// Not in it: what a render only reads and the view or the run sets (the display mode,
// the number of the record shown, the loaded file and its link index, the settings of
// the checks), the counters of a counting pass, and the layout values that the printed
// cards leave for their pagination.
#pragma once

#include <cstdint>
#include <utility>

#include "cardtext/card_layout_globals.h"
#include "checks/check_report.h"
#include "display/record_card.h"
#include "record/input_session.h"
#include "record/record_encoding.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "record/text_lines.h"
#include "settings/settings.h"

namespace vorlane {

// How a RenderStateScope treats the render inside it.
struct RenderScopeOptions {
    // The record shown but its values (its text and link lists) is set aside for the
    // render, not copied: the render is given it empty, and it comes back when the render
    // is done. For a render that writes what it reads of them first (a volume of a set's
    // card: the set's lists grow with its cards).
    bool setsRecordShownAside = false;
    // The record text and its error flags (g_recordHasErrors, g_lineFeedSeen,
    // g_recordEndWithoutFieldEnd) stay as the render left them: the view's set card
    // leaves those of its last volume (VolumeCardsLoop::keepsVolumeRecordAndErrorFlags).
    // The text shown before is then not copied.
    bool keepsVolumeRecordAndErrorFlags = false;
    // The volume order stays as the render left it: a volume's card files its designation
    // at its place among its set's cards, which the set's card then sorts by. It is then
    // not copied.
    bool keepsVolumeOrder = false;
};

struct RenderState {
    // What a render writes and a RenderStateScope gives back: the record read and what
    // reading, checking and rendering it leave.
    struct Written {
        ShownRecord shown;               // g_shown: g_currentRecord, the link lists, ...
        int recordLength = 0;            // g_recordLength
        std::int64_t inputPosition = 0;  // the position of g_inputFile
        Encodings encodings;             // g_encodings: g_inputEncoding, ...
        int ownHoldingsRecord = 0;       // g_ownHoldingsRecord
        VolumeOrder volumeOrder;         // g_volumeOrder: g_setVolumeOrder, ...

        // What a render writes, as it stands now, but for what options leave to the
        // render.
        static Written Take(RenderScopeOptions options);
        static ShownRecord TakeShown(RenderScopeOptions options);
        // Puts these values in force again, moving their buffers, but for what options
        // leave as the render left it.
        void GiveBack(RenderScopeOptions options);
        bool operator==(const Written&) const = default;
    };
    Written written;
    // g_cardLayout.numbering (g_tracingNumber, ...): a render moves the running numbers
    // on on purpose (a volume's card goes on from its set's, and the next card from the
    // last), so no scope gives them back.
    CardNumbering numbering;
    // What a render is given and changes none of (a card that borrows the card width
    // gives it back itself, CardWidthScope), so no scope copies it: g_listOptions,
    // g_protocolLayout, g_analyticDisplayMode, and g_cardLines (g_cardWidth, g_lineEndCr,
    // ...).
    RenderSettings settings;
    CardLines lines;

    // The state in force now, whole.
    static RenderState InForce();
    // Puts the whole state in force.
    void PutInForce() const;
    bool operator==(const RenderState&) const = default;

    // What a card's text is built from besides its record, and what building it moves
    // on: the state without its buffers (the record text, the link lists, the volume
    // order) and without what only a record's own read sets and its card's builder
    // puts back (its length, the input position) or only its check writes (the holdings
    // flag). Small: the cache of linked cards keeps one for every card.
    struct Inputs {
        RenderSettings settings;
        CardLines lines;
        Encodings encodings;
        ShownRecordValues shown;  // g_shown.values: g_collectiveHeadingTag, g_recordHasErrors, ...
        CardNumbering numbering;

        // The values in force now.
        static Inputs InForce();
        // Puts these values in force again.
        void PutInForce() const;
        // *this == InForce(), told without copying the values in force (the cache of
        // linked cards asks at every card it may hand back).
        bool AreInForce() const;
        bool operator==(const Inputs&) const = default;
    };
};

// Keeps what a render writes (RenderState::Written) and gives it back on every path,
// whole but for what its options keep.
class RenderStateScope {
  public:
    explicit RenderStateScope(RenderScopeOptions options = {})
        : options_(options), saved_(RenderState::Written::Take(options)) {}
    ~RenderStateScope() { saved_.GiveBack(options_); }
    RenderStateScope(const RenderStateScope&) = delete;
    RenderStateScope& operator=(const RenderStateScope&) = delete;

  private:
    RenderScopeOptions options_;
    RenderState::Written saved_;
};

// Every render of a set's volumes takes and gives back what it writes: inline, so that
// the set's card loop does no more than the copies and moves it needs.

inline ShownRecord RenderState::Written::TakeShown(RenderScopeOptions options) {
    if (options.setsRecordShownAside) {
        // Moved from, the record shown is left with empty buffers; it gets its values back.
        ShownRecord shown = std::move(g_shown);
        g_shown.values = shown.values;
        if (options.keepsVolumeRecordAndErrorFlags) {
            // Its text does not come back, so the render writes the volume's into its
            // room, emptied.
            g_shown.record.swap(shown.record);
            g_shown.record.clear();
        }
        return shown;
    }
    if (options.keepsVolumeRecordAndErrorFlags) {
        RecordText record = std::move(g_shown.record);
        ShownRecord shown = g_shown;
        g_shown.record = std::move(record);
        return shown;
    }
    return g_shown;
}

inline RenderState::Written RenderState::Written::Take(RenderScopeOptions options) {
    return {TakeShown(options),  g_recordLength,
            g_inputFile.Tell(),  g_encodings,
            g_ownHoldingsRecord, options.keepsVolumeOrder ? VolumeOrder{} : g_volumeOrder};
}

inline void RenderState::Written::GiveBack(RenderScopeOptions options) {
    if (options.keepsVolumeRecordAndErrorFlags) {
        shown.record = std::move(g_shown.record);
        shown.values.hasErrors = g_recordHasErrors;
        shown.values.lineFeedSeen = g_lineFeedSeen;
        shown.values.endWithoutFieldEnd = g_recordEndWithoutFieldEnd;
    }
    g_shown = std::move(shown);
    g_recordLength = recordLength;
    g_inputFile.Seek(inputPosition);
    g_encodings = encodings;
    g_ownHoldingsRecord = ownHoldingsRecord;
    if (!options.keepsVolumeOrder) {
        g_volumeOrder = std::move(volumeOrder);
    }
}

}  // namespace vorlane
