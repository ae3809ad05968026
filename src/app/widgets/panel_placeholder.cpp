/*
 * Shows a faint caption at the top of a card, looked up by key at construction and again on each
 * rebuild.
 */
#include "app/widgets/panel_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/l10n/localization.h"

// Only the pointer to the key is kept, so the string must outlive the widget.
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
    // A height of 240 replaces the card's own; 0 keeps it.
    return height_ > 0 ? QSize(hint.width(), height_) : hint;
}

void PanelPlaceholder::rebuild() {
    caption_->setText(l10n::t(captionKey_));
}
