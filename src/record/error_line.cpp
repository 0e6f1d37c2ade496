#include "record/error_line.h"

#include <string>

#include "record/record_caches.h"
#include "record/text_lines.h"

namespace vorlane {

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

void AppendErrorLine(Text& report, int n, TextView s1, TextView s2, TextView s3, TextView s4,
                     TextView s5, TextView s6, TextView s7) {
    // An error list holds a few lines a record, some thousands a file: each line is made
    // in a buffer the run keeps and wrapped at the end of the report, as
    // ComposeNumberedLine makes and wraps it. The parts are views of the callers' texts.
    Text& text = g_recordCaches.errorLine;
    text.clear();
    if (n > 0) {
        char digits[12];
        int count = 0;
        for (unsigned value = static_cast<unsigned>(n); value != 0; value /= 10) {
            digits[count++] = static_cast<char>('0' + value % 10);
        }
        while (count > 0) {
            text.push_back(static_cast<char16_t>(digits[--count]));
        }
        text += u". ";
    }
    for (TextView part : {s1, s2, s3, s4, s5, s6, s7}) {
        text += part;
    }
    if (!report.empty()) {
        report += g_lineEndCr;
        report += g_lineEndLf;
    }
    if (text.empty()) {
        return;
    }
    // Trimmed as WrapParagraph trims it, without a copy of it.
    AppendWrappedParagraph(text, report, kErrorLineFirstIndent, kErrorLineNextIndent);
}

}  // namespace vorlane
