// The window's messages as a player meets them: told again in the language the player switches
// to, gone with the page they tell of, and standing where they cover no control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <memory>
#include <string>

#include "app/app_root.h"
#include "app/dialogs/character_card.h"
#include "app/keyboard/focus_ring.h"
#include "app/l10n/localization.h"
#include "app/pages/main_frame.h"
#include "app/pages/panel_dojo_page.h"
#include "app/pages/video_page.h"
#include "app/pages/website_page.h"
#include "app/pages/wiki_page.h"
#include "app/panels/floating_action.h"
#include "app/panels/footer_panel.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/http_client.h"
#include "app/platform/test_doubles.h"
#include "app/startup.h"
#include "app/theme/app_style.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/backdrop_dialog.h"
#include "app/widgets/page_stack.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/save_notice.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/speed_dial.h"
#include "core/components/footer/footer_model.h"
#include "core/state/variables.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::settle;

// The application's window with a clipboard and an HTTP client of the test's own.
class WindowMessages : public ::testing::Test {
  protected:
    shell_test::RestoreLook lookGivenBack_;
    shell_test::GiveBackUnreleasedMode modeGivenBack_;
    void SetUp() override {
        shell_test::ensureCatalogs();
        previousClipboard_ = setClipboard(clip);
        previousHttp_ = setHttpClient(http);
        root = std::make_unique<AppRoot>();
    }
    void TearDown() override {
        root.reset();
        settle();
        setHttpClient(previousHttp_);
        setClipboard(previousClipboard_);
    }

    void showAt(QSize size) {
        root->resize(size);
        root->show();
        settle();
    }
    // A new window of that size, as the program starts with, for a case of its own.
    void freshWindowAt(QSize size) {
        root.reset();
        settle();
        root = std::make_unique<AppRoot>();
        showAt(size);
    }
    SnackBarHost* host() const { return SnackBarHost::of(root.get()); }
    QString shownText() const {
        const SnackBar* bar = host()->current();
        return bar ? bar->text() : QString();
    }
    FooterPanel* footer() const {
        return qobject_cast<FooterPanel*>(root->mainFrame()->panel(MainFrameSlot::footer));
    }
    QPushButton* footerButton(const char* name) const {
        return footer()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static void switchTo(const l10n::Locale& locale) {
        ASSERT_TRUE(l10n::Localization::instance().setLocale(locale));
        settle();
    }

    std::shared_ptr<MemoryClipboard> clip = std::make_shared<MemoryClipboard>();
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    shell_test::ScopedLanguage language{"en_US"};
    std::unique_ptr<AppRoot> root;

  private:
    std::shared_ptr<Clipboard> previousClipboard_;
    std::shared_ptr<HttpClient> previousHttp_;
};

// The part of `widget` the window shows: its box, cut by every box it lies in.
QRect shownPart(const QWidget* widget) {
    const QWidget* window = widget->window();
    QRect part(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* outer = widget->parentWidget(); outer && outer != window;
         outer = outer->parentWidget()) {
        part &= QRect(outer->mapTo(window, QPoint(0, 0)), outer->size());
    }
    return part;
}

// The controls of the window that the shown message lies over, by name or class.
QStringList controlsUnder(const SnackBar* bar) {
    QStringList covered;
    for (const QWidget* widget : bar->window()->findChildren<QWidget*>()) {
        if (!widget->isVisible() || bar->isAncestorOf(widget) || widget == bar) continue;
        const bool control = qobject_cast<const QAbstractButton*>(widget) ||
                             qobject_cast<const QAbstractSlider*>(widget) ||
                             qobject_cast<const QLineEdit*>(widget) ||
                             qobject_cast<const QComboBox*>(widget);
        if (!control) continue;
        if (shownPart(widget).intersects(bar->geometry())) {
            covered << (widget->objectName().isEmpty()
                            ? QString::fromLatin1(widget->metaObject()->className())
                            : widget->objectName());
        }
    }
    return covered;
}

TEST_F(WindowMessages, AMessageIsToldAgainInEachLanguageThePlayerSwitchesTo) {
    showAt({1400, 900});
    clip->content = QStringLiteral("no build record here");
    QTest::mouseClick(footerButton("pasteBuild"), Qt::LeftButton);
    settle();
    const auto pasteError = [] { return l10n::t("Error: ") + l10n::t(footer::kNotARecordText); };
    ASSERT_EQ(shownText(), pasteError());
    // A state of the program stands behind it, told in words of its own.
    save_notice::tell(root.get(), save_notice::Standing::savingFails,
                      [] { return l10n::t("Your changes are not being saved."); });
    for (const l10n::Locale& locale :
         {l10n::Locale{"zh", "CN"}, l10n::Locale{"ja", ""}, l10n::Locale{"en", ""}}) {
        SCOPED_TRACE(locale.language);
        switchTo(locale);
        EXPECT_EQ(shownText(), pasteError());
    }
    switchTo({"zh", "CN"});
    host()->hideCurrent();
    EXPECT_EQ(shownText(), l10n::t("Your changes are not being saved."));
    EXPECT_NE(shownText(), QStringLiteral("Your changes are not being saved."));
    save_notice::end(root.get(), save_notice::Standing::savingFails);
}

TEST_F(WindowMessages, AMessageAboutAPageGoesWhenAnotherPageIsShown) {
    showAt({1400, 900});
    const struct {
        const char* name;
        std::function<QWidget*()> page;
    } pages[] = {
        {"Panel Dojo", [] { return new PanelDojoPage; }},
        {"videos", [] { return new VideoPage; }},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        const shell_test::GiveBackUnreleasedMode modeGivenBack;
        // What the main frame told, in both languages: the page shown after it tells none of it
        // (its own messages it may tell).
        QStringList frameTexts;
        switchTo({"en", ""});
        clip->content = QStringLiteral("no build record here");
        QTest::mouseClick(footerButton("pasteBuild"), Qt::LeftButton);
        settle();
        ASSERT_NE(host()->current(), nullptr);
        frameTexts << shownText();
        switchTo({"zh", "CN"});
        frameTexts << shownText();
        root->pages()->push(p.page());
        settle();
        EXPECT_FALSE(frameTexts.contains(shownText())) << "the paste error of the main frame";
        root->pages()->pop();
        settle();
        EXPECT_EQ(shownText(), frameTexts.last()) << "it stays until dismissed: back with its page";

        // The mode the grid's gesture switched on is told on the grid, not on the page after it.
        host()->hideCurrent();
        root->mainFrame()->onGestureResult(true);
        settle();
        EXPECT_EQ(shownText(), l10n::t("Unreleased Content Mode Activated"));
        frameTexts << shownText() << QStringLiteral("Unreleased Content Mode Activated");
        root->pages()->push(p.page());
        settle();
        EXPECT_FALSE(frameTexts.contains(shownText())) << shownText().toStdString();
        root->pages()->pop();
        settle();
        while (host()->current()) host()->hideCurrent();
    }
    // A state of the program is told on every page.
    save_notice::tell(root.get(), save_notice::Standing::savingFails,
                      [] { return l10n::t("Your changes are not being saved."); });
    root->pages()->push(new PanelDojoPage);
    settle();
    EXPECT_EQ(shownText(), l10n::t("Your changes are not being saved."));
    save_notice::end(root.get(), save_notice::Standing::savingFails);
}

// At any width the message stands below the page: no control of the page lies under it, and the
// page's own end (the footer's buttons, Panel Dojo's pager) still scrolls into view above it.
TEST_F(WindowMessages, AMessageCoversNoControlOfThePage) {
    for (const int width : {1400, 1100, 420}) {
        SCOPED_TRACE(width);
        showAt({width, 900});
        QScrollArea* grid = root->mainFrame()->scrollArea();
        QPushButton* save = footerButton("saveBuild");
        // Save Build along the window's bottom edge, where the player just pressed it.
        grid->verticalScrollBar()->setValue(save->mapTo(grid->widget(), QPoint(0, 0)).y() +
                                            save->height() - grid->viewport()->height());
        settle();
        QTest::mouseClick(save, Qt::LeftButton);
        host()->finishAnimations();
        settle();
        const SnackBar* bar = host()->current();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(controlsUnder(bar), QStringList());
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        settle();
        EXPECT_FALSE(shownPart(save).intersects(bar->geometry()));
        EXPECT_EQ(shownPart(save).size(), save->size()) << "Save Build shows whole";

        auto* dojo = new PanelDojoPage;
        root->pages()->push(dojo);
        settle();
        auto* area = dojo->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        SnackBarContent copied = SnackBarContent::told([] { return QStringLiteral("Copied"); });
        copied.about = dojo;
        host()->showSnackBar(copied);
        host()->finishAnimations();
        settle();
        ASSERT_NE(host()->current(), nullptr);
        EXPECT_EQ(controlsUnder(host()->current()), QStringList());
        root->pages()->pop();
        host()->hideCurrent();
        settle();
        EXPECT_EQ(host()->current(), nullptr);
    }
}

// Where `widget` stands in its window.
QPoint placeOf(const QWidget* widget) {
    return widget->mapTo(widget->window(), QPoint(0, 0));
}

// The control lowest in `area`'s content that the area shows, as the one the player meets last.
QWidget* lowestControl(const QScrollArea* area) {
    QWidget* lowest = nullptr;
    for (QWidget* widget : area->widget()->findChildren<QAbstractButton*>()) {
        if (!widget->isVisible() || shownPart(widget).size() != widget->size()) continue;
        if (!lowest || placeOf(widget).y() > placeOf(lowest).y()) lowest = widget;
    }
    return lowest;
}

// A page scrolled to its end keeps its place when a message comes, and when it goes: the strip
// the message took stays until the player scrolls away from the end, where giving it back moves
// nothing the player sees. On the main frame and on Panel Dojo, wide and narrow.
TEST_F(WindowMessages, AMessagesComingAndGoingMoveNoControl) {
    for (const int width : {1400, 420}) {
        SCOPED_TRACE(width);
        showAt({width, 700});
        auto* dojo = new PanelDojoPage;
        for (const bool onDojo : {false, true}) {
            SCOPED_TRACE(onDojo ? "Panel Dojo" : "main frame");
            if (onDojo) {
                root->pages()->push(dojo);
                settle();
            }
            QScrollArea* area =
                onDojo ? dojo->findChild<QScrollArea*>() : root->mainFrame()->scrollArea();
            ASSERT_NE(area, nullptr);
            QScrollBar* scroll = area->verticalScrollBar();
            scroll->setValue(scroll->maximum());
            settle();
            QWidget* control = lowestControl(area);
            ASSERT_NE(control, nullptr);
            const QPoint before = placeOf(control);

            SnackBarContent copied = SnackBarContent::told([] { return QStringLiteral("Copied"); });
            copied.about = onDojo ? static_cast<QWidget*>(dojo) : root->mainFrame();
            host()->showSnackBar(copied);
            host()->finishAnimations();
            settle();
            ASSERT_NE(host()->current(), nullptr);
            EXPECT_EQ(placeOf(control), before) << "as the message comes";
            host()->hideCurrent();
            settle();
            ASSERT_EQ(host()->current(), nullptr);
            EXPECT_EQ(placeOf(control), before) << "as the message goes";
            EXPECT_GT(host()->room(), 0);

            // Scrolled to the very end the strip still stays; scrolled back from it, it goes.
            scroll->setValue(scroll->maximum());
            settle();
            EXPECT_GT(host()->room(), 0);
            scroll->setValue(scroll->maximum() - 2 * host()->room());
            settle();
            EXPECT_EQ(host()->room(), 0);
        }
        root->pages()->pop();
        settle();
    }
}

// Counts the resizes of one widget.
class ResizeCount : public QObject {
  public:
    explicit ResizeCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// The page is laid out once for the strip the first message takes, and not again for each
// message that comes and goes after it in the same strip.
TEST_F(WindowMessages, MessagesLayThePageOutOnce) {
    showAt({1100, 800});
    ResizeCount resizes(root->centralWidget());
    // The strip waits for the next message longer than the slowest machine takes to send it.
    host()->setRoomGrace(std::chrono::minutes(10));
    for (const char* text : {"Copied", "Saved", "Copied again"}) {
        SCOPED_TRACE(text);
        host()->showSnackBar(SnackBarContent::told([text] { return QString::fromLatin1(text); }));
        host()->finishAnimations();
        settle();
        host()->hideCurrent();
        settle();
    }
    EXPECT_EQ(resizes.count, 1);
}

// At a narrow width the speed dial's button stands over the grid's end, where the footer's
// scale sliders are: a message along the bottom lifts the button above it, and the sliders stay
// clear of it before, while and after the message shows.
TEST_F(WindowMessages, TheSpeedDialCoversNoScaleSliderWhenAMessageLiftsIt) {
    showAt({420, 900});
    QScrollArea* grid = root->mainFrame()->scrollArea();
    QScrollBar* scroll = grid->verticalScrollBar();
    const QWidget* dial = root->mainFrame()->slotWidget(MainFrameSlot::floatingAction);
    ASSERT_TRUE(dial->isVisible());
    const QList<const QWidget*> sliders = {footer()->findChild<QSlider*>("statScale"),
                                           footer()->findChild<QSlider*>("dmgScale")};
    const auto expectClear = [&](const char* when) {
        for (const QWidget* slider : sliders) {
            EXPECT_FALSE(shownPart(slider).intersects(shownPart(dial)))
                << when << ": " << slider->objectName().toStdString();
        }
    };
    scroll->setValue(scroll->maximum());
    settle();
    expectClear("before");
    QTest::mouseClick(footerButton("saveBuild"), Qt::LeftButton);
    host()->finishAnimations();
    settle();
    const SnackBar* bar = host()->current();
    ASSERT_NE(bar, nullptr);
    EXPECT_LE(shownPart(dial).bottom(), bar->geometry().top()) << "the button stands above it";
    expectClear("as the message comes");
    // For a look by eye: the window as the message came.
    if (const QString picture = qEnvironmentVariable("SULDANE_MESSAGE_DIAL_SCREENSHOT");
        !picture.isEmpty()) {
        root->grab().save(picture);
    }
    scroll->setValue(scroll->maximum());
    settle();
    expectClear("scrolled to the end under the message");
    host()->hideCurrent();
    settle();
    expectClear("as the message goes");
}

// A page whose content fits its window as it is shown: nothing to scroll until a message takes
// a strip of the window.
class FittingPage : public QWidget {
  public:
    FittingPage() : area_(new QScrollArea(this)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(area_);
        area_->setFrameShape(QFrame::NoFrame);
        area_->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* lines = new QVBoxLayout(content);
        lines->addStretch(1);
        lines->addWidget(new QPushButton(QStringLiteral("At the end"), content));
        area_->setWidget(content);
    }
    // Holds the content to the height the page shows now.
    void fitContent() { area_->widget()->setMinimumHeight(area_->viewport()->height()); }

  private:
    QScrollArea* area_;
};

// The page on top as the player sees it, once nothing in the window moves any more.
QImage pagePicture(AppRoot& root) {
    EXPECT_TRUE(shell_test::settleLayout(root)) << "the window keeps moving";
    return root.pages()->top()->grab().toImage();
}

// Whether the page on top comes to look as `before` within a generous time.
bool comesBackTo(AppRoot& root, const QImage& before) {
    return waitUntil([&] { return root.pages()->top()->grab().toImage() == before; }, 20000);
}

// The damage card opened from the speed dial and closed again leaves the main frame as it was:
// the message that told of the score on its way leaves no strip over the footer, and the speed
// dial stands where it stood, wide and narrow, closed by Esc or by a click beside the card.
TEST_F(WindowMessages, TheDamageCardLeavesTheFrameAsItWas) {
    // The card stores the score it was given; the tests after this one find the build as it was.
    struct KeepVariables {
        Variables saved = variables;
        ~KeepVariables() { variables = saved; }
    } keep;
    http->setHandler([](const HttpRequest&) -> std::optional<HttpReply> {
        return HttpReply{200,
                         QByteArrayLiteral(R"({"allpt": 123.5, "stat1pt": 20, "stat2pt": 40.5,
                             "stat3pt": 22.4, "stat4pt": 20.6, "stat5pt": 20, "result": "B"})"),
                         {}};
    });
    const struct {
        const char* how;
        std::function<void(CharacterCardDialog*)> close;
        bool byKey;  // the keyboard is in use after it, so the opener's focus is marked
    } closings[] = {
        {"Esc", [](CharacterCardDialog* card) { QTest::keyClick(card, Qt::Key_Escape); }, true},
        {"a click beside it",
         [](CharacterCardDialog* card) {
             // On the app bar's title, which takes no pointer of its own.
             QWidget* cover = card->backdrop();
             ASSERT_NE(cover, nullptr);
             QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(cover->width() / 2, 20));
         },
         false},
    };
    // The program's own style and pixmap cache: under Fusion's cache a slider's marks change
    // colour when the focus mark comes or goes, as after Esc, which no player sees.
    struct ProgramStyle {
        int cacheLimit = QPixmapCache::cacheLimit();
        ProgramStyle() {
            QApplication::setStyle(new AppStyle);
            QPixmapCache::setCacheLimit(kPixmapCacheKilobytes);
        }
        ~ProgramStyle() { QPixmapCache::setCacheLimit(cacheLimit); }
    } programStyle;
    for (const int width : {1400, 420}) {
        for (const auto& closing : closings) {
            SCOPED_TRACE(testing::Message() << width << ", closed by " << closing.how);
            freshWindowAt({width, 900});
            const QImage before = pagePicture(*root);
            auto* action = qobject_cast<FloatingAction*>(
                root->mainFrame()->panel(MainFrameSlot::floatingAction));
            ASSERT_NE(action, nullptr);
            action->dial()->mainButton()->click();
            settle();
            ASSERT_NE(action->dial()->overlay(), nullptr);
            auto* entry = action->dial()->overlay()->findChild<QAbstractButton*>("damageCardEntry");
            ASSERT_NE(entry, nullptr);
            entry->click();
            ASSERT_TRUE(waitUntil(
                [&] { return !root->findChildren<CharacterCardDialog*>().isEmpty(); }, 20000))
                << "no card opened";
            settle();
            QPointer<CharacterCardDialog> card = root->findChildren<CharacterCardDialog*>().first();
            closing.close(card);
            ASSERT_TRUE(waitUntil([&] { return card.isNull() || !card->isVisible(); }));
            settle();
            EXPECT_EQ(host()->current(), nullptr) << shownText().toStdString();
            // After Esc the keyboard is in use and its mark is on the opener, as it should be;
            // the frame is compared once the pointer is back, the mark gone with it.
            QWidget* opener = action->dial()->mainButton();
            ASSERT_TRUE(opener->hasFocus()) << "the focus did not go back to the speed dial";
            if (closing.byKey) {
                ASSERT_TRUE(focus_ring::keyboardBroughtFocus(opener))
                    << "the speed dial, given the focus back by a key, shows no focus mark";
                QTest::mouseClick(root->mainFrame()->appBar(), Qt::LeftButton, {}, QPoint(300, 20));
                settle();
            }
            ASSERT_FALSE(focus_ring::keyboardBroughtFocus(opener))
                << "the speed dial keeps a focus mark with the pointer in use";
            EXPECT_TRUE(pagePicture(*root) == before) << "the frame changed";
        }
    }
}

// A message gone gives back the strip it took: soon after, the page looks as it did before the
// message came (the main frame with its footer and speed dial where they stood), on a page that
// scrolls and on one with nothing to scroll. A page scrolled to its end may keep the strip, so
// that nothing drops under the player's pointer, only until the pointer leaves, a dialog opens or
// the page changes.
TEST_F(WindowMessages, AMessageGoneLeavesThePageAsItWas) {
    enum class Then { nothing, scrollToTheEndMeanwhile, pointerLeaves, dialogOpens, pageChanges };
    const std::function<QWidget*()> mainFrame;
    const std::function<QWidget*()> toolbox = [] { return new WebsitePage; };
    const std::function<QWidget*()> fitting = [] { return new FittingPage; };
    const struct {
        const char* name;
        std::function<QWidget*()> page;  // pushed over the main frame; empty for the main frame
        QSize window;
        bool atTheEnd;
        Then then;
    } cases[] = {
        {"the main frame at its top", mainFrame, {1100, 900}, false, Then::nothing},
        {"the main frame at its end, the pointer leaves",
         mainFrame,
         {1100, 900},
         true,
         Then::pointerLeaves},
        {"the main frame at its end, a dialog opens",
         mainFrame,
         {420, 900},
         true,
         Then::dialogOpens},
        {"the main frame at its end, another page shows",
         mainFrame,
         {1400, 900},
         true,
         Then::pageChanges},
        {"the toolbox, which has nothing to scroll", toolbox, {1400, 900}, false, Then::nothing},
        {"a page that fits, scrolled to the end of the strip meanwhile",
         fitting,
         {1100, 900},
         false,
         Then::scrollToTheEndMeanwhile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWindowAt(c.window);
        if (c.page) {
            root->pages()->push(c.page());
            settle();
        }
        QWidget* page = root->pages()->top();
        if (auto* fits = dynamic_cast<FittingPage*>(page)) fits->fitContent();
        settle();
        // The page's own scroll views, up and down.
        QList<QScrollBar*> scrolls;
        for (QScrollArea* area : page->findChildren<QScrollArea*>()) {
            if (area->isVisible()) scrolls << area->verticalScrollBar();
        }
        const auto scrollsAtAll = [&] {
            return std::any_of(scrolls.begin(), scrolls.end(),
                               [](const QScrollBar* bar) { return bar->maximum() > 0; });
        };
        ASSERT_EQ(scrollsAtAll(), !c.page) << "the main frame scrolls, the other pages do not";
        for (QScrollBar* scroll : scrolls) scroll->setValue(c.atTheEnd ? scroll->maximum() : 0);
        const QImage before = pagePicture(*root);

        SnackBarContent copied = SnackBarContent::told([] { return QStringLiteral("Copied"); });
        copied.about = page;
        host()->showSnackBar(copied);
        host()->finishAnimations();
        settle();
        ASSERT_NE(host()->current(), nullptr);
        if (c.then == Then::scrollToTheEndMeanwhile) {
            for (QScrollBar* scroll : scrolls) scroll->setValue(scroll->maximum());
        }
        host()->hideCurrent();
        settle();
        switch (c.then) {
            case Then::nothing:
            case Then::scrollToTheEndMeanwhile:
                break;
            case Then::pointerLeaves: {
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(root.get(), &leave);
                break;
            }
            case Then::dialogOpens: {
                BackdropDialog dialog(root.get());
                dialog.show();
                settle();
                EXPECT_EQ(host()->room(), 0) << "a strip stays behind the cover";
                dialog.hide();
                break;
            }
            case Then::pageChanges:
                root->pages()->push(new PanelDojoPage);
                settle();
                EXPECT_EQ(host()->room(), 0) << "a strip stays on the next page";
                root->pages()->pop();
                break;
        }
        settle();
        EXPECT_TRUE(comesBackTo(*root, before)) << "the page stays changed";
        EXPECT_EQ(host()->room(), 0);
    }
}

// A message that stays until dismissed stays through a trip to another page: it hides while its
// page is not shown and comes back with it, until the player presses its ×.
TEST_F(WindowMessages, AMessageThatStaysUntilDismissedComesBackWithItsPage) {
    showAt({1400, 900});
    const struct {
        const char* name;
        std::function<void()> tell;
        std::function<QString()> text;
    } tellers[] = {
        {"the footer's paste of the hidden mode's code",
         [this] {
             clip->content = QStringLiteral("qjx");
             QTest::mouseClick(footerButton("pasteBuild"), Qt::LeftButton);
         },
         [] { return l10n::t("Unreleased Content Mode Activated"); }},
        {"the speed dial's paste of no build",
         [this] {
             clip->content = QStringLiteral("no build record here");
             auto* action = qobject_cast<FloatingAction*>(
                 root->mainFrame()->panel(MainFrameSlot::floatingAction));
             ASSERT_NE(action, nullptr);
             action->trigger(quick_actions::QuickAction::pasteBuild);
         },
         [] { return l10n::t("Error: ") + l10n::t(footer::kNotARecordText); }},
        {"the grid's gesture", [this] { root->mainFrame()->onGestureResult(true); },
         [] { return l10n::t("Unreleased Content Mode Activated"); }},
    };
    const struct {
        const char* name;
        std::function<QWidget*()> page;
    } pages[] = {
        {"toolbox", [] { return new WebsitePage; }},
        {"wiki", [] { return new WikiPage; }},
    };
    for (const auto& teller : tellers) {
        SCOPED_TRACE(teller.name);
        const shell_test::GiveBackUnreleasedMode modeGivenBack;
        teller.tell();
        settle();
        ASSERT_EQ(shownText(), teller.text());
        for (const auto& p : pages) {
            SCOPED_TRACE(p.name);
            root->pages()->push(p.page());
            settle();
            EXPECT_NE(shownText(), teller.text()) << "told on the page after the frame";
            root->pages()->pop();
            settle();
            EXPECT_EQ(shownText(), teller.text()) << "gone with the trip";
        }
        // Its × ends it: no trip brings it back.
        ASSERT_NE(host()->current(), nullptr);
        ASSERT_NE(host()->current()->actionButton(), nullptr);
        QTest::mouseClick(host()->current()->actionButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(host()->current(), nullptr);
        root->pages()->push(new WebsitePage);
        settle();
        root->pages()->pop();
        settle();
        EXPECT_EQ(host()->current(), nullptr) << shownText().toStdString();
    }
}

// A message kept while its page is hidden follows the rules of the messages waiting on screen: a
// newer message that stays until dismissed replaces it, and its text told again meanwhile is not
// told twice. A brief message of other words leaves it to come back with its page.
TEST_F(WindowMessages, AMessageKeptForItsHiddenPageFollowsTheRulesOfThoseWaiting) {
    showAt({1400, 900});
    const auto pasteError = [] { return l10n::t("Error: ") + l10n::t(footer::kNotARecordText); };
    const struct {
        const char* name;
        std::function<SnackBarContent()> told;  // on the page shown over the main frame
        bool comesBack;
    } cases[] = {
        {"a brief message of other words",
         [] { return SnackBarContent::told([] { return QStringLiteral("Copied"); }); }, true},
        {"a newer message that stays until dismissed",
         [] { return SnackBarContent::untilDismissed(QStringLiteral("Offline"), Qt::red); }, false},
        {"the same text, briefly", [&] { return SnackBarContent::told(pasteError); }, false},
        {"the same text, until dismissed",
         [&] { return SnackBarContent::untilDismissed(pasteError, Qt::red); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clip->content = QStringLiteral("no build record here");
        QTest::mouseClick(footerButton("pasteBuild"), Qt::LeftButton);
        settle();
        ASSERT_EQ(shownText(), pasteError());
        root->pages()->push(new WebsitePage);
        settle();
        ASSERT_EQ(host()->current(), nullptr) << shownText().toStdString();
        host()->showSnackBar(c.told());
        settle();
        ASSERT_NE(host()->current(), nullptr);
        host()->hideCurrent();
        settle();
        EXPECT_EQ(host()->current(), nullptr) << shownText().toStdString();
        root->pages()->pop();
        settle();
        EXPECT_EQ(shownText(), c.comesBack ? pasteError() : QString());
        while (host()->current()) host()->hideCurrent();
        settle();
    }
}

// Whether a press at the middle of `button` reaches it, and not a message lying over it.
bool takesAPress(QWidget* button) {
    QWidget* window = button->window();
    const QWidget* under = window->childAt(button->mapTo(window, button->rect().center()));
    return under == button || (under && button->isAncestorOf(under));
}

// However tall a message is (one line, two, three, a long path at a narrow width), the footer
// stays whole above it while it shows, its buttons clear of it and taking presses, wherever the
// page was scrolled when it came; the page scrolls to its end above the message.
TEST_F(WindowMessages, TheFooterStandsWholeAboveAMessageOfAnyHeight) {
    const QString path = QStringLiteral(
        "/home/player/.local/share/Suldane Damage Calculator & Visualizer/preferences.json");
    const QString lockFailure = QStringLiteral("Your changes are not being saved.\n") + path +
                                QStringLiteral(" could not be written because its lock file ") +
                                path + QStringLiteral(".lock is dated ahead of the clock.");
    const struct {
        const char* name;
        QSize window;
        QString text;
        int lines;  // at least
    } cases[] = {
        {"one line", {1400, 960}, QStringLiteral("Saved"), 1},
        {"two lines", {1400, 960}, QStringLiteral("Error: The build could not be saved\nWhy"), 2},
        {"three lines",
         {1400, 960},
         QStringLiteral("Error: The build could not be saved\nOne reason\nAnother reason"),
         3},
        {"the lock file's failure", {1400, 960}, QStringLiteral("Error: ") + lockFailure, 3},
        {"a long path, narrow", {420, 900}, QStringLiteral("Error: ") + lockFailure, 3},
    };
    const char* const buttons[] = {"shareBuild", "importFromUid", "pasteBuild", "saveBuild"};
    enum class Scroll { top, footerAtTheBottomEdge, end };
    for (const auto& c : cases) {
        for (const Scroll scrolled : {Scroll::top, Scroll::footerAtTheBottomEdge, Scroll::end}) {
            SCOPED_TRACE(testing::Message() << c.name << ", scrolled " << int(scrolled));
            freshWindowAt(c.window);
            QScrollArea* grid = root->mainFrame()->scrollArea();
            QScrollBar* scroll = grid->verticalScrollBar();
            QPushButton* save = footerButton("saveBuild");
            switch (scrolled) {
                case Scroll::top:
                    scroll->setValue(0);
                    break;
                case Scroll::footerAtTheBottomEdge:
                    scroll->setValue(save->mapTo(grid->widget(), QPoint(0, 0)).y() +
                                     save->height() - grid->viewport()->height());
                    break;
                case Scroll::end:
                    scroll->setValue(scroll->maximum());
                    break;
            }
            settle();
            SnackBarContent failed = SnackBarContent::untilDismissed(c.text, Qt::red);
            failed.about = footer();
            host()->showSnackBar(failed);
            host()->finishAnimations();
            settle();
            const SnackBar* bar = host()->current();
            ASSERT_NE(bar, nullptr);
            const QLabel* words = bar->findChild<QLabel*>();
            ASSERT_NE(words, nullptr);
            ASSERT_GE(words->heightForWidth(words->width()),
                      c.lines * words->fontMetrics().lineSpacing())
                << "the words take fewer lines than the case is meant to show";
            EXPECT_GE(bar->height(), bar->heightForWidth(bar->width())) << "its words are cut";
            EXPECT_EQ(controlsUnder(bar), QStringList());
            // Where the footer is, the player scrolls to it: there it stands whole.
            scroll->setValue(scroll->maximum());
            settle();
            for (const char* name : buttons) {
                QPushButton* button = footerButton(name);
                ASSERT_NE(button, nullptr) << name;
                EXPECT_EQ(shownPart(button).size(), button->size()) << name << " shows cut";
                EXPECT_FALSE(shownPart(button).intersects(bar->geometry())) << name;
                EXPECT_TRUE(takesAPress(button)) << name;
            }
            host()->hideCurrent();
            settle();
        }
    }
}

}  // namespace
