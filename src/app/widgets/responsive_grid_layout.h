// A 12-column grid that lays its columns out in rows by the window's width tier: each column has
// a span per tier, a column that does not fit in the current row opens the next one, each column
// takes a share of the row's width in proportion to its span, and columns sit at the top of their
// row.
#pragma once

#include <QLayout>
#include <QWidget>
#include <vector>

#include "core/layout/responsive_grid.h"

class ResponsiveGridLayout : public QLayout {
    Q_OBJECT
  public:
    explicit ResponsiveGridLayout(QWidget* parent = nullptr);
    ~ResponsiveGridLayout() override;

    // Appends a column holding `widget` with its spans.
    void addColumn(QWidget* widget, const layout::GridSpans& spans);
    // Puts `widget` in column `index` instead of the one there, which is deleted.
    void replaceColumn(int index, QWidget* widget);
    QWidget* columnWidget(int index) const;

    // The tier in force: by the width of the window this layout's widget belongs to.
    layout::GridTier tier() const;
    // The rows of the current tier.
    std::vector<layout::GridRow> rows() const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(columns_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    // Forgets the measured heights as well: a column's size or content changed.
    void invalidate() override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

  private:
    struct Column {
        QLayoutItem* item;
        layout::GridSpans spans;
    };
    // Lays the columns out in `rect` (only measuring when `apply` is false); returns the height.
    int arrange(const QRect& rect, bool apply) const;
    std::vector<layout::GridSpans> spans() const;

    std::vector<Column> columns_;
    // The last measured height per width in the tier it was measured in. One relayout asks for
    // the same width several times (size hint, height for width, placing), and each answer walks
    // every panel's text; the columns' own changes invalidate the layout and so this.
    struct Measured {
        layout::GridTier tier;
        int width;
        int height;
    };
    mutable std::vector<Measured> measured_;
};
