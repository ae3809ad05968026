#include "app/widgets/drawer.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/keyboard/tab_loop.h"
#include "app/theme/theme_switcher.h"

DrawerHost::DrawerHost(QWidget* page)
    : QWidget(page), panel_(new QWidget(this)), animation_(new QVariantAnimation(this)) {
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    panel_->setAutoFillBackground(true);
    panel_->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    animation_->setDuration(kDurationMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shown_ = value.toDouble();
        place();
        update();
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        if (!open_) hide();
    });
    page->installEventFilter(this);
    // Escape closes the drawer wherever the keyboard is in it, which is wherever the keyboard is
    // on its page while it is open.
    QShortcut* escape =
        tab_loop::closeOnEscape(this, Qt::WidgetWithChildrenShortcut, this, [this] { close(); });
    connect(this, &DrawerHost::openChanged, escape, &QShortcut::setEnabled);
    escape->setEnabled(false);
    hide();
}

void DrawerHost::setContent(QWidget* content) {
    if (content == content_) return;
    delete content_;
    content_ = content;
    if (content_) panel_->layout()->addWidget(content_);
}

int DrawerHost::panelWidth() const {
    // Leaves a strip of the page visible to press on when the window is narrow.
    return qMin(kWidth, qMax(0, width() - 56));
}

void DrawerHost::open(bool animated) {
    if (open_) return;
    open_ = true;
    // The page under the scrim must not be edited blind: the drawer keeps the keyboard, also
    // coming back with its page from a page opened over it.
    cover_ = new tab_loop::Cover(this, [this] { return tab_loop::tabStopsIn(panel_); });
    place();
    show();
    raise();
    setFocus();
    slide(animated);
    // The content may have been replaced on openChanged; focus starts on its first stop.
    const QList<QWidget*> stops = tab_loop::tabStopsIn(panel_);
    if (!stops.isEmpty()) stops.first()->setFocus(Qt::PopupFocusReason);
}

void DrawerHost::close(bool animated) {
    if (!open_) return;
    open_ = false;
    delete cover_;
    slide(animated);
}

void DrawerHost::slide(bool animated) {
    const double target = open_ ? 1.0 : 0.0;
    animation_->stop();
    if (animated) {
        animation_->setStartValue(shown_);
        animation_->setEndValue(target);
        animation_->start();
    } else {
        shown_ = target;
        place();
        setVisible(open_);
    }
    emit openChanged(open_);
}

void DrawerHost::place() {
    if (QWidget* page = parentWidget()) setGeometry(page->rect());
    const int width = panelWidth();
    panel_->setGeometry(int((shown_ - 1.0) * width), 0, width, height());
}

bool DrawerHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void DrawerHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(138 * shown_)));
}

void DrawerHost::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint())) close();
    event->accept();
}

void DrawerHost::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
