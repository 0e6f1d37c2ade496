// What the tests of the record-level area formatters share: field texts written with
// "$", records made of them, and a formatter's outcome with its untouched default.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

#include "support/record_builder.h"

namespace vorlane::testing::areas {

// A field text written with "$" for the subfield marker: "  $aМосква$cНаука".
inline Text F(const char16_t* text) {
    Text out(text);
    for (char16_t& c : out) {
        if (c == u'$') {
            c = kSubfieldMark;
        }
    }
    return out;
}

// A record of the given fields, in this order, after a 001.
inline Text Record(std::initializer_list<std::pair<const char*, const char16_t*>> fields) {
    RecordBuilder builder;
    builder.Control("001", u"id");
    for (const auto& [tag, text] : fields) {
        builder.Raw(tag, F(text));
    }
    return builder.BuildText();
}

struct Outcome {
    Text out = u"untouched";
    int result = -1;
};

using Formatter = std::function<void(const Text& input, Text& out, int& result)>;

inline Outcome Apply(const Formatter& format, const Text& input) {
    Outcome o;
    format(input, o.out, o.result);
    return o;
}

}  // namespace vorlane::testing::areas
