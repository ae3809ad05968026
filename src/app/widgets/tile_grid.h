// A grid of square tiles in a set number of columns. Hidden tiles take no place: showing or
// hiding one moves the others up or down instead of recreating anything.
#pragma once

#include <QList>
#include <QWidget>

class TileGrid : public QWidget {
    Q_OBJECT
  public:
    explicit TileGrid(QWidget* parent = nullptr);

    // Adds a tile at the end (the grid owns it).
    void addTile(QWidget* tile);
    const QList<QWidget*>& tiles() const { return tiles_; }

    int columns() const { return columns_; }
    // At least one.
    void setColumns(int columns);
    // Places the shown tiles again; call after showing or hiding tiles.
    void relayout();

    // The number of tiles not hidden.
    int shownCount() const;
    // The side of one tile at the grid's width.
    double tileSide() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QList<QWidget*> tiles_;
    int columns_ = 1;
};
