// Small pieces shared by the formatters of the description areas; not for use outside
// src/cardtext.
#pragma once

#include "cardtext/card_text.h"
#include "record/record_text.h"

namespace vorlane {

// A formatter of the usual form built on the form that appends the area: append(area)
// writes it into a fresh text and gives the result; out is overwritten with it when the
// area is produced and left untouched otherwise.
template <typename Append>
void FormatByAppending(Text& out, int& result, Append append) {
    Text area;
    result = append(area);
    if (result == kAreaProduced) {
        out.swap(area);
    }
}

// Calls visit(fieldText, occurrence) for the occurrences of tag in record order. The walk
// ends after the last occurrence, and also after one whose field text is empty.
// Each field text is a view into the record.
template <typename Visit>
void ForEachAreaOccurrence(TextView tag, TextView record, Visit visit) {
    int n = 0;
    ForEachFieldOf(tag, record, [&](TextView field) {
        visit(field, ++n);
        return !field.empty();
    });
}

// The unit after the dimensions of a 215 $d, just appended to area: " см.", written
// the same way on every card ("21см" and "21 см" give "21 см."). Dimensions that end in
// a unit of their own ("20 см.", "35 мм", "35 мм.") or give no length at all (a format
// in degrees, "8°") take none, so that a card never reads "20 см. см." or "8° см.".
// The description the dimensions belong to starts at from in area: what stands before
// it is never read nor changed.
inline void AppendCentimetres(Text& area, TextView dimensions, size_t from = 0) {
    const auto endsWith = [](TextView text, TextView end) {
        return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
    };
    const auto withoutTrailingBlanks = [](TextView text) {
        const size_t end = text.find_last_not_of(u' ');
        return text.substr(0, end == TextView::npos ? 0 : end + 1);
    };
    const TextView value = withoutTrailingBlanks(dimensions);
    if (value.find(u'\u00B0') != TextView::npos || endsWith(value, u"см.") ||
        endsWith(value, u"мм") || endsWith(value, u"мм.")) {
        return;
    }
    const TextView written = withoutTrailingBlanks(TextView(area).substr(from));
    if (endsWith(written, u"см")) {
        area.erase(from + withoutTrailingBlanks(written.substr(0, written.size() - 2)).size());
    }
    area += u" см.";
}

// The punctuation of a series statement after its title: $d " = ", $e " : ", $f " / " for
// the first statement of responsibility and " ; " for the later ones, $h ". ", $i ", " after
// a part number and ". " otherwise, $v " ; ", $x ", ISSN ". A $f or $h counts as met even
// when it is not printed, so the punctuation of what follows does not change with the
// skip codes.
class SeriesPunctuation {
  public:
    // The separator before a subfield with this code, or nullptr for a code that the
    // series statement does not print this way. Call it for every subfield met, printed
    // or not, in field order.
    const char16_t* Before(char16_t code) {
        switch (code) {
            case u'd':
                return u" = ";
            case u'e':
                return u" : ";
            case u'f': {
                const char16_t* separator = responsibilityMet_ ? u" ; " : u" / ";
                responsibilityMet_ = true;
                return separator;
            }
            case u'h':
                partNumberMet_ = true;
                return u". ";
            case u'i':
                return partNumberMet_ ? u", " : u". ";
            case u'v':
                return u" ; ";
            case u'x':
                return u", ISSN ";
            default:
                return nullptr;
        }
    }

  private:
    bool responsibilityMet_ = false;
    bool partNumberMet_ = false;
};

}  // namespace vorlane
