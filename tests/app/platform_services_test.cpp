// The platform enum, clipboard, URL opener, file saver, toast and the desktop stand-ins for the
// mobile services.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include "app/platform/test_doubles.h"
#include "platform_test_support.h"

namespace {

// Overrides behave like a stack: each PlatformOverride puts back what was in force before it when
// its scope ends. The checks after the inner and outer blocks show both levels unwinding, first to
// the case's platform and then to the real one.
TEST(PlatformTest, TheRealPlatformUnlessATestSaysOtherwise) {
#if defined(Q_OS_LINUX)
    EXPECT_EQ(currentPlatform(), Platform::linux);
#endif
    // Read before any override exists, so the later comparisons hold on whichever system runs the
    // test.
    const Platform real = currentPlatform();
    const struct {
        Platform platform;
        const char* name;
        bool mobile;
    } cases[] = {
        {Platform::windows, "windows", false}, {Platform::linux, "linux", false},
        {Platform::macos, "macos", false},     {Platform::android, "android", true},
        {Platform::ios, "ios", true},
    };
    for (const auto& c : cases) {
        {
            PlatformOverride pretend(c.platform);
            EXPECT_EQ(currentPlatform(), c.platform);
            {
                PlatformOverride nested(Platform::ios);
                EXPECT_EQ(currentPlatform(), Platform::ios);
            }
            EXPECT_EQ(currentPlatform(), c.platform);
        }
        EXPECT_EQ(currentPlatform(), real);
        EXPECT_EQ(platformName(c.platform), c.name);
        EXPECT_EQ(isMobile(c.platform), c.mobile);
    }
    // The setter returns the override it replaces, not the platform in force. None is active here,
    // so the result is empty even though currentPlatform() has a value. The next call passes
    // nullopt to clear the override and gets android back, after which the real platform shows
    // again.
    EXPECT_FALSE(setPlatformForTests(Platform::android));
    EXPECT_EQ(setPlatformForTests(std::nullopt), Platform::android);
    EXPECT_EQ(currentPlatform(), real);
}

TEST(ClipboardTest, TheSystemClipboardKeepsTextAndTellsWhenThereIsNone) {
    SystemClipboard board;
    const QString record = QStringLiteral("{\"character\":\"10000037\",\"note\":\"星\"}");
    ASSERT_TRUE(board.setText(record));
    EXPECT_EQ(board.text(), record);

    // The clipboard takes ownership of the mime data in setMimeData, so there is no delete here.
    auto* image = new QMimeData;
    // The length is given explicitly, so exactly four bytes are stored: 0x89 and the letters PNG.
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(image);
    // With only an image on the clipboard, text() gives an empty result instead of the record set
    // earlier.
    EXPECT_FALSE(board.text());
}

// Receives what QDesktopServices would have handed to the system.
class UrlSink : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> received;
  public slots:
    void handle(const QUrl& url) { received.append(url); }
};

TEST(UrlOpenerTest, OnlyWebAddressesReachTheSystem) {
    UrlSink sink;
    const QStringList schemes = {"http",       "https", "file",       "mailto",
                                 "javascript", "ftp",   "zoradudurer"};
    // The refused schemes get a handler too. If the opener let one through, it would land in the
    // sink and fail the comparison instead of starting a program on the machine.
    for (const QString& scheme : schemes) QDesktopServices::setUrlHandler(scheme, &sink, "handle");

    // QUrl lower-cases the scheme, so the HTTPS row reaches the handler registered for "https".
    // The refused rows include an address with no scheme, one with no host and an empty one, as
    // well as schemes other than http and https.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://suldane.example/build.html?id=12", true},
        {"http://127.0.0.1:8080/", true},
        {"HTTPS://Suldane.Example/Page", true},
        {"file:///etc/passwd", false},
        {"mailto:someone@suldane.example", false},
        {"javascript:alert(1)", false},
        {"ftp://suldane.example/file", false},
        {"zoradudurer://widget/open", false},
        {"suldane.example/page", false},
        {"https://", false},
        {"", false},
    };
    DesktopUrlOpener opener;
    LogCapture log;
    for (const auto& c : cases) {
        // Each row must see only its own delivery, as the sink is shared by the whole loop.
        sink.received.clear();
        const QUrl url(QString::fromUtf8(c.address));
        EXPECT_EQ(opener.canOpen(url), c.opens) << c.address;
        EXPECT_EQ(opener.open(url), c.opens) << c.address;
        // Comparing the whole list checks that an accepted address arrives exactly once and
        // unchanged, and that a refused one does not arrive.
        EXPECT_EQ(sink.received, c.opens ? QList<QUrl>{url} : QList<QUrl>{}) << c.address;
    }
    EXPECT_TRUE(log.contains("refused an address with the scheme javascript"));
    // The log may name the refused scheme but must not carry the rest of the address, here the
    // path of the file row.
    EXPECT_FALSE(log.contains("passwd"));
    // Handlers are registered for the whole process while the sink lives on this stack, so they
    // are removed before it goes out of scope. The loop above uses EXPECT, which lets a failing
    // row still reach this cleanup.
    for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}

class FileSaverTest : public ::testing::Test {
  protected:
    // A file that can't be opened reads as empty. Callers compare against non-empty bytes, so a
    // missing file still fails the test.
    QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // GoogleTest builds a new fixture for each test, so each one starts with its own empty
    // directory, deleted with the fixture.
    QTemporaryDir dir;
};

TEST_F(FileSaverTest, SavesUnderTheNameAndNeverReplacesAFile) {
    // The Downloads folder does not exist yet, so the successful first save also shows that it
    // gets created.
    DownloadsFileSaver saver(dir.filePath("Downloads"));
    const QString name = QStringLiteral("1000003720240131090507");
    const QStringList expected = {name + ".png", name + " (1).png", name + " (2).png"};
    for (int i = 0; i < expected.size(); ++i) {
        // The same name is saved three times with different bytes, "image 0" to "image 2". The
        // cast keeps '0' + i a character, as the sum is an int.
        const SavedFile saved = saver.save(name, QByteArray("image ") + char('0' + i), "png");
        ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
        EXPECT_EQ(saved.path, QDir(dir.filePath("Downloads")).absoluteFilePath(expected[i]));
    }
    // The contents are read only after all the saves, so a later save that overwrote an earlier
    // file would show up here.
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(contentOf(dir.filePath("Downloads/" + expected[i])),
                  QByteArray("image ") + char('0' + i));
    }
}

TEST_F(FileSaverTest, NamesFromOutsideStayInsideTheFolder) {
    // Separators, reserved punctuation and control characters each become an underscore, and
    // leading dots are dropped: "../../escape" turns into ".._.._escape" and then "_.._escape".
    // Trailing dots and spaces go as well. A name with nothing left becomes "file", the Windows
    // device name "con" gets a prefix, and an empty extension adds no dot.
    const struct {
        const char* name;
        const char* extension;
        const char* fileName;
    } cases[] = {
        {"../../escape", "png", "_.._escape.png"},
        {"/etc/passwd", "png", "_etc_passwd.png"},
        {"..", "png", "file.png"},
        {"", "png", "file.png"},
        {"a\\b:c*d?e\"f<g>h|i", "png", "a_b_c_d_e_f_g_h_i.png"},
        {"line\nbreak\t", "png", "line_break_.png"},
        {".hidden", "png", "hidden.png"},
        {"trailing. ", "png", "trailing.png"},
        {"con", "png", "_con.png"},
        {"card", "../png", "card.png"},
        {"card", "", "card"},
    };
    int folderNumber = 0;
    for (const auto& c : cases) {
        // A folder per case, so that no case finds its name taken by an earlier one.
        const QString folder = QDir(dir.filePath(QString::number(++folderNumber))).absolutePath();
        DownloadsFileSaver saver(folder);
        const SavedFile saved = saver.save(QString::fromUtf8(c.name), "x", c.extension);
        ASSERT_TRUE(saved.ok()) << c.name << saved.error.toStdString();
        // The parent must be the folder itself, so a name that climbed out or made a subfolder
        // would fail even if the save succeeded.
        EXPECT_EQ(QFileInfo(saved.path).absolutePath(), folder) << c.name;
        EXPECT_EQ(QFileInfo(saved.path).fileName(), c.fileName) << c.name;
    }
    // Long names are cut: 300 characters come back as 120.
    EXPECT_EQ(safeFileName(QString(300, QLatin1Char('n'))).size(), 120);
}

TEST_F(FileSaverTest, AFolderThatCannotBeMadeIsReportedAsText) {
    // A regular file stands where a parent directory would be needed. Creating a folder beneath it
    // fails whatever rights the user running the test has.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DownloadsFileSaver saver(dir.filePath("blocker/Downloads"));
    const SavedFile saved = saver.save("card", "x", "png");
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.path.isEmpty());
    // The failure is reported in three forms: a readable text that includes the folder, a problem
    // code to branch on, and the folder by itself.
    EXPECT_TRUE(saved.error.contains("blocker/Downloads"));
    EXPECT_EQ(saved.problem, SaveProblem::noFolder);
    EXPECT_TRUE(saved.where.endsWith("blocker/Downloads"));
}

TEST(ToastTest, AWidgetToastShowsCentredOverItsWindowAndGoesAway) {
    QWidget window;
    window.resize(600, 400);
    window.show();
    WidgetToast toast(&window);
    // The spy is connected before show(), because the signal is expected by the time show()
    // returns; the count is checked without waiting.
    QSignalSpy shown(&toast, &Toast::shown);

    ToastStyle style;
    // Only the duration is changed, so the colour and font size checked below are the style's
    // defaults.
    style.durationMs = 100;
    toast.show(QStringLiteral("Copied"), style);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), "Copied");

    auto* label = window.findChild<QLabel*>(QStringLiteral("toast"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Copied");
    EXPECT_TRUE(label->isVisible());
    // The tolerance of two pixels absorbs integer rounding when the label is centred.
    EXPECT_NEAR(label->geometry().center().x(), window.width() / 2, 2);
    EXPECT_NEAR(label->geometry().center().y(), window.height() / 2, 2);
    EXPECT_TRUE(label->styleSheet().contains("#ff9e9e9e"));
    EXPECT_TRUE(label->styleSheet().contains("font-size: 16px"));

    toast.show(QStringLiteral("Saved"), style);  // the newer toast replaces the older one
    // The old label may remain a child of the window for a while, so this waits until just one
    // label is left and it carries the new text.
    ASSERT_TRUE(waitUntil([&] {
        const auto labels = window.findChildren<QLabel*>(QStringLiteral("toast"));
        return labels.size() == 1 && labels.front()->text() == "Saved";
    }));
    // The expired label must be removed from the window, not merely hidden.
    EXPECT_TRUE(waitUntil([&] { return window.findChildren<QLabel*>("toast").isEmpty(); }));
}

TEST(DesktopStandInsTest, TheMobileServicesAreAbsentOnTheDesktop) {
    EXPECT_FALSE(DesktopCloudCore().initialize(CloudOptions{"key", "app", "1", "p", "b", {}, {}}));
    EXPECT_FALSE(DesktopInAppReview().isAvailable());
    EXPECT_FALSE(DesktopDeepLinkSource().initialLink());

    DesktopShareSheet sheet;
    std::optional<ShareResult> result;
    bool returned = false;
    sheet.shareFiles({ShareFile{"png bytes", "PNG", "card.png"}}, "card", "Share Text",
                     [&](const ShareResult& r) {
                         // The callback must not run inside shareFiles(). The flag is set only
                         // after the call returns, so a synchronous callback would find it false.
                         EXPECT_TRUE(returned);
                         result = r;
                     });
    returned = true;
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->status, ShareStatus::unavailable);
    EXPECT_EQ(shareStatusName(result->status), "unavailable");
}

TEST(DesktopStandInsTest, ChannelCallsAreRecordedAndTheCookieNeverLogged) {
    const QString cookie = QStringLiteral("ltoken=SECRETCOOKIE123; ltuid=42");
    LogCapture log;
    DesktopAppChannels channels;
    channels.changeIcon(QStringLiteral("AppIcon-2"));
    channels.setAppWidgetCookie(Secret(cookie));
    channels.setAppWidgetServer(QStringLiteral("cn_gf01"));

    // The recorded calls keep their order, and the cookie's value is replaced by "(set)" while the
    // other arguments stay readable.
    const QList<ChannelCall> expected = {
        {"appIconChannel", "changeIcon", "AppIcon-2"},
        {"AppWidgetChannel", "setAppWidgetCookie", "(set)"},
        {"AppWidgetChannel", "setAppWidgetServer", "cn_gf01"},
    };
    EXPECT_EQ(channels.calls(), expected);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(log.contains("AppWidgetChannel.setAppWidgetServer(cn_gf01)"));
    EXPECT_FALSE(log.contains("SECRETCOOKIE123"));
}

TEST(TestDoublesTest, DoublesDeliverWhatTheTestSetsUp) {
    FakeDeepLinkSource links;
    links.startLink = QStringLiteral("harrowworks://app/import?uid=800000001");
    QSignalSpy received(&links, &DeepLinkSource::linkReceived);
    QSignalSpy errors(&links, &DeepLinkSource::linkError);
    // Reading the start link emits no signal, which is why the spy below counts only the delivered
    // one.
    EXPECT_EQ(links.initialLink(), links.startLink);
    links.deliver(QStringLiteral("zoradudurer://widget/open"));
    links.fail(QStringLiteral("stream broke"));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), "zoradudurer://widget/open");
    EXPECT_EQ(errors.count(), 1);

    RecordingAppChannels channels;
    channels.setAppWidgetCookie(Secret(QStringLiteral("cookie-value")));
    ASSERT_EQ(channels.cookies.size(), 1);
    // The double keeps the real cookie for tests to inspect, yet its call record shows only the
    // placeholder.
    EXPECT_EQ(channels.cookies[0].reveal(), "cookie-value");
    EXPECT_EQ(channels.calls[0].shownArgument, "(set)");

    FakeShareSheet sheet;
    sheet.result = {ShareStatus::success, "com.apple.UIKit.activity.CopyToPasteboard"};
    std::optional<ShareResult> shared;
    sheet.shareFiles({}, "s", "t", [&](const ShareResult& r) { shared = r; });
    ASSERT_TRUE(waitUntil([&] { return shared.has_value(); }));
    EXPECT_EQ(shared->raw, sheet.result.raw);
    EXPECT_EQ(sheet.shares.size(), 1);
}

// Every service hands out what a test installed, and gives back the one it replaced.
template <typename Service, typename Double, typename Get, typename Set>
void expectReplaceable(Get get, Set set) {
    // Holding this pointer to the end keeps the double alive after it is swapped out, so its
    // address can't be reused and the last comparison stays meaningful.
    auto installed = std::make_shared<Double>();
    std::shared_ptr<Service> previous = set(installed);
    EXPECT_EQ(&get(), installed.get()) << typeid(Service).name();
    // Putting the previous service back must return the double, which shows that the setter hands
    // over what it replaces in both directions.
    EXPECT_EQ(set(previous), installed) << typeid(Service).name();
    EXPECT_NE(&get(), installed.get()) << typeid(Service).name();
}

TEST(ServiceAccessTest, EachServiceCanBeReplaced) {
    // The service and its double are named explicitly, while the getter and setter types are
    // deduced from the functions passed in.
    expectReplaceable<Clipboard, MemoryClipboard>(clipboard, setClipboard);
    expectReplaceable<UrlOpener, RecordingUrlOpener>(urlOpener, setUrlOpener);
    expectReplaceable<CloudCore, RecordingCloudCore>(cloudCore, setCloudCore);
    expectReplaceable<InAppReview, FakeInAppReview>(inAppReview, setInAppReview);
    expectReplaceable<DeepLinkSource, FakeDeepLinkSource>(deepLinkSource, setDeepLinkSource);
    expectReplaceable<AppChannels, RecordingAppChannels>(appChannels, setAppChannels);
    expectReplaceable<ShareSheet, FakeShareSheet>(shareSheet, setShareSheet);
    expectReplaceable<Toast, RecordingToast>(toast, setToast);
    expectReplaceable<FileSaver, RecordingFileSaver>(fileSaver, setFileSaver);
}

TEST(ServiceAccessTest, CloudCoreInitialisationGoesToTheInstalledCore) {
    auto core = std::make_shared<RecordingCloudCore>();
    auto previous = setCloudCore(core);
    CloudOptions options;
    options.projectId = "suldane-test";
    // An empty result means success; a failure comes back as its text, as the second call shows.
    EXPECT_FALSE(initializeCloudCore(options));
    core->failure = QStringLiteral("bad key");
    EXPECT_EQ(initializeCloudCore(options), QStringLiteral("bad key"));
    // Both attempts are recorded, including the one that failed.
    ASSERT_EQ(core->initializedWith.size(), 2);
    EXPECT_EQ(core->initializedWith[0], options);
    // The installed core is shared by the whole process, so the earlier one is put back for later
    // tests.
    setCloudCore(previous);
}

}  // namespace

#include "platform_services_test.moc"
