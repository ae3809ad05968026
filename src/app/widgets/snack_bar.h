// A brief message at the bottom of a window, and what it shows. The window's snack bar host
// (app/widgets/snack_bar_host.h) shows them one at a time.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

class QLabel;
class QPushButton;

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

    // Tells of a state that holds until it ends (a file that cannot be saved, a build kept aside)
    // rather than of one action's outcome: a newer message puts it back in line behind itself
    // instead of taking it away.
    bool standing = false;

    // A message that lasts one day with a white "×" action that hides it.
    static SnackBarContent untilDismissed(const QString& text, const QColor& background);
    // The same, for a standing state.
    static SnackBarContent standingUntilDismissed(const QString& text, const QColor& background);
};

// One shown message.
class SnackBar : public QWidget {
    Q_OBJECT
  public:
    // The bar's least height; its host gives it no less.
    static constexpr int kMinHeight = 48;

    explicit SnackBar(const SnackBarContent& content, QWidget* parent = nullptr);

    QString text() const;
    const SnackBarContent& content() const { return content_; }
    // The action button, or null without an action.
    QPushButton* actionButton() const { return action_; }
    // The fill drawn: the content's, or a shade of it that stands apart from the page.
    QColor fill() const { return fill_; }
    // The rim drawn around the fill where no fill under white text can stand apart from the
    // page; invalid when the fill alone does.
    QColor outline() const { return outline_; }
    // Makes the bar stand apart from `page`, the colour behind it: where its fill is within 3:1
    // of the page, or carries its white text at less than 4.5:1, the first darker shade of it
    // that does both is drawn instead. On a page too dark for any such shade, the fill is the
    // first shade that carries the text and a lighter rim of its hue stands 3:1 apart instead.
    void standApartFrom(const QColor& page);

  signals:
    void actionTriggered();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SnackBarContent content_;
    QColor fill_;
    QColor outline_;
    QLabel* label_;
    QPushButton* action_ = nullptr;
};
