#include "app/widgets/app_bar.h"

#include <QEvent>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

#include "app/theme/theme_switcher.h"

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

QIcon backIcon(const QColor& color) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(10, 24, 38, 24);
    painter.drawPolyline(QPolygon({QPoint(22, 12), QPoint(10, 24), QPoint(22, 36)}));
    return QIcon(pixmap);
}

// A round, borderless icon button with a faint hover ring, as material icon buttons look.
void styleIconButton(QToolButton* button) {
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 24px; background: transparent; }"
                       "QToolButton:hover { background: rgba(0, 0, 0, 18); }"
                       "QToolButton:pressed { background: rgba(0, 0, 0, 36); }"));
    button->hide();
}

}  // namespace

// The soft shadow under the bar. It lies over the content below the bar and lets the pointer
// through.
class AppBar::Shadow : public QWidget {
  public:
    explicit Shadow(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("appBarShadow"));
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

AppBar::AppBar(QWidget* parent)
    : QWidget(parent), menu_(new QToolButton(this)), back_(new QToolButton(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    styleIconButton(menu_);
    menu_->setIcon(menuIcon(foreground()));
    connect(menu_, &QToolButton::clicked, this, &AppBar::menuRequested);
    styleIconButton(back_);
    back_->setIcon(backIcon(foreground()));
    back_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    connect(back_, &QToolButton::clicked, this, &AppBar::backRequested);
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

void AppBar::setBackButtonVisible(bool visible) {
    back_->setVisible(visible);
    placeChildren();
}

void AppBar::addActionWidget(QWidget* action) {
    action->setParent(this);
    action->show();
    actions_.append(action);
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
    back_->move(side, (height() - back_->height()) / 2);
    int right = width() - side;
    for (auto it = actions_.crbegin(); it != actions_.crend(); ++it) {
        QWidget* action = *it;
        const QSize size = action->sizeHint();
        right -= size.width();
        action->setGeometry(right, (height() - size.height()) / 2, size.width(), size.height());
        right -= 4;
    }
    if (title_) {
        // Centred on the bar, narrowed symmetrically so it never runs under the buttons.
        // Asked before the window is shown too, so what counts is whether a button is hidden.
        const int leading = !menu_->isHidden() || !back_->isHidden() ? side + 48 + 8 : 16;
        const int reserved = qMax(leading, width() - right + 8);
        const int available = qMax(0, width() - 2 * reserved);
        const int wanted = qMin(available, title_->sizeHint().width());
        title_->setGeometry((width() - wanted) / 2, 0, wanted, height());
    }
    if (shadow_) {
        shadow_->setGeometry(x(), y() + height(), width(), kShadowDepth);
        stackShadow();
    }
}

void AppBar::stackShadow() {
    // The shadow lies over the content laid out below the bar, and under whatever floats over
    // the page (a drawer, a floating button): raised above all, it would be drawn across an
    // open drawer whenever the bar is placed again (a new title after a pick in the drawer).
    QWidget* page = parentWidget();
    if (!page) return;
    const QObjectList& siblings = page->children();  // bottom to top
    qsizetype topLaidOut = -1;
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        const auto* widget = qobject_cast<QWidget*>(siblings[i]);
        if (widget && widget != shadow_ && page->layout() && page->layout()->indexOf(widget) >= 0)
            topLaidOut = i;
    }
    for (qsizetype i = topLaidOut + 1; i < siblings.size(); ++i) {
        auto* widget = qobject_cast<QWidget*>(siblings[i]);
        if (widget && widget != shadow_ && !widget->isWindow()) {
            shadow_->stackUnder(widget);
            return;
        }
    }
    shadow_->raise();
}

QColor AppBar::foreground() const {
    return theme::readableOn(theme::secondary(palette()), theme::onSurface(palette()));
}

bool AppBar::event(QEvent* event) {
    // A child whose size wish changed (a title with a longer text) asks the bar, which has no
    // layout, to place it again.
    if (event->type() == QEvent::LayoutRequest) placeChildren();
    return QWidget::event(event);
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
        menu_->setIcon(menuIcon(foreground()));
        back_->setIcon(backIcon(foreground()));
    }
    QWidget::changeEvent(event);
}
