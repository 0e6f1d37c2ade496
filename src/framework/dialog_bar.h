// A small bar of labelled controls made from a dialog-bar template: labels, edits,
// drop-down combo boxes and progress bars side by side, in the template's order.
//
// The bar reports two notifications of its controls by their ids:
//  - EditChange whenever the text of an edit changes, by the user's typing and by
//    the program's own writes alike (inside the write that changes it);
//  - SelectionChange when the user picks an entry of a combo box's list, never when
//    the program fills the combo box or sets its current entry.
#pragma once

#include <functional>
#include <vector>

#include <QSize>
#include <QWidget>

#include "framework/command_target.h"
#include "record/wide_string.h"
#include "resources/dialog_bars.h"

class QComboBox;
class QFont;
class QLineEdit;
class QProgressBar;

namespace vorlane::framework {

// Dialog units of a template in pixels of font (a quarter of the font's average
// character width across, an eighth of its height down).
QSize DialogUnitsToPixels(QSize units, const QFont& font);

class DialogBar : public QWidget {
  public:
    explicit DialogBar(const DialogBarTemplate& bar, QWidget* parent = nullptr);

    int TemplateId() const { return templateId_; }

    // The controls in template order, labels included.
    const std::vector<QWidget*>& Controls() const { return controls_; }
    // The first control of the id; nullptr when the bar has none.
    QWidget* Control(int id) const;
    QLineEdit* Edit(int id) const;
    QComboBox* Combo(int id) const;
    QProgressBar* Progress(int id) const;

    // The text of an edit, a label or the edit of a combo box. Writing an edit
    // reports EditChange also when the text written is the one it already holds.
    void SetItemText(int id, TextView text);
    Text ItemText(int id) const;

    using NotificationSink = std::function<void(int controlId, Notification code)>;
    void SetNotificationSink(NotificationSink sink) { sink_ = std::move(sink); }

  private:
    void Notify(int controlId, Notification code);

    int templateId_;
    std::vector<QWidget*> controls_;
    std::vector<int> ids_;
    NotificationSink sink_;
};

}  // namespace vorlane::framework
