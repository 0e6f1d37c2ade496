// Small pieces shared by the formatters of the description areas; not for use outside
// src/cardtext.
#pragma once

#include "cardtext/card_text.h"
#include "record/record_text.h"

namespace vorlane {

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
