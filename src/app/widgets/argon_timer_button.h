// A button that, once its action starts a countdown, shrinks into a small round badge showing the
// seconds left and grows back into the labelled button when the countdown ends or is stopped.
#pragma once

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <functional>
#include <memory>

#include "core/components/import/import_uid.h"

class QTimer;
class QVariantAnimation;

// The one-second beat of a countdown. The button owns one; tests give it one they fire by hand.
class CountdownTicker {
  public:
    virtual ~CountdownTicker() = default;
    // Calls `onTick` once a second until stop(); a running beat is replaced.
    virtual void start(std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

// The beat of a QTimer.
class TimerCountdownTicker : public CountdownTicker {
  public:
    TimerCountdownTicker();
    ~TimerCountdownTicker() override;
    void start(std::function<void()> onTick) override;
    void stop() override;
    bool running() const override;

  private:
    std::unique_ptr<QTimer> timer_;
};

class ArgonTimerButton : public QAbstractButton {
    Q_OBJECT
  public:
    using State = import_uid::Countdown::State;
    // Called on every tap with the button (whose startTimer/stopTimer the action may use) and
    // the state at the tap.
    using Action = std::function<void(ArgonTimerButton& button, State state)>;

    static constexpr int kHeight = 30;
    static constexpr int kExpandedWidth = 200;
    static constexpr int kAnimationMs = 450;

    // A button in `color` showing `label` while idle; `ticker` drives the countdown (a QTimer's
    // beat when none is given).
    ArgonTimerButton(const QString& label, const QColor& color, Action action,
                     std::unique_ptr<CountdownTicker> ticker = nullptr, QWidget* parent = nullptr);
    ~ArgonTimerButton() override;

    // Busy with `seconds` left: the button shrinks into the badge and counts down once a second.
    void startTimer(int seconds);
    // Ends the countdown at once: the badge shows 0 and the button grows back.
    void stopTimer();

    State state() const { return countdown_.state(); }
    int secondsLeft() const { return countdown_.secondsLeft(); }
    bool ticking() const { return ticker_->running(); }
    // The text shown now: the label while idle, else the seconds left.
    QString shownText() const;
    // How far the button has shrunk: 0 expanded, 1 a circle.
    double collapseProgress() const { return progress_; }
    int cornerRadius() const;
    QString label() const { return label_; }
    void setLabel(const QString& label);
    QColor color() const { return color_; }
    // Paints the button in `color` from now on (a change of theme).
    void setColor(const QColor& color);
    // Runs the running shrink or grow animation to its end now.
    void finishAnimation();
    // Whether the button is shrinking or growing now.
    bool animating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void onTick();
    // Starts growing back when the countdown has nothing left and the button is still small.
    void followCountdown();
    void onAnimationFinished();
    void stopAnimation();
    void restartAnimation(QAbstractAnimation::Direction direction);
    void applyProgress(double progress);

    QString label_;
    QColor color_;
    Action action_;
    std::unique_ptr<CountdownTicker> ticker_;
    import_uid::Countdown countdown_;
    QVariantAnimation* animation_;
    double progress_ = 0.0;
    bool restarting_ = false;
};
