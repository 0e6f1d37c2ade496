/*
 * Checks the texts made for ISBN and ISSN areas, legal deposit numbers and patent document
 * numbers. Wrappers give the functions one signature, so a table row can pair a function with its
 * input and expected text, and a single loop runs the rows. In the inputs, $ and the next
 * character open a subfield: $91000 is code 9 with the value 1000. A field that is present counts
 * as produced even if no text comes of it, while an absent one leaves the output alone.
 */
#include "cardtext/standard_numbers.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "cardtext/area_test_support.h"
#include "cardtext/card_text.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

using namespace testing::areas;

// This wrapper takes a whole record. The two Field wrappers below take the text of one field, so
// their rows build the input with F instead of Record.
const Formatter kIsbn = [](const Text& r, Text& out, int& result) {
    FormatIsbnArea(r, out, result);
};
const Formatter kIssn = [](const Text& r, Text& out, int& result) {
    FormatIssnArea(r, out, result);
};
const Formatter kIsbnField = [](const Text& f, Text& out, int& result) {
    FormatIsbnAreaFromField(f, out, result);
};
const Formatter kIssnField = [](const Text& f, Text& out, int& result) {
    FormatIssnAreaFromField(f, out, result);
};
const Formatter kPatents = [](const Text& r, Text& out, int& result) {
    FormatPatentDocumentNumbers(r, out, result);
};
// The indent is captured by value, so the returned wrapper stays usable after this function has
// ended.
Formatter Deposit(int indent) {
    return [indent](const Text& r, Text& out, int& result) {
        FormatLegalDepositNumbers(r, out, indent, result);
    };
}

struct Case {
    const char* what;
    Formatter format;
    Text input;
    const char16_t* expected;
};

void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Outcome o = Apply(c.format, c.input);
        // Rows with an empty expected text must report this result as well, so a case of an absent
        // field does not belong in these tables.
        EXPECT_EQ(o.result, kAreaProduced) << c.what;
        // The whole output is compared, so blanks at the end of an expected text count.
        EXPECT_EQ(o.out, Text(c.expected)) << c.what;
    }
}

// The $9 print run goes to the front although it stands last in the field, and several are joined
// by commas before the first number. 1000 becomes "1000 экз.", while "5000 экз." keeps the unit it
// has. A closing full stop is added only where missing, so "100 р." does not get two. A print run
// alone ends without the usual blank.
TEST(IsbnAreaTest, Cases) {
    ExpectCases({
        {"number only", kIsbn, Record({{"010", u"  $a5-02-013-5"}}), u"- ISBN 5-02-013-5. "},
        {"qualification, price, print run", kIsbn,
         Record({{"010", u"  $a5-02-013-5$bв пер.$d100 р.$91000"}}),
         u"- 1000 экз. - ISBN 5-02-013-5 (в пер.) : 100 р. "},
        {"price without full stop", kIsbn, Record({{"010", u"  $a5-02$dБ. ц"}}),
         u"- ISBN 5-02 : Б. ц. "},
        {"price first", kIsbn, Record({{"010", u"  $d100 р"}}), u"- 100 р. "},
        {"erroneous only", kIsbn, Record({{"010", u"  $z5-02-0"}}), u"- ISBN 5-02-0 (ошибочн.). "},
        {"erroneous after number", kIsbn, Record({{"010", u"  $a5-02-1$z5-02-0"}}),
         u"- ISBN 5-02-1 : ISBN 5-02-0 (ошибочн.). "},
        {"print run already with unit", kIsbn, Record({{"010", u"  $a5-02$95000 экз."}}),
         u"- 5000 экз. - ISBN 5-02. "},
        {"print run only", kIsbn, Record({{"010", u"  $91000"}}), u"- 1000 экз."},
        // A qualification that opens the area has no blank before it.
        {"qualification only", kIsbn, Record({{"010", u"  $bб/ц"}}), u"- (б/ц). "},
        {"qualification and print run", kIsbn, Record({{"010", u"  $bб/ц$9500"}}),
         u"- 500 экз. - (б/ц). "},
        {"two fields", kIsbn, Record({{"010", u"  $a5-02-1"}, {"010", u"  $a5-02-2"}}),
         u"- ISBN 5-02-1. - ISBN 5-02-2. "},
        {"print run of the later field only", kIsbn,
         Record({{"010", u"  $a5-02-1"}, {"010", u"  $a5-02-2$9300"}}),
         u"- 300 экз. - ISBN 5-02-1. - ISBN 5-02-2. "},
        {"print run with numbers of blanks alone", kIsbn, Record({{"010", u"  $d   $9100"}}),
         u"- 100 экз."},
        {"no print run read after an empty field", kIsbn,
         Record({{"010", u"  $a5-02-1"}, {"010", u""}, {"010", u"  $a5-02-3$9300"}}),
         u"- ISBN 5-02-1. -. "},
        {"print runs of two fields", kIsbn,
         Record({{"010", u"  $a5-02-1$91000"}, {"010", u"  $a5-02-2$9500 экз."}}),
         u"- 1000 экз., 500 экз. - ISBN 5-02-1. - ISBN 5-02-2. "},
        {"other codes ignored", kIsbn, Record({{"010", u"  $cтекст"}}), u""},
        {"ISSN", kIssn, Record({{"011", u"  $a0130-1234$z0130-0000$b(рус.)"}}),
         u"- ISSN 0130-1234 : ISSN 0130-0000 (ошибочн.) ((рус.)). "},
        {"ISSN reads 011 only", kIssn, Record({{"010", u"  $a5-02"}, {"011", u"  $a0130-1234"}}),
         u"- ISSN 0130-1234. "},
    });
}

// The opening depends on the print run: with one, both kinds start with it and put the dash after
// it; without one, ISBN starts with a dash and ISSN does not.
TEST(IsbnAreaTest, FromField) {
    ExpectCases({
        {"ISBN number", kIsbnField, F(u"  $a5-02-013-5"), u"- ISBN 5-02-013-5. "},
        {"ISSN number, no dash", kIssnField, F(u"  $a0130-1234"), u"ISSN 0130-1234. "},
        {"ISBN with print run", kIsbnField, F(u"  $a5-02$d100 р.$91000"),
         u"1000 экз. - ISBN 5-02 : 100 р. "},
        {"ISSN with print run", kIssnField, F(u"  $a0130$9300"), u"300 экз. - ISSN 0130. "},
        // An empty number text takes the end mark as a single blank.
        {"ISBN nothing", kIsbnField, F(u"  $cтекст"), u"-  "},
        {"ISSN nothing", kIssnField, F(u""), u" "},
        {"ISBN print run only", kIsbnField, F(u"  $91000"), u"1000 экз. -  "},
    });
}

// Each 021 gives one line from its first $b, in brackets and after the indent; $a is not printed.
// No line end follows the last line.
TEST(LegalDepositNumbersTest, Cases) {
    ExpectCases({
        {"three lines indented", Deposit(2),
         Record({{"021", u"  $aRU$b01-1"}, {"021", u"  $b01-2"}, {"021", u"  $b01-3"}}),
         u"  [01-1]\r\n  [01-2]\r\n  [01-3]"},
        {"no indent", Deposit(0), Record({{"021", u"  $b01-1"}}), u"[01-1]"},
        {"first $b only", Deposit(0), Record({{"021", u"  $b01-1$b01-9"}}), u"[01-1]"},
        // The second 021 gets its line end even when the first printed nothing.
        {"first without $b", Deposit(1), Record({{"021", u"  $aRU"}, {"021", u"  $b01-2"}}),
         u"\r\n [01-2]"},
        {"none with $b", Deposit(1), Record({{"021", u"  $aRU"}}), u""},
    });
}

// Only fields with first indicator 1 are printed, so both 0 and a blank are left out. The brackets
// go by position in the record: the second field is printed as " (RU 2)" even though the first was
// skipped.
TEST(PatentDocumentNumbersTest, Cases) {
    ExpectCases({
        {"country and number", kPatents, Record({{"029", u"1 $cRU$b2123456"}}), u"RU 2123456"},
        {"number without country", kPatents, Record({{"029", u"1 $bГОСТ 7.1-2003"}}),
         u"ГОСТ 7.1-2003"},
        {"two numbers", kPatents, Record({{"029", u"1 $cRU$b2123456"}, {"029", u"1 $cSU$b123"}}),
         u"RU 2123456 (SU 123)"},
        {"indicator 0 left out", kPatents,
         Record({{"029", u"0 $cRU$b1"}, {"029", u"1 $cRU$b2"}, {"029", u"  $cRU$b3"}}), u" (RU 2)"},
        {"only indicator 0", kPatents, Record({{"029", u"0 $cRU$b1"}}), u""},
    });
}

TEST(StandardNumbersTest, AbsentFieldLeavesOutputUntouched) {
    // The 020 lies next to the tags these functions read, so a loose match on the tag would show
    // here.
    const Text record = Record({{"200", u"1 $aЗаглавие"}, {"020", u"  $aRU$b01"}});
    // The two Field wrappers are not in this list: they are given a field rather than a record,
    // and even an empty one counts as produced.
    for (const Formatter& format : {kIsbn, kIssn, kPatents, Deposit(2)}) {
        const Outcome o = Apply(format, record);
        EXPECT_EQ(o.result, kAreaAbsent);
        EXPECT_EQ(o.out, u"untouched");
    }
}

}  // namespace
}  // namespace vorlane
