// Brief messages at the bottom of a window, one at a time: a new message waits until the one
// shown goes, by its timer or by its action.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>

class QLabel;
class QPropertyAnimation;
class QPushButton;
class QTimer;

// A duration that outlasts any sitting: the message stays until the user dismisses it.
inline constexpr std::chrono::milliseconds kOneDay = std::chrono::hours(24);

// What a snack bar shows and for how long.
struct SnackBarContent {
    QString text;
    // The bar's fill; invalid takes a dark grey.
    QColor background;
    std::chrono::milliseconds duration = std::chrono::seconds(4);
    // The action button's label; empty shows no action.
    QString actionLabel;
    QColor actionColor = Qt::white;
    // Runs when the action is pressed, before the bar hides.
    std::function<void()> onAction;

    // A message that lasts one day with a white "×" action that hides it.
    static SnackBarContent untilDismissed(const QString& text, const QColor& background);
};

// One shown message.
class SnackBar : public QWidget {
    Q_OBJECT
  public:
    explicit SnackBar(const SnackBarContent& content, QWidget* parent = nullptr);

    QString text() const;
    const SnackBarContent& content() const { return content_; }
    // The action button, or null without an action.
    QPushButton* actionButton() const { return action_; }

  signals:
    void actionTriggered();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SnackBarContent content_;
    QLabel* label_;
    QPushButton* action_ = nullptr;
};

// The snack bars of one window.
class SnackBarHost : public QObject {
    Q_OBJECT
  public:
    // The host of the window `widget` belongs to, made on first use.
    static SnackBarHost* of(QWidget* widget);

    // Shows the message now, or after the messages before it have gone.
    void showSnackBar(const SnackBarContent& content);
    // Hides the shown message; the next waiting one, if any, comes up.
    void hideCurrent();

    // The shown message, or null.
    SnackBar* current() const { return current_; }
    // Messages waiting behind the shown one.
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

    QWidget* window_;
    QPointer<SnackBar> current_;
    QPointer<QPropertyAnimation> slide_;
    std::deque<SnackBarContent> queue_;
    QTimer* timer_;
};
