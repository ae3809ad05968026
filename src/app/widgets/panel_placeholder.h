// The placeholder a panel slot shows until its panel is built: it keeps the panel's place and
// size.
#pragma once

#include <QSize>
#include <QString>

#include "app/widgets/card.h"

class QLabel;

// The stand-in of a panel that is not built yet: an empty card with the panel's name, faint.
class PanelPlaceholder : public Card {
    Q_OBJECT
  public:
    // `captionKey` is the translation key of the panel's name; `height` its natural height
    // (0 lets the slot decide).
    PanelPlaceholder(const char* captionKey, int height = 0, QWidget* parent = nullptr);

    QString caption() const;
    QSize sizeHint() const override;

  public slots:
    // Looks the caption up again in the current language.
    void rebuild();

  private:
    const char* captionKey_;
    int height_;
    QLabel* caption_;
};
