// Small helpers of the printed-card tests: readable failure texts, runs of blanks and
// em dashes, and a card cut into its lines.
#pragma once

#include <string>
#include <vector>

#include "record/wide_string.h"
#include "sys/utf8.h"

namespace vorlane::testing {

inline std::string U8(TextView text) {
    return sys::EncodeUtf8(text);
}
inline Text Blanks(int n) {
    return Text(static_cast<size_t>(n), u' ');
}
inline Text Dashes(int n) {
    return Text(static_cast<size_t>(n), u'\u2014');
}
inline const Text kCardLineEnd = u"\r\n";

// The lines of a card between its CR LF pairs; the last runs to the end.
inline std::vector<Text> CardLines(TextView card) {
    std::vector<Text> lines;
    size_t start = 0;
    while (true) {
        const size_t at = card.find(kCardLineEnd, start);
        if (at == TextView::npos) {
            lines.emplace_back(card.substr(start));
            return lines;
        }
        lines.emplace_back(card.substr(start, at - start));
        start = at + kCardLineEnd.size();
    }
}

}  // namespace vorlane::testing
