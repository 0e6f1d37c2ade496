#include "ui/settings_dialog_window.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValidator>

#include "framework/text_convert.h"

namespace vorlane {
namespace {

using framework::ToQString;
using framework::ToText;

// Refuses every text that the edit's control could not store whole, so that a key
// press or a paste that would go over the limit leaves the edit as it was.
class EditLengthValidator : public QValidator {
  public:
    EditLengthValidator(const DialogControl& control, QObject* parent)
        : QValidator(parent), control_(control) {}

    State validate(QString& input, int& /*position*/) const override {
        return FitsLengthLimit(control_, ToText(input)) ? Acceptable : Invalid;
    }

  private:
    const DialogControl& control_;
};

// The widths of the edits in dialog units: the indicator edits of the format dialogs
// are narrow, their subfield edits wider, an edit of a whole field list wider still.
// A mark of one character gets the narrowest.
constexpr int kMarkEditLimit = 1;
constexpr int kMarkEditWidth = 12;
constexpr int kShortEditLimit = 9;
constexpr int kMiddleEditLimit = 49;
constexpr int kShortEditWidth = 40;
constexpr int kMiddleEditWidth = 70;
constexpr int kLongEditWidth = 220;
// How far a box stands in under the group box that heads it.
constexpr int kIndent = 10;
// How much of the screen a dialog may take before it scrolls.
constexpr int kScreenShare = 90;  // per cent
// The room between the rows of the grid, in pixels.
constexpr int kRowSpacing = 2;

int EditWidthUnits(const DialogControl& control) {
    if (control.maxLength != kNoLengthLimit && control.maxLength <= kMarkEditLimit) {
        return kMarkEditWidth;
    }
    if (control.maxLength != kNoLengthLimit && control.maxLength <= kShortEditLimit) {
        return kShortEditWidth;
    }
    if (control.maxLength != kNoLengthLimit && control.maxLength <= kMiddleEditLimit) {
        return kMiddleEditWidth;
    }
    return kLongEditWidth;
}

template <typename Widget>
Widget* Find(const std::map<int, Widget*>& widgets, int id) {
    const auto it = widgets.find(id);
    return it == widgets.end() ? nullptr : it->second;
}

}  // namespace

CSettingsDialog::CSettingsDialog(SettingsDialog& dialog, QWidget* parent)
    : framework::Dialog(parent), dialog_(dialog) {
    const DialogLayout& layout = dialog_.layout();
    setWindowTitle(ToQString(layout.caption));

    controls_ = new QWidget;
    auto* grid = new QGridLayout(controls_);
    // Close rows, so that the long columns of boxes and rows of edits fit the screen.
    grid->setVerticalSpacing(kRowSpacing);
    int lastRow = 0;
    int lastColumn = 0;
    for (const DialogControl& control : layout.controls) {
        QWidget* placed = MakeControl(control, controls_);
        grid->addWidget(placed, control.row, control.column, 1, control.columnSpan,
                        (control.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        lastRow = std::max(lastRow, control.row);
        lastColumn = std::max(lastColumn, control.column + control.columnSpan - 1);
    }
    // The controls keep to the top left when the window is larger than they need.
    grid->setRowStretch(lastRow + 1, 1);
    grid->setColumnStretch(lastColumn + 1, 1);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setWidget(controls_);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setFrameShape(QFrame::NoFrame);

    buttons_ = new QWidget(this);
    auto* buttonColumn = new QVBoxLayout(buttons_);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->addWidget(okButton_ = MakeOkButton(ToQString(layout.okLabel)));
    buttonColumn->addWidget(cancelButton_ = MakeCancelButton(ToQString(layout.cancelLabel)));
    buttonColumn->addStretch(1);

    auto* window = new QHBoxLayout(this);
    window->addWidget(scrollArea_, 1);
    window->addWidget(buttons_, 0, Qt::AlignTop);

    ShowValues();
    FitToScreen();
}

CSettingsDialog::~CSettingsDialog() = default;

QWidget* CSettingsDialog::MakeControl(const DialogControl& control, QWidget* parent) {
    const int id = control.id;
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::StaticText: {
            auto* label = new QLabel(ToQString(control.label), parent);
            staticTexts_.push_back(label);
            widget = label;
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(ToQString(control.label), parent);
            connect(box, &QCheckBox::clicked, this,
                    [this, id](bool ticked) { ClickCheckBox(id, ticked); });
            checkBoxes_[id] = box;
            widget = box;
            break;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(ToQString(control.label), parent);
            QButtonGroup*& group = radioGroups_[control.value];
            if (group == nullptr) {
                group = new QButtonGroup(this);
            }
            group->addButton(radio);
            connect(radio, &QRadioButton::clicked, this, [this, id] { ChooseRadio(id); });
            radioButtons_[id] = radio;
            widget = radio;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(parent);
            edit->setReadOnly(control.readOnly);
            edit->setValidator(new EditLengthValidator(control, edit));
            edit->setMinimumWidth(DialogUnitsX(EditWidthUnits(control)));
            connect(edit, &QLineEdit::textEdited, this, [this, id] { EditChanged(id); });
            edits_[id] = edit;
            widget = edit;
            break;
        }
    }
    widget->setEnabled(!control.disabled);
    // The group boxes head the boxes below them: they stand out in bold.
    if (control.flat) {
        QFont font = widget->font();
        font.setBold(true);
        widget->setFont(font);
    }
    if (!control.indented) {
        return widget;
    }
    auto* indent = new QWidget(parent);
    auto* row = new QHBoxLayout(indent);
    row->setContentsMargins(DialogUnitsX(kIndent), 0, 0, 0);
    row->addWidget(widget);
    return indent;
}

QCheckBox* CSettingsDialog::CheckBox(int controlId) const {
    return Find(checkBoxes_, controlId);
}

QRadioButton* CSettingsDialog::RadioButton(int controlId) const {
    return Find(radioButtons_, controlId);
}

QLineEdit* CSettingsDialog::Edit(int controlId) const {
    return Find(edits_, controlId);
}

void CSettingsDialog::ShowValues() {
    for (const auto& [id, box] : checkBoxes_) {
        const QSignalBlocker blocker(box);
        box->setChecked(dialog_.IsTicked(id));
    }
    // A group whose value names none of its buttons (a settings file may bring one)
    // shows none chosen, which an exclusive group does not allow.
    for (const auto& [value, group] : radioGroups_) {
        group->setExclusive(false);
    }
    for (const auto& [id, radio] : radioButtons_) {
        const QSignalBlocker blocker(radio);
        radio->setChecked(dialog_.IsTicked(id));
    }
    for (const auto& [value, group] : radioGroups_) {
        group->setExclusive(true);
    }
    for (const auto& [id, edit] : edits_) {
        const QString text = ToQString(dialog_.EditText(id));
        // An edit being typed in keeps its cursor; one given a text shows its start.
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
    }
}

void CSettingsDialog::ClickCheckBox(int controlId, bool ticked) {
    dialog_.ClickCheckBox(controlId, ticked);
    ShowValues();
}

void CSettingsDialog::ChooseRadio(int controlId) {
    dialog_.ChooseRadio(controlId);
    ShowValues();
}

void CSettingsDialog::EditChanged(int controlId) {
    QLineEdit* edit = edits_.at(controlId);
    if (!dialog_.SetEditText(controlId, ToText(edit->text()))) {
        edit->setText(ToQString(dialog_.EditText(controlId)));
    }
    ShowValues();
}

void CSettingsDialog::DoDataExchange(framework::DataExchange& exchange) {
    framework::Dialog::DoDataExchange(exchange);
    if (!exchange.saving()) {
        ShowValues();
        return;
    }
    for (const auto& [id, edit] : edits_) {
        dialog_.SetEditText(id, ToText(edit->text()));
    }
}

void CSettingsDialog::OnOK() {
    UpdateData(true);
    dialog_.Ok();
    EndDialog(kIdOk);
}

void CSettingsDialog::OnCancel() {
    dialog_.Cancel();
    framework::Dialog::OnCancel();
}

int CSettingsDialog::DialogUnitsX(int units) const {
    return units * QFontMetrics(font()).averageCharWidth() / 4;
}

void CSettingsDialog::FitToScreen() {
    const QMargins margins = layout()->contentsMargins();
    const QSize controls = controls_->sizeHint();
    const QSize buttons = buttons_->sizeHint();
    QSize wanted(
        margins.left() + controls.width() + layout()->spacing() + buttons.width() + margins.right(),
        margins.top() + std::max(controls.height(), buttons.height()) + margins.bottom());
    const QSize available = screen()->availableGeometry().size();
    const QSize room(available.width() * kScreenShare / 100,
                     available.height() * kScreenShare / 100);
    // Room for the scroll bar that the controls will then need.
    if (wanted.height() > room.height()) {
        wanted.rwidth() += scrollArea_->verticalScrollBar()->sizeHint().width();
    }
    if (wanted.width() > room.width()) {
        wanted.rheight() += scrollArea_->horizontalScrollBar()->sizeHint().height();
    }
    resize(wanted.boundedTo(room));
}

}  // namespace vorlane
