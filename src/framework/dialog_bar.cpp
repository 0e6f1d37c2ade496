/*
 * Builds a row of Qt widgets from a template and gives access to them by control id. The
 * constructor creates the widgets and fills two parallel lists that Control() searches; the typed
 * getters and the text methods go through that lookup. Widget signals end in Notify(), which hands
 * them to the sink at once, inside the call that caused them. The sink is set after construction,
 * so nothing is reported while the bar is being built.
 */
#include "framework/dialog_bar.h"

#include <algorithm>

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "framework/text_convert.h"

namespace vorlane::framework {

QSize DialogUnitsToPixels(QSize units, const QFont& font) {
    QFontMetrics metrics(font);
    // The average width as the dialog manager takes it: over the 52 Latin letters.
    int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounds the average letter width to the nearest pixel: 390 pixels over 52 letters is 7.5,
    // computed as 390 / 26 = 15, then (15 + 1) / 2 = 8.
    int baseX = (letters / 26 + 1) / 2;
    int baseY = metrics.height();
    // Multiplying before dividing keeps the fraction until the end: with baseX 7, 50 units give
    // 350 / 4 = 87 pixels.
    return QSize(units.width() * baseX / 4, units.height() * baseY / 8);
}

DialogBar::DialogBar(const DialogBarTemplate& bar, QWidget* parent)
    : QWidget(parent), templateId_(bar.id) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    int controlHeight = 0;
    for (const BarControl& control : bar.controls) {
        QWidget* widget = nullptr;
        // Copied for the lambdas below, which outlive the loop's reference to the control.
        int id = control.id;
        switch (control.kind) {
            case BarControlKind::Label:
                widget = new QLabel(ToQString(control.text), this);
                row->addWidget(widget, 0);
                break;
            case BarControlKind::Edit: {
                auto* edit = new QLineEdit(this);
                edit->setReadOnly(control.readOnly);
                connect(edit, &QLineEdit::textChanged, this,
                        [this, id] { Notify(id, Notification::EditChange); });
                widget = edit;
                row->addWidget(widget, 1);
                break;
            }
            case BarControlKind::DropDownCombo: {
                auto* combo = new QComboBox(this);
                combo->setEditable(true);
                // Enter in the edit part must not add the typed text to the list.
                combo->setInsertPolicy(QComboBox::NoInsert);
                connect(combo, &QComboBox::activated, this,
                        [this, id] { Notify(id, Notification::SelectionChange); });
                widget = combo;
                row->addWidget(widget, 1);
                break;
            }
            case BarControlKind::Progress: {
                auto* progress = new QProgressBar(this);
                progress->setRange(0, 100);
                progress->setValue(0);
                progress->setTextVisible(false);
                widget = progress;
                row->addWidget(widget, 1);
                break;
            }
        }
        // Each case above has to set widget, because it is used here whatever the kind.
        widget->setEnabled(!control.disabled);
        controlHeight = std::max(controlHeight, widget->sizeHint().height());
        // Both lists grow together: the index of an id is the index of its widget.
        controls_.push_back(widget);
        ids_.push_back(id);
    }
    QSize size = DialogUnitsToPixels(QSize(bar.width, bar.height), font());
    // A template height too small for the controls gives way to the tallest size hint: 22 pixels
    // asked and 28 needed make 28.
    setFixedSize(size.width(), std::max(size.height(), controlHeight));
}

QWidget* DialogBar::Control(int id) const {
    auto it = std::find(ids_.begin(), ids_.end(), id);
    return it == ids_.end() ? nullptr : controls_[it - ids_.begin()];
}

QLineEdit* DialogBar::Edit(int id) const {
    // Null for an unknown id and also for a control of another kind; the two getters below work
    // the same way.
    return qobject_cast<QLineEdit*>(Control(id));
}

QComboBox* DialogBar::Combo(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

QProgressBar* DialogBar::Progress(int id) const {
    return qobject_cast<QProgressBar*>(Control(id));
}

void DialogBar::SetItemText(int id, TextView text) {
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QString shown = ToQString(text);
        // setText() raises textChanged, so either branch ends in one EditChange. A handler that
        // writes back to the same edit without a condition would therefore recurse.
        if (edit->text() == shown) {
            // The edit itself reports only a text that differs; a write of the same
            // text is still a write.
            Notify(id, Notification::EditChange);
        } else {
            edit->setText(shown);
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(ToQString(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setEditText(ToQString(text));
    }
}

Text DialogBar::ItemText(int id) const {
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return ToText(edit->text());
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return ToText(label->text());
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return ToText(combo->currentText());
    }
    // Reached for an unknown id and for a progress bar, which has no item text.
    return {};
}

void DialogBar::Notify(int controlId, Notification code) {
    if (sink_) {
        sink_(controlId, code);
    }
}

}  // namespace vorlane::framework
