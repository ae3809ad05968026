/*
 * Drives a real footer panel by clicks, pastes and slider presses, and checks what it leaves in
 * the build state, the preferences, the clipboard, the log and the message bar. The fixture puts
 * its own settings, HTTP client, clipboard and URL opener in place of the program's before it
 * builds the panel, and gives the old ones back once the panel is gone. Sharing crosses a real
 * HTTP connection, so those tests wait for the reply, while pasting and saving are checked right
 * after the click. The build state and the variables are global to the program, so a test that
 * changes a value sets it back itself or leaves that to the fixture.
 */
#include "app/panels/footer_panel.h"
#include "core/program.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTcpServer>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "app/l10n/localization.h"
#include "app/pages/main_frame.h"
#include "app/panels/character_basic.h"
#include "app/platform/app_settings.h"
#include "app/platform/network_http_client.h"
#include "app/platform/test_doubles.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/glyph_icons.h"
#include "app/widgets/slider_touch.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "core/components/footer/footer_model.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "devserver.h"
#include "options_state_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

// The server's configuration and the client's settings both take this one constant, so the two
// sides agree. It is also the text that the share test looks for in the log.
constexpr char kToken[] =
    "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"
    "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"
    "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"
    "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Called from a member initializer of the fixture, before SetUp runs, so it may depend on nothing
// that SetUp prepares.
devserver::Config serverConfig() {
    devserver::Config config;
    config.dataDir = std::filesystem::path(SULDANE_SOURCE_DIR) / "tests/fixtures/server";
    config.uploadToken = kToken;
    return config;
}

// A footer in its own window, with the local services server as content server and website,
// in-memory preferences and clipboard, and a recording URL opener.
struct FooterFixture : ::testing::Test {
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    // Members go in reverse order of declaration, so this and the kept build outlive the language,
    // the server and the window declared below them.
    shell_test::RestoreLook lookGivenBack_;
    // Besides the language this carries the in-memory preferences: the save tests reach them as
    // language.prefs.store to read what was written or to make writes fail.
    shell_test::ScopedLanguage language{"en_US"};
    // Only constructed here. SetUp starts it before asking for its base URL.
    devserver::DevServer server{serverConfig()};
    // The test keeps a share of the clipboard it installs, so it can set the content before a
    // paste and read it after a copy. The opener below works the same way.
    std::shared_ptr<MemoryClipboard> clip = std::make_shared<MemoryClipboard>();
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    // This and the next three hold what the setters returned in SetUp. A test may install further
    // replacements and drop their return values, because TearDown puts back the ones kept here.
    std::shared_ptr<Clipboard> previousClipboard;
    std::shared_ptr<UrlOpener> previousOpener;
    std::shared_ptr<HttpClient> previousHttp;
    std::optional<AppSettings> previousSettings;
    LogCapture log;
    // Counted up by the callback that SetUp hands to the panel.
    int imports = 0;
    std::unique_ptr<QWidget> window;
    // Owned by the window through Qt's parent link, so it dangles as soon as the window is reset.
    FooterPanel* footer = nullptr;

    // The order matters: the server must run before its address goes into the settings, and all
    // the replacements are in place before the panel exists and can use them.
    void SetUp() override {
        shell_test::ensureCatalogs();
        server.start();
        AppSettings settings;
        settings.contentServer = QString::fromStdString(server.baseUrl());
        settings.website = QString::fromStdString(server.baseUrl());
        settings.uploadToken = Secret(QString::fromLatin1(kToken));
        previousSettings = setAppSettings(settings);
        previousHttp = setHttpClient(std::make_shared<NetworkHttpClient>());
        previousClipboard = setClipboard(clip);
        previousOpener = setUrlOpener(opener);
        window = std::make_unique<QWidget>();
        window->resize(1200, 400);
        // The callback captures the fixture, which outlives the panel because TearDown destroys
        // the window first.
        footer = new FooterPanel([this] { ++imports; }, window.get());
        window->show();
        shell_test::settle();
    }
    // The window goes first, so that no panel is left to use the services while they are
    // exchanged. The server stops last, after the client that talks to it has been replaced.
    void TearDown() override {
        window.reset();
        setUrlOpener(previousOpener);
        setClipboard(previousClipboard);
        setHttpClient(previousHttp);
        setAppSettings(previousSettings);
        // The paste tests turn this global flag on with the code word; left on, it would leak into
        // the tests that follow.
        variables.spoilermode = false;
        server.stop();
    }

    // Looks the button up by its object name and gives null when there is none. Most callers click
    // the result unchecked, so renaming a button in the panel means changing the names here too.
    QPushButton* button(const char* name) const {
        return footer->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Gives an empty string when no message is up, which lets a test check for silence with
    // isEmpty().
    QString snackText() const {
        SnackBar* bar = SnackBarHost::of(footer)->current();
        return bar ? bar->text() : QString();
    }
};

// What an icon shows at 24 px: the drawn pixels, all of them white.
struct IconPixels {
    // Counts pixels with an alpha of 32 or more.
    int drawn = 0;
    // Counts those of the drawn pixels that have at least one channel below 250.
    int notWhite = 0;
};

IconPixels iconPixels(const QIcon& icon) {
    // This format keeps colour apart from alpha: a half-transparent white edge pixel reads as 255,
    // 255, 255 and still counts as white.
    const QImage image = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    IconPixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The faintest edge pixels say little about the colour, so alpha 31 is passed over and
            // 32 is counted.
            if (c.alpha() < 32) continue;
            ++pixels.drawn;
            // A small tolerance for rounding: 250, 255, 255 passes as white, 249, 255, 255 does
            // not.
            if (c.red() < 250 || c.green() < 250 || c.blue() < 250) ++pixels.notWhite;
        }
    }
    return pixels;
}

}  // namespace

TEST_F(FooterFixture, ButtonsShowWhiteGlyphsOfTwentyFourOnThePrimaryColour) {
    // Opens the dialog directly with an id, so its two buttons can be examined without an upload.
    footer->showShareDialog(QStringLiteral("42"));
    ASSERT_NE(footer->shareDialog(), nullptr);
    shell_test::settle();
    struct Case {
        // The widget to search in: four buttons are looked up in the panel and two in the share
        // dialog.
        QWidget* owner;
        const char* name;
        Glyph glyph;
    };
    QWidget* dialog = footer->shareDialog();
    const Case cases[] = {
        {footer, "shareBuild", Glyph::share}, {footer, "importFromUid", Glyph::list},
        {footer, "pasteBuild", Glyph::paste}, {footer, "saveBuild", Glyph::save},
        {dialog, "openLink", Glyph::link},    {dialog, "copyLink", Glyph::copy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = c.owner->findChild<QPushButton*>(QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->iconSize(), QSize(24, 24));
        const IconPixels pixels = iconPixels(b->icon());
        EXPECT_GT(pixels.drawn, 20) << "the glyph shows";
        EXPECT_EQ(pixels.notWhite, 0);
        // Compared pixel by pixel with a freshly made icon, so two buttons with swapped glyphs
        // fail here although both are white and drawn.
        EXPECT_EQ(b->icon().pixmap(24, 24).toImage(),
                  glyphIcon(c.glyph, Qt::white).pixmap(24, 24).toImage())
            << "the glyph of its action";
        // Left of the rounded corners, below the text's reach: the button's own fill.
        const QImage face = b->grab().toImage();
        EXPECT_EQ(face.pixelColor(3, face.height() / 2), b->palette().color(QPalette::Highlight));
    }
    // Six different glyphs, so that the buttons tell their actions apart.
    QList<QImage> seen;
    for (const Case& c : cases) {
        // Each glyph is compared with those before it, so the sixth is checked against five and a
        // pair of equal ones is reported at the later name.
        const QImage image = glyphIcon(c.glyph, Qt::white).pixmap(24, 24).toImage();
        EXPECT_FALSE(seen.contains(image)) << c.name;
        seen.append(image);
    }
}

TEST_F(FooterFixture, ShareUploadsTheRecordAndShowsTheLink) {
    // Taken before the click, so it is the build as it stood when the upload was asked for.
    const std::string record = helper::exportdata(program::state(), variables).dump();
    button("shareBuild")->click();
    // Checked without waiting: the loading message has to be up by the time the click returns,
    // before the reply is handled.
    EXPECT_EQ(snackText(), "Loading.....");
    ASSERT_TRUE(waitUntil([&] { return footer->shareDialog() != nullptr; }));

    const auto uploads = server.requests(devserver::Route::BuildUpload);
    ASSERT_EQ(uploads.size(), 1u);
    const auto& r = uploads.front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/dbuilds/");
    EXPECT_EQ(r.header("content-type"), "application/json; charset=UTF-8");
    EXPECT_EQ(r.header("Authorization"), std::string("Bearer ") + kToken);
    // The expected body comes from the same function of the footer model. Parsing into
    // ordered_json keeps the members in their written order, which a comparison of plain text
    // needs.
    EXPECT_EQ(r.body, footer::shareRequestBody(variables.currentcharacter,
                                               nlohmann::ordered_json::parse(record)));
    // The token is never written to the log.
    EXPECT_FALSE(log.contains(kToken));

    const QString link = footer->shareDialog()->findChild<QLabel*>("shareLink")->text();
    const QString prefix = QString::fromStdString(server.baseUrl()) + "/build.html?id=";
    ASSERT_TRUE(link.startsWith(prefix)) << link.toStdString();
    // What follows the prefix is the id alone: a link ending in "build.html?id=12" leaves "12".
    const QString id = link.mid(prefix.size());
    // The server numbers its uploads; that id ends the link.
    bool isNumber = false;
    // This call also sets the flag that the next check reads, so the two stay in this order. Text
    // that is no number gives 0 and fails both.
    EXPECT_GT(id.toLongLong(&isNumber), 0);
    EXPECT_TRUE(isNumber) << id.toStdString();
    // The loading message must be gone once the dialog is up.
    EXPECT_TRUE(snackText().isEmpty());

    footer->shareDialog()->findChild<QPushButton*>("copyLink")->click();
    EXPECT_EQ(clip->content, link);
    EXPECT_EQ(snackText(), "Copied to your clipboard!");
    footer->shareDialog()->findChild<QPushButton*>("openLink")->click();
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(link)});
}

TEST_F(FooterFixture, ShareFailuresAreShownAndOpenNoDialog) {
    struct Case {
        devserver::Failure failure;
        QString shown;
    };
    // Two kinds of failure: an error status, and a reply with status 200 whose JSON is well formed
    // but holds no usable id. One has no id at all, the other has the fraction 1.5.
    const std::vector<Case> cases{
        {devserver::Failure::withStatus(500),
         "The build could not be shared: the service answered 500"},
        {devserver::Failure::withStatus(503),
         "The build could not be shared: the service answered 503"},
        {devserver::Failure::reply(200, R"({"data":{"attributes":{}}})"),
         "The build could not be shared: the reply could not be read"},
        {devserver::Failure::reply(200, R"({"data":{"id":1.5}})"),
         "The build could not be shared: the reply could not be read"},
    };
    for (const Case& c : cases) {
        server.setFailure(devserver::Route::BuildUpload, c.failure);
        // Clears the message of the case before. The last two cases expect the same words, so a
        // message left standing would satisfy the wait before the new reply came.
        SnackBarHost::of(footer)->hideCurrent();
        button("shareBuild")->click();
        // Waits for the exact words, since the loading message comes first and must not end the
        // wait.
        EXPECT_TRUE(waitUntil([&] { return snackText() == c.shown; })) << snackText().toStdString();
        EXPECT_EQ(footer->shareDialog(), nullptr);
    }
}

TEST_F(FooterFixture, AShareWithoutAnyReplyEndsAtTheDeadlineInATranslatedRedMessage) {
    // A content server that takes the connection and never answers.
    QTcpServer silent;
    // No port is named, so the system picks a free one, which serverPort() then tells.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Starts from a copy of the settings in force, so just the content server differs from what
    // SetUp installed.
    AppSettings settings = appSettings();
    settings.contentServer = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
    setAppSettings(settings);
    // Replaces the client from SetUp with one that has limits of its own. The value returned is
    // dropped here, since TearDown restores the client that SetUp kept.
    setHttpClient(std::make_shared<NetworkHttpClient>(HttpLimits{300, 1 << 20}));

    const struct {
        const char* locale;
        const char* shown;
    } cases[] = {
        {"en_US", "Could not reach the share service: no reply came in time"},
        {"zh_CN", "无法连接分享服务：服务器未能及时回应"},
        {"ja_JP", "共有サービスに接続できません：サーバーの応答がタイムアウトしました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Hides the fixture's member of the same name for one pass and ends with it, so each case
        // starts from the fixture's language again.
        shell_test::ScopedLanguage language(c.locale);
        SnackBarHost::of(footer)->hideCurrent();
        // Translated after the language is set, because both the check after the click and the
        // wait compare with the words in this case's language.
        const QString loading = l10n::t("Loading.....");
        button("shareBuild")->click();
        EXPECT_EQ(snackText(), loading);
        ASSERT_TRUE(waitUntil([&] { return snackText() != loading; }, 20000));
        EXPECT_EQ(snackText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(SnackBarHost::of(footer)->current()->content().background,
                  QColor(0xF4, 0x43, 0x36));
        // Nothing may queue behind the failure, such as a second message for the same share.
        EXPECT_EQ(SnackBarHost::of(footer)->waiting(), 0);
        EXPECT_EQ(footer->shareDialog(), nullptr);
    }
    // The connection is never fetched from the server, so it is still pending here. That proves
    // the client did connect, and that the message comes from the missing reply and not from a
    // refused connection.
    EXPECT_TRUE(silent.hasPendingConnections());
}

TEST_F(FooterFixture, PasteAppliesRecordsSwitchesTheModeAndRefusesJunk) {
    GlobalState& gs = program::state();
    auto record = helper::exportdata(program::state(), variables);
    // A copy of the present build with one member changed, so a level of 50 afterwards can come
    // only from the paste.
    record["level"] = 50;
    const std::string text = record.dump();

    clip->content = QString::fromStdString(text);
    button("pasteBuild")->click();
    EXPECT_EQ(gs.level(), 50);
    // Only the length of the clipboard reaches the log (loading details at debug level may
    // mention level rows, so look for the pasted text and its team members instead).
    EXPECT_FALSE(log.contains(text));
    EXPECT_FALSE(log.contains("\"kazuhaem\""));
    EXPECT_TRUE(log.contains("paste: " + std::to_string(text.size()) + " characters"));

    // This word is taken as a switch for the mode, not as a build record, so it brings no decoding
    // error.
    clip->content = "qjx";
    button("pasteBuild")->click();
    EXPECT_TRUE(variables.spoilermode);
    EXPECT_EQ(snackText(), "Unreleased Content Mode Activated");
    SnackBarHost::of(footer)->hideCurrent();

    // Taken after the accepted paste, so it holds level 50. The refused pastes below are compared
    // with this text to show that none of them changed part of the build.
    const std::string before = helper::exportdata(program::state(), variables).dump();
    clip->content = "plain words";
    button("pasteBuild")->click();
    EXPECT_EQ(snackText(), "Error: The copied text is not a build record")
        << "the decoder's internals are not shown";
    EXPECT_EQ(helper::exportdata(program::state(), variables).dump(), before);
    SnackBarHost::of(footer)->hideCurrent();

    auto refused = helper::exportdata(program::state(), variables);
    // Lies between the allowed steps 80 and 90, so it is refused for not being on the list
    // although it is within the range.
    refused["level"] = 85;
    clip->content = QString::fromStdString(refused.dump());
    button("pasteBuild")->click();
    // The player reads which field is refused, in the panels' words; the reader's account of
    // the member goes to the log only.
    // It says what the field may hold, as the reader knows it.
    EXPECT_EQ(snackText(),
              "Error: The build record's Character level must be one of 1, 10, 20, 30, 40, 50, "
              "60, 70, 80, 90, so nothing was changed");
    EXPECT_TRUE(log.contains("build record member \"level\": must be one of"));
    EXPECT_EQ(helper::exportdata(program::state(), variables).dump(), before);
    SnackBarHost::of(footer)->hideCurrent();
    // The refused record is still on the clipboard, so the next click repeats the same refusal in
    // another language.
    ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"zh", "CN"}));
    button("pasteBuild")->click();
    EXPECT_EQ(snackText(),
              QStringLiteral("错误：该配置记录中的角色等级必须是1, 10, 20, 30, 40, 50, "
                             "60, 70, 80, 90之一，因此没有做任何更改"));
    SnackBarHost::of(footer)->hideCurrent();
    ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"en", ""}));

    // Built afresh from the unchanged state. The earlier copy still holds level 85 and would be
    // refused for that instead.
    refused = helper::exportdata(program::state(), variables);
    // One above the highest allowed value, 15.
    refused["eburstlv"] = 16;
    clip->content = QString::fromStdString(refused.dump());
    button("pasteBuild")->click();
    EXPECT_EQ(snackText(),
              "Error: The build record's Elemental Burst Lv must be from 1 to 15, so nothing was "
              "changed");
    EXPECT_EQ(helper::exportdata(program::state(), variables).dump(), before);
    SnackBarHost::of(footer)->hideCurrent();

    // A clipboard without text, or with an empty one, is told, not passed over in silence.
    for (const std::optional<QString>& nothing :
         {std::optional<QString>(), std::optional(QString())}) {
        // The first pass has no text at all, the second a text of length zero; both must give the
        // same message.
        clip->content = nothing;
        button("pasteBuild")->click();
        EXPECT_EQ(snackText(), "Error: There is no text on the clipboard to paste");
        EXPECT_EQ(helper::exportdata(program::state(), variables).dump(), before);
        SnackBarHost::of(footer)->hideCurrent();
    }

    gs.setLevel(80);
}

// A failure's message says what the last try came to: once the same action succeeds, it goes, and
// nothing comes back from behind the success to say otherwise.
TEST_F(FooterFixture, AnActionThatSucceedsTakesItsEarlierFailureAway) {
    SnackBarHost* host = SnackBarHost::of(footer);
    // Reads and hides the current message until none is left, so the list shows what was queued as
    // well as what was visible. Calling it also empties the host for the next step.
    const auto messages = [host] {
        QStringList texts;
        while (SnackBar* bar = host->current()) {
            texts << bar->text();
            host->hideCurrent();
        }
        return texts;
    };
    // Both records are made before the first paste and differ in their level alone: 85 is refused,
    // 70 is accepted.
    auto refused = helper::exportdata(program::state(), variables);
    refused["level"] = 85;
    auto applied = helper::exportdata(program::state(), variables);
    applied["level"] = 70;
    clip->content = QString::fromStdString(refused.dump());
    button("pasteBuild")->click();
    ASSERT_TRUE(snackText().endsWith("so nothing was changed")) << snackText().toStdString();
    clip->content = QString::fromStdString(applied.dump());
    button("pasteBuild")->click();
    EXPECT_EQ(program::state().level(), 70);
    // An accepted paste shows no message of its own, so with the earlier refusal gone the list
    // must be empty.
    EXPECT_EQ(messages(), QStringList());

    auto& store = *language.prefs.store;
    store.failWrites = true;
    button("saveBuild")->click();
    ASSERT_TRUE(snackText().startsWith("Error: This build could not be saved"));
    store.failWrites = false;
    button("saveBuild")->click();
    const QStringList shown = messages();
    // One message exactly: the success. Two would mean that the earlier failure was still waiting
    // behind it.
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[0].startsWith("Your build is saved"));
    program::state().setLevel(80);
}

// The unreleased-content code changes no build value; what it unlocks shows at once all the same.
TEST_F(FooterFixture, TheUnreleasedCodeShowsTheWikiButtonWithoutABuildChange) {
    // A frame outside the fixture's window, with an empty import callback. The paste happens in
    // the footer, so the change has to reach a panel that is not related to it.
    MainFrame frame{MainFrame::ImportCallback{}};
    auto* basics = new CharacterBasic;
    frame.setPanel(MainFrameSlot::characterBasic, basics);
    frame.resize(1300, 900);
    frame.show();
    shell_test::settle();
    // The button must start out hidden, otherwise finding it shown later would prove nothing.
    ASSERT_TRUE(basics->wikiButton()->isHidden());

    clip->content = "qjx";
    button("pasteBuild")->click();
    ASSERT_TRUE(variables.spoilermode);
    ASSERT_TRUE(waitUntil([&] { return !basics->wikiButton()->isHidden(); }))
        << "the unlocked wiki button stays hidden";
}

TEST_F(FooterFixture, SaveAppendsCapsAndReportsOnlyWrittenSaves) {
    auto& store = *language.prefs.store;
    // In a pyro theme the primary colour is the red of the error messages.
    const QColor errorRed(0xF4, 0x43, 0x36);
    // A copy with only the highlight changed, set on this footer alone, so other widgets keep
    // their palette.
    QPalette pyro = footer->palette();
    pyro.setColor(QPalette::Highlight, errorRed);
    footer->setPalette(pyro);
    button("saveBuild")->click();
    ASSERT_EQ(store.getStringList("items")->size(), 1);
    // The stored entry must equal the exported record character for character.
    EXPECT_EQ(store.getStringList("items")->front().toStdString(),
              helper::exportdata(program::state(), variables).dump());
    EXPECT_TRUE(snackText().startsWith("Your build is saved"));
    ASSERT_NE(SnackBarHost::of(footer)->current(), nullptr);
    const QColor savedFill = SnackBarHost::of(footer)->current()->content().background;
    EXPECT_EQ(savedFill, theme::successFill(pyro, errorRed)) << "success is never red";
    // The error red has a hue of 4, so the fill needs 45 or more. A grey has the hue -1, which is
    // only 5 away, and fails too.
    EXPECT_GT(std::abs(savedFill.hsvHue() - errorRed.hsvHue()), 40)
        << savedFill.name().toStdString();
    // 4.5 to 1 is the usual least contrast for readable text of normal size, here white on the
    // fill.
    EXPECT_GE(theme::contrastRatio(Qt::white, savedFill), 4.5);
    SnackBarHost::of(footer)->hideCurrent();

    QStringList hundred;
    for (int i = 0; i < 100; ++i) hundred << QString::number(i);
    // Replaces the list with the entries "0" to "99", which also removes the build saved above.
    store.setStringList("items", hundred);
    button("saveBuild")->click();
    button("saveBuild")->click();
    const QStringList items = *store.getStringList("items");
    // Two saves on top of 100 entries would make 102, so one was dropped. It was "1", at the
    // second place: the first entry stays "0" and the next one is now "2".
    ASSERT_EQ(items.size(), 101);
    EXPECT_EQ(items[0], "0");
    EXPECT_EQ(items[1], "2");
    SnackBarHost::of(footer)->hideCurrent();
    while (SnackBarHost::of(footer)->current()) SnackBarHost::of(footer)->hideCurrent();

    // Set after the list was read into items, so the last check can show that a failed save leaves
    // the stored list as it was.
    store.failWrites = true;
    button("saveBuild")->click();
    EXPECT_EQ(snackText(),
              "Error: This build could not be saved\n/config/suldane/preferences.json could "
              "not be written because the disk is full.");
    EXPECT_EQ(*store.getStringList("items"), items);
}

TEST_F(FooterFixture, SaveNeverWritesOverSavedBuildsItCannotRead) {
    auto& store = *language.prefs.store;
    // Stored as a single string where a list of strings is expected, which makes the entry
    // unreadable as saved builds.
    store.setString("items", "[\"an older build\"]");
    // Read after the line above has written its value, so that write is not held against the save.
    const int writes = store.writeCount;
    button("saveBuild")->click();
    EXPECT_EQ(snackText(),
              "Error: The saved builds on this device could not be read, so this build was not "
              "saved");
    EXPECT_EQ(store.getString("items"), "[\"an older build\"]");
    // Equal text alone would not rule out a write that put the same value back; the unchanged
    // count does.
    EXPECT_EQ(store.writeCount, writes);
}

TEST_F(FooterFixture, ImportCallsTheCallbackAndSlidersSetTheScales) {
    button("importFromUid")->click();
    EXPECT_EQ(imports, 1);
    GlobalState& gs = program::state();
    // First direction: moving a slider changes the state at once.
    footer->statScaleSlider()->setValue(7);
    footer->dmgScaleSlider()->setValue(3);
    EXPECT_EQ(gs.statScale(), 7);
    EXPECT_EQ(gs.dmgScale(), 3);
    // Other direction: a change of the state moves the sliders, checked after settling. It also
    // puts both scales back to 10.
    gs.setStatScale(10);
    gs.setDmgScale(10);
    shell_test::settle();
    EXPECT_EQ(footer->statScaleSlider()->value(), 10);
    EXPECT_EQ(footer->dmgScaleSlider()->value(), 10);
}

TEST_F(FooterFixture, APressOnAScaleTrackPutsTheHandleThereAndADragShowsTheValue) {
    GlobalState& gs = program::state();
    footer->move(0, 150);  // room above the sliders for the bubble
    shell_test::settle();
    struct Case {
        const char* name;
        QSlider* slider;
        // A function and not a value, because the scale is read again after the press, after the
        // drag and after the release.
        std::function<double()> stored;
        int from;
        int to;
    };
    const Case cases[] = {
        {"stat scale, far right", footer->statScaleSlider(), [&] { return gs.statScale(); }, 2, 9},
        {"stat scale, far left", footer->statScaleSlider(), [&] { return gs.statScale(); }, 10, 1},
        {"dmg scale, next stop", footer->dmgScaleSlider(), [&] { return gs.dmgScale(); }, 5, 6},
        {"dmg scale, middle", footer->dmgScaleSlider(), [&] { return gs.dmgScale(); }, 10, 4},
    };
    for (const Case& c : cases) {
        QSlider* slider = c.slider;
        slider->setValue(c.from);
        shell_test::settle();
        // Where the handle stands at `to`: a press there, beside the handle, takes it there.
        const QPoint target = sliderHandleRect(slider, c.to).center();
        // Guards the case itself: a press that landed on the handle where it stands would take
        // hold of it and show no jump. This is tightest for the step from 5 to 6.
        ASSERT_FALSE(sliderHandleRect(slider, c.from).contains(target)) << c.name;
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, target);
        EXPECT_EQ(slider->value(), c.to) << c.name;
        EXPECT_EQ(c.stored(), c.to) << c.name;
        EXPECT_TRUE(slider->isSliderDown()) << c.name << ": the press goes on as a drag";

        // While held, the bubble over the handle shows the value.
        QLabel* bubble = sliderValueBubble(slider);
        ASSERT_NE(bubble, nullptr) << c.name;
        EXPECT_TRUE(bubble->isVisible()) << c.name;
        EXPECT_EQ(bubble->text(), QString::number(c.to)) << c.name;
        // The handle's rectangle is in the slider's coordinates, so it is mapped to the window
        // before it is compared with the bubble's geometry.
        const QRect handle(slider->mapTo(window.get(), sliderHandleRect(slider, c.to).topLeft()),
                           sliderHandleRect(slider, c.to).size());
        // Vertical positions grow downwards, so the bubble is above when its bottom edge is no
        // greater than the handle's top.
        EXPECT_LE(bubble->geometry().bottom(), handle.top()) << c.name << ": over the handle";
        EXPECT_TRUE(bubble->geometry().left() <= handle.center().x() &&
                    handle.center().x() <= bubble->geometry().right())
            << c.name;

        // Dragging on moves the handle, the value and the bubble with the pointer.
        const int next = c.to > 5 ? c.to - 2 : c.to + 2;
        QTest::mouseMove(slider, sliderHandleRect(slider, next).center());
        EXPECT_EQ(slider->value(), next) << c.name;
        EXPECT_EQ(c.stored(), next) << c.name;
        EXPECT_EQ(bubble->text(), QString::number(next)) << c.name;

        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier,
                            sliderHandleRect(slider, next).center());
        EXPECT_FALSE(slider->isSliderDown()) << c.name;
        EXPECT_FALSE(bubble->isVisible()) << c.name << ": the bubble stays after the drag";
        // Letting go must neither return the scale to the pressed value nor move it further.
        EXPECT_EQ(c.stored(), next) << c.name;
    }
    // The cases leave other values behind in the global state, so both scales go back to 10 for
    // the tests that follow.
    gs.setStatScale(10);
    gs.setDmgScale(10);
}
