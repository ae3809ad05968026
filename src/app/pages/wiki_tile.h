// One character of the wiki: a square tile with the portrait on a translucent card, the name on a
// dark band, a glowing strip in the rarity's colour, and the element and weapon icons in the top
// right corner. Hovering lights the tile's rim in the element's colour; a press only shows ink.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "core/characters/character_manager.h"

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
    // The side of the element and weapon icons.
    void setIconSize(int size);
    int iconSize() const { return iconSize_; }

    // How far the hover light has come on, 0 to 1.
    double hoverLevel() const { return hover_; }
    bool isPressed() const { return pressed_; }

    // The element's colour that lights the tile.
    QColor highlightColor() const;
    // The strip's colour: the rarity's, at 80 %.
    QColor rarityColor() const;

    QSize sizeHint() const override { return {120, 120}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void fadeHover(double to);

    CharacterPtr character_;
    QString name_;
    int iconSize_ = 21;
    double hover_ = 0;
    bool pressed_ = false;
    QVariantAnimation* hoverFade_;
    // The portrait scaled once to the card's size, redone when the tile's size changes.
    QPixmap portrait_;
    QPixmap scaledPortrait_;
};
