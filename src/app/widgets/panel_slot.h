// Named places in a page that each hold one panel. Until the panel itself is put in, a slot
// shows a placeholder (app/widgets/panel_placeholder.h) that keeps the panel's place and size.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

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
