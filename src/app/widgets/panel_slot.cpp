/*
 * Holds one widget at a time in a margin-free column, with both setters passing through put, which
 * swaps the widget, records its kind and signals.
 */
#include "app/widgets/panel_slot.h"

#include <QVBoxLayout>

#include "app/theme/theme_switcher.h"

PanelSlot::PanelSlot(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

void PanelSlot::setPanel(QWidget* panel) {
    put(panel, false);
}

void PanelSlot::setPlaceholder(QWidget* placeholder) {
    put(placeholder, true);
}

void PanelSlot::put(QWidget* widget, bool placeholder) {
    // Putting the same widget in again must not delete it.
    if (panel_ && panel_ != widget) {
        layout()->removeWidget(panel_);
        delete panel_;
    }
    panel_ = widget;
    // A null widget empties the slot and never counts as a placeholder.
    placeholder_ = placeholder && widget;
    if (widget) {
        layout()->addWidget(widget);
        // Shown now rather than on the layout's next turn, so it can take focus at once.
        if (isVisible()) widget->show();
    }
    emit panelChanged(widget);
}
