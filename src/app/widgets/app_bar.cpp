#include "widgets/app_bar.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

#include "theme/theme_switcher.h"

namespace {

constexpr int kShadowDepth = 6;

QIcon menuIcon(const QColor& color) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
    for (int y : {14, 24, 34}) painter.drawLine(10, y, 38, y);
    return QIcon(pixmap);
}

}  // namespace

// The soft shadow under the bar. It lies over the content below the bar and lets the pointer
// through.
class AppBar::Shadow : public QWidget {
  public:
    explicit Shadow(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0, 0, 0, 60));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(rect(), gradient);
    }
};

AppBar::AppBar(QWidget* parent) : QWidget(parent), menu_(new QToolButton(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    menu_->setAutoRaise(true);
    menu_->setIcon(menuIcon(theme::onSurface(palette())));
    menu_->setIconSize(QSize(24, 24));
    menu_->setFixedSize(48, 48);
    menu_->setCursor(Qt::PointingHandCursor);
    menu_->setFocusPolicy(Qt::TabFocus);
    // A round, borderless icon button with a faint hover ring, as material icon buttons look.
    menu_->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 24px; background: transparent; }"
                       "QToolButton:hover { background: rgba(0, 0, 0, 18); }"
                       "QToolButton:pressed { background: rgba(0, 0, 0, 36); }"));
    menu_->hide();
    connect(menu_, &QToolButton::clicked, this, &AppBar::menuRequested);
}

void AppBar::setTitleWidget(QWidget* title) {
    if (title_ == title) return;
    delete title_;
    title_ = title;
    if (title_) {
        title_->setParent(this);
        title_->show();
    }
    placeChildren();
}

void AppBar::setMenuButtonVisible(bool visible) {
    menu_->setVisible(visible);
    placeChildren();
}

void AppBar::setScrolledUnder(bool scrolledUnder) {
    if (scrolledUnder == scrolledUnder_) return;
    scrolledUnder_ = scrolledUnder;
    if (scrolledUnder_ && !shadow_ && parentWidget()) shadow_ = new Shadow(parentWidget());
    if (shadow_) {
        shadow_->setVisible(scrolledUnder_);
        placeChildren();
    }
    update();
}

void AppBar::placeChildren() {
    const int side = 8;
    menu_->move(side, (height() - menu_->height()) / 2);
    if (title_) {
        // Centred on the bar, narrowed symmetrically so it never runs under the menu button.
        const int reserved = menu_->isVisible() ? side + menu_->width() + 8 : 16;
        const int available = qMax(0, width() - 2 * reserved);
        const int wanted = qMin(available, title_->sizeHint().width());
        title_->setGeometry((width() - wanted) / 2, 0, wanted, height());
    }
    if (shadow_) {
        shadow_->setGeometry(x(), y() + height(), width(), kShadowDepth);
        shadow_->raise();
    }
}

void AppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::secondary(palette()));
}

void AppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void AppBar::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeChildren();
}

void AppBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        menu_->setIcon(menuIcon(theme::onSurface(palette())));
    }
    QWidget::changeEvent(event);
}
