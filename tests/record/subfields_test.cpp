#include "record/subfields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

const Text kMark(1, kSubfieldMarker);

std::string U8(TextView text) {
    return sys::EncodeUtf8(text);
}

// A walk written out as "code=value" items.
template <typename Range>
std::vector<Text> Walked(Range range) {
    std::vector<Text> items;
    for (const auto& [code, value] : range) {
        items.push_back(Text(1, code) + u"=" + Text(value));
    }
    return items;
}

// What repeated TakeFirstSubfield calls take off the text, until rest is empty.
std::vector<Text> Taken(TextView text) {
    std::vector<Text> items;
    Text rest(text);
    Text code;
    Text value;
    while (!rest.empty()) {
        TakeFirstSubfield(rest, rest, code, value);
        if (!code.empty()) {
            items.push_back(code + u"=" + value);
        }
    }
    return items;
}

// Field texts at the edges of the walk: nothing before the first marker, a marker at the
// very end, empty values, markers in a row, no marker at all.
std::vector<Text> EdgeTexts() {
    const Text& m = kMark;
    return {
        u"",
        u"12",
        m,
        u"  " + m,
        u"  " + m + u"a",
        m + u"ax",
        u"  " + m + u"ab" + m + u"c" + m,
        m + m + u"x" + m + m,
        u"  " + m + u"a" + m + u"b" + m + u"c",
        u"  " + m + u"1200  " + m + u"aT" + m + u"1" + m + u"1700" + m + u"1",
        m + m + m + u"a" + m + m,
        u"  " + m + m,
        u"01" + m + u"1001abc" + m + u"a" + m + u"1",
    };
}

TEST(SubfieldsOfTest, TakesTheSubfieldsInOrderWithoutTheIndicators) {
    const Text field = u"1 " + kMark + u"aВойна и мир" + kMark + u"fЛев Толстой";
    EXPECT_EQ(Walked(SubfieldsOf(field)), (std::vector<Text>{u"a=Война и мир", u"f=Лев Толстой"}));
}

TEST(SubfieldsOfTest, AFieldWithoutSubfieldsGivesNone) {
    for (const Text& text : {Text(), Text(u"1 "), Text(u"12") + kMark, kMark}) {
        EXPECT_TRUE(Walked(SubfieldsOf(text)).empty()) << U8(text);
    }
}

TEST(SubfieldsOfTest, EmptyValuesAndMarkersAtTheEdges) {
    const Text& m = kMark;
    // Empty values are walked like any other.
    const Text empties = u"  " + m + u"a" + m + u"b" + m + u"cz";
    EXPECT_EQ(Walked(SubfieldsOf(empties)), (std::vector<Text>{u"a=", u"b=", u"c=z"}));
    // A marker at the very start is read as one; one that ends the field ends the walk.
    const Text edges = m + u"ax" + m;
    EXPECT_EQ(Walked(SubfieldsOf(edges)), (std::vector<Text>{u"a=x"}));
    // A marker right after a marker is its code.
    const Text doubled = m + m + u"x" + m + m;
    EXPECT_EQ(Walked(SubfieldsOf(doubled)), (std::vector<Text>{Text(m) + u"=x", Text(m) + u"="}));
}

TEST(SubfieldsOfTest, TakesWhatTakeFirstSubfieldTakes) {
    for (const Text& text : EdgeTexts()) {
        EXPECT_EQ(Walked(SubfieldsOf(text)), Taken(text)) << U8(text);
    }
}

// The walk over the markers a parse found takes the subfields NextSubfield takes off
// the text, also where a marker follows a marker or ends the field.
TEST(SubfieldsOfTest, OverTheParseTakesWhatNextSubfieldTakes) {
    for (const Text& text : EdgeTexts()) {
        const Text record = RecordBuilder().Raw("200", text).BuildText();
        const ParsedRecord parsed(record);
        const FieldView field = parsed.Field(u"200");
        ASSERT_EQ(field.text(), text) << U8(text);
        std::vector<Text> expected;
        TextView rest = text;
        TextView code;
        TextView value;
        while (NextSubfield(rest, code, value)) {
            expected.push_back(Text(code) + u"=" + Text(value));
        }
        EXPECT_EQ(Walked(SubfieldsOf(field)), expected) << U8(text);
        EXPECT_EQ(Walked(SubfieldsOf(TextView(text))), expected) << U8(text);
        // The values are views into the record's own field.
        const TextView whole = field.text();
        for (const Subfield& subfield : SubfieldsOf(field)) {
            const TextView v = subfield.value;
            EXPECT_TRUE(v.empty() || (v.data() >= whole.data() &&
                                      v.data() + v.size() <= whole.data() + whole.size()));
        }
    }
}

TEST(SubfieldsOfTest, AnIteratorPastTheEndStaysThere) {
    const Text field = u"  " + kMark + u"ax";
    auto it = SubfieldsOf(field).begin();
    ASSERT_FALSE(it == std::default_sentinel);
    EXPECT_EQ(it->code, u'a');
    EXPECT_EQ(it->value, u"x");
    ++it;
    EXPECT_TRUE(it == std::default_sentinel);
    ++it;
    EXPECT_TRUE(it == std::default_sentinel);
}

// The steps of the coded-data checks' walk: every subfield, and one empty step when the
// walk finds nothing more to take before the text is used up.
TEST(SubfieldStepsTest, RunAtLeastOnce) {
    const Text& m = kMark;
    const auto steps = [](TextView text) {
        std::vector<Text> items;
        ForEachSubfieldStep(text, [&](TextView code, TextView value) {
            items.push_back(Text(code) + u"=" + Text(value));
        });
        return items;
    };
    EXPECT_EQ(steps(u""), (std::vector<Text>{u"="}));
    EXPECT_EQ(steps(u"12"), (std::vector<Text>{u"="}));
    EXPECT_EQ(steps(u"12" + m), (std::vector<Text>{u"="}));
    EXPECT_EQ(steps(u"12" + m + u"ax" + m + u"b"), (std::vector<Text>{u"a=x", u"b="}));
    // A marker that ends the field after its subfields is one more, empty, step.
    EXPECT_EQ(steps(u"12" + m + u"ax" + m), (std::vector<Text>{u"a=x", u"="}));
    // Two markers at the end are a subfield whose code is the second.
    EXPECT_EQ(steps(u"12" + m + u"ax" + m + m), (std::vector<Text>{u"a=x", Text(m) + u"="}));
}

}  // namespace
}  // namespace vorlane
