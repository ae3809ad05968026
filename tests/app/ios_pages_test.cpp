// The two iOS settings pages: the home-screen widget's cookie and server, and the launcher icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "app/pages/app_icon_page.h"
#include "app/pages/app_widget_page.h"
#include "app/platform/app_settings.h"
#include "app/platform/platform.h"
#include "app/platform/secure_store.h"
#include "app/platform/test_doubles.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/icon_selector.h"
#include "app/widgets/page_stack.h"
#include "keyboard_test_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

// Drives the two pages through their own widgets, with key presses, clicks and wheel events, and
// checks what arrives in the stores, channels and URL opener that the fixtures put in place. Each
// fixture installs its doubles while its members are built, and its destructor takes the pages
// down before putting the earlier objects back. The widget page tests fill in the page, save, and
// often call open() again, which builds a new page over the same stored data, so what it then
// shows can only have come from storage. Checks that a page or picker is gone come after settle().
constexpr char kCookie[] = "ltuid=73019; ltoken=Qx8vTn2Lw5KpR7zYb3Hc";

// A widget page over a home page on a stack, with in-memory preferences and credential store and
// recording channels and URL opener.
struct WidgetPageFixture : ::testing::Test {
    shell_test::ScopedLanguage language{"en_US"};
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::shared_ptr<RecordingAppChannels> channels = std::make_shared<RecordingAppChannels>();
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    // Members are initialised in the order they are declared, so the doubles above must come
    // before these lines, which install them. Each setter hands back the object it replaced, and
    // the destructor needs that to restore it.
    std::shared_ptr<SecureStore> previousSecrets = setSecureStore(secrets);
    std::shared_ptr<AppChannels> previousChannels = setAppChannels(channels);
    std::shared_ptr<UrlOpener> previousOpener = setUrlOpener(opener);
    std::unique_ptr<PageStack> stack;
    // Turns null when the page is deleted, which is how the tests tell that a page has closed.
    QPointer<AppWidgetPage> page;

    // The stack goes first and pending events are settled while the doubles are still installed,
    // so a page being torn down can't reach the objects restored afterwards. The language member,
    // which holds the preferences, is destroyed only after this body has run.
    ~WidgetPageFixture() override {
        stack.reset();
        shell_test::settle();
        setUrlOpener(previousOpener);
        setAppChannels(previousChannels);
        setSecureStore(previousSecrets);
    }

    MemoryPreferences& prefs() { return *language.prefs.store; }

    // Opens a new widget page over a fresh home page, as the drawer would.
    AppWidgetPage& open() {
        // Dropping the earlier stack lets one test call open() repeatedly. The preferences and the
        // credential store are left alone, so the new page sees whatever the last one saved.
        stack.reset();
        shell_test::settle();
        auto* home = new QWidget;
        stack = std::make_unique<PageStack>(home);
        stack->resize(400, 800);
        stack->show();
        page = new AppWidgetPage;
        openPage(home, page);
        shell_test::settle();
        return *page;
    }

    // These lookups go by object name and give null when the page has no such child. Most callers
    // use the result unchecked, so renaming a widget in the page breaks the tests here.
    QPlainTextEdit* cookieField() const { return page->findChild<QPlainTextEdit*>("cookieField"); }
    QPushButton* button(const char* name) const {
        return page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString shownServer() const { return button("serverButton")->text(); }
    QListWidget* wheel() const {
        // Null while no picker is open, so a test opens the picker before it asks for the wheel.
        return page->picker() ? page->picker()->findChild<QListWidget*>("serverWheel") : nullptr;
    }
    // The page pointer is tested first because it is null once the page has closed. A count of 2
    // means the home page and this page, with nothing left on top.
    bool onTop() const { return page && stack->top() == page && stack->count() == 2; }
};

// One way of choosing a label on the picker's wheel.
struct WheelTurn {
    const char* how;
    // Moves the wheel to the given row. The key and mouse wheel forms only step downwards from the
    // current row and do nothing if the target is at or above it, while the click goes straight
    // there.
    std::function<void(QListWidget*, int row)> choose;
};

const std::vector<WheelTurn>& wheelTurns() {
    static const std::vector<WheelTurn> turns{
        {"arrow keys",
         [](QListWidget* wheel, int row) {
             // The starting row is read once, so going from row 0 to row 3 sends exactly three
             // presses, whether or not each one moved the selection.
             for (int i = wheel->currentRow(); i < row; ++i) QTest::keyClick(wheel, Qt::Key_Down);
         }},
        {"mouse click",
         [](QListWidget* wheel, int row) {
             // The item's rectangle is in viewport coordinates, so the click has to go to the
             // viewport and not to the list around it.
             const QRect cell = wheel->visualItemRect(wheel->item(row));
             QTest::mouseClick(wheel->viewport(), Qt::LeftButton, {}, cell.center());
         }},
        {"mouse wheel",
         [](QListWidget* wheel, int row) {
             const QPointF at = wheel->viewport()->rect().center();
             for (int i = wheel->currentRow(); i < row; ++i) {
                 // An angle of -120 is one notch of an ordinary mouse wheel turned towards the
                 // user. One event is sent per row, so the wheel must move exactly one label for
                 // each notch.
                 QWheelEvent turn(at, wheel->viewport()->mapToGlobal(at), {}, {0, -120},
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(wheel->viewport(), &turn);
             }
         }},
    };
    return turns;
}

}  // namespace

TEST_F(WidgetPageFixture, FirstOpeningShowsAnEmptyCookieAndTheFirstServer) {
    open();
    EXPECT_EQ(page->title(), "Setup Widget");
    EXPECT_EQ(button("saveButton")->text(), "Save");
    EXPECT_EQ(button("cookieHelpButton")->text(), "How to obtain cookie");
    EXPECT_TRUE(cookieField()->toPlainText().isEmpty());
    EXPECT_EQ(shownServer(), "CN");
    EXPECT_EQ(page->server().id, "cn_gf01");
    // Five lines of the field's font fit, a sixth does not.
    const int line = QFontMetrics(cookieField()->font()).lineSpacing();
    EXPECT_GE(cookieField()->viewport()->height(), 5 * line);
    EXPECT_LT(cookieField()->viewport()->height(), 6 * line);
    // Showing the first server is only a default: opening the page must not store it, nor write to
    // the credential store.
    EXPECT_EQ(prefs().contains(AppWidgetPage::kServerKey), false);
    EXPECT_EQ(secrets->writes, 0);
}

TEST_F(WidgetPageFixture, TheChosenServerIsSavedAsItsIndexAndShownOnReopening) {
    for (const WheelTurn& turn : wheelTurns()) {
        SCOPED_TRACE(turn.how);
        // Without this the "3" saved in the previous round would already show Euro, and the checks
        // after the turn would pass even if the turn did nothing.
        prefs().remove(AppWidgetPage::kServerKey);
        open();
        button("serverButton")->click();
        ASSERT_NE(wheel(), nullptr);
        // The picker lies along the bottom of the window, a quarter of its height, and opens at
        // the first label.
        const QRect window = stack->window()->geometry();
        const QRect popup = page->picker()->geometry();
        EXPECT_EQ(popup.height(), window.height() / 4);
        EXPECT_EQ(popup.width(), window.width());
        EXPECT_EQ(popup.bottom(), window.bottom());
        EXPECT_EQ(wheel()->currentRow(), 0);

        turn.choose(wheel(), 3);
        // The choice reaches the page as soon as the wheel moves, before the picker closes.
        // Storing it is a separate step that waits for the save button.
        EXPECT_EQ(shownServer(), "Euro");
        EXPECT_EQ(page->serverIndex(), 3);
        page->picker()->close();
        button("saveButton")->click();
        EXPECT_EQ(prefs().getString(AppWidgetPage::kServerKey), "3");

        open();
        EXPECT_EQ(shownServer(), "Euro");
        EXPECT_EQ(page->server().id, "os_euro");
    }
}

TEST_F(WidgetPageFixture, EveryLabelOfTheWheelSelectsItsServer) {
    // The order matters as well as the names: the position in this table is what gets stored, so
    // moving an entry would change the meaning of indexes already saved.
    const std::vector<std::pair<QString, QString>> servers{
        {"CN", "cn_gf01"},   {"Bilibili", "cn_qd01"}, {"Asia", "os_asia"},
        {"Euro", "os_euro"}, {"USA", "os_usa"},       {"CHT", "os_cht"}};
    open();
    button("serverButton")->click();
    ASSERT_NE(wheel(), nullptr);
    ASSERT_EQ(wheel()->count(), int(servers.size()));
    // Runs from the last row to the first because the wheel opens at row 0. Setting row 0 at once
    // would be no change and would send no signal, whereas here it is reached from row 1.
    for (int row = int(servers.size()) - 1; row >= 0; --row) {
        wheel()->setCurrentRow(row);
        EXPECT_EQ(wheel()->item(row)->text(), servers[row].first);
        EXPECT_EQ(shownServer(), servers[row].first);
        EXPECT_EQ(page->serverIndex(), row);
        EXPECT_EQ(QString::fromLatin1(page->server().id), servers[row].second);
    }
}

TEST_F(WidgetPageFixture, TheWheelOpensAtTheFirstLabelWithoutChangingTheServer) {
    // Index 4 is USA, so the page and the wheel deliberately disagree after opening: the wheel
    // stands at row 0 while the server stays as stored.
    prefs().setString(AppWidgetPage::kServerKey, "4");
    open();
    page->showPicker();
    ASSERT_NE(wheel(), nullptr);
    EXPECT_EQ(wheel()->currentRow(), 0);
    EXPECT_EQ(shownServer(), "USA");
    // Enter closes the picker and keeps what it selected.
    QTest::keyClick(wheel(), Qt::Key_Down);
    // The Down key moved the wheel from row 0 to row 1, so the result is Bilibili. Had the wheel
    // started at the stored row 4, it would have been CHT.
    QTest::keyClick(wheel(), Qt::Key_Return);
    shell_test::settle();
    EXPECT_EQ(page->picker(), nullptr);
    EXPECT_EQ(shownServer(), "Bilibili");
}

TEST_F(WidgetPageFixture, TurningTheWheelAndTypingWithoutSavingStoresNothing) {
    open();
    // Taken after opening, so that only writes made by typing, choosing or leaving would show up
    // as a difference.
    const int prefWrites = prefs().writeCount;
    QTest::keyClicks(cookieField(), kCookie);
    page->showPicker();
    wheelTurns().front().choose(wheel(), 3);
    EXPECT_EQ(shownServer(), "Euro");
    page->picker()->close();
    page->appBar()->backButton()->click();
    shell_test::settle();
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(stack->count(), 1);

    EXPECT_EQ(prefs().writeCount, prefWrites);
    EXPECT_FALSE(prefs().contains(AppWidgetPage::kServerKey));
    EXPECT_EQ(secrets->writes, 0);
    // A fresh page confirms from the outside that nothing was kept: it shows the defaults again.
    open();
    EXPECT_EQ(shownServer(), "CN");
    EXPECT_TRUE(cookieField()->toPlainText().isEmpty());
}

TEST_F(WidgetPageFixture, TheSavedCookieComesBackAndNeverReachesTheLogOrThePlainPreferences) {
    // The desktop channels log each call, so they are part of what must keep the cookie out.
    setAppChannels(std::make_shared<DesktopAppChannels>());
    for (Platform platform : {Platform::linux, Platform::ios}) {
        SCOPED_TRACE(platformName(platform).toStdString());
        PlatformOverride pretend(platform);
        // A cookie left from the previous round would be loaded into the field, and the typed text
        // would then be added to it instead of standing alone.
        secrets->secrets.clear();
        LogCapture log;
        open();
        QTest::keyClicks(cookieField(), kCookie);
        page->showPicker();
        wheel()->setCurrentRow(3);
        page->picker()->close();
        page->save();
        shell_test::settle();

        // This line must be in the log for the checks below to mean anything: it shows that the
        // capture works and that the save was logged.
        EXPECT_TRUE(log.contains("Server: Euro")) << log.all();
        EXPECT_FALSE(log.contains("Qx8vTn2Lw5KpR7zYb3Hc")) << log.all();
        // The number is searched for apart from the token, so a log line holding only part of the
        // cookie is noticed too.
        EXPECT_FALSE(log.contains("73019")) << log.all();
        EXPECT_EQ(secrets->read(AppWidgetPage::kCookieName), Secret(kCookie));
        // Goes through every key and not just the page's own, so the cookie would be found under
        // whatever name it had been written.
        for (const QString& key : prefs().keys()) {
            const auto value = prefs().getString(key);
            EXPECT_FALSE(value && value->contains("Qx8vTn2Lw5KpR7zYb3Hc")) << key.toStdString();
        }

        open();
        EXPECT_EQ(cookieField()->toPlainText(), kCookie);
        EXPECT_EQ(shownServer(), "Euro");
        // Checked again because reopening reads the cookie back, which gives it a second chance to
        // reach the log.
        EXPECT_FALSE(log.contains("Qx8vTn2Lw5KpR7zYb3Hc")) << log.all();
    }
}

TEST_F(WidgetPageFixture, SavingOnIosHandsCookieThenServerToTheWidgetAndClosesThePage) {
    PlatformOverride pretend(Platform::ios);
    open();
    QTest::keyClicks(cookieField(), kCookie);
    page->showPicker();
    wheel()->setCurrentRow(3);
    page->picker()->close();
    button("saveButton")->click();
    shell_test::settle();

    // The list compares order as well as content, so the cookie has to be handed over before the
    // server. The recorded call holds only "(set)" in place of the cookie; its value is kept in
    // the separate cookies list.
    const QList<ChannelCall> expected{
        {kAppWidgetChannel, kSetAppWidgetCookie, "(set)"},
        {kAppWidgetChannel, kSetAppWidgetServer, "os_euro"},
    };
    EXPECT_EQ(channels->calls, expected);
    EXPECT_EQ(channels->cookies, QList<Secret>{Secret(kCookie)});
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(WidgetPageFixture, SavingOnIosWithNoPageBelowClosesThePagesWindow) {
    PlatformOverride pretend(Platform::ios);
    // With no page below there is no stack either: the page becomes a window of its own, and the
    // fixture's stack and page stay null. The save must still delete it, and both channel calls
    // are made although nothing was typed.
    QPointer<AppWidgetPage> alone = new AppWidgetPage;
    openPage(nullptr, alone);
    shell_test::settle();
    ASSERT_TRUE(alone->isWindow());
    ASSERT_TRUE(alone->isVisible());
    alone->save();
    shell_test::settle();
    EXPECT_EQ(channels->calls.size(), 2);
    EXPECT_EQ(alone, nullptr);
}

TEST_F(WidgetPageFixture, SavingElsewhereStoresButCallsNothingAndStays) {
    for (Platform platform : {Platform::linux, Platform::android, Platform::windows}) {
        SCOPED_TRACE(platformName(platform).toStdString());
        PlatformOverride pretend(platform);
        // Empties the credential store so that the field opens blank and the typed cookie is the
        // whole text.
        secrets->secrets.clear();
        open();
        QTest::keyClicks(cookieField(), kCookie);
        button("saveButton")->click();
        shell_test::settle();
        EXPECT_TRUE(onTop());
        EXPECT_TRUE(channels->calls.isEmpty());
        // Saving writes the index even when the server was never changed, unlike opening, which
        // leaves the key absent.
        EXPECT_EQ(prefs().getString(AppWidgetPage::kServerKey), "0");
        EXPECT_EQ(secrets->read(AppWidgetPage::kCookieName), Secret(kCookie));
    }
}

TEST_F(WidgetPageFixture, AFailedStoreEndsTheSaveBeforeTheWidgetHearsOfIt) {
    struct Case {
        const char* failing;
        bool preferencesFail;
        bool secretsFail;
    };
    // One store fails at a time, which shows that either failure alone is enough to stop the save.
    const std::vector<Case> cases{
        {"preferences", true, false},
        {"credential store", false, true},
    };
    PlatformOverride pretend(Platform::ios);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        LogCapture log;
        open();
        QTest::keyClicks(cookieField(), kCookie);
        // Set after the page has opened and the cookie is typed, so only the save meets the
        // failure. Both flags are cleared right after it so that the next round can open normally.
        prefs().failWrites = c.preferencesFail;
        secrets->failWrites = c.secretsFail;
        button("saveButton")->click();
        shell_test::settle();
        prefs().failWrites = false;
        secrets->failWrites = false;

        EXPECT_TRUE(channels->calls.isEmpty());
        EXPECT_TRUE(onTop());
        // The failure must not bring up a popup or a modal dialog; the page simply stays on top.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // This holds for the preferences case too, where the credential store itself works: a save
        // that couldn't store the server must not leave the cookie behind.
        EXPECT_FALSE(secrets->read(AppWidgetPage::kCookieName).has_value());
        EXPECT_FALSE(log.contains("Qx8vTn2Lw5KpR7zYb3Hc")) << log.all();
    }
}

TEST_F(WidgetPageFixture, ACookieInThePlainPreferencesMovesIntoTheCredentialStore) {
    struct Case {
        const char* what;
        std::optional<Secret> alreadyStored;
        bool storeFails;
        QString shown;
        bool plainCopyRemains;
        // Only the last case turns this off, to stand for a store that accepts the cookie but
        // loses it when the program ends.
        bool storeLasts = true;
    };
    const std::vector<Case> cases{
        {"moved", std::nullopt, false, "old=1", false},
        {"the store's newer cookie wins", Secret("new=2"), false, "new=2", false},
        {"kept where it was when the store fails", std::nullopt, true, "old=1", true},
        {"kept where it was when the store forgets at exit", std::nullopt, false, "old=1", true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        secrets->secrets.clear();
        // Only the second case starts with a cookie in the store. There "new=2" is shown and kept,
        // and the plain "old=1" is deleted without being copied over it.
        if (c.alreadyStored) secrets->secrets.insert(AppWidgetPage::kCookieName, *c.alreadyStored);
        prefs().setString(AppWidgetPage::kCookieName, "old=1");
        secrets->failWrites = c.storeFails;
        secrets->keepsAcrossRuns = c.storeLasts;
        open();
        secrets->failWrites = false;
        secrets->keepsAcrossRuns = true;

        EXPECT_EQ(cookieField()->toPlainText(), c.shown);
        // The plain copy may go only once the cookie is held somewhere lasting. If the write fails
        // or the store forgets at exit, deleting it would lose the user's cookie, so it stays.
        EXPECT_EQ(prefs().contains(AppWidgetPage::kCookieName), c.plainCopyRemains);
        // A failed write leaves nothing in the store to compare. In the last case the write
        // succeeds, so the cookie is then in both places.
        if (!c.storeFails) {
            EXPECT_EQ(secrets->read(AppWidgetPage::kCookieName), Secret(c.shown));
        }
        EXPECT_FALSE(log.contains("old=1")) << log.all();
        // The last two cases leave the plain copy in place, so it is removed here.
        prefs().remove(AppWidgetPage::kCookieName);
    }
}

TEST_F(WidgetPageFixture, AStoredServerOutsideTheTableReadsAsTheFirst) {
    // Valid indexes run from 0 to 5. "6" and "-1" lie just outside, "3x" shows that a leading
    // number isn't enough, and "99999999999" is too large for a 32-bit integer; each falls back to
    // CN.
    const std::vector<std::pair<QString, QString>> cases{
        {"0", "CN"}, {"2", "Asia"}, {"5", "CHT"}, {"6", "CN"},           {"-1", "CN"},
        {"", "CN"},  {"abc", "CN"}, {"3x", "CN"}, {"99999999999", "CN"},
    };
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored.toStdString());
        prefs().setString(AppWidgetPage::kServerKey, stored);
        open();
        EXPECT_EQ(shownServer(), shown);
        EXPECT_EQ(page->server().label, shown.toStdString());
    }
    // A number stored with another type is not the page's text either.
    prefs().setInt(AppWidgetPage::kServerKey, 3);
    open();
    EXPECT_EQ(shownServer(), "CN");
}

TEST_F(WidgetPageFixture, TheHelpButtonOpensTheTranslatedAddressOrNothing) {
    open();
    button("cookieHelpButton")->click();
    const QString address = appSettings().cookieHelpPage;
    // The setting is passed through the translator before it is opened, so the address can differ
    // by language.
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(l10n::t(address))});
    EXPECT_TRUE(opener->opened.front().toString().startsWith("https://"));

    // An address the platform cannot open is not handed over at all.
    AppSettings settings = appSettings();
    settings.cookieHelpPage = QStringLiteral("file:///etc/hosts");
    const std::optional<AppSettings> previous = setAppSettings(settings);
    opener->opened.clear();
    button("cookieHelpButton")->click();
    // Put back before the checks, so the changed settings don't outlive this test even if one of
    // them fails.
    setAppSettings(previous);
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_TRUE(opener->refused.isEmpty());
}

TEST(IosPagesText, PageTextsAreTranslatedButTheCookieLabelAndServerNamesAreNot) {
    struct Case {
        const char* device;
        QString widgetTitle;
        QString help;
        QString iconTitle;
    };
    const std::vector<Case> cases{
        {"en_US", "Setup Widget", "How to obtain cookie", "Change App Icon"},
        {"zh_CN", "设置小组件", "如何获取 Cookie", "更换应用图标"},
        {"ja_JP", "ウィジェット設定", "Cookieの取得方法", "アプリアイコンを変更"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Made before the pages so that they build their texts in this language, and destroyed
        // after them.
        shell_test::ScopedLanguage language(c.device);
        AppWidgetPage widgetPage;
        AppIconPage iconPage;
        EXPECT_EQ(widgetPage.title(), c.widgetTitle);
        EXPECT_EQ(widgetPage.findChild<QPushButton*>("cookieHelpButton")->text(), c.help);
        EXPECT_EQ(widgetPage.findChild<QPushButton*>("serverButton")->text(), "CN");
        bool cookieLabel = false;
        for (QLabel* label : widgetPage.findChildren<QLabel*>()) {
            cookieLabel = cookieLabel || label->text() == "Cookie";
        }
        EXPECT_TRUE(cookieLabel);
        EXPECT_EQ(iconPage.title(), c.iconTitle);
        // Creating both pages looks up their texts, so a key absent from the English catalogue
        // would be listed in the failure message.
        EXPECT_TRUE(l10n::Localization::instance().keysMissingFromEnglish().isEmpty())
            << QStringList(l10n::Localization::instance().keysMissingFromEnglish().values())
                   .join(", ")
                   .toStdString();
    }
}

// The icon page over a home page, with recording channels.
struct IconPageFixture : ::testing::Test {
    shell_test::ScopedLanguage language{"en_US"};
    std::shared_ptr<RecordingAppChannels> channels = std::make_shared<RecordingAppChannels>();
    std::shared_ptr<AppChannels> previousChannels = setAppChannels(channels);
    std::unique_ptr<PageStack> stack;
    // A plain pointer is enough here because no test closes the page: it lives as long as the
    // stack.
    AppIconPage* page = nullptr;

    void SetUp() override {
        auto* home = new QWidget;
        stack = std::make_unique<PageStack>(home);
        stack->resize(400, 800);
        stack->show();
        page = new AppIconPage;
        openPage(home, page);
        shell_test::settle();
    }
    ~IconPageFixture() override {
        stack.reset();
        shell_test::settle();
        setAppChannels(previousChannels);
    }
};

TEST_F(IconPageFixture, FourSquareTilesInTwoColumnsInTableOrder) {
    const QList<IconSelector*> tiles = page->tiles();
    ASSERT_EQ(tiles.size(), 4);
    for (int i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        // Names count from 1 while the list counts from 0, so tile 0 is icon1.
        EXPECT_EQ(tiles[i]->iconName(), QString("icon%1").arg(i + 1));
        EXPECT_FALSE(tiles[i]->image().isNull());
        EXPECT_EQ(tiles[i]->width(), tiles[i]->height());
        EXPECT_GT(tiles[i]->width(), 100);
    }
    const QRect first = tiles[0]->geometry();
    EXPECT_EQ(first.topLeft(), QPoint(16, 16));
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1. On a page 400 wide
    // with three gaps of 16, each tile is 176 wide: the first covers 16 to 191, the second starts
    // at 208, and 208 - 191 - 1 = 16.
    EXPECT_EQ(tiles[1]->geometry().left() - first.right() - 1, 16);
    EXPECT_EQ(tiles[1]->geometry().top(), first.top());
    EXPECT_EQ(tiles[2]->geometry().top() - first.bottom() - 1, 16);
    EXPECT_EQ(tiles[2]->geometry().left(), first.left());
    EXPECT_EQ(tiles[3]->geometry().topLeft(),
              QPoint(tiles[1]->geometry().left(), tiles[2]->geometry().top()));
    EXPECT_EQ(tiles[1]->parentWidget()->width() - tiles[1]->geometry().right() - 1, 16);

    // The image fills the tile to its rounded edge: its centre shows the picture, a corner does
    // not.
    const QImage drawn = tiles[0]->grab().toImage();
    // So close to the corner the rounding has cut the picture away, so this pixel gives the colour
    // behind the tile.
    const QColor background = drawn.pixelColor(1, 1);
    EXPECT_NE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), background);
}

TEST_F(IconPageFixture, ATileSwitchesTheLauncherIconOnIosOnly) {
    using Press = std::function<void(IconSelector*)>;
    const std::vector<std::pair<const char*, Press>> presses{
        {"click", [](IconSelector* t) { QTest::mouseClick(t, Qt::LeftButton); }},
        {"Enter", [](IconSelector* t) { QTest::keyClick(t, Qt::Key_Return); }},
        {"Space", [](IconSelector* t) { QTest::keyClick(t, Qt::Key_Space); }},
    };
    for (const auto& [how, press] : presses) {
        SCOPED_TRACE(how);
        for (Platform platform : {Platform::ios, Platform::linux, Platform::android}) {
            SCOPED_TRACE(platformName(platform).toStdString());
            // The page was built in SetUp, before any override, so a tile has to look at the
            // platform when it is pressed and not when it is made.
            PlatformOverride pretend(platform);
            // One page and one recorder serve all nine rounds, so the calls of the round before
            // must go first.
            channels->calls.clear();
            page->tiles()[2]->setFocus();
            press(page->tiles()[2]);
            const QList<ChannelCall> expected =
                platform == Platform::ios
                    ? QList<ChannelCall>{{kAppIconChannel, kChangeIcon, "icon3"}}
                    : QList<ChannelCall>{};
            EXPECT_EQ(channels->calls, expected);
            // Unlike saving on the widget page, switching the icon leaves its page open on iOS as
            // well.
            EXPECT_EQ(stack->top(), page);
        }
    }
}
