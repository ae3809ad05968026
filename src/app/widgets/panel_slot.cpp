#include "app/widgets/panel_slot.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/l10n/localization.h"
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
    if (panel_ && panel_ != widget) {
        layout()->removeWidget(panel_);
        delete panel_;
    }
    panel_ = widget;
    placeholder_ = placeholder && widget;
    if (widget) {
        layout()->addWidget(widget);
        // Shown now rather than on the layout's next turn, so it can take focus at once.
        if (isVisible()) widget->show();
    }
    emit panelChanged(widget);
}

PanelPlaceholder::PanelPlaceholder(const char* captionKey, int height, QWidget* parent)
    : Card(parent), captionKey_(captionKey), height_(height), caption_(new QLabel(this)) {
    setPadding(16);
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = caption_->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    caption_->setFont(font);
    caption_->setForegroundRole(QPalette::PlaceholderText);
    contentLayout()->addWidget(caption_);
    contentLayout()->addStretch(1);
    rebuild();
}

QString PanelPlaceholder::caption() const {
    return caption_->text();
}

QSize PanelPlaceholder::sizeHint() const {
    const QSize hint = Card::sizeHint();
    return height_ > 0 ? QSize(hint.width(), height_) : hint;
}

void PanelPlaceholder::rebuild() {
    caption_->setText(l10n::t(captionKey_));
}
