#include "app/widgets/argon_timer_button.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>

#include "app/keyboard/focus_ring.h"
#include "core/logging.h"

TimerCountdownTicker::TimerCountdownTicker() : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(1000);
}

TimerCountdownTicker::~TimerCountdownTicker() = default;

void TimerCountdownTicker::start(std::function<void()> onTick) {
    timer_->stop();
    timer_->disconnect();
    QObject::connect(timer_.get(), &QTimer::timeout, std::move(onTick));
    timer_->start();
}

void TimerCountdownTicker::stop() {
    timer_->stop();
}

bool TimerCountdownTicker::running() const {
    return timer_->isActive();
}

ArgonTimerButton::ArgonTimerButton(const QString& label, const QColor& color, Action action,
                                   std::unique_ptr<CountdownTicker> ticker, QWidget* parent)
    : QAbstractButton(parent),
      label_(label),
      color_(color),
      action_(std::move(action)),
      ticker_(ticker ? std::move(ticker) : std::make_unique<TimerCountdownTicker>()),
      animation_(new QVariantAnimation(this)) {
    setCursor(Qt::PointingHandCursor);
    // A tap does not take the keyboard, so the focus ring shows only where Tab brought it.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(kExpandedWidth, kHeight);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kAnimationMs);
    animation_->setEasingCurve(QEasingCurve::InOutCirc);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toDouble()); });
    connect(animation_, &QAbstractAnimation::finished, this,
            &ArgonTimerButton::onAnimationFinished);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_(*this, countdown_.state());
    });
}

ArgonTimerButton::~ArgonTimerButton() {
    ticker_->stop();
}

void ArgonTimerButton::startTimer(int seconds) {
    logging::logger().info("startTimer");
    countdown_.start(seconds);
    restartAnimation(QAbstractAnimation::Forward);
    ticker_->start([this] { onTick(); });
    update();
}

void ArgonTimerButton::stopTimer() {
    logging::logger().info("stopTimer");
    countdown_.stop();
    ticker_->stop();
    followCountdown();
    update();
}

void ArgonTimerButton::onTick() {
    countdown_.tick();
    if (!countdown_.ticking()) ticker_->stop();
    followCountdown();
    update();
}

void ArgonTimerButton::followCountdown() {
    if (countdown_.collapsed()) return;
    const bool running = animation_->state() == QAbstractAnimation::Running;
    if (running && animation_->direction() == QAbstractAnimation::Backward) return;
    if (progress_ <= 0.0) {
        // A reply that comes before the shrink has drawn a frame: the shrink is dropped, or it
        // would run on to the circle after the button has gone back to its label.
        stopAnimation();
        countdown_.grownBack();
        return;
    }
    if (running) {
        // Turned round where it is, so the button grows back from the width it has reached.
        animation_->setDirection(QAbstractAnimation::Backward);
        return;
    }
    restartAnimation(QAbstractAnimation::Backward);
}

void ArgonTimerButton::stopAnimation() {
    // Stopping reports "finished" too; that is not the end of a shrink or a grow.
    restarting_ = true;
    animation_->stop();
    restarting_ = false;
}

void ArgonTimerButton::restartAnimation(QAbstractAnimation::Direction direction) {
    stopAnimation();
    animation_->setDirection(direction);
    animation_->start();
}

void ArgonTimerButton::onAnimationFinished() {
    if (restarting_) return;
    if (animation_->direction() == QAbstractAnimation::Backward) {
        applyProgress(0.0);
        countdown_.grownBack();
        update();
    } else {
        applyProgress(1.0);
        // A countdown stopped while shrinking grows back once the shrink is done.
        followCountdown();
    }
}

void ArgonTimerButton::finishAnimation() {
    if (animation_->state() != QAbstractAnimation::Running) return;
    animation_->setCurrentTime(
        animation_->direction() == QAbstractAnimation::Forward ? animation_->duration() : 0);
}

bool ArgonTimerButton::animating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void ArgonTimerButton::applyProgress(double progress) {
    progress_ = progress;
    const int collapsedWidth = kHeight;
    setFixedWidth(int(kExpandedWidth + (collapsedWidth - kExpandedWidth) * progress_ + 0.5));
    update();
}

int ArgonTimerButton::cornerRadius() const {
    return int(5 + (kHeight / 2 - 5) * progress_ + 0.5);
}

QString ArgonTimerButton::shownText() const {
    return countdown_.state() == State::idle ? label_ : QString::number(countdown_.secondsLeft());
}

void ArgonTimerButton::setLabel(const QString& label) {
    label_ = label;
    update();
}

void ArgonTimerButton::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    update();
}

QSize ArgonTimerButton::sizeHint() const {
    return {width(), kHeight};
}

void ArgonTimerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
    painter.fillPath(shape, isDown() ? color_.darker(115) : color_);
    if (focus_ring::keyboardBroughtFocus(this)) {
        // The focus ring: a white line just inside the edge, on the button's own colour.
        constexpr double kInset = 3.0;
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        const double radius = std::max(0.0, cornerRadius() - kInset);
        painter.drawRoundedRect(QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset), radius,
                                radius);
    }

    QFont font = this->font();
    if (countdown_.state() == State::idle) {
        font.setPixelSize(18);
        font.setWeight(QFont::Light);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, label_);
        return;
    }
    // The badge: the seconds left in the button's colour on a small white disc.
    const QRectF disc(QPointF(width() / 2.0 - 13, height() / 2.0 - 13), QSizeF(26, 26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(disc);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(color_);
    painter.drawText(disc, Qt::AlignCenter, QString::number(countdown_.secondsLeft()));
}
