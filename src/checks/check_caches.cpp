#include "checks/check_caches.h"

#include <cstdint>
#include <cstring>

#include "record/error_line.h"
#include "record/text_lines.h"

namespace vorlane {

namespace {

// Whether a text is equal to the count units at kept, compared as bytes: the char16_t
// traits compare unit by unit. Short texts (a quote, a few codes) are compared in place.
bool SameUnits(TextView text, const char16_t* kept) {
    const size_t count = text.size();
    if (count > 8) {
        return std::memcmp(text.data(), kept, count * sizeof(char16_t)) == 0;
    }
    for (size_t k = 0; k < count; ++k) {
        if (text[k] != kept[k]) {
            return false;
        }
    }
    return true;
}

bool SameText(TextView a, TextView b) {
    return a.size() == b.size() && SameUnits(a, b.data());
}

}  // namespace

bool KeptErrorLines::Line::Holds(int number, const Parts& texts) const {
    if (!made || n != number) {
        return false;
    }
    for (size_t k = 0; k < kParts; ++k) {
        if (sizes[k] != texts[k].size()) {
            return false;
        }
    }
    const char16_t* kept = parts.data();
    for (const TextView text : texts) {
        if (!SameUnits(text, kept)) {
            return false;
        }
        kept += text.size();
    }
    return true;
}

bool KeptErrorLines::Line::HoldsFixed(int number, const Parts& texts) const {
    if (!made || n != number) {
        return false;
    }
    for (size_t k = 0; k < kParts; ++k) {
        if (sizes[k] != texts[k].size() || (!texts[k].empty() && from[k] != texts[k].data())) {
            return false;
        }
    }
    return true;
}

bool KeptErrorLines::SettingsHold() const {
    return width_ == g_cardWidth && SameText(lineEndCr_, g_lineEndCr) &&
           SameText(lineEndLf_, g_lineEndLf);
}

void KeptErrorLines::TakeSettings() {
    Reset();
    width_ = g_cardWidth;
    lineEndCr_ = g_lineEndCr;
    lineEndLf_ = g_lineEndLf;
}

void KeptErrorLines::Append(Text& report, int n, TextView s1, TextView s2, TextView s3) {
    AppendLine<false>(report, n, {s1, s2, s3});
}

void KeptErrorLines::AppendFixed(Text& report, int n, TextView s1, TextView s2) {
    AppendLine<true>(report, n, {s1, s2, {}});
}

template <bool kFixed>
void KeptErrorLines::AppendLine(Text& report, int n, const Parts& texts) {
    const auto holds = [&](const Line& line) {
        return kFixed ? line.HoldsFixed(n, texts) : line.Holds(n, texts);
    };
    if (!SettingsHold()) {
        TakeSettings();
    }
    // The pair of the line: its number, and the size and the two ends of each text, mixed.
    std::uint32_t hash = static_cast<std::uint32_t>(n) * 0x9E3779B1U;
    for (const TextView text : texts) {
        hash = (hash ^ static_cast<std::uint32_t>(text.size())) * 0x85EBCA77U;
        if (!text.empty()) {
            hash = (hash ^ text.front() ^ (std::uint32_t{text.back()} << 16)) * 0xC2B2AE3DU;
        }
    }
    const size_t pair = hash >> 26;
    static_assert(kPairs == 64, "the pair is the hash's top six bits");
    size_t k = 2 * pair + recent_[pair];
    if (!holds(lines_[k])) {
        k ^= 1;
        if (!holds(lines_[k])) {
            // The slot that did not serve last takes the line.
            Line& line = lines_[k];
            line.made = true;
            line.n = n;
            line.parts.clear();
            for (size_t part = 0; part < kParts; ++part) {
                line.sizes[part] = texts[part].size();
                line.from[part] = texts[part].data();
                line.parts += texts[part];
            }
            // Composed alone, the line has no line end before it.
            Text composed;
            AppendErrorLine(composed, n, texts[0], texts[1], texts[2]);
            line.text = lineEndCr_;
            line.text += lineEndLf_;
            line.text += composed;
        }
        recent_[pair] = static_cast<std::uint8_t>(k & 1);
    }
    // The line end goes first on a report that holds a line already, as AppendErrorLine
    // puts it.
    const TextView text = lines_[k].text;
    report += report.empty() ? text.substr(lineEndCr_.size() + lineEndLf_.size()) : text;
}

void KeptErrorLines::Reset() {
    for (Line& line : lines_) {
        line = Line();
    }
    recent_.fill(0);
    width_ = 0;
    lineEndCr_.clear();
    lineEndLf_.clear();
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
    Text().swap(sectionLines);
    Text().swap(undefinedTags);
    Text().swap(missingFields);
    Text().swap(presenceLines);
    reportTexts.Reset();
}

}  // namespace vorlane
