// The drawer's side panel offscreen: the entries for the notices, version and platform, the
// notification popup, the links, the background loads of the character list, switching the
// character, and switching the display language.
#include "app/panels/side_panel.h"
#include "core/program.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include "app/pages/app_icon_page.h"
#include "app/pages/app_widget_page.h"
#include "app/pages/panel_dojo_page.h"
#include "app/pages/website_page.h"
#include "app/platform/app_settings.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/test_doubles.h"
#include "app/platform/url_opener.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/list_tile.h"
#include "app/widgets/page_stack.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::settle;
using side_panel::EntryKind;

// The id of the character that TearDown makes current again, so each test here hands the shared
// build on as Ganyu's whatever it switched to.
constexpr char kGanyu[] = "10000037";

// A side panel in a page stack over a stand-in home page, on a catalog whose records are not
// loaded yet, with a recording URL opener.
class SidePanelTest : public ::testing::Test {
  protected:
    // Declared first, so it is constructed before SetUp runs and destroyed after TearDown and
    // after the other members of the fixture.
    shell_test::RestoreLook lookGivenBack_;
    void SetUp() override {
        // Both catalogs are dropped before they are initialised again. Records that an earlier
        // test in the same process loaded would otherwise still count as loaded, and the
        // background loading test needs at least two that are not.
        CharacterManager::resetForTests();
        WeaponManager::resetForTests();
        CharacterManager::init();
        WeaponManager::init();
        language_ = std::make_unique<shell_test::ScopedLanguage>("en_US");
        variables = Variables{};
        // The setter hands back the opener that was installed. It is kept so that TearDown can
        // reinstall it, and the HTTP client is swapped in the same way.
        previousOpener_ = setUrlOpener(opener);
        // Pages the drawer opens may ask the content server; none of it leaves the test.
        previousHttp_ = setHttpClient(http);
        auto& themes = theme::ThemeSwitcher::instance();
        previousTheme_ = themes.themeNumber();
        previousDuration_ = themes.animationDuration();
        // Theme switches take no time during a test, so choosing a character leaves no colour
        // animation running into later checks. The old duration is read first so that it can be
        // restored.
        themes.setAnimationDuration(0);
        home = new QWidget;
        stack = std::make_unique<PageStack>(home);
        stack->resize(400, 900);
        stack->show();
    }
    // Order matters here. The stack goes first, and settle then runs what is still queued while
    // the fake client and the recording opener are installed; only after that do the previous ones
    // come back, so late work of a page cannot reach them.
    void TearDown() override {
        stack.reset();
        settle();
        setHttpClient(previousHttp_);
        setUrlOpener(previousOpener_);
        GlobalState& gs = program::state();
        gs.setCurrentCharacter(kGanyu);
        gs.setWeaponSelect("15502");
        gs.setWeaponLv(80);
        variables = Variables{};
        // The current character is held both in the global state and in variables, and the
        // assignment of a fresh Variables has just cleared the second copy, so it is written again
        // to agree with the first.
        variables.currentcharacter = kGanyu;
        // The switches leave passive flags behind; the default build gets its own back.
        buildcalc::weaponstatcontrol(program::state().weaponSelect(), variables);
        buildcalc::buildcalc(program::state(), variables);
        auto& themes = theme::ThemeSwitcher::instance();
        // The theme goes back while the duration is still zero, so this switch is not animated
        // either. Restoring the duration first would start an animation that runs on after the
        // test.
        themes.setTheme(previousTheme_);
        themes.setAnimationDuration(previousDuration_);
        language_.reset();
    }

    // A new panel, as an opening of the drawer makes one, shown on the home page.
    SidePanel* openPanel() {
        // On the first call panel_ is null and deleting it does nothing. On later calls the
        // previous panel is destroyed, so panel and tile pointers a test got from an earlier
        // opening must not be used afterwards.
        delete panel_;
        panel_ = new SidePanel(home);
        panel_->resize(304, 900);
        panel_->show();
        return panel_;
    }

    // Kept under its concrete type so that tests can read the addresses it recorded and make it
    // fail through systemSucceeds. Google Test builds a new fixture for each test, so the recorded
    // list starts empty every time.
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::unique_ptr<PageStack> stack;
    QWidget* home = nullptr;

  private:
    std::unique_ptr<shell_test::ScopedLanguage> language_;
    std::shared_ptr<UrlOpener> previousOpener_;
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    std::shared_ptr<HttpClient> previousHttp_;
    std::int64_t previousTheme_ = 0;
    int previousDuration_ = 0;
    // The panel is a child of the home page and can be destroyed along with it. The QPointer turns
    // null when that happens, so it never holds a dangling address.
    QPointer<SidePanel> panel_;
};

// Drops the three kinds of heading and keeps the order of the rest, so an index into the result
// counts real entries: a heading followed by two entries gives a list of two, with the first entry
// at index 0.
std::vector<EntryKind> withoutHeadings(const std::vector<EntryKind>& kinds) {
    std::vector<EntryKind> out;
    for (EntryKind kind : kinds) {
        if (kind != EntryKind::charactersHeading && kind != EntryKind::languagesHeading &&
            kind != EntryKind::settingsHeading) {
            out.push_back(kind);
        }
    }
    return out;
}

}  // namespace

TEST_F(SidePanelTest, NotificationsEntryAndPopupFollowTheHeadline) {
    struct Case {
        const char* headline;
        std::size_t position;  // of the notifications entry among the non-heading entries
        bool last;
    };
    // Without a headline the notifications entry is the eighth entry and ends the list. With one
    // it moves up to second place, index 1, and another entry comes last.
    for (const Case& c : {Case{"", 7, true}, Case{"Maintenance tonight", 1, false}}) {
        SCOPED_TRACE(c.headline);
        variables.emergencynotice = c.headline;
        variables.historynotice = "Line one\nLine two";
        SidePanel* panel = openPanel();
        const auto kinds = withoutHeadings(panel->entryKinds());
        // Stops the test before the index below could run past the end of a shorter list.
        ASSERT_GT(kinds.size(), c.position);
        EXPECT_EQ(kinds[c.position], EntryKind::notifications);
        EXPECT_EQ(kinds.back() == EntryKind::notifications, c.last);

        ListTile* notifications = panel->entry(EntryKind::notifications);
        ASSERT_NE(notifications, nullptr);
        EXPECT_EQ(notifications->title(), QStringLiteral("Notifications"));
        EXPECT_EQ(notifications->subtitle(), QString::fromUtf8(c.headline));
        // The popup is looked up straight after the click without a turn of the event loop, so the
        // click has to open it and return. A dialog that blocked until it was closed would never
        // let the test reach the next line.
        notifications->click();
        QDialog* popup = panel->notificationPopup();
        ASSERT_NE(popup, nullptr);
        auto* band = popup->findChild<QLabel*>(QStringLiteral("headlineBand"));
        // The band must be missing for an empty headline, not merely blank; the history text below
        // is expected in both cases.
        EXPECT_EQ(band != nullptr, *c.headline != '\0');
        if (band) {
            EXPECT_EQ(band->text(), QString::fromUtf8(c.headline));
        }
        auto* body = popup->findChild<QLabel*>(QStringLiteral("historyText"));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->text(), QStringLiteral("Line one\nLine two"));
        EXPECT_TRUE(body->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The popup is closed and its pending events handled before the next round, where
        // openPanel deletes the panel it came from.
        popup->close();
        settle();
    }
}

TEST_F(SidePanelTest, WebsiteEntryTellsOfANewVersionAndLinksOpenTheirAddresses) {
    variables.newversion = true;
    variables.serverversion = "3.1";
    SidePanel* panel = openPanel();
    ListTile* website = panel->entry(EntryKind::officialWebsite);
    ASSERT_NE(website, nullptr);
    EXPECT_EQ(website->subtitle(), QStringLiteral("New version 3.1 is available, please update"));
    EXPECT_EQ(website->subtitleLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));

    variables.newversion = false;
    variables.versionchecked = true;
    panel->rebuild();
    // The tile is asked for again after every rebuild, because a rebuild may replace the entries
    // and leave the earlier pointer dangling.
    website = panel->entry(EntryKind::officialWebsite);
    EXPECT_EQ(website->subtitle(), QStringLiteral("This is the latest version"));

    // A check that failed or has not been answered yet never claims the latest version.
    variables.versionchecked = false;
    variables.versioncheckfailed = true;
    panel->rebuild();
    website = panel->entry(EntryKind::officialWebsite);
    EXPECT_EQ(website->subtitle(), QStringLiteral("The latest version could not be checked"));
    // With all three flags false the answer is still open, so the subtitle is empty: neither the
    // latest version nor a failure is claimed.
    variables.versioncheckfailed = false;
    panel->rebuild();
    website = panel->entry(EntryKind::officialWebsite);
    EXPECT_EQ(website->subtitle(), QString());

    website->click();
    panel->entry(EntryKind::otherApp)->click();
    // Compares the whole list, so it checks the order of the clicks and also that building and
    // rebuilding the panel opened no address by itself.
    EXPECT_EQ(opener->opened, (QList<QUrl>{QUrl(appSettings().websiteStartPage),
                                           QUrl(appSettings().otherAppPage)}));
    // English has no video page.
    EXPECT_EQ(panel->entry(EntryKind::recommendedVideo), nullptr);
}

TEST_F(SidePanelTest, WithoutABrowserEveryLinkSaysSoInASnackBar) {
    opener->systemSucceeds = false;
    SidePanel* panel = openPanel();
    const auto snackText = [this] {
        SnackBar* bar = SnackBarHost::of(stack.get())->current();
        return bar ? bar->text() : QString();
    };
    // Clears the message of the previous link before the next click. All links give the same text,
    // so a bar left standing would pass for the answer of a link that said nothing.
    const auto dismiss = [this] {
        SnackBarHost::of(stack.get())->hideCurrent();
        settle();
    };
    const QString message = l10n::t("No browser could be started to open the link");
    // The drawer's own links, then every button of the toolbox page.
    std::vector<QAbstractButton*> links{panel->entry(EntryKind::officialWebsite),
                                        panel->entry(EntryKind::otherApp)};
    panel->entry(EntryKind::toolbox)->click();
    settle();
    ASSERT_TRUE(stack->canPop());
    const auto pageButtons = stack->top()->findChildren<QPushButton*>();
    // Without this check a toolbox page with no buttons would leave only the drawer's two links to
    // test, and the loop would still pass.
    ASSERT_FALSE(pageButtons.isEmpty());
    links.insert(links.end(), pageButtons.begin(), pageButtons.end());
    for (QAbstractButton* link : links) {
        ASSERT_NE(link, nullptr);
        SCOPED_TRACE(link->text().toStdString());
        dismiss();
        // The count is taken before each click, so the check below asks for exactly one further
        // attempt by this link, whatever the earlier ones added.
        const qsizetype tried = opener->opened.size();
        link->click();
        settle();
        EXPECT_EQ(opener->opened.size(), tried + 1) << "the browser was asked";
        EXPECT_EQ(snackText(), message);
    }
    dismiss();
    opener->systemSucceeds = true;
    links.back()->click();
    settle();
    EXPECT_EQ(snackText(), QString()) << "nothing to say when the browser opens";
}

TEST_F(SidePanelTest, CommunityAndIosEntriesOpenTheirPagesOverTheHome) {
    struct Case {
        EntryKind kind;
        const char* pageClass;
        bool iosOnly;
    };
    const Case cases[] = {
        {EntryKind::panelDojo, PanelDojoPage::staticMetaObject.className(), false},
        {EntryKind::toolbox, WebsitePage::staticMetaObject.className(), false},
        {EntryKind::appIcon, AppIconPage::staticMetaObject.className(), true},
        {EntryKind::setupWidget, AppWidgetPage::staticMetaObject.className(), true},
    };
    for (Platform platform : {Platform::linux, Platform::ios}) {
        // Has to stand before openPanel, since the panel decides which entries to make while it is
        // built. It lasts for one round of the loop: on Linux two of the four entries are
        // expected, on iOS all four.
        PlatformOverride pretend(platform);
        SidePanel* panel = openPanel();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pageClass);
            ListTile* tile = panel->entry(c.kind);
            if (c.iosOnly && platform != Platform::ios) {
                EXPECT_EQ(tile, nullptr);
                continue;
            }
            ASSERT_NE(tile, nullptr);
            tile->click();
            settle();
            ASSERT_TRUE(stack->canPop());
            EXPECT_STREQ(stack->top()->metaObject()->className(), c.pageClass);
            // The drawer stays as it was underneath.
            EXPECT_EQ(stack->home(), home);
            EXPECT_EQ(panel->parentWidget(), home);
            // Returns to the home page before the next case; otherwise canPop would already be
            // true because of this page, even if the next tile opened nothing.
            stack->popToHome();
            settle();
        }
    }
}

TEST_F(SidePanelTest, CharacterRecordsLoadInTheBackgroundAndEnableTheirEntries) {
    // The ids are collected before the panel exists, because opening it starts the loads and would
    // shrink the list.
    const auto unloaded = side_panel::unloadedIds(CharacterManager::getSortedCharacters());
    ASSERT_GE(unloaded.size(), 2u);
    SidePanel* panel = openPanel();
    // Nothing is loaded while the panel is being built.
    for (const std::string& id : unloaded) {
        ListTile* tile = panel->characterEntry(id);
        ASSERT_NE(tile, nullptr) << id;
        EXPECT_FALSE(tile->isEnabled()) << id;
    }
    // The custom character needs no record.
    EXPECT_TRUE(panel->characterEntry("diy")->isEnabled());

    // The loads wait for the event loop, so the entries checked above were still disabled and are
    // enabled once it has turned.
    settle();
    for (const std::string& id : unloaded) {
        EXPECT_TRUE(panel->characterEntry(id)->isEnabled()) << id;
        EXPECT_TRUE((*panel->characterMap().find(id))->loaded) << id;
        EXPECT_FALSE(panel->characterEntry(id)->title().isEmpty()) << id;
    }
    // The catalog keeps the records: the next opening finds them enabled at once.
    SidePanel* next = openPanel();
    for (const std::string& id : unloaded) EXPECT_TRUE(next->characterEntry(id)->isEnabled());
}

TEST_F(SidePanelTest, ChoosingACharacterSwitchesCharacterDefaultWeaponAndTheme) {
    GlobalState& gs = program::state();
    // A level other than the 80 that TearDown sets, so the later check shows that the switch of
    // weapon leaves the level alone instead of setting it to a default.
    gs.setWeaponLv(70);
    SidePanel* panel = openPanel();
    settle();
    // A character whose default weapon differs from the equipped one.
    std::string id;
    CharacterPtr target;
    for (const auto& [key, character] : panel->characterMap()) {
        // Ganyu is passed over because choosing her would change nothing, and the custom character
        // because it keeps the weapon. A default weapon equal to the equipped one would let the
        // weapon check pass without any switch.
        if (key != kGanyu && key != "diy" && character->defaultWeaponId != gs.weaponSelect()) {
            id = key;
            target = character;
            break;
        }
    }
    ASSERT_FALSE(id.empty());
    panel->characterEntry(id)->click();
    settle();
    EXPECT_EQ(gs.currentCharacter(), id);
    EXPECT_EQ(variables.currentcharacter, id);
    EXPECT_EQ(gs.weaponSelect(), target->defaultWeaponId);
    EXPECT_EQ(gs.weaponLv(), 70);
    EXPECT_EQ(theme::ThemeSwitcher::instance().themeNumber(), target->order);
    EXPECT_EQ(panel->portraitPath().toStdString(), target->entity.imageurl.get());

    // The custom character keeps the weapon.
    panel->characterEntry("diy")->click();
    settle();
    EXPECT_EQ(gs.currentCharacter(), "diy");
    EXPECT_EQ(gs.weaponSelect(), target->defaultWeaponId);
}

TEST_F(SidePanelTest, LanguageEntriesRedrawTheListInThatLanguage) {
    SidePanel* panel = openPanel();
    QSignalSpy changes(&l10n::Localization::instance(), &l10n::Localization::localeChanged);
    // English is already the language here, so choosing it again must not announce a change.
    panel->languageEntry(QStringLiteral("en"))->click();
    EXPECT_EQ(changes.count(), 0);

    struct Case {
        const char* code;
        const char* panelDojo;
        bool videos;
    };
    // English comes last because the test starts in it. Each step is then a real change, which
    // makes the three signals counted at the end; with English first there would be only two.
    for (const Case& c : {Case{"zh", "面板道场", true}, Case{"ja", "パネル道場", false},
                          Case{"en", "Panel Dojo", false}}) {
        SCOPED_TRACE(c.code);
        panel->languageEntry(QString::fromLatin1(c.code))->click();
        settle();
        EXPECT_EQ(l10n::Localization::instance().languageCode(), QString::fromLatin1(c.code));
        EXPECT_EQ(panel->entry(EntryKind::panelDojo)->title(), QString::fromUtf8(c.panelDojo));
        // Only the Chinese translation offers the videos page, between the website and the dojo.
        const auto kinds = panel->entryKinds();
        const auto website = std::find(kinds.begin(), kinds.end(), EntryKind::officialWebsite);
        ASSERT_NE(website, kinds.end());
        EXPECT_EQ(*(website + 1) == EntryKind::recommendedVideo, c.videos);
        // The character names follow the language.
        const std::string name = CharacterManager::getCharacter(kGanyu)->getName(c.code);
        EXPECT_EQ(panel->characterEntry(kGanyu)->title().toStdString(), name);
    }
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SidePanelTest, TheHighlightFollowsThePointerWhenTheWheelMovesTheListUnderIt) {
    constexpr char kEula[] = "10000051";
    SidePanel* panel = openPanel();
    settle();
    auto* list = panel->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    ListTile* eula = panel->characterEntry(kEula);
    ASSERT_NE(eula, nullptr);
    // Eula near the top of the view, with room below for the list to move up under the pointer.
    list->verticalScrollBar()->setValue(eula->mapTo(list->widget(), QPoint(0, 0)).y() - 100);
    settle();
    ASSERT_GT(list->verticalScrollBar()->maximum() - list->verticalScrollBar()->value(), 500);
    const QPoint pointer = eula->mapToGlobal(eula->rect().center());
    QCursor::setPos(pointer);
    // Moving the cursor only queues the enter event, so the hover state is waited for instead of
    // read at once.
    ASSERT_TRUE(waitUntil([&] { return eula->underMouse(); }));

    // What the window shows beside a tile's texts: the tile's light if it has one.
    const auto shownAt = [&](const ListTile* tile) {
        const QImage window = stack->screen()->grabWindow(stack->winId()).toImage();
        const QPoint spot = tile->mapTo(stack.get(), QPoint(tile->width() - 4, 4));
        return window.pixelColor(spot);
    };
    const auto tileAt = [&](QPoint global) -> ListTile* {
        // The widget at a point can be a label inside a tile, so the search climbs through the
        // parents until it meets a tile. It gives null when the point lies on none.
        for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
            if (auto* tile = qobject_cast<ListTile*>(w)) return tile;
        }
        return nullptr;
    };
    // Ganyu's tile is not under the pointer, so its colour serves as the unlit one for all the
    // comparisons below.
    const QColor plain = shownAt(panel->characterEntry(kGanyu));
    ASSERT_NE(shownAt(eula), plain) << "the tile under the pointer is lit";

    // Each turn of -120 is one notch down. The pointer keeps its place on the screen while the
    // list moves up beneath it, so no mouse movement tells the tiles that the one under it has
    // changed.
    for (int notch = 0; notch < 5; ++notch) {
        shell_test::turnWheelAt(list->viewport(), list->viewport()->mapFromGlobal(pointer),
                                {0, -120});
    }
    ListTile* under = tileAt(pointer);
    ASSERT_NE(under, nullptr);
    ASSERT_NE(under, eula) << "the wheel moved the list";
    EXPECT_TRUE(waitUntil([&] { return under->underMouse() && !eula->underMouse(); }));
    EXPECT_NE(shownAt(under), plain) << under->title().toStdString() << " is lit";
    // The spot is worked out anew from the tile's present place, so this looks at Eula where the
    // wheel has moved her, not where she was lit before.
    EXPECT_EQ(shownAt(eula), plain) << "Eula's light went with the pointer";
    // Parks the pointer well to the right of the window, so that it does not hover over the tiles
    // any longer.
    QCursor::setPos(stack->mapToGlobal(QPoint(stack->width() * 3, 0)));
}
