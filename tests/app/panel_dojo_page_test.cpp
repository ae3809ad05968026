// Panel Dojo against the local services server: the two lists page by page, their failures and
// late replies, the cards and their actions, and the saved builds with their deletion.
#include "app/pages/panel_dojo_page.h"
#include "app/panels/footer_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/keyboard/in_view.h"
#include "app/keyboard/tab_loop.h"
#include "app/pages/build_card.h"
#include "app/platform/app_settings.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/network_http_client.h"
#include "app/platform/test_doubles.h"
#include "app/widgets/drag_scrolling.h"
#include "app/widgets/image_component.h"
#include "app/widgets/list_state.h"
#include "app/widgets/pager.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/wheel_guard.h"
#include "core/game/constant_tables.h"
#include "devserver.h"
#include "keyboard_test_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using community::BuildList;
using devserver::Failure;
using devserver::Route;
using nlohmann::json;

const std::filesystem::path kFixtures =
    std::filesystem::path(SULDANE_SOURCE_DIR) / "tests/fixtures/server";

std::string fixtureText(const char* name) {
    std::ifstream in(kFixtures / "records" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One record of a reply's "data" around `record`, with attribute changes.
json replyItem(json id, const json& record, json attributes = json::object()) {
    json item = {{"id", id},
                 {"attributes",
                  {{"character", record.value("character", "10000037")},
                   {"buildinfo", record.dump()},
                   {"official", false},
                   {"CNtitle", "title"},
                   {"CNinfo", "info"}}}};
    for (const auto& [key, value] : attributes.items()) item["attributes"][key] = value;
    return item;
}

std::string replyBody(const json& data, int pageCount = 1) {
    return json{{"data", data}, {"meta", {{"pagination", {{"pageCount", pageCount}}}}}}.dump();
}

QString text(const QWidget* parent, const char* name) {
    const auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

QString picture(const QWidget* parent, const char* name) {
    const auto* image = parent->findChild<CoverImage*>(QString::fromLatin1(name));
    return image ? image->source().path : QStringLiteral("<none>");
}

QStringList numbers(const QList<BuildCard*>& cards) {
    QStringList list;
    for (const BuildCard* card : cards) list << text(card, "number");
    return list;
}

// The card `widget` stands in, or null.
const BuildCard* cardOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* card = qobject_cast<const BuildCard*>(widget)) return card;
    }
    return nullptr;
}

struct PanelDojo : ::testing::Test {
    shell_test::ScopedLanguage language{"en_US"};
    devserver::DevServer server{[] {
        devserver::Config config;
        config.dataDir = kFixtures;
        return config;
    }()};
    std::shared_ptr<MemoryClipboard> clip = std::make_shared<MemoryClipboard>();
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<Clipboard> previousClipboard;
    std::shared_ptr<UrlOpener> previousOpener;
    std::shared_ptr<HttpClient> previousHttp;
    std::optional<AppSettings> previousSettings;
    LogCapture log;
    std::unique_ptr<PanelDojoPage> page;

    MemoryPreferences& store() { return *language.prefs.store; }

    void SetUp() override {
        shell_test::ensureCatalogs();
        server.start();
        AppSettings settings;
        settings.contentServer = QString::fromStdString(server.baseUrl());
        settings.website = QStringLiteral("https://suldane.example");
        previousSettings = setAppSettings(settings);
        useClient(std::make_shared<NetworkHttpClient>(HttpLimits{1500, 1 << 20}));
        previousClipboard = setClipboard(clip);
        previousOpener = setUrlOpener(opener);
    }
    void TearDown() override {
        page.reset();
        setUrlOpener(previousOpener);
        setClipboard(previousClipboard);
        setHttpClient(previousHttp);
        setAppSettings(previousSettings);
        server.stop();
    }
    void useClient(std::shared_ptr<HttpClient> client) {
        auto previous = setHttpClient(std::move(client));
        if (!previousHttp) previousHttp = previous;
    }

    // Builds the page; with `shown`, also shows it and lets its events run.
    void open(bool shown = true) {
        page = std::make_unique<PanelDojoPage>();
        page->resize(1100, 900);
        if (!shown) return;
        page->show();
        shell_test::settle();
    }
    void clearSnackBars() {
        while (SnackBarHost::of(page.get())->current()) SnackBarHost::of(page.get())->hideCurrent();
    }
    // Waits until neither list is loading.
    bool loaded() {
        return waitUntil([&] {
            return page->list(BuildList::verified)->face() != ListState::Face::loading &&
                   page->list(BuildList::everybody)->face() != ListState::Face::loading;
        });
    }
    // Opens the page `width` wide, its lists loaded and its window active: only the active window
    // moves the focus, and with it the view, when a button goes.
    void openActive(int width) {
        open();
        page->resize(width, 900);
        ASSERT_TRUE(loaded());
        page->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return page->isActiveWindow(); }));
        shell_test::settle();
    }
    std::vector<devserver::RecordedRequest> listRequests() const {
        return server.requests(Route::BuildList);
    }
    QString snackText() const {
        SnackBar* bar = SnackBarHost::of(page.get())->current();
        return bar ? bar->text() : QString();
    }
    void saveItems(const QStringList& items) { store().setStringList("items", items); }
};

}  // namespace

TEST_F(PanelDojo, OpensOnPageOneOfBothListsNewestFirst) {
    open(false);  // no reply can have come yet
    for (BuildList list : {BuildList::verified, BuildList::everybody}) {
        EXPECT_EQ(page->pager(list)->pageLabel()->text(), "1/1");
        EXPECT_FALSE(page->pager(list)->previousButton()->isEnabled());
        EXPECT_FALSE(page->pager(list)->nextButton()->isEnabled());
    }
    page->show();
    ASSERT_TRUE(loaded());

    // Both go out at once, so they may arrive in either order.
    auto requests = listRequests();
    ASSERT_EQ(requests.size(), 2u);
    if (!requests[0].param("filters[verified][$eq]")) std::swap(requests[0], requests[1]);
    using Params = std::vector<std::pair<std::string, std::string>>;
    const Params common = {{"populate", "*"}, {"sort[0]", "updatedAt:desc"}};
    EXPECT_EQ(requests[0].params, (Params{common[0],
                                          common[1],
                                          {"filters[verified][$eq]", "true"},
                                          {"pagination[page]", "1"},
                                          {"pagination[pageSize]", "24"}}));
    EXPECT_EQ(
        requests[1].params,
        (Params{common[0], common[1], {"pagination[page]", "1"}, {"pagination[pageSize]", "24"}}));

    EXPECT_EQ(numbers(page->cards(BuildList::verified)), QStringList({"#8", "#12", "#22", "#3"}));
    const auto everybody = page->cards(BuildList::everybody);
    ASSERT_EQ(everybody.size(), 24);
    EXPECT_EQ(text(everybody[0], "number"), "#8");
    EXPECT_EQ(text(everybody[1], "number"), "#14");
    EXPECT_EQ(page->pager(BuildList::everybody)->pageLabel()->text(), "1/2");
    EXPECT_TRUE(page->pager(BuildList::everybody)->nextButton()->isEnabled());
    EXPECT_EQ(page->pager(BuildList::verified)->pageLabel()->text(), "1/1");

    // The filter offers every character of the table by name, "diy" as the custom character.
    ASSERT_EQ(page->filter()->count(), 31);
    EXPECT_EQ(page->filter()->itemText(0), "ALL");
    EXPECT_EQ(page->filter()->itemText(1), "Ganyu");
    EXPECT_EQ(page->filter()->itemText(30), "Custom Character");
    EXPECT_EQ(page->filter()->itemData(30).toString(), "diy");
}

TEST_F(PanelDojo, APagerMoveFetchesItsListOnlyAndAFilterGoesBackToPageOne) {
    open();
    ASSERT_TRUE(loaded());
    const auto verifiedCards = page->cards(BuildList::verified);
    server.clearRequests();

    page->pager(BuildList::everybody)->nextButton()->click();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(listRequests().size(), 1u);
    EXPECT_EQ(listRequests()[0].param("pagination[page]"), "2");
    EXPECT_FALSE(listRequests()[0].param("filters[verified][$eq]"));
    EXPECT_EQ(page->cards(BuildList::verified), verifiedCards);
    EXPECT_EQ(numbers(page->cards(BuildList::everybody)), QStringList({"#9", "#3"}));
    EXPECT_EQ(page->pager(BuildList::everybody)->pageLabel()->text(), "2/2");
    EXPECT_FALSE(page->pager(BuildList::everybody)->nextButton()->isEnabled());
    server.clearRequests();

    page->selectCharacter("diy");
    EXPECT_EQ(page->pager(BuildList::everybody)->pageLabel()->text(), "1/2");
    ASSERT_TRUE(loaded());
    const auto requests = listRequests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.param("filters[character][$eq]"), "diy");
        EXPECT_EQ(request.param("pagination[page]"), "1");
    }
    EXPECT_EQ(page->pager(BuildList::everybody)->pageLabel()->text(), "1/1");
    EXPECT_FALSE(page->pager(BuildList::everybody)->nextButton()->isEnabled());
    EXPECT_EQ(numbers(page->cards(BuildList::everybody)), QStringList({"#17", "#5", "#23", "#11"}));
    EXPECT_TRUE(page->cards(BuildList::verified).isEmpty());
    EXPECT_EQ(page->list(BuildList::verified)->face(), ListState::Face::content);
}

TEST_F(PanelDojo, ThePagerStaysInViewWhenItsPageChanges) {
    open();
    ASSERT_TRUE(loaded());
    page->resize(420, 500);
    page->activateWindow();
    // Only the active window moves the focus, and with it the view, when a button turns off.
    ASSERT_TRUE(waitUntil([&] { return page->isActiveWindow(); }));
    shell_test::settle();
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("panelDojoScroll"));
    ASSERT_NE(scroll, nullptr);
    Pager* pager = page->pager(BuildList::everybody);
    scroll->ensureWidgetVisible(pager);
    shell_test::settle();
    const auto pagerInView = [&] {
        const QRect shown(pager->mapTo(scroll->viewport(), QPoint(0, 0)), pager->size());
        return scroll->viewport()->rect().contains(shown);
    };
    ASSERT_TRUE(pagerInView());

    // Forward to the last page, where the pressed button turns off, and back to the first; a
    // click puts the focus on the button it presses.
    for (QPushButton* button : {pager->nextButton(), pager->previousButton()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const int before = scroll->verticalScrollBar()->value();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(loaded());
        shell_test::settle();
        EXPECT_TRUE(pagerInView());
        EXPECT_EQ(scroll->verticalScrollBar()->value(), before);
        EXPECT_TRUE(pager->isAncestorOf(QApplication::focusWidget()))
            << "the keyboard stays on the pager";
    }
}

TEST_F(PanelDojo, APageTallerThanTheWindowShowsAVerticalBarThatMovesIt) {
    saveItems({QString::fromStdString(fixtureText("default.json"))});
    open();
    ASSERT_TRUE(loaded());
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("panelDojoScroll"));
    ASSERT_NE(scroll, nullptr);
    QWidget* content = page->findChild<QWidget*>(QStringLiteral("panelDojoContent"));
    ASSERT_NE(content, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    for (const int width : {420, 1100, 1280, 1400}) {
        // Short of the whole page, and with room for all of it.
        page->resize(width, 900);
        shell_test::settle();
        const int full = content->heightForWidth(scroll->width()) > 0
                             ? content->heightForWidth(scroll->width())
                             : content->sizeHint().height();
        for (const int height : {700, 900, full + 200}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            page->resize(width, height);
            shell_test::settle();
            const bool taller = full > scroll->height();
            if (height < full - 200) {
                ASSERT_TRUE(taller) << "the content is " << full << " high";
            }
            if (height > full) {
                ASSERT_FALSE(taller) << "the content is " << full << " high";
            }
            EXPECT_EQ(bar->isVisible(), taller);
            if (!taller) continue;
            // Inside the window, beside the content rather than over it.
            const QRect shown(bar->mapTo(page.get(), QPoint(0, 0)), bar->size());
            EXPECT_TRUE(page->rect().contains(shown));
            EXPECT_GT(bar->width(), 0);
            EXPECT_LE(content->width(), bar->mapTo(scroll, QPoint(0, 0)).x());
            // The bar moves the page: at its end, the last pager is in view.
            bar->setValue(bar->maximum());
            shell_test::settle();
            Pager* last = page->pager(BuildList::everybody);
            const QRect pager(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(pager));
            bar->setValue(0);
        }
    }
}

TEST_F(PanelDojo, RetryAndDeletePanelLeaveTheViewWhereItWas) {
    const QStringList items = {QString::fromStdString(fixtureText("default.json")),
                               QString::fromStdString(fixtureText("hutao-witch.json")),
                               QString::fromStdString(fixtureText("raiden-emblem.json"))};
    for (const int width : {1100, 1280}) {
        SCOPED_TRACE(width);
        saveItems(items);
        server.setFailure(Route::BuildList, Failure::withStatus(503));
        ASSERT_NO_FATAL_FAILURE(openActive(width));
        server.clearFailures();
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("panelDojoScroll"));
        ASSERT_NE(scroll, nullptr);
        QScrollBar* bar = scroll->verticalScrollBar();
        // Each press as a player makes it: the button in view, the pointer on it.
        const auto pressInView = [&](QAbstractButton* button) {
            scroll->ensureWidgetVisible(button);
            shell_test::settle();
            const int before = bar->value();
            QTest::mouseClick(button, Qt::LeftButton);
            return before;
        };
        for (BuildList list : {BuildList::verified, BuildList::everybody}) {
            SCOPED_TRACE(list == BuildList::verified ? "verified" : "everybody");
            ListState* state = page->list(list);
            ASSERT_EQ(state->face(), ListState::Face::failed);
            const int before = pressInView(state->retryButton());
            ASSERT_TRUE(waitUntil([&] { return state->face() == ListState::Face::content; }));
            shell_test::settle();
            EXPECT_EQ(bar->value(), before);
            EXPECT_EQ(qobject_cast<QScrollBar*>(QApplication::focusWidget()), nullptr);
        }
        ASSERT_EQ(page->savedCards().size(), 3);
        const int before = pressInView(page->savedCards()[1]->deleteButton());
        ASSERT_TRUE(waitUntil([&] { return page->savedCards().size() == 2; }));
        shell_test::settle();
        EXPECT_EQ(bar->value(), before);
        EXPECT_EQ(qobject_cast<QScrollBar*>(QApplication::focusWidget()), nullptr)
            << "the focus is on a scroll bar";
        page.reset();
    }
}

// Every pair of an element of `a` with one of `b`, `a`'s order first.
template <class A, std::size_t N, class B, std::size_t M>
std::vector<std::pair<A, B>> cartesian(const A (&a)[N], const B (&b)[M]) {
    std::vector<std::pair<A, B>> pairs;
    for (const A& x : a) {
        for (const B& y : b) pairs.emplace_back(x, y);
    }
    return pairs;
}

// A player clearing saved builds one after another finds the list where it was after each
// delete: the page keeps its place, and the card after the deleted one takes its place in the
// row. Wide and narrow, the first, a middle and the last card, with both lists loaded, pressed
// with the mouse and with Space, the page where the button was brought into view or scrolled a
// little into the saved section (which holds the focus meanwhile, and is no place to show).
TEST_F(PanelDojo, DeletingASavedBuildLeavesThePageWhereItWas) {
    const QStringList items = {QString::fromStdString(fixtureText("default.json")),
                               QString::fromStdString(fixtureText("hutao-witch.json")),
                               QString::fromStdString(fixtureText("raiden-emblem.json")),
                               QString::fromStdString(fixtureText("nahida-deepwood.json"))};
    const struct {
        const char* name;
        int card;  // left to right among the cards made; -1 for the last saved one
    } deletes[] = {{"the first card", 0}, {"a middle card", 1}, {"the last card", -1}};
    struct Way {
        const char* name;
        bool bySpace;
        int intoSection;  // how far the page's top lies into the saved section, 0 for as it was
    };
    const Way ways[] = {{"clicked", false, 0},
                        {"Space", true, 0},
                        {"clicked 30 px into the section", false, 30},
                        {"Space 30 px into the section", true, 30}};
    for (const int width : {1400, 420}) {
        for (const auto& [d, way] : cartesian(deletes, ways)) {
            SCOPED_TRACE(testing::Message() << width << ", " << d.name << ", " << way.name);
            saveItems(items);
            ASSERT_NO_FATAL_FAILURE(openActive(width));
            auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("panelDojoScroll"));
            ASSERT_NE(scroll, nullptr);
            auto* strip =
                page->savedSection()->findChild<QScrollArea*>(QStringLiteral("cardStrip"));
            ASSERT_NE(strip, nullptr);
            if (d.card < 0) {
                strip->horizontalScrollBar()->setValue(strip->horizontalScrollBar()->maximum());
                shell_test::settle();
            }
            const QList<BuildCard*> cards = page->savedCards();
            ASSERT_GE(cards.size(), 2);
            BuildCard* card = d.card < 0 ? cards.last() : cards[d.card];
            const QString next = card == cards.last()
                                     ? QString()
                                     : picture(cards[cards.indexOf(card) + 1], "splash");
            // As a player presses it: the button in view, the pointer or the keyboard on it.
            in_view::scrollIntoView(card->deleteButton());
            if (way.bySpace) card->deleteButton()->setFocus(Qt::TabFocusReason);
            shell_test::settle();
            if (way.intoSection > 0) {
                const int top = page->savedSection()->mapTo(scroll->widget(), QPoint(0, 0)).y();
                scroll->verticalScrollBar()->setValue(top + way.intoSection);
                shell_test::settle();
            }
            const int before = scroll->verticalScrollBar()->value();
            const QPoint place = card->mapTo(page.get(), QPoint(0, 0));
            if (way.bySpace) {
                QTest::keyClick(card->deleteButton(), Qt::Key_Space);
            } else {
                QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
            }
            ASSERT_TRUE(waitUntil([&] {
                return store().getStringList("items").value_or(QStringList()).size() == 3 &&
                       !page->savedCards().isEmpty();
            }));
            shell_test::settle();
            EXPECT_EQ(scroll->verticalScrollBar()->value(), before) << "the page moved";
            if (!next.isEmpty()) {
                const QList<BuildCard*> left = page->savedCards();
                const auto moved = std::find_if(left.begin(), left.end(), [&](BuildCard* c) {
                    return picture(c, "splash") == next;
                });
                ASSERT_NE(moved, left.end()) << "the next card is not made";
                EXPECT_EQ((*moved)->mapTo(page.get(), QPoint(0, 0)), place)
                    << "the next card takes the deleted card's place";
            }
            page.reset();
        }
    }
}

namespace {

// A widget as a test names it: its card's number and its own name, or its kind and name.
QString describe(const QWidget* widget) {
    const BuildCard* card = cardOf(widget);
    if (card == nullptr) return QString::fromStdString(shell_test::nameOf(widget));
    return text(card, "number") + QLatin1Char(' ') + widget->objectName();
}

// From its making until its end, every focus a widget of the program takes and every place the
// focus ring shows in, in order: what a player sees between a key press and the settled page.
class FocusWatch : public QObject {
  public:
    FocusWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~FocusWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    // The widgets that took the focus, named as they were then.
    QStringList focused;
    // Each place the ring showed in, and the focus it showed around at the time ("nothing" when
    // the ring stood elsewhere).
    QList<std::pair<QRect, QString>> rings;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
            !static_cast<QWidget*>(watched)->isWindow()) {
            focused << describe(static_cast<QWidget*>(watched));
        }
        // Looked at with every event, so that no ring shown between two of them goes unseen.
        const QWidget* ring = focus_ring::shownRing();
        const QRect place = ring ? ring->geometry() : QRect();
        if (ring && (rings.isEmpty() || rings.last().first != place)) {
            QWidget* focus = QApplication::focusWidget();
            rings.append(
                {place, describe(focus && shell_test::ringAround(focus) ? focus : nullptr)});
        }
        return false;
    }
};

}  // namespace

// Delete Panel pressed by the keyboard hands the focus straight to Delete Panel of the card now
// beside (the one that took the deleted card's place, or the one before when the last went),
// marked, with no ring anywhere else on the way, and Tab goes on from there; wide and narrow,
// among more saved builds than a view shows, the row where the card was, also in a list longer
// than one turn reads.
TEST_F(PanelDojo, DeleteByKeyboardHandsTheFocusStraightToTheCardBeside) {
    const struct {
        const char* name;
        int saved;
        int deleted;  // the deleted card's number
    } cases[] = {
        {"the first card", 11, 10},
        {"a middle card", 11, 5},
        {"the last card", 11, 0},
        {"a card far along a long list", 40, 3},
    };
    for (const int width : {420, 1100, 1400}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << width << ", " << c.name);
            saveItems(QStringList(c.saved, QString::fromStdString(fixtureText("default.json"))));
            ASSERT_NO_FATAL_FAILURE(openActive(width));
            auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("panelDojoScroll"));
            auto* strip =
                page->savedSection()->findChild<QScrollArea*>(QStringLiteral("cardStrip"));
            ASSERT_NE(scroll, nullptr);
            ASSERT_NE(strip, nullptr);
            QScrollBar* row = strip->horizontalScrollBar();
            const int slot = c.saved - 1 - c.deleted;
            // Read a few at a time, the row grows to its whole length.
            ASSERT_TRUE(waitUntil([&] {
                return row->maximum() + strip->viewport()->width() == c.saved * BuildCard::kWidth;
            }));
            // The card in view, as the wheel brings it, and the keyboard on its Delete Panel.
            scroll->ensureWidgetVisible(strip, 0, 0);
            shell_test::settle();
            const int left = std::min(row->maximum(), slot * BuildCard::kWidth);
            while (row->value() < left) {
                const int before = row->value();
                shell_test::turnWheelAt(strip->viewport(), strip->viewport()->rect().center(),
                                        QPoint(-480, 0));
                ASSERT_GT(row->value(), before) << "the wheel does not move the row";
            }
            const QList<BuildCard*> cards = page->savedCards();
            const auto card = std::find_if(cards.begin(), cards.end(), [&](BuildCard* made) {
                return text(made, "number") == QStringLiteral("#%1").arg(c.deleted);
            });
            ASSERT_NE(card, cards.end());
            QPushButton* pressed = (*card)->deleteButton();
            const QString pressedName = describe(pressed);
            pressed->setFocus(Qt::TabFocusReason);
            shell_test::settle();
            ASSERT_TRUE(shell_test::ringAround(pressed));
            const int pageAt = scroll->verticalScrollBar()->value();

            std::optional<FocusWatch> watch(std::in_place);
            QTest::keyClick(pressed, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] {
                return store().getStringList("items").value_or(QStringList()).size() == c.saved - 1;
            }));
            shell_test::settle();
            const QStringList focused = watch->focused;
            const auto rings = watch->rings;
            watch.reset();

            // The card beside: the next one, which keeps its number, or for the last card the one
            // before, which takes the deleted number.
            const QString beside = QStringLiteral("#%1").arg(std::max(c.deleted - 1, 0));
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(cardOf(focus), nullptr) << describe(focus).toStdString();
            EXPECT_EQ(text(cardOf(focus), "number"), beside);
            EXPECT_EQ(focus->objectName(), "deletePanel");
            EXPECT_TRUE(shell_test::ringAround(focus)) << "the focus is not marked";
            EXPECT_EQ(scroll->verticalScrollBar()->value(), pageAt) << "the page moved";
            EXPECT_EQ(focused, QStringList{describe(focus)}) << "the focus went by others";
            for (const auto& [place, around] : rings) {
                EXPECT_TRUE(around == pressedName || around == describe(focus))
                    << "a ring showed at " << place.x() << "," << place.y() << " " << place.width()
                    << "x" << place.height() << " around " << around.toStdString();
            }

            // One Tab on: the next card's Copy Panel, or after the last card everybody's builds.
            QTest::keyClick(focus, Qt::Key_Tab);
            shell_test::settle();
            QWidget* next = QApplication::focusWidget();
            if (c.deleted > 1) {
                ASSERT_NE(cardOf(next), nullptr) << describe(next).toStdString();
                EXPECT_EQ(text(cardOf(next), "number"), QStringLiteral("#%1").arg(c.deleted - 2));
                EXPECT_EQ(next->objectName(), "copyPanel");
            } else {
                EXPECT_TRUE(page->list(BuildList::everybody)->isAncestorOf(next))
                    << describe(next).toStdString();
            }
            page.reset();
        }
    }
}

// Delete Panel pressed on the last saved build the section shows (the only one saved, or the
// only one under the filter) leaves nothing in its place: the section may show nothing at all.
// Pressed by the keyboard, it hands the focus to a stop beside the section, the one Tab reached
// after the card or the one before it, shown and marked, with no ring around nothing on the way
// (a ring of no height is a line across the page), and Tab goes on from there as it went before;
// clicked, no ring shows and the page stays where it was. Narrow, wide and between.
TEST_F(PanelDojo, DeletingTheLastSavedBuildShownHandsTheFocusToAStopBesideTheSection) {
    const QString ganyu = QString::fromStdString(fixtureText("default.json"));
    const QString hutao = QString::fromStdString(fixtureText("hutao-witch.json"));
    const struct {
        const char* name;
        QStringList saved;
        const char* character;  // the filter's choice, or null for all
    } cases[] = {
        {"the only saved build", {ganyu}, nullptr},
        {"the only one under the filter", {ganyu, hutao}, "10000046"},
    };
    constexpr int kReach = focus_ring::kWidth + focus_ring::kLining;
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(page->windowHandle(), key);
        shell_test::settle();
    };
    for (const int width : {420, 1100, 1400}) {
        for (const auto& c : cases) {
            for (const bool byKeyboard : {true, false}) {
                SCOPED_TRACE(testing::Message() << width << ", " << c.name << ", "
                                                << (byKeyboard ? "Space" : "clicked"));
                saveItems(c.saved);
                ASSERT_NO_FATAL_FAILURE(openActive(width));
                if (c.character) page->selectCharacter(QString::fromLatin1(c.character));
                // The filter loads both lists again.
                ASSERT_TRUE(loaded());
                shell_test::settle();
                ASSERT_EQ(page->savedCards().size(), 1);
                QPushButton* pressed = page->savedCards().first()->deleteButton();
                auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("panelDojoScroll"));
                ASSERT_NE(scroll, nullptr);

                // The page's Tab round as a player walks it from the filter, and the stops on
                // either side of the card's.
                page->filter()->setFocus(Qt::TabFocusReason);
                shell_test::settle();
                const QList<QWidget*> round = shell_test::tabRound();
                QList<QWidget*> left;
                qsizetype firstOfCard = -1;
                qsizetype lastOfCard = -1;
                for (qsizetype at = 0; at < round.size(); ++at) {
                    if (!page->savedSection()->isAncestorOf(round[at])) {
                        left << round[at];
                    } else {
                        if (firstOfCard < 0) firstOfCard = at;
                        lastOfCard = at;
                    }
                }
                ASSERT_GT(firstOfCard, 0);
                ASSERT_LT(lastOfCard, round.size() - 1);
                const QWidget* before = round[firstOfCard - 1];
                const QWidget* after = round[lastOfCard + 1];

                // Tab to Delete Panel and press it, the keys coming to the window; or click it,
                // brought into view.
                page->filter()->setFocus(Qt::TabFocusReason);
                shell_test::settle();
                if (byKeyboard) {
                    for (qsizetype i = 0; i < round.size() && !pressed->hasFocus(); ++i) {
                        press(Qt::Key_Tab);
                    }
                    ASSERT_TRUE(pressed->hasFocus());
                } else {
                    scroll->ensureWidgetVisible(pressed);
                    shell_test::settle();
                }
                const int pageAt = scroll->verticalScrollBar()->value();
                std::optional<FocusWatch> watch(std::in_place);
                if (byKeyboard) {
                    press(Qt::Key_Space);
                } else {
                    QTest::mouseClick(pressed, Qt::LeftButton);
                }
                ASSERT_TRUE(waitUntil([&] {
                    return store().getStringList("items").value_or(QStringList()).size() ==
                           c.saved.size() - 1;
                }));
                shell_test::settle();
                const auto rings = watch->rings;
                watch.reset();
                ASSERT_TRUE(page->savedCards().isEmpty());

                if (!byKeyboard) {
                    EXPECT_TRUE(rings.isEmpty()) << "a ring showed after a click";
                    EXPECT_EQ(scroll->verticalScrollBar()->value(), pageAt) << "the page moved";
                    page.reset();
                    continue;
                }
                QWidget* focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_TRUE(focus == before || focus == after)
                    << describe(focus).toStdString() << " has the focus, neither "
                    << describe(before).toStdString() << " nor " << describe(after).toStdString();
                EXPECT_TRUE(focus->isVisible() && focus->width() > 0 && focus->height() > 0)
                    << describe(focus).toStdString() << " shows nothing";
                EXPECT_TRUE(waitUntil([&] { return shell_test::ringAround(focus); }))
                    << "the focus is not marked";
                for (const auto& [place, around] : rings) {
                    EXPECT_TRUE(place.width() > 2 * kReach && place.height() > 2 * kReach)
                        << "a ring " << place.width() << "x" << place.height() << " at "
                        << place.x() << "," << place.y() << " around " << around.toStdString();
                }

                // Tab goes on along the round as it went, the card gone from it.
                if (left.contains(focus)) {
                    const QWidget* next = left[(left.indexOf(focus) + 1) % left.size()];
                    press(Qt::Key_Tab);
                    EXPECT_EQ(QApplication::focusWidget(), next)
                        << describe(QApplication::focusWidget()).toStdString()
                        << " has the focus, not " << describe(next).toStdString();
                }
                page.reset();
            }
        }
    }
}

TEST_F(PanelDojo, CardsShowTheirBuildAndSkipOnlyWhatTheyCannotRead) {
    const json ganyu = json::parse(fixtureText("default.json"));
    json custom = json::parse(fixtureText("custom-sword.json"));
    custom["artifactAselect"] = "";
    const json data = json::array({
        replyItem(42, ganyu, {{"character", "ganyu"}, {"CNtitle", nullptr}, {"CNinfo", nullptr}}),
        replyItem(43, ganyu, {{"official", nullptr}}),
        replyItem("custom", custom, {{"official", true}}),
        replyItem(44, ganyu, {{"character", "10000005"}}),  // no card for this character
    });
    server.setFailure(Route::BuildList, Failure::reply(200, replyBody(data, 0)));
    open();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(log.contains("item 1: attributes.official")) << log.all();
    EXPECT_EQ(page->pager(BuildList::everybody)->pageLabel()->text(), "1/1");

    const auto cards = page->cards(BuildList::verified);
    ASSERT_EQ(numbers(cards), QStringList({"#42", "#custom"}));
    const BuildCard* first = cards[0];
    const CharacterInfo* info = findCharacterInfo("10000037");
    EXPECT_EQ(first->themeColor(), QColor::fromRgba(info->tcolor));
    EXPECT_EQ(picture(first, "splash"), "images/characters/10000037_splash.png");
    // The splash art stands whole, in its own shape, clear of the number and the pictures below.
    for (const BuildCard* card : cards) {
        const auto* splash = card->findChild<CoverImage*>("splash");
        ASSERT_NE(splash, nullptr);
        const QRect shown = splash->pictureRect().translated(splash->pos());
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_NEAR(double(shown.width()) / shown.height(), 640.0 / 360.0, 0.02);
        for (const char* other : {"number", "constellation", "weaponImage", "setAImage"}) {
            const auto* part = card->findChild<QWidget*>(QString::fromLatin1(other));
            ASSERT_NE(part, nullptr) << other;
            EXPECT_FALSE(shown.intersects(part->geometry())) << other;
        }
    }
    EXPECT_EQ(text(first, "constellation"), "C0");
    EXPECT_EQ(text(first, "refinement"), "R1");
    const std::string_view blizzard = *findArtifactSetImage("blizzard");
    EXPECT_EQ(picture(first, "setAImagePicture"),
              QString::fromUtf8(blizzard.data(), qsizetype(blizzard.size())));
    EXPECT_EQ(text(first, "cnTitle"), "");
    EXPECT_EQ(first->findChild<QTextBrowser*>("cnInfo")->toPlainText(), "");
    EXPECT_NE(first->findChild<QLabel*>("verifiedBadge"), nullptr);
    EXPECT_EQ(first->findChild<QLabel*>("officialBadge"), nullptr);

    const BuildCard* diy = cards[1];
    EXPECT_EQ(picture(diy, "splash"), "images/diysplash.png");
    EXPECT_EQ(picture(diy, "weaponPicture"), "images/weapon/Icon_Sword.png");
    EXPECT_EQ(picture(diy, "setAImagePicture"), "images/diy.png");
    EXPECT_EQ(text(diy, "cnTitle"), "title");
    EXPECT_NE(diy->findChild<QLabel*>("officialBadge"), nullptr);

    // The shared card's actions: the share link through the opener, the record to the clipboard.
    const auto plain = page->cards(BuildList::everybody);
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[0]->findChild<QTextBrowser*>("cnInfo"), nullptr);
    plain[0]->openLinkButton()->click();
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0].toString(), "https://suldane.example/build.html?id=42");
    plain[1]->openLinkButton()->click();
    EXPECT_EQ(opener->opened.size(), 2);
    plain[1]->copyButton()->click();
    EXPECT_EQ(clip->content, QString::fromStdString(data[2]["attributes"]["buildinfo"]));
    EXPECT_EQ(snackText(), "Copied to your clipboard!");
}

TEST_F(PanelDojo, AnEmptyPageIsAnEmptyRowAndAChineseTitleSurvivesAMissingCharset) {
    json raiden = json::parse(fixtureText("raiden-emblem.json"));
    const json data = json::array({replyItem(3, raiden, {{"CNtitle", "雷电将军 一刀流"}})});
    server.setFailure(Route::BuildList, Failure::reply(200, replyBody(data), "application/json"));
    open();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(page->cards(BuildList::verified).size(), 1);
    EXPECT_EQ(text(page->cards(BuildList::verified)[0], "cnTitle"),
              QStringLiteral("雷电将军 一刀流"));

    server.setFailure(Route::BuildList, Failure::reply(200, replyBody(json::array(), 1)));
    page->selectCharacter("10000037");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(page->list(BuildList::everybody)->face(), ListState::Face::content);
    EXPECT_TRUE(page->cards(BuildList::everybody).isEmpty());
}

TEST_F(PanelDojo, AFailedListShowsItsReasonAndRetryLoadsIt) {
    const struct {
        Failure failure;
        const char* reason;
    } cases[] = {
        {Failure::withStatus(503), "the service answered 503"},
        {Failure::badJson(), "the reply could not be read"},
        {Failure::dropConnection(), "no reply came"},
        {Failure::slow(std::chrono::milliseconds(2500)), "no reply came in time"},
    };
    for (const auto& c : cases) {
        server.setFailure(Route::BuildList, c.failure);
        open();
        ASSERT_TRUE(loaded());
        for (BuildList list : {BuildList::verified, BuildList::everybody}) {
            ListState* state = page->list(list);
            ASSERT_EQ(state->face(), ListState::Face::failed);
            EXPECT_EQ(
                state->reasonLabel()->text(),
                QStringLiteral("The builds could not be loaded: ") + QString::fromLatin1(c.reason));
            EXPECT_TRUE(state->retryButton()->isVisible());
            EXPECT_EQ(page->pager(list)->pageLabel()->text(), "1/1");
        }
        server.clearFailures();
        page->list(BuildList::everybody)->retryButton()->click();
        ASSERT_TRUE(waitUntil(
            [&] { return page->list(BuildList::everybody)->face() == ListState::Face::content; }));
        EXPECT_EQ(page->cards(BuildList::everybody).size(), 24);
        EXPECT_EQ(page->pager(BuildList::everybody)->pageLabel()->text(), "1/2");
        EXPECT_EQ(page->list(BuildList::verified)->face(), ListState::Face::failed);
        page.reset();
    }
}

TEST_F(PanelDojo, ALateReplyToAnOldRequestIsDropped) {
    auto fake = std::make_shared<FakeHttpClient>();
    fake->holdReplies = true;
    const json ganyu = json::parse(fixtureText("default.json"));
    fake->setHandler([&](const HttpRequest& request) -> std::optional<HttpReply> {
        const QString query = request.url.query(QUrl::FullyDecoded);
        const bool second = query.contains("pagination[page]=2");
        const std::string body = second ? replyBody(json::array({replyItem(2, ganyu)}), 2)
                                        : replyBody(json::array({replyItem(1, ganyu)}), 5);
        HttpReply reply{200, QString::fromStdString(body), {}};
        return reply;
    });
    useClient(fake);
    open();
    ASSERT_EQ(fake->pendingCount(), 2);
    fake->deliver(0);  // the verified list, page 1 of 5
    EXPECT_EQ(page->pager(BuildList::verified)->pageLabel()->text(), "1/5");
    page->pager(BuildList::verified)->nextButton()->click();
    ASSERT_EQ(fake->pendingCount(), 2);
    fake->deliver(1);  // page 2, which says 2 pages
    EXPECT_EQ(page->pager(BuildList::verified)->pageLabel()->text(), "2/2");
    EXPECT_EQ(numbers(page->cards(BuildList::verified)), QStringList({"#2"}));

    page->pager(BuildList::verified)->previousButton()->click();
    page->pager(BuildList::verified)->nextButton()->click();
    ASSERT_EQ(fake->pendingCount(), 3);
    fake->deliver(2);  // page 2 again, the latest
    fake->deliver(1);  // page 1, late: neither its cards nor its count of 5
    EXPECT_EQ(page->pager(BuildList::verified)->pageLabel()->text(), "2/2");
    EXPECT_EQ(numbers(page->cards(BuildList::verified)), QStringList({"#2"}));
    fake->deliverAll();
    EXPECT_TRUE(log.contains("dropped a late reply of the verified builds"));
}

TEST_F(PanelDojo, SavedBuildsShowNewestFirstUnderTheFilter) {
    open();
    EXPECT_EQ(page->savedSection()->height(), 0);
    EXPECT_TRUE(page->savedCards().isEmpty());
    EXPECT_TRUE(log.contains("project snapshot data is: null"));
    page.reset();

    json ganyuNoSets = json::parse(fixtureText("default.json"));
    ganyuNoSets["artifactAselect"] = "";
    ganyuNoSets["artifactBselect"] = "";
    ganyuNoSets["character"] = "ganyu";
    ganyuNoSets["weapon"] = "amos";
    const QStringList items = {QString::fromStdString(ganyuNoSets.dump()),
                               QString::fromStdString(fixtureText("hutao-witch.json")),
                               QString::fromStdString(fixtureText("raiden-emblem.json"))};
    saveItems(items);
    open();
    auto cards = page->savedCards();
    ASSERT_EQ(numbers(cards), QStringList({"#2", "#1", "#0"}));
    EXPECT_EQ(cards[2]->data().character, "10000037");
    EXPECT_EQ(cards[2]->data().weapon, "15502");
    EXPECT_EQ(picture(cards[2], "setAImagePicture"), "images/diy.png");
    EXPECT_EQ(picture(cards[2], "setBImagePicture"), "images/diy.png");
    EXPECT_EQ(cards[0]->openLinkButton(), nullptr);

    page->selectCharacter("10000046");
    cards = page->savedCards();
    ASSERT_EQ(numbers(cards), QStringList({"#1"}));
    cards[0]->copyButton()->click();
    EXPECT_EQ(clip->content, items[1]);  // byte for byte
    EXPECT_EQ(snackText(), "Copied to your clipboard!");

    page->selectCharacter("10000060");
    shell_test::settle();
    EXPECT_TRUE(page->savedCards().isEmpty());
    const auto* strip = page->savedSection()->findChild<QScrollArea*>("cardStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_GE(strip->height(), PanelDojoPage::kSavedHeight);
    bool headingShown = false;
    for (const QLabel* label : page->savedSection()->findChildren<QLabel*>()) {
        if (label->text() == "See Your Saved builds") headingShown = label->isVisible();
    }
    EXPECT_TRUE(headingShown);
}

TEST_F(PanelDojo, DeletingRemovesExactlyTheBuildOfItsCard) {
    const QStringList items = {QString::fromStdString(fixtureText("default.json")),
                               QString::fromStdString(fixtureText("hutao-witch.json")),
                               QString::fromStdString(fixtureText("raiden-emblem.json"))};
    saveItems(items);
    open();
    BuildCard* newest = page->savedCards()[0];
    newest->deleteButton()->click();
    // A second press on the card it came from, before the section was rebuilt.
    emit newest->deleteClicked();
    shell_test::settle();
    EXPECT_EQ(store().getStringList("items"), QStringList({items[0], items[1]}));
    EXPECT_EQ(numbers(page->savedCards()), QStringList({"#1", "#0"}));

    page->savedCards()[1]->deleteButton()->click();
    shell_test::settle();
    EXPECT_EQ(store().getStringList("items"), QStringList({items[1]}));
    EXPECT_EQ(numbers(page->savedCards()), QStringList({"#0"}));
    EXPECT_EQ(page->savedCards()[0]->data().character, "10000046");

    clearSnackBars();
    store().failWrites = true;
    BuildCard* last = page->savedCards()[0];
    last->deleteButton()->click();
    shell_test::settle();
    EXPECT_EQ(snackText(),
              "Error: This build could not be deleted\n/config/suldane/preferences.json could "
              "not be written because the disk is full.");
    EXPECT_EQ(page->savedCards(), QList<BuildCard*>({last}));
    EXPECT_TRUE(last->deleteButton()->isEnabled());
    EXPECT_EQ(store().getStringList("items"), QStringList({items[1]}));

    // The failure stays told until a deletion is written, which takes it back, and only it: the
    // failure of a Save Build meanwhile stays told, without the reason that held no longer.
    auto* footer = new FooterPanel({}, page.get());
    footer->findChild<QPushButton*>(QStringLiteral("saveBuild"))->click();
    shell_test::settle();
    store().failWrites = false;
    last->deleteButton()->click();
    shell_test::settle();
    EXPECT_EQ(store().getStringList("items"), QStringList());
    EXPECT_EQ(snackText(), "Error: This build could not be saved");
    EXPECT_EQ(SnackBarHost::of(page.get())->waiting(), 0);
}

// Each failure stands on its own until its own action is written: a Delete's failure told after
// a Save Build's, and that Delete written at last, leave the Save Build's failure told.
TEST_F(PanelDojo, ASaveBuildsFailureOutlastsALaterDeletesFailureAndItsEnd) {
    saveItems({QString::fromStdString(fixtureText("default.json"))});
    open();
    auto* footer = new FooterPanel({}, page.get());
    clearSnackBars();
    store().failWrites = true;
    footer->findChild<QPushButton*>(QStringLiteral("saveBuild"))->click();
    shell_test::settle();
    EXPECT_TRUE(snackText().startsWith("Error: This build could not be saved"));
    page->savedCards()[0]->deleteButton()->click();
    shell_test::settle();
    EXPECT_TRUE(snackText().startsWith("Error: This build could not be deleted"));

    store().failWrites = false;
    page->savedCards()[0]->deleteButton()->click();
    shell_test::settle();
    EXPECT_EQ(store().getStringList("items"), QStringList());
    EXPECT_TRUE(snackText().startsWith("Error: This build could not be saved"))
        << snackText().toStdString();
    EXPECT_EQ(SnackBarHost::of(page.get())->waiting(), 0);
}

TEST_F(PanelDojo, DeletingABuildAnotherCopyMovedOrRemovedDeletesItWhereverItStands) {
    const QStringList items = {QString::fromStdString(fixtureText("default.json")),
                               QString::fromStdString(fixtureText("hutao-witch.json")),
                               QString::fromStdString(fixtureText("raiden-emblem.json"))};
    saveItems(items);
    open();
    ASSERT_EQ(numbers(page->savedCards()), QStringList({"#2", "#1", "#0"}));
    // Another copy deletes the newest build before this one does.
    saveItems({items[0], items[1]});
    page->savedCards()[0]->deleteButton()->click();
    shell_test::settle();
    EXPECT_EQ(store().getStringList("items"), QStringList({items[0], items[1]}));
    EXPECT_EQ(snackText(), "This build was already deleted");
    ASSERT_EQ(numbers(page->savedCards()), QStringList({"#1", "#0"}));

    // Another copy deletes the oldest: the card "#1" stands at 0 now, and is deleted there.
    clearSnackBars();
    saveItems({items[1]});
    page->savedCards()[0]->deleteButton()->click();
    shell_test::settle();
    EXPECT_EQ(store().getStringList("items"), QStringList());
    EXPECT_EQ(snackText(), QString()) << "deleted as asked: nothing to say";
    EXPECT_TRUE(page->savedCards().isEmpty());
}

TEST_F(PanelDojo, AnUnreadableEntryGetsAPlaceholderAndNothingOverwritesWhatCannotBeRead) {
    const QString good = QString::fromStdString(fixtureText("default.json"));
    json twoPointO = json::parse(fixtureText("hutao-witch.json"));
    twoPointO["Constellation"] = 2.0;
    const QStringList items = {good, QString::fromStdString(twoPointO.dump()), good};
    saveItems(items);
    open();
    auto cards = page->savedCards();
    ASSERT_EQ(numbers(cards), QStringList({"#2", "#1", "#0"}));
    EXPECT_EQ(cards[1]->data().kind, BuildCardData::Kind::unreadable);
    EXPECT_EQ(text(cards[1], "unreadableNote"), "This saved build cannot be read");
    cards[1]->copyButton()->click();
    EXPECT_EQ(clip->content, items[1]);
    cards[1]->deleteButton()->click();
    shell_test::settle();
    EXPECT_EQ(store().getStringList("items"), QStringList({good, good}));
    EXPECT_EQ(numbers(page->savedCards()), QStringList({"#1", "#0"}));
    EXPECT_FALSE(page->savedMessage()->isVisible());
    page.reset();

    store().setString("items", "[\"a build\"]");
    store().keptAside = QStringLiteral("/home/player/.config/preferences.json.bad");
    open();
    EXPECT_TRUE(page->savedCards().isEmpty());
    ASSERT_TRUE(page->savedMessage()->isVisible());
    EXPECT_TRUE(page->savedMessage()->text().contains(
        "The saved builds on this device could not be read. They are kept as they are."));
    EXPECT_TRUE(page->savedMessage()->text().contains(
        "The preferences file could not be read; your earlier saved builds are kept in "
        "/home/player/.config/preferences.json.bad"));
    EXPECT_EQ(store().getString("items"), "[\"a build\"]");
}

TEST_F(PanelDojo, CopyPanelReportsOnlyAWriteThatHappened) {
    saveItems({QString::fromStdString(fixtureText("default.json"))});
    open();
    clip->failWrites = true;
    page->savedCards()[0]->copyButton()->click();
    EXPECT_EQ(snackText(), "Error: The build could not be copied to the clipboard");
    EXPECT_FALSE(clip->content);
}

TEST_F(PanelDojo, AnUpOrDownWheelOverACardRowScrollsThePageAndOnlySidewaysTurnsMoveTheRow) {
    shell_test::ScopedEverywhere wheelGuard(installWheelGuardEverywhere,
                                            removeWheelGuardEverywhere);
    saveItems({QString::fromStdString(fixtureText("default.json")),
               QString::fromStdString(fixtureText("hutao-witch.json")),
               QString::fromStdString(fixtureText("raiden-emblem.json"))});
    open();
    ASSERT_TRUE(loaded());
    // Narrow: every row scrolls sideways, and the rows fill most of the view.
    page->resize(420, 700);
    shell_test::settle();
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("panelDojoScroll"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar* pageBar = scroll->verticalScrollBar();
    ASSERT_GT(pageBar->maximum(), 0);

    const struct {
        const char* name;
        QWidget* section;
    } rows[] = {{"verified", page->list(BuildList::verified)},
                {"saved", page->savedSection()},
                {"everybody", page->list(BuildList::everybody)}};
    const struct {
        const char* name;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        bool pageMoves;
    } turns[] = {
        {"down", {0, -120}, Qt::NoModifier, true},
        {"up", {0, 120}, Qt::NoModifier, true},
        {"sideways", {-120, 0}, Qt::NoModifier, false},
        {"shift and down", {0, -120}, Qt::ShiftModifier, false},
        {"shift and up", {0, 120}, Qt::ShiftModifier, false},
    };
    for (const auto& row : rows) {
        auto* strip = row.section->findChild<QScrollArea*>(QStringLiteral("cardStrip"));
        ASSERT_NE(strip, nullptr) << row.name;
        QScrollBar* sideways = strip->horizontalScrollBar();
        ASSERT_GT(sideways->maximum(), 0) << row.name;
        for (const auto& turn : turns) {
            SCOPED_TRACE(std::string(row.name) + ", " + turn.name);
            // The row's middle at the view's middle, the page and the row free to move either way.
            const int middle = strip->mapTo(scroll->widget(), QPoint(0, strip->height() / 2)).y();
            pageBar->setValue(
                std::clamp(middle - scroll->viewport()->height() / 2, 1, pageBar->maximum() - 1));
            sideways->setValue(sideways->maximum() / 2);
            shell_test::settle();
            const QPoint centre = scroll->viewport()->rect().center();
            ASSERT_TRUE(strip->rect().contains(strip->mapFrom(scroll->viewport(), centre)));
            const int pageBefore = pageBar->value();
            const int rowBefore = sideways->value();
            shell_test::turnWheelAt(scroll->viewport(), centre, turn.angle, turn.modifiers);
            if (turn.pageMoves) {
                EXPECT_NE(pageBar->value(), pageBefore);
                EXPECT_EQ(sideways->value(), rowBefore);
            } else {
                EXPECT_EQ(pageBar->value(), pageBefore);
                EXPECT_NE(sideways->value(), rowBefore);
            }
        }
    }
}

TEST_F(PanelDojo, SavedCardsAreMadeAsTheyComeIntoViewAndTheKeyboardWalksThemInOrder) {
    // The most the program keeps, one card each: a page holds the few a view shows.
    constexpr int kSaved = 101;
    saveItems(QStringList(kSaved, QString::fromStdString(fixtureText("default.json"))));
    open();
    auto* strip = page->savedSection()->findChild<QScrollArea*>(QStringLiteral("cardStrip"));
    ASSERT_NE(strip, nullptr);
    QScrollBar* bar = strip->horizontalScrollBar();
    const int view = strip->viewport()->width();
    // Read a few at a time, the row grows to its whole length.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() == kSaved * BuildCard::kWidth - view; }))
        << bar->maximum();
    // The cards in view, the first and last perhaps in part, and one on each side.
    const qsizetype most = (view - 1) / BuildCard::kWidth + 4;
    for (const int left : {0, bar->maximum() / 2, bar->maximum(), 0}) {
        SCOPED_TRACE(left);
        bar->setValue(left);
        shell_test::settle();
        const QList<BuildCard*> cards = page->savedCards();
        EXPECT_LE(cards.size(), most);
        // Each card stands in its own slot, newest at the left, as in a row of them all.
        QList<int> made;
        for (const BuildCard* card : cards) {
            const int slot = kSaved - 1 - text(card, "number").mid(1).toInt();
            EXPECT_EQ(card->pos(), QPoint(slot * BuildCard::kWidth, 0));
            made << slot;
        }
        for (int slot = left / BuildCard::kWidth; slot <= (left + view - 1) / BuildCard::kWidth;
             ++slot) {
            EXPECT_TRUE(made.contains(slot)) << "slot " << slot << " is in view without a card";
        }
        // Cards of the same character draw one decoded picture.
        ASSERT_GE(cards.size(), 2);
        const auto splash = [](const BuildCard* card) {
            return card->findChild<CoverImage*>(QStringLiteral("splash"))->pixmap().cacheKey();
        };
        EXPECT_EQ(splash(cards[0]), splash(cards[1]));
    }

    // Tab walks the cards left to right, each brought into view, past those made on the way.
    page->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return page->isActiveWindow(); }));
    page->savedCards()[0]->copyButton()->setFocus(Qt::TabFocusReason);
    QStringList walked;
    QStringList expected;
    for (int step = 0; step < 20; ++step) {
        QWidget* focus = QApplication::focusWidget();
        const BuildCard* card = cardOf(focus);
        ASSERT_NE(card, nullptr) << "step " << step << ": " << shell_test::nameOf(focus);
        const QRect shown(card->mapTo(strip->viewport(), QPoint(0, 0)), card->size());
        EXPECT_TRUE(strip->viewport()->rect().intersects(shown)) << "step " << step;
        walked << text(card, "number") + QLatin1Char(' ') + focus->objectName();
        expected << QStringLiteral("#%1 %2")
                        .arg(kSaved - 1 - step / 2)
                        .arg(step % 2 == 0 ? QStringLiteral("copyPanel")
                                           : QStringLiteral("deletePanel"));
        QTest::keyClick(focus, Qt::Key_Tab);
        shell_test::settle();
    }
    EXPECT_EQ(walked, expected);
    EXPECT_LE(page->savedCards().size(), most + 1) << "the focus holds at most one more";
}

TEST_F(PanelDojo, ADragAcrossManySavedCardsCarriesTheRowAllTheWay) {
    shell_test::ScopedEverywhere dragScrolling(installDragScrollingEverywhere,
                                               removeDragScrollingEverywhere);
    saveItems(QStringList(20, QString::fromStdString(fixtureText("default.json"))));
    open();
    auto* strip = page->savedSection()->findChild<QScrollArea*>(QStringLiteral("cardStrip"));
    ASSERT_NE(strip, nullptr);
    QScrollBar* bar = strip->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 5 * BuildCard::kWidth);
    // On the first card's number, which leaves the press to the row; the card it stands on goes
    // out of view and far beyond while the pointer is down.
    QWidget* number = page->savedCards()[0]->findChild<QLabel*>(QStringLiteral("number"));
    ASSERT_NE(number, nullptr);
    page->findChild<QScrollArea*>(QStringLiteral("panelDojoScroll"))->ensureWidgetVisible(number);
    shell_test::settle();
    // Through the window, as the window system sends them: the press goes to the widget under
    // the pointer, the moves to the one that took the press.
    QWindow* window = page->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint press = number->mapTo(page.get(), number->rect().center());
    const int distance = 4 * BuildCard::kWidth;
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    for (int moved = 40; moved <= distance; moved += 40) {
        QTest::mouseMove(window, press - QPoint(moved, 0));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, press - QPoint(distance, 0));
    shell_test::settle();
    EXPECT_EQ(bar->value(), distance) << "the row follows the pointer to the end of the drag";
    const int view = strip->viewport()->width();
    EXPECT_LE(page->savedCards().size(), (view - 1) / BuildCard::kWidth + 4)
        << "the cards the drag carried away go after the release";
}

// Renders the page against the fixtures with three saved builds:
// SULDANE_PANEL_DOJO_SCREENSHOT=docs/screenshots/panel-dojo.png (SULDANE_PANEL_DOJO_WIDTH sets the
// width, 1400 by default).
TEST_F(PanelDojo, Screenshot) {
    const QByteArray path = qgetenv("SULDANE_PANEL_DOJO_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_PANEL_DOJO_SCREENSHOT to render the page";
    const int width = qEnvironmentVariableIsSet("SULDANE_PANEL_DOJO_WIDTH")
                          ? qEnvironmentVariableIntValue("SULDANE_PANEL_DOJO_WIDTH")
                          : 1400;
    saveItems({QString::fromStdString(fixtureText("custom-sword.json")),
               QString::fromStdString(fixtureText("nahida-deepwood.json")),
               QString::fromStdString(fixtureText("hutao-witch.json"))});
    open();
    ASSERT_TRUE(loaded());
    QWidget* content = page->findChild<QWidget*>("panelDojoContent");
    page->resize(width, content->sizeHint().height() + 80);
    shell_test::settle();
    QTest::qWait(50);
    ASSERT_TRUE(page->grab().save(QString::fromLocal8Bit(path)));
}

// Each stop of the page's Tab round does something when it has the focus, at the widths of a
// phone, a tablet and a desktop: a card's note the keys can only scroll is a stop only where it
// is longer than its box, and an empty one is none.
TEST_F(PanelDojo, EveryTabStopActs) {
    saveItems({QString::fromStdString(fixtureText("default.json"))});
    for (const int width : {420, 1100, 1400}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(openActive(width));
        const QList<QWidget*> first = tab_loop::tabStopsIn(page.get());
        ASSERT_FALSE(first.isEmpty());
        first.front()->setFocus(Qt::TabFocusReason);
        shell_test::settle();
        const QList<QWidget*> stops = shell_test::tabRound();
        EXPECT_GT(stops.size(), 10);
        int notes = 0;
        for (const QWidget* stop : stops) {
            std::string why;
            EXPECT_TRUE(shell_test::acts(stop, &why)) << shell_test::nameOf(stop) << ": " << why;
            if (stop->objectName() == QStringLiteral("cnInfo")) ++notes;
        }
        // The fixture's verified notes are short; none scrolls.
        EXPECT_EQ(notes, 0);
        // A note longer than its box is one, for as long as it is.
        auto* note = page->findChild<QTextBrowser*>(QStringLiteral("cnInfo"));
        ASSERT_NE(note, nullptr);
        const QString shortNote = note->toPlainText();
        note->setPlainText(QStringLiteral("A line of the note.\n").repeated(12));
        EXPECT_TRUE(waitUntil([&] { return bool(note->focusPolicy() & Qt::TabFocus); }));
        note->setPlainText(shortNote);
        EXPECT_TRUE(waitUntil([&] { return note->focusPolicy() == Qt::NoFocus; }));
        page.reset();
        shell_test::settle();
    }
}
