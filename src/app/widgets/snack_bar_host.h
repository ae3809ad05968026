// Brief messages at the bottom of a window, one at a time: a new message comes up at once, so
// that the last action's outcome is the one on screen. States that hold for a while (a file that
// cannot be saved, a build kept aside) are shown whenever no such message is. Messages told in
// words are told again when the language changes; a message about a page goes with the page, or,
// when it stays until dismissed, waits while its page is not shown.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "app/widgets/snack_bar.h"

class QPropertyAnimation;
class QTimer;

// The snack bars of one window.
class SnackBarHost : public QObject {
    Q_OBJECT
  public:
    // The host of the window `widget` belongs to, made on first use.
    static SnackBarHost* of(QWidget* widget);
    // The host of the window `widget` belongs to, or null when that window has none yet.
    static SnackBarHost* find(const QWidget* widget);

    // Shows the message now. One that stays until dismissed replaces every such message waiting,
    // kept for a page not shown included, and a message of the same text waiting or kept goes;
    // a brief one pushes aside the shown message, which comes back after it when it stays until
    // dismissed. A brief message pushed aside before the player could read it comes back too.
    void showSnackBar(const SnackBarContent& content);
    // Tells of `state` (the caller's own number for it), which holds until endStanding(state):
    // one message a state, whose words are replaced when it is told in other words. It is shown
    // whenever no other message is on screen or waiting, the state told last first; dismissed,
    // it stays away until it is told in other words.
    void showStanding(int state, const SnackBarContent& content);
    // Tells of `state` as showStanding() does, and shows its message at once, as showSnackBar()
    // shows a message: for a state that an action of the player's just brought about.
    void showStandingNow(int state, const SnackBarContent& content);
    // `state` no longer holds: its message goes, shown or waiting, and so does every message
    // that ends with it (SnackBarContent::endsWithState).
    void endStanding(int state);
    // Whether `state` is told and has not ended, its message shown, waiting or dismissed.
    bool holds(int state) const;
    // Whether `state` holds and its message has been on screen since it was first told (told
    // again in other words included), so that the player may know of it.
    bool seen(int state) const;
    // Hides the shown message (a standing state's as dismissed); the next waiting one comes up.
    void hideCurrent();
    // Takes back every message first told as exactly `text` (in whatever language it reads
    // now): hides it when shown, drops it while it waits. For a progress message, whose end must
    // not take away another message shown meanwhile.
    void withdraw(const QString& text);
    // Tells every message told in words again, as the words read now: in the language shown
    // now, and after a change of what they tell of. A standing state dismissed stays away.
    void retell();
    // Keeps the window's content clear of the shown message: the content gives up the strip
    // along the window's bottom that the message stands in, so that it covers no control. Once
    // no message is shown, the strip stays a moment for a message that may follow, and then
    // goes where that moves nothing the player sees, or where the page has nothing to scroll
    // without it. A page scrolled to its end keeps it until the player scrolls back, the
    // pointer leaves the window, the page changes, a dialog opens or the window is resized.
    void makeRoomInWindow();
    // The height of the strip the window's content gives up now (0 for none).
    int room() const { return room_; }
    // Gives back at once the strip of a message gone, whatever that moves: for a window whose
    // content is about to be covered (a dialog opens). Nothing while a message is shown.
    void releaseRoom();

    // The shown message, or null.
    SnackBar* current() const { return current_; }
    // Messages waiting behind the shown one: those pushed aside and the standing states not
    // dismissed.
    int waiting() const;
    // How long the shown message stays unless dismissed, in milliseconds (0 when none).
    qint64 currentDurationMs() const;
    // Ends the shown message's slide-in at once, where it settles.
    void finishAnimations();
    // How long a brief message must have been on screen to be taken as read (two seconds).
    void setReadingTime(std::chrono::milliseconds time) { readingTime_ = time; }
    // How long the strip of a message gone waits for a message that may follow (a second).
    void setRoomGrace(std::chrono::milliseconds time) { roomGraceMs_ = int(time.count()); }

  signals:
    void currentChanged();
    // room() changed.
    void roomChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A standing state and its message.
    struct Standing {
        int state;
        SnackBarContent content;
        bool dismissed = false;
        bool seen = false;
    };

    explicit SnackBarHost(QWidget* window);
    // Records what the host keeps of a message it is told; false for a message about a page
    // that is not on screen, which is not shown at all.
    bool accept(SnackBarContent& content);
    // Drops the messages `matches` accepts among those waiting and those kept for pages not
    // shown: both follow the same rules.
    void dropWaiting(const std::function<bool(const SnackBarContent&)>& matches);
    // Drops the messages waiting or kept that `newer` supersedes: every one of the same text
    // and, when `newer` stays until dismissed, every one that does too.
    void dropSupersededBy(const SnackBarContent& newer);
    // Drops every message about `page`, shown, waiting or kept while it is not shown.
    void forgetPage(const QObject* page);
    // `page` is no longer shown: its brief messages go, and those that stay until dismissed
    // wait until it is shown again.
    void leavePage(const QObject* page);
    // `page` is shown again: the messages kept for it come back, before any standing state's.
    void returnToPage(const QObject* page);
    // Drops every message whose teller is gone, shown or waiting; true when the shown one went.
    bool dropOrphans();
    // Shows the first waiting message, else the standing state told last that is not dismissed.
    void showNext();
    // Puts `content` on screen, telling of `state` when it is a standing state's.
    void present(const SnackBarContent& content, std::optional<int> state);
    // Queues the shown brief message again when it must not be lost for `next`: a failure not
    // dismissed yet, or a message still to be read.
    void keepShownFor(const SnackBarContent& next);
    // Takes the shown bar off the screen; whether what it showed comes back is the caller's call.
    void takeDownCurrent();
    void place();
    // The shown message went and none followed it: the strip is given back soon (see
    // makeRoomInWindow).
    void noneShown();
    // Whether giving the strip back would move the content of a page the player sees: a page
    // scrolled to within the strip's height of its end would drop. A page with nothing to scroll
    // once the strip is back counts only when `evenWhereItFits`; it then stands as it stood
    // before the message came.
    bool givingBackMoves(bool evenWhereItFits) const;
    // Gives the strip back where that moves nothing (see givingBackMoves).
    void giveBackRoomWhenClear(bool evenWhereItFits);
    void giveBackRoom();
    // Stops waiting to give the strip back.
    void stopFollowingRoom();
    // The colour of what the window shows at `place`, taken as its average.
    QColor pageColourBehind(const QRect& place) const;

    QWidget* window_;
    QPointer<SnackBar> current_;
    QPointer<QPropertyAnimation> slide_;
    std::deque<SnackBarContent> queue_;
    // Messages that stay until dismissed about pages not shown now, in the order they show again.
    std::vector<SnackBarContent> kept_;
    // Oldest told first.
    std::vector<Standing> standing_;
    // The standing state the shown bar tells of, if it tells of one.
    std::optional<int> currentState_;
    QElapsedTimer shownFor_;
    std::chrono::milliseconds readingTime_ = std::chrono::seconds(2);
    QTimer* timer_;
    // The pages messages tell of, followed until they are hidden or gone.
    std::set<const QObject*> pages_;
    bool makesRoom_ = false;
    // The strip the content gives up (see makeRoomInWindow), the moment it stays once no
    // message is shown, and what follows the player's scrolling and the pages while it waits to
    // be given back.
    int room_ = 0;
    QTimer* roomGrace_;
    // How long the strip of a message gone stays for a message that may follow: messages that
    // come one after another stand in one strip, and the page is laid out once for them.
    int roomGraceMs_ = 1000;
    std::vector<QMetaObject::Connection> roomFollows_;
};
