// The import-by-UID dialog against the local services server, its countdown button with a beat
// fired by hand, and the review prompt with a fixed clock.
#include "app/dialogs/import_dialog.h"
#include "core/program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>

#include "app/app_root.h"
#include "app/platform/app_settings.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/network_http_client.h"
#include "app/platform/test_doubles.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/wheel_guard.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"
#include "devserver.h"
#include "keyboard_test_support.h"
#include "options_state_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

// A beat that only moves when the test fires it.
class ManualTicker : public CountdownTicker {
  public:
    // Keeps the callback without calling it, so nothing counts down until fire(). `starts` goes up
    // on each call, which lets a test tell one long run from a restart.
    void start(std::function<void()> onTick) override {
        tick_ = std::move(onTick);
        ++starts;
    }
    // Dropping the callback is what stops the beat: running() reports whether one is held, and
    // fire() then does nothing.
    void stop() override { tick_ = nullptr; }
    bool running() const override { return bool(tick_); }
    void fire() {
        if (tick_) tick_();
    }
    int starts = 0;

  private:
    std::function<void()> tick_;
};

// Types `text` into `field` one key press at a time, as a keyboard would deliver it.
void typeText(QWidget* field, const QString& text) {
    // Each character travels as the event's text, with no real key code. sendEvent() delivers at
    // once, so the field has dealt with one character before the next arrives, and a refused one
    // does not hold back those after it.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

import_uid::LocalDateTime at(const char* text) {
    return import_uid::parseLocalDateTime(text).value();
}

// The dialog shows everything at once, down to the whole service bar at its bottom: its body
// needs no scroll bar.
void expectNothingScrolls(const QWidget* dialog) {
    // A failed ASSERT leaves only this helper, so the calling test carries on after it. The
    // widgets are found by object name, which must stay the same in the dialog.
    auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("importBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->verticalScrollBar()->isVisible());
    auto* bar = dialog->findChild<QLabel*>(QStringLiteral("importServiceBar"));
    ASSERT_NE(bar, nullptr);
    // The bar's bottom edge, in the viewport's coordinates, may not lie below the viewport. A bar
    // pushed out of sight fails here even if the scroll bar happens to be hidden.
    EXPECT_LE(bar->mapTo(body->viewport(), QPoint(0, bar->height())).y(),
              body->viewport()->height());
    // A label with wrapped text can be squeezed below the height its lines need, so being inside
    // the viewport does not prove that the text is whole.
    EXPECT_GE(bar->height(), bar->heightForWidth(bar->width()));
}

// Runs the dialog against a real HTTP server on this machine, but takes time out of its hands:
// delayed tasks are only recorded, the clock stands still and the countdown moves by hand. SetUp
// swaps the program-wide services and TearDown puts the earlier ones back, since later tests in
// the same process share them.
struct ImportDialogFixture : ::testing::Test {
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    shell_test::RestoreLook lookGivenBack_;
    shell_test::ScopedLanguage language{"en_US"};
    devserver::DevServer server{
        {std::filesystem::path(SULDANE_SOURCE_DIR) / "tests/fixtures/server", "token"}};
    std::shared_ptr<FakeInAppReview> review = std::make_shared<FakeInAppReview>();
    std::shared_ptr<InAppReview> previousReview;
    std::shared_ptr<HttpClient> previousHttp;
    std::optional<AppSettings> previousSettings;
    nlohmann::json savedBuild;
    // Tasks the dialog scheduled, with their delays; run by the test.
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> scheduled;
    // Borrowed from the unique_ptr that makeTicker hands over, so it is good only while that
    // ticker lives. Opening the dialog again points it at a new one.
    ManualTicker* ticker = nullptr;
    // Owned by the fixture and deleted in TearDown. A test that opens it over a window of its own
    // must delete it and set this to null before that window goes, because a Qt parent deletes its
    // children and TearDown would delete the dialog again.
    ImportDialog* dialog = nullptr;

    void SetUp() override {
        shell_test::ensureCatalogs();
        // Taken before the test can import a character, so that TearDown can load the same build
        // back.
        savedBuild = nlohmann::json(helper::exportdata(program::state(), variables));
        // The session outlives a dialog, with its pending UID and cards, so what an earlier test
        // left would show in this one's first opening.
        ImportDialog::resetSessionForTests();
        // The server starts before useTimeout(), which copies its base address into the settings.
        server.start();
        useTimeout(5000);
        previousReview = setInAppReview(review);
    }
    void TearDown() override {
        // The dialog goes first, while the client, the server and the fixture that its callbacks
        // capture are still there.
        delete dialog;
        setInAppReview(previousReview);
        setHttpClient(previousHttp);
        setAppSettings(previousSettings);
        server.stop();
        ImportDialog::resetSessionForTests();
        // The record is applied before `variables` is cleared, because applying it works on
        // `variables` as well; the other way round, its results would be left for the next test.
        applyBuildRecord(savedBuild, program::state(), variables, program::inputs());
        variables = Variables{};
        shell_test::resetInputTexts(program::inputs());
    }

    // The showcase service on the local server, with a client deadline taken from the settings.
    void useTimeout(int ms) {
        AppSettings settings;
        settings.showcaseServer = QString::fromStdString(server.baseUrl());
        settings.httpTimeoutMs = ms;
        auto before = setAppSettings(settings);
        // Settings already kept are not overwritten, so a test calling this again after SetUp does
        // not save the first call's test settings as the ones to restore.
        if (!previousSettings) previousSettings = before;
        // An empty slot makes the program build its client from the settings in force.
        auto http = setHttpClient(nullptr);
        if (!previousHttp) previousHttp = http;
    }

    // The dialog on its own, or over `parent`'s window sized as that window allows.
    void openDialog(QWidget* parent = nullptr) {
        // Replaces any dialog already open, so a test can call this twice to see what a reopened
        // dialog remembers through the session.
        ImportDialogServices services;
        // Nothing runs by itself: the task is stored with its delay, and a test checks the delay
        // and calls the task without waiting.
        services.schedule = [this](std::chrono::milliseconds delay, std::function<void()> task) {
            scheduled.emplace_back(delay, std::move(task));
        };
        // A fixed noon, so the date written by the review prompt can be compared as text.
        services.now = [] { return at("2025-06-15T12:00:00.000"); };
        services.makeTicker = [this] {
            auto manual = std::make_unique<ManualTicker>();
            // The raw pointer is taken before the return gives up ownership.
            ticker = manual.get();
            return manual;
        };
        delete dialog;
        dialog = new ImportDialog(parent, services);
        // Only a dialog without a parent gets a set size. Over a window it picks its own, which is
        // what the size tests measure.
        if (!parent) dialog->resize(500, 600);
        dialog->show();
        shell_test::settle();
    }

    // An empty string stands for no bar at all, so comparing with "" checks that nothing is shown.
    QString snackText() const {
        SnackBar* bar = SnackBarHost::of(dialog)->current();
        return bar ? bar->text() : QString();
    }

    // Taps import and waits until the loading bar has been replaced.
    void importAndWait() {
        // The click puts up the loading bar before it returns, so the text can be checked straight
        // away. The wait ends on any other text, also on none, which is how a success looks. Its
        // 20 seconds are longer than the client's 5 second deadline, so a lost reply ends in the
        // dialog's own message and not in a failed wait.
        dialog->importButton()->click();
        const QString loading = l10n::t("Loading.....");
        EXPECT_EQ(snackText(), loading);
        EXPECT_TRUE(waitUntil([&] { return snackText() != loading; }, 20000))
            << "the loading bar stayed up";
    }
};

}  // namespace

// Typed or pasted, the field takes a UID where the text clearly is one and says why it takes
// nothing else; it never cuts a text to fit.
TEST_F(ImportDialogFixture, FieldTakesClearUidsAndSaysWhyItRefusesAnythingElse) {
    openDialog();
    QLineEdit* field = dialog->uidField();
    EXPECT_EQ(field->text(), "");  // first opening after installing
    const QString digitsOnly = QStringLiteral("A UID has digits only, so the text was not taken");
    const QString tooLong =
        QStringLiteral("A UID has at most 10 digits, so the text was not taken");
    struct Case {
        QString text;
        bool pasted;
        QString before;  // the field's text before
        QString kept;
        QString message;  // empty: none
    };
    // Typed text is judged key by key and pasted text as a whole. Typing "12a3b" refuses a and b
    // and keeps 123, while pasting "12 34" keeps nothing. Spaces at the ends are dropped and
    // full-width digits become plain ones. The limit applies to the result: 55 followed by a
    // pasted 123456789 makes 11 digits, so the field stays at 55.
    const Case cases[] = {
        {"800123456", false, "", "800123456", ""},
        {"12a3b", false, "", "123", digitsOnly},
        {"../x/9", false, "", "9", digitsOnly},
        {"12345678901", false, "", "1234567890", tooLong},
        {" 800123456 ", true, "", "800123456", ""},
        {QString::fromUtf8("８００１２３４５６"), true, "", "800123456", ""},
        {QString::fromUtf8("\u3000８００１２３４５６\n"), true, "", "800123456", ""},
        {"34", true, "12", "1234", ""},
        {"12 34", true, "", "", digitsOnly},
        {"12/3", true, "", "", digitsOnly},
        {"UID 800123456", true, "", "", digitsOnly},
        {QString(10000, QLatin1Char('7')), true, "", "", tooLong},
        {"123456789", true, "55", "55", tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.pasted ? "pasted " : "typed ") + c.text.left(20).toStdString());
        field->setText(c.before);
        // The cursor goes to the end with nothing selected, so a paste adds to the text: 34 after
        // 12 gives 1234. A selection would be replaced.
        field->end(false);
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(c.text);
            QTest::keySequence(field, QKeySequence::Paste);
        } else {
            typeText(field, c.text);
        }
        EXPECT_EQ(field->text(), c.kept);
        // The session follows the field as it changes, before any import, and holds only what was
        // kept.
        EXPECT_EQ(ImportDialog::session().pendingUid(), c.kept.toStdString());
        EXPECT_EQ(snackText(), c.message);
        // A run of refused keys tells it once.
        EXPECT_EQ(SnackBarHost::of(dialog)->waiting(), 0);
        // One dialog serves all the cases, so the bar is taken down; otherwise a case that expects
        // no message would read the previous one's.
        SnackBarHost::of(dialog)->hideCurrent();
        shell_test::settle();
    }
}

TEST_F(ImportDialogFixture, OpeningFillsTheFieldOnlyFromAValidStoredUid) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"700654321", "700654321"}, {"12/../../api/version", ""}, {"12345678901", ""}};
    for (const auto& c : cases) {
        // Without the reset, the UID left in the session by the previous case could fill the field
        // and hide what the store holds.
        ImportDialog::resetSessionForTests();
        language.prefs.store->setString("uid", c.stored);
        openDialog();
        EXPECT_EQ(dialog->uidField()->text(), c.shown) << c.stored;
        // An invalid stored value never reaches the address: the button sends nothing.
        if (QString::fromLatin1(c.shown).isEmpty()) {
            dialog->importButton()->click();
            EXPECT_EQ(snackText(), "Please enter a UID of 1 to 10 digits");
            // The server's log covers the whole test, and the valid case does not press the
            // button, so it has to stay empty throughout.
            EXPECT_TRUE(server.requests(devserver::Route::Showcase).empty());
            EXPECT_EQ(dialog->importButton()->state(), ArgonTimerButton::State::idle);
        }
    }
}

TEST_F(ImportDialogFixture, AGoodUidListsTheCharactersAndACardImportsIntoTheBuild) {
    openDialog();
    EXPECT_FALSE(dialog->hintLabel()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->cardsOwnerLabel()->isVisibleTo(dialog)) << "no cards, no owner";
    typeText(dialog->uidField(), "800123456");
    importAndWait();
    // The owner line appears together with the cards and names the UID they were fetched for.
    EXPECT_EQ(dialog->cardsOwnerLabel()->text(), QStringLiteral("Characters of UID 800123456"));

    const auto requests = server.requests(devserver::Route::Showcase);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/uid/800123456/");
    EXPECT_EQ(requests[0].header("user-agent").value_or(""),
              "Suldane_Damage_Visualizer3.0" + platformName(currentPlatform()).toStdString());
    // The import also stores the UID, which is where a later opening without a session finds it.
    EXPECT_EQ(language.prefs.store->getString("uid").value_or(""), "800123456");
    EXPECT_EQ(snackText(), "");  // the loading bar is gone and nothing replaced it
    // The reply ends the countdown early: no seconds are left and the ticker is stopped.
    EXPECT_EQ(dialog->importButton()->secondsLeft(), 0);
    EXPECT_FALSE(dialog->importButton()->ticking());

    ASSERT_EQ(dialog->cards().size(), 3);
    EXPECT_EQ(dialog->cards()[0]->objectName(), "card_10000046");
    EXPECT_TRUE(dialog->hintLabel()->isVisibleTo(dialog));

    variables.totalhp = -1;  // the calculation pass writes it again
    dialog->cards()[0]->click();
    shell_test::settle();
    // The choice must reach both the state and the variables, since the program keeps the current
    // character in each.
    EXPECT_EQ(program::state().currentCharacter(), "10000046");
    EXPECT_EQ(variables.currentcharacter, "10000046");
    EXPECT_GT(variables.totalhp, 0);
    const CharacterPtr imported = CharacterManager::getCharacter("10000046");
    // The theme's number is the character's `order`, so an import also changes the program's
    // colours.
    EXPECT_EQ(theme::ThemeSwitcher::instance().themeNumber(), imported->order);
    EXPECT_TRUE(imported->loaded);  // the record load ran on a later turn

    // Reopening shows the same UID and cards.
    openDialog();
    EXPECT_EQ(dialog->uidField()->text(), "800123456");
    EXPECT_EQ(dialog->cards().size(), 3);
}

TEST_F(ImportDialogFixture, TheKeyboardImportsFromTheFieldAndReachesEveryCardWithItsMark) {
    ASSERT_TRUE(l10n::Localization::instance().setLocale({"zh", "CN"}));
    QWidget window;
    // The dialog goes before its window, also when the test stops early.
    const auto closeFirst = qScopeGuard([&] {
        // Setting the pointer to null makes the delete in TearDown do nothing. The guard is
        // declared after the window, and locals are destroyed in reverse order, so it runs while
        // the window still exists.
        delete dialog;
        dialog = nullptr;
    });
    window.resize(1920, 900);
    window.show();
    openDialog(&window);
    // QApplication::focusWidget() is null unless a window of the program is active, so the focus
    // checks have to wait for activation.
    dialog->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow(); }));
    shell_test::settle();
    QLineEdit* field = dialog->uidField();
    // Nothing has been clicked yet: the dialog itself gives the field the focus when it opens.
    ASSERT_EQ(QApplication::focusWidget(), field);
    typeText(field, "800123456");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return server.requests(devserver::Route::Showcase).size() == 1u; }))
        << "Return in the field starts the import";
    // The server logs a request before the dialog has handled the reply, so the cards need a wait
    // of their own.
    ASSERT_TRUE(waitUntil([&] { return dialog->cards().size() == 3; }, 20000));
    shell_test::settle();

    // Round the dialog from the field: the import button and each card, every one marked. The
    // service bar at the foot, with nothing to act on, is no stop.
    field->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> stops = shell_test::tabRound([](QWidget* stop) {
        EXPECT_TRUE(shell_test::marksFocus(stop)) << shell_test::nameOf(stop);
    });
    const QList<QAbstractButton*> cards = dialog->cards();
    // The order matters as well as the members: the field, the button, then the cards in list
    // order.
    const QList<QWidget*> expected{field, dialog->importButton(), cards[0], cards[1], cards[2]};
    EXPECT_EQ(stops, expected);
    // The arrows walk the cards; Return imports the marked one.
    cards[0]->setFocus(Qt::TabFocusReason);
    // Right moves from card 0 to 1 and then to 2, and Left goes back to 1, so both directions are
    // tried and the test ends on a card that was not first.
    QTest::keyClick(cards[0], Qt::Key_Right);
    QTest::keyClick(cards[1], Qt::Key_Right);
    QTest::keyClick(cards[2], Qt::Key_Left);
    ASSERT_EQ(QApplication::focusWidget(), cards[1]);
    // Cuts the five characters of "card_" from the object name: "card_10000046" gives "10000046".
    const std::string id = cards[1]->objectName().mid(5).toStdString();
    // If this character were already the current one, the check after Return would pass without
    // any import.
    ASSERT_NE(program::state().currentCharacter(), id);
    QTest::keyClick(cards[1], Qt::Key_Return);
    shell_test::settle();
    EXPECT_EQ(program::state().currentCharacter(), id);
    // Return on the import button sends again.
    dialog->importButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog->importButton(), Qt::Key_Return);
    // The log still holds the request sent from the field, so the second one brings the count to
    // 2.
    EXPECT_TRUE(waitUntil([&] { return server.requests(devserver::Route::Showcase).size() == 2u; }))
        << "Return on the import button sends again";
    const QString loading = l10n::t("Loading.....");
    // Lets the second reply arrive before the test ends, so the dialog is not deleted with a
    // request under way.
    EXPECT_TRUE(waitUntil([&] { return snackText() != loading; }, 20000));
}

// In a window too short for the whole dialog, the keyboard still reaches the service bar at its
// foot: the bar is no stop, with nothing to act on, but the dialog's body, which its stops cannot
// scroll that far, is one, and Page Down on it scrolls the bar into view.
TEST_F(ImportDialogFixture, TheKeyboardReachesTheServiceBarBelowAShortWindow) {
    QWidget window;
    const auto closeFirst = qScopeGuard([&] {
        delete dialog;
        dialog = nullptr;
    });
    window.resize(500, 260);
    window.show();
    openDialog(&window);
    dialog->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow(); }));
    shell_test::settle();
    auto* bar = dialog->findChild<QLabel*>(QStringLiteral("importServiceBar"));
    ASSERT_NE(bar, nullptr);
    // visibleRegion() leaves out what the surrounding widgets clip. If the bar were whole from the
    // start, the paging below would prove nothing.
    ASSERT_LT(bar->visibleRegion().boundingRect().height(), bar->height())
        << "the window is short enough to hide the bar at first";
    auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("importBody"));
    ASSERT_NE(body, nullptr);
    dialog->uidField()->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> stops = shell_test::tabRound();
    // The scrolling body joins the round here, after the field and the button; in the 900 pixel
    // high window it is not a stop.
    EXPECT_EQ(stops, (QList<QWidget*>{dialog->uidField(), dialog->importButton(), body}));
    body->setFocus(Qt::TabFocusReason);
    // Pages until the visible part equals the whole bar. The limit of 10 makes a body that does
    // not scroll end in a failed check and not in an endless loop.
    for (int page = 0; page < 10 && bar->visibleRegion().boundingRect() != bar->rect(); ++page) {
        QTest::keyClick(body, Qt::Key_PageDown);
        shell_test::settle();
    }
    EXPECT_EQ(bar->visibleRegion().boundingRect(), bar->rect()) << "Page Down left the bar cut";
}

TEST_F(ImportDialogFixture, TheHintReadsOnTheDialogsWhiteInEveryTheme) {
    shell_test::RestoreLook look;
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    // With no animation, the palette holds a theme's final colours as soon as it is set, and not a
    // blend with the theme before.
    themes.setAnimationDuration(0);
    openDialog();
    ASSERT_FALSE(themes.collection().themes().empty());
    for (const auto& [number, colours] : themes.collection().themes()) {
        themes.setTheme(number);
        shell_test::settle();
        QLabel* hint = dialog->hintLabel();
        // Style settings reach a widget's palette when it is polished, so this comes before
        // reading the colour; otherwise the previous theme's could be read.
        hint->ensurePolished();
        const QColor shown = hint->palette().color(QPalette::WindowText);
        EXPECT_GE(theme::contrastRatio(shown, Qt::white), 4.5)
            << "theme " << number << ": " << shown.name().toStdString();
        // The theme's own colour where it reads, else a shade of the same hue.
        const QColor themed = theme::toColor(colours.error);
        if (theme::contrastRatio(themed, Qt::white) >= 4.5) {
            EXPECT_EQ(shown.rgb(), themed.rgb()) << number;
        } else if (themed.hsvHue() >= 0) {
            // hsvHue() is -1 for a grey, which has no hue to compare, so a grey that reads badly
            // is held only to the contrast check. For other colours, 3 degrees of difference are
            // allowed.
            EXPECT_NEAR(shown.hsvHue(), themed.hsvHue(), 3) << number;
        }
    }
}

TEST_F(ImportDialogFixture, AnImportOfAnotherElementRecoloursTheOpenDialog) {
    shell_test::RestoreLook look;
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    themes.setAnimationDuration(0);
    // The starting theme belongs to a character of another element than the card imported below,
    // so the import has to change the colours.
    themes.setTheme(CharacterManager::getCharacter("10000037")->order);  // cryo
    const QColor before = theme::primary(QApplication::palette());
    openDialog();
    typeText(dialog->uidField(), "800123456");
    importAndWait();
    ASSERT_EQ(dialog->cards().size(), 3);
    ASSERT_EQ(dialog->cards()[0]->objectName(), "card_10000046");  // pyro
    dialog->cards()[0]->click();
    shell_test::settle();
    const QPalette now = QApplication::palette();
    const QColor primary = theme::primary(now);
    // If both characters shared a primary colour, the checks below would pass on a dialog that was
    // not recoloured.
    ASSERT_NE(primary, before) << "the import did not change the theme";

    // These are read from the dialog that was open during the change, not from one built
    // afterwards with the new palette.
    EXPECT_EQ(dialog->importButton()->color(), primary);
    auto* bar = dialog->findChild<QLabel*>(QStringLiteral("importServiceBar"));
    ASSERT_NE(bar, nullptr);
    // A pixel near the corner shows the bar's background and not its text. grab() paints the
    // widget afresh, so this tests what is drawn and not just a stored colour.
    EXPECT_EQ(bar->grab().toImage().pixelColor(2, 2).rgb(), primary.rgb());
    dialog->hintLabel()->ensurePolished();
    EXPECT_EQ(dialog->hintLabel()->palette().color(QPalette::WindowText),
              ImportDialog::hintColour(now.color(QPalette::BrightText)));
}

TEST_F(ImportDialogFixture, TheListedCardsAndTheHintGrowTheDialogWithinItsWindow) {
    QWidget window;
    window.resize(420, 900);
    window.show();
    openDialog(&window);
    // Measured before any card is listed, as the height that the grown dialog is compared with.
    const int before = dialog->height();
    typeText(dialog->uidField(), "800123456");
    importAndWait();
    ASSERT_EQ(dialog->cards().size(), 3);
    shell_test::settle();
    EXPECT_GT(dialog->height(), before) << "the hint's line did not make the dialog taller";
    // The dialog may take up to 852 of the window's 900 pixels in height and, below, 340 of its
    // 420 in width.
    EXPECT_LE(dialog->height(), 900 - 48);
    EXPECT_LE(dialog->width(), 420 - 80);
    // Everything shows at once, the service bar at the bottom included: nothing scrolls.
    expectNothingScrolls(dialog);
    delete dialog;
    dialog = nullptr;
}

// The dialog is as wide in Chinese and Japanese as in English over a window of any width, and
// shows everything down to the service bar without a scroll bar.
TEST_F(ImportDialogFixture, TheDialogIsAsWideInEveryLanguageWithNothingCut) {
    shell_test::RestoreLook look;
    for (const int windowWidth : {420, 1100, 1400}) {
        // Starts empty for each window width. English comes first in the list and fills it, and
        // the other two languages are compared with that value.
        std::optional<int> englishWidth;
        for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
            SCOPED_TRACE(std::to_string(windowWidth) + " " + locale);
            // Hides the fixture's member of the same name until the end of the loop body.
            shell_test::ScopedLanguage language(locale);
            // The font depends on the language and is set before the dialog is built, so the text
            // is measured with the font it is drawn in.
            QApplication::setFont(applicationFont(l10n::Localization::instance().languageCode()));
            QWidget window;
            window.resize(windowWidth, 900);
            window.show();
            openDialog(&window);
            if (!englishWidth) englishWidth = dialog->width();
            EXPECT_EQ(dialog->width(), *englishWidth);
            expectNothingScrolls(dialog);
            // Every line of the note shows whole.
            auto* note = dialog->findChild<QLabel*>(QStringLiteral("importNote"));
            ASSERT_NE(note, nullptr);
            EXPECT_GE(note->height(), note->heightForWidth(note->width()));
            // The window is destroyed at the end of this turn of the loop, so the dialog is
            // deleted before it and the pointer cleared for the next openDialog().
            delete dialog;
            dialog = nullptr;
        }
    }
}

TEST_F(ImportDialogFixture, AWideWindowShowsEveryCardWholeAndTheWheelScrollsANarrowRow) {
    // The guard acts on wheel events across the program, so it is put in place here to show that a
    // turn over the row still gets through to it.
    shell_test::ScopedEverywhere wheelGuard(installWheelGuardEverywhere,
                                            removeWheelGuardEverywhere);
    shell_test::ScopedLanguage chinese("zh_CN");
    // At 1920 the three cards fit side by side; at 300 they cannot, and the row has to scroll.
    for (const int width : {1920, 300}) {
        SCOPED_TRACE(width);
        QWidget window;
        window.resize(width, 900);
        window.show();
        openDialog(&window);
        typeText(dialog->uidField(), "800123456");
        importAndWait();
        ASSERT_EQ(dialog->cards().size(), 3);
        shell_test::settle();
        auto* row = dialog->findChild<QScrollArea*>(QStringLiteral("importCards"));
        ASSERT_NE(row, nullptr);
        QScrollBar* bar = row->horizontalScrollBar();
        if (width == 1920) {
            // Room enough: no card is cut at the row's edge.
            for (QAbstractButton* card : dialog->cards()) {
                // The card's rectangle is moved into the viewport's coordinates, since its own
                // position is relative to its parent, which moves when the row scrolls.
                const QRect place(card->mapTo(row->viewport(), QPoint(0, 0)), card->size());
                EXPECT_TRUE(row->viewport()->rect().contains(place))
                    << card->objectName().toStdString();
            }
            // A maximum of 0 means that there is nothing to scroll to.
            EXPECT_EQ(bar->maximum(), 0);
        } else {
            // The row scrolls, and an up-or-down turn of the wheel over it scrolls it sideways:
            // the dialog around it has nothing to scroll.
            ASSERT_GT(bar->maximum(), 0);
            const QPoint at = row->viewport()->rect().center();
            // One notch of an ordinary wheel towards the user: Qt gives 120 for a notch, here in
            // the vertical part only. A row that moves sideways must therefore have turned it into
            // horizontal scrolling.
            QWheelEvent turn(at, row->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(row->viewport(), &turn);
            EXPECT_GT(bar->value(), 0);
        }
        delete dialog;
        dialog = nullptr;
    }
}

TEST_F(ImportDialogFixture, FailuresReplaceTheLoadingBarAndKeepTheCards) {
    openDialog();
    typeText(dialog->uidField(), "800123456");
    importAndWait();
    ASSERT_EQ(dialog->cards().size(), 3);
    // The successful import above scheduled a review task. It is dropped here, so that anything
    // found after the loop comes from a failed request.
    scheduled.clear();

    struct Case {
        const char* name;
        std::optional<devserver::Failure> failure;
        const char* uid;
        const char* expected;  // the start of the message
    };
    // With no failure set, the server answers for itself, and UID 123 gets a 404. JSON that parses
    // but lacks the expected members gives the same message as text that is not JSON.
    const Case cases[] = {
        {"unknown uid", std::nullopt, "123", "No public showcase was found for UID 123 (404)"},
        {"server error", devserver::Failure::withStatus(503), "800123456",
         "The showcase could not be loaded: the service answered 503"},
        {"not json", devserver::Failure::badJson(), "800123456",
         "The showcase could not be loaded: the reply could not be read"},
        {"missing members", devserver::Failure::reply(200, R"({"avatarInfoList":[{"x":1}]})"),
         "800123456", "The showcase could not be loaded: the reply could not be read"},
        {"dropped", devserver::Failure::dropConnection(), "800123456",
         "Could not reach the showcase service: no reply came"},
    };
    for (const Case& c : cases) {
        // A failure stays set until it is cleared, so the one from the previous case must go
        // before this case sets its own.
        server.clearFailures();
        if (c.failure) server.setFailure(devserver::Route::Showcase, *c.failure);
        dialog->uidField()->setText(QString::fromLatin1(c.uid));
        SnackBarHost::of(dialog)->hideCurrent();
        importAndWait();
        EXPECT_EQ(snackText(), QString::fromLatin1(c.expected)) << c.name;
        // A failed request leaves the earlier cards alone. In the first case the field shows 123
        // while the cards and their owner line still belong to 800123456.
        EXPECT_EQ(dialog->cards().size(), 3) << c.name;
        // The cards kept say whose they are, whatever UID the field now shows.
        EXPECT_TRUE(dialog->cardsOwnerLabel()->isVisibleTo(dialog)) << c.name;
        EXPECT_EQ(dialog->cardsOwnerLabel()->text(), QStringLiteral("Characters of UID 800123456"))
            << c.name;
        EXPECT_EQ(dialog->importButton()->secondsLeft(), 0) << c.name;
    }
    EXPECT_TRUE(scheduled.empty()) << "a failed request asked for a review";

    // The failure left on screen goes with the next request: after a success nothing stale of an
    // earlier request comes back.
    ASSERT_FALSE(snackText().isEmpty());
    server.clearFailures();
    dialog->uidField()->setText(QStringLiteral("800123456"));
    importAndWait();
    EXPECT_EQ(snackText(), QString());
    EXPECT_EQ(SnackBarHost::of(dialog)->waiting(), 0);

    // The reason is in the player's language too, not the transport's English.
    ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"ja", ""}));
    server.setFailure(devserver::Route::Showcase, devserver::Failure::dropConnection());
    SnackBarHost::of(dialog)->hideCurrent();
    importAndWait();
    EXPECT_EQ(snackText(),
              QStringLiteral("ラインナップサービスに接続できません：サーバーから応答がありません"));
    // The server does have this UID, but the failure that is set takes precedence, so the message
    // can be checked with a UID of normal length.
    server.setFailure(devserver::Route::Showcase, devserver::Failure::withStatus(404));
    SnackBarHost::of(dialog)->hideCurrent();
    importAndWait();
    EXPECT_EQ(snackText(),
              QStringLiteral("UID 800123456 の公開ラインナップが見つかりませんでした (404)"));
}

TEST_F(ImportDialogFixture, ImportNotesAreWholeSentencesInThePlayersLanguage) {
    QFile showcase(QString::fromLatin1(SULDANE_SOURCE_DIR) +
                   "/tests/fixtures/server/showcase/800123456.json");
    ASSERT_TRUE(showcase.open(QIODevice::ReadOnly));
    // The reply is the server's own file with one level changed, so the rest stays valid and the
    // note can only come from that level.
    nlohmann::json body = nlohmann::json::parse(showcase.readAll().toStdString());
    // A normal attack level above the talent tables: imported at the highest, with a note.
    body["avatarInfoList"][0]["skillLevelMap"]["10461"] = 20;
    // The failure slot takes any reply, here a 200 with the changed body, so no fixture file has
    // to be written.
    server.setFailure(devserver::Route::Showcase, devserver::Failure::reply(200, body.dump()));
    ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"zh", "CN"}));
    openDialog();
    typeText(dialog->uidField(), "800123456");
    importAndWait();
    ASSERT_EQ(dialog->cards().size(), 3);
    EXPECT_EQ(dialog->cardsOwnerLabel()->text(), QStringLiteral("UID 800123456 的角色"));
    dialog->cards()[0]->click();
    shell_test::settle();
    // The level 20 in the reply is brought down to 15, and the note below names both numbers.
    EXPECT_EQ(program::state().natkLv(), 15);
    EXPECT_TRUE(dialog->notesLabel()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->notesLabel()->text(),
              QStringLiteral("普通攻击等级 20 超过了允许的最高值，已使用 15。"));
}

TEST_F(ImportDialogFixture, TheImportButtonGetsItsLabelBackHoweverFastTheReplyComes) {
    QFile showcase(QString::fromLatin1(SULDANE_SOURCE_DIR) +
                   "/tests/fixtures/server/showcase/800123456.json");
    ASSERT_TRUE(showcase.open(QIODevice::ReadOnly));
    const QString goodBody = QString::fromUtf8(showcase.readAll());
    auto fake = std::make_shared<FakeHttpClient>();
    // Takes the place of the client for the local server, so the test decides when a reply comes.
    // TearDown restores the client kept by SetUp.
    setHttpClient(fake);

    // The three moments at which a reply can meet the button: right after the click, halfway
    // through shrinking, and once it is small.
    enum class Answer { nextTurn, whileShrinking, whenSmall };
    struct Case {
        const char* name;
        HttpReply reply;
        Answer answer;
    };
    const Case cases[] = {
        {"404 at once", {404, {}, {}}, Answer::nextTurn},
        {"200 at once", {200, goodBody, {}}, Answer::nextTurn},
        {"bad json at once", {200, QStringLiteral("{not json"), {}}, Answer::nextTurn},
        {"404 while shrinking", {404, {}, {}}, Answer::whileShrinking},
        {"200 while shrinking", {200, goodBody, {}}, Answer::whileShrinking},
        {"bad json when small", {200, QStringLiteral("[]"), {}}, Answer::whenSmall},
    };
    openDialog();
    typeText(dialog->uidField(), "800123456");
    ArgonTimerButton* button = dialog->importButton();
    // The fake looks up replies by method and address, so this has to match what the dialog asks
    // for, including the closing slash.
    const QUrl url(QString::fromStdString(server.baseUrl()) + "/api/uid/800123456/");
    for (const Case& c : cases) {
        fake->setReply("GET", url, c.reply);
        // Held replies wait for deliverAll(), so the button can first be brought to the point the
        // case needs.
        fake->holdReplies = c.answer != Answer::nextTurn;
        SnackBarHost::of(dialog)->hideCurrent();
        button->click();
        // The button turns busy within the click itself, so this holds even for a reply that is
        // due on the next turn.
        ASSERT_EQ(button->state(), ArgonTimerButton::State::busy) << c.name;
        if (c.answer == Answer::whileShrinking) {
            // Waits until the shrinking is plainly under way. The next check makes sure that it
            // has not already ended, so the reply lands in the middle of it.
            ASSERT_TRUE(waitUntil([&] { return button->collapseProgress() > 0.2; })) << c.name;
            ASSERT_TRUE(button->animating()) << c.name;
        } else if (c.answer == Answer::whenSmall) {
            // Jumps to the end of the shrinking, where the button is as wide as it is high.
            button->finishAnimation();
            ASSERT_EQ(button->width(), ArgonTimerButton::kHeight) << c.name;
        }
        if (fake->holdReplies) fake->deliverAll();
        ASSERT_TRUE(waitUntil([&] { return snackText() != "Loading....."; })) << c.name;
        // Whatever the animation was doing when the reply came, it comes to rest expanded.
        ASSERT_TRUE(waitUntil([&] { return !button->animating(); })) << c.name;
        EXPECT_EQ(button->state(), ArgonTimerButton::State::idle) << c.name;
        EXPECT_EQ(button->shownText(), "import") << c.name;
        EXPECT_EQ(button->width(), ArgonTimerButton::kExpandedWidth) << c.name;
        EXPECT_EQ(button->cornerRadius(), 5) << c.name;
        // The label coming back is not enough: it must also fit the width, which fails if the
        // button stays small.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->label()), button->width())
            << c.name;
    }
    // One request for each of the six cases, so no click was ignored and none was sent twice.
    EXPECT_EQ(fake->requests().size(), std::size(cases));
}

TEST_F(ImportDialogFixture, ASlowServerEndsInATimeoutMessage) {
    // Called before the dialog opens, and replaces the 5 second deadline set by SetUp. The server
    // holds its answer for 10 seconds, so the client gives up after 300 ms, long before
    // importAndWait() would.
    useTimeout(300);
    server.setFailure(devserver::Route::Showcase,
                      devserver::Failure::slow(std::chrono::milliseconds(10000)));
    openDialog();
    typeText(dialog->uidField(), "800123456");
    importAndWait();
    EXPECT_EQ(snackText(), "Could not reach the showcase service: no reply came in time");
    EXPECT_EQ(dialog->importButton()->secondsLeft(), 0);
}

TEST_F(ImportDialogFixture, ReviewIsAskedTenSecondsAfterASuccessAtMostOnceAYear) {
    openDialog();
    typeText(dialog->uidField(), "700654321");
    importAndWait();
    // A successful import schedules a single task, the review prompt, and no other.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].first, std::chrono::milliseconds(10000));
    EXPECT_EQ(review->requests, 0);  // nothing before the delay
    // Stands in for the ten seconds passing.
    scheduled[0].second();
    EXPECT_EQ(review->requests, 1);  // never asked before: due
    // Asking also stores the date, read from the fixed clock, which is what the yearly limit
    // counts from.
    EXPECT_EQ(language.prefs.store->getString("last_review_date").value_or(""),
              "2025-06-15T12:00:00.000");

    struct Case {
        const char* stored;
        bool available;
        bool asked;
    };
    // The limit is 365 days, and the day itself counts: 364 days is too soon, exactly 365 is due.
    // In the last case the date is long past, but no review is available, so nothing is asked.
    const Case cases[] = {
        {"2024-06-16T12:00:00.000", true, false},   // 364 days ago
        {"2024-06-15T12:00:00.000", true, true},    // 365 days ago
        {"2020-01-01T00:00:00.000", false, false},  // the store offers no review now
    };
    for (const Case& c : cases) {
        language.prefs.store->setString("last_review_date", c.stored);
        review->available = c.available;
        // The counter still holds the request made above, so only the difference belongs to this
        // case.
        const int before = review->requests;
        EXPECT_EQ(runReviewPrompt(at("2025-06-15T12:00:00.000")), c.asked) << c.stored;
        EXPECT_EQ(review->requests - before, c.asked ? 1 : 0) << c.stored;
        // The stored date must change exactly when a review was asked. None of the stored dates
        // equals the fixed clock, so finding that date means it was written now.
        EXPECT_EQ(language.prefs.store->getString("last_review_date").value_or("") ==
                      "2025-06-15T12:00:00.000",
                  c.asked)
            << c.stored;
    }
}

TEST(ArgonTimerButtonTest, CountsDownShrinksAndGrowsBack) {
    auto owned = std::make_unique<ManualTicker>();
    // Kept before the button takes ownership, and valid only as long as the button keeps the
    // ticker.
    ManualTicker* beat = owned.get();
    std::vector<ArgonTimerButton::State> tapStates;
    ArgonTimerButton button(
        "import", Qt::blue,
        [&](ArgonTimerButton& b, ArgonTimerButton::State state) {
            // Records the state at each tap. Only a tap in the idle state starts the count of 100,
            // so a later one is seen without restarting it.
            tapStates.push_back(state);
            if (state == ArgonTimerButton::State::idle) b.startTimer(100);
        },
        std::move(owned));
    button.show();
    EXPECT_EQ(button.shownText(), "import");
    EXPECT_EQ(button.width(), 200);
    EXPECT_EQ(button.cornerRadius(), 5);

    button.click();
    EXPECT_EQ(button.state(), ArgonTimerButton::State::busy);
    // The label turns into the number at once, before the shrinking has finished and before the
    // first beat.
    EXPECT_EQ(button.shownText(), "100");
    button.finishAnimation();
    EXPECT_EQ(button.width(), 30);
    // Half of the width of 30, which makes the small button round.
    EXPECT_EQ(button.cornerRadius(), 15);

    button.click();  // a tap while counting does not restart
    // Two taps but one start: the second tap reached the callback as busy and left the ticker
    // alone.
    EXPECT_EQ(beat->starts, 1);
    ASSERT_EQ(tapStates.size(), 2u);
    EXPECT_EQ(tapStates[1], ArgonTimerButton::State::busy);

    // A hundred beats take the number from 100 to 0, but the ticker is still running then. The
    // beat after that, number 101, stops it and lets the button grow back.
    for (int i = 0; i < 100; ++i) beat->fire();
    EXPECT_EQ(button.shownText(), "0");
    EXPECT_TRUE(button.ticking());  // one more tick cancels it
    beat->fire();
    EXPECT_FALSE(button.ticking());
    button.finishAnimation();
    EXPECT_EQ(button.state(), ArgonTimerButton::State::idle);
    EXPECT_EQ(button.shownText(), "import");
    EXPECT_EQ(button.width(), 200);

    // A stop two seconds in: 98 at most, then straight back.
    button.click();
    button.finishAnimation();
    // Two beats take the number from 100 to 98.
    beat->fire();
    beat->fire();
    EXPECT_EQ(button.shownText(), "98");
    // Stopping clears the number and the ticker at once, without the further beat that a count run
    // down to 0 needs.
    button.stopTimer();
    EXPECT_FALSE(button.ticking());
    EXPECT_EQ(button.shownText(), "0");
    button.finishAnimation();
    // Idle is checked after the growing has been finished, so the button can take a new tap from
    // here.
    EXPECT_EQ(button.state(), ArgonTimerButton::State::idle);
    EXPECT_EQ(button.width(), 200);
}

namespace {

// Not a check: with SULDANE_IMPORT_SCREENSHOT=<file.png> it saves the dialog over the program's
// window SULDANE_IMPORT_WIDTH wide (420 by default) and 900 high, with the characters of the
// local server's showcase 800123456 listed.
TEST_F(ImportDialogFixture, Screenshot) {
    const QString path = qEnvironmentVariable("SULDANE_IMPORT_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_IMPORT_SCREENSHOT to save one";
    shell_test::RestoreLook look;
    // The style and the font are fixed, so the picture does not depend on the desktop's own
    // settings.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    themes.setAnimationDuration(0);
    const int width = qEnvironmentVariableIntValue("SULDANE_IMPORT_WIDTH");
    AppRoot root;
    // An unset variable, or one that is not a number, reads as 0 and gives the default width of
    // 420.
    root.resize(width > 0 ? width : 420, 900);
    root.show();
    shell_test::settle();
    openDialog(&root);
    typeText(dialog->uidField(), "800123456");
    importAndWait();
    ASSERT_EQ(dialog->cards().size(), 3);
    // Takes down any message still showing, so that it does not cover the cards in the picture.
    SnackBarHost::of(dialog)->hideCurrent();
    shell_test::settle();
    QPixmap shot = root.grab();
    QPainter painter(&shot);
    // Grabbing the root does not include the dialog, which is a window of its own, so it is
    // painted on top in the middle. With a picture 420 wide and a dialog 340 wide, it starts at x
    // = 40.
    painter.drawPixmap((shot.width() - dialog->width()) / 2, (shot.height() - dialog->height()) / 2,
                       dialog->grab());
    // Painting has to end before the pixmap is saved.
    painter.end();
    ASSERT_TRUE(shot.save(path, "PNG"));
    delete dialog;
    dialog = nullptr;
}

}  // namespace
