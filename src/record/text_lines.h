// Card, list and protocol lines: the card width, the line ends, the paragraph wrapper
// that turns one piece of text into indented lines, the justifier, and the small text
// helpers that the record store, the checks and the card text share.
#pragma once

#include <string>

#include "record/wide_string.h"

namespace vorlane {

constexpr int kViewCardWidth = 66;

// The lines of card, list and protocol text, whole. The names below are the program's
// names of its members.
struct CardLines {
    int width = kViewCardWidth;
    Text lineEndCr = u"\r";
    Text lineEndLf = u"\n";
    Text formFeed = u"\f";
    Text lineEndCrAlt = u"\r";
    Text lineEndLfAlt = u"\n";

    bool operator==(const CardLines&) const = default;
};
extern CardLines g_cardLines;

// Columns of a card line. The view sets 66 at every file load; a card builder that
// lays out another form sets its own width around its wrapping (use CardWidthScope).
inline int& g_cardWidth = g_cardLines.width;

// Line ends of card, list and protocol text: always g_lineEndCr then g_lineEndLf.
// g_formFeed separates the cards of one output; the Alt pair serves the UTF-8 wrapper.
inline Text& g_lineEndCr = g_cardLines.lineEndCr;
inline Text& g_lineEndLf = g_cardLines.lineEndLf;
inline Text& g_formFeed = g_cardLines.formFeed;
inline Text& g_lineEndCrAlt = g_cardLines.lineEndCrAlt;
inline Text& g_lineEndLfAlt = g_cardLines.lineEndLfAlt;

// Values the view gives these globals at every file load, before any card text.
void ResetCardTextGlobals();

// Sets g_cardWidth for one card block and gives the previous width back on every path.
class CardWidthScope {
  public:
    explicit CardWidthScope(int width) : saved_(g_cardWidth) { g_cardWidth = width; }
    ~CardWidthScope() { g_cardWidth = saved_; }
    CardWidthScope(const CardWidthScope&) = delete;
    CardWidthScope& operator=(const CardWidthScope&) = delete;

  private:
    int saved_;
};

// Paragraph wrapping. text is trimmed of leading and trailing blanks in place; an
// empty text leaves out untouched. Lines break after the last break character that
// fits (. , : ! ? ] ) / and the blank), else at exactly the room of the line.
void WrapParagraph(Text& text, Text& out, int firstIndent, int nextIndent);
// The same for a text left as it is: what WrapParagraph gives for a copy of it.
void WrapParagraphOf(TextView text, Text& out, int firstIndent, int nextIndent);
// out += what WrapParagraphOf gives for the text (nothing for an empty one), written at
// its end.
void AppendWrappedParagraph(TextView text, Text& out, int firstIndent, int nextIndent);
// AppendWrappedParagraph for a text trimmed of its blanks already and lying outside out,
// whose caller has looked for a CR in it (holdsCr): the wrapper then neither trims nor
// searches it again. A text said to hold a CR that holds none gets the same lines.
void AppendWrappedTrimmed(TextView trimmed, bool holdsCr, Text& out, int firstIndent,
                          int nextIndent);
// WrapParagraphOf by the line rules and then the justifier, one after the other (the
// wrapper builds most paragraphs at once): for the tests that hold it to them.
void WrapParagraphPlainly(TextView text, Text& out, int firstIndent, int nextIndent);
void WrapParagraphGrowing(Text& text, Text& out, int firstIndent, int nextIndent);
void WrapParagraphWithContinuationIndent(Text& text, Text& out, int firstIndent, int nextIndent,
                                         int contIndent);
int WrapParagraphUtf8(const std::string& utf8Text, std::string& utf8Out, int firstIndent,
                      int nextIndent);

// Pads the indented lines (all but the last) of wrapped text to g_cardWidth.
void JustifyLines(TextView text, Text& out);
// As JustifyLines; the second and later lines are padded to g_cardWidth + 3, and every
// line after the first is shifted right by contIndent.
void JustifyLinesWithContinuationIndent(TextView text, Text& out, int contIndent);

// Small helpers.
void FormatZeroPadded(int n, int width, Text& out);
void AppendString(Text& inOut, TextView src);
void PrependString(TextView src, Text& inOut);
int ContainsCyrillic(TextView text);

}  // namespace vorlane
