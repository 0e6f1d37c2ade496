// Walks over a field's text without copying it: its subfields one after another, the
// pieces of a link field between its "$1" markers, and the first value of a subfield.
// Each answers exactly as the copying operations of record_text.h of the same job do,
// handing out views into the text it was given, which must outlive them.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// The subfields of a field text as TakeFirstSubfield takes them off its front, one call
// after the other: whatever stands before the first U+001F (the indicators) is passed
// over, and a U+001F at the very end gives no subfield.
class SubfieldCursor {
  public:
    explicit SubfieldCursor(TextView fieldText) : rest_(fieldText) {}

    // Takes the next subfield: its one-character code and its value up to the next
    // U+001F. Returns false, both empty, when no subfield is left.
    bool Next(TextView& code, TextView& value) {
        const size_t mark = rest_.find(kSubfieldMarker);
        if (mark == TextView::npos || mark + 1 >= rest_.size()) {
            rest_ = {};
            code = {};
            value = {};
            return false;
        }
        code = rest_.substr(mark + 1, 1);
        const TextView after = rest_.substr(mark + 2);
        const size_t next = after.find(kSubfieldMarker);
        value = next == TextView::npos ? after : after.substr(0, next);
        rest_ = next == TextView::npos ? TextView{} : after.substr(next);
        return true;
    }

    // What is left after the subfields taken so far, from its U+001F on.
    bool AtEnd() const { return rest_.empty(); }

  private:
    TextView rest_;
};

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

// The value of the first subfield with the code, as GetSubfield gives it (the empty view
// when there is none).
inline TextView FirstSubfieldValue(TextView fieldText, char16_t code) {
    const char16_t marker[] = {kSubfieldMarker, code};
    const size_t hit = fieldText.find(TextView(marker, 2));
    if (hit == TextView::npos || hit + 2 >= fieldText.size()) {
        return {};
    }
    const TextView rest = fieldText.substr(hit + 2);
    const size_t next = rest.find(kSubfieldMarker);
    return next == TextView::npos ? rest : rest.substr(0, next);
}

}  // namespace vorlane
