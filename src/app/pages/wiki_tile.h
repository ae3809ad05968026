// One character of the wiki: a square tile with the portrait on a translucent card, the name on a
// dark band, a glowing strip in the rarity's colour, and the element and weapon icons on white
// discs in the top right corner. Hovering lights the tile's rim in the element's colour; a press
// only shows ink.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstddef>
#include <memory>

#include "core/characters/character_manager.h"

class QPainter;
class QPainterPath;
class QTextLayout;
class QVariantAnimation;

class WikiTile : public QWidget {
    Q_OBJECT
  public:
    explicit WikiTile(CharacterPtr character, QWidget* parent = nullptr);

    const CharacterPtr& character() const { return character_; }
    QString characterId() const;

    // The name shown on the band.
    QString name() const { return name_; }
    void setName(const QString& name);
    // The side the page gives the element and weapon icons; they are drawn smaller where the
    // card has not that much room above the portrait's initials.
    void setIconSize(int size);
    int iconSize() const { return iconSize_; }

    // How far the hover light has come on, 0 to 1.
    double hoverLevel() const { return hover_; }
    bool isPressed() const { return pressed_; }

    // Where the element and the weapon icon are drawn: side by side at the top right, small
    // enough to stay above the portrait's initials.
    QRectF elementIconRect() const;
    QRectF weaponIconRect() const;
    // The name as broken into lines on the band: at word boundaries, in a smaller font where a
    // word is wider than the band.
    QStringList nameLines() const;
    // The pixel size of the name's font.
    int namePixels() const;
    // The portrait's card inside the tile.
    QRectF cardRect() const;
    // The dark band along the card's bottom that holds the name; opaque, so the portrait's
    // rarity stars never show under the name.
    QRectF bandRect() const;
    // Where the square portrait is drawn: covering the card, lifted where the band would
    // otherwise cover its initials, and smaller where lifting leaves the icons no room.
    QRectF portraitRect() const;

    // The rows of a generated portrait, as fractions of its height: its initials, and the
    // bottom of its rarity stars.
    static constexpr double kInitialsTop = 0.30;
    static constexpr double kInitialsBottom = 0.62;

    // The element's colour that lights the tile.
    QColor highlightColor() const;
    // The strip's colour: the rarity's, at 80 %.
    QColor rarityColor() const;

    QSize sizeHint() const override { return {120, 120}; }

    ~WikiTile() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void fadeHover(double to);
    // The room the band leaves on each side of the name.
    int bandPadding() const;
    // Lays the name out in lines `width` wide; gives the lines' height.
    static double layoutName(QTextLayout& layout, double width);
    static double layLines(QTextLayout& layout, double width);
    // The name laid out on the band for the tile's current name, size and font; laid out again
    // only after one of them changed, never per paint.
    struct NameBand {
        int pixels = 0;
        int padding = 0;
        double textHeight = 0;
        std::unique_ptr<QTextLayout> layout;
    };
    const NameBand& nameBand() const;
    // The portrait scaled to `target` device pixels.
    QPixmap scaledPortrait(const QSize& target) const;
    // Draws the portrait at `place` on whole pixels, cut to `shape` (the card's outline).
    void drawCutPortrait(QPainter& painter, const QRectF& card, const QRectF& place,
                         const QPainterPath& shape);

    CharacterPtr character_;
    QString name_;
    int iconSize_ = 21;
    double hover_ = 0;
    bool pressed_ = false;
    QVariantAnimation* hoverFade_;
    // The portrait scaled once to the card's size, redone when the tile's size changes; used
    // where the card is not on whole pixels.
    QPixmap portrait_;
    QPixmap scaledPortrait_;
    // The scaled portrait cut to the outline of `card`, drawn with its corner at `origin`; the
    // last drawn first.
    struct CutPortrait {
        QRectF card;
        QRectF place;
        QPoint origin;
        QPixmap pixmap;
    };
    std::array<CutPortrait, 2> cutPortraits_;
    mutable NameBand nameBand_;
};

// The pictures every wiki tile draws from: filled shapes for the card and the icon discs, and the
// element and weapon icons, each kept for the few sizes the grid shows now and showed just
// before.
namespace wiki_tile_pictures {

// How many filled shapes and icons are kept at most: a card and a disc, and the twelve icons, for
// a few sizes.
inline constexpr std::size_t kKeptShapes = 8;
inline constexpr std::size_t kKeptIcons = 32;

// `shape` filled with `colour` in a pixmap as large as `size`, for drawing at whole-pixel
// offsets; kept under `kind`, the size and the colour.
QPixmap filledShape(const QString& kind, const QSize& size, const QPainterPath& shape,
                    const QColor& colour);

// How many filled shapes and how many icons are kept now.
std::size_t keptShapes();
std::size_t keptIcons();

}  // namespace wiki_tile_pictures
