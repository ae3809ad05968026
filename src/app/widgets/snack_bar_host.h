// Brief messages at the bottom of a window, one at a time: a new message comes up at once, so
// that the last action's outcome is the one on screen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>

#include "app/widgets/snack_bar.h"

class QPropertyAnimation;
class QTimer;

// The snack bars of one window.
class SnackBarHost : public QObject {
    Q_OBJECT
  public:
    // The host of the window `widget` belongs to, made on first use.
    static SnackBarHost* of(QWidget* widget);

    // Shows the message now. One that stays until dismissed replaces every message shown or
    // waiting but standing ones, which wait behind it; a brief one pushes aside the shown
    // message, which comes back after it when it stays until dismissed.
    void showSnackBar(const SnackBarContent& content);
    // Hides the shown message; the next waiting one, if any, comes up.
    void hideCurrent();
    // Takes back every message of exactly `text`: hides it when shown, drops it while it waits.
    // For a progress message, whose end must not take away another message shown meanwhile.
    void withdraw(const QString& text);

    // The shown message, or null.
    SnackBar* current() const { return current_; }
    // Messages pushed aside, waiting behind the shown one.
    int waiting() const { return int(queue_.size()); }
    // How long the shown message stays unless dismissed, in milliseconds (0 when none).
    qint64 currentDurationMs() const;
    // Ends the shown message's slide-in at once, where it settles.
    void finishAnimations();

  signals:
    void currentChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit SnackBarHost(QWidget* window);
    void showNext();
    void place();
    // The colour of what the window shows at `place`, taken as its average.
    QColor pageColourBehind(const QRect& place) const;

    QWidget* window_;
    QPointer<SnackBar> current_;
    QPointer<QPropertyAnimation> slide_;
    std::deque<SnackBarContent> queue_;
    QTimer* timer_;
};
