// The home page's start tasks: the server version and notices, the deep-link listener (iOS),
// the restore of the saved build, the usage counter and the autosave.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/preferences.h"
#include "app/widgets/save_notice.h"
#include "core/components/home/home_start.h"
#include "core/state/change_notifier.h"

class CloseGuard;
class SaveMessages;
class PageStack;
struct HttpReply;

class HomePage : public QObject {
    Q_OBJECT
  public:
    // `window` carries the snack bars; `pages` (may be null) is the page stack whose bottom page
    // is the home page. Without `timers` the event loop's timers are used.
    HomePage(QWidget* window, PageStack* pages, std::unique_ptr<home::Timers> timers = {},
             home::AutosaveSchedule schedule = {});
    ~HomePage() override;

    // Starts every start task without waiting for any: the version and notices fetch, the link
    // listener (iOS only), the restore (on the next event-loop turn, once the panels exist), one
    // usage-counter request and the autosave, which also writes when the window closes or the
    // program quits. Runs once; later calls do nothing.
    void start();

    // Requests the server version and the notices; each reply is handled on its own.
    void fetchServerVersion();
    // On iOS: handles the start link, then every link received later.
    void initDeepLinks();
    // Restores the saved build (or loads the default character's records when none is saved).
    // Returns false when a saved build could not be restored; its text is then kept.
    bool restoreSavedState();
    // Sends the usage-counter request of the running platform; the reply is only logged.
    void countUsage();
    // One autosave tick: writes the build record under "savedstate" when the player changed the
    // build since this copy last wrote or restored it, whatever its text, so a copy left idle
    // never writes its older build (or its start-up defaults) over one another copy stored
    // meanwhile, and a change back to an earlier build is written as the later change it is. The
    // time of the player's change goes beside it, and the build is written only over an older
    // change, so of two copies the later change is the one kept, whichever closes last. Nothing is
    // written while a saved build that could not be restored must be kept, or while the preferences
    // file that may hold a build cannot be read. A build the next start would refuse is not
    // written, and the player is told so once, in a message that lasts until a later build is
    // saved. A preferences file that could not be read at start and can be read now is taken up
    // first (see takeUpReadableFile).
    void autosave();
    // Tells of what went wrong reading the stored files at start: a preferences file that was
    // kept aside, cannot be read or is a folder (a lasting message naming it), and a settings
    // file that cannot be read or has members of the wrong type (a short one).
    void showStartNotices();
    // Acts on one deep link.
    void handleLink(const QString& link);

    // The UID of the last import link, for the import dialog's field.
    const QString& pendingUid() const { return pendingUid_; }
    const home::SavedBuildGuard& savedBuildGuard() const { return guard_; }

  signals:
    // The version or the notices changed; the drawer shows them when next built.
    void serverInfoChanged();
    // A link asked for the widget settings page; the pages above home are already closed.
    void widgetPageRequested();
    // A link asked for the import dialog with `uid`; the pages above home are already closed.
    void importRequested(const QString& uid);

  private:
    // The last autosave, when the window closes, the program quits or the session ends: a change
    // made since the last tick would otherwise be lost. Nothing is written before the restore has
    // run, so a saved build is never replaced by the start-up defaults.
    void saveOnExit();
    // The state notified a change: when it changed the build record, notes the player's change
    // and its time. A change the record does not hold (a display setting) changes no build.
    void noteStateChange();
    void onVersionReply(const HttpReply& reply);
    void onNotificationReply(const HttpReply& reply);
    // Puts the notices of the display language from the last notification reply into the drawer.
    void showNoticesOfLanguage();
    void restoreFailed(const std::string& problem);
    // The preferences file, unreadable when the restore ran, can be read now: its build is never
    // written over unseen. It is restored when the player has not changed the build since the
    // start, else kept until the player changes it again, and the player is told so.
    void takeUpReadableFile();
    void closePagesAboveHome();
    // The autosave's record is in the store (written by this tick or an earlier one).
    void autosaveWrote();
    // The player chose to close without what is not written, which the store dropped;
    // `closed` whether the window went.
    void unsavedDropped(bool closed);
    // The autosave tick itself (see autosave()).
    void autosaveNow();
    // Whether the player's build is kept back from a store that could not read its file yet.
    bool buildKeptBack() const;
    // Whether the preferences file, which the store could not read at start, may hold a build
    // (it could not be read, or something else stood in its place), rather than being damaged.
    bool fileMayHoldABuild() const;

    QPointer<QWidget> window_;
    QPointer<PageStack> pages_;
    std::unique_ptr<home::Timers> timers_;
    home::AutosaveSchedule schedule_;
    home::SavedBuildGuard guard_;
    ChangeNotifier::ListenerId listener_ = 0;
    bool started_ = false;
    // True while the restore itself changes the build, so its notifications are no user change.
    bool restoring_ = false;
    // Whether the restore has run (whatever its outcome).
    bool restoreRan_ = false;
    // Whether the build changed by the player's hand since the start (a change of what the
    // build record holds).
    bool changedSinceStart_ = false;
    // The window closed without what could not be written, as the player chose, and the build
    // has not changed since: the program's end saves nothing.
    bool leftWithoutSaving_ = false;
    // The build record as of the start, the restore or the player's last change.
    QString seenRecord_;
    // When the player last changed the build (ms since the epoch): the autosave writes it only
    // over a change older than that.
    qint64 changedAtMs_ = 0;
    // The restore ran on preferences without their file's values; its build is still to come.
    bool awaitingFile_ = false;
    // The build record this copy last wrote (or handed to the store, which keeps it until
    // written) or restored; nothing before either.
    std::optional<QString> lastSaved_;
    // Whether the player changed the build since this copy last handed it to the store or
    // restored it. The autosave writes on this, not on the text: a change back to the text
    // written or restored is still later than what another copy stored meanwhile.
    bool changeToWrite_ = false;
    QString pendingUid_;
    // Whether the autosave refuses the build on screen.
    bool buildRefused_ = false;
    // Holds the window's close while changes of the player's are not written.
    CloseGuard* closeGuard_ = nullptr;
    // The messages about saving; its standing messages go with it.
    SaveMessages* messages_;
    // The last notification reply, whose notices follow the display language.
    std::optional<std::string> noticeBody_;
};
