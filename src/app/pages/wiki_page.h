// The character wiki, which the character basics panel opens over the main frame while the
// unreleased-content mode is on: one "character" tab with a row of rarity, element and weapon
// chips over a grid of every catalog character. A chip narrows the grid at once; a tile does
// nothing beyond its press feedback.
#pragma once

#include <QList>
#include <QStringList>
#include <vector>

#include "app/widgets/page.h"
#include "core/components/community/wiki_model.h"

class Chip;
class QScrollArea;
class TabBar;
class TabView;
class TileGrid;
class WikiTile;

class WikiPage : public Page {
    Q_OBJECT
  public:
    // Fills the grid with `characters` (the catalog's, by default) before it is first shown.
    explicit WikiPage(std::vector<CharacterPtr> characters = wiki::wikiCharacters(),
                      QWidget* parent = nullptr);

    const wiki::WikiFilter& filter() const { return filter_; }
    // The chips in row order (as wiki::filterChips() lists them).
    const QList<Chip*>& chips() const { return chips_; }
    // Every tile in catalog order, shown or not.
    QList<WikiTile*> tiles() const;
    // The ids of the tiles shown, in order.
    QStringList shownIds() const;

    TabBar* tabBar() const { return tabBar_; }
    TabView* tabView() const { return tabView_; }
    TileGrid* grid() const { return grid_; }
    QScrollArea* chipArea() const { return chipArea_; }
    QScrollArea* gridArea() const { return gridArea_; }

  public slots:
    // Applies the filter, the width rules and the language again.
    void rebuild();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void toggle(int chipIndex, bool selected);
    // Lays the chip row out in its area, centred or from the left edge.
    void placeChips(bool centred);

    std::vector<wiki::FilterChip> chipModels_;
    wiki::WikiFilter filter_;
    QList<Chip*> chips_;
    TabBar* tabBar_;
    TabView* tabView_;
    QScrollArea* chipArea_;
    QScrollArea* gridArea_;
    TileGrid* grid_;
};
