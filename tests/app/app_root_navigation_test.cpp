// How the application root ties its parts together: a new side panel at each opening of the
// drawer, a language chosen there redrawing the whole window, and the links from outside opening
// the widget settings page or the import dialog over the home page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_root.h"
#include "app/dialogs/import_dialog.h"
#include "app/keyboard/focus_ring.h"
#include "app/pages/app_widget_page.h"
#include "app/pages/home_page.h"
#include "app/pages/main_frame.h"
#include "app/pages/website_page.h"
#include "app/panels/side_panel.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/http_client.h"
#include "app/platform/test_doubles.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/deferred_work.h"
#include "app/widgets/drawer.h"
#include "app/widgets/list_tile.h"
#include "app/widgets/page.h"
#include "app/widgets/page_stack.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "keyboard_test_support.h"
#include "options_state_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::settle;

// Calls `onPaint` at each paint event of `widget`.
class PaintWatcher : public QObject {
  public:
    PaintWatcher(QWidget* widget, std::function<void()> onPaint) : onPaint_(std::move(onPaint)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) onPaint_();
        return false;
    }

  private:
    std::function<void()> onPaint_;
};

class AppRootNavigation : public ::testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    shell_test::RestoreLook lookGivenBack_;
    void SetUp() override {
        shell_test::ensureCatalogs();
        language_ = std::make_unique<shell_test::ScopedLanguage>("en_US");
        ImportDialog::resetSessionForTests();
        root = std::make_unique<AppRoot>();
        root->resize(1300, 900);
        root->show();
        settle();
    }
    void TearDown() override {
        root.reset();
        settle();
        variables.emergencynotice.clear();
        variables.historynotice.clear();
        ImportDialog::resetSessionForTests();
        language_.reset();
    }

    // The pages' lists ask no one outside the test while it lives.
    struct OfflinePages {
        std::shared_ptr<HttpClient> previous = setHttpClient(std::make_shared<FakeHttpClient>());
        ~OfflinePages() { setHttpClient(previous); }
    };
    // Makes the window the active one, as a player's click does.
    void activate() {
        root->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return root->isActiveWindow(); }));
    }
    SidePanel* openDrawer() {
        root->mainFrame()->drawer()->open(false);
        settle();
        return qobject_cast<SidePanel*>(root->mainFrame()->panel(MainFrameSlot::drawer));
    }

    std::unique_ptr<AppRoot> root;

  private:
    std::unique_ptr<shell_test::ScopedLanguage> language_;
};

}  // namespace

TEST_F(AppRootNavigation, EachDrawerOpeningMakesANewSidePanel) {
    CharacterManager::resetForTests();
    CharacterManager::init();
    QPointer<SidePanel> first = openDrawer();
    ASSERT_NE(first, nullptr);
    // The records arrive while the drawer is open and enable their entries.
    for (const auto& [id, character] : first->characterMap()) {
        if (character->supported) {
            EXPECT_TRUE(first->characterEntry(id)->isEnabled()) << id;
        }
    }
    root->mainFrame()->drawer()->close(false);
    settle();
    SidePanel* second = openDrawer();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first.isNull());
}

// A press repaints its button at once, from inside the press; the window's paint that makes must
// not run deferred work there, which here deletes the very button being pressed.
TEST_F(AppRootNavigation, DeferredWorkWaitsOutAButtonPressThatRepaintsTheWindow) {
    auto* button = new QPushButton(QStringLiteral("Press"), root.get());
    button->setGeometry(10, 10, 120, 40);
    button->show();
    button->raise();
    settle();
    QPointer<QPushButton> alive(button);
    bool pressing = false;
    int paintsDuringPress = 0;
    bool ranDuringPress = false;
    bool ran = false;
    PaintWatcher watcher(button, [&] { paintsDuringPress += pressing ? 1 : 0; });
    QObject owner;
    deferWork(&owner, [&] {
        ran = true;
        ranDuringPress = pressing;
        delete alive.data();
    });
    pressing = true;
    QTest::mousePress(button, Qt::LeftButton);
    pressing = false;
    ASSERT_GT(paintsDuringPress, 0)
        << "the press no longer repaints at once; this test shows nothing";
    EXPECT_FALSE(ranDuringPress);
    QTRY_VERIFY(ran);
    EXPECT_FALSE(ranDuringPress);
    EXPECT_TRUE(alive.isNull());
    // Ends the press the test framework still holds.
    QTest::mouseRelease(root.get(), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
}

TEST_F(AppRootNavigation, TheKeyboardStaysInTheOpenDrawer) {
    SidePanel* panel = openDrawer();
    ASSERT_NE(panel, nullptr);
    auto inPanel = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && panel->isAncestorOf(focus);
    };
    EXPECT_TRUE(inPanel());
    // Round the whole list and beyond, both ways: never onto the page under the scrim.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            ASSERT_TRUE(inPanel()) << "after " << i + 1 << " presses of " << key;
        }
    }

    // Choosing a character by keyboard keeps focus on its entry in the rebuilt list.
    settle();
    std::string id;
    for (const auto& [key, character] : panel->characterMap()) {
        if (key != program::state().currentCharacter() && character->supported) {
            id = key;
            break;
        }
    }
    ListTile* tile = panel->characterEntry(id);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->isEnabled());
    tile->setFocus();
    QTest::keyClick(tile, Qt::Key_Return);
    settle();
    EXPECT_EQ(program::state().currentCharacter(), id);
    EXPECT_EQ(QApplication::focusWidget(), panel->characterEntry(id));
    program::state().setCurrentCharacter("10000037");
    program::state().setWeaponSelect("15502");
    variables.currentcharacter = "10000037";
}

TEST_F(AppRootNavigation, APickInTheDrawerLeavesItsListWhereItWas) {
    // Entries with a second line, as after the start-up's replies: a notice and the version.
    variables.emergencynotice = "Server maintenance";
    variables.versionchecked = true;
    ASSERT_NO_FATAL_FAILURE(activate());
    SidePanel* panel = openDrawer();
    ASSERT_NE(panel, nullptr);
    settle();
    // The list's view: the one scroll area of the panel that is shown.
    const auto view = [&]() -> QScrollArea* {
        for (QScrollArea* area : panel->findChildren<QScrollArea*>()) {
            if (area->isVisible()) return area;
        }
        return nullptr;
    };
    // A character far down the list and a language below the characters, each picked with the
    // pointer and with Return, and both again with the list scrolled to its very end.
    std::vector<std::string> ids;
    for (const auto& [id, character] : panel->characterMap()) {
        if (character->supported && id != program::state().currentCharacter()) ids.push_back(id);
    }
    ASSERT_GT(ids.size(), 10u);
    const std::string last = ids.back();
    const std::string middle = ids[ids.size() / 2];
    struct Case {
        const char* name;
        std::function<ListTile*()> entry;
        bool byKey;
        bool atEnd = false;
    };
    const Case cases[] = {
        {"character by pointer", [&] { return panel->characterEntry(last); }, false},
        {"character by Return", [&] { return panel->characterEntry(middle); }, true},
        {"language by pointer", [&] { return panel->languageEntry("ja"); }, false},
        {"language by Return", [&] { return panel->languageEntry("en"); }, true},
        {"character at the end", [&] { return panel->characterEntry(last); }, false, true},
        {"language at the end", [&] { return panel->languageEntry("en"); }, false, true},
        {"character at the end again", [&] { return panel->characterEntry(ids[ids.size() - 2]); },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListTile* entry = c.entry();
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(view(), nullptr);
        if (c.atEnd) {
            view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum());
        } else {
            view()->ensureWidgetVisible(entry);
        }
        settle();
        const int before = view()->verticalScrollBar()->value();
        ASSERT_GT(before, 0) << "the entry is down the list";
        if (c.atEnd) {
            ASSERT_EQ(before, view()->verticalScrollBar()->maximum());
            ASSERT_TRUE(view()->viewport()->rect().contains(
                QRect(entry->mapTo(view()->viewport(), QPoint(0, 0)), entry->size())))
                << "the entry is in view at the list's end";
        }
        const int shownAt = entry->mapTo(view()->viewport(), QPoint(0, 0)).y();
        if (c.byKey) {
            entry->setFocus(Qt::TabFocusReason);
            QTest::keyClick(entry, Qt::Key_Return);
        } else {
            QTest::mouseClick(entry, Qt::LeftButton);
        }
        settle();
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->verticalScrollBar()->value(), before);
        ListTile* again = c.entry();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->mapTo(view()->viewport(), QPoint(0, 0)).y(), shownAt);
        EXPECT_EQ(QApplication::focusWidget(), again) << "the keyboard stays on the entry";
    }
    variables.versionchecked = false;
    program::state().setCurrentCharacter("10000037");
    program::state().setWeaponSelect("15502");
    variables.currentcharacter = "10000037";
}

// After picks in the open drawer over a scrolled page, what the window shows of the drawer is
// what the drawer paints: the bar's shadow, which the page's scrolling shows, stays under the
// drawer, and a row picked with the pointer shows no shade once the pointer has left it, though
// it keeps the keyboard's focus; the keyboard in use marks the focus again.
TEST_F(AppRootNavigation, AfterAPickTheDrawerShowsNeitherTheBarsShadowNorAStaleShade) {
    // Without the theme's glide, which repaints the whole drawer for a while after a pick.
    shell_test::InstantThemeSwitches instant;
    // The rule of where the keyboard brought the focus, which the rows' shade follows.
    ASSERT_NO_FATAL_FAILURE(activate());
    MainFrame* frame = root->mainFrame();
    frame->scrollArea()->verticalScrollBar()->setValue(200);
    settle();
    SidePanel* panel = openDrawer();
    ASSERT_NE(panel, nullptr);
    settle();
    std::vector<std::string> ids;
    for (const auto& [id, character] : panel->characterMap()) {
        if (character->supported && id != program::state().currentCharacter()) ids.push_back(id);
    }
    ASSERT_GT(ids.size(), 3u);
    const QWidget* drawerPanel = frame->drawer()->content()->parentWidget();
    const auto onScreen = [&](const QRect& area) {
        return root->screen()
            ->grabWindow(root->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto onScreenAsPainted = [&] {
        const QRect area(drawerPanel->mapTo(root.get(), QPoint(0, 0)), drawerPanel->size());
        return onScreen(area) == root->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // A bare spot of the row, right of its texts, as the window shows it.
    const auto shaded = [&](const ListTile* row) {
        const QPoint at = row->mapTo(root.get(), QPoint(row->width() - 4, 3));
        return onScreen(QRect(at, QSize(1, 1))).pixelColor(0, 0) !=
               drawerPanel->palette().color(QPalette::Base);
    };
    for (const std::string& id : {ids[0], ids[1]}) {
        SCOPED_TRACE(id);
        ListTile* entry = panel->characterEntry(id);
        ASSERT_NE(entry, nullptr);
        for (QScrollArea* list : panel->findChildren<QScrollArea*>()) {
            if (list->isVisible() && list->isAncestorOf(entry)) list->ensureWidgetVisible(entry);
        }
        settle();
        QTest::mouseMove(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        settle();
        const QWidget* shadow = frame->findChild<QWidget*>(QStringLiteral("appBarShadow"));
        ASSERT_NE(shadow, nullptr);
        ASSERT_TRUE(shadow->isVisible()) << "the page is still scrolled";
        const QObjectList& stack = frame->children();
        EXPECT_LT(stack.indexOf(shadow), stack.indexOf(frame->drawer()));
        // The pointer goes on to another row: the picked one shows no shade.
        ListTile* picked = panel->characterEntry(id);
        ListTile* next = panel->characterEntry(ids[2]);
        ASSERT_NE(picked, nullptr);
        ASSERT_NE(next, nullptr);
        QTest::mouseMove(next);
        settle();
        EXPECT_TRUE(waitUntil(onScreenAsPainted)) << "the window shows a shade not painted now";
        EXPECT_EQ(QApplication::focusWidget(), picked);
        EXPECT_FALSE(shaded(picked));
    }
    // With the keyboard the focused row is marked.
    QTest::mouseMove(frame->drawer(), QPoint(frame->drawer()->width() - 10, 300));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    auto* focused = qobject_cast<ListTile*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(waitUntil([&] { return shaded(focused); }));
    program::state().setCurrentCharacter("10000037");
    program::state().setWeaponSelect("15502");
    variables.currentcharacter = "10000037";
}

TEST_F(AppRootNavigation, BackFromAPageOfTheDrawerEscapeClosesTheDrawer) {
    const OfflinePages offline;
    ASSERT_NO_FATAL_FAILURE(activate());
    auto* pages = root->findChild<PageStack*>();
    ASSERT_NE(pages, nullptr);
    DrawerHost* drawer = root->mainFrame()->drawer();
    for (side_panel::EntryKind kind :
         {side_panel::EntryKind::panelDojo, side_panel::EntryKind::toolbox}) {
        SCOPED_TRACE(int(kind));
        SidePanel* panel = openDrawer();
        ASSERT_NE(panel, nullptr);
        ListTile* entry = panel->entry(kind);
        ASSERT_NE(entry, nullptr);
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key_Return);
        settle();
        ASSERT_TRUE(pages->canPop());
        pages->pop();
        // The page's own back button is gone with it; the drawer is as it was.
        ASSERT_TRUE(waitUntil([&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && drawer->isAncestorOf(focus);
        })) << "the keyboard is back in the drawer";
        EXPECT_TRUE(drawer->isOpen());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(drawer->isOpen());
        settle();
    }
    // A focus the program puts on the page under the scrim comes back to the drawer, where Escape
    // closes it.
    openDrawer();
    root->mainFrame()->setFocus();
    EXPECT_TRUE(drawer->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(root->mainFrame(), Qt::Key_Escape);
    EXPECT_FALSE(drawer->isOpen());
}

// Calls `press` once, as soon as `window` is activated, before anything the activation set
// going has run.
struct ActivationKey : QObject {
    ActivationKey(QWidget* window, std::function<void()> press) : press(std::move(press)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && !queued) {
            queued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    press();
                    fired = true;
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    std::function<void()> press;
    bool queued = false;
    bool fired = false;
};

// While a dialog is open over a page, no shortcut of the window acts on the keys the window
// system hands the window: Alt+Left, the pushed page's way back, leaves the page and the dialog
// where they are; the window has it again once the dialog is gone.
TEST_F(AppRootNavigation, AnOpenDialogKeepsTheWindowsShortcutsFromActing) {
    const OfflinePages offline;
    ASSERT_NO_FATAL_FAILURE(activate());
    auto* pages = root->findChild<PageStack*>();
    ListTile* entry = openDrawer()->entry(side_panel::EntryKind::toolbox);
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<WebsitePage*>(pages->top()); }));
    settle();
    const auto altLeft = [&] {
        QTest::keyClick(root->windowHandle(), Qt::Key_Left, Qt::AltModifier);
        settle();
    };

    // The page's way back pressed (a shortcut presses it at once, and clicks it a moment later).
    int backs = 0;
    QObject::connect(static_cast<Page*>(pages->top())->appBar()->backButton(),
                     &QToolButton::pressed, [&backs] { ++backs; });

    QPointer<ImportDialog> dialog = ImportDialog::open(root.get());
    ASSERT_TRUE(waitUntil([&] { return dialog && dialog->isActiveWindow(); }));
    altLeft();
    EXPECT_EQ(backs, 0) << "Alt+Left closed the page under the dialog";
    // Also in the moment the window itself is active again (the player clicked it), before it
    // hands its activation on to the dialog: the key comes in first.
    bool pressed = false;
    ActivationKey key(root.get(), [&] {
        pressed = QApplication::activeWindow() == root.get();
        altLeft();
    });
    root->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return key.fired && dialog && dialog->isActiveWindow(); }));
    EXPECT_TRUE(pressed) << "the window was not active as the key came";
    EXPECT_EQ(backs, 0) << "Alt+Left closed the page under the dialog while its window was active";
    EXPECT_TRUE(dialog && dialog->isVisible());

    delete dialog;
    ASSERT_NO_FATAL_FAILURE(activate());
    altLeft();
    EXPECT_EQ(backs, 1) << "Alt+Left did not close the page once the dialog was gone";
}

TEST_F(AppRootNavigation, ALanguageChosenInTheDrawerRedrawsTheWindow) {
    struct Case {
        const char* code;
        const char* title;
    };
    for (const Case& c : {Case{"zh", "Suldane 伤害计算器 & 可视化工具"}, Case{"ja", nullptr},
                          Case{"en", "Suldane Damage Calculator & Visualizer"}}) {
        SCOPED_TRACE(c.code);
        SidePanel* panel = openDrawer();
        ASSERT_NE(panel, nullptr);
        const QString before = root->mainFrame()->titleText();
        panel->languageEntry(QString::fromLatin1(c.code))->click();
        settle();
        if (c.title) {
            EXPECT_EQ(root->mainFrame()->titleText(), QString::fromUtf8(c.title));
        } else {
            EXPECT_NE(root->mainFrame()->titleText(), before);
        }
        // The drawer stays open on its panel.
        EXPECT_TRUE(root->mainFrame()->drawer()->isOpen());
    }
}

TEST_F(AppRootNavigation, LinksOpenTheWidgetPageOrTheImportDialogOverTheHomePage) {
    PlatformOverride ios(Platform::ios);
    auto links = std::make_shared<FakeDeepLinkSource>();
    struct Restore {
        std::shared_ptr<DeepLinkSource> previous;
        ~Restore() { setDeepLinkSource(previous); }
    } restore{setDeepLinkSource(links)};
    root->homePage()->initDeepLinks();

    links->deliver(QStringLiteral("zoradudurer://widget/open"));
    settle();
    EXPECT_NE(qobject_cast<AppWidgetPage*>(root->pages()->top()), nullptr);

    links->deliver(QStringLiteral("harrowworks://app/import?uid=812345678"));
    settle();
    // The widget page is closed and the dialog shows the UID without requesting it yet.
    EXPECT_EQ(root->pages()->top(), root->mainFrame());
    EXPECT_FALSE(root->pages()->canPop());
    auto* dialog = root->findChild<ImportDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->uidField()->text(), QStringLiteral("812345678"));
    dialog->close();
    settle();
}

TEST_F(AppRootNavigation, DrawerScreenshot) {
    const QString path = qEnvironmentVariable("SULDANE_DRAWER_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_DRAWER_SCREENSHOT to save one";
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    variables.emergencynotice = "Server maintenance on Friday";
    variables.historynotice = "Builds shared before the maintenance stay available.";
    SidePanel* panel = openDrawer();
    ASSERT_NE(panel, nullptr);
    settle();
    ASSERT_TRUE(root->grab().save(path, "PNG"));
}

TEST_F(AppRootNavigation, ATapOnTheHomePageEndsTypingInItsTextField) {
    QWidget* frame = root->mainFrame();
    auto* field = new QLineEdit(frame);
    field->setGeometry(10, 10, 120, 30);
    field->show();
    QApplication::setActiveWindow(root.get());
    field->setFocus();
    settle();
    ASSERT_TRUE(field->hasFocus());
    // A spot of the damage panel that takes no focus of its own.
    QWidget* damage = root->mainFrame()->panel(MainFrameSlot::skillDamage);
    ASSERT_NE(damage, nullptr);
    const QPoint spot = damage->mapTo(frame, QPoint(3, 3));
    QWidget* under = frame->childAt(spot);
    ASSERT_NE(under, nullptr);
    ASSERT_EQ(under->focusPolicy(), Qt::NoFocus) << under->metaObject()->className();
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(frame, spot));
    settle();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
}
