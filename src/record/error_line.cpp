#include "record/error_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "record/record_caches.h"
#include "record/text_lines.h"
#include "sys/simd.h"

namespace vorlane {

namespace {

// The room a report takes at its first line: a few lines of the card.
constexpr size_t kReportRoom = 256;

// The characters the search for a CR takes at a time.
constexpr size_t kBlock = 16;

// Whether text holds a CR. Its blocks are read whole: the last one past the text's end,
// where the caller's storage goes on for a block more; what lies there is not counted.
bool HoldsCr(TextView text) {
    std::uint32_t found = 0;
    size_t at = 0;
    for (; at + kBlock <= text.size(); at += kBlock) {
        found |= sys::simd::EqualMask16(text.data() + at, u'\r');
    }
    if (at < text.size()) {
        const std::uint32_t inText = (std::uint32_t{1} << (text.size() - at)) - 1;
        found |= sys::simd::EqualMask16(text.data() + at, u'\r') & inText;
    }
    return found != 0;
}

// The count units from from copied to to. Most parts are empty, one unit, a tag or a word:
// through memmove each paid a call and memmove's choice of size for all the parts at once.
// Here each size class has its own fixed copies, inline at the parts' loop. Nothing is
// read past the part: a size between two classes is copied as two copies that overlap.
[[gnu::always_inline]] inline char16_t* CopyPart(const char16_t* from, size_t count, char16_t* to) {
    const auto copy = [&](size_t at, size_t units) {
        std::memcpy(to + at, from + at, units * sizeof(char16_t));
    };
    if (count <= 1) {
        if (count == 1) {
            to[0] = from[0];
        }
    } else if (count > 32) {
        copy(0, count);
    } else if (count >= 16) {
        copy(0, 16);
        copy(count - 16, 16);
    } else if (count >= 8) {
        copy(0, 8);
        copy(count - 8, 8);
    } else if (count >= 4) {
        copy(0, 4);
        copy(count - 4, 4);
    } else {
        copy(0, 2);
        copy(count - 2, 2);
    }
    return to + count;
}

}  // namespace

void ComposeNumberedLine(int n, int /*encoding*/, TextView s1, TextView s2, TextView s3,
                         TextView s4, TextView s5, TextView s6, TextView s7, int firstIndent,
                         int nextIndent, Text& out) {
    Text text;
    if (n > 0) {
        text = FromAscii(std::to_string(n));
        text += u". ";
    }
    for (TextView part : {s1, s2, s3, s4, s5, s6, s7}) {
        text += part;
    }
    if (firstIndent != 0 && nextIndent != 0) {
        Text wrapped;
        WrapParagraph(text, wrapped, firstIndent, nextIndent);
        out.swap(wrapped);
        return;
    }
    out.swap(text);
}

void AppendErrorLineOf(Text& report, int n, const std::array<TextView, 7>& parts) {
    // An error list holds a few lines a record, some thousands a file: each line is made
    // in a buffer the run keeps, which only grows, and wrapped at the end of the report,
    // as ComposeNumberedLine makes and wraps it. The parts are views of the callers' texts,
    // each read where the call laid it out, each half of a view on its own: a copy of the
    // views would read halves stored a moment before as one, which the processor cannot
    // take from its stores and waits for.
    // The number, its digits and ". ", is written straight into the line: its digits are
    // counted first.
    size_t digits = 0;
    if (n > 0) {
        digits = 1;
        for (unsigned value = static_cast<unsigned>(n); value >= 10; value /= 10) {
            ++digits;
        }
    }
    const size_t numberSize = digits == 0 ? 0 : digits + 2;
    const size_t size = numberSize + parts[0].size() + parts[1].size() + parts[2].size() +
                        parts[3].size() + parts[4].size() + parts[5].size() + parts[6].size();
    // The room of the line at once, wrapped or not, and of a few more: a report grown one
    // line at a time was copied each time it grew.
    const size_t room = report.size() + 16 + size + size / 4 + kErrorLineNextIndent;
    if (report.capacity() < room) {
        report.reserve(std::max({room, 2 * report.capacity(), kReportRoom}));
    }
    if (!report.empty()) {
        // A line end of one unit and one (CR LF) stored unit by unit in the room made.
        if (g_lineEndCr.size() == 1 && g_lineEndLf.size() == 1) {
            report.push_back(g_lineEndCr[0]);
            report.push_back(g_lineEndLf[0]);
        } else {
            report += g_lineEndCr;
            report += g_lineEndLf;
        }
    }
    if (size == 0) {
        return;
    }
    // The buffer holds the first indent's blanks, then the line, then a block more, for
    // the search of a CR below. The blanks are written as it grows: nothing writes over them.
    constexpr auto kIndent = static_cast<size_t>(kErrorLineFirstIndent);
    Text& buffer = g_recordCaches.errorLine;
    if (buffer.size() < kIndent + size + kBlock) {
        buffer.resize(std::max(kIndent + size + kBlock, 2 * buffer.size()));
        std::fill_n(buffer.data(), kIndent, u' ');
    }
    char16_t* const line = buffer.data() + kIndent;
    if (digits > 0) {
        if (digits == 1) {  // most lines of a report
            line[0] = static_cast<char16_t>(u'0' + n);
        } else {
            char16_t* digit = line + digits;
            for (unsigned value = static_cast<unsigned>(n); value != 0; value /= 10) {
                *--digit = static_cast<char16_t>(u'0' + value % 10);
            }
        }
        line[digits] = u'.';
        line[digits + 1] = u' ';
    }
    char16_t* to = line + numberSize;
    to = CopyPart(parts[0].data(), parts[0].size(), to);
    to = CopyPart(parts[1].data(), parts[1].size(), to);
    to = CopyPart(parts[2].data(), parts[2].size(), to);
    to = CopyPart(parts[3].data(), parts[3].size(), to);
    to = CopyPart(parts[4].data(), parts[4].size(), to);
    to = CopyPart(parts[5].data(), parts[5].size(), to);
    to = CopyPart(parts[6].data(), parts[6].size(), to);
    const TextView text(line, size);

    // Most lines fit the card's first line: they stand as they are, at the first indent,
    // trimmed of blanks as the wrapper trims them.
    const size_t first = text.find_first_not_of(u' ');
    if (first != TextView::npos) {
        const TextView trimmed = text.substr(first, text.find_last_not_of(u' ') - first + 1);
        if (static_cast<long long>(trimmed.size()) + kErrorLineFirstIndent <= g_cardWidth) {
            // Appended in one go with the indent's blanks before it in the buffer: all that
            // lies before the trimmed line there is blank.
            report.append(trimmed.data() - kIndent, kIndent + trimmed.size());
            return;
        }
        // A longer line is wrapped as it stands, trimmed already, and looked through for
        // a CR here, where the buffer lets the search read whole blocks past its end.
        AppendWrappedTrimmed(trimmed, HoldsCr(text), report, kErrorLineFirstIndent,
                             kErrorLineNextIndent);
        return;
    }
    AppendWrappedParagraph(text, report, kErrorLineFirstIndent, kErrorLineNextIndent);
}

}  // namespace vorlane
