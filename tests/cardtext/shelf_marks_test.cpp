/*
 * Checks how the holdings in fields 852 and 899 become a list of shelf marks, and how copy notes
 * and copy numbers are gathered on the way. The formatters depend on shared state besides the
 * record: the list options, the path of the loaded file and the VORLANE_DEPARTMENT variable. The
 * fixture resets all three around each test, and a test sets what it needs before it calls Format,
 * which picks one of the four formatters. With no holdings field at all the user's department,
 * taken from the variable or the path, supplies the text instead. The last test asks whether a
 * record's shelf marks belong to one department, which also draws on a link index.
 */
#include "cardtext/shelf_marks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "record/input_session.h"
#include "record/link_index.h"
#include "settings/settings.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::LeaderWith;
using testing::RecordBuilder;
using testing::Sub;

// A path whose characters 15 and on are the department code given.
Text PathWithDepartment(TextView code) {
    // The prefix must stay 14 characters long. With "VD" the path is then exactly 16 characters,
    // and with "V" it is one short.
    Text path = u"D:/library/in/";  // 14 characters
    path += code;
    return path;
}

// Every test starts with no list option on, no loaded path and no department variable.
class ShelfMarksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied before the variable is removed, because the pointer from getenv may
        // not be used after unsetenv.
        if (const char* value = std::getenv("VORLANE_DEPARTMENT")) {
            savedVariable_ = value;
        }
        unsetenv("VORLANE_DEPARTMENT");
        ClearOptions();
        g_inputFilePath.clear();
    }
    // Runs after a failed test as well, so options, path and variable do not leak into the next
    // one. The else branch removes a variable that the test itself has set.
    void TearDown() override {
        if (savedVariable_) {
            setenv("VORLANE_DEPARTMENT", savedVariable_->c_str(), 1);
        } else {
            unsetenv("VORLANE_DEPARTMENT");
        }
        ClearOptions();
        g_inputFilePath.clear();
    }
    // The options are global, so each element is cleared, not just the two these tests switch on.
    static void ClearOptions() {
        for (int& option : g_listOptions) {
            option = 0;
        }
    }

    // Holds everything one formatter call writes. The two copy texts start empty because the
    // formatters append to them.
    struct Output {
        Text list;
        Text copyNote;
        Text copyNumber;
        int result = -1;
    };
    enum class Kind { k852, k899, k852Microform, k899Microform };
    // Calls the formatter for kind with the parameters the four have in common. By default there
    // is no filter and includeMicroforms is 0.
    static Output Format(Kind kind, const Text& record, TextView filter = u"",
                         int includeMicroforms = 0) {
        Output out;
        // The placeholder tells an absent area, which leaves the list alone, from a produced one
        // whose list is empty.
        out.list = u"untouched";
        // A Kind added without a case here would come back with the list "untouched" and the
        // result -1.
        switch (kind) {
            case Kind::k852:
                FormatShelfMarks852(record, out.list, filter, includeMicroforms, out.copyNote,
                                    out.copyNumber, out.result);
                break;
            case Kind::k899:
                FormatShelfMarks899(record, out.list, filter, includeMicroforms, out.copyNote,
                                    out.copyNumber, out.result);
                break;
            case Kind::k852Microform:
                FormatShelfMarks852ForMicroforms(record, out.list, filter, includeMicroforms,
                                                 out.copyNote, out.copyNumber, out.result);
                break;
            case Kind::k899Microform:
                FormatShelfMarks899ForMicroforms(record, out.list, filter, includeMicroforms,
                                                 out.copyNote, out.copyNumber, out.result);
                break;
        }
        return out;
    }
    // Drops the result, so it suits tests in which the list alone decides.
    static Text List852(const Text& record) { return Format(Kind::k852, record).list; }

  private:
    // Empty when the variable was not set before the test, which differs from being set to an
    // empty string.
    std::optional<std::string> savedVariable_;
};

// An item is the department $b, a blank and the call number $j, then a slash and the first $i that
// is not empty. Items are joined by a semicolon and two blanks.
TEST_F(ShelfMarksTest, ItemsOfTheInstitutionsHoldings) {
    struct Case {
        const char* what;
        Text record;
        Text expected;
    };
    // Hidden parts drop out before an item is put together. The $b values "Ж" and "1а" join into
    // the hidden "Ж1а" and are cleared, so the next $b, "ОФ", starts afresh and the item is "ОФ
    // Б". The alternative "Alt" is printed because the call number "Ш1-5" is hidden; where $j
    // stays, as in "ОФ Б/экз. 1", the alternative "K" is left out.
    const Case cases[] = {
        {"department and call number, then a copy designation alone",
         RecordBuilder()
             .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А123"}})
             .Field("852", u"  ", {{'a', u"QXB"}, {'i', u"2"}})
             .BuildText(),
         u"ОФ А123;  /2"},
        {"hidden department and call number are both lost",
         RecordBuilder()
             .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"Ж1а"}, {'j', u"Ш1-5"}})
             .BuildText(),
         u""},
        {"then the alternative stands alone",
         RecordBuilder()
             .Field("852", u"  ",
                    {{'a', u"QXB"}, {'b', u"Ж1а"}, {'j', u"Ш1-5"}, {'c', u"Alt"}, {'h', u"H"}})
             .BuildText(),
         u"Alt"},
        {"a call number after a hidden department has no leading blank",
         RecordBuilder()
             .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"Ж1а"}, {'j', u"Б45"}})
             .BuildText(),
         u"Б45"},
        {"the call number wins over the alternative; the first $i is the copy",
         RecordBuilder()
             .Field("852", u"  ",
                    {{'a', u"ЗВЖ"},
                     {'k', u"K"},
                     {'b', u"ОФ"},
                     {'j', u"Б"},
                     {'i', u""},
                     {'i', u"экз. 1"},
                     {'i', u"экз. 2"}})
             .BuildText(),
         u"ОФ Б/экз. 1"},
        {"$b and $j values are appended to each other",
         RecordBuilder()
             .Field("852", u"  ",
                    {{'a', u"QXB"}, {'b', u"О"}, {'b', u"Ф"}, {'j', u"1"}, {'j', u"2"}})
             .BuildText(),
         u"ОФ 12"},
        {"values joined into a hidden department are dropped, and a later $b starts anew",
         RecordBuilder()
             .Field("852", u"  ",
                    {{'a', u"QXB"}, {'b', u"Ж"}, {'b', u"1а"}, {'b', u"ОФ"}, {'j', u"Б"}})
             .BuildText(),
         u"ОФ Б"},
        {"a lower-case $a is the institution's, one with a trailing blank is not",
         RecordBuilder()
             .Field("852", u"  ", {{'a', u"qxb"}, {'b', u"А"}})
             .Field("852", u"  ", {{'a', u"QXB "}, {'b', u"Б"}})
             .Field("852", u"  ", {{'a', u"звж"}, {'b', u"В"}})
             .BuildText(),
         u"А;  В"},
        {"an occurrence that gives nothing adds no separator",
         RecordBuilder()
             .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"А"}})
             .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"Я"}})
             .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"В"}})
             .BuildText(),
         u"А;  В"},
        {"an empty occurrence ends the walk",
         RecordBuilder()
             .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"А"}})
             .Raw("852", u"")
             .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"В"}})
             .BuildText(),
         u"А"},
    };
    for (const Case& c : cases) {
        const Output out = Format(Kind::k852, c.record);
        EXPECT_EQ(out.list, c.expected) << c.what;
        // The result is kAreaProduced even for an empty list, since the record does have an 852.
        EXPECT_EQ(out.result, kAreaProduced) << c.what;
    }
}

TEST_F(ShelfMarksTest, OtherInstitutionGivesTheEmptyListAndNoSiglum) {
    // This path would give "Дю" for a record without holdings. The empty list shows that the
    // presence of an 852 shuts out the siglum, even when the field belongs to another institution.
    g_inputFilePath = PathWithDepartment(u"VD03");
    const Output out = Format(
        Kind::k852, RecordBuilder().Field("852", u"  ", {{'a', u"ABC"}, {'b', u"ОФ"}}).BuildText());
    EXPECT_EQ(out.list, u"");
    EXPECT_EQ(out.result, kAreaProduced);
}

TEST_F(ShelfMarksTest, SiglumOfTheUsersDepartmentWithoutHoldings) {
    struct Case {
        Text path;
        Text expected;  // empty: result 2, output untouched
    };
    // The code is compared by its leading characters, and the longer match counts: "VD03" gives
    // "Дю", while "VD" and "VDX01" give "Д". A code can also need its digits, as "PEZ02" gives a
    // siglum and "PEZ01" none.
    const Case cases[] = {
        {PathWithDepartment(u"VD03/x.iso"), u"Дю"},  // replaces the "Д" of "VD"
        {PathWithDepartment(u"vd03"), u"Дю"},        // upper-cased
        {PathWithDepartment(u"VD"), u"Д"},           // the path ends at character 16
        {PathWithDepartment(u"VDX01"), u"Д"},
        {PathWithDepartment(u"V"), u""},         // shorter than 16 characters
        {PathWithDepartment(u"DUF01"), u"ДУФ"},  // once: replaces the "ДУФ" of "DUF"
        {PathWithDepartment(u"DUF"), u"ДУФ"},
        {PathWithDepartment(u"UVPEE"), u"УВРЕЕ"},
        {PathWithDepartment(u"UVR03"), u"УВРЕЕ"},
        {PathWithDepartment(u"ZUG"), u"ЗУГ"},
        {PathWithDepartment(u"PEZ02"), u"Цэ"},
        {PathWithDepartment(u"PEZ01"), u""},
        {u"", u""},                                  // batch mode
        {PathWithDepartment(u"VD03/x.iso"), u"Дю"},  // again, after the others
    };
    // With neither 852 nor 899 in the record, the siglum takes the place of the list.
    const Text record = RecordBuilder().Control("001", u"x").BuildText();
    // The first path comes back as the last case, so a lookup that altered shared data would show
    // up there.
    for (const Case& c : cases) {
        g_inputFilePath = c.path;
        for (Kind kind : {Kind::k852, Kind::k899, Kind::k852Microform}) {
            const Output out = Format(kind, record);
            if (c.expected.empty()) {
                EXPECT_EQ(out.result, kAreaAbsent);
                EXPECT_EQ(out.list, u"untouched");
            } else {
                EXPECT_EQ(out.result, kAreaProduced);
                EXPECT_EQ(out.list, c.expected);
            }
        }
    }
}

TEST_F(ShelfMarksTest, DepartmentVariableReplacesThePath) {
    const Text record = RecordBuilder().Control("001", u"x").BuildText();
    g_inputFilePath = PathWithDepartment(u"ZUG");
    // The variable holds the code from its first character, with no path prefix to skip, and is
    // upper-cased like the path. It wins over the "ZUG" of the path.
    setenv("VORLANE_DEPARTMENT", "vd03", 1);
    EXPECT_EQ(List852(record), u"Дю");
    g_inputFilePath.clear();
    setenv("VORLANE_DEPARTMENT", "DUF01", 1);
    EXPECT_EQ(List852(record), u"ДУФ");
    // One character is too short for a code, just as with the path, so the area is absent.
    setenv("VORLANE_DEPARTMENT", "V", 1);
    EXPECT_EQ(Format(Kind::k852, record).result, kAreaAbsent);
    // The path counts again as soon as the variable is gone, so its value must be read at each
    // call and not kept from the first.
    unsetenv("VORLANE_DEPARTMENT");
    g_inputFilePath = PathWithDepartment(u"ZUG");
    EXPECT_EQ(List852(record), u"ЗУГ");
}

TEST_F(ShelfMarksTest, HiddenLocations) {
    struct Case {
        const char16_t* code;
        int hidden;
    };
    // The comparison is exact about case and position: "Я1" is hidden but "я1" is not, and a
    // leading blank makes " Ж1" a shown location. Some codes need more than their beginning, so
    // "(Э" without the closing parenthesis is shown, and so is "Фэлун" although "Фэлу" is hidden.
    const Case cases[] = {
        {u"Ж1", 1},    {u"Ж2-3", 1},  {u"Ш1", 1},   {u"Р2", 1},  {u"Х1", 1},  {u"Жю1", 1},
        {u"Шю2", 1},   {u"Рю1", 1},   {u"Хю2", 1},  {u"Ж3", 0},  {u"Жю3", 0}, {u"Фэ", 1},
        {u"Фэю12", 1}, {u"Фэлун", 0}, {u"Фэлу", 1}, {u"Щ", 1},   {u"(Э)", 1}, {u"(Эю)5", 1},
        {u"(Э", 0},    {u"ГЯ", 1},    {u"Дз", 1},   {u"Я1", 1},  {u"я1", 0},  {u" Ж1", 0},
        {u"ФЗ", 0},    {u"Фз1", 0},   {u"Цх", 0},   {u"ТХ1", 1}, {u"тх1", 0}, {u"КЭВ", 1},
        {u"КЭ", 0},    {u"", 0},      {u"ОФ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCopyLocationHidden(c.code), c.hidden) << sys::EncodeUtf8(c.code);
    }
    // Each option uncovers its own group and no other: this one shows "ТХ1" but leaves "КЭВ"
    // hidden until the exchange fund option is on. "Ж1" stays hidden with both.
    g_listOptions[ListOption::DepartmentForm] = 1;
    EXPECT_EQ(IsCopyLocationHidden(u"ТХ1"), 0);
    EXPECT_EQ(IsCopyLocationHidden(u"КЭВ"), 1);
    g_listOptions[ListOption::ExchangeFundForm] = 1;
    EXPECT_EQ(IsCopyLocationHidden(u"КЭВ"), 0);
    EXPECT_EQ(IsCopyLocationHidden(u"Ж1"), 1);
}

TEST_F(ShelfMarksTest, ListOptionsSelectTheCopiesShown) {
    // The call numbers are picked so that each meets a different rule: "тх12" and "ТХ3" differ in
    // case only, "Ж1" is hidden under all option settings used here, and "КЭ7" belongs to the
    // exchange fund selection.
    const Text record = RecordBuilder()
                            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"А"}, {'j', u"тх12"}})
                            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"Б"}, {'j', u"Ж1"}})
                            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"В"}, {'j', u"КЭ7"}})
                            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"Г"}, {'j', u"ТХ3"}})
                            .BuildText();
    struct Case {
        int departmentForm, exchangeFund;
        const char16_t* filter;
        Text expected;
        Text microforms;  // every holding shown; only the hidden "ТХ" follows the option
    };
    // In the first row "Б" and "Г" stand without call numbers because "Ж1" and "ТХ3" are hidden.
    // With the department form on, "ТХ3" appears and only the two holdings with that prefix are
    // kept, in either case of letters.
    const Case cases[] = {
        // The "ТХ" call number is hidden while the department form is off; the check of
        // call numbers is case-sensitive, the selection by prefix is not.
        {0, 0, u"", u"А тх12;  Б;  В КЭ7;  Г", u"А тх12;  Б;  В КЭ7;  Г"},
        {0, 0, u"FZ", u"", u"А тх12;  Б;  В КЭ7;  Г"},
        {1, 0, u"", u"А тх12;  Г ТХ3", u"А тх12;  Б;  В КЭ7;  Г ТХ3"},
        // The option overrides the filter.
        {1, 0, u"FZ", u"А тх12;  Г ТХ3", u"А тх12;  Б;  В КЭ7;  Г ТХ3"},
        {0, 1, u"", u"В КЭ7", u"А тх12;  Б;  В КЭ7;  Г"},
        // The last check decides.
        {1, 1, u"", u"В КЭ7", u"А тх12;  Б;  В КЭ7;  Г ТХ3"},
    };
    for (const Case& c : cases) {
        // Both options are written for each row, so no row inherits a setting from the one before.
        g_listOptions[ListOption::DepartmentForm] = c.departmentForm;
        g_listOptions[ListOption::ExchangeFundForm] = c.exchangeFund;
        EXPECT_EQ(Format(Kind::k852, record, c.filter).list, c.expected)
            << c.departmentForm << c.exchangeFund << sys::EncodeUtf8(c.filter);
        // The filter is not passed here, so the first two rows expect the same list.
        EXPECT_EQ(Format(Kind::k852Microform, record).list, c.microforms)
            << c.departmentForm << c.exchangeFund;
    }
}

TEST_F(ShelfMarksTest, MicroformVariants) {
    // One holding is ordinary, one has "фз" as its department, one has it in the call number and
    // one has it in capitals.
    const Text record = RecordBuilder()
                            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А1"}})
                            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"фз"}, {'j', u"М1"}})
                            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"фз-2"}})
                            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ФЗ"}, {'j', u"М3"}})
                            .BuildText();
    // The filter and the flag are not opposites. The filter keeps "фз М1" alone, while an empty
    // filter with the flag at 0 leaves out all three microform holdings, "ОФ фз-2" and "ФЗ М3"
    // among them.
    EXPECT_EQ(Format(Kind::k852Microform, record, kMicroformLocationFilter).list, u"фз М1");
    EXPECT_EQ(Format(Kind::k852Microform, record, u"", 0).list, u"ОФ А1");
    EXPECT_EQ(Format(Kind::k852Microform, record, u"", 1).list, u"ОФ А1;  фз М1;  ОФ фз-2;  ФЗ М3");
    // The call-number prefix alone makes a microform holding.
    const Text byCallNumber = RecordBuilder()
                                  .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А1"}})
                                  .Field("852", u"  ", {{'a', u"QXB"}, {'j', u"Фз-9"}})
                                  .BuildText();
    // This field has no $b, and its call number "Фз-9" passes the filter; "ОФ фз-2" above, which
    // has a department, did not.
    EXPECT_EQ(Format(Kind::k852Microform, byCallNumber, kMicroformLocationFilter).list, u"Фз-9");
    // The ordinary formatters ignore includeMicroforms.
    EXPECT_EQ(Format(Kind::k852, record, u"", 0).list, u"ОФ А1;  фз М1;  ОФ фз-2;  ФЗ М3");
}

TEST_F(ShelfMarksTest, CopyNotesAndNumbersAreCollectedFromShownFields) {
    const Text record =
        RecordBuilder()
            .Field("899", u"  ",
                   {{'a', u"QXB"}, {'m', u"m1"}, {'p', u"p1"}, {'m', u"m2"}, {'t', u"t1"}})
            .Field("899", u"  ", {{'a', u"OTHER"}, {'m', u"skipped"}, {'t', u"skipped"}})
            .Field("899", u"  ", {{'a', u"QXB"}, {'m', u"m3"}, {'t', u"t2"}})
            .BuildText();
    // $m and $p go into one note in the order they stand in the record, which gives "m1p1m2" and
    // then "m3". The fields print no shelf mark, so the list is empty, but their notes and numbers
    // are still gathered.
    const Output out = Format(Kind::k899, record);
    EXPECT_EQ(out.copyNote, u"m1p1m2m3");
    EXPECT_EQ(out.copyNumber, u"t1t2");
    EXPECT_EQ(out.list, u"");

    // The outputs are only appended to; 852 does not read $p.
    const Text record852 =
        RecordBuilder().Field("852", u"  ", {{'a', u"QXB"}, {'m', u"m"}, {'p', u"p"}}).BuildText();
    // Both texts begin with a prefix so that a formatter that overwrote them would be noticed.
    Text list, note = u"old:", number = u"n:";
    int result = -1;
    FormatShelfMarks852(record852, list, u"", 0, note, number, result);
    EXPECT_EQ(note, u"old:m");
    EXPECT_EQ(number, u"n:");
    // The note carries on from the 852 call: "old:m" followed by "m1p1m2m3".
    FormatShelfMarks899ForMicroforms(record, list, u"", 0, note, number, result);
    EXPECT_EQ(note, u"old:mm1p1m2m3");
}

TEST_F(ShelfMarksTest, DepartmentKevCallNumbersFollowTheLastDepartmentCheck) {
    // The code is given in lower case and still selects the special rule for this department.
    g_inputFilePath = PathWithDepartment(u"kev01");
    const Text record =
        RecordBuilder()
            .Field("852", u"  ", {{'a', u"QXB"}, {'j', u"Ш1-a"}})                // no check yet
            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"Ж1"}, {'j', u"А1"}})    // hidden dept
            .Field("852", u"  ", {{'a', u"QXB"}, {'j', u"А2"}})                  // carried over
            .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ш1-b"}})  // shown dept
            .BuildText();
    // Here the last department check decides about the call number. "Ш1-a" comes before any check
    // and is printed. "Ж1" is hidden, so "А1" goes, and "А2", which has no $b, goes with it. "ОФ"
    // is shown, and that lets "Ш1-b" through although its prefix would hide it elsewhere.
    EXPECT_EQ(List852(record), u"Ш1-a;  ОФ Ш1-b");
    // The microform variants always check the call number.
    EXPECT_EQ(Format(Kind::k852Microform, record).list, u"А1;  А2;  ОФ");
    g_inputFilePath = PathWithDepartment(u"OTHER");
    // For other departments each call number is judged by itself: "А1" and "А2" return, while both
    // "Ш1" numbers are hidden and only "ОФ" is left of the last field.
    EXPECT_EQ(List852(record), u"А1;  А2;  ОФ");
}

TEST_F(ShelfMarksTest, DepartmentOfTheShelfMarks) {
    // A set with shelf marks of the department and, in the same file, a volume of it
    // without any (its identifier stands between blanks) and a record of no set.
    const Text setRecord = RecordBuilder()
                               .Leader(LeaderWith(u'm', u'1'))
                               .Control("001", u"SET")
                               .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ДУФ"}, {'j', u"1"}})
                               .BuildText();
    // The volume names its set through the 001 embedded in 461. Its own 852 is of another
    // institution and so gives an empty list.
    const Text volume = RecordBuilder()
                            .Leader(LeaderWith(u'm', u'2'))
                            .Control("001", u"  vol-1 ")
                            .Field("461", u" 1", {Embedded("001", u"SET")})
                            .Field("852", u"  ", {{'a', u"OTHER"}})
                            .BuildText();
    // Has the same foreign 852 as the volume but no 461, so there is no set to turn to.
    const Text notVolume =
        RecordBuilder().Control("001", u"rec").Field("852", u"  ", {{'a', u"OTHER"}}).BuildText();
    // Must outlive the lambda below, which holds a reference to it and passes its index on.
    testing::IndexedRecords files;
    // All three records are added before the first question is asked, so the set can be found from
    // the volume.
    for (const Text* record : {&setRecord, &volume, &notVolume}) {
        files.Add(*record);
    }
    // Returns 1 when the shelf marks begin with the department's "ДУФ" and 0 when they do not.
    const auto startsWithDuf = [&files](const Text& record) {
        int result = -1;
        ShelfMarkStartsWithDepartmentCode(&files.index(), record, result);
        return result;
    };
    // 899 first; 852 when the 899 list is empty.
    EXPECT_EQ(startsWithDuf(RecordBuilder()
                                .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ДУФ-2"}})
                                .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}})
                                .BuildText()),
              1);
    // The 899 list is "ОФ" and settles the answer, so the "ДУФ" in 852 is not considered.
    EXPECT_EQ(startsWithDuf(RecordBuilder()
                                .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}})
                                .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ДУФ"}})
                                .BuildText()),
              0);
    // The 899 belongs to another institution and gives an empty list, so the question passes on to
    // 852.
    EXPECT_EQ(startsWithDuf(RecordBuilder()
                                .Field("899", u"  ", {{'a', u"OTHER"}, {'b', u"ОФ"}})
                                .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ДУФ"}})
                                .BuildText()),
              1);
    // A volume without shelf marks of its own takes those of its set.
    EXPECT_EQ(startsWithDuf(volume), 1);
    EXPECT_EQ(startsWithDuf(notVolume), 0);
    // A record without holdings counts as the user's department.
    const Text bare = RecordBuilder().Control("001", u"rec").BuildText();
    // The siglum stands in for the missing list and is compared in the same way: "DUF01" gives
    // "ДУФ" and the answer 1.
    g_inputFilePath = PathWithDepartment(u"DUF01");
    EXPECT_EQ(startsWithDuf(bare), 1);
    // "VD" gives "Д", which is only the first letter of "ДУФ" and does not count as a match.
    g_inputFilePath = PathWithDepartment(u"VD");
    EXPECT_EQ(startsWithDuf(bare), 0);
}

}  // namespace
}  // namespace vorlane
