// Small pieces every card builder of the display puts its cards together with.
#pragma once

#include "cardtext/card_text.h"
#include "record/text_lines.h"
#include "record/wide_string.h"
#include "settings/settings.h"

namespace vorlane::card_pieces {

// A list output-form option is on.
inline bool OptionOn(ListOption option) {
    return g_listOptions[option] == 1;
}

// A formatter gave text: it reported the field present and wrote something.
inline bool Produced(int result, const Text& text) {
    return result == kAreaProduced && !text.empty();
}

inline Text LineEnd() {
    return g_lineEndCr + g_lineEndLf;
}

inline Text Trimmed(TextView text) {
    Text out;
    TrimBlanks(text, out);
    return out;
}

// Wraps text, left as it is, into a fresh text.
inline Text Wrapped(TextView text, int firstIndent, int nextIndent) {
    Text out;
    WrapParagraphOf(text, out, firstIndent, nextIndent);
    return out;
}

// Appends text wrapped to out, written at its end (Wrapped, without the text in between).
inline void AppendWrapped(Text& out, TextView text, int firstIndent, int nextIndent) {
    AppendWrappedParagraph(text, out, firstIndent, nextIndent);
}

// Lends a card about to be built the room of out when out is empty: AppendCard hands it
// back with the card, so the room of the text a card replaces serves the next one.
inline void BorrowRoomOf(Text& out, Text& card) {
    if (out.empty() && card.empty()) {
        card.swap(out);
    }
}

// Appends a finished card to out, handing it over without a copy when out is empty.
inline void AppendCard(Text& out, Text& card) {
    if (out.empty()) {
        out.swap(card);
    } else {
        out += card;
    }
}

// The text of a record-level formatter of the usual form, empty unless it gave text.
template <typename Formatter>
Text AreaText(Formatter format) {
    Text text;
    int status = kAreaAbsent;
    format(text, status);
    if (!Produced(status, text)) {
        text.clear();
    }
    return text;
}

// AreaText written into text, whose room serves (the formatter writes in place).
template <typename Formatter>
void WriteAreaText(Text& text, Formatter format) {
    text.clear();
    int status = kAreaAbsent;
    format(text, status);
    if (!Produced(status, text)) {
        text.clear();
    }
}

}  // namespace vorlane::card_pieces
