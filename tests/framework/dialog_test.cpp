/*
 * Runs modal dialogs from opening to closing and checks how values travel between members and
 * controls. The members fill the controls when the dialog opens, OK copies the controls back, and
 * Cancel, Escape or closing the window leaves the members alone. DoModal blocks, so a test passes
 * its user actions to RunWith, whose timer fires inside the dialog's event loop; those actions
 * must end the dialog or the test hangs. The last tests call DataExchange directly: true reads the
 * controls into the members, false writes the members to the controls.
 */
#include "framework/dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace vorlane::framework {
namespace {

// A settings dialog of the kind the program has: a few controls bound to members
// that the constructor loads from "globals" and OK stores back.
class OptionsDialog : public Dialog {
  public:
    OptionsDialog() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit = new QLineEdit(this));
        layout->addWidget(box = new QCheckBox(QStringLiteral("Проверка маркера"), this));
        layout->addWidget(combo = new QComboBox(this));
        combo->addItems(
            {QStringLiteral("DOS"), QStringLiteral("WIN-1251"), QStringLiteral("UTF-8")});
        layout->addWidget(first = new QRadioButton(QStringLiteral("Проверка всех записей"), this));
        layout->addWidget(second = new QRadioButton(QStringLiteral("Только полных"), this));
        layout->addWidget(ok = MakeOkButton());
        layout->addWidget(cancel = MakeCancelButton());
        // The bindings take the addresses of the members, so a later UpdateData works with the
        // values they hold by then; StayingDialog relies on this.
        BindText(edit, &fields);
        BindCheck(box, &leader);
        BindComboIndex(combo, &encoding);
        // The position in the list is the stored value: first is 0, second is 1.
        BindRadio({first, second}, &scope);
    }

    // Runs the dialog modally; step acts on the open dialog as the user would.
    int RunWith(std::function<void()> step) {
        // A zero timer cannot fire before an event loop runs, so the step waits until DoModal has
        // started one. With the dialog as context object, the step is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, this, std::move(step));
        return DoModal();
    }

    Text fields = u"001,100";
    // An int rather than a bool: 1 is ticked and 0 is clear.
    int leader = 1;
    int encoding = 2;
    int scope = 0;

    // The controls are children of the dialog, which deletes them; these pointers are valid only
    // as long as it lives.
    QLineEdit* edit;
    QCheckBox* box;
    QComboBox* combo;
    QRadioButton* first;
    QRadioButton* second;
    QPushButton* ok;
    QPushButton* cancel;
};

TEST(Dialog, OpensWithTheValuesInTheControls) {
    OptionsDialog dialog;
    // These locals start out different from the values expected below, so a step that did not run
    // fails the test.
    QString shownText;
    bool shownBox = false;
    int shownIndex = -1;
    bool secondChecked = true;
    int result = dialog.RunWith([&] {
        shownText = dialog.edit->text();
        shownBox = dialog.box->isChecked();
        shownIndex = dialog.combo->currentIndex();
        secondChecked = dialog.second->isChecked();
        dialog.cancel->click();
    });
    EXPECT_EQ(result, Dialog::kIdCancel);
    EXPECT_EQ(shownText, QStringLiteral("001,100"));
    EXPECT_TRUE(shownBox);
    EXPECT_EQ(shownIndex, 2);
    EXPECT_FALSE(secondChecked);
}

TEST(Dialog, OkStoresTheControls) {
    OptionsDialog dialog;
    int result = dialog.RunWith([&] {
        // The edit, the box, the combo and the radio choice are moved off their initial values, so
        // a binding that stores nothing is noticed.
        dialog.edit->setText(QStringLiteral("001,100, 200"));
        dialog.box->setChecked(false);
        dialog.combo->setCurrentIndex(0);
        dialog.second->setChecked(true);
        dialog.ok->click();
    });
    EXPECT_EQ(result, Dialog::kIdOk);
    EXPECT_EQ(dialog.fields, u"001,100, 200");
    EXPECT_EQ(dialog.leader, 0);
    EXPECT_EQ(dialog.encoding, 0);
    EXPECT_EQ(dialog.scope, 1);
}

TEST(Dialog, CancelEscapeAndTheCloseBoxStoreNothing) {
    const std::vector<std::function<void(OptionsDialog&)>> endings = {
        [](OptionsDialog& d) { d.cancel->click(); },
        [](OptionsDialog& d) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &escape);
        },
        [](OptionsDialog& d) { d.close(); },
    };
    for (std::size_t i = 0; i < endings.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "ending " << i);
        OptionsDialog dialog;
        // The controls are changed before the dialog ends, so that a wrong store would show in the
        // members. Capturing i by reference is fine, because DoModal returns before the loop moves
        // on.
        int result = dialog.RunWith([&] {
            dialog.edit->setText(QStringLiteral("999"));
            dialog.box->setChecked(false);
            dialog.second->setChecked(true);
            endings[i](dialog);
        });
        EXPECT_EQ(result, Dialog::kIdCancel);
        EXPECT_EQ(dialog.fields, u"001,100");
        EXPECT_EQ(dialog.leader, 1);
        EXPECT_EQ(dialog.scope, 0);
    }
}

TEST(Dialog, EnterPressesTheDefaultButton) {
    OptionsDialog dialog;
    int result = dialog.RunWith([&] {
        dialog.edit->setText(QStringLiteral("700"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key is sent to the dialog and not to a button, so the dialog itself has to find its
        // default button.
        QCoreApplication::sendEvent(&dialog, &enter);
    });
    EXPECT_EQ(result, Dialog::kIdOk);
    EXPECT_EQ(dialog.fields, u"700");
}

// A dialog whose OK acts and stays open, as the output-forms dialog does.
class StayingDialog : public OptionsDialog {
  public:
    int runs = 0;

  protected:
    // The base OnOK is not called, so nothing here closes the dialog. The controls must be read
    // first: without that, the closing UpdateData(false) would overwrite what the user entered
    // with the old members.
    void OnOK() override {
        UpdateData(true);
        ++runs;
        leader = 1 - leader;
        UpdateData(false);
    }
};

TEST(Dialog, OnOkMayActAndKeepTheDialogOpen) {
    StayingDialog dialog;
    bool boxAfterOk = false;
    int result = dialog.RunWith([&] {
        // Leader starts at 1; the cleared box makes it 0 on OK, the flip makes it 1 again, and the
        // box comes back ticked.
        dialog.box->setChecked(false);
        dialog.ok->click();
        boxAfterOk = dialog.box->isChecked();
        dialog.cancel->click();
    });
    EXPECT_EQ(result, Dialog::kIdCancel);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_TRUE(boxAfterOk);  // the member flipped by OnOK went back into the box
}

TEST(DataExchange, MultiLineTextKeepsCrLf) {
    QPlainTextEdit edit;
    Text help = u"\tПервая строка\r\n\r\n\tВторая";
    DataExchange(false).Text(&edit, help);
    // The three blocks are the first line, the empty line and the second line.
    EXPECT_EQ(edit.document()->blockCount(), 3);
    Text back;
    DataExchange(true).Text(&edit, back);
    EXPECT_EQ(back, help);
}

TEST(DataExchange, RadioGroupWithNoneTicked) {
    QRadioButton a;
    QRadioButton b;
    int value = 1;
    DataExchange(false).Radio({&a, &b}, value);
    EXPECT_TRUE(b.isChecked());
    value = -1;
    DataExchange(false).Radio({&a, &b}, value);
    EXPECT_FALSE(a.isChecked());
    EXPECT_FALSE(b.isChecked());
    // Set to 5 so that the -1 expected below has to come from reading the buttons and cannot be
    // left over from the step before.
    value = 5;
    DataExchange(true).Radio({&a, &b}, value);
    EXPECT_EQ(value, -1);
}

}  // namespace
}  // namespace vorlane::framework
