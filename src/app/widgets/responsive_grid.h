// A widget laid out as a 12-column grid (app/widgets/responsive_grid_layout.h) that follows the
// window's width tier.
#pragma once

#include <QWidget>

#include "app/widgets/responsive_grid_layout.h"
#include "core/layout/responsive_grid.h"

// A widget whose children are the columns of a ResponsiveGridLayout. It re-lays itself out when
// the window crosses a tier boundary, even if its own width does not change.
class ResponsiveGrid : public QWidget {
    Q_OBJECT
  public:
    explicit ResponsiveGrid(QWidget* parent = nullptr);

    ResponsiveGridLayout* gridLayout() const { return layout_; }
    void addColumn(QWidget* widget, const layout::GridSpans& spans) {
        layout_->addColumn(widget, spans);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    ResponsiveGridLayout* layout_;
    QWidget* watchedWindow_ = nullptr;
    layout::GridTier lastTier_ = layout::GridTier::xl;
};
