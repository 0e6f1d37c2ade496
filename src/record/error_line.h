// One numbered finding of an error list or protocol: "N. " and its message parts,
// wrapped as a paragraph. Every check composes its lines through this.
#pragma once

#include <array>

#include "record/wide_string.h"

namespace vorlane {

// The indents every check uses for its numbered lines.
constexpr int kErrorLineFirstIndent = 5;
constexpr int kErrorLineNextIndent = 10;

// out = the decimal n and ". " (nothing for n <= 0), then s1..s7; wrapped to g_cardWidth
// with the two indents when both are non-zero, else the bare text. The encoding argument
// is carried for the callers' sake and not used.
void ComposeNumberedLine(int n, int encoding, TextView s1, TextView s2, TextView s3, TextView s4,
                         TextView s5, TextView s6, TextView s7, int firstIndent, int nextIndent,
                         Text& out);

// AppendErrorLine of the parts s1..s7 as they lie in parts.
void AppendErrorLineOf(Text& report, int n, const std::array<TextView, 7>& parts);

// The common case of the checks: the next line of a report, numbered n, with the indents
// 5 and 10, appended to report after a CR LF when report already holds a line. Inline: the
// parts are laid out where the call is, and the line is made from them there. Passed one
// by one, five of them came on the stack, and the line's making moved each to a place of
// its own first.
inline void AppendErrorLine(Text& report, int n, TextView s1, TextView s2 = {}, TextView s3 = {},
                            TextView s4 = {}, TextView s5 = {}, TextView s6 = {},
                            TextView s7 = {}) {
    AppendErrorLineOf(report, n, {s1, s2, s3, s4, s5, s6, s7});
}

}  // namespace vorlane
