// The shortcut of the structure check, FieldStructureSurelyClean, held to the full check
// on a table of sound, broken and odd fields, under every switch of the check in turn:
// whenever it says "nothing to report", the full check reports nothing, and the check
// that takes it (CheckFieldStructure with the field's view) writes what the full check
// writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/check_marks_fixture.h"
#include "checks/field_structure.h"
#include "record/parsed_record.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::FlagsCheckTest;
using testing::RecordBuilder;

constexpr char16_t kMark = 0x1F;

// Indicators, then subfields each written as its code and value.
Text F(std::initializer_list<const char16_t*> parts) {
    Text out;
    bool first = true;
    for (const char16_t* p : parts) {
        if (!first) {
            out += kMark;
        }
        out += p;
        first = false;
    }
    return out;
}

struct ShortcutCase {
    const char* name;
    const char* tag;
    Text field;
    // Whether the shortcut is to decide the field (its answer then is exactly whether the
    // full check, all switches on, finds nothing); false for the ways it leaves to the
    // full check.
    bool decided;
};

// The rules the fields are held to: the profile's strings of a few kinds.
struct RulesCase {
    const char16_t* ind1;
    const char16_t* ind2;
    const char16_t* allowed;
    const char16_t* mandatory;
    const char16_t* nonRepeatable;
};

const std::vector<RulesCase>& RulesCases() {
    static const std::vector<RulesCase> cases = {
        {u"", u"", u"", u"", u""},        {u" 01", u" 1", u"abcdefz23479", u"a", u"ab"},
        {u" ", u"01", u"", u"1", u""},    {u"1", u"я", u"аbc", u"аb", u"б"},
        {u" 0", u" ", u"a", u"ab", u"a"},
    };
    return cases;
}

const std::vector<ShortcutCase>& FieldCases() {
    static const std::vector<ShortcutCase> cases = {
        {"sound", "200", F({u" 1", u"ax", u"by"}), true},
        {"sound_groups", "700", F({u" 1", u"3y", u"7z", u"ax", u"2s", u"4070"}), true},
        {"other_digits", "686", F({u"  ", u"a1", u"8x", u"9y", u"0z", u"1w"}), true},
        {"indicator_one", "200", F({u"x ", u"ax"}), true},
        {"indicator_two", "200", F({u" x", u"ax"}), true},
        {"short_indicators", "200", F({u"1", u"ax"}), true},
        {"long_indicators", "200", F({u"123", u"ax"}), true},
        {"no_marker", "200", u"1 ", true},
        {"empty_field", "200", u"", true},
        {"nul_indicator", "200", Text(1, u'\0') + Text(1, u'\0') + kMark + u"ax", true},
        {"repeated", "200", F({u"  ", u"ax", u"by", u"az"}), true},
        {"repeated_high_and_low", "200", F({u"  ", u"2x", u"ay", u"2z", u"aw"}), true},
        {"outside_allowed", "200", F({u"  ", u"qx"}), true},
        {"missing_mandatory", "200", F({u"  ", u"bx"}), true},
        {"empty_value", "200", F({u"  ", u"ax", u"b"}), true},
        {"empty_first_value", "200", F({u"  ", u"b", u"ax"}), true},
        {"start_group_after_letters", "700", F({u" 1", u"ax", u"3y"}), true},
        {"start_group_alone", "700", F({u" 1", u"3y"}), true},
        {"end_group_alone", "700", F({u" 1", u"4070"}), true},
        {"end_group_first", "700", F({u" 1", u"4070", u"ax"}), true},
        {"end_group_between", "700", F({u" 1", u"ax", u"4070", u"bx"}), true},
        {"start_group_down", "700", F({u" 1", u"7z", u"3y", u"ax"}), true},
        {"end_group_down", "700", F({u" 1", u"ax", u"4070", u"2s"}), true},
        {"order_of_a_link_field", "461", F({u" 1", u"ax", u"3y"}), true},
        {"order_of_604", "604", F({u" 1", u"4070", u"ax"}), true},
        {"link_field", "461", F({u" 0", u"12001 ", u"aTitle", u"1700 1", u"aName"}), true},
        {"nine_without_z", "200", F({u"  ", u"ax", u"9abc"}), true},
        {"nine_empty", "200", F({u"  ", u"ax", u"9"}), true},
        {"nine_z_link", "200", F({u"  ", u"ax", u"9z01200"}), false},
        {"six_link", "200", F({u"  ", u"6a01200", u"ax"}), false},
        {"six_empty", "200", F({u"  ", u"6", u"ax"}), false},
        {"marker_after_marker", "200", F({u"  ", u"", u"ax"}), false},
        {"marker_ends_field", "200", F({u"  ", u"ax", u""}), false},
        {"only_a_marker", "200", F({u"  ", u""}), false},
        {"cyrillic_code", "200", F({u"  ", u"аx", u"by"}), false},
        {"code_above_ascii_only", "200", F({u"  ", u"яz"}), false},
        {"letter_case", "200", F({u"  ", u"Ax", u"ay"}), true},
        {"punctuation_code", "200", F({u"  ", u"!x", u"ay"}), true},
        {"control_code", "200", F({u"  ", Text(1, u'\x1E').c_str(), u"ay"}), true},
    };
    return cases;
}

constexpr CheckKind kStructureKinds[] = {
    CheckKind::Indicators,     CheckKind::LinkSubfields,      CheckKind::SubfieldOrder,
    CheckKind::SubfieldCodes,  CheckKind::MandatorySubfields, CheckKind::NonRepeatableSubfields,
    CheckKind::EmptySubfields,
};

class FieldStructureShortcutTest : public FlagsCheckTest {
  protected:
    // Holds the shortcut to the full check for one field of a record; returns whether it
    // decided the field clean.
    static bool Compare(TextView record, TextView tag, const FieldView& field,
                        const SubfieldRules& rules) {
        Text full = u"old";
        int fullLast = -1;
        CheckFieldStructureInFull(record, field.text(), tag, 1, 3, fullLast, rules, full, 1, 0, 0,
                                  &field);
        // The full check reads the markers as the walk over the text finds them.
        Text byText = u"old";
        int byTextLast = -1;
        CheckFieldStructureInFull(record, field.text(), tag, 1, 3, byTextLast, rules, byText, 1, 0,
                                  0);
        EXPECT_EQ(full, byText);
        EXPECT_EQ(fullLast, byTextLast);
        const bool clean = FieldStructureSurelyClean(tag, rules, field);
        if (clean) {
            EXPECT_EQ(full, u"");
            EXPECT_EQ(fullLast, 3);
        }
        Text taken = u"old";
        int takenLast = -1;
        CheckFieldStructure(record, field.text(), tag, 1, 3, takenLast, rules, taken, 1, 0, 0,
                            &field);
        EXPECT_EQ(taken, full);
        EXPECT_EQ(takenLast, fullLast);
        return clean;
    }
};

TEST_F(FieldStructureShortcutTest, AgreesWithTheFullCheckOnEveryFieldAndSwitch) {
    for (const ShortcutCase& c : FieldCases()) {
        SCOPED_TRACE(c.name);
        const Text record = RecordBuilder().Control("001", u"id").Raw(c.tag, c.field).BuildText();
        const ParsedRecord parsed(record);
        const ParsedRecord::Entry* entry = parsed.Find(DigitTagNumberOf(std::string_view(c.tag)));
        ASSERT_NE(entry, nullptr);
        const FieldView field = parsed.Field(*entry);
        ASSERT_EQ(field.text(), c.field);
        const Text tag = FromAscii(c.tag);
        for (size_t r = 0; r < RulesCases().size(); ++r) {
            SCOPED_TRACE(r);
            const RulesCase& rc = RulesCases()[r];
            const SubfieldRules rules(rc.ind1, rc.ind2, rc.allowed, rc.mandatory, rc.nonRepeatable);
            SetAllKinds(1);
            const bool clean = Compare(record, tag, field, rules);
            if (c.decided) {
                // A decided field: the shortcut says "clean" exactly when it is.
                Text full;
                int last = 0;
                CheckFieldStructureInFull(record, field.text(), tag, 1, 0, last, rules, full, 1, 0,
                                          0, &field);
                EXPECT_EQ(clean, full.empty());
            } else {
                EXPECT_FALSE(clean);
            }
            for (const CheckKind kind : kStructureKinds) {
                SCOPED_TRACE(static_cast<int>(kind));
                SetAllKinds(1);
                SetKind(kind, 0);
                Compare(record, tag, field, rules);
            }
            SetAllKinds(0);
            Compare(record, tag, field, rules);
        }
    }
}

TEST_F(FieldStructureShortcutTest, ACleanFieldIsNeitherMarkedNorCounted) {
    const Text fieldText = F({u" 1", u"ax", u"by"});
    const Text record = RecordBuilder().Control("001", u"id").Raw("200", fieldText).BuildText();
    const ParsedRecord parsed(record);
    const FieldView field = parsed.Field(*parsed.Find(200));
    const SubfieldRules rules(u" ", u"1", u"ab", u"a", u"ab");
    ASSERT_TRUE(FieldStructureSurelyClean(u"200", rules, field));
    Text out = u"old";
    int last = -1;
    CheckFieldStructure(record, fieldText, u"200", 1, 4, last, rules, out, 7, 1, 1, &field);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(last, 4);
    for (int kind = 0; kind < kCheckKindCount; ++kind) {
        EXPECT_EQ(g_errorRecordsByCheckKind[static_cast<CheckKind>(kind)], 0);
    }
    EXPECT_EQ(g_errorRecordListFile.Lines(), u"");
}

}  // namespace
}  // namespace vorlane
