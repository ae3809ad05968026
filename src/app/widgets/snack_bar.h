// A brief message at the bottom of a window, and what it shows. The window's snack bar host
// (app/widgets/snack_bar_host.h) shows them one at a time.
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// A duration that outlasts any sitting: the message stays until the user dismisses it.
inline constexpr std::chrono::milliseconds kOneDay = std::chrono::hours(24);

// How a message reads in the language shown at the time it is asked.
using MessageWords = std::function<QString()>;

// What a snack bar shows and for how long.
struct SnackBarContent {
    QString text;
    // The bar's fill; invalid takes a dark grey.
    QColor background;
    std::chrono::milliseconds duration = std::chrono::seconds(4);
    // The action button's label; empty shows no action.
    QString actionLabel{};
    QColor actionColor = Qt::white;
    // Runs when the action is pressed, before the bar hides.
    std::function<void()> onAction{};

    // The standing state (see SnackBarHost::showStanding) this message tells of as part of an
    // action's outcome, or none: it goes when that state ends, as its words stop holding then.
    std::optional<int> endsWithState{};
    // When set, `text` is what these words gave last: the message is told again in the new
    // language whenever the language changes, shown or waiting.
    MessageWords words{};
    // The page the message tells of: it goes, shown or waiting, once that page is hidden or
    // closed, as it says nothing of the page shown then. Null for a message about the program.
    QPointer<QWidget> about{};
    // The object whose words these are, when they ask it (and it ends the state they tell of):
    // the message goes once that object is gone, so that its words are never asked of it then,
    // and no message stands that nothing would end. Null for words that stand on their own.
    QPointer<QObject> teller{};

    // Kept by the host: the words first shown, by which withdraw() finds the message in any
    // language, the page `about` named, by which it is found once that page is gone, and
    // whether a teller was named.
    QString firstText{};
    const QObject* aboutPage = nullptr;
    // Whether a teller was named, by which the host knows the message's teller is gone.
    bool hasTeller = false;

    // A message that lasts one day with a white "×" action that hides it.
    static SnackBarContent untilDismissed(const QString& text, const QColor& background);
    // The same, told in `words` now and again at each change of language.
    static SnackBarContent untilDismissed(MessageWords words, const QColor& background);
    // A brief message of the default look and duration, told in `words` as above.
    static SnackBarContent told(MessageWords words);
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
    // Shows the content's words as they read now, in the current language.
    void retell();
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
