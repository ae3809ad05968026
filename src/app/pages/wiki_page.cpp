/*
 * Builds the wiki page as a strip with one tab over a row of filter chips and a scrolling grid of
 * character tiles, then keeps it all in step from a single place. The constructor creates the
 * widgets once. After that a chip toggle changes only the filter, and rebuild() derives tile
 * visibility, names, icon sizes, chip checks, columns and chip placement from the filter, the page
 * width, the language and the spoiler setting. A resize and a locale change go through rebuild()
 * too, so no other method has to update the widgets piecemeal.
 */
#include "app/pages/wiki_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/l10n/localization.h"
#include "app/pages/wiki_tile.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/chip.h"
#include "app/widgets/content_scroll_area.h"
#include "app/widgets/image_component.h"
#include "app/widgets/tab_bar.h"
#include "app/widgets/tab_view.h"
#include "app/widgets/tile_grid.h"
#include "core/state/variables.h"

namespace {

constexpr int kChipMargin = 8;
constexpr int kChipPicture = 30;
constexpr int kTabHeight = 33;
// Alpha comes first: 0x19 is 25 of 255, about 10 % opaque, so this has to be read with
// QColor::fromRgba; the plain QRgb constructor drops the alpha.
constexpr QRgb kTabBorder = 0x1948454E;

// A five-pointed star outline in `color`, `side` square.
QPixmap starOutline(const QColor& color, int side) {
    QPixmap star(side, side);
    star.fill(Qt::transparent);
    QPainter painter(&star);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF points;
    // The centre sits 4 % low because a star reaches further up than down. At side 30 the tip is
    // at 16.2 - 13.8 = 2.4 and the feet at about 27.4, so the margins come out nearly even.
    const QPointF centre(side / 2.0, side / 2.0 + side * 0.04);
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0 ? 0.46 : 0.2) * side;
        // Starts at the top, since y grows downwards, and steps 36 degrees, with outer and inner
        // corners alternating.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    painter.setPen(
        QPen(color, std::max(1.5, side / 14.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(points);
    return star;
}

// A packaged picture `width` wide, its shape kept.
QPixmap picture(std::string_view path, int width) {
    const QPixmap source =
        ui::getImageSource(QString::fromUtf8(path.data(), qsizetype(path.size()))).assetPixmap();
    // A picture that did not load gives a null pixmap, and scaling is skipped.
    if (source.isNull()) return {};
    return source.scaledToWidth(width, Qt::SmoothTransformation);
}

}  // namespace

WikiPage::WikiPage(std::vector<CharacterPtr> characters, QWidget* parent)
    : Page(l10n::t("Suldane Wiki"), parent),
      chipModels_(wiki::filterChips()),
      tabBar_(new TabBar),
      tabView_(new TabView),
      chipArea_(new QScrollArea),
      gridArea_(new QScrollArea),
      grid_(new TileGrid) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The one tab sits left in a strip of the bar's colour, over a faint line.
    tabBar_->setScrollable(true);
    tabBar_->setTabHeight(kTabHeight);
    tabBar_->setLabelPadding(10);
    tabBar_->setPictureGap(10);
    tabBar_->setBorderColor(QColor::fromRgba(kTabBorder));
    tabBar_->addTab(l10n::t("character"),
                    ui::assetIcon(QStringLiteral("images/AvatarIcon.png"), 24).pixmap(24, 24));
    column->addWidget(tabBar_);

    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);

    auto* chipRow = new QWidget;
    auto* chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(kChipMargin, kChipMargin, kChipMargin, kChipMargin);
    chipLayout->setSpacing(2 * kChipMargin);
    // chips_ is filled in the order of chipModels_, so one index serves both lists; toggle() and
    // rebuild() rely on that.
    for (std::size_t i = 0; i < chipModels_.size(); ++i) {
        const wiki::FilterChip& model = chipModels_[i];
        auto* chip = new Chip(Chip::Kind::toggle, QString());
        chip->setLabelPicture(model.group == wiki::ChipGroup::rarity
                                  ? starOutline(theme::toColor(model.iconColor), kChipPicture)
                                  : picture(model.icon, kChipPicture));
        chip->setSelectedColor(theme::toColor(model.selectedColor));
        chip->setBackgroundColor(theme::toColor(model.background));
        connect(chip, &Chip::toggled, this,
                [this, index = int(i)](bool selected) { toggle(index, selected); });
        chipLayout->addWidget(chip);
        chips_.append(chip);
    }
    chipRow->adjustSize();
    chipArea_->setWidget(chipRow);
    // The row keeps its own width so that it can outgrow the area and scroll sideways. The area
    // therefore never resizes it, and adjustSize() must be called whenever its contents or margins
    // change.
    chipArea_->setWidgetResizable(false);
    chipArea_->setFrameShape(QFrame::NoFrame);
    chipArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipArea_->viewport()->setAutoFillBackground(false);
    chipRow->setAutoFillBackground(false);
    chipArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    contentColumn->addWidget(chipArea_);

    // Tiles start without a name; rebuild() at the end of the constructor supplies it along with
    // the icon size.
    for (const CharacterPtr& character : characters) {
        grid_->addTile(new WikiTile(character));
    }
    gridArea_->setWidget(grid_);
    gridArea_->setWidgetResizable(true);
    gridArea_->setFrameShape(QFrame::NoFrame);
    gridArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridArea_->viewport()->setAutoFillBackground(false);
    grid_->setAutoFillBackground(false);
    contentColumn->addWidget(gridArea_, 1);

    tabView_->addPage(content);
    tabView_->link(tabBar_);
    column->addWidget(tabView_, 1);
    setBody(body);

    connect(&l10n::Localization::instance(), &l10n::Localization::localeChanged, this,
            &WikiPage::rebuild);
    rebuild();
}

QList<WikiTile*> WikiPage::tiles() const {
    QList<WikiTile*> result;
    // The cast is unchecked and holds because the constructor puts nothing but WikiTile objects
    // into the grid.
    for (QWidget* tile : grid_->tiles()) result.append(static_cast<WikiTile*>(tile));
    return result;
}

QStringList WikiPage::shownIds() const {
    QStringList ids;
    for (WikiTile* tile : tiles()) {
        // isHidden() reports the tile's own flag, so the answer is right even while the page
        // itself is not on screen; isVisible() would then be false for every tile.
        if (!tile->isHidden()) ids.append(tile->characterId());
    }
    return ids;
}

void WikiPage::toggle(int chipIndex, bool selected) {
    // The filter is changed first and the chips are then set from it, so they show what the filter
    // holds rather than what was clicked.
    wiki::setSelected(filter_, chipModels_[std::size_t(chipIndex)], selected);
    rebuild();
}

void WikiPage::rebuild() {
    const int width = this->width();
    const std::string language = l10n::Localization::instance().languageCode().toStdString();
    const int iconSide = int(std::floor(wiki::tileIconSize(width)));
    for (WikiTile* tile : tiles()) {
        tile->setVisible(wiki::passes(*tile->character(), filter_, variables.spoilermode));
        tile->setName(QString::fromStdString(tile->character()->getName(language)));
        tile->setIconSize(iconSide);
    }
    for (int i = 0; i < chips_.size(); ++i) {
        // Without the blocker, a toggled signal from setChecked() would enter toggle() and run
        // rebuild() again inside this loop.
        const QSignalBlocker quiet(chips_[i]);
        chips_[i]->setChecked(wiki::isSelected(filter_, chipModels_[std::size_t(i)]));
    }
    setTitle(l10n::t("Suldane Wiki"));
    tabBar_->setTabText(0, l10n::t("character"));
    grid_->setColumns(wiki::gridColumns(width));
    grid_->relayout();
    // Must come before the scroll bar test below, which compares the row width that placeChips()
    // has just settled.
    placeChips(!wiki::chipsLeftAligned(width));
    const int scrollBar = chipArea_->widget()->width() > chipArea_->viewport()->width()
                              ? chipArea_->horizontalScrollBar()->sizeHint().height()
                              : 0;
    // The vertical bar is off, so the height has to include the horizontal bar whenever it shows,
    // or the bar would cover the bottom of the chips.
    chipArea_->setFixedHeight(chipArea_->widget()->sizeHint().height() + scrollBar);
    chooseVerticalBar(gridArea_);
}

void WikiPage::placeChips(bool centred) {
    // A centred row is centred by the width it takes with no chip checked: a checked chip makes
    // room for its mark by growing to the right, and the chips before it stay where they were.
    // The row moves left only as far as it must to fit.
    QWidget* row = chipArea_->widget();
    QLayout* layout = row->layout();
    const int gaps = layout->spacing() * int(std::max<qsizetype>(0, chips_.size() - 1));
    int resting = 2 * kChipMargin + gaps;
    int shown = resting;
    for (const Chip* chip : chips_) {
        resting += chip->unselectedSizeHint().width();
        shown += chip->sizeHint().width();
    }
    const int room = chipArea_->viewport()->width();
    // With room 800 and resting 600 the inset is 100 while shown is at most 700; at shown 740 it
    // drops to 60, and from 800 on it is 0 and the row scrolls. The inner max keeps the upper
    // bound from falling below 0, which std::clamp requires.
    const int inset = centred ? std::clamp((room - resting) / 2, 0, std::max(0, room - shown)) : 0;
    layout->setContentsMargins(kChipMargin + inset, kChipMargin, kChipMargin, kChipMargin);
    chipArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->adjustSize();
}

void WikiPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // Column count, icon size and chip placement all depend on the width, so each resize derives
    // them again.
    rebuild();
}
