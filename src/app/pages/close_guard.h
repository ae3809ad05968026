// The window's close while changes of the player's are not written yet: it waits while they wait
// for another copy's lock, saying so, and asks before the window goes without what cannot be
// written.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QDialog;
class QWidget;

class CloseGuard : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // The last save before the window goes (the autosave's).
        std::function<void()> saveNow;
        // Whether the player's build is kept back from a store that could not read its file yet,
        // so that it is not in the store at all.
        std::function<bool()> buildKeptBack;
        // The player chose to close without what is not written, which the store has dropped;
        // `closed` whether the window went (something else may have kept it).
        std::function<void(bool closed)> dropped;
    };

    // Guards the close of `window` for as long as `owner`, which owns the guard and whatever the
    // hooks reach, lives.
    CloseGuard(QWidget* window, Hooks hooks, QObject* owner);

    // What the close waits for may have changed outside the store (the build kept back): a close
    // that waits or asks goes through once nothing is left unwritten.
    void recheck();
    // The question asked before closing without what cannot be written, while it is open.
    QDialog* question() const { return question_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window is asked to close: true when nothing the player changed is left unwritten.
    // Else the close waits while the store waits for another copy's lock, and the window closes
    // by itself once all is written; what cannot be written is asked about.
    bool mayClose();
    // Whether something the player changed is not written.
    bool unwritten() const;
    // Follows the store: closes the window once all is written, or asks once nothing waits for
    // another copy's lock any more.
    void follow();
    // The close no longer waits nor asks.
    void endClose();
    void ask();
    // Why what is unwritten is unwritten, in the player's language.
    QString reason() const;

    QPointer<QWidget> window_;
    Hooks hooks_;
    // The close waits for the store, following what it keeps unsaved.
    QMetaObject::Connection following_;
    QPointer<QDialog> question_;
    // The player chose to close without what could not be written: this close goes through.
    bool closeAnyway_ = false;
};
