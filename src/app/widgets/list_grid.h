// The list form of the responsive grid as a widget: items of a desired width in as many columns
// as fit with a least gap between and beside them (see core/layout/list_grid.h), row after row,
// each row as high as its highest item.
#pragma once

#include <QList>
#include <QWidget>

class ListGrid : public QWidget {
    Q_OBJECT
  public:
    ListGrid(int itemWidth, int spacing, QWidget* parent = nullptr);

    // Adds an item at the end (the grid owns it).
    void addItem(QWidget* item);
    const QList<QWidget*>& items() const { return items_; }
    // The columns at the grid's current width.
    int columns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // Places the items for `width` (when `apply`) and returns the height they take.
    int arrange(int width, bool apply) const;

    int itemWidth_;
    int spacing_;
    QList<QWidget*> items_;
};
