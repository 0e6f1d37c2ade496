// Walks over a field's text without copying it: its subfields one after another, and
// the pieces of a link field between its "$1" markers, as NextSubfield and
// GetSubfieldSpan give them, handed out as views into the text, which must outlive them.
#pragma once

#include <algorithm>

#include "record/parsed_record.h"
#include "record/record_text.h"

namespace vorlane {

// The n-th field of a three-digit tag, given as its number, in a record's parse, with its
// subfield markers: the field FieldOf gives by the tag's digits, empty when there is none.
inline FieldView FieldOfNumber(const ParsedRecord& parsed, int number, int n = 1) {
    const ParsedRecord::Entry* entry = parsed.Find(number, n);
    return entry == nullptr ? FieldView() : parsed.Field(*entry);
}

// The subfields of a field as NextSubfield takes them off its text, one call after the
// other. Given the field's view from the record's parse, it reads the markers the parse
// found instead of seeking them again.
class SubfieldWalk {
  public:
    explicit SubfieldWalk(TextView fieldText) : text_(fieldText), rest_(fieldText) {}
    explicit SubfieldWalk(const FieldView& field) : text_(field.text()), field_(&field) {}

    // The next subfield's one-character code and its value up to the next marker (a
    // marker right after a marker is the code); false, both empty, when none is left.
    bool Next(TextView& code, TextView& value) {
        if (field_ == nullptr) {
            return NextSubfield(rest_, code, value);
        }
        const int count = field_->MarkerCount();
        const size_t mark = next_ < count ? static_cast<size_t>(field_->Marker(next_)) : 0;
        if (next_ >= count || mark + 1 >= text_.size()) {
            next_ = count;
            code = {};
            value = {};
            return false;
        }
        code = text_.substr(mark + 1, 1);
        const size_t from = mark + 2;
        int after = next_ + 1;
        while (after < count && static_cast<size_t>(field_->Marker(after)) < from) {
            ++after;
        }
        const size_t end =
            after < count ? static_cast<size_t>(field_->Marker(after)) : text_.size();
        value = text_.substr(from, std::max(end, from) - from);
        next_ = after;
        return true;
    }

  private:
    TextView text_;
    TextView rest_;
    const FieldView* field_ = nullptr;
    int next_ = 0;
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

}  // namespace vorlane
