/*
 * Checks the constant table of forms against the dialog and the print run: the control ids and
 * places of the rows, the order within the seven columns, the label prefixes, the codes and the
 * print order. A form's number is also its index in the table, and form 20 is a gap without a box.
 * The expected values are written out here, so a change to the table needs the same change in
 * these tests.
 */
#include "printing/form_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

TEST(FormTableTest, EveryFormButTwentyHasABoxAndAMarkOfItsOwn) {
    // Check boxes and mark fields share this one set, so an id used once for each kind also counts
    // as a repeat. The insert reports false for a value that is already there.
    std::set<int> ids;
    std::set<std::pair<int, int>> cells;
    for (FormNumber form = 0; form < kFormCount; ++form) {
        const FormRow& row = kFormTable[static_cast<std::size_t>(form)];
        EXPECT_EQ(row.form, form);
        if (form == 20) {
            EXPECT_FALSE(HasFormBox(form));
            EXPECT_EQ(Text(row.label), u"");
            EXPECT_EQ(Text(row.code), u"");
            continue;
        }
        EXPECT_TRUE(HasFormBox(form)) << form;
        EXPECT_FALSE(Text(row.label).empty()) << form;
        EXPECT_TRUE(ids.insert(row.checkBoxId).second) << form;
        EXPECT_TRUE(ids.insert(row.markEditId).second) << form;
        // The addresses are compared: the lookup has to return the row inside the table, not a
        // copy.
        EXPECT_EQ(FormRowOfControl(row.checkBoxId), &row);
        EXPECT_EQ(FormRowOfControl(row.markEditId), &row);
        EXPECT_TRUE(cells.insert({row.column, row.line}).second) << form;
        EXPECT_GE(row.column, 1);
        EXPECT_LE(row.column, 7);
        EXPECT_GE(row.line, 0);
        EXPECT_LT(row.line, 15);
    }
    // Forms 0 to 87 without form 20 are 87 forms with two controls each, 174 ids.
    EXPECT_EQ(ids.size(), 2u * 87u);
    EXPECT_FALSE(HasFormBox(-1));
    EXPECT_FALSE(HasFormBox(kFormCount));
    EXPECT_EQ(FormRowOfControl(kNoFormControl), nullptr);
    EXPECT_EQ(FormRowOfControl(1), nullptr);
    // A few rows as the dialog shows them.
    EXPECT_EQ(Text(kFormTable[82].label), u"Отд. мулд (топ.)");
    EXPECT_EQ(kFormTable[82].checkBoxId, 2329);
    EXPECT_EQ(kFormTable[84].checkBoxId, 2334);
    EXPECT_EQ(kFormTable[2].checkBoxId, 2141);
    EXPECT_EQ(kFormTable[2].markEditId, 2223);
}

TEST(FormTableTest, TheSevenColumnsFromTopToBottom) {
    std::map<int, std::vector<FormNumber>> columns;
    // The lines form the outer loop, so each column is collected from top to bottom whatever the
    // order of the rows in the table.
    for (int line = 0; line < 15; ++line) {
        for (const FormRow& row : kFormTable) {
            if (HasFormBox(row.form) && row.line == line) {
                columns[row.column].push_back(row.form);
            }
        }
    }
    // The forms from..to appended to forms.
    const auto plus = [](std::vector<FormNumber> forms, FormNumber from, FormNumber to) {
        // Both bounds are included, so plus(forms, 87, 87) adds the single form 87. The vector
        // comes in by value, which lets the calls be nested.
        for (FormNumber f = from; f <= to; ++f) {
            forms.push_back(f);
        }
        return forms;
    };
    // Form numbers do not run straight down the dialog: 87 follows 13 here, and 84 stands between
    // 31 and 32 in column 4. The seven lists together hold 87 forms.
    EXPECT_EQ(columns[1], plus(plus({}, 0, 13), 87, 87));
    EXPECT_EQ(columns[2], (std::vector<FormNumber>{14, 79, 15}));
    EXPECT_EQ(columns[3], plus(plus({16, 17, 18, 19, 82, 83}, 21, 26), 85, 85));
    EXPECT_EQ(columns[4], plus(plus(plus({}, 27, 31), 84, 84), 32, 40));
    EXPECT_EQ(columns[5], plus({}, 41, 54));
    EXPECT_EQ(columns[6], plus(plus(plus({}, 55, 66), 80, 81), 86, 86));
    EXPECT_EQ(columns[7], plus({}, 67, 78));
    // Form 14 stands at the top of its column, 79 and 15 at the foot.
    EXPECT_EQ(kFormTable[14].line, 0);
    EXPECT_EQ(kFormTable[15].line, 14);
}

TEST(FormTableTest, LabelsBeginWithLatinDoOnlyWhereTheDialogHasThem) {
    const std::set<FormNumber> latin = {29, 58, 80, 81, 86};
    for (const FormRow& row : kFormTable) {
        const Text label = row.label;
        // The empty label of form 20 ends here, as would any label too short to hold the prefix.
        if (label.size() < 2) {
            continue;
        }
        // This works both ways: a listed form must have the prefix and an unlisted one must not.
        // Characters are compared by code, so a Cyrillic "О" does not pass for the Latin "O" it
        // looks like.
        EXPECT_EQ(label.substr(0, 2) == u"DO", latin.count(row.form) == 1) << row.form;
    }
}

TEST(FormTableTest, CodesAndThePrintOrder) {
    // The two records differ only in the field tag, because the code of form 66 depends on the
    // record: DO794 when field 794 is present, DO791 when it is not.
    const Text without794 = RecordBuilder().Field("791", u"  ", {{'a', u"Name"}}).BuildText();
    const Text with794 = RecordBuilder().Field("794", u"  ", {{'a', u"Name"}}).BuildText();
    EXPECT_EQ(FormCodeOf(66, without794), u"DO791");
    EXPECT_EQ(FormCodeOf(66, with794), u"DO794");
    EXPECT_EQ(FormCodeOf(0, with794), u"KRT_DUL");
    EXPECT_EQ(FormCodeOf(79, with794), u"ORIMBA");
    EXPECT_EQ(FormCodeOf(86, with794), u"DO464p");
    // Forms 9 and 25 have a box but no code, so an empty code does not mean that the form is
    // absent from the dialog. Numbers outside the table give an empty code too.
    for (const FormNumber none : {9, 20, 25, -1, kFormCount}) {
        EXPECT_EQ(FormCodeOf(none, with794), u"") << none;
    }
    // Every form with a code is printed, once; the order begins 0, 14, 1 and ends 79.
    std::set<FormNumber> printed(kFormPrintOrder.begin(), kFormPrintOrder.end());
    // A set drops repeats, so equal sizes prove that no form is printed twice.
    EXPECT_EQ(printed.size(), kFormPrintOrder.size());
    for (FormNumber form = 0; form < kFormCount; ++form) {
        // A form added with a code but left out of the print order fails here, and so does a
        // printed form without a code.
        EXPECT_EQ(printed.count(form) == 1, !FormCodeOf(form, without794).empty()) << form;
    }
    EXPECT_EQ(kFormPrintOrder.front(), 0);
    EXPECT_EQ(kFormPrintOrder[1], 14);
    EXPECT_EQ(kFormPrintOrder.back(), 79);
}

}  // namespace
}  // namespace vorlane
