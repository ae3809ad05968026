#include "app/pages/wiki_tile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "app/theme/theme_switcher.h"
#include "app/widgets/image_component.h"
#include "app/widgets/recent_pixmaps.h"
#include "core/components/community/wiki_model.h"

namespace {

// The card stands this far inside the tile; the hover light shows in the rim.
constexpr int kCardInset = 4;
constexpr int kCardRadius = 12;
constexpr int kIconInset = 5;
// The icons are drawn no smaller than this; the initials keep below them.
constexpr int kSmallestIcon = 14;
// The least side a portrait is drawn at: its initials are then about 16 px high.
constexpr double kSmallestPortrait = 50;
constexpr QRgb kCardFill = 0xB3FFFFFF;
constexpr QRgb kBandFill = 0x8A000000;
// The name's size, and the least it shrinks to so that its longest word fits the band.
constexpr int kNamePixels = 16;
constexpr int kSmallestNamePixels = 11;
// Room the band leaves around the name; less on a narrow tile whose longest word would
// otherwise not fit.
constexpr int kBandPadding = 16;
constexpr int kNarrowBandPadding = 6;

// The card and disc shapes the tiles share.
RecentPixmaps& shapePictures() {
    static RecentPixmaps kept(wiki_tile_pictures::kKeptShapes);
    return kept;
}

// The element and weapon icons the tiles share.
RecentPixmaps& iconPictures() {
    static RecentPixmaps kept(wiki_tile_pictures::kKeptIcons);
    return kept;
}

// The packaged picture at `path` drawn to `side`, its shape kept; with `tint`, every pixel the
// picture covers takes the tint and its own coverage. Kept per path, size and tint, since every
// tile of an element shows the same icon.
QPixmap icon(const QString& path, int side, const QColor& tint) {
    const QString key = path + QLatin1Char('@') + QString::number(side) + QLatin1Char('/') +
                        (tint.isValid() ? tint.name(QColor::HexArgb) : QString());
    return iconPictures().get(key, [&path, side, &tint] {
        const QPixmap source = ui::getImageSource(path).assetPixmap();
        QPixmap drawn(side, side);
        drawn.fill(Qt::transparent);
        if (!source.isNull() && side > 0) {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setRenderHint(QPainter::Antialiasing);
            const QPixmap scaled =
                source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawPixmap((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
            if (tint.isValid()) {
                painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                painter.fillRect(drawn.rect(), tint);
            }
        }
        return drawn;
    });
}

// Whether `r` lies on whole pixels, so that a shape kept for its size draws at its place exactly.
bool onWholePixels(const QRectF& r) {
    return r == QRectF(r.toRect());
}

// Where the scaled portrait's corner goes for it to cover `card` with the overflow cut evenly.
QPointF portraitCorner(const QRectF& card, const QSizeF& shown) {
    return {card.left() + (card.width() - shown.width()) / 2,
            card.top() + (card.height() - shown.height()) / 2};
}

QPainterPath cardShape(const QRectF& card) {
    // Rounded at the top only; the band and strip sit square along the bottom.
    QPainterPath path;
    path.moveTo(card.left(), card.bottom());
    path.lineTo(card.left(), card.top() + kCardRadius);
    path.arcTo(QRectF(card.left(), card.top(), 2 * kCardRadius, 2 * kCardRadius), 180, -90);
    path.lineTo(card.right() - kCardRadius, card.top());
    path.arcTo(QRectF(card.right() - 2 * kCardRadius, card.top(), 2 * kCardRadius, 2 * kCardRadius),
               90, -90);
    path.lineTo(card.right(), card.bottom());
    path.closeSubpath();
    return path;
}

}  // namespace

namespace wiki_tile_pictures {

QPixmap filledShape(const QString& kind, const QSize& size, const QPainterPath& shape,
                    const QColor& colour) {
    // One antialiased fill blended over nothing and then copied keeps every pixel of filling in
    // place, and every tile of a size shares it.
    const QString key = kind + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height()) + QLatin1Char('/') +
                        colour.name(QColor::HexArgb);
    return shapePictures().get(key, [&size, &shape, &colour] {
        QPixmap drawn(size);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, colour);
        painter.end();
        return drawn;
    });
}

std::size_t keptShapes() {
    return shapePictures().size();
}

std::size_t keptIcons() {
    return iconPictures().size();
}

}  // namespace wiki_tile_pictures

WikiTile::WikiTile(CharacterPtr character, QWidget* parent)
    : QWidget(parent), character_(std::move(character)), hoverFade_(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    hoverFade_->setDuration(200);
    connect(hoverFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        hover_ = value.toDouble();
        update();
    });
    portrait_ =
        ui::getImageSource(QString::fromStdString(character_->entity.imageurl.get())).assetPixmap();
}

WikiTile::~WikiTile() = default;

QString WikiTile::characterId() const {
    return QString::fromStdString(character_->entity.id.get());
}

void WikiTile::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    nameBand_.layout.reset();
    update();
}

void WikiTile::setIconSize(int size) {
    if (size == iconSize_) return;
    iconSize_ = size;
    update();
}

QColor WikiTile::highlightColor() const {
    return theme::toColor(kElementTypeInfos[std::size_t(character_->elementType)].swatch.primary);
}

QColor WikiTile::rarityColor() const {
    // A rarity outside the catalog's two gets a neutral grey strip.
    const auto style = wiki::rarityStyle(character_->entity.rarity.get());
    return theme::toColor(wiki::withOpacity(style ? style->color : material::grey.primary, 0.8));
}

QRectF WikiTile::cardRect() const {
    return QRectF(rect()).adjusted(kCardInset, kCardInset, -kCardInset, -kCardInset);
}

QRectF WikiTile::elementIconRect() const {
    const QRectF weapon = weaponIconRect();
    return weapon.translated(-weapon.width() - kIconInset, 0);
}

QRectF WikiTile::bandRect() const {
    const QRectF card = cardRect();
    const double bandHeight = std::min(card.height() - 1, nameBand().textHeight + kBandPadding);
    return QRectF(card.left(), card.bottom() - 1 - bandHeight, card.width(), bandHeight);
}

QRectF WikiTile::portraitRect() const {
    const QRectF card = cardRect();
    const double cover = std::max(card.width(), card.height());
    const QPointF corner = portraitCorner(card, QSizeF(cover, cover));
    // The initials go between the icons' row and the band: lifted from where a covering portrait
    // puts them, and drawn smaller where even that leaves them too little room.
    const double gap = 2;
    const double highest = card.top() + kIconInset + kSmallestIcon + gap;
    const double lowest = bandRect().top() - gap;
    const double side = std::min(cover, (lowest - highest) / (kInitialsBottom - kInitialsTop));
    // Initials smaller than that cannot be read: the card shows no portrait rather than a cut one.
    if (side < kSmallestPortrait) return {};
    const double top = std::min(corner.y(), lowest - kInitialsBottom * side);
    return QRectF(std::floor(card.center().x() - side / 2), std::floor(top), std::floor(side),
                  std::floor(side));
}

QRectF WikiTile::weaponIconRect() const {
    const QRectF card = cardRect();
    const QRectF portrait = portraitRect();
    const double initialsTop = portrait.isEmpty()
                                   ? card.height()
                                   : portrait.top() + kInitialsTop * portrait.height() - card.top();
    const double room =
        std::floor(std::min(card.height() * kInitialsTop, initialsTop)) - kIconInset;
    const double side = std::max(0.0, std::min<double>(iconSize_, room));
    return QRectF(card.right() - kIconInset - side, card.top() + kIconInset, side, side);
}

int WikiTile::bandPadding() const {
    QFont font = this->font();
    font.setPixelSize(kSmallestNamePixels + 2);
    const QFontMetricsF metrics(font);
    const double width = cardRect().width() - 2 * kBandPadding;
    for (const QString& word : name_.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > width) return kNarrowBandPadding;
    }
    return kBandPadding;
}

int WikiTile::namePixels() const {
    const double width = std::max(1.0, cardRect().width() - 2 * bandPadding());
    QFont font = this->font();
    for (int pixels = kNamePixels; pixels > kSmallestNamePixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetricsF metrics(font);
        bool fits = true;
        for (const QString& word : name_.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(word) > width) fits = false;
        }
        if (fits) return pixels;
    }
    return kSmallestNamePixels;
}

QStringList WikiTile::nameLines() const {
    QStringList lines;
    const QTextLayout& layout = *nameBand().layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines << name_.mid(line.textStart(), line.textLength()).trimmed();
    }
    return lines;
}

const WikiTile::NameBand& WikiTile::nameBand() const {
    if (nameBand_.layout) return nameBand_;
    nameBand_.pixels = namePixels();
    nameBand_.padding = bandPadding();
    QFont font = this->font();
    font.setPixelSize(nameBand_.pixels);
    nameBand_.layout = std::make_unique<QTextLayout>(name_, font);
    nameBand_.textHeight =
        layoutName(*nameBand_.layout, std::max(1.0, cardRect().width() - 2 * nameBand_.padding));
    return nameBand_;
}

double WikiTile::layoutName(QTextLayout& layout, double width) {
    QTextOption option(Qt::AlignLeft);
    // Whole words; a word wider than the band even at the smallest size still breaks.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFontMetricsF metrics(layout.font());
    for (const QString& word : layout.text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) <= width) continue;
        layout.setTextOption(option);
        return layLines(layout, width);
    }
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    return layLines(layout, width);
}

double WikiTile::layLines(QTextLayout& layout, double width) {
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

void WikiTile::fadeHover(double to) {
    hoverFade_->stop();
    hoverFade_->setStartValue(hover_);
    hoverFade_->setEndValue(to);
    hoverFade_->start();
}

void WikiTile::enterEvent(QEnterEvent* event) {
    fadeHover(1);
    QWidget::enterEvent(event);
}

void WikiTile::leaveEvent(QEvent* event) {
    fadeHover(0);
    QWidget::leaveEvent(event);
}

void WikiTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
}

void WikiTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // A tile does nothing beyond its feedback.
    pressed_ = false;
    update();
}

void WikiTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scaledPortrait_ = QPixmap();
    nameBand_.layout.reset();
}

void WikiTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) nameBand_.layout.reset();
    QWidget::changeEvent(event);
}

QPixmap WikiTile::scaledPortrait(const QSize& target) const {
    QPixmap scaled =
        portrait_.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatioF());
    return scaled;
}

void WikiTile::drawCutPortrait(QPainter& painter, const QRectF& card, const QRectF& place,
                               const QPainterPath& shape) {
    // Drawing through the antialiased outline on every paint hands each tile's pixels to worker
    // threads; the portrait cut once into a pixmap blends to the same pixels, as it is one layer
    // over nothing. The pixmap reaches past the card far enough that the portrait's corner lies on
    // positive pixels there as it does in the window, so that it is rounded onto the same pixel.
    // Filtering the grid changes the tiles' size and back, so the last two sizes are kept.
    auto found = std::find_if(
        cutPortraits_.begin(), cutPortraits_.end(),
        [&card, &place](const CutPortrait& cut) { return cut.card == card && cut.place == place; });
    if (found == cutPortraits_.end()) {
        const QPixmap scaled = scaledPortrait(place.size().toSize());
        const QPointF at = place.topLeft();
        const int margin =
            1 + int(std::ceil(std::max({0.0, card.left() - at.x(), card.top() - at.y()})));
        CutPortrait made{card, place, card.topLeft().toPoint() - QPoint(margin, margin),
                         QPixmap(card.size().toSize() + QSize(2 * margin, 2 * margin))};
        made.pixmap.fill(Qt::transparent);
        QPainter cut(&made.pixmap);
        cut.setRenderHint(QPainter::Antialiasing);
        cut.translate(-made.origin);
        cut.setClipPath(shape);
        cut.drawPixmap(at, scaled);
        cut.end();
        found = std::prev(cutPortraits_.end());
        *found = std::move(made);
    }
    std::rotate(cutPortraits_.begin(), found, std::next(found));
    painter.drawPixmap(cutPortraits_.front().origin, cutPortraits_.front().pixmap);
}

void WikiTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hover_ > 0) {
        QColor light = highlightColor();
        light.setAlphaF(float(hover_));
        painter.fillRect(rect(), light);
    }
    const QRectF card = cardRect();
    if (card.width() <= 0 || card.height() <= 0) return;
    const QPainterPath shape = cardShape(card);
    if (onWholePixels(card) && devicePixelRatioF() == 1) {
        painter.drawPixmap(
            card.topLeft().toPoint(),
            wiki_tile_pictures::filledShape(QStringLiteral("card"), card.size().toSize(),
                                            cardShape(QRectF(QPointF(0, 0), card.size())),
                                            QColor::fromRgba(kCardFill)));
    } else {
        painter.fillPath(shape, QColor::fromRgba(kCardFill));
    }

    painter.save();
    const QRectF portraitPlace = portraitRect();
    // A portrait drawn smaller than the card stands on the element's colour.
    if (portraitPlace.width() < card.width()) {
        painter.setClipPath(shape);
        painter.fillRect(card, highlightColor());
        painter.setClipping(false);
    }
    if (!portrait_.isNull() && !portraitPlace.isEmpty()) {
        if (onWholePixels(card) && devicePixelRatioF() == 1) {
            drawCutPortrait(painter, card, portraitPlace, shape);
        } else {
            const QSize target = portraitPlace.size().toSize() * devicePixelRatioF();
            if (scaledPortrait_.isNull() || scaledPortrait_.size() != target) {
                scaledPortrait_ = scaledPortrait(target);
            }
            painter.setClipPath(shape);
            painter.drawPixmap(portraitPlace.topLeft(), scaledPortrait_);
        }
    }
    painter.setClipPath(shape);

    // The name band along the bottom, as tall as the name needs once wrapped to the card.
    // The band is the element's colour under the dark fill, opaque: the portrait's stars, which
    // stand below its initials, would show through under the name.
    const NameBand& name = nameBand();
    const QRectF band = bandRect();
    painter.fillRect(band, highlightColor());
    painter.fillRect(band, QColor::fromRgba(kBandFill));
    painter.setPen(Qt::white);
    name.layout->draw(&painter,
                      QPointF(band.left() + name.padding, band.top() + kBandPadding / 2.0));
    if (pressed_) {
        QColor ink = highlightColor();
        ink.setAlphaF(0.25f);
        painter.fillRect(card, ink);
    }
    painter.restore();

    // The rarity strip under the band, glowing beyond it.
    const QColor strip = rarityColor();
    const QRectF line(card.left(), card.bottom() - 1, card.width(), 1);
    // Rings laid over each other thicken toward the strip, a soft glow without a blur pass.
    for (int ring = 7; ring >= 1; --ring) {
        QColor glow = strip;
        glow.setAlphaF(strip.alphaF() * (ring <= 2 ? 0.3f : 0.1f));
        painter.fillRect(line.adjusted(-ring, -ring, ring, ring), glow);
    }
    painter.fillRect(line, strip);

    // The element's and the weapon type's icons side by side, top right, each on a white disc:
    // the element's icon wears the element's colour, which would vanish on its own portrait.
    const bool wholePixels = devicePixelRatioF() == 1;
    const auto drawBadge = [&painter, wholePixels](const QRectF& place, const QPixmap& glyph) {
        if (place.width() < 1) return;
        const QColor disc(255, 255, 255, 230);
        if (wholePixels && onWholePixels(place)) {
            QPainterPath round;
            round.addEllipse(QRectF(QPointF(0, 0), place.size()));
            painter.drawPixmap(place.topLeft().toPoint(),
                               wiki_tile_pictures::filledShape(QStringLiteral("disc"),
                                                               place.size().toSize(), round, disc));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(disc);
            painter.drawEllipse(place);
        }
        const double inset = place.width() * 0.15;
        painter.drawPixmap(place.adjusted(inset, inset, -inset, -inset).toRect(), glyph);
    };
    const QRectF elementPlace = elementIconRect();
    const QRectF weaponPlace = weaponIconRect();
    const int glyphSide = int(std::lround(weaponPlace.width() * 0.7));
    const ElementTypeInfo& element = kElementTypeInfos[std::size_t(character_->elementType)];
    if (!element.icon.empty()) {
        const QColor tint = theme::readableShade(theme::toColor(element.swatch.primary), Qt::white);
        drawBadge(elementPlace,
                  icon(QString::fromUtf8(element.icon.data(), qsizetype(element.icon.size())),
                       glyphSide, tint));
    }
    const WeaponTypeInfo& weapon = kWeaponTypeInfos[std::size_t(character_->weaponType)];
    if (!weapon.icon.empty()) {
        drawBadge(weaponPlace,
                  icon(QString::fromUtf8(weapon.icon.data(), qsizetype(weapon.icon.size())),
                       glyphSide, QColor(0x42, 0x42, 0x42)));
    }
}
