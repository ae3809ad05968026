/*
 * Lays out one IconSelector tile for each entry of kAppIcons, two to a row, in a scroll area that
 * becomes the page's body. tiles_ keeps them in the order of the array.
 */
#include "app/pages/app_icon_page.h"

#include <QGridLayout>
#include <QScrollArea>

#include "app/l10n/localization.h"
#include "app/widgets/icon_selector.h"

namespace {

constexpr int kMargin = 16;
constexpr int kSpacing = 16;
constexpr int kColumns = 2;

}  // namespace

AppIconPage::AppIconPage(QWidget* parent) : Page(l10n::t("Change App Icon"), parent) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    for (int i = 0; i < int(kAppIcons.size()); ++i) {
        auto* tile = new IconSelector(QString::fromLatin1(kAppIcons[i].image),
                                      QString::fromLatin1(kAppIcons[i].name));
        layout->addWidget(tile, i / kColumns, i % kColumns);
        tiles_.append(tile);
    }
    for (int column = 0; column < kColumns; ++column) layout->setColumnStretch(column, 1);
    // The row after the last tile takes the spare height and keeps the tiles at the top: four
    // icons give (4 + 2 - 1) / 2 = 2, and the tiles fill rows 0 and 1.
    layout->setRowStretch(int(kAppIcons.size() + kColumns - 1) / kColumns, 1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(grid);
    setBody(scroll);
}
