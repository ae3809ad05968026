// Named places in a page that each hold one panel. Until the panel itself is put in, a slot
// shows a placeholder that keeps the panel's place and size.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/widgets/card.h"

class QLabel;

class PanelSlot : public QWidget {
    Q_OBJECT
  public:
    // An empty slot called `name` (also its object name).
    explicit PanelSlot(const QString& name, QWidget* parent = nullptr);

    // Puts `panel` into the slot; what was there before is deleted.
    void setPanel(QWidget* panel);
    // Puts a placeholder into the slot; holdsPlaceholder() tells it apart from a real panel.
    void setPlaceholder(QWidget* placeholder);
    QWidget* panel() const { return panel_; }
    bool holdsPlaceholder() const { return placeholder_; }

  signals:
    void panelChanged(QWidget* panel);

  private:
    void put(QWidget* widget, bool placeholder);

    QPointer<QWidget> panel_;
    bool placeholder_ = false;
};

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
