#include "record/error_line.h"

#include <string>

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
    Text line;
    ComposeNumberedLine(n, 0, s1, s2, s3, s4, s5, s6, s7, kErrorLineFirstIndent,
                        kErrorLineNextIndent, line);
    if (!report.empty()) {
        report += g_lineEndCr;
        report += g_lineEndLf;
    }
    report += line;
}

}  // namespace vorlane
