#include "cardtext/title_area.h"

#include "cardtext/area_building.h"
#include "cardtext/card_text.h"
#include "cardtext/punctuation.h"
#include "record/subfields.h"

namespace vorlane {

namespace {

constexpr TextView kTitleTag = u"200";

// A title proper cut before its words-th blank, with "..." right after the cut. A blank
// in the first position would leave nothing of the title, so the title stays whole.
Text ShortenTitle(const Text& title, int words) {
    const int blank = FindNthSubstring(title, u" ", words);
    if (blank <= 0) {
        return title;
    }
    return title.substr(0, static_cast<size_t>(blank)) + u"...";
}

// The area written at the end of area, whose text before is neither read nor changed. The
// short form puts nothing before its first printed $a, not even the plain blank, and
// shortens every title proper to words words.
int AppendTitleAreaWith(TextView record, TextView skipCodes, TextView plainCodes, Text& area,
                        int& ind1, bool shortTitle, int words) {
    if (GetFieldLength(kTitleTag, record, 1) < 0) {
        return kAreaAbsent;
    }
    const TextView field = FieldOf(kTitleTag, record, 1);
    const char16_t indicator = field.empty() ? char16_t{0} : field.front();
    // Only a significant title ("1", or "9" as some catalogues write it) is printed.
    const bool titleSignificant = indicator == u'1' || indicator == u'9';

    // Room for the whole field and a separator of three characters for every subfield (a
    // subfield takes two characters of its own in the field), so the area, asked for on
    // every card, is allocated once.
    const size_t start = area.size();
    area.reserve(start + field.size() + field.size() / 2 + 8);
    // A separator that opens the area is written whole: there is no stop before it.
    const auto appendSeparator = [&area, start](TextView separator) {
        if (area.size() == start) {
            area += separator;
        } else {
            AppendSeparator(area, separator);
        }
    };
    bool titlePrinted = false;
    bool partNumberPrinted = false;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (value.empty() || IsSkippedCode(skipCodes, code)) {
            continue;
        }
        const bool plain = IsSkippedCode(plainCodes, code);
        switch (code) {
            case u'a':
                if (!titleSignificant) {
                    continue;
                }
                if (plain && !shortTitle) {
                    area += u" ";
                } else if (titlePrinted) {
                    area += plain ? u" " : u" ; ";
                }
                if (shortTitle && words > 0) {
                    area += ShortenTitle(Text(value), words);
                } else {
                    area += value;
                }
                titlePrinted = true;
                break;
            case u'd':
                area += plain ? u" " : u" = ";
                area += value;
                break;
            case u'e':
                area += plain ? u" " : u" : ";
                area += value;
                break;
            case u'f':
                area += plain ? u" " : u" / ";
                area += value;
                break;
            case u'g':
                area += plain ? u" " : u" ; ";
                area += value;
                break;
            case u'h':
                if (plain) {
                    area += u" ";
                } else if (area.size() != start) {
                    AppendSeparator(area, u". ");
                }
                area += value;
                partNumberPrinted = true;
                break;
            case u'i':
                appendSeparator(plain ? u" " : (partNumberPrinted ? u", " : u". "));
                area += value;
                break;
            default:
                break;  // $b, $c, $v, $z and the rest are not part of the area
        }
    }
    AppendAreaEndFrom(area, start);
    ind1 = indicator >= u'0' && indicator <= u'9' ? indicator - u'0' : 0;
    return kAreaProduced;
}

void BuildTitleArea(TextView record, TextView skipCodes, TextView plainCodes, Text& out, int& ind1,
                    bool shortTitle, int words, int& result) {
    FormatByAppending(out, result, [&](Text& area) {
        return AppendTitleAreaWith(record, skipCodes, plainCodes, area, ind1, shortTitle, words);
    });
}

}  // namespace

void FormatTitleArea(TextView record, TextView skipCodes, TextView plainCodes, Text& out, int& ind1,
                     int& result) {
    BuildTitleArea(record, skipCodes, plainCodes, out, ind1, false, 0, result);
}

int AppendTitleArea(TextView record, TextView skipCodes, TextView plainCodes, Text& out,
                    int& ind1) {
    return AppendTitleAreaWith(record, skipCodes, plainCodes, out, ind1, false, 0);
}

void FormatShortTitleArea(TextView record, TextView skipCodes, TextView plainCodes, Text& out,
                          int& ind1, int words, int& result) {
    BuildTitleArea(record, skipCodes, plainCodes, out, ind1, true, words, result);
}

}  // namespace vorlane
