// The walk over a field's subfields, in the order in which they stand, that every reader
// of a field shares:
//
//   for (const auto& [code, value] : SubfieldsOf(field)) ...
//
// It takes the subfields as repeated TakeFirstSubfield calls (or NextSubfield on views)
// take them off the front of the field: the text before the first U+001F (the
// indicators) is passed over, a U+001F that ends the field ends the walk, and a U+001F
// right after a marker is that marker's code. Each code and value is a view into the
// field, which must outlive the walk; nothing is copied.
//
// Given a field's view from the record's parse (FieldView), the walk reads the markers
// the parse found instead of seeking them again.
#pragma once

#include <cstddef>
#include <iterator>

#include "record/parsed_record.h"
#include "record/record_text.h"

namespace vorlane {

// One subfield: its one-character code and its value up to the next marker.
struct Subfield {
    char16_t code = 0;
    TextView value;
};

namespace subfield_markers {

// Where the markers of a field are: sought in its text, ...
class MarkersSought {
  public:
    explicit MarkersSought(TextView text) : text_(text) {}
    TextView text() const { return text_; }
    // The index of the first marker; the text's size when there is none.
    size_t First() const { return Found(0); }
    // The first marker after the code of the marker at mark (which may be a marker).
    size_t After(size_t mark) const { return Found(mark + 2); }

  private:
    size_t Found(size_t from) const {
        const size_t found = from < text_.size()
                                 ? FindMarker(TextView(text_.data() + from, text_.size() - from))
                                 : TextView::npos;
        return found == TextView::npos ? text_.size() : from + found;
    }

    TextView text_;
};

// ... or read from the record's parse, which found them all. They are asked for in order.
class MarkersParsed {
  public:
    explicit MarkersParsed(const FieldView& field) : field_(field) {}
    TextView text() const { return field_.text(); }
    size_t First() const { return At(0); }
    // Asked for the marker last given: the next one, passing over one that is its code.
    size_t After(size_t mark) {
        ++next_;
        if (next_ < field_.MarkerCount() && static_cast<size_t>(field_.Marker(next_)) == mark + 1) {
            ++next_;
        }
        return At(next_);
    }

  private:
    size_t At(int k) const {
        return k < field_.MarkerCount() ? static_cast<size_t>(field_.Marker(k)) : field_.size();
    }

    FieldView field_;
    int next_ = 0;  // the index of the marker last given
};

}  // namespace subfield_markers

template <typename Markers>
class BasicSubfieldIterator {
  public:
    using value_type = Subfield;
    using difference_type = std::ptrdiff_t;

    explicit BasicSubfieldIterator(Markers markers) : markers_(markers) {
        TakeAt(markers_.First());
    }

    const Subfield& operator*() const { return current_; }
    const Subfield* operator->() const { return &current_; }
    BasicSubfieldIterator& operator++() {
        TakeAt(next_);
        return *this;
    }
    void operator++(int) { TakeAt(next_); }
    bool operator==(std::default_sentinel_t) const { return done_; }

  private:
    // The subfield of the marker at mark: its code is the character after it (also when
    // that is a marker), its value runs to the next marker after the code. A marker that
    // ends the text, or none, ends the walk.
    void TakeAt(size_t mark) {
        const TextView text = markers_.text();
        if (mark + 1 >= text.size()) {
            done_ = true;
            current_ = {};
            next_ = text.size();
            return;
        }
        current_.code = text[mark + 1];
        const size_t from = mark + 2;
        next_ = markers_.After(mark);
        // from is at most the text's size, and next_ not before it.
        current_.value = TextView(text.data() + from, next_ - from);
    }

    Markers markers_;
    size_t next_ = 0;  // the marker after the current subfield
    bool done_ = false;
    Subfield current_;
};

// The subfields of a field, for a range-for.
template <typename Markers>
class BasicSubfieldRange {
  public:
    explicit BasicSubfieldRange(Markers markers) : markers_(markers) {}
    BasicSubfieldIterator<Markers> begin() const {
        return BasicSubfieldIterator<Markers>(markers_);
    }
    std::default_sentinel_t end() const { return {}; }

  private:
    Markers markers_;
};

using SubfieldRange = BasicSubfieldRange<subfield_markers::MarkersSought>;
using ParsedSubfieldRange = BasicSubfieldRange<subfield_markers::MarkersParsed>;

inline SubfieldRange SubfieldsOf(TextView fieldText) {
    return SubfieldRange(subfield_markers::MarkersSought(fieldText));
}
inline ParsedSubfieldRange SubfieldsOf(const FieldView& field) {
    return ParsedSubfieldRange(subfield_markers::MarkersParsed(field));
}
// A field text that dies before the loop begins would leave the walk on freed memory.
SubfieldRange SubfieldsOf(Text&& fieldText) = delete;

// The steps of the subfield walk that the coded-data checks make on a copy of their
// field: visit(code, value) after every TakeFirstSubfield step until nothing is left.
// The walk runs at least once, so a field without subfields gives one visit with an
// empty code and value, and so does a U+001F that ends the field (one that is not the
// code of a marker before it) after its subfields.
template <typename Visit>
void ForEachSubfieldStep(TextView fieldText, Visit&& visit) {
    TextView rest = fieldText;
    TextView code;
    TextView value;
    do {
        NextSubfield(rest, code, value);
        visit(code, value);
    } while (!rest.empty());
}

}  // namespace vorlane
