// The main frame's speed dial: its entries per window width, its cover, the quick actions, and
// the artifact-score request against the local services server before the damage card opens.
#include "app/panels/floating_action.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVariantAnimation>
#include <functional>

#include "app/app_root.h"
#include "app/dialogs/character_card.h"
#include "app/dialogs/import_dialog.h"
#include "app/dialogs/panel_analysis_dialog.h"
#include "app/keyboard/focus_ring.h"
#include "app/pages/main_frame.h"
#include "app/panels/attribute_panel.h"
#include "app/platform/app_settings.h"
#include "app/platform/http_client.h"
#include "app/platform/test_doubles.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/drawer.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/speed_dial.h"
#include "core/characters/character_manager.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "devserver.h"
#include "event_rest.h"
#include "keyboard_test_support.h"
#include "options_state_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using quick_actions::QuickAction;
using shell_test::settle;

constexpr int kHeight = 900;
const QColor kErrorRed(0xF4, 0x43, 0x36);

devserver::Config serverConfig() {
    devserver::Config config;
    config.dataDir = std::filesystem::path(SULDANE_SOURCE_DIR) / "tests/fixtures/server";
    return config;
}

// The program's window over the local services server, with an in-memory clipboard.
struct FloatingActionTest : ::testing::Test {
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    // The root sets the application's font, palette and style sheet; the tests after these find
    // them as they were.
    shell_test::RestoreLook look;
    shell_test::ScopedLanguage language{"en_US"};
    devserver::DevServer server{serverConfig()};
    std::shared_ptr<MemoryClipboard> clip = std::make_shared<MemoryClipboard>();
    std::shared_ptr<Clipboard> previousClipboard;
    std::shared_ptr<HttpClient> previousHttp;
    std::optional<AppSettings> previousSettings;
    nlohmann::json savedBuild;
    int imports = 0;
    std::unique_ptr<AppRoot> root;

    void SetUp() override {
        shell_test::ensureCatalogs();
        savedBuild = nlohmann::json(helper::exportdata(program::state(), variables));
        ImportDialog::resetSessionForTests();
        server.start();
        useTimeout(5000);
        previousClipboard = setClipboard(clip);
        root = std::make_unique<AppRoot>();
        root->resize(1199, kHeight);
        root->show();
        settle();
    }
    void TearDown() override {
        root.reset();
        settle();
        setClipboard(previousClipboard);
        setHttpClient(previousHttp);
        setAppSettings(previousSettings);
        server.stop();
        ImportDialog::resetSessionForTests();
        applyBuildRecord(savedBuild, program::state(), variables, program::inputs());
        variables = Variables{};
        shell_test::resetInputTexts(program::inputs());
    }

    // The score service on the local server, with a client deadline taken from the settings.
    void useTimeout(int ms) {
        AppSettings settings;
        settings.scoreServer = QString::fromStdString(server.baseUrl());
        settings.httpTimeoutMs = ms;
        auto before = setAppSettings(settings);
        if (!previousSettings) previousSettings = before;
        // An empty slot makes the program build its client from the settings in force.
        auto http = setHttpClient(nullptr);
        if (!previousHttp) previousHttp = http;
    }

    MainFrame* frame() const { return root->mainFrame(); }
    FloatingAction* action() const {
        return qobject_cast<FloatingAction*>(frame()->panel(MainFrameSlot::floatingAction));
    }
    SpeedDial* dial() const { return action()->dial(); }

    void resize(int width, int height = kHeight) {
        root->resize(width, height);
        settle();
        ASSERT_TRUE(event_rest::comesToRest()) << "the frame keeps laying itself out at " << width;
    }

    // Opens the dial and gives its entry of that name (null when it has none).
    QAbstractButton* entry(const char* name) {
        if (!dial()->isOpen()) dial()->mainButton()->click();
        settle();
        if (!dial()->overlay()) return nullptr;
        return dial()->overlay()->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    // Opens the dial and chooses the entry of that name.
    void choose(const char* name) {
        QAbstractButton* button = entry(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        settle();
    }

    SnackBar* snackBar() const { return SnackBarHost::of(frame())->current(); }
    QString snackText() const { return snackBar() ? snackBar()->text() : QString(); }

    QList<CharacterCardDialog*> cards() const { return root->findChildren<CharacterCardDialog*>(); }
    void closeCards() {
        for (CharacterCardDialog* card : cards()) card->close();
        if (snackBar()) SnackBarHost::of(frame())->hideCurrent();
        settle();
    }

    // Chooses the card entry and waits until the card is open.
    void openCardAndWait() {
        choose("damageCardEntry");
        ASSERT_TRUE(waitUntil([this] { return !cards().isEmpty(); }, 20000)) << "no card opened";
        settle();
    }

    std::vector<std::string> scores() const {
        return {variables.rankresult,  variables.rankallpt,   variables.rankstat1pt,
                variables.rankstat2pt, variables.rankstat3pt, variables.rankstat4pt,
                variables.rankstat5pt};
    }
};

}  // namespace

TEST_F(FloatingActionTest, TheDialOpensUpwardOverTheCoverWithTheEntriesOfTheWidth) {
    EXPECT_EQ(dial()->mainButton()->size(), QSize(56, 56));
    EXPECT_EQ(dial()->overlay(), nullptr);

    const QStringList narrowEntries{
        "damageCardEntry",     "resetBuffsEntry",   "panelAnalysisEntry", "pasteBuildEntry",
        "moreFunctionsEntry",  "dmgPanelEntry",     "optionsPanelEntry",  "basicPanelEntry",
        "characterStatsEntry", "importFromUidEntry"};
    const struct {
        int width;
        int height;
        QStringList names;
    } cases[] = {
        {1200,
         kHeight,
         {"damageCardEntry", "resetBuffsEntry", "panelAnalysisEntry", "pasteBuildEntry",
          "importFromUidEntry"}},
        {1199, kHeight, narrowEntries},
        {420, kHeight, narrowEntries},
        // Windows too short for ten entries at full size: they close up and shrink instead of
        // leaving the window at the top.
        {1100, 470, narrowEntries},
        {420, 400, narrowEntries},
        {800, 300, narrowEntries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        resize(c.width, c.height);
        const auto missingBefore = l10n::Localization::instance().keysMissingFromEnglish();
        dial()->mainButton()->click();
        settle();
        SpeedDialOverlay* cover = dial()->overlay();
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->geometry(), frame()->rect()) << "the cover spreads over the frame";
        QColor expected = theme::secondary(action()->palette());
        expected.setAlphaF(0.8);
        EXPECT_EQ(cover->color(), expected);

        const QRect mainButton(dial()->mainButton()->mapTo(frame(), QPoint(0, 0)), QSize(56, 56));
        QStringList names;
        QRect below = mainButton;
        for (int i = 0; i < dial()->entryButtons().size(); ++i) {
            QAbstractButton* button = dial()->entryButtons()[i];
            QAbstractButton* label = dial()->entryLabels()[i];
            names << button->objectName();
            if (c.height == kHeight) {
                EXPECT_EQ(button->size(), QSize(56, 56)) << button->objectName().toStdString();
            }
            EXPECT_EQ(button->width(), button->height());
            EXPECT_GE(label->geometry().top(), 0);
            // Each entry stands above the one before it, in line with the main button, and its
            // label to its left, whole and on the frame.
            EXPECT_LT(button->geometry().bottom(), below.top());
            EXPECT_EQ(button->geometry().center().x(), mainButton.center().x());
            EXPECT_LT(label->geometry().right(), button->geometry().left());
            EXPECT_GE(label->geometry().left(), 0);
            EXPECT_GE(button->geometry().top(), 0);
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            below = button->geometry();
        }
        EXPECT_EQ(names, c.names);
        // Every label is an English key (other panels' gaps are theirs).
        EXPECT_EQ(l10n::Localization::instance().keysMissingFromEnglish(), missingBefore);
        // The main button stays above the cover and closes the dial again.
        EXPECT_EQ(frame()->childAt(mainButton.center()), dial()->mainButton());
        dial()->mainButton()->click();
        settle();
        EXPECT_EQ(dial()->overlay(), nullptr);
    }

    // A window resized across 1200 while open takes the other entries.
    resize(1300);
    dial()->mainButton()->click();
    settle();
    EXPECT_EQ(dial()->entryButtons().size(), 5);
    resize(1100);
    EXPECT_EQ(dial()->entryButtons().size(), 10);

    // Esc and a click on the cover beside the entries close it too.
    QTest::keyClick(dial()->overlay(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(dial()->isOpen());
    dial()->mainButton()->click();
    settle();
    QTest::mouseClick(dial()->overlay(), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_FALSE(dial()->isOpen());
}

// A click opens the dial with the focus on its ×: the click put it there, so the × draws no focus
// mark of its own (it looks as it does with the focus on an entry); brought there by the
// keyboard, it does.
TEST_F(FloatingActionTest, TheDialMarksItsFocusOnlyWhereTheKeyboardBroughtIt) {
    root->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return root->isActiveWindow(); }));
    QAbstractButton* main = dial()->mainButton();
    QTest::mouseClick(main, Qt::LeftButton);
    dial()->finishAnimations();
    settle();
    ASSERT_TRUE(dial()->isOpen());
    ASSERT_TRUE(main->hasFocus());
    const QImage clicked = main->grab().toImage();
    ASSERT_FALSE(dial()->entryButtons().isEmpty());
    dial()->entryButtons().first()->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_FALSE(main->hasFocus());
    EXPECT_EQ(main->grab().toImage(), clicked) << "the click's focus is marked";
    main->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_NE(main->grab().toImage(), clicked) << "the keyboard's focus is not marked";
    dial()->close();
    settle();
}

TEST_F(FloatingActionTest, TheDialWorksFromTheKeyboardAloneWithEachStopMarked) {
    using shell_test::ringAround;
    root->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return root->isActiveWindow(); }));
    QAbstractButton* main = dial()->mainButton();
    // Keys as the window system hands them to the window.
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(root->windowHandle(), key);
        settle();
    };
    const auto focus = [] { return QApplication::focusWidget(); };

    // Enter, the keypad's Enter and Space open it; the × that closes it keeps the focus and its
    // mark, and Esc closes it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        main->setFocus(Qt::TabFocusReason);
        press(key);
        ASSERT_TRUE(dial()->isOpen());
        EXPECT_EQ(focus(), main);
        EXPECT_TRUE(waitUntil([&] { return ringAround(main); })) << "the × shows no mark";
        press(Qt::Key_Escape);
        EXPECT_FALSE(dial()->isOpen());
    }

    // Open, Tab goes round the × and the entries only, from the nearest entry up, each marked;
    // Shift+Tab goes the other way.
    main->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ASSERT_TRUE(dial()->isOpen());
    QList<QWidget*> expected{main};
    for (QAbstractButton* button : dial()->entryButtons()) expected << button;
    ASSERT_EQ(expected.size(), 11);
    QList<QWidget*> walked;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        walked << focus();
        EXPECT_TRUE(waitUntil([&] { return ringAround(focus()); }))
            << shell_test::nameOf(focus()) << " shows no mark";
        press(Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(focus(), main) << "Tab left the dial for " << shell_test::nameOf(focus());
    press(Qt::Key_Backtab);
    EXPECT_EQ(focus(), expected.last());
    EXPECT_TRUE(waitUntil([&] { return ringAround(focus()); }));

    // Esc closes it from an entry, and the focus and its mark go back to the dial's button.
    press(Qt::Key_Escape);
    EXPECT_FALSE(dial()->isOpen());
    EXPECT_EQ(focus(), main);
    EXPECT_TRUE(waitUntil([&] { return ringAround(main); }));

    // A focus the program puts under the cover meanwhile comes back to the dial, where it was,
    // and Esc closes it.
    press(Qt::Key_Space);
    ASSERT_TRUE(dial()->isOpen());
    auto* under = frame()->findChild<QSlider*>();
    ASSERT_NE(under, nullptr);
    under->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(focus(), main) << shell_test::nameOf(focus());
    press(Qt::Key_Escape);
    EXPECT_FALSE(dial()->isOpen());

    // Enter on an entry chooses it.
    main->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(dial()->isOpen());
    for (qsizetype i = 0; i < expected.size() && focus() &&
                          focus()->objectName() != QStringLiteral("moreFunctionsEntry");
         ++i) {
        press(Qt::Key_Tab);
    }
    ASSERT_TRUE(focus() && focus()->objectName() == QStringLiteral("moreFunctionsEntry"))
        << shell_test::nameOf(focus());
    press(Qt::Key_Return);
    EXPECT_FALSE(dial()->isOpen());
    EXPECT_NE(action()->scrollAnimation(), nullptr) << "the shortcut did not run";
    EXPECT_EQ(focus(), main);
    EXPECT_TRUE(waitUntil([&] { return ringAround(main); }));
}

TEST_F(FloatingActionTest, TheCoverAndButtonTakeTheThemeOfTheCharacterShownNow) {
    auto& themes = theme::ThemeSwitcher::instance();
    // Themes switch at once in this test only.
    const shell_test::InstantThemeSwitches instantThemes;
    for (const char* id : {"10000046", "10000037"}) {
        SCOPED_TRACE(id);
        side_panel::switchCharacter(id, program::state(), variables, program::inputs().switchTheme);
        settle();
        dial()->mainButton()->click();
        settle();
        ASSERT_NE(dial()->overlay(), nullptr);
        QColor cover = theme::toColor(themes.currentTheme().secondary);
        cover.setAlphaF(0.8);
        EXPECT_EQ(dial()->overlay()->color(), cover);
        const QImage face = dial()->mainButton()->grab().toImage();
        EXPECT_EQ(face.pixelColor(12, 28), theme::toColor(themes.currentTheme().primary))
            << "the button is filled with the primary colour";
        dial()->mainButton()->click();
        settle();
    }
}

TEST_F(FloatingActionTest, ResetBuffsSwitchesTheTeamOffAndRecalculates) {
    variables.allthingsareoftheearthOn = true;
    variables.nahidaconstellation2On1 = true;
    variables.nahidaconstellation2On2 = true;
    variables.bennetqOn = true;
    variables.manualatkOn = true;
    variables.yunjinqlv = 12;
    const std::int64_t updates = program::state().buffUpdates();
    choose("resetBuffsEntry");
    EXPECT_FALSE(dial()->isOpen()) << "choosing an entry closes the dial";
    EXPECT_EQ(program::state().buffUpdates(), updates + 1);
    EXPECT_FALSE(variables.allthingsareoftheearthOn);
    EXPECT_FALSE(variables.nahidaconstellation2On1);
    EXPECT_FALSE(variables.nahidaconstellation2On2);
    EXPECT_FALSE(variables.bennetqOn);
    EXPECT_FALSE(variables.manualatkOn);
    EXPECT_EQ(variables.yunjinqlv, 12);
    EXPECT_EQ(snackBar(), nullptr) << "the reset shows no message";
}

TEST_F(FloatingActionTest, PasteBuildAppliesRecordsAndRefusesEverythingElseInRed) {
    GlobalState& gs = program::state();
    const std::string before = helper::exportdata(gs, variables).dump();
    auto missing = helper::exportdata(gs, variables);
    missing.erase("weaponref");
    auto mistyped = helper::exportdata(gs, variables);
    mistyped["level"] = "eighty";
    const struct {
        std::string text;
        const char* shows;
    } refused[] = {
        {"{", "Error: The copied text is not a build record"},
        // The footer's hidden-mode code is no build record here.
        {"qjx", "Error: The copied text is not a build record"},
        {missing.dump(), "Error: The build record lacks the Refinement, so nothing was changed"},
        {mistyped.dump(),
         "Error: The build record's Character level must be one of 1, 10, 20, 30, 40, 50, 60, 70, "
         "80, 90, so nothing was changed"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text.substr(0, 40));
        clip->content = QString::fromStdString(c.text);
        choose("pasteBuildEntry");
        ASSERT_NE(snackBar(), nullptr);
        EXPECT_EQ(snackText(), QString::fromLatin1(c.shows));
        EXPECT_EQ(snackBar()->content().background, kErrorRed);
        EXPECT_EQ(snackBar()->content().duration, kOneDay);
        EXPECT_EQ(snackBar()->content().actionLabel, QStringLiteral("×"));
        EXPECT_EQ(helper::exportdata(gs, variables).dump(), before);
        EXPECT_FALSE(variables.spoilermode);
        SnackBarHost::of(frame())->hideCurrent();
        settle();
    }

    auto record = helper::exportdata(gs, variables);
    record["level"] = 60;
    record["bennetqOn"] = true;
    clip->content = QString::fromStdString(record.dump());
    choose("pasteBuildEntry");
    EXPECT_EQ(gs.level(), 60);
    EXPECT_TRUE(variables.bennetqOn);
    EXPECT_EQ(snackBar(), nullptr) << "a pasted build shows no message";

    // Without text on the clipboard, or with an empty one, the build stays and the player is
    // told why.
    for (const std::optional<QString>& nothing :
         {std::optional<QString>(), std::optional(QString())}) {
        clip->content = nothing;
        choose("pasteBuildEntry");
        EXPECT_EQ(gs.level(), 60);
        EXPECT_EQ(snackText(), QStringLiteral("Error: There is no text on the clipboard to paste"));
        EXPECT_EQ(snackBar()->content().background, kErrorRed);
        SnackBarHost::of(frame())->hideCurrent();
        settle();
    }
}

TEST_F(FloatingActionTest, TheScoreServiceGradesThePiecesBeforeTheCardOpens) {
    program::state().setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::crPercent, 10.5);
    program::state().setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::crPercent, true);
    openCardAndWait();
    const auto requests = server.requests(devserver::Route::Score);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].params.size(), 116u);
    EXPECT_EQ(requests[0].param("stat1CRpercent"), "10.5");
    EXPECT_EQ(requests[0].query.substr(0, 27), "cid=10000037&fstar=5&flv=20");
    // The fixture's weights: 10.5 CRIT Rate at 2 points each is the flower's 21, a D.
    EXPECT_EQ(scores(), (std::vector<std::string>{"D", "21", "21", "0", "0", "0", "0"}));
    ASSERT_EQ(cards().size(), 1);
    EXPECT_EQ(cards()[0]->cardView()->model().grade.total, "21");
    EXPECT_EQ(cards()[0]->cardView()->model().grade.pieces, "21+0+0+0+0");
    EXPECT_EQ(snackBar(), nullptr);
}

TEST_F(FloatingActionTest, EveryRepliesPointsAndFailuresReachTheCard) {
    const std::string good =
        R"({"allpt": 123.5, "stat1pt": 20, "stat2pt": 40.5, "stat3pt": 22.4, "stat4pt": 20.6,
            "stat5pt": 20, "result": "B"})";
    const std::string numberResult =
        R"({"allpt": 123.5, "stat1pt": 20, "stat2pt": 40.5, "stat3pt": 22.4, "stat4pt": 20.6,
            "stat5pt": 20, "result": 7})";
    // A failure leaves the score unknown, never 0.
    const std::vector<std::string> failed{"-", "", "", "", "", "", ""};
    const struct {
        const char* what;
        devserver::Failure failure;
        int timeoutMs;
        std::vector<std::string> stored;
        const char* message;  // nullptr: no message
    } cases[] = {
        {"points",
         devserver::Failure::reply(200, good),
         5000,
         {"B", "124", "20", "41", "22", "21", "20"},
         nullptr},
        {"404", devserver::Failure::withStatus(404), 5000, failed, "the service answered 404"},
        {"badjson", devserver::Failure::badJson(), 5000, failed, "the reply could not be read"},
        {"number result", devserver::Failure::reply(200, numberResult), 5000, failed,
         "the reply could not be read"},
        {"dropped", devserver::Failure::dropConnection(), 5000, failed, "no reply came"},
        {"slow", devserver::Failure::slow(std::chrono::milliseconds(3000)), 300, failed,
         "no reply came in time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case follows a success, so no earlier build's points can stay beside a "-".
        variables.rankstat1pt = variables.rankstat2pt = variables.rankstat3pt = "17";
        variables.rankstat4pt = variables.rankstat5pt = "17";
        useTimeout(c.timeoutMs);
        server.setFailure(devserver::Route::Score, c.failure.limitedTo(1));
        openCardAndWait();
        EXPECT_EQ(scores(), c.stored);
        ASSERT_EQ(cards().size(), 1);
        const damage_card::Grade& grade = cards()[0]->cardView()->model().grade;
        EXPECT_EQ(grade.rank, c.stored[0]);
        EXPECT_EQ(grade.known, c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(grade.total, "");
            EXPECT_EQ(grade.pieces, "") << "no 0+0+0+0+0 for an unknown score";
        } else {
            EXPECT_EQ(grade.total, c.stored[1]);
        }
        if (c.message) {
            ASSERT_NE(snackBar(), nullptr);
            EXPECT_EQ(snackText(), QStringLiteral("The artifact score could not be fetched: ") +
                                       QString::fromUtf8(c.message));
            EXPECT_EQ(snackBar()->content().background, kErrorRed);
        } else {
            EXPECT_EQ(snackBar(), nullptr) << snackText().toStdString();
        }
        closeCards();
        server.clearFailures();
    }
}

// The score reply is outside text of any size and content: its log line is cut short and
// escaped, so a reply of megabytes with line breaks stays one short line.
TEST_F(FloatingActionTest, TheScoreReplyIsLoggedShortAndOnOneLine) {
    const std::string reply =
        "{\"allpt\": 123.5,\n\"stat1pt\": 20,\r\n\"stat2pt\": 40.5,\n"
        "\"stat3pt\": 22.4, \"stat4pt\": 20.6, \"stat5pt\": 20,\n"
        "\"result\": \"B\", \"pad\": \"" +
        std::string(3'000'000, 'p') + "\"}";
    server.setFailure(devserver::Route::Score, devserver::Failure::reply(200, reply).limitedTo(1));
    LogCapture log;
    openCardAndWait();
    EXPECT_EQ(variables.rankresult, "B") << "the reply was read whole";
    ASSERT_TRUE(log.contains("artifact score reply: \"{")) << log.all().substr(0, 2000);
    // Every line after the request's own address, which the program makes itself.
    for (const std::string& line : log.lines) {
        if (line.find("/?cid=") != std::string::npos) continue;
        EXPECT_LT(line.size(), 400u) << line.substr(0, 200);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line.substr(0, 200);
        EXPECT_EQ(line.find('\r'), std::string::npos) << line.substr(0, 200);
    }
    closeCards();
}

namespace {

// The program's client, with each reply held back until the test lets it through: a request
// stays unanswered for exactly as long as the test needs, however busy the machine is.
class HeldReplies : public HttpClient {
  public:
    explicit HeldReplies(std::shared_ptr<HttpClient> inner) : inner_(std::move(inner)) {}

    void send(HttpRequest request, HttpCallback callback, QObject* context) override {
        ++sent;
        const QPointer<QObject> guard(context);
        inner_->send(
            std::move(request),
            [this, callback, guard, hasContext = context != nullptr](const HttpReply& reply) {
                held_.push_back([=] {
                    if (!hasContext || guard) callback(reply);
                });
            },
            context);
    }
    int held() const { return int(held_.size()); }
    // Hands every reply that has arrived to its caller.
    void release() {
        const auto replies = std::move(held_);
        held_.clear();
        for (const auto& reply : replies) reply();
    }

    int sent = 0;

  private:
    std::shared_ptr<HttpClient> inner_;
    std::vector<std::function<void()>> held_;
};

}  // namespace

TEST_F(FloatingActionTest, APressWhileTheScoreIsAskedSendsNoSecondRequest) {
    httpClient();  // the client of the settings in force, which the held one passes requests to
    auto held = std::make_shared<HeldReplies>(setHttpClient(nullptr));
    setHttpClient(held);
    choose("damageCardEntry");
    ASSERT_TRUE(waitUntil([&] { return held->held() == 1; }, 20000)) << "the service never replied";
    EXPECT_TRUE(action()->scoreRequestPending());
    choose("damageCardEntry");
    action()->trigger(QuickAction::damageCard);
    EXPECT_EQ(held->sent, 1);
    EXPECT_TRUE(cards().isEmpty());

    held->release();
    ASSERT_TRUE(waitUntil([this] { return !cards().isEmpty(); }, 20000));
    settle();
    EXPECT_EQ(server.requests(devserver::Route::Score).size(), 1u);
    EXPECT_EQ(cards().size(), 1);
    EXPECT_FALSE(action()->scoreRequestPending());
    // Once answered, the next press asks again.
    closeCards();
    choose("damageCardEntry");
    EXPECT_EQ(held->sent, 2);
    ASSERT_TRUE(waitUntil([&] { return held->held() == 1; }, 20000)) << "the service never replied";
    held->release();
    ASSERT_TRUE(waitUntil([this] { return !cards().isEmpty(); }, 20000)) << "no card opened";
    EXPECT_EQ(server.requests(devserver::Route::Score).size(), 2u);
}

TEST_F(FloatingActionTest, TheScoreRequestShowsItIsRunningUntilTheCardOpens) {
    // The service takes the request and would answer long after the client's deadline.
    useTimeout(300);
    server.setFailure(devserver::Route::Score,
                      devserver::Failure::slow(std::chrono::hours(1)).limitedTo(1));
    action()->trigger(QuickAction::damageCard);
    ASSERT_TRUE(action()->scoreRequestPending());
    EXPECT_EQ(snackText(), "Loading.....");
    EXPECT_EQ(snackBar()->content().background, QColor(0x21, 0x96, 0xF3));
    // A second press while it runs neither asks again nor shows a second bar.
    action()->trigger(QuickAction::damageCard);
    EXPECT_EQ(snackText(), "Loading.....");
    EXPECT_EQ(SnackBarHost::of(frame())->waiting(), 0);
    EXPECT_TRUE(cards().isEmpty());

    ASSERT_TRUE(waitUntil([this] { return !cards().isEmpty(); }, 20000)) << "no card opened";
    EXPECT_FALSE(action()->scoreRequestPending());
    EXPECT_EQ(cards().size(), 1);
    // The bar went with the time-out, which the card's message names.
    EXPECT_TRUE(snackText().startsWith("The artifact score could not be fetched: "))
        << snackText().toStdString();
    EXPECT_TRUE(snackText().contains(l10n::t("no reply came in time")))
        << snackText().toStdString();
    EXPECT_EQ(SnackBarHost::of(frame())->waiting(), 0);
    ASSERT_TRUE(waitUntil([this] { return !server.requests(devserver::Route::Score).empty(); }));
    EXPECT_EQ(server.requests(devserver::Route::Score).size(), 1u);
}

TEST_F(FloatingActionTest, ShortcutsScrollThePanelGridToTheirPanels) {
    resize(1100);
    QScrollBar* bar = frame()->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "one column of panels scrolls";
    auto* attributes = qobject_cast<AttributePanel*>(frame()->panel(MainFrameSlot::attributePanel));
    ASSERT_NE(attributes, nullptr);
    QWidget* content = frame()->scrollArea()->widget();
    const auto offsetOf = [&](QWidget* target) {
        return std::min(bar->maximum(), target->mapTo(content, QPoint(0, 0)).y());
    };
    // The breakdown panels begin with the first of them the column holds.
    QWidget* firstBreakdown = nullptr;
    for (AttributeSection section : {AttributeSection::basic, AttributeSection::critical,
                                     AttributeSection::damagePlus, AttributeSection::reaction}) {
        PanelSlot* slot = attributes->section(section);
        if (!firstBreakdown && slot->panel() && slot->isVisibleTo(attributes)) {
            firstBreakdown = slot;
        }
    }
    ASSERT_NE(firstBreakdown, nullptr);
    const struct {
        const char* entry;
        QWidget* target;  // null: the top
    } cases[] = {
        {"moreFunctionsEntry", frame()->slotWidget(MainFrameSlot::footer)},
        {"characterStatsEntry", nullptr},
        {"dmgPanelEntry", frame()->slotWidget(MainFrameSlot::skillDamage)},
        {"optionsPanelEntry", attributes->section(AttributeSection::options)},
        {"basicPanelEntry", firstBreakdown},
        {"characterStatsEntry", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        QAbstractButton* button = entry(c.entry);
        ASSERT_NE(button, nullptr);
        const int start = bar->value();
        const int expected = c.target ? offsetOf(c.target) : 0;
        button->click();
        // The glide is looked at as the press starts it: on a busy machine the event loop may
        // take longer than the whole glide before the test sees it again.
        const QPointer<QVariantAnimation> scroll = action()->scrollAnimation();
        if (expected != start) {
            ASSERT_NE(scroll, nullptr);
            EXPECT_EQ(scroll->duration(), 400);
            EXPECT_EQ(scroll->easingCurve().type(), QEasingCurve::InOutCubic);
            EXPECT_EQ(scroll->endValue().toInt(), expected);
        }
        ASSERT_TRUE(waitUntil([this] { return action()->scrollAnimation() == nullptr; }, 20000));
        EXPECT_EQ(bar->value(), expected);
    }
}

TEST_F(FloatingActionTest, AnalysisAndImportOpenTheirDialogs) {
    choose("panelAnalysisEntry");
    EXPECT_EQ(root->findChildren<PanelAnalysisDialog*>().size(), 1);
    for (auto* dialog : root->findChildren<PanelAnalysisDialog*>()) dialog->close();
    settle();
    choose("importFromUidEntry");
    EXPECT_EQ(root->findChildren<ImportDialog*>().size(), 1);
}

TEST_F(FloatingActionTest, TheButtonLeavesTheLastPanelAndSnackBarsUncovered) {
    for (const int width : {420, 1100, 1199, 1200, 1400, 1920}) {
        SCOPED_TRACE(width);
        resize(width);
        QScrollBar* bar = frame()->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
        const QRect button(dial()->mainButton()->mapTo(frame(), QPoint(0, 0)), QSize(56, 56));
        EXPECT_TRUE(frame()->rect().contains(button));
        // Scrolled to its end, the grid shows every footer control beside or above the button.
        QWidget* footer = frame()->slotWidget(MainFrameSlot::footer);
        for (QWidget* control : footer->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(frame())) continue;
            if (!qobject_cast<QAbstractButton*>(control) &&
                !qobject_cast<QAbstractSlider*>(control) && !qobject_cast<QLabel*>(control)) {
                continue;
            }
            const QRect place(control->mapTo(frame(), QPoint(0, 0)), control->size());
            EXPECT_FALSE(place.intersects(button)) << control->objectName().toStdString();
        }
    }

    // A snack bar along the bottom lifts the button above it. Its end leaves the button where
    // it is, as the strip it took stays, until the player scrolls the grid from its end.
    const QRect resting(dial()->mainButton()->mapTo(root.get(), QPoint(0, 0)), QSize(56, 56));
    SnackBarHost::of(frame())->showSnackBar(
        SnackBarContent::untilDismissed(QStringLiteral("A message"), kErrorRed));
    SnackBarHost::of(frame())->finishAnimations();
    settle();
    ASSERT_NE(snackBar(), nullptr);
    const QRect lifted(dial()->mainButton()->mapTo(root.get(), QPoint(0, 0)), QSize(56, 56));
    EXPECT_LT(lifted.bottom(), snackBar()->geometry().top());
    SnackBarHost::of(frame())->hideCurrent();
    settle();
    EXPECT_EQ(QRect(dial()->mainButton()->mapTo(root.get(), QPoint(0, 0)), QSize(56, 56)), lifted);
    QScrollBar* bar = frame()->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() - 2 * SnackBarHost::of(frame())->room());
    settle();
    EXPECT_EQ(QRect(dial()->mainButton()->mapTo(root.get(), QPoint(0, 0)), QSize(56, 56)), resting);
}

TEST_F(FloatingActionTest, TheDrawersAndTheDialogsDimLayersCoverTheButton) {
    const auto topmostAtButton = [this] {
        const QPoint centre = dial()->mainButton()->mapTo(root.get(), QPoint(28, 28));
        return root->childAt(centre);
    };
    ASSERT_EQ(topmostAtButton(), dial()->mainButton());
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    } cases[] = {
        {"drawer", [this] { frame()->drawer()->open(false); },
         [this] { frame()->drawer()->close(false); }},
        {"dialog", [this] { frame()->importCallback()(); },
         [this] {
             for (auto* dialog : root->findChildren<ImportDialog*>()) dialog->close();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        settle();
        // A window resize places the button again, as a snack bar or a rebuild does.
        resize(1100);
        QWidget* top = topmostAtButton();
        EXPECT_NE(top, dial()->mainButton());
        EXPECT_FALSE(dial()->isAncestorOf(top));
        c.close();
        settle();
        resize(1199);
        EXPECT_EQ(topmostAtButton(), dial()->mainButton());
    }
}

TEST_F(FloatingActionTest, Screenshot) {
    const QString path = qEnvironmentVariable("SULDANE_SPEED_DIAL_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_SPEED_DIAL_SCREENSHOT to save one";
    shell_test::RestoreLook look;
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    const int width = qEnvironmentVariableIntValue("SULDANE_SPEED_DIAL_WIDTH");
    resize(width > 0 ? width : 1199);
    dial()->mainButton()->click();
    dial()->finishAnimations();
    settle();
    ASSERT_TRUE(root->grab().save(path, "PNG"));
}
