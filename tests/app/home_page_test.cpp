// The home page's start tasks: autosave timing, the restore of the saved build through the
// options panel's reader, the protection of a saved build that could not be restored, the
// version and notices fetch, the usage counter and the deep links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/dialogs/unsaved_close_dialog.h"
#include "app/pages/home_page.h"
#include "app/panels/footer_panel.h"
#include "app/platform/app_settings.h"
#include "app/platform/file_preferences.h"
#include "app/platform/network_http_client.h"
#include "app/platform/save_status.h"
#include "app/platform/saved_builds_store.h"
#include "app/platform/test_doubles.h"
#include "app/widgets/save_notice.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "devserver.h"
#include "home_page_fixture.h"
#include "lock_file_support.h"
#include "options_state_support.h"
#include "other_copy.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

using namespace std::chrono_literals;

namespace {

using home_page_test::HomePageOnFileTest;
using home_page_test::HomePageTest;
using home_page_test::kKey;
using home_page_test::kSavingBeforeClose;
using home_page_test::LocalServices;
using home_page_test::ScopedStore;
using home_page_test::storedLevel;

std::string versionBody(const char* version) {
    return std::string(R"({"data":{"attributes":{"version":")") + version + R"("}}})";
}

TEST_F(HomePageTest, FirstRunWritesTheBuildAfterTheDelayThenEachChangeWithinAPeriod) {
    page->start();
    shell_test::settle();
    EXPECT_EQ(program::state().currentCharacter(), "10000037");
    // The build the program starts on is no change of the player's.
    timers->advance(30s);
    EXPECT_FALSE(prefs().contains(kKey));
    renewPage();
    page->start();
    shell_test::settle();
    program::state().setLevel(60);
    timers->advance(14999ms);
    EXPECT_FALSE(prefs().contains(kKey));
    timers->advance(1ms);
    ASSERT_TRUE(prefs().contains(kKey));
    EXPECT_EQ(prefs().getString(kKey)->toStdString(),
              helper::exportdata(program::state(), variables).dump());
    // The build written already is not written again.
    const int writes = prefs().writeCount;
    timers->advance(10000ms);
    EXPECT_EQ(prefs().writeCount, writes);
    program::state().setLevel(70);
    timers->advance(5000ms);
    EXPECT_EQ(prefs().writeCount, writes + 1);
    EXPECT_EQ(storedLevel(prefs().getString(kKey)), 70);
    program::state().setLevel(80);
}

TEST_F(HomePageTest, AnIdleCopyNeverWritesItsBuildOverOneStoredBehindItsBack) {
    prefs().setString(kKey, recordAtLevel(90));
    window.show();
    page->start();
    shell_test::settle();
    ASSERT_EQ(program::state().level(), 90) << "restored";

    // Another copy stores its build; this copy, left idle, keeps ticking and is closed.
    const QString other = recordAtLevel(70);
    prefs().setString(kKey, other);
    const int writes = prefs().writeCount;
    timers->advance(60s);
    window.close();
    EXPECT_EQ(prefs().getString(kKey), other);
    EXPECT_EQ(prefs().writeCount, writes);

    // The player's own change is written over whatever is stored.
    window.show();
    program::state().setLevel(80);
    timers->advance(5s);
    EXPECT_EQ(storedLevel(prefs().getString(kKey)), 80);
}

// The time kept with the build is that of the player's change, not of the autosave that writes
// it: a build another copy changed after it, stored before the tick, stays.
TEST_F(HomePageTest, TheAutosaveKeepsABuildChangedAfterThePlayersChange) {
    window.show();
    page->start();
    shell_test::settle();
    const auto passMoment = [] {
        const qint64 moment = QDateTime::currentMSecsSinceEpoch();
        ASSERT_TRUE(waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > moment; }));
    };
    program::state().setLevel(40);
    const qint64 changed = QDateTime::currentMSecsSinceEpoch();
    passMoment();
    const QString other = recordAtLevel(70);
    prefs().setString(kKey, other);
    prefs().setInt("savedstateChanged", QDateTime::currentMSecsSinceEpoch());
    passMoment();
    // A display setting the build record does not hold changes no build.
    program::state().setDmgScale(program::state().dmgScale() + 1);
    timers->advance(15s);
    window.close();
    EXPECT_EQ(prefs().getString(kKey), other);

    // The player's next change is the latest.
    window.show();
    program::state().setLevel(50);
    timers->advance(5s);
    EXPECT_EQ(storedLevel(prefs().getString(kKey)), 50);
    EXPECT_GE(prefs().getInt("savedstateChanged"), changed);
    program::state().setDmgScale(program::state().dmgScale() - 1);
    program::state().setLevel(80);
}

TEST_F(HomePageTest, TextsThatAreNoBuildBehaveLikeAFirstRun) {
    for (const char* stored : {"999", "not a build", ""}) {
        SCOPED_TRACE(stored);
        prefs().setString(kKey, QString::fromUtf8(stored));
        program::state().setCurrentCharacter("10000037");
        EXPECT_TRUE(page->restoreSavedState());
        EXPECT_TRUE(page->savedBuildGuard().mayWrite());
        EXPECT_EQ(snackText(), QString());
    }
    page->start();
    shell_test::settle();
    const int level = program::state().level();
    program::state().setLevel(level == 70 ? 90 : 70);
    timers->advance(15s);
    EXPECT_EQ(prefs().getString(kKey)->toStdString(),
              helper::exportdata(program::state(), variables).dump());
    program::state().setLevel(level);
}

TEST_F(HomePageTest, ASavedBuildIsRestoredWithoutAnyPanelShown) {
    auto record = helper::exportdata(program::state(), variables);
    record["character"] = "ganyu";  // an alias: the record's id becomes current
    record["level"] = 90;
    record["manualatk"] = 123;
    prefs().setString(kKey, QString::fromStdString(record.dump()));
    program::state().setLevel(80);

    page->start();
    shell_test::settle();
    EXPECT_EQ(program::state().currentCharacter(), "10000037");
    EXPECT_EQ(program::state().level(), 90);
    EXPECT_EQ(program::inputs().manualatkController.text(), "123");
    EXPECT_TRUE(page->savedBuildGuard().mayWrite());
    EXPECT_EQ(snackText(), QString());
    timers->advance(15s);
    EXPECT_EQ(nlohmann::json::parse(prefs().getString(kKey)->toStdString())["level"], 90);
}

TEST_F(HomePageTest, ABuildThatCannotBeRestoredIsKeptUntilTheUserChangesTheBuild) {
    auto valid = helper::exportdata(program::state(), variables);
    auto badLevel = valid;
    badLevel["level"] = 85;  // no level row: the reader refuses the record
    auto badCharacter = valid;
    badCharacter["character"] = "nobody";
    struct Case {
        const char* name;
        std::string text;
    };
    for (const Case& c : {Case{"not JSON", "{broken"}, Case{"record error", badLevel.dump()},
                          Case{"unknown character", badCharacter.dump()}}) {
        SCOPED_TRACE(c.name);
        delete page;
        auto owned = std::make_unique<home::ManualTimers>();
        timers = owned.get();
        page = new HomePage(&window, nullptr, std::move(owned));
        SnackBarHost::of(&window)->hideCurrent();
        shell_test::settle();
        const QString stored = QString::fromStdString(c.text);
        prefs().setString(kKey, stored);
        LogCapture log;

        page->start();
        shell_test::settle();
        EXPECT_FALSE(page->savedBuildGuard().mayWrite());
        EXPECT_EQ(snackText(), l10n::t("The saved build could not be restored"));
        EXPECT_TRUE(log.contains("saved build not restored"));
        timers->advance(30s);
        EXPECT_EQ(prefs().getString(kKey), stored);

        // The user's own change makes the build on screen the one to keep.
        EXPECT_EQ(snackText(), l10n::t("The saved build could not be restored"));
        program::state().setLevel(70);
        timers->advance(5s);
        EXPECT_EQ(prefs().getString(kKey)->toStdString(),
                  helper::exportdata(program::state(), variables).dump());
        // Written over: what the message said is kept is gone, and so is the message.
        EXPECT_EQ(takeSnackTexts(), QStringList());
        program::state().setLevel(80);
    }
}

TEST_F(HomePageTest, ClosingTheWindowKeepsTheLastChangeButNeverTheStartUpDefaults) {
    const QString saved = recordAtLevel(90);
    prefs().setString(kKey, saved);
    window.show();
    page->start();
    // Closed before the restore ran: the saved build stays as it is.
    window.close();
    EXPECT_EQ(prefs().getString(kKey), saved);

    shell_test::settle();
    ASSERT_EQ(program::state().level(), 90) << "restored";
    window.show();
    program::state().setLevel(70);
    timers->advance(1s);
    window.close();
    EXPECT_EQ(nlohmann::json::parse(prefs().getString(kKey)->toStdString())["level"], 70)
        << "the change made within the autosave period is kept";
    program::state().setLevel(80);
}

// Held past the store's patience, the change cannot be written: the player is told before the
// window goes and chooses. Kept open, the change is written once the lock is let go, and the
// next close goes at once. Closed without saving, nothing of it is written later. Not answered,
// the question goes with the close once the change is written after all.
TEST_F(HomePageOnFileTest, AChangeThatCannotBeWrittenAtTheCloseIsToldAndThePlayerChooses) {
    store_->setLockPatience(0);
    enum class Answer { keepOpen, closeWithoutSaving, none };
    for (const Answer answer : {Answer::keepOpen, Answer::closeWithoutSaving, Answer::none}) {
        SCOPED_TRACE(int(answer));
        window.show();
        const qint64 before = levelInFile();
        OtherCopy holder({path_, QStringLiteral("hold")});
        ASSERT_TRUE(holder.waitForLine("locked"));
        const int level = answer == Answer::keepOpen ? 50 : answer == Answer::none ? 60 : 40;
        program::state().setLevel(level);
        window.close();
        ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }, 60000));
        EXPECT_TRUE(window.isVisible());
        const QString asked = question()->findChild<QLabel*>("unsavedCloseText")->text();
        EXPECT_TRUE(asked.startsWith("Your latest changes could not be saved.\n" + path_ +
                                     " could not be written because another copy of the program "
                                     "kept it locked."))
            << asked.toStdString();
        EXPECT_FALSE(takeSnackTexts().contains(kSavingBeforeClose))
            << "the saving is no longer told once it is over";
        // Closed again while it asks: the one question stays.
        window.close();
        shell_test::settle();
        EXPECT_EQ(window.findChildren<UnsavedCloseDialog*>().size(), 1);
        EXPECT_TRUE(window.isVisible());

        switch (answer) {
            case Answer::keepOpen:
                question()->keepOpenButton()->click();
                ASSERT_TRUE(waitUntil([&] { return question() == nullptr; }, 60000));
                EXPECT_TRUE(window.isVisible());
                holder.release();
                EXPECT_EQ(holder.finish(), 0);
                ASSERT_TRUE(waitUntil([&] { return levelInFile() == level; }, 60000))
                    << "written at the store's next try";
                EXPECT_TRUE(store_->unsaved().empty());
                EXPECT_TRUE(window.isVisible());
                window.close();
                EXPECT_FALSE(window.isVisible()) << "nothing left to write";
                break;
            case Answer::closeWithoutSaving:
                question()->closeButton()->click();
                ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }, 60000));
                holder.release();
                EXPECT_EQ(holder.finish(), 0);
                EXPECT_TRUE(store_->unsaved().empty());
                store_->writeUnsaved();
                EXPECT_EQ(levelInFile(), before) << "dropped, as the player chose";
                break;
            case Answer::none:
                holder.release();
                EXPECT_EQ(holder.finish(), 0);
                ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }, 60000));
                EXPECT_EQ(levelInFile(), level);
                EXPECT_EQ(question(), nullptr);
                break;
        }
        takeSnackTexts();
    }
}

// A failed Save Build tells why only while the reason holds: once room is made, another copy's
// lock that the player's change waits for is what stands in the way; once that is let go and the
// change written, nothing does, and the message still says that the build was not saved.
TEST_F(HomePageOnFileTest, AFailedSaveBuildTellsOnlyAReasonThatStillHolds) {
    auto* footer = new FooterPanel({}, &window);
    const QString notSaved = QStringLiteral("Error: This build could not be saved");
    const QString because = notSaved + "\n" + path_ + " could not be written because ";
    {
        FileSizeLimit full(16);
        footer->findChild<QPushButton*>(QStringLiteral("saveBuild"))->click();
        shell_test::settle();
    }
    EXPECT_TRUE(snackText().startsWith(because)) << snackText().toStdString();

    OtherCopy holder({path_, QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForLine("locked"));
    program::state().setLevel(50);
    page->autosave();
    ASSERT_TRUE(store_->unsaved().waits(kKey));
    EXPECT_TRUE(waitUntil([&] {
        return snackText() == because + "another copy of the program kept it locked.";
    })) << snackText().toStdString();

    holder.release();
    EXPECT_EQ(holder.finish(), 0);
    ASSERT_TRUE(waitUntil([&] { return levelInFile() == 50; }, 60000));
    EXPECT_TRUE(waitUntil([&] { return snackText() == notSaved; })) << snackText().toStdString();
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0);
    delete footer;
}

// A build changed while the file that may hold one cannot be read is not written (it would go
// over a build unseen): the close says so and asks rather than losing it without a word.
TEST_F(HomePageTest, AChangedBuildTheUnreadableFileKeepsBackIsAskedAboutAtTheClose) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    ASSERT_TRUE(QDir().mkpath(path));
    const ScopedStore scoped(std::make_shared<FilePreferences>(path));
    renewPage();
    window.show();
    page->start();
    shell_test::settle();
    window.close();
    EXPECT_FALSE(window.isVisible()) << "unchanged: nothing to lose";

    window.show();
    const int level = program::state().level();
    program::state().setLevel(level - 10);
    window.close();
    shell_test::settle();
    EXPECT_TRUE(window.isVisible());
    auto* asked = window.findChild<UnsavedCloseDialog*>();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->findChild<QLabel*>("unsavedCloseText")
                    ->text()
                    .contains("A folder stands in place of the preferences file " + path));
    asked->closeButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !window.isVisible(); }, 60000));
    program::state().setLevel(level);
    takeSnackTexts();
}

// Keeps the window open whatever closes it, as something else than the close question may.
class KeepWindowOpen : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        return true;
    }
};

// "Close without saving" leaves nothing half told: should the window stay after all, no failure
// is left to be told over, and the build it dropped is written at the next autosave that can.
TEST_F(HomePageTest, ClosingWithoutSavingLeavesNeitherTheFailureNorTheDroppedBuildBehind) {
    window.show();
    page->start();
    shell_test::settle();
    const int level = program::state().level();
    prefs().failWrites = true;
    program::state().setLevel(level - 10);
    timers->advance(15s);
    ASSERT_TRUE(SaveStatus::instance().valuesFailing());
    window.close();
    shell_test::settle();
    auto* asked = window.findChild<UnsavedCloseDialog*>();
    ASSERT_NE(asked, nullptr);
    KeepWindowOpen keepOpen;
    window.installEventFilter(&keepOpen);
    asked->closeButton()->click();
    shell_test::settle();
    window.removeEventFilter(&keepOpen);
    ASSERT_TRUE(window.isVisible());
    EXPECT_FALSE(SaveStatus::instance().valuesFailing());
    EXPECT_TRUE(prefs().unsaved().empty());
    EXPECT_FALSE(takeSnackTexts().join('\n').contains("Your changes are not being saved."));

    prefs().failWrites = false;
    timers->advance(5s);
    EXPECT_EQ(storedLevel(prefs().getString(kKey)), level - 10) << "the dropped build, written";
    EXPECT_FALSE(takeSnackTexts().contains("Saving works again.")) << "no failure was left";
    window.close();
    EXPECT_FALSE(window.isVisible()) << "nothing left unwritten; the close asks no more";
    program::state().setLevel(level);
}

// Whatever stands in place of the preferences file, "Close without saving" closes the window.
TEST_F(HomePageTest, ClosingWithoutSavingClosesWhateverStandsInTheFilesPlace) {
    const struct {
        const char* name;
        std::function<void(const QString& path, const QString& folder)> make;
    } cases[] = {
        {"a folder", [](const QString& path, const QString&) { ASSERT_TRUE(QDir().mkpath(path)); }},
        {"a dangling link",
         [](const QString& path, const QString& folder) {
             ASSERT_TRUE(QFile::link(folder + "/nowhere.json", path));
         }},
        {"a looping link",
         [](const QString& path, const QString&) { ASSERT_TRUE(QFile::link(path, path)); }},
        {"a link to /dev/null",
         [](const QString& path, const QString&) { ASSERT_TRUE(QFile::link("/dev/null", path)); }},
        {"a link to a folder",
         [](const QString& path, const QString& folder) {
             ASSERT_TRUE(QDir().mkpath(folder + "/elsewhere"));
             ASSERT_TRUE(QFile::link(folder + "/elsewhere", path));
         }},
        {"a fifo",
         [](const QString& path, const QString&) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         }},
    };
    const int level = program::state().level();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        c.make(path, dir.path());
        const ScopedStore scoped(std::make_shared<FilePreferences>(path));
        renewPage();
        window.show();
        page->start();
        shell_test::settle();
        program::state().setLevel(level - 10);
        // A value the store could not write, besides the build it keeps back.
        EXPECT_FALSE(preferences().setInt("theme", 1));
        window.close();
        shell_test::settle();
        auto* asked = window.findChild<UnsavedCloseDialog*>();
        ASSERT_NE(asked, nullptr);
        asked->closeButton()->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(preferences().unsaved().empty());
        program::state().setLevel(level);
        takeSnackTexts();
    }
}

// "Saving works again." follows only a failure the player saw: one that waited behind another
// message and was over before it came up was never known.
TEST_F(HomePageTest, SavingWorksAgainFollowsOnlyAFailureThatWasSeen) {
    window.show();
    page->start();
    shell_test::settle();
    const int level = program::state().level();
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "never on screen");
        takeSnackTexts();
        SnackBarContent brief;
        brief.text = QStringLiteral("A message of a minute");
        brief.duration = 60s;
        if (!seen) SnackBarHost::of(&window)->showSnackBar(brief);
        prefs().failWrites = true;
        program::state().setLevel(level - (seen ? 20 : 10));
        timers->advance(15s);
        shell_test::settle();
        ASSERT_TRUE(SaveStatus::instance().valuesFailing());
        EXPECT_EQ(snackText().startsWith("Your changes are not being saved."), seen);
        prefs().failWrites = false;
        timers->advance(5s);
        shell_test::settle();
        EXPECT_FALSE(SaveStatus::instance().valuesFailing());
        EXPECT_EQ(takeSnackTexts().contains("Saving works again."), seen);
    }
    program::state().setLevel(level);
}

// The page tells of failing writes and ends that message: once the page is gone nothing would,
// so the message goes with it, and its words are never asked of the gone page (as a language
// switch would). A message of the program's own stays.
TEST_F(HomePageTest, ThePagesMessagesGoWithThePage) {
    page->start();
    shell_test::settle();
    const int level = program::state().level();
    prefs().failWrites = true;
    program::state().setLevel(level - 10);
    page->autosave();
    shell_test::settle();
    SnackBarHost* host = SnackBarHost::of(&window);
    ASSERT_TRUE(host->holds(int(save_notice::Standing::savingFails)));
    const QString own = QStringLiteral("A message of the program's own");
    host->showSnackBar(SnackBarContent::untilDismissed(own, Qt::darkGray));

    delete page;
    page = nullptr;
    ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"ja", ""}));
    EXPECT_FALSE(host->holds(int(save_notice::Standing::savingFails)));
    EXPECT_EQ(takeSnackTexts(), QStringList({own}));
    prefs().failWrites = false;
    program::state().setLevel(level);
}

TEST_F(HomePageTest, TheUserIsToldOnlyOnce) {
    prefs().setString(kKey, QStringLiteral("{broken"));
    EXPECT_FALSE(page->restoreSavedState());
    SnackBarHost::of(&window)->hideCurrent();
    shell_test::settle();
    EXPECT_FALSE(page->restoreSavedState());
    EXPECT_EQ(SnackBarHost::of(&window)->current(), nullptr);
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0);
}

// The store keeps the build it could not write and writes it with its next write that works.
TEST_F(HomePageTest, AFailedAutosaveKeepsThePreviousValueAndIsLogged) {
    prefs().setString(kKey, QStringLiteral("999"));
    page->start();
    shell_test::settle();
    prefs().failWrites = true;
    LogCapture log;
    const int level = program::state().level();
    program::state().setLevel(level - 10);
    page->autosave();
    EXPECT_EQ(prefs().getString(kKey), QStringLiteral("999"));
    EXPECT_TRUE(log.contains("autosave failed"));
    EXPECT_TRUE(prefs().unsaved().contains(kKey));
    prefs().failWrites = false;
    page->autosave();
    EXPECT_TRUE(prefs().setInt("theme", 2));
    EXPECT_EQ(prefs().getString(kKey)->toStdString(),
              helper::exportdata(program::state(), variables).dump());
    EXPECT_FALSE(prefs().unsaved().contains(kKey));
    program::state().setLevel(level);
    takeSnackTexts();
}

TEST_F(HomePageTest, ABuildTheNextStartWouldRefuseIsNeverWrittenAndThePlayerIsTold) {
    const QString stored =
        QString::fromStdString(helper::exportdata(program::state(), variables).dump());
    prefs().setString(kKey, stored);
    page->start();
    shell_test::settle();
    const std::int64_t burst = program::state().eburstLv();
    program::state().setEburstLv(16);
    LogCapture log;
    page->autosave();
    EXPECT_EQ(prefs().getString(kKey), stored);
    EXPECT_TRUE(log.contains("eburstlv"));
    const QString told = snackText();
    EXPECT_TRUE(
        told.startsWith("Your build is not being saved, because the next start could not "
                        "restore its "))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(". The last build that can be restored is kept."))
        << told.toStdString();
    EXPECT_FALSE(told.contains("%1"));
    EXPECT_EQ(SnackBarHost::of(&window)->currentDurationMs(),
              std::chrono::milliseconds(kOneDay).count());
    page->autosave();
    shell_test::settle();
    EXPECT_EQ(snackText(), told);
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0) << "told once";

    program::state().setEburstLv(burst);
    page->autosave();
    EXPECT_EQ(prefs().getString(kKey)->toStdString(),
              helper::exportdata(program::state(), variables).dump());
    EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again."}));
}

TEST_F(HomePageTest, AFailedSaveIsToldOnceNamingTheFileAndWhyAndSoIsItsRecovery) {
    page->start();
    shell_test::settle();
    const int level = program::state().level();
    program::state().setLevel(level - 10);
    prefs().failWrites = true;
    page->autosave();
    shell_test::settle();
    const QString told = QStringLiteral(
        "Your changes are not being saved.\n/config/suldane/preferences.json could not be "
        "written because the disk is full.");
    EXPECT_EQ(snackText(), told);
    EXPECT_EQ(SnackBarHost::of(&window)->currentDurationMs(),
              std::chrono::milliseconds(kOneDay).count());
    // Later failures, of the autosave or any other write, add nothing.
    page->autosave();
    EXPECT_FALSE(prefs().setInt("theme", 3));
    shell_test::settle();
    EXPECT_EQ(snackText(), told);
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0);

    // The first write that works takes the message back and says so, once.
    prefs().failWrites = false;
    page->autosave();
    EXPECT_TRUE(prefs().setInt("theme", 3));
    shell_test::settle();
    EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again."}));

    // Failing again is told again.
    prefs().failWrites = true;
    prefs().failure.reason = WriteFailureReason::folderReadOnly;
    EXPECT_FALSE(prefs().setInt("theme", 4));
    shell_test::settle();
    EXPECT_EQ(takeSnackTexts(),
              QStringList({"Your changes are not being saved.\n/config/suldane/preferences.json "
                           "could not be written because its folder is read-only."}));
    prefs().failWrites = false;
    EXPECT_TRUE(prefs().setInt("theme", 5));
    EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again."}));

    // A failure over before the event loop came round is neither told nor ended aloud.
    prefs().failWrites = true;
    EXPECT_FALSE(prefs().setInt("theme", 6));
    prefs().failWrites = false;
    EXPECT_TRUE(prefs().setInt("theme", 6));
    shell_test::settle();
    EXPECT_EQ(takeSnackTexts(), QStringList());
    program::state().setLevel(level);
}

// A failed Save Build is the player's action: it stays told until a Save Build is written.
// Another write that works (the autosave's) says nothing of it but that its reason no longer
// holds, and "Saving works again." speaks only of values that were left unsaved and are written
// now.
TEST_F(HomePageTest, AFailedSaveBuildStaysToldUntilASaveBuildIsWritten) {
    auto* footer = new FooterPanel({}, &window);
    QPushButton* saveBuild = footer->findChild<QPushButton*>(QStringLiteral("saveBuild"));
    const QString saveError = QStringLiteral(
        "Error: This build could not be saved\n/config/suldane/preferences.json could "
        "not be written because the disk is full.");
    const QString notSaved = QStringLiteral("Error: This build could not be saved");
    const QString saved =
        QStringLiteral("Your build is saved. Please check your saved builds in Panel Dojo");
    const int level = program::state().level();
    page->start();
    shell_test::settle();
    prefs().failWrites = true;
    saveBuild->click();
    shell_test::settle();
    EXPECT_EQ(snackText(), saveError);
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0) << "no value of the player's is unsaved";
    EXPECT_FALSE(prefs().contains(QStringLiteral("items")));

    // The player changes the build, and the autosave writes it: the Save Build is still unsaved.
    prefs().failWrites = false;
    program::state().setLevel(level - 10);
    timers->advance(15s);
    shell_test::settle();
    EXPECT_EQ(storedLevel(prefs().getString(kKey)), level - 10);
    EXPECT_EQ(snackText(), notSaved) << "the disk is not full any more";
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0) << "no \"Saving works again.\"";

    // Saving the build again writes it, and its failure goes.
    saveBuild->click();
    shell_test::settle();
    EXPECT_EQ(takeSnackTexts(), QStringList({saved}));
    EXPECT_EQ(prefs().getStringList(QStringLiteral("items"))->size(), 1);

    // The autosave fails as well: both are told, each on its own; when the autosave's build is
    // written at the store's next try, that recovery is told, and the Save Build's failure stays.
    prefs().failWrites = true;
    saveBuild->click();
    program::state().setLevel(level - 20);
    timers->advance(5s);
    shell_test::settle();
    EXPECT_TRUE(snackText().startsWith("Your changes are not being saved.\n"))
        << "the autosave's failure, told last, is on screen";
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 1) << "the Save Build's failure";
    prefs().failWrites = false;
    timers->advance(5s);
    shell_test::settle();
    EXPECT_EQ(storedLevel(prefs().getString(kKey)), level - 20);
    EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again.", notSaved}));
    EXPECT_EQ(prefs().getStringList(QStringLiteral("items"))->size(), 1);
    program::state().setLevel(level);
    delete footer;
}

// A failed Save Build's reason is asked again at each autosave tick while nothing else is
// written: a reason that stopped holding (room made, the file made writable, another copy's lock
// let go) is told no more within a tick, and the message says only that the build was not saved.
TEST_F(HomePageTest, AFailedSaveBuildsReasonGoesOnceItNoLongerHolds) {
    auto* footer = new FooterPanel({}, &window);
    QPushButton* saveBuild = footer->findChild<QPushButton*>(QStringLiteral("saveBuild"));
    const QString notSaved = QStringLiteral("Error: This build could not be saved");
    const struct {
        WriteFailureReason reason;
        const char* told;
    } cases[] = {
        {WriteFailureReason::diskFull, "the disk is full"},
        {WriteFailureReason::fileReadOnly, "the file is read-only"},
        {WriteFailureReason::busy, "another copy of the program kept it locked"},
    };
    page->start();
    timers->advance(15s);
    shell_test::settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        prefs().failure = {prefs().file, c.reason, {}};
        prefs().failWrites = true;
        saveBuild->click();
        shell_test::settle();
        EXPECT_EQ(snackText(),
                  notSaved + "\n" + prefs().file + " could not be written because " + c.told + ".");
        // Still so at the next tick.
        timers->advance(5s);
        shell_test::settle();
        EXPECT_TRUE(snackText().endsWith(QString::fromLatin1(c.told) + "."));

        prefs().failWrites = false;
        timers->advance(5s);
        shell_test::settle();
        EXPECT_EQ(snackText(), notSaved);
        EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0);
        EXPECT_FALSE(prefs().contains(QStringLiteral("items"))) << "nothing wrote it meanwhile";
    }
    takeSnackTexts();
    delete footer;
}

// The settings notice is brief; a standing state told in the same moment comes up after it.
TEST_F(HomePageTest, AStartNoticeIsNotPushedAsideByAStateToldInTheSameMoment) {
    setAppSettings(appSettings(),
                   SettingsFileReport{QStringLiteral("/config/suldane/settings.json"), true, {}});
    prefs().setString(kKey, QStringLiteral("{broken"));
    page->start();
    shell_test::settle();
    EXPECT_EQ(takeSnackTexts(),
              QStringList({"The settings file /config/suldane/settings.json could not be read, "
                           "so the built-in settings are used.",
                           l10n::t("The saved build could not be restored")}));
}

// The real file store, on a damaged file it cannot copy aside until room is made: one message
// for that state, which names the copy once it is made and gives way to "Saving works again."
TEST_F(HomePageTest, ADamagedFileNotCopiedAsideIsToldOnceAndItsCopyNamedWhenMade) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8 * 1024, 'x'));
    }
    std::optional<FileSizeLimit> full(std::in_place, 4 * 1024);
    const auto previous = setPreferences(std::make_shared<FilePreferences>(path));
    struct Restore {
        std::shared_ptr<Preferences> store;
        ~Restore() { setPreferences(store); }
    } restore{previous};
    const QString banner = "The preferences file " + path +
                           " is damaged and could not be copied aside, so the program started "
                           "with its defaults and does not save over it until a copy can be kept.";
    page->start();
    shell_test::settle();
    EXPECT_EQ(snackText(), banner);
    const int level = program::state().level();
    program::state().setLevel(level - 10);
    timers->advance(20s);
    shell_test::settle();
    EXPECT_EQ(snackText(), banner);
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0) << "one message for one state";

    full.reset();
    timers->advance(5s);
    shell_test::settle();
    EXPECT_EQ(takeSnackTexts(),
              QStringList({"Saving works again.",
                           "The preferences file " + path +
                               " could not be read, so the program started with its defaults. "
                               "The damaged file is kept as " +
                               path + ".bad."}));
    EXPECT_TRUE(QFileInfo::exists(path + ".bad"));
    EXPECT_EQ(storedLevel(FilePreferences(path).getString(kKey)), level - 10);
    program::state().setLevel(level);
}

// A damaged file that could not be copied aside, replaced by a good one while the program runs:
// its build is taken up, the start's message goes, and writes that still fail are told in their
// own words.
TEST_F(HomePageTest, ADamagedFileNotCopiedAsideThenReplacedByAGoodOneEndsTheStartsMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    write(QByteArray(8 * 1024, 'x'));
    const QString stored = recordAtLevel(90);
    std::optional<FileSizeLimit> full(std::in_place, 4 * 1024);
    auto store = std::make_shared<FilePreferences>(path);
    store->setLockWait(60000);
    const ScopedStore scoped(store);
    page->start();
    timers->advance(15s);
    shell_test::settle();
    ASSERT_EQ(program::state().level(), 80) << "started with the defaults";
    ASSERT_EQ(snackText(), "The preferences file " + path +
                               " is damaged and could not be copied aside, so the program "
                               "started with its defaults and does not save over it until a "
                               "copy can be kept.");

    // The player puts a good backup in its place; writes still fail, for want of room now.
    full.reset();
    write(QJsonDocument(QJsonObject{{kKey, stored}}).toJson());
    full.emplace(16);
    timers->advance(5s);
    // The end of the start's problem is told on the event loop's next turn.
    shell_test::settle();
    EXPECT_EQ(program::state().level(), 90) << "its build restored";
    // Nothing was written since: nothing is known to stop saving now.
    EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again."}))
        << "the start's message is gone";

    program::state().setLevel(70);
    timers->advance(5s);
    shell_test::settle();
    expectSavingFailsTold(path, "damaged");
    EXPECT_EQ(FilePreferences(path).getString(kKey), stored) << "not written over";

    full.reset();
    timers->advance(5s);
    shell_test::settle();
    EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again."}));
    EXPECT_EQ(storedLevel(FilePreferences(path).getString(kKey)), 70);
    // The tests after this one start from the defaults.
    program::state().setLevel(80);
}

TEST_F(HomePageTest, PreferencesThatCouldNotBeReadAreToldAtStart) {
    const QString file = prefs().file;
    struct Case {
        const char* name;
        std::optional<QString> keptAside;
        std::optional<LoadProblem> problem;
        QString text;
    };
    const Case cases[] = {
        {"kept aside", file + ".bad", std::nullopt,
         "The preferences file " + file +
             " could not be read, so the program started with its defaults. The damaged file is "
             "kept as " +
             file + ".bad."},
        {"unreadable", std::nullopt, LoadProblem{LoadProblem::Kind::unreadable, file, {}},
         "The preferences file " + file +
             " cannot be read, so the program started with its defaults and does not save until "
             "it can be read."},
        {"damaged, not kept aside", std::nullopt,
         LoadProblem{LoadProblem::Kind::notKeptAside, file, {}},
         "The preferences file " + file +
             " is damaged and could not be copied aside, so the program started with its "
             "defaults and does not save over it until a copy can be kept."},
        {"a folder", std::nullopt, LoadProblem{LoadProblem::Kind::notAFile, file, {}},
         "A folder stands in place of the preferences file " + file +
             ", so the program started with its defaults and cannot save."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renewPage();
        prefs().keptAside = c.keptAside;
        prefs().problem = c.problem;
        // A store that could not read its file holds no build; the player's change is to write.
        prefs().remove(kKey);
        page->start();
        shell_test::settle();
        EXPECT_EQ(snackText(), c.text);
        EXPECT_EQ(SnackBarHost::of(&window)->currentDurationMs(),
                  std::chrono::milliseconds(kOneDay).count());
        EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0);
        if (!c.problem) continue;
        const int level = program::state().level();
        program::state().setLevel(level - 10);
        // The start message already says that nothing is saved: the failed writes add nothing,
        // and the message goes once the file can be written again.
        prefs().failWrites = true;
        prefs().failure.reason = c.problem->kind == LoadProblem::Kind::notAFile
                                     ? WriteFailureReason::notAFile
                                     : WriteFailureReason::unreadable;
        page->autosave();
        shell_test::settle();
        EXPECT_EQ(snackText(), c.text);
        EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0);
        prefs().failWrites = false;
        page->autosave();
        EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again."}));
        EXPECT_EQ(storedLevel(prefs().getString(kKey)), level - 10);
        program::state().setLevel(level);
        prefs().problem.reset();
    }
    prefs().keptAside.reset();
}

TEST_F(HomePageTest, AFileReadableOnlyAfterTheStartIsNeverWrittenOverWithTheDefaults) {
    const QString stored = recordAtLevel(90);
    const QByteArray contents = QJsonDocument(QJsonObject{{kKey, stored}}).toJson();
    const QString kept = QStringLiteral(
        "The preferences file can be read now; the build saved in it is kept until you change "
        "the build");
    struct Case {
        const char* name;
        bool changedBefore;  // the player changed the build before the file could be read
    };
    for (const Case& c : {Case{"unchanged: restored", false}, Case{"changed: kept", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        // A folder in the file's place fails every read, as a file of another owner does.
        ASSERT_TRUE(QDir().mkpath(path));
        auto store = std::make_shared<FilePreferences>(path);
        store->setLockWait(60000);
        const ScopedStore scoped(store);
        renewPage();
        window.show();
        page->start();
        shell_test::settle();
        ASSERT_EQ(program::state().level(), 80) << "started with the defaults";
        if (c.changedBefore) program::state().setLevel(70);
        timers->advance(15s);

        // The player puts the file back.
        ASSERT_TRUE(QDir(path).removeRecursively());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
        file.close();
        timers->advance(5s);
        // The end of the start's problem is told on the event loop's next turn.
        shell_test::settle();
        EXPECT_EQ(FilePreferences(path).getString(kKey), stored) << "not written over";
        // The start's message of a folder in the file's place, which said that nothing could be
        // saved, is taken back, and so said.
        if (c.changedBefore) {
            EXPECT_EQ(program::state().level(), 70) << "the player's build stays on screen";
            EXPECT_EQ(snackText(), "Saving works again.");
            EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 1);
            SnackBarHost::of(&window)->hideCurrent();
            EXPECT_EQ(snackText(), kept);
        } else {
            EXPECT_EQ(program::state().level(), 90) << "restored";
            EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again."}));
        }
        timers->advance(30s);
        window.close();
        EXPECT_EQ(FilePreferences(path).getString(kKey), stored) << "not written over later";

        // The player's change after that moment is written, and the message goes.
        window.show();
        program::state().setLevel(80);
        timers->advance(5s);
        EXPECT_EQ(storedLevel(FilePreferences(path).getString(kKey)), 80);
        EXPECT_FALSE(takeSnackTexts().contains(kept));
    }
}

TEST_F(HomePageTest, ASettingsFileThatCouldNotBeUsedWholeGetsAShortNotice) {
    const SettingsFileReport report{
        QStringLiteral("/config/suldane/settings.json"), false, {QStringLiteral("httpTimeoutMs")}};
    setAppSettings(appSettings(), report);
    page->start();
    shell_test::settle();
    EXPECT_EQ(snackText(),
              "Some settings in /config/suldane/settings.json have the wrong type or "
              "value and are not used: httpTimeoutMs");
    EXPECT_EQ(SnackBarHost::of(&window)->currentDurationMs(), 10000);
    SnackBarHost::of(&window)->hideCurrent();

    renewPage();
    setAppSettings(appSettings(), SettingsFileReport{report.path, true, {}});
    page->start();
    shell_test::settle();
    EXPECT_EQ(takeSnackTexts(), QStringList({"The settings file /config/suldane/settings.json "
                                             "could not be read, so the built-in settings are "
                                             "used."}));
}

TEST(HomePageSaveMessages, TheyAreInThePlayersLanguage) {
    LocalServices services;
    shell_test::ensureCatalogs();
    const struct {
        const char* locale;
        const char* lead;
        const char* reason;
        const char* keptAs;
    } cases[] = {
        {"zh_CN", "你的更改未被保存。", "磁盘已满", "损坏的文件已保留为"},
        {"ja_JP", "変更は保存されていません。", "ディスクがいっぱいです", "として保管されています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        shell_test::ScopedLanguage language(c.locale);
        MemoryPreferences& store = *language.prefs.store;
        store.keptAside = store.file + ".bad";
        QWidget window;
        HomePage page(&window, nullptr, std::make_unique<home::ManualTimers>());
        page.showStartNotices();
        store.failWrites = true;
        EXPECT_FALSE(store.setInt("theme", 1));
        shell_test::settle();
        QStringList texts;
        SnackBarHost* host = SnackBarHost::of(&window);
        while (SnackBar* bar = host->current()) {
            texts << bar->text();
            host->hideCurrent();
        }
        ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
        const auto told = [&](const std::function<bool(const QString&)>& matches) {
            return std::any_of(texts.begin(), texts.end(), matches);
        };
        EXPECT_TRUE(told([&](const QString& text) {
            return text.contains(QString::fromUtf8(c.keptAs)) && text.contains(store.file + ".bad");
        })) << texts.join(" | ").toStdString();
        EXPECT_TRUE(told([&](const QString& text) {
            return text.startsWith(QString::fromUtf8(c.lead)) &&
                   text.contains(QString::fromUtf8(c.reason)) && text.contains(store.file);
        })) << texts.join(" | ").toStdString();
    }
}

TEST_F(HomePageTest, VersionCheckSetsTheNewVersionNoticeOnlyForANewerVersion) {
    struct Case {
        const char* version;
        bool newer;
        bool fromFixture;
    };
    for (const Case& c :
         {Case{"3.1", true, false}, Case{"3.0", false, true}, Case{"2.9", false, false}}) {
        SCOPED_TRACE(c.version);
        if (c.fromFixture) {
            server().clearFailure(devserver::Route::Version);
        } else {
            server().setFailure(devserver::Route::Version,
                                devserver::Failure::reply(200, versionBody(c.version)));
        }
        // Stale values from an earlier check, so the reply has to write both.
        variables = Variables{};
        variables.serverversion = "1.0";
        variables.newversion = !c.newer;
        QSignalSpy changed(page, &HomePage::serverInfoChanged);
        page->fetchServerVersion();
        ASSERT_TRUE(waitUntil([&] { return changed.count() == 2; }));
        EXPECT_EQ(variables.serverversion, c.version);
        EXPECT_EQ(variables.newversion, c.newer);
    }
}

TEST_F(HomePageTest, VersionAndNoticesAreCheckedEachOnTheirOwn) {
    using devserver::Failure;
    devserver::ClosedPort closed;
    struct Case {
        const char* name;
        std::optional<Failure> version;
        std::optional<Failure> notices;
        bool refused;
        const char* serverversion;
        bool newversion;
        const char* emergencynotice;
        bool versionFailed;  // the drawer says the version could not be checked
        int changes;
        std::vector<const char*> logged;
    };
    const Case cases[] = {
        {"notices not JSON",
         Failure::reply(200, versionBody("3.1")),
         Failure::badJson(),
         false,
         "3.1",
         true,
         "",
         false,
         1,
         {"server version: \"3.1\"", "notification reply has no notices"}},
        // A newer version in the body, so only the status keeps it from being applied.
        {"version error",
         Failure::reply(500, versionBody("3.1")),
         std::nullopt,
         false,
         "3.0",
         false,
         "Server maintenance",
         true,
         2,
         {"version check: Failed to load (status 500)", "notice: \"Server maintenance\""}},
        // A version that cannot be compared is no answer: the drawer must not call it the latest.
        {"version not a decimal number",
         Failure::reply(200, versionBody("3.0.1")),
         std::nullopt,
         false,
         "3.0",
         false,
         "Server maintenance",
         true,
         2,
         {"server version: \"3.0.1\"", "version check: the server's version is not a decimal",
          "notice: \"Server maintenance\""}},
        // Last: it points the content server at a port that refuses every connection.
        {"connection refused",
         std::nullopt,
         std::nullopt,
         true,
         "3.0",
         false,
         "",
         true,
         1,
         {"version request failed", "notification request failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearFailures();
        if (c.version) server().setFailure(devserver::Route::Version, *c.version);
        if (c.notices) server().setFailure(devserver::Route::Notification, *c.notices);
        if (c.refused) {
            AppSettings settings = appSettings();
            settings.contentServer = QStringLiteral("http://127.0.0.1:%1").arg(closed.port());
            setAppSettings(settings);
        }
        variables = Variables{};
        QSignalSpy changed(page, &HomePage::serverInfoChanged);
        LogCapture log;
        page->fetchServerVersion();
        ASSERT_TRUE(waitUntil([&] {
            return std::all_of(c.logged.begin(), c.logged.end(),
                               [&](const char* line) { return log.contains(line); });
        })) << log.all();
        EXPECT_EQ(variables.serverversion, c.serverversion);
        EXPECT_EQ(variables.newversion, c.newversion);
        EXPECT_EQ(variables.emergencynotice, c.emergencynotice);
        EXPECT_EQ(variables.versioncheckfailed, c.versionFailed);
        EXPECT_EQ(variables.versionchecked, !c.versionFailed);
        EXPECT_EQ(changed.count(), c.changes);
    }
}

// A folder stood in the file's place at start and is gone now: the start's message no longer
// holds and goes. Writes that still fail (a full disk) are told in their own words; once they
// work, or when the first write works, "Saving works again."
TEST_F(HomePageTest, TheStartMessageAboutTheFileGoesOnceTheFileIsUsable) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    ASSERT_TRUE(QDir().mkpath(path));
    const auto previous = setPreferences(std::make_shared<FilePreferences>(path));
    struct Restore {
        std::shared_ptr<Preferences> store;
        ~Restore() { setPreferences(store); }
    } restore{previous};
    page->start();
    shell_test::settle();
    const int level = program::state().level();
    program::state().setLevel(level - 10);
    timers->advance(15s);
    shell_test::settle();
    EXPECT_EQ(snackText(), "A folder stands in place of the preferences file " + path +
                               ", so the program started with its defaults and cannot save.");
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0);

    ASSERT_TRUE(QDir(path).removeRecursively());
    {
        FileSizeLimit full(16);
        timers->advance(5s);
        shell_test::settle();
    }
    expectSavingFailsTold(path, "folder");
    timers->advance(5s);
    EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again."}));
    EXPECT_EQ(storedLevel(FilePreferences(path).getString(kKey)), level - 10);
    program::state().setLevel(level);

    // Gone before any write was tried: the first write that works ends the message and says so.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    renewPage();
    setPreferences(std::make_shared<FilePreferences>(path));
    page->start();
    shell_test::settle();
    ASSERT_TRUE(snackText().startsWith("A folder stands in place"));
    ASSERT_TRUE(QDir(path).removeRecursively());
    timers->advance(15s);
    shell_test::settle();
    EXPECT_EQ(takeSnackTexts(), QStringList({"Saving works again."}));
}

// No reason a write failed shows English inside a Chinese or Japanese sentence: only the file's
// name and the system's own words stay as they are.
TEST(HomePageSaveMessages, EveryWriteFailureReasonIsInThePlayersLanguage) {
    const QString file = QStringLiteral("/config/suldane/preferences.json");
    const QString systemWords = QStringLiteral("Input/output error");
    for (const char* locale : {"zh_CN", "ja_JP"}) {
        shell_test::ScopedLanguage language(locale);
        for (int reason = 0; reason <= int(WriteFailureReason::other); ++reason) {
            QString text =
                writeFailureText(WriteFailure{file, WriteFailureReason(reason), systemWords});
            SCOPED_TRACE(locale + (" " + text.toStdString()));
            EXPECT_TRUE(text.contains(file));
            EXPECT_EQ(reason == int(WriteFailureReason::other), text.contains(systemWords));
            // The lock's path is the file's with ".lock": a file name too.
            text.remove(file + QStringLiteral(".lock")).remove(file).remove(systemWords);
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
        }
    }
}

TEST(HomePageNotices, EachDisplayLanguageGetsItsOwnNoticesWhateverCharsetTheReplyNames) {
    const shell_test::KeptBuild kept;
    LocalServices services;
    std::ifstream file(std::string(SULDANE_SOURCE_DIR) +
                       "/tests/fixtures/server/notification.json");
    const std::string body{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(body.empty());
    struct Case {
        const char* locale;
        const char* headline;
        const char* text;
    };
    // nullptr: the server's own reply, which names UTF-8; the others name no charset at all.
    for (const char* contentType :
         {static_cast<const char*>(nullptr), "application/json", "text/plain"}) {
        SCOPED_TRACE(contentType ? contentType : "application/json; charset=utf-8");
        services.server().clearFailures();
        if (contentType) {
            services.server().setFailure(devserver::Route::Notification,
                                         devserver::Failure::reply(200, body, contentType));
        }
        for (const Case& c : {
                 Case{"zh_CN", "服务器维护通知",
                      "8月30日 02:00 至 04:00（北京时间）服务器维护，期间无法分享配装和读取 Panel "
                      "Dojo。"},
                 Case{"en_US", "Server maintenance",
                      "The server is down for maintenance on 30 August from 18:00 to 20:00 UTC; "
                      "sharing builds and Panel Dojo are unavailable meanwhile."},
                 Case{"ja_JP", "サーバーメンテナンスのお知らせ",
                      "8月30日 3:00～5:00（日本時間）にサーバーメンテナンスを行います。その間は"
                      "ビルドの共有とPanel Dojoをご利用いただけません。"},
             }) {
            SCOPED_TRACE(c.locale);
            shell_test::ScopedLanguage language(c.locale);
            variables = Variables{};
            QWidget window;
            HomePage page(&window, nullptr, std::make_unique<home::ManualTimers>());
            QSignalSpy changed(&page, &HomePage::serverInfoChanged);
            page.fetchServerVersion();
            EXPECT_TRUE(waitUntil([&] { return changed.count() == 2; }));
            EXPECT_EQ(variables.emergencynotice, c.headline);
            EXPECT_EQ(variables.historynotice, c.text);
        }
    }
}

TEST(HomePageNotices, ALanguageSwitchShowsTheNoticesOfTheNewLanguageAtOnce) {
    const shell_test::KeptBuild kept;
    LocalServices services;
    shell_test::ScopedLanguage language("en_US");
    variables = Variables{};
    QWidget window;
    HomePage page(&window, nullptr, std::make_unique<home::ManualTimers>());
    QSignalSpy changed(&page, &HomePage::serverInfoChanged);
    page.fetchServerVersion();
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 2; }));
    ASSERT_EQ(variables.emergencynotice, "Server maintenance");

    // No new request: the reply at hand holds every language's notices.
    services.server().stop();
    ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"ja", ""}));
    EXPECT_EQ(variables.emergencynotice, "サーバーメンテナンスのお知らせ");
    EXPECT_EQ(changed.count(), 3) << "the drawer is told";
    variables = Variables{};
}

TEST_F(HomePageTest, StartSendsVersionNoticesAndOneCounterRequest) {
    PlatformOverride windows(Platform::windows);
    LogCapture log;
    page->start();
    // Every reply handled, so every request the start sent has arrived.
    ASSERT_TRUE(waitUntil([&] {
        return log.contains("server version: ") && log.contains("notice: ") &&
               log.contains("counter: ");
    })) << log.all();
    std::vector<std::string> paths;
    for (const devserver::RecordedRequest& request : server().requests()) {
        SCOPED_TRACE(request.path);
        EXPECT_EQ(request.method, "GET");
        EXPECT_FALSE(request.header("Authorization").has_value());
        EXPECT_EQ(request.query, "");
        paths.push_back(request.path);
    }
    // The three requests run side by side, so they may arrive in any order.
    std::sort(paths.begin(), paths.end());
    const std::string counter =
        "/hit/" + appSettings().hitCounterNamespace.toStdString() + "/windowscounter";
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/notificaiton", "/api/version", counter}));
}

TEST_F(HomePageTest, DeepLinksOnIosOnly) {
    auto links = std::make_shared<FakeDeepLinkSource>();
    links->startLink = QStringLiteral("HarrowWorks://app/import?uid=812345678");
    const auto previous = setDeepLinkSource(links);
    {
        PlatformOverride linux(Platform::linux);
        page->initDeepLinks();
        EXPECT_EQ(links->initialLinkRequests, 0);
    }
    PlatformOverride ios(Platform::ios);
    QSignalSpy imports(page, &HomePage::importRequested);
    QSignalSpy widgets(page, &HomePage::widgetPageRequested);
    page->initDeepLinks();
    ASSERT_EQ(imports.count(), 1);
    EXPECT_EQ(imports.at(0).at(0).toString(), QStringLiteral("812345678"));
    EXPECT_EQ(page->pendingUid(), QStringLiteral("812345678"));

    links->deliver(QStringLiteral("zoradudurer://WIDGET/open"));
    EXPECT_EQ(widgets.count(), 1);
    LogCapture log;
    links->deliver(QStringLiteral("harrowworks://app/import?uid=../1"));
    links->deliver(QStringLiteral("zoradudurer://widget/open?x=1"));
    EXPECT_EQ(imports.count(), 1);
    EXPECT_EQ(widgets.count(), 1);
    EXPECT_EQ(page->pendingUid(), QStringLiteral("812345678"));
    EXPECT_TRUE(log.contains("no link handler valid"));
    links->fail(QStringLiteral("stream broke"));
    EXPECT_TRUE(log.contains("got err: stream broke"));
    setDeepLinkSource(previous);
}

}  // namespace
