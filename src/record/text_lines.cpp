#include "record/text_lines.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "record/char_search.h"
#include "record/text_room.h"
#include "sys/simd.h"
#include "sys/utf8.h"

namespace vorlane {

CardLines g_cardLines;

void ResetCardTextGlobals() {
    g_cardLines = CardLines{};
}

namespace {

bool IsBreakChar(char16_t c) {
    switch (c) {
        case u'.':
        case u',':
        case u':':
        case u'!':
        case u'?':
        case u']':
        case u')':
        case u'/':
        case u' ':
            return true;
        default:
            return false;
    }
}

bool IsWhite(char16_t c) {
    return c == u' ' || (c >= 0x09 && c <= 0x0D);
}

struct LineEnds {
    TextView cr;
    TextView lf;
};

// The line rules shared by every wrapper, on a text already trimmed and non-empty: calls
// line(indent, from, to) for each line that is closed, [from, to) of text, and gives back
// the start of the last line, whose indent is in lastIndent. The one-line case is the
// caller's.
template <typename Line>
size_t BreakLines(TextView text, int width, int firstIndent, int nextIndent, int& lastIndent,
                  const Line& line) {
    // An indent that leaves no room still gets one character per line, so the scan
    // always moves on.
    const auto roomFor = [width](int indent) { return std::max(width - indent, 1); };
    int indent = firstIndent;
    int room = roomFor(indent);
    size_t lineStart = 0;
    // Characters of the current line already counted: those carried over from the line
    // before, which are never break positions of this one. The next character to look at
    // is always lineStart + count.
    size_t count = 0;

    const auto emit = [&](size_t from, size_t to) {  // [from, to)
        line(indent, from, to);
        indent = nextIndent;
        room = roomFor(indent);
    };

    // Each line jumps to the first character that no longer fits and looks back from it
    // for the line's last break character: the characters between are only copied.
    for (;;) {
        const size_t full = lineStart + std::max(count, static_cast<size_t>(room));
        if (full >= text.size()) {
            break;
        }
        if (text[full] == u' ') {
            emit(lineStart, full);
            lineStart = full + 1;
            count = 0;
            continue;
        }
        // A break position is never the line's first character nor a carried one.
        const size_t lowest = lineStart + std::max(count, size_t{1});
        size_t cut = lineStart + static_cast<size_t>(room);
        for (size_t j = full; j > lowest;) {
            --j;
            if (IsBreakChar(text[j])) {
                cut = j + 1;
                break;
            }
        }
        emit(lineStart, cut);
        lineStart = cut;
        // The carried characters, the one that did not fit included, open the next line.
        count = full - lineStart + 1;
    }
    lastIndent = indent;
    return lineStart;
}

// The text on one line at an indent.
Text OneLine(TextView text, int indent) {
    Text line;
    line.reserve(static_cast<size_t>(indent) + text.size());
    line.append(static_cast<size_t>(indent), u' ');
    line.append(text);
    return line;
}

// The line rules shared by every wrapper: the text is already trimmed and non-empty.
Text WrapLines(TextView text, int width, int firstIndent, int nextIndent, LineEnds ends) {
    firstIndent = std::max(firstIndent, 0);
    nextIndent = std::max(nextIndent, 0);
    if (static_cast<long long>(text.size()) + firstIndent <= width) {
        return OneLine(text, firstIndent);
    }
    Text out;
    out.reserve(text.size() + text.size() / 4 + 16);
    int lastIndent = 0;
    const size_t last = BreakLines(text, width, firstIndent, nextIndent, lastIndent,
                                   [&](int indent, size_t from, size_t to) {
                                       out.append(static_cast<size_t>(indent), u' ');
                                       out.append(text.substr(from, to - from));
                                       out.append(ends.cr);
                                       out.append(ends.lf);
                                   });
    out.append(static_cast<size_t>(lastIndent), u' ');
    out.append(text.substr(last));
    TrimTrailingBlanks(out, out);
    return out;
}

// The bits set in a mask, without the call a build for any x86-64 makes of the builtin.
size_t BitCount(std::uint32_t bits) {
    bits = bits - ((bits >> 1) & 0x55555555u);
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    return static_cast<size_t>((((bits + (bits >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// The number of words of line: the characters that are not a blank and follow a blank or
// open the line.
size_t CountWords(TextView line) {
    size_t words = 0;
    size_t i = 0;
    bool afterBlank = true;
    for (; i + 16 <= line.size(); i += 16) {
        // Bit k: character i + k is a blank.
        const std::uint32_t blanks = sys::simd::EqualMask16(line.data() + i, u' ');
        const std::uint32_t before = (blanks << 1) | (afterBlank ? 1u : 0u);
        words += BitCount(~blanks & before & 0xFFFFu);
        afterBlank = (blanks & 0x8000u) != 0;
    }
    for (; i < line.size(); ++i) {
        const bool isBlank = line[i] == u' ';
        words += !isBlank && afterBlank ? 1 : 0;
        afterBlank = isBlank;
    }
    return words;
}

// The bits set in a 64-bit mask, counted in its 64 bits at once.
size_t BitCount64(std::uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555u);
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<size_t>((bits * 0x0101010101010101u) >> 56);
}

// The longest line whose word starts fit one 64-bit mask.
constexpr size_t kMaskedLine = 64;

// The word starts of a line of at most kMaskedLine characters, bit k for character k: the
// characters that are not a blank and follow a blank or open the line. Sixteen characters
// at a time, the last sixteen over the end of the ones before.
std::uint64_t WordStarts(TextView line) {
    const size_t n = line.size();
    std::uint64_t blanks = 0;
    if (n >= 16) {
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            blanks |= std::uint64_t{sys::simd::EqualMask16(line.data() + i, u' ')} << i;
        }
        if (i < n) {
            blanks |= std::uint64_t{sys::simd::EqualMask16(line.data() + n - 16, u' ')} << (n - 16);
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            blanks |= std::uint64_t{line[i] == u' '} << i;
        }
    }
    const std::uint64_t inLine = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    return ~blanks & ((blanks << 1) | 1u) & inLine;
}

// What a padded line may write past its end: its stores of eight characters go over the
// end of what they mean to write (see PadLine).
constexpr size_t kPadSlack = 8;

// Writes count blanks at to, eight a store where the blocks are built: up to seven more
// than count may be written, in the slack of a padded line.
char16_t* PutBlanks(char16_t* to, size_t count) {
    if constexpr (sys::simd::kBlocksBuilt) {
        for (size_t k = 0; k < count; k += 8) {
            sys::simd::FillEight(to + k, u' ');
        }
        return to + count;
    }
    return std::fill_n(to, count, u' ');
}

// The room PadLine needs at its output for a line.
size_t PaddedLineRoom(size_t indent, TextView content, int target) {
    return std::max(static_cast<size_t>(std::max(target, 0)), indent + content.size()) + kPadSlack;
}

// Writes an indented line (indent blanks, then content) at to with blanks inserted in
// front of its words until it is `target` long: one per word from the first word on,
// starting again at the first after the last. Trailing blanks go first; a line that does
// not begin with white space, holds one word only or is long enough stays as it is.
// Gives back the end of the line written. to has PaddedLineRoom at least; what lies past
// the line's end in that room may be written over.
// readable: how many characters may be read from content.data() on (the rest of the text
// the line is cut from), content.size() at least.
char16_t* PadLine(size_t indent, TextView content, int target, char16_t* to, size_t readable) {
    const size_t last = content.find_last_not_of(u' ');
    // A line of blanks only stays as it is.
    if (last != TextView::npos) {
        content = content.substr(0, last + 1);
    }
    const size_t size = indent + content.size();
    const bool white = indent > 0 || (!content.empty() && IsWhite(content[0]));
    const bool padding = white && static_cast<long long>(size) < target && last != TextView::npos;
    // Most lines are shorter than a mask: their word starts are found once, for the count
    // and for the padding.
    const bool masked = sys::simd::kBlocksBuilt && padding && content.size() <= kMaskedLine;
    std::uint64_t lineStarts = masked ? WordStarts(content) : 0;
    const size_t words = !padding ? 0 : masked ? BitCount64(lineStarts) : CountWords(content);
    if (words < 2) {  // one word is never padded
        to = PutBlanks(to, indent);
        return std::copy(content.begin(), content.end(), to);
    }
    const size_t extra = static_cast<size_t>(target) - size;
    const size_t each = extra / words;
    const size_t more = extra % words;  // the first `more` words get one blank more
    char16_t* const lineEnd = to + target;
    if constexpr (!sys::simd::kBlocksBuilt) {
        // One pass: each word's blanks go in front of it as the line is copied.
        to = std::fill_n(to, indent, u' ');
        size_t word = 0;
        bool afterBlank = true;
        for (const char16_t c : content) {
            const bool isBlank = c == u' ';
            if (!isBlank && afterBlank) {
                to = std::fill_n(to, each + (word < more ? 1 : 0), u' ');
                ++word;
            }
            *to++ = c;
            afterBlank = isBlank;
        }
        return lineEnd;
    }
    // The word starts found sixteen characters at a time; the runs between them moved and
    // the blanks written eight characters a store. A store may write past what it means
    // to: the characters after it write over the rest, and the line's end has room for it.
    to = PutBlanks(to, indent);
    // Most lines need fewer blanks than they have words (each is 0): the words after the
    // first `more` get none, and the rest of the line is moved whole.
    const size_t padded = each > 0 ? words : more;
    if (masked) {
        // Each run before a word that takes blanks is moved a block at a time, the last
        // block over the run's end, and the blanks written after it. Blocks are read past
        // the line's end: from the text the line is cut from where it goes on far enough,
        // else from a copy of the line.
        std::array<char16_t, kMaskedLine + 8> copy;
        const char16_t* line = content.data();
        if (readable < content.size() + 8) {
            copy.fill(u' ');
            std::copy(content.begin(), content.end(), copy.begin());
            line = copy.data();
        }
        const auto moveRun = [&](size_t from, size_t upTo) {
            for (size_t k = from; k < upTo; k += 8) {
                sys::simd::CopyEight(line + k, to + (k - from));
            }
            to += upTo - from;
        };
        size_t done = 0;  // the characters of the line written
        for (size_t word = 0; word < padded; ++word, lineStarts &= lineStarts - 1) {
            const auto start = static_cast<size_t>(__builtin_ctzll(lineStarts));
            moveRun(done, start);
            done = start;
            size_t count = each + (word < more ? 1 : 0);
            for (; count >= 8; count -= 8, to += 8) {
                sys::simd::FillEight(to, u' ');
            }
            sys::simd::FillEight(to, u' ');
            to += count;
        }
        moveRun(done, content.size());
        return lineEnd;
    }
    const char16_t* const end = content.data() + content.size();
    const char16_t* run = content.data();  // what lies before it is written
    const auto moveRunTo = [&](const char16_t* upTo) {
        size_t length = static_cast<size_t>(upTo - run);
        for (; length >= 8; length -= 8, run += 8, to += 8) {
            sys::simd::CopyEight(run, to);
        }
        if (length == 0) {
            return;
        }
        if (end - run >= 8) {
            sys::simd::CopyEight(run, to);
        } else {
            std::copy_n(run, length, to);
        }
        run += length;
        to += length;
    };
    size_t word = 0;
    const auto wordAt = [&](const char16_t* start) {
        moveRunTo(start);
        size_t count = each + (word < more ? 1 : 0);
        for (; count >= 8; count -= 8, to += 8) {
            sys::simd::FillEight(to, u' ');
        }
        sys::simd::FillEight(to, u' ');
        to += count;
        ++word;
    };
    size_t i = 0;
    bool afterBlank = true;
    for (; i + 16 <= content.size() && word < padded; i += 16) {
        const char16_t* const block = content.data() + i;
        const std::uint32_t blanks = sys::simd::EqualMask16(block, u' ');
        const std::uint32_t before = (blanks << 1) | (afterBlank ? 1u : 0u);
        for (std::uint32_t starts = ~blanks & before & 0xFFFFu; starts != 0 && word < padded;
             starts &= starts - 1) {
            wordAt(block + __builtin_ctz(starts));
        }
        afterBlank = (blanks & 0x8000u) != 0;
    }
    for (; i < content.size() && word < padded; ++i) {
        const bool isBlank = content[i] == u' ';
        if (!isBlank && afterBlank) {
            wordAt(content.data() + i);
        }
        afterBlank = isBlank;
    }
    moveRunTo(end);
    return lineEnd;
}

// PadLine at the end of out, for a line without indent.
void AppendPaddedLine(TextView line, int target, Text& out, size_t readable) {
    const size_t at = out.size();
    ResizeForOverwrite(out, at + PaddedLineRoom(0, line, target));
    char16_t* const end = PadLine(0, line, target, out.data() + at, readable);
    out.resize(static_cast<size_t>(end - out.data()));
}

// The lines of wrapped text (the line after a CR starts two characters on), each but the
// last padded to its target, the continuation indent in front of all but the first.
Text Justify(TextView text, int firstTarget, int laterTarget, int contIndent) {
    size_t cr = FindCharacter(text, u'\r');
    if (cr == TextView::npos) {
        return Text(text);
    }
    Text out;
    out.reserve(text.size() + text.size() / 8 + 16);
    size_t from = 0;
    for (size_t k = 0;; ++k) {
        if (k > 0) {
            out.append(static_cast<size_t>(std::max(contIndent, 0)), u' ');
            const size_t next = FindCharacter(text.substr(from), u'\r');
            cr = next == TextView::npos ? next : from + next;
        }
        if (cr == TextView::npos) {
            out.append(text.substr(from));
            return out;
        }
        AppendPaddedLine(text.substr(from, cr - from), k == 0 ? firstTarget : laterTarget, out,
                         text.size() - from);
        out += g_lineEndCr;
        out += g_lineEndLf;
        from = std::min(cr + 2, text.size());
    }
}

}  // namespace

void WrapParagraph(Text& text, Text& out, int firstIndent, int nextIndent) {
    if (text.empty()) {
        return;
    }
    TrimBlanks(text, text);
    WrapParagraphOf(text, out, firstIndent, nextIndent);
}

namespace {

// The text trimmed as TrimBlanks trims it: a text of blanks alone stays as it is.
TextView TrimmedForWrapping(TextView text) {
    const size_t first = text.find_first_not_of(u' ');
    if (first == TextView::npos) {
        return text;
    }
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// Whether the line rules and then the justifier can be run at once on a trimmed text: the
// justifier then finds the wrapper's lines. So it is where the text holds no CR and ends
// in a character that is not a blank, and the line ends are CR LF. A text that takes two
// lines or more is then always longer than the card (each line cut drops a blank at most
// and adds a line end), and the justifier pads it.
bool WrapsAtOnceWithoutCr(TextView text) {
    return !text.empty() && text.back() != u' ' && TextView(g_lineEndCr) == u"\r" &&
           TextView(g_lineEndLf) == u"\n";
}

bool WrapsAtOnce(TextView text) {
    return WrapsAtOnceWithoutCr(text) && FindCharacter(text, u'\r') == TextView::npos;
}

// Whether a trimmed text takes one line at the first indent. Its lines are then the
// indent and the text, by the line rules and then the justifier alike, whatever the text
// holds and whatever the line ends: the justifier pads no line of a text that fits the card.
bool TakesOneLine(TextView trimmed, int firstIndent) {
    return static_cast<long long>(trimmed.size()) + std::max(firstIndent, 0) <= g_cardWidth;
}

// Appends the one line of a trimmed text that TakesOneLine, which lies outside out.
void AppendOneLine(TextView trimmed, int firstIndent, Text& out) {
    const size_t from = out.size();
    const auto indent = static_cast<size_t>(std::max(firstIndent, 0));
    ResizeForOverwrite(out, from + indent + trimmed.size());
    std::copy(trimmed.begin(), trimmed.end(), std::fill_n(out.data() + from, indent, u' '));
}

// What the line rules and then the justifier give for a text that WrapsAtOnce, appended to
// out: each line padded as it is cut, with no unjustified text in between to search for
// its line ends. text lies outside out.
void AppendWrappedAtOnce(TextView text, int firstIndent, int nextIndent, Text& out) {
    const int width = g_cardWidth;
    if (TakesOneLine(text, firstIndent)) {
        AppendOneLine(text, firstIndent, out);
        return;
    }
    firstIndent = std::max(firstIndent, 0);
    nextIndent = std::max(nextIndent, 0);
    // The paragraph's room is made once, for about as many lines as it takes, and cut to
    // what was written at the end: a text sized line by line was filled and cut each line.
    size_t at = out.size();
    const size_t guess = text.size() + text.size() / 4 +
                         static_cast<size_t>(std::max({firstIndent, nextIndent, width})) +
                         kPadSlack + 16;
    ResizeForOverwrite(out, at + guess);
    const auto makeRoom = [&](size_t count) {
        if (out.size() - at < count) {
            ResizeForOverwrite(out, at + count + guess);
        }
    };
    int lastIndent = 0;
    const size_t last = BreakLines(
        text, width, firstIndent, nextIndent, lastIndent, [&](int indent, size_t from, size_t to) {
            const TextView line = text.substr(from, to - from);
            makeRoom(PaddedLineRoom(static_cast<size_t>(indent), line, width) + 2);
            char16_t* end = PadLine(static_cast<size_t>(indent), line, width, out.data() + at,
                                    text.size() - from);
            *end++ = u'\r';
            *end++ = u'\n';
            at = static_cast<size_t>(end - out.data());
        });
    const TextView rest = text.substr(last);
    makeRoom(static_cast<size_t>(lastIndent) + rest.size() + kPadSlack);
    char16_t* const end = std::copy(rest.begin(), rest.end(),
                                    PutBlanks(out.data() + at, static_cast<size_t>(lastIndent)));
    out.resize(static_cast<size_t>(end - out.data()));
}

// Whether a view lies in (or at the end of) a string's characters, which appending to the
// string may move.
bool Overlaps(TextView view, const Text& text) {
    const std::less_equal<const char16_t*> notAfter;
    return !view.empty() && notAfter(text.data(), view.data()) &&
           notAfter(view.data(), text.data() + text.size());
}

}  // namespace

void WrapParagraphOf(TextView text, Text& out, int firstIndent, int nextIndent) {
    if (text.empty()) {
        return;
    }
    const TextView trimmed = TrimmedForWrapping(text);
    if (!WrapsAtOnce(trimmed)) {
        WrapParagraphPlainly(text, out, firstIndent, nextIndent);
        return;
    }
    Text result;
    AppendWrappedAtOnce(trimmed, firstIndent, nextIndent, result);
    out.swap(result);
}

void AppendWrappedParagraph(TextView text, Text& out, int firstIndent, int nextIndent) {
    if (text.empty()) {
        return;
    }
    const TextView trimmed = TrimmedForWrapping(text);
    const bool overlaps = Overlaps(text, out);
    // Most paragraphs of a card take one line: neither the CR nor the line ends are
    // looked for.
    if (!overlaps && TakesOneLine(trimmed, firstIndent)) {
        AppendOneLine(trimmed, firstIndent, out);
        return;
    }
    if (overlaps || !WrapsAtOnce(trimmed)) {
        Text wrapped;
        WrapParagraphOf(text, wrapped, firstIndent, nextIndent);
        out += wrapped;
        return;
    }
    AppendWrappedAtOnce(trimmed, firstIndent, nextIndent, out);
}

void AppendWrappedTrimmed(TextView trimmed, bool holdsCr, Text& out, int firstIndent,
                          int nextIndent) {
    if (holdsCr || !WrapsAtOnceWithoutCr(trimmed) || Overlaps(trimmed, out)) {
        AppendWrappedParagraph(trimmed, out, firstIndent, nextIndent);
        return;
    }
    AppendWrappedAtOnce(trimmed, firstIndent, nextIndent, out);
}

void WrapParagraphPlainly(TextView text, Text& out, int firstIndent, int nextIndent) {
    if (text.empty()) {
        return;
    }
    text = TrimmedForWrapping(text);
    Text result = WrapLines(text, g_cardWidth, firstIndent, nextIndent, {g_lineEndCr, g_lineEndLf});
    if (static_cast<int>(result.size()) > g_cardWidth) {
        result = Justify(result, g_cardWidth, g_cardWidth, 0);
    }
    out.swap(result);
}

void WrapParagraphGrowing(Text& text, Text& out, int firstIndent, int nextIndent) {
    if (text.empty()) {
        return;
    }
    TrimBlanks(text, text);
    out = WrapLines(text, g_cardWidth, firstIndent, nextIndent, {g_lineEndCr, g_lineEndLf});
}

void WrapParagraphWithContinuationIndent(Text& text, Text& out, int firstIndent, int nextIndent,
                                         int contIndent) {
    if (text.empty()) {
        return;
    }
    TrimBlanks(text, text);
    Text result = WrapLines(text, g_cardWidth, firstIndent, nextIndent, {g_lineEndCr, g_lineEndLf});
    if (static_cast<int>(result.size()) > g_cardWidth) {
        JustifyLinesWithContinuationIndent(result, result, contIndent);
    }
    out.swap(result);
}

int WrapParagraphUtf8(const std::string& utf8Text, std::string& utf8Out, int firstIndent,
                      int nextIndent) {
    if (utf8Text.empty()) {
        return 0;
    }
    Text text = sys::DecodeUtf8(utf8Text);
    TrimBlanks(text, text);
    utf8Out = sys::EncodeUtf8(
        WrapLines(text, 70, firstIndent, nextIndent, {g_lineEndCrAlt, g_lineEndLfAlt}));
    return 0;
}

void JustifyLines(TextView text, Text& out) {
    Text result = Justify(text, g_cardWidth, g_cardWidth, 0);
    out.swap(result);
}

void JustifyLinesWithContinuationIndent(TextView text, Text& out, int contIndent) {
    Text result = Justify(text, g_cardWidth, g_cardWidth + 3, contIndent);
    out.swap(result);
}

void FormatZeroPadded(int n, int width, Text& out) {
    if (width <= 0) {
        out.clear();
        return;
    }
    const Text digits = FromAscii(std::to_string(n));
    const size_t w = static_cast<size_t>(width);
    out = digits.size() >= w ? digits.substr(0, w) : Text(w - digits.size(), u'0') + digits;
}

void AppendString(Text& inOut, TextView src) {
    Text joined = inOut + Text(src);
    inOut.swap(joined);
}

void PrependString(TextView src, Text& inOut) {
    Text joined = Text(src) + inOut;
    inOut.swap(joined);
}

int ContainsCyrillic(TextView text) {
    for (char16_t c : text) {
        if (c >= 0x0412 && c <= 0x044F) {
            return 1;
        }
    }
    return 0;
}

}  // namespace vorlane
