// Reading a field without copying it: a field of the record's parse by its tag number, and
// the pieces of a link field between its "$1" markers as GetSubfieldSpan gives them,
// handed out as views into the text, which must outlive them. The walk over a field's
// subfields is in record/subfields.h.
#pragma once

#include "record/parsed_record.h"
#include "record/record_text.h"

namespace vorlane {

// The n-th field of a three-digit tag, given as its number, in a record's parse, with its
// subfield markers: the field FieldOf gives by the tag's digits, empty when there is none.
inline FieldView FieldOfNumber(const ParsedRecord& parsed, int number, int n = 1) {
    const ParsedRecord::Entry* entry = parsed.Find(number, n);
    return entry == nullptr ? FieldView() : parsed.Field(*entry);
}

// The pieces of a link field that follow each "U+001F 1" marker, each up to the next such
// marker: the n-th piece is what GetSubfieldSpan(u"1", text, out, n, nonEmpty) gives.
class EmbeddedSpanCursor {
  public:
    explicit EmbeddedSpanCursor(TextView linkFieldText) : text_(linkFieldText) {}

    // The next piece. Returns false when there is no further marker; an empty piece is
    // returned (true) with nonEmpty false when the next marker follows at once, and with
    // nonEmpty true when the marker ends the text.
    bool Next(TextView& span, bool& nonEmpty) {
        nonEmpty = true;
        if (done_ || text_.size() < 2) {
            span = {};
            return false;
        }
        const char16_t marker[] = {kSubfieldMarker, u'1'};
        const TextView markerText(marker, 2);
        const size_t hit = text_.find(markerText, from_);
        if (hit == TextView::npos) {
            done_ = true;
            span = {};
            return false;
        }
        const TextView after = text_.substr(hit + 2);
        const size_t next = after.find(markerText);
        nonEmpty = next != 0;
        span = next == TextView::npos ? after : after.substr(0, next);
        from_ = hit + 1;
        return true;
    }

  private:
    TextView text_;
    size_t from_ = 0;
    bool done_ = false;
};

}  // namespace vorlane
