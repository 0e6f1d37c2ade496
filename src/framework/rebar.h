// The strip across the top of the main window that holds the toolbar and the dialog
// bars side by side, each in a band with a gripper. Bands that do not fit the width
// of the window go on to the next row.
#pragma once

#include <vector>

#include <QFrame>

namespace vorlane::framework {

class ReBar : public QFrame {
  public:
    explicit ReBar(QWidget* parent = nullptr);

    // Adds bar as the last band; the band keeps the bar's size.
    void AddBar(QWidget* bar);

    int BandCount() const { return static_cast<int>(bars_.size()); }
    QWidget* BandBar(int index) const { return bars_[index]; }

    bool Contains(QWidget* bar) const { return BandOf(bar) != nullptr; }

    // Shows or hides the band of bar.
    void SetBarVisible(QWidget* bar, bool visible);
    bool IsBarVisible(QWidget* bar) const;

  private:
    QWidget* BandOf(QWidget* bar) const;

    std::vector<QWidget*> bars_;
};

}  // namespace vorlane::framework
