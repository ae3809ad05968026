#include "app/panels/buff_panel/options_tile.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/expansion_tile.h"

namespace buff_panel_widgets {

void styleOptionsTile(ExpansionTile* tile) {
    tile->setHeaderLayout(QMargins(0, 8, 0, 8), 12, 48);
    tile->contentLayout()->setContentsMargins(0, 0, 0, 0);
    QLabel* title = tile->titleLabel();
    QFont font = title->font();
    font.setPixelSize(kTileTitlePixels);
    title->setFont(font);
    // A style sheet of the label's own: the program's style sheet drops palettes set on widgets.
    title->setStyleSheet(QStringLiteral("color: black;"));
    tile->setTitleSelectable(true);
}

}  // namespace buff_panel_widgets
