// The damage card dialog: the painted image's size and fill, the note field, and Save Card on the
// desktop (a PNG in Downloads, messages for success and failure) and on phones (the share sheet,
// its log line and toasts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/dialogs/character_card.h"
#include "app/l10n/localization.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/platform.h"
#include "app/platform/test_doubles.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/snack_bar_host.h"
#include "core/characters/character_manager.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

const QDateTime kCaptured(QDate(2024, 1, 31), QTime(9, 5, 7));

class CharacterCard : public ::testing::Test {
  protected:
    void SetUp() override {
        shell_test::ensureCatalogs();
        variables.currentcharacter = "10000037";
        variables.cardnote.clear();
        program::state().setCurrentCharacter("10000037");
        auto& switcher = theme::ThemeSwitcher::instance();
        switcher.setCollection(CharacterManager::getCharacterThemeCollection());
        switcher.setAnimationDuration(0);
        switcher.setTheme(CharacterManager::getCharacter("10000037")->order);
        window_.resize(1200, 1000);
        window_.show();
    }

    void TearDown() override {
        variables.cardnote.clear();
        variables.currentcharacter = "10000037";
        setFileSaver(nullptr);
        setShareSheet(nullptr);
        setToast(nullptr);
    }

    CharacterCardDialog* dialog(QDateTime at = kCaptured) {
        auto* d = new CharacterCardDialog(&window_, {.now = [at] { return at; }});
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        return d;
    }

    QString snackText() {
        SnackBar* bar = SnackBarHost::of(&window_)->current();
        return bar ? bar->text() : QString();
    }

    shell_test::RestoreLook look_;
    QWidget window_;
};

TEST_F(CharacterCard, TheCaptureHasTheCardsSizeTimesThePixelRatioAndTheDeepFill) {
    const QColor deep = theme::toColor(info(ElementType::ice).swatch[700]);
    auto* d = dialog();
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image =
            captureCharacterCard(d->cardView()->model(), d->cardView()->look(), ratio);
        EXPECT_EQ(image.size(), QSize(int(1090 * ratio), int(800 * ratio)));
        // Right of the enemy and signature panels no panel or shadow reaches.
        EXPECT_EQ(image.pixelColor(QPoint(int(1085 * ratio), int(500 * ratio))), deep);
    }
    EXPECT_EQ(d->capture().size(), QSize(1090, 800) * d->devicePixelRatioF());
    d->close();
}

TEST_F(CharacterCard, TheNoteFieldKeepsFiftyCharactersAndFollowsEveryChange) {
    auto* d = dialog();
    QLineEdit* note = d->noteField();
    EXPECT_TRUE(note->text().isEmpty());
    note->setFocus();
    QTest::keyClicks(note, QString(50, QLatin1Char('a')));
    QTest::keyClicks(note, QStringLiteral("b"));
    EXPECT_EQ(note->text(), QString(50, QLatin1Char('a')));
    EXPECT_EQ(variables.cardnote, std::string(50, 'a'));
    EXPECT_EQ(skill_damage::labelString(d->cardView()->model().note),
              "Note:" + std::string(50, 'a'));

    note->clear();
    EXPECT_TRUE(d->cardView()->model().note.empty());
    note->insert(QString(60, QLatin1Char('x')));  // what a paste does
    EXPECT_EQ(note->text(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(variables.cardnote, std::string(50, 'x'));
    d->close();

    // A new card starts with an empty field over the note line left behind.
    auto* again = dialog();
    EXPECT_TRUE(again->noteField()->text().isEmpty());
    EXPECT_EQ(skill_damage::labelString(again->cardView()->model().note),
              "Note:" + std::string(50, 'x'));
    QTest::keyClicks(again->noteField(), QStringLiteral("z"));
    EXPECT_EQ(skill_damage::labelString(again->cardView()->model().note), "Note:z");
    again->close();
}

TEST_F(CharacterCard, SaveCardWritesNamedPngsIntoDownloadsOnEveryDesktop) {
    QTemporaryDir downloads;
    ASSERT_TRUE(downloads.isValid());
    setFileSaver(std::make_shared<DownloadsFileSaver>(downloads.path()));
    const struct {
        Platform platform;
        const char* character;
        QStringList files;
    } cases[] = {
        {Platform::linux,
         "10000037",
         {"1000003720240131090507.png", "1000003720240131090507 (1).png"}},
        {Platform::macos, "diy", {"diy20240131090507.png", "diy20240131090507 (1).png"}},
        {Platform::windows,
         "10000052",
         {"1000005220240131090507.png", "1000005220240131090507 (1).png"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.character);
        PlatformOverride platform(k.platform);
        variables.currentcharacter = k.character;
        auto* d = dialog();
        // Two saves in the same second keep both cards.
        d->saveCard();
        SnackBarHost::of(&window_)->hideCurrent();
        d->saveCard();
        for (const QString& file : k.files) {
            const QImage saved(downloads.filePath(file));
            EXPECT_EQ(saved.size(), QSize(1090, 800) * d->devicePixelRatioF())
                << file.toStdString();
        }
        EXPECT_EQ(snackText(), QStringLiteral("Saved to Donwnload folder"));
        EXPECT_EQ(SnackBarHost::of(&window_)->currentDurationMs(), 3000);
        ASSERT_NE(SnackBarHost::of(&window_)->current()->actionButton(), nullptr);
        EXPECT_EQ(SnackBarHost::of(&window_)->current()->actionButton()->text(),
                  QStringLiteral("×"));
        SnackBarHost::of(&window_)->hideCurrent();
        d->close();
    }
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files).size(), 6);
}

TEST_F(CharacterCard, AFailedSaveShowsItsReasonInRedAndTheDialogStays) {
    PlatformOverride platform(Platform::windows);
    auto saver = std::make_shared<RecordingFileSaver>();
    saver->failure = QStringLiteral("the disk is full");
    setFileSaver(saver);
    auto* d = dialog();
    d->saveCard();
    ASSERT_EQ(saver->saves.size(), 1);
    EXPECT_EQ(saver->saves[0].name, QStringLiteral("1000003720240131090507"));
    EXPECT_EQ(saver->saves[0].extension, QStringLiteral("png"));
    EXPECT_EQ(snackText(), QStringLiteral("Error: the disk is full"));
    EXPECT_EQ(SnackBarHost::of(&window_)->current()->content().background,
              QColor(0xF4, 0x43, 0x36));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->saveButton()->isEnabled());
    SnackBarHost::of(&window_)->hideCurrent();
    d->close();
}

TEST_F(CharacterCard, PhonesShareTheCardAndToastByTheChosenTarget) {
    auto sheet = std::make_shared<FakeShareSheet>();
    auto toasts = std::make_shared<RecordingToast>();
    setShareSheet(sheet);
    setToast(toasts);
    const struct {
        Platform platform;
        ShareStatus status;
        const char* raw;
        QStringList toasts;
    } cases[] = {
        {Platform::ios,
         ShareStatus::success,
         "com.apple.UIKit.activity.CopyToPasteboard",
         {"Copied"}},
        {Platform::ios,
         ShareStatus::success,
         "com.apple.UIKit.activity.SaveToCameraRoll",
         {"Saved"}},
        {Platform::android, ShareStatus::success, "com.example.messenger", {}},
        {Platform::ios, ShareStatus::dismissed, "com.apple.UIKit.activity.CopyToPasteboard", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.raw);
        PlatformOverride platform(k.platform);
        sheet->shares.clear();
        toasts->messages.clear();
        sheet->result = {k.status, QString::fromLatin1(k.raw)};
        LogCapture log;
        auto* d = dialog();
        d->saveCard();
        ASSERT_TRUE(waitUntil([&] { return log.contains("shareStatus: "); })) << log.all();
        EXPECT_TRUE(log.contains("shareStatus: " + shareStatusName(k.status).toStdString() +
                                 ", raw: " + k.raw));
        ASSERT_EQ(sheet->shares.size(), 1);
        EXPECT_EQ(sheet->shares[0].subject, QStringLiteral("1000003720240131090507"));
        EXPECT_EQ(sheet->shares[0].text, QStringLiteral("Share Text"));
        ASSERT_EQ(sheet->shares[0].files.size(), 1);
        EXPECT_EQ(sheet->shares[0].files[0].type, QStringLiteral("PNG"));
        EXPECT_EQ(QImage::fromData(sheet->shares[0].files[0].bytes).size(),
                  QSize(1090, 800) * d->devicePixelRatioF());
        EXPECT_EQ(toasts->messages, k.toasts);
        EXPECT_EQ(SnackBarHost::of(&window_)->current(), nullptr);
        d->close();
    }
}

// Not a check: with SULDANE_DAMAGE_CARD_SCREENSHOT=<file.png> it saves the card of Ganyu's
// default build as Save Card writes it, and copies it there.
TEST_F(CharacterCard, Screenshot) {
    const QString path = qEnvironmentVariable("SULDANE_DAMAGE_CARD_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_DAMAGE_CARD_SCREENSHOT to save one";
    MemoryPreferences preferences;
    ASSERT_FALSE(
        l10n::Localization::instance().init(preferences, QLocale(QStringLiteral("en_US"))));
    variables = Variables{};
    program::runStartUpSwitches(program::state(), variables);
    variables.currentcharacter = "10000037";
    program::state().updateBuff();
    QTemporaryDir downloads;
    setFileSaver(std::make_shared<DownloadsFileSaver>(downloads.path()));
    PlatformOverride platform(Platform::linux);
    auto* d = dialog();
    d->saveCard();
    QFile::remove(path);
    EXPECT_TRUE(
        QFile::copy(downloads.filePath(QStringLiteral("1000003720240131090507.png")), path));
    SnackBarHost::of(&window_)->hideCurrent();
    d->close();
}

}  // namespace
