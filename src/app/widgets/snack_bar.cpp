#include "app/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {
constexpr int kSidePadding = 16;
constexpr int kMinHeight = 48;
constexpr char kHostName[] = "snackBarHost";
}  // namespace

SnackBarContent SnackBarContent::untilDismissed(const QString& text, const QColor& background) {
    SnackBarContent content;
    content.text = text;
    content.background = background;
    content.duration = kOneDay;
    content.actionLabel = QStringLiteral("×");
    content.actionColor = Qt::white;
    return content;
}

SnackBar::SnackBar(const SnackBarContent& content, QWidget* parent)
    : QWidget(parent), content_(content), label_(new QLabel(content.text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSidePadding, 6, 8, 6);
    row->setSpacing(8);
    label_->setWordWrap(true);
    QPalette textPalette = label_->palette();
    textPalette.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(textPalette);
    QFont font = label_->font();
    font.setPixelSize(14);
    label_->setFont(font);
    row->addWidget(label_, 1);
    if (!content.actionLabel.isEmpty()) {
        action_ = new QPushButton(content.actionLabel, this);
        action_->setFlat(true);
        action_->setCursor(Qt::PointingHandCursor);
        action_->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px;"
                           " font-size: 18px; background: transparent; }"
                           "QPushButton:hover { background: rgba(255, 255, 255, 30);"
                           " border-radius: 4px; }")
                .arg(content.actionColor.name(QColor::HexArgb)));
        connect(action_, &QPushButton::clicked, this, &SnackBar::actionTriggered);
        row->addWidget(action_, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(kMinHeight);
    setAttribute(Qt::WA_StyledBackground, false);
}

QString SnackBar::text() const {
    return label_->text();
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(
        rect(), content_.background.isValid() ? content_.background : QColor(0x32, 0x30, 0x33));
}

SnackBarHost::SnackBarHost(QWidget* window)
    : QObject(window), window_(window), timer_(new QTimer(this)) {
    setObjectName(kHostName);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
    window_->installEventFilter(this);
}

SnackBarHost* SnackBarHost::of(QWidget* widget) {
    QWidget* window = widget->window();
    if (auto* host = window->findChild<SnackBarHost*>(kHostName, Qt::FindDirectChildrenOnly)) {
        return host;
    }
    return new SnackBarHost(window);
}

void SnackBarHost::showSnackBar(const SnackBarContent& content) {
    queue_.push_back(content);
    if (!current_) showNext();
}

void SnackBarHost::hideCurrent() {
    timer_->stop();
    if (current_) {
        current_->hide();
        current_->deleteLater();
        current_ = nullptr;
    }
    showNext();
    if (!current_) emit currentChanged();
}

qint64 SnackBarHost::currentDurationMs() const {
    return current_ ? qint64(current_->content().duration.count()) : 0;
}

void SnackBarHost::showNext() {
    if (queue_.empty()) return;
    SnackBarContent content = std::move(queue_.front());
    queue_.pop_front();
    auto* bar = new SnackBar(content, window_);
    current_ = bar;
    connect(bar, &SnackBar::actionTriggered, this, [this, bar] {
        if (bar->content().onAction) bar->content().onAction();
        if (current_ == bar) hideCurrent();
    });
    place();
    bar->show();
    bar->raise();
    // Slides up from the window's bottom edge.
    slide_ = new QPropertyAnimation(bar, "pos", bar);
    slide_->setDuration(250);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    slide_->setStartValue(QPoint(0, window_->height()));
    slide_->setEndValue(bar->pos());
    slide_->start(QAbstractAnimation::DeleteWhenStopped);
    // QTimer counts in int milliseconds (about 24 days), which holds a one-day message.
    timer_->start(int(std::min<qint64>(content.duration.count(), std::numeric_limits<int>::max())));
    emit currentChanged();
}

void SnackBarHost::finishAnimations() {
    if (slide_) slide_->setCurrentTime(slide_->duration());
}

void SnackBarHost::place() {
    if (!current_) return;
    // A slide still under way would carry the bar back to where the old size put it.
    if (slide_) slide_->stop();
    const int width = window_->width();
    const int height = qMax(kMinHeight, current_->heightForWidth(width));
    current_->setGeometry(0, window_->height() - height, width, height);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) place();
    return QObject::eventFilter(watched, event);
}
