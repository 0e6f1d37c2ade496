/*
 * Moves values between controls and variables through a list of bindings, each a closure that
 * works in both directions. UpdateData makes a DataExchange that carries the direction, and
 * DoDataExchange passes it to every binding in turn. DoModal loads the controls through
 * OnInitDialog before the event loop starts, so bindings have to be made before it. The bindings
 * hold plain pointers: controls and values must both live as long as exchanges can run.
 */
#include "framework/dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "framework/text_convert.h"

namespace vorlane::framework {

namespace {

QString ShownLines(const vorlane::Text& text) {
    QString shown = ToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

vorlane::Text StoredLines(QString text) {
    // The edit gives its line breaks as a bare LF, so no CR is doubled here: "a\nb" is stored as
    // "a\r\nb".
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToText(text);
}

}  // namespace

void DataExchange::Check(QCheckBox* box, int& value) const {
    if (saving_) {
        value = box->checkState() == Qt::Checked            ? 1
                : box->checkState() == Qt::PartiallyChecked ? 2
                                                            : 0;
    } else {
        // Any value other than 1 and 2 clears the box.
        box->setCheckState(value == 1   ? Qt::Checked
                           : value == 2 ? Qt::PartiallyChecked
                                        : Qt::Unchecked);
    }
}

void DataExchange::Text(QLineEdit* edit, vorlane::Text& value) const {
    if (saving_) {
        value = ToText(edit->text());
    } else {
        edit->setText(ToQString(value));
    }
}

void DataExchange::Text(QPlainTextEdit* edit, vorlane::Text& value) const {
    if (saving_) {
        value = StoredLines(edit->toPlainText());
    } else {
        edit->setPlainText(ShownLines(value));
    }
}

void DataExchange::Radio(const std::vector<QRadioButton*>& group, int& value) const {
    if (saving_) {
        // Stays -1 when the loop finds no ticked button.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (group[i]->isChecked()) {
                value = static_cast<int>(i);
                break;
            }
        }
    } else {
        for (std::size_t i = 0; i < group.size(); ++i) {
            // Exclusive buttons cannot all be cleared one by one.
            bool exclusive = group[i]->autoExclusive();
            group[i]->setAutoExclusive(false);
            // With value -1 no index matches and the whole group ends up clear; with 1 in a group
            // of three, only the second button is ticked.
            group[i]->setChecked(static_cast<int>(i) == value);
            group[i]->setAutoExclusive(exclusive);
        }
    }
}

void DataExchange::ComboIndex(QComboBox* combo, int& value) const {
    if (saving_) {
        value = combo->currentIndex();
    } else {
        combo->setCurrentIndex(value);
    }
}

void DataExchange::ComboText(QComboBox* combo, vorlane::Text& value) const {
    if (saving_) {
        value = ToText(combo->currentText());
    } else if (combo->isEditable()) {
        combo->setEditText(ToQString(value));
    } else {
        // findText gives -1 for a text that is not in the list, which leaves the combo box without
        // a current entry. An editable box, above, takes any text.
        combo->setCurrentIndex(combo->findText(ToQString(value)));
    }
}

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

Dialog::~Dialog() = default;

int Dialog::DoModal() {
    OnInitDialog();
    return exec();
}

bool Dialog::UpdateData(bool saving) {
    DataExchange exchange(saving);
    // A virtual call, so an override that moves further values is used for loading and for saving
    // alike.
    DoDataExchange(exchange);
    return true;
}

void Dialog::BindCheck(QCheckBox* box, int* value) {
    bindings_.push_back([box, value](DataExchange& dx) { dx.Check(box, *value); });
}

void Dialog::BindText(QLineEdit* edit, vorlane::Text* value) {
    bindings_.push_back([edit, value](DataExchange& dx) { dx.Text(edit, *value); });
}

void Dialog::BindText(QPlainTextEdit* edit, vorlane::Text* value) {
    bindings_.push_back([edit, value](DataExchange& dx) { dx.Text(edit, *value); });
}

void Dialog::BindRadio(std::vector<QRadioButton*> group, int* value) {
    // The closure owns its copy of the group, so the caller's vector need not outlive this call;
    // the buttons themselves must.
    bindings_.push_back(
        [group = std::move(group), value](DataExchange& dx) { dx.Radio(group, *value); });
}

void Dialog::BindComboIndex(QComboBox* combo, int* value) {
    bindings_.push_back([combo, value](DataExchange& dx) { dx.ComboIndex(combo, *value); });
}

void Dialog::BindComboText(QComboBox* combo, vorlane::Text* value) {
    bindings_.push_back([combo, value](DataExchange& dx) { dx.ComboText(combo, *value); });
}

QPushButton* Dialog::MakeOkButton(const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
    return button;
}

QPushButton* Dialog::MakeCancelButton(const QString& text) {
    auto* button = new QPushButton(text, this);
    connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
    return button;
}

void Dialog::EndDialog(int result) {
    // Goes straight to QDialog::done, because accept and reject are overridden to run OnOK and
    // OnCancel: calling them from here would come back to this method without end.
    QDialog::done(result);
}

void Dialog::DoDataExchange(DataExchange& exchange) {
    for (const auto& binding : bindings_) {
        binding(exchange);
    }
}

bool Dialog::OnInitDialog() {
    // false means from the values to the controls. An override that skips this base method has to
    // load the controls itself.
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    EndDialog(kIdOk);
}

void Dialog::OnCancel() {
    EndDialog(kIdCancel);
}

void Dialog::accept() {
    // QDialog's own accept would close the dialog without storing the controls.
    OnOK();
}

void Dialog::reject() {
    // QDialog's own reject would end with 0 instead of kIdCancel, and an override of OnCancel
    // would be passed over on Escape.
    OnCancel();
}

}  // namespace vorlane::framework
