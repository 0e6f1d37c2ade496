#include "checks/check_caches.h"

#include <cstring>

#include "record/error_line.h"
#include "record/text_lines.h"

namespace vorlane {

namespace {

// Whether two texts are equal, compared as bytes: the char16_t traits compare unit by unit.
bool SameText(TextView a, TextView b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

}  // namespace

bool KeptErrorLines::Line::Holds(int number, TextView part1, TextView part2) const {
    return made && n == number && width == g_cardWidth && SameText(s1, part1) &&
           SameText(s2, part2) && SameText(lineEndCr, g_lineEndCr) &&
           SameText(lineEndLf, g_lineEndLf);
}

void KeptErrorLines::Append(Text& report, int n, TextView s1, TextView s2) {
    // The line found last is mostly the one asked for again.
    size_t k = last_;
    if (!lines_[k].Holds(n, s1, s2)) {
        k = 0;
        while (k < lines_.size() && !lines_[k].Holds(n, s1, s2)) {
            ++k;
        }
        if (k == lines_.size()) {
            k = next_++ % lines_.size();
            Line& line = lines_[k];
            line.made = true;
            line.n = n;
            line.width = g_cardWidth;
            line.s1.assign(s1);
            line.s2.assign(s2);
            line.lineEndCr = g_lineEndCr;
            line.lineEndLf = g_lineEndLf;
            line.text.clear();
            AppendErrorLine(line.text, n, s1, s2);
        }
        last_ = k;
    }
    // As AppendErrorLine goes on a report that holds a line already.
    if (!report.empty()) {
        report += g_lineEndCr;
        report += g_lineEndLf;
    }
    report += lines_[k].text;
}

void KeptErrorLines::Reset() {
    for (Line& line : lines_) {
        line = Line();
    }
    last_ = 0;
    next_ = 0;
}

void CheckCaches::Reset() {
    profile.Reset();
    adjustedFieldRules.Reset();
    adjustedEmbeddedRules.Reset();
    fieldLists.Reset();
    errorLines.Reset();
    std::vector<FieldVisit>().swap(fieldVisits);
    std::vector<TextView>().swap(embeddedFields);
    embeddedBlock = EmbeddedFieldBlock();
    Text().swap(recordReport);
    fieldParts = FieldCheckParts();
    Text().swap(linkLines);
    Text().swap(embeddedLines);
}

}  // namespace vorlane
