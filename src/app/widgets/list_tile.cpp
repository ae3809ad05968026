#include "app/widgets/list_tile.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/keyboard/focus_ring.h"

ListTile::ListTile(const QString& title, QWidget* parent)
    : QAbstractButton(parent),
      row_(new QHBoxLayout(this)),
      title_(new QLabel),
      subtitle_(new QLabel) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row_->setContentsMargins(16, 6, 16, 6);
    row_->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row_->addLayout(texts, 1);
    for (QLabel* label : {title_, subtitle_}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setWordWrap(true);
    }
    QFont font = title_->font();
    font.setPixelSize(16);
    title_->setFont(font);
    subtitle_->hide();
    setTitle(title);
}

void ListTile::setTitle(const QString& title) {
    title_->setText(title);
    setText(title);
    setAccessibleName(title);
}

QString ListTile::title() const {
    return title_->text();
}

void ListTile::setSubtitle(const QString& subtitle, const QColor& color, int pixelSize) {
    subtitle_->setText(subtitle);
    QFont font = subtitle_->font();
    font.setPixelSize(pixelSize);
    subtitle_->setFont(font);
    QPalette palette = subtitle_->palette();
    if (color.isValid()) {
        palette.setColor(QPalette::WindowText, color);
    } else {
        palette = this->palette();
    }
    subtitle_->setPalette(palette);
    // The theme's style sheet colours every label, so a colour of our own must be one too.
    subtitle_->setStyleSheet(color.isValid() ? QStringLiteral("color: %1;").arg(color.name())
                                             : QString());
    subtitle_->setVisible(!subtitle.isEmpty());
    updateGeometry();
}

QString ListTile::subtitle() const {
    return subtitle_->text();
}

void ListTile::setLeading(QWidget* leading) {
    delete leading_;
    leading_ = leading;
    if (!leading) return;
    leading->setAttribute(Qt::WA_TransparentForMouseEvents);
    row_->insertWidget(0, leading, 0, Qt::AlignVCenter);
    fadeLeading();
}

QSize ListTile::sizeHint() const {
    const int height = subtitle_->isVisible() ? 64 : 48;
    return {200, qMax(height, row_->sizeHint().height())};
}

void ListTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor overlay = palette().color(QPalette::WindowText);
    if (isDown()) {
        overlay.setAlpha(36);
    } else if (underMouse() && isEnabled()) {
        overlay.setAlpha(18);
    } else if (focus_ring::keyboardBroughtFocus(this)) {
        // The focus is marked only where the keyboard brought it: a row picked with the pointer
        // keeps the focus, and a shade on it once the pointer has left would read as a hover
        // that stayed.
        overlay.setAlpha(28);
    } else {
        return;
    }
    painter.fillRect(rect(), overlay);
}

void ListTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) fadeLeading();
    QAbstractButton::changeEvent(event);
}

void ListTile::fadeLeading() {
    // Labels grey themselves when disabled; the picture needs fading to read as unavailable too.
    if (!leading_) return;
    if (isEnabled()) {
        leading_->setGraphicsEffect(nullptr);
        return;
    }
    auto* fade = new QGraphicsOpacityEffect(leading_);
    fade->setOpacity(0.38);
    leading_->setGraphicsEffect(fade);
}
