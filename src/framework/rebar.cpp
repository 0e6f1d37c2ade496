/*
 * Holds bars in framed bands that a private layout wraps into rows. AddBar gives the layout one
 * fixed-size band for each bar, and the visibility calls find that band again as the bar's parent.
 * One pass over the items both measures the height Qt asks for and places the bands, so the two
 * cannot disagree.
 */
#include "framework/rebar.h"

#include <algorithm>
#include <vector>

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace vorlane::framework {

namespace {

// Lays its items out left to right in rows, starting a row where the next item does
// not fit the width; its height follows the width.
class FlowLayout : public QLayout {
  public:
    explicit FlowLayout(QWidget* parent) : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(2);
    }
    ~FlowLayout() override {
        while (QLayoutItem* item = takeAt(0)) {
            delete item;
        }
    }

    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    // An index out of range must give nullptr: Qt walks a layout until it gets one, and the
    // destructor's loop over takeAt ends the same way.
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? items_[index] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) {
            return nullptr;
        }
        QLayoutItem* item = items_[index];
        items_.erase(items_.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Arrange reads only the left, top and width of the rectangle, so its height can stay 0.
        QMargins margins = contentsMargins();
        return Arrange(QRect(0, 0, width - margins.left() - margins.right(), 0), false) +
               margins.top() + margins.bottom();
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        Arrange(rect.marginsRemoved(contentsMargins()), true);
    }
    // As wide as the widest single item, so the window can shrink until each band has a row to
    // itself.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override {
        QSize size;
        for (QLayoutItem* item : items_) {
            size = size.expandedTo(item->minimumSize());
        }
        QMargins margins = contentsMargins();
        return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }

  private:
    int Arrange(const QRect& rect, bool place) const {
        int x = rect.x();
        int y = rect.y();
        int rowHeight = 0;
        for (QLayoutItem* item : items_) {
            // The item of a hidden band is empty and leaves no gap in its row.
            if (item->isEmpty()) {
                continue;
            }
            QSize size = item->sizeHint();
            // QRect::right() is x + width - 1, hence the + 1. In a width of 100, items 60 and 45
            // wide take two rows: the second would start at 62 and end at 107. The first item of a
            // row stays there even when it is too wide.
            if (x > rect.x() && x + size.width() > rect.right() + 1) {
                x = rect.x();
                y += rowHeight + spacing();
                rowHeight = 0;
            }
            if (place) {
                item->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + spacing();
            rowHeight = std::max(rowHeight, size.height());
        }
        return y + rowHeight - rect.y();
    }

    std::vector<QLayoutItem*> items_;
};

// The handle at the left of a band.
class Gripper : public QWidget {
  public:
    explicit Gripper(QWidget* parent) : QWidget(parent) { setFixedWidth(8); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
    }
};

}  // namespace

ReBar::ReBar(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new FlowLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
}

void ReBar::AddBar(QWidget* bar) {
    auto* band = new QFrame(this);
    band->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    row->addWidget(new Gripper(band));
    row->addWidget(bar);
    // Fixed once gripper and bar are both in the row; a bar that grows later does not widen its
    // band.
    band->setFixedSize(band->sizeHint());
    layout()->addWidget(band);
    bars_.push_back(bar);
}

QWidget* ReBar::BandOf(QWidget* bar) const {
    // The search compares pointers only, so nullptr or a bar never added is not dereferenced.
    return std::find(bars_.begin(), bars_.end(), bar) == bars_.end() ? nullptr
                                                                     : bar->parentWidget();
}

void ReBar::SetBarVisible(QWidget* bar, bool visible) {
    if (QWidget* band = BandOf(bar)) {
        band->setVisible(visible);
        layout()->invalidate();
    }
}

bool ReBar::IsBarVisible(QWidget* bar) const {
    QWidget* band = BandOf(bar);
    // isHidden() tells the band's own state; isVisible() would be false as long as the window is
    // not shown.
    return band != nullptr && !band->isHidden();
}

}  // namespace vorlane::framework
