/*
 * Checks the language note of a card, the department characters that can take it away, and the
 * lookup of a 700 name in a list of forms. The note and the lookup each have a second variant that
 * reads its table from a file. The functions depend on a global input path and on environment
 * variables, so the fixtures clear both and put them back. Most outputs start as "left over" or 7,
 * which tells a function that writes an empty answer from one that leaves its output alone.
 */
#include "cardtext/language_notes.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>

#include "record/code_tables.h"
#include "record/input_session.h"
#include "settings/department.h"
#include "support/environment_scope.h"
#include "support/record_builder.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;
using testing::Sub;

std::string Utf8(TextView text) {
    return sys::EncodeUtf8(text);
}

using vorlane::testing::EnvironmentScope;

// The notes read the loaded file's path and the department variable: each test starts
// with neither and gets the path back at its end.
class LanguageNoteTest : public ::testing::Test {
  protected:
    void SetUp() override { g_inputFilePath.clear(); }
    void TearDown() override { g_inputFilePath = savedPath_; }

    static Text Record101(std::initializer_list<Sub> subs) {
        return RecordBuilder().Field("101", u"0 ", subs).BuildText();
    }

    // Copied while the fixture is constructed, before SetUp clears the global, so it holds the
    // path the test found.
    Text savedPath_ = g_inputFilePath;
    EnvironmentScope department_{kDepartmentVariable, std::nullopt};
    EnvironmentScope tableDir_{kTableDirVariable, std::nullopt};
};

// Characters 15 and 16 of this path are "zq".
constexpr TextView kZqPath = u"/data/catalog/zq001/in.iso";

// The initializer_list only refers to its array, which lives as long as the case table initialised
// in place. A NoteCase built in a function and returned would dangle.
struct NoteCase {
    const char* name;
    std::initializer_list<Sub> subs;
    const char* note;
};

// A filled $g decides even when it stands after $a; an empty one hands over to the first $a. The
// code must match a table row in case and length, and the first row of that code is final, even if
// it gives nothing. The short name gets ". яз." after it, so a name that ends in a stop shows two.
TEST_F(LanguageNoteTest, NoteIsTheShortNameOfTheLanguageOfTheTitleOrTheText) {
    const NoteCase cases[] = {
        {"text language", {{'a', u"ger"}}, "Нем. яз."},
        {"title language first", {{'a', u"rus"}, {'g', u"eng"}}, "Англ. яз."},
        {"Russian title", {{'a', u"eng"}, {'g', u"rus"}}, ""},
        {"empty $g falls back to $a", {{'g', u""}, {'a', u"fre"}}, "Франц. яз."},
        {"only the first $a", {{'a', u"rus"}, {'a', u"ger"}}, ""},
        {"Russian", {{'a', u"rus"}}, ""},
        {"first row of the code", {{'a', u"chu"}}, "Др.болг. яз."},
        {"first row, not Амхар", {{'a', u"amh"}}, "Амаринья. яз."},
        {"Latin M kept", {{'a', u"mul"}}, "Mногояз. яз."},
        {"short name ends with a stop", {{'a', u"9rd"}}, "Древнерусс.. яз."},
        {"no third bar", {{'a', u"ypk"}}, ""},
        {"no short name", {{'a', u"ton"}}, ""},
        {"first row has the value", {{'a', u"nbl"}}, "Ндебеле юж. яз."},
        {"code the table lacks", {{'a', u"xyz"}}, ""},
        {"too short", {{'a', u"ge"}}, ""},
        {"too long", {{'a', u"gerx"}}, ""},
        {"upper case", {{'a', u"GER"}}, ""},
        {"no language", {{'c', u"ger"}}, ""},
    };
    for (const NoteCase& c : cases) {
        Text out = u"left over";
        FormatLanguageNote(Record101(c.subs), out);
        EXPECT_EQ(Utf8(out), c.note) << c.name;
    }
    Text out = u"left over";
    FormatLanguageNote(RecordBuilder().Field("200", u"1 ", {{'a', u"T"}}).BuildText(), out);
    EXPECT_EQ(Utf8(out), "") << "no 101";
}

// The fifth character of 105 $a decides: "y   l" has its "l" there, and the call leaves the output
// untouched. With "a" in that place the note is written as usual.
TEST_F(LanguageNoteTest, StandardsGetNoNoteAndTheOutputIsKept) {
    auto record = [](TextView coded) {
        return RecordBuilder()
            .Field("101", u"0 ", {{'a', u"ger"}})
            .Field("105", u"  ", {{'a', Text(coded)}})
            .BuildText();
    };
    Text out = u"left over";
    FormatLanguageNote(record(u"y   l"), out);
    EXPECT_EQ(Utf8(out), "left over");
    FormatLanguageNote(record(u"y   a"), out);
    EXPECT_EQ(Utf8(out), "Нем. яз.");
    FormatLanguageNote(record(u"l"), out);  // "l" elsewhere is no standard
    EXPECT_EQ(Utf8(out), "Нем. яз.");
}

// The path is read from its fifteenth character, the variable from its first, and both must show
// "zq" in lower case. A filled variable replaces the path even where the path would have
// suppressed the note; an empty one counts as not set.
TEST_F(LanguageNoteTest, DepartmentZqSuppressesTheNoteAsTheCharactersStand) {
    const Text record = Record101({{'a', u"ger"}});
    struct Case {
        const char* name;
        Text path;
        std::optional<std::string> department;
        bool suppressed;
    };
    const Case cases[] = {
        {"path", Text(kZqPath), std::nullopt, true},
        {"upper case in the path", u"/data/catalog/ZQ001/in.iso", std::nullopt, false},
        {"path ends after zq", u"/data/catalog/zq", std::nullopt, true},
        {"path too short", u"/data/catalog/z", std::nullopt, false},
        {"variable stands in", u"", "zq001", true},
        {"variable wins over the path", Text(kZqPath), "ab001", false},
        {"empty variable leaves the path", Text(kZqPath), "", true},
        {"variable in upper case", u"", "ZQ", false},
    };
    for (const Case& c : cases) {
        g_inputFilePath = c.path;
        // Ends with the iteration, so the next case starts with the variable unset again.
        EnvironmentScope department(kDepartmentVariable, c.department);
        Text out = u"left over";
        FormatLanguageNote(record, out);
        EXPECT_EQ(Utf8(out), c.suppressed ? "left over" : "Нем. яз.") << c.name;
    }
}

// Positions count from 1: fourteen digits stand before "ABCDEFG", so characters 15 to 19 are
// "ABCDE". A shorter path gives what is left, down to an empty text.
TEST_F(LanguageNoteTest, DepartmentCharactersAreFifteenToNineteen) {
    g_inputFilePath = u"12345678901234ABCDEFG";
    EXPECT_EQ(Utf8(DepartmentCharacters()), "ABCDE");
    g_inputFilePath = u"12345678901234AB";
    EXPECT_EQ(Utf8(DepartmentCharacters()), "AB");
    g_inputFilePath = u"1234567890123";
    EXPECT_EQ(Utf8(DepartmentCharacters()), "");
    // The variable is cut to five characters, not bytes: the three Cyrillic letters alone take six
    // bytes in UTF-8.
    EnvironmentScope department(kDepartmentVariable, "ДУФ01xyz");
    EXPECT_EQ(Utf8(DepartmentCharacters()), "ДУФ01");
}

// A held scope fixes the department when it is constructed, and later changes of path or variable
// do not show until it ends. Scopes nest: the inner one takes a fresh reading, and its end brings
// back the outer value.
TEST_F(LanguageNoteTest, ADepartmentHeldScopeGivesWhatTheDepartmentWasAtItsStart) {
    g_inputFilePath = u"12345678901234ABCDEFG";
    // Declared outside the block so that the variable is still set once the held scope is gone.
    std::optional<EnvironmentScope> variable;
    {
        const DepartmentHeldScope held;
        EXPECT_EQ(Utf8(DepartmentCharacters()), "ABCDE");
        // A path whose department "zq" would take the note away: the held one is what
        // the cards read, so the note stays.
        g_inputFilePath = Text(kZqPath);
        Text out;
        FormatLanguageNote(Record101({{'a', u"ger"}}), out);
        EXPECT_EQ(Utf8(out), "Нем. яз.");
        variable.emplace(kDepartmentVariable, "ДУФ01xyz");
        EXPECT_EQ(Utf8(DepartmentCharacters()), "ABCDE");
        {
            const DepartmentHeldScope inner;
            EXPECT_EQ(Utf8(DepartmentCharacters()), "ДУФ01");
        }
        EXPECT_EQ(Utf8(DepartmentCharacters()), "ABCDE");
    }
    EXPECT_EQ(Utf8(DepartmentCharacters()), "ДУФ01");
    variable.reset();
    EXPECT_EQ(Utf8(DepartmentCharacters()), "zq001");
}

// The comparison uses $a of the 700 and ignores $b. Blanks after the name are dropped, blanks
// before it count, and a name that merely begins like a listed one fails. A missing or empty $a
// gives 0.
TEST_F(LanguageNoteTest, ListedNameFormIsAnExactMatchOfTheFirst700) {
    auto record = [](std::initializer_list<Sub> subs) {
        return RecordBuilder().Field("700", u" 1", subs).BuildText();
    };
    const std::pair<const char*, Text> cases[] = {
        {"1", record({{'a', u"Иванов"}, {'b', u"И. И."}})},
        {"1", record({{'a', u"Иванова   "}})},  // trailing blanks do not count
        {"1", record({{'a', u"Семёнов"}})},
        {"1", record({{'a', u"Семенов"}})},
        {"0", record({{'a', u"иванов"}})},  // case counts
        {"0", record({{'a', u" Иванов"}})},
        {"0", record({{'a', u"Иванович"}})},
        {"0", record({{'a', u""}})},
        {"0", record({{'b', u"Иванов"}})},
        {"0", RecordBuilder().Field("701", u" 1", {{'a', u"Иванов"}}).BuildText()},
    };
    for (const auto& [expected, rec] : cases) {
        int listed = 7;
        IsListedNameForm(rec, listed);
        EXPECT_EQ(std::to_string(listed), expected) << Utf8(rec);
    }
}

// Gives each test a directory of its own and points the table directory variable at it, so a test
// sees just the tables it writes.
class AlephLanguageNoteTest : public LanguageNoteTest {
  protected:
    void SetUp() override {
        LanguageNoteTest::SetUp();
        directory_ = std::filesystem::temp_directory_path() /
                     ("vorlane_notes_" + std::to_string(getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory_);
        dirScope_.emplace(kTableDirVariable, directory_.string());
    }
    void TearDown() override {
        // Goes before the removal, so the variable does not name a directory that is gone.
        dirScope_.reset();
        std::filesystem::remove_all(directory_);
        LanguageNoteTest::TearDown();
    }
    // Writes code page 866 bytes with CR LF after each line; binary mode keeps the line ends as
    // given.
    void WriteTable(std::string_view name, std::initializer_list<TextView> lines) {
        std::ofstream out(directory_ / std::string(name), std::ios::binary);
        for (TextView line : lines) {
            out << sys::EncodeCodePage(sys::CodePage::kCp866, line) << "\r\n";
        }
    }
    std::filesystem::path directory_;
    std::optional<EnvironmentScope> dirScope_;
};

// The first "ypk" line lacks its third bar and still ends the search, so the complete line after
// it is not used. "rus" has a full line and gives no note, and "ge" does not match as the
// beginning of "ger".
TEST_F(AlephLanguageNoteTest, NoteComesFromTheFirstLineOfTheCode) {
    WriteTable(kAlephLanguageFile,
               {u"eng|английский|Англ|", u"ger|немецкий|Нем|", u"ypk|юпик языки|Юпик",
                u"ypk|юпик|Юпик|", u"rus|русский|Русск|"});
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"ger", "Нем. яз."}, {u"ypk", ""}, {u"rus", ""}, {u"fre", ""}, {u"ge", ""}};
    for (const auto& [code, note] : cases) {
        Text out = u"left over";
        FormatLanguageNoteAleph(Record101({{'a', code}}), out);
        EXPECT_EQ(Utf8(out), note) << Utf8(code);
    }
}

// The 105 that makes FormatLanguageNote leave a record alone has no effect here; the "zq" path
// still suppresses the note and keeps the output.
TEST_F(AlephLanguageNoteTest, OnlyTheDepartmentSuppressesTheFileNote) {
    WriteTable(kAlephLanguageFile, {u"ger|немецкий|Нем|"});
    const Text standard = RecordBuilder()
                              .Field("101", u"0 ", {{'a', u"ger"}})
                              .Field("105", u"  ", {{'a', u"y   l"}})
                              .BuildText();
    Text out = u"left over";
    FormatLanguageNoteAleph(standard, out);
    EXPECT_EQ(Utf8(out), "Нем. яз.");
    g_inputFilePath = Text(kZqPath);
    out = u"left over";
    FormatLanguageNoteAleph(standard, out);
    EXPECT_EQ(Utf8(out), "left over");
}

// No table is written, so the directory is empty, yet both outputs are still set: the old text is
// cleared and 7 becomes 0.
TEST_F(AlephLanguageNoteTest, AMissingFileGivesNoNoteAndNoListedForm) {
    Text out = u"left over";
    FormatLanguageNoteAleph(Record101({{'a', u"ger"}}), out);
    EXPECT_EQ(Utf8(out), "");
    int listed = 7;
    IsListedNameFormAleph(RecordBuilder().Field("700", u" 1", {{'a', u"Иванов"}}).BuildText(),
                          listed);
    EXPECT_EQ(listed, 0);
}

// The field loses its trailing blanks but a table line keeps its own, so "Иванов" fails against
// the line "Иванов ". The empty line does not end the table, as "Сидорова" after it is found, nor
// does it match an empty name.
TEST_F(AlephLanguageNoteTest, ListedNameFormComparesWholeLines) {
    WriteTable(kAlephNameFormFile, {u"Петров", u"Иванов ", u"", u"Сидорова"});
    const std::pair<const char16_t*, int> cases[] = {
        {u"Петров", 1}, {u"Сидорова  ", 1}, {u"Иванов", 0}, {u"петров", 0}, {u"", 0}};
    for (const auto& [name, expected] : cases) {
        int listed = 7;
        IsListedNameFormAleph(RecordBuilder().Field("700", u" 1", {{'a', name}}).BuildText(),
                              listed);
        EXPECT_EQ(listed, expected) << Utf8(name);
    }
}

}  // namespace
}  // namespace vorlane
