#include "app/pages/home_page.h"

#include "core/components/home/restore_saved_build.h"
#include "core/program.h"
#include "core/state/build_inputs.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include "app/widgets/page_stack.h"

#include "app/l10n/localization.h"
#include "app/pages/close_guard.h"
#include "app/pages/save_messages.h"
#include "app/platform/app_settings.h"
#include "app/platform/deep_links.h"
#include "app/platform/http_client.h"
#include "app/platform/platform.h"
#include "app/platform/preferences.h"
#include "app/platform/save_status.h"
#include "app/widgets/save_notice.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "core/characters/character_manager.h"
#include "core/components/footer/record_refusal.h"
#include "core/logging.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"

namespace {

// The event loop's timers, owned by the home page so none outlives it.
class EventLoopTimers : public home::Timers {
  public:
    explicit EventLoopTimers(QObject* owner) : owner_(owner) {}

    void singleShot(home::Millis delay, std::function<void()> task) override {
        QTimer::singleShot(delay, owner_, std::move(task));
    }
    void every(home::Millis period, std::function<void()> task) override {
        auto* timer = new QTimer(owner_);
        timer->setInterval(period);
        QObject::connect(timer, &QTimer::timeout, owner_, std::move(task));
        timer->start();
    }

  private:
    QObject* owner_;
};

const QString kSavedStateKey = QString::fromLatin1(home::kSavedStateKey);
const QString kSavedStateChangedKey = QString::fromLatin1(home::kSavedStateChangedKey);

// Shown once when a saved build could not be restored and is kept.
constexpr char kRestoreFailedText[] = "The saved build could not be restored";
// Shown when the preferences file could be read only after the player changed the build.
constexpr char kStoredBuildKeptText[] =
    "The preferences file can be read now; the build saved in it is kept until you change the "
    "build";

QString recordText() {
    return QString::fromStdString(helper::exportdata(program::state(), variables).dump());
}

}  // namespace

HomePage::HomePage(QWidget* window, PageStack* pages, std::unique_ptr<home::Timers> timers,
                   home::AutosaveSchedule schedule)
    : QObject(window),
      window_(window),
      pages_(pages),
      timers_(std::move(timers)),
      schedule_(schedule),
      messages_(new SaveMessages(window, this)) {
    if (!timers_) timers_ = std::make_unique<EventLoopTimers>(this);
    // The reply holds the notices of every language: a language switch shows its own at once.
    connect(&l10n::Localization::instance(), &l10n::Localization::localeChanged, this,
            &HomePage::showNoticesOfLanguage);
}

HomePage::~HomePage() {
    if (listener_ != 0) program::state().removeListener(listener_);
}

void HomePage::start() {
    if (std::exchange(started_, true)) return;
    seenRecord_ = recordText();
    // A change the restore did not make is the user's: from then on the build on screen is the
    // one to keep, even over a saved build that could not be restored.
    listener_ = program::state().addListener([this] {
        if (restoring_) return;
        noteStateChange();
    });
    fetchServerVersion();
    initDeepLinks();
    // Restored on the next turn, once the window and its panels are up to show it.
    QTimer::singleShot(0, this, [this] {
        showStartNotices();
        restoreSavedState();
    });
    countUsage();
    home::startAutosave(*timers_, schedule_, [this] { autosave(); });
    messages_->start();
    if (window_) {
        closeGuard_ = new CloseGuard(window_,
                                     {[this] { saveOnExit(); }, [this] { return buildKeptBack(); },
                                      [this](bool closed) { unsavedDropped(closed); }},
                                     this);
    }
    connect(qApp, &QCoreApplication::aboutToQuit, this, &HomePage::saveOnExit);
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { saveOnExit(); });
#endif
}

bool HomePage::buildKeptBack() const {
    return restoreRan_ && changedSinceStart_ && awaitingFile_ && fileMayHoldABuild();
}

void HomePage::unsavedDropped(bool closed) {
    // Gone as the player chose: the program's end does not hand the build to the store again.
    // Kept open after all, the build handed to the store is not written, and the next autosave
    // writes it again.
    if (closed) {
        leftWithoutSaving_ = true;
    } else {
        lastSaved_.reset();
        changeToWrite_ = true;
    }
    messages_->unsavedDropped();
}

void HomePage::noteStateChange() {
    QString text = recordText();
    if (text == seenRecord_) return;
    seenRecord_ = std::move(text);
    changedAtMs_ = QDateTime::currentMSecsSinceEpoch();
    changedSinceStart_ = true;
    changeToWrite_ = true;
    leftWithoutSaving_ = false;
    guard_.buildChanged();
}

void HomePage::saveOnExit() {
    if (!restoreRan_ || leftWithoutSaving_) return;
    autosave();
}

void HomePage::fetchServerVersion() {
    const QString base = appSettings().contentServer;
    httpClient().get(
        QUrl(base + QStringLiteral("/api/version")), {},
        [this](const HttpReply& reply) { onVersionReply(reply); }, this);
    // The server's own spelling of the path.
    httpClient().get(
        QUrl(base + QStringLiteral("/api/notificaiton")), {},
        [this](const HttpReply& reply) { onNotificationReply(reply); }, this);
}

void HomePage::onVersionReply(const HttpReply& reply) {
    home::VersionCheck check;
    if (reply.status == 0) {
        logging::logger().info("version request failed: " + reply.error.toStdString());
    } else {
        check = home::checkVersion(reply.status, reply.body.toStdString());
        // Also a version that cannot be compared is logged, so the log shows what the server said.
        if (!check.serverVersion.empty()) {
            logging::logger().info("server version: " + logging::quoted(check.serverVersion));
        }
        if (!check.problem.empty()) logging::logger().info("version check: " + check.problem);
    }
    // A failure is shown too: the drawer must not go on saying the program is the latest.
    home::applyVersion(check, variables);
    emit serverInfoChanged();
}

void HomePage::onNotificationReply(const HttpReply& reply) {
    if (reply.status == 0) {
        logging::logger().info("notification request failed: " + reply.error.toStdString());
        return;
    }
    noticeBody_ = reply.body.toStdString();
    showNoticesOfLanguage();
}

void HomePage::showNoticesOfLanguage() {
    if (!noticeBody_) return;
    const auto language = home::noticeLanguageFor(l10n::t("Star").toStdString());
    if (!language) return;
    const auto notices = home::pickNotices(*noticeBody_, *language);
    if (!notices) {
        logging::logger().info("notification reply has no notices for the display language");
        return;
    }
    logging::logger().info("notice: " + logging::quoted(notices->headline));
    home::applyNotices(*notices, variables);
    emit serverInfoChanged();
}

void HomePage::initDeepLinks() {
    if (currentPlatform() != Platform::ios) return;
    DeepLinkSource& source = deepLinkSource();
    if (const auto link = source.initialLink()) handleLink(*link);
    connect(&source, &DeepLinkSource::linkReceived, this, &HomePage::handleLink);
    connect(&source, &DeepLinkSource::linkError, this, [](const QString& error) {
        logging::logger().error("got err: " + error.toStdString());
    });
}

void HomePage::handleLink(const QString& link) {
    if (link.isEmpty()) return;
    logging::logger().info("handle link: " + logging::quoted(link.toLower().toStdString()));
    const home::DeepLink parsed = home::parseDeepLink(link.toStdString());
    switch (parsed.action) {
        case home::DeepLink::Action::openWidgetPage:
            closePagesAboveHome();
            emit widgetPageRequested();
            return;
        case home::DeepLink::Action::importUid:
            pendingUid_ = QString::fromStdString(parsed.uid);
            closePagesAboveHome();
            emit importRequested(pendingUid_);
            return;
        case home::DeepLink::Action::none:
            logging::logger().debug("no link handler valid");
            return;
    }
}

void HomePage::closePagesAboveHome() {
    if (window_) {
        for (QDialog* dialog : window_->findChildren<QDialog*>()) {
            if (dialog->isVisible()) dialog->reject();
        }
    }
    if (pages_) pages_->popToHome();
}

bool HomePage::restoreSavedState() {
    // Without the file's values the build restored is the default; the file's own build is
    // taken up once the file can be read.
    awaitingFile_ = !preferences().holdsFileValues();
    const auto stored = preferences().getString(kSavedStateKey);
    // The restore's own changes are not the user's; whatever happens, later ones are.
    restoring_ = true;
    struct EndRestore {
        bool& flag;
        ~EndRestore() { flag = false; }
    } endRestore{restoring_};
    restoreRan_ = true;
    // The build on screen is the restore's now: only a change after it is the player's to write.
    changeToWrite_ = false;
    // Whatever the restore leaves on screen, the player's changes are changes from it.
    const auto noteRestored = qScopeGuard([this] { seenRecord_ = recordText(); });
    const home::RestoreOutcome outcome = home::restoreSavedBuild(
        stored ? std::optional<std::string>(stored->toStdString()) : std::nullopt, program::state(),
        variables, program::inputs());
    switch (outcome.kind) {
        case home::RestoreOutcome::Kind::defaults:
            lastSaved_.reset();
            return true;
        case home::RestoreOutcome::Kind::failed:
            home::startFromDefaultBuild(program::state(), program::inputs());
            lastSaved_.reset();
            restoreFailed(outcome.problem);
            return false;
        case home::RestoreOutcome::Kind::restored:
            break;
    }
    // As the autosave would write it, which may differ from the stored text (an alias read).
    lastSaved_ = recordText();
    guard_.restoreSucceeded();
    logging::logger().info("restored saved build");
    return true;
}

void HomePage::restoreFailed(const std::string& problem) {
    logging::logger().error("saved build not restored, keeping it: " + problem);
    if (!guard_.restoreFailed()) return;
    messages_->tell(
        save_notice::Standing::savedBuildKept, [] { return l10n::t(kRestoreFailedText); },
        QColor(Qt::red));
}

void HomePage::takeUpReadableFile() {
    if (!awaitingFile_ || !preferences().holdsFileValues()) return;
    awaitingFile_ = false;
    const std::optional<QString> stored = preferences().getString(kSavedStateKey);
    // No build in it, or the one this copy wrote there itself: nothing to take up.
    if (!stored || stored == lastSaved_ ||
        home::planRestore(stored->toStdString()).kind == home::RestorePlan::Kind::defaults) {
        return;
    }
    if (!changedSinceStart_) {
        logging::logger().info("the preferences file can be read now; restoring its build");
        restoreSavedState();
        return;
    }
    logging::logger().info(
        "the preferences file can be read now; its build is kept until the build changes");
    guard_.keepStored();
    lastSaved_.reset();
    // Ended, as a saved build that could not be restored, once the player's build is written.
    messages_->tell(save_notice::Standing::savedBuildKept,
                    [] { return l10n::t(kStoredBuildKeptText); });
}

void HomePage::showStartNotices() {
    messages_->tellStartProblem();
    if (const std::optional<SettingsFileReport> report = settingsFileReport(); report && window_) {
        SnackBarContent notice =
            SnackBarContent::told([report = *report] { return settingsReportText(report); });
        notice.duration = std::chrono::seconds(10);
        notice.actionLabel = QStringLiteral("×");
        SnackBarHost::of(window_)->showSnackBar(notice);
    }
}

bool HomePage::fileMayHoldABuild() const {
    const std::optional<LoadProblem> problem = preferences().loadProblem();
    return problem && (problem->kind == LoadProblem::Kind::unreadable ||
                       problem->kind == LoadProblem::Kind::notAFile);
}

void HomePage::countUsage() {
    const QString address = hitCounterAddress(appSettings(), currentPlatform());
    if (address.isEmpty()) return;
    httpClient().get(
        QUrl(address), {},
        [](const HttpReply& reply) {
            if (reply.status == 0) return;
            logging::logger().info("counter: " + logging::quoted(reply.body.toStdString()));
        },
        this);
}

void HomePage::autosave() {
    // A failed write's reason is told only while it holds, also where nothing is written again
    // soon (a Save Build that failed, with the build saved).
    recheckWriteFailure();
    autosaveNow();
    // The build kept back may be written now, which a close waits for.
    if (closeGuard_) closeGuard_->recheck();
}

void HomePage::autosaveNow() {
    takeUpReadableFile();
    // The file may hold a build this copy could not read yet: no value of this copy's is left
    // in the store to be written over it unseen.
    if (awaitingFile_ && fileMayHoldABuild()) return;
    if (!guard_.mayWrite()) {
        logging::logger().debug("autosave skipped: keeping the saved build not yet restored");
        return;
    }
    // A copy left as it started has nothing of the player's to write: another copy may have
    // stored its build meanwhile, whatever this copy restored.
    if (!changedSinceStart_) return;
    const nlohmann::ordered_json record = helper::exportdata(program::state(), variables);
    // A build the next start would refuse is not written over the last one it can restore.
    try {
        checkBuildRecord(nlohmann::json(record), program::state());
    } catch (const BuildRecordError& error) {
        logging::logger().error(std::string("autosave skipped: the build could not be restored: ") +
                                error.what());
        const footer::RecordRefusal refusal{
            error.member().empty() ? l10n::key("Your build is not being saved, because the "
                                               "next start could not restore it. The last "
                                               "build that can be restored is kept.")
                                   : l10n::key("Your build is not being saved, because the "
                                               "next start could not restore its %1. The last "
                                               "build that can be restored is kept."),
            error.member().empty() ? std::vector<row_values::LabelText>{}
                                   : footer::fieldName(error.member()),
            {}};
        // Told again in the same words, it stays as the player left it.
        buildRefused_ = true;
        messages_->tell(save_notice::Standing::buildRefused, [refusal] {
            return QString::fromStdString(footer::refusalText(refusal, l10n::translated));
        });
        return;
    }
    const QString text = QString::fromStdString(record.dump());
    // Only this copy's own change is written, as a settings store writes only its own pending
    // changes: the file may hold a newer build another copy stored meanwhile. A change is
    // written whatever its text, even one back to the build this copy restored or wrote: another
    // copy may have stored an earlier change since, which this later one replaces.
    if (changeToWrite_) {
        // The store replaces the whole file in one step, so a failed write leaves the last
        // value. A value it could not write yet it keeps and writes at its next chance, so it
        // counts as this copy's latest write: an idle tick never writes it again later, over a
        // build another copy may store meanwhile. The store reports a failure; the window tells
        // the player (see SaveMessages).
        // Written only over an older change: of two copies, the later change is kept.
        const bool written = preferences().setStringIfLater(kSavedStateKey, text,
                                                            kSavedStateChangedKey, changedAtMs_);
        lastSaved_ = text;
        changeToWrite_ = false;
        if (!written && preferences().unsaved().waits(kSavedStateKey)) {
            logging::logger().debug("autosave waits for another copy to finish writing");
            return;
        }
        if (!written) {
            logging::logger().error(
                "autosave failed: \"savedstate\" keeps its previous build until the next try");
            return;
        }
        logging::logger().debug("saved");
    } else if (const Unsaved unsaved = preferences().unsaved();
               unsaved.contains(kSavedStateKey) && !unsaved.waits(kSavedStateKey)) {
        // Its write failed: each tick is another chance, besides the store's own tries.
        preferences().writeUnsaved();
    }
    // Not yet written: what depends on the build being stored waits too.
    if (preferences().unsaved().contains(kSavedStateKey)) return;
    autosaveWrote();
}

void HomePage::autosaveWrote() {
    // The record that could not be restored is written over: its message no longer holds.
    messages_->end(save_notice::Standing::savedBuildKept);
    if (std::exchange(buildRefused_, false)) {
        messages_->end(save_notice::Standing::buildRefused);
        messages_->tellSavingWorksAgain();
    }
}
