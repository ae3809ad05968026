// The damage card dialog: the painted image's size and fill, the note field, and Save Card on the
// desktop (a PNG in Downloads, messages for success and failure) and on phones (the share sheet,
// its log line and toasts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "app/app_root.h"
#include "app/dialogs/character_card.h"
#include "app/keyboard/focus_ring.h"
#include "app/l10n/localization.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/platform.h"
#include "app/platform/test_doubles.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/snack_bar_host.h"
#include "core/characters/character_manager.h"
#include "core/components/damage_card/signature_lines.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "keyboard_test_support.h"
#include "options_state_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

// Opens the real card dialog over a plain window and checks it from the painted picture through
// its layout in small windows to saving and sharing. This fixed time is handed to the dialog as
// its clock, so saved names are known: the character id followed by 20240131090507. Saving goes
// through a replaceable file saver, share sheet and toast; a test installs what it needs and the
// teardown removes it. Dialogs delete themselves once closed, so nothing may touch one after its
// close has been processed. Positions are given in the card's own 1090 by 800 units and multiplied
// by the pixel ratio or scale.
const QDateTime kCaptured(QDate(2024, 1, 31), QTime(9, 5, 7));

class CharacterCard : public ::testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    void SetUp() override {
        shell_test::ensureCatalogs();
        variables.currentcharacter = "10000037";
        variables.cardnote.clear();
        program::state().setCurrentCharacter("10000037");
        auto& switcher = theme::ThemeSwitcher::instance();
        // The collection goes in before the theme, as setTheme picks by the character's order
        // within it, and animation is off before either colour can begin to fade.
        switcher.setCollection(CharacterManager::getCharacterThemeCollection());
        switcher.setAnimationDuration(0);
        switcher.setTheme(CharacterManager::getCharacter("10000037")->order);
        window_.resize(1200, 1000);
        window_.show();
    }

    // The saver, sheet and toast are installed globally, so they are taken out here; otherwise the
    // next test would save through this one's.
    void TearDown() override {
        variables.cardnote.clear();
        variables.currentcharacter = "10000037";
        setFileSaver(nullptr);
        setShareSheet(nullptr);
        setToast(nullptr);
    }

    // The dialog belongs to Qt: it is deleted after it closes, or with its parent window if a
    // failed assertion ends the test early. The time is captured by value, so the clock stays
    // valid after this function returns.
    CharacterCardDialog* dialog(QDateTime at = kCaptured) {
        auto* d = new CharacterCardDialog(&window_, {.now = [at] { return at; }});
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        return d;
    }

    // The message shown in the window of `in` (the dialog, a window of its own).
    static QString snackText(QWidget* in) {
        // Each window has its own host for messages, so the answer concerns this window alone; an
        // empty string means that nothing is shown there.
        SnackBar* bar = SnackBarHost::of(in)->current();
        return bar ? bar->text() : QString();
    }

    // Declared before the window, so the window is destroyed first and no widget is left when the
    // look is given back.
    shell_test::RestoreLook look_;
    QWidget window_;
};

TEST_F(CharacterCard, TheCaptureHasTheCardsSizeTimesThePixelRatioAndTheDeepFill) {
    // Shade 700 of the ice swatch, the element of the fixture's character, is the fill the card is
    // expected to have.
    const QColor deep = theme::toColor(info(ElementType::ice).swatch[700]);
    auto* d = dialog();
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // The capture is made from a model and a look, so a ratio of 2 can be tested on a screen
        // that has another one.
        const QImage image =
            captureCharacterCard(d->cardView()->model(), d->cardView()->look(), ratio);
        EXPECT_EQ(image.size(), QSize(int(1090 * ratio), int(800 * ratio)));
        // Right of the enemy and signature panels no panel or shadow reaches.
        EXPECT_EQ(image.pixelColor(QPoint(int(1085 * ratio), int(500 * ratio))), deep);
    }
    // The dialog's own capture takes the ratio of the screen it stands on, which is why the
    // expected size is computed and not written out.
    EXPECT_EQ(d->capture().size(), QSize(1090, 800) * d->devicePixelRatioF());
    d->close();
}

TEST_F(CharacterCard, TheCardScalesDownUntilTheDialogFitsItsWindowAndNeverUp) {
    const QColor deep = theme::toColor(info(ElementType::ice).swatch[700]);
    const struct {
        QSize window;
        bool scaled;
    } cases[] = {
        {{1920, 1080}, false}, {{1400, 900}, true}, {{420, 900}, true}, {{700, 450}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.width());
        window_.resize(c.window);
        // The window must have its new size before the dialog opens and measures the room it has.
        shell_test::settle();
        auto* d = dialog();
        shell_test::settle();
        // The dialog keeps 80 by 48 free of its window. A window of 1400 x 900 leaves 1320 x 852:
        // wide enough for the 1090 card, yet the 52 left beneath its 800 do not hold the rest of
        // the dialog, so the card shrinks.
        const QSize room = c.window - QSize(80, 48);
        EXPECT_LE(d->width(), room.width());
        EXPECT_LE(d->height(), room.height());
        CharacterCardView* view = d->cardView();
        EXPECT_EQ(view->scale() < 1.0, c.scaled);
        EXPECT_LE(view->scale(), 1.0);
        // The card fills the room in one direction: it shrinks to fit, not further.
        if (c.scaled) {
            // Two pixels of slack allow for rounding when the scaled card's size is turned into
            // whole pixels.
            EXPECT_TRUE(d->width() >= room.width() - 2 || d->height() >= room.height() - 2)
                << d->width() << "x" << d->height();
        }
        // The whole card shows, its right edge included, and so do the note and Save Card.
        EXPECT_EQ(view->size(), QSize(int(std::lround(1090 * view->scale())),
                                      int(std::lround(800 * view->scale()))));
        // Each part is mapped into the dialog's coordinates, so that a part cut off at any edge is
        // noticed.
        for (QWidget* part : {static_cast<QWidget*>(view), static_cast<QWidget*>(d->noteField()),
                              static_cast<QWidget*>(d->saveButton())}) {
            EXPECT_TRUE(d->rect().contains(QRect(part->mapTo(d, QPoint(0, 0)), part->size())))
                << part->objectName().toStdString();
        }
        const QImage shown = view->grab().toImage();
        // The grabbed picture is in device pixels, so a card position needs both the card's scale
        // and the screen's ratio. The sampled point, 1087 of 1090, lies in the margin at the right
        // edge.
        const double s = view->scale() * shown.devicePixelRatio();
        EXPECT_EQ(shown.pixelColor(QPoint(int(1087 * s), int(500 * s))), deep);
        d->close();
        // Lets the closed dialog be deleted before the next case resizes the window.
        shell_test::settle();
    }
}

TEST_F(CharacterCard, TheWholePortraitShowsHoweverWideThePictureIs) {
    // A picture as wide as the generated splash art, marked at its left and right ends, where
    // the art puts the initials and the name.
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter marks(&picture);
    marks.fillRect(0, 0, 40, 360, Qt::red);
    marks.fillRect(600, 0, 40, 360, Qt::green);
    // Painting must be finished before the image is turned into a pixmap.
    marks.end();
    auto* d = dialog();
    // Model and look are copies, so the swapped portrait reaches this capture but not the dialog.
    damage_card::CardModel model = d->cardView()->model();
    model.characterImage = "images/test-portrait.png";
    CardLook look = d->cardView()->look();
    // The picture is found by its name, so the key has to be the same string as the model's
    // characterImage.
    look.pictures[model.characterImage] = QPixmap::fromImage(picture);
    const QImage card = captureCharacterCard(model, look, 1.0);
    int red = 0, green = 0;
    // Scans a 400 by 400 square. Fitted into it, the 640 wide picture shrinks to 0.625 and each
    // mark still covers about 25 by 225, or 5625 pixels. Blown up to fill the height it would be
    // 711 wide, and 155 would be cut from each end, taking both marks away.
    for (int y = 10; y < 410; ++y) {
        for (int x = 10; x < 410; ++x) {
            const QColor colour = card.pixelColor(x, y);
            // Counts exact matches, so pixels blended at a mark's edge drop out; the limit of 1000
            // leaves ample room for them.
            red += colour == QColor(Qt::red);
            green += colour == QColor(Qt::green);
        }
    }
    EXPECT_GT(red, 1000) << "the picture's left end is cut off";
    EXPECT_GT(green, 1000) << "the picture's right end is cut off";
    d->close();
}

TEST_F(CharacterCard, SignatureTitlesStayClearOfTheStripsAndBarsBelowThem) {
    // The program's fonts: the CJK families come first in every language and have deep
    // descenders, which is where a bar would cross a title.
    const QFont before = QApplication::font();
    for (const char* language : {"en", "ja"}) {
        QApplication::setFont(applicationFont(QString::fromLatin1(language)));
        // Made after the application font is set, so the measurements belong to this language's
        // fonts.
        const QFontMetricsF metrics(signatureTitleFont());
        int titled = 0;
        for (const auto& block : damage_card::signatureBlocks()) {
            variables.currentcharacter = block.characterId;
            program::state().setCurrentCharacter(block.characterId);
            // Recalculates for the new character before the model is built from the state.
            program::state().updateBuff();
            const damage_card::CardModel model =
                damage_card::buildCardModel({variables, program::state()}, language);
            const std::vector<SignatureLineBoxes> boxes = signatureLayout(model);
            // Boxes and model lines are matched by index below, so their counts have to agree
            // first.
            ASSERT_EQ(boxes.size(), model.lines.size());
            double above = 0;  // the bottom of what the previous lines drew
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const std::string where =
                    block.characterId + " line " + std::to_string(i) + " (" + language + ")";
                const SignatureLineBoxes& line = boxes[i];
                if (!line.title.isEmpty()) {
                    const QString title = skill_damage::labelString(model.lines[i].title).c_str();
                    // The tight rectangle covers the glyphs themselves and is measured from the
                    // baseline, so it is moved down by the line's top plus the ascent. A descender
                    // then shows up as a bottom edge below the baseline.
                    const QRectF ink = metrics.tightBoundingRect(title).translated(
                        0, line.title.top() + metrics.ascent());
                    EXPECT_GE(ink.top(), above)
                        << where << ": the title reaches into the line above";
                    if (!line.strip.isEmpty()) {
                        EXPECT_LE(ink.bottom(), line.strip.top())
                            << where << ": \"" << title.toStdString() << "\" runs into its bar";
                        // Counts titles that really had a bar to run into; the check after the
                        // loop keeps the test from passing on layouts without such pairs.
                        ++titled;
                    }
                }
                // The values come second, so their bottom wins where a line has both. A line with
                // neither leaves the limit where the last drawn line put it.
                if (!line.strip.isEmpty()) above = line.strip.bottom();
                if (!line.values.isEmpty()) above = line.values.bottom();
            }
        }
        EXPECT_GT(titled, 10) << language;
    }
    // The font and the character are program-wide, so both are put back for the tests that follow,
    // and the buffs are recalculated to match.
    QApplication::setFont(before);
    variables.currentcharacter = "10000037";
    program::state().setCurrentCharacter("10000037");
    program::state().updateBuff();
}

TEST_F(CharacterCard, ABuildOfTheLargestNumbersTheReaderAcceptsKeepsItsBuffsInTheirBox) {
    shell_test::ScopedLanguage language{"en_US"};
    // The signature area, under the enemy and buffs panel.
    const QRectF signatureArea(430, 570, 640, 118);
    for (const auto& [character, weapon] :
         {std::pair{"10000046", "13501"}, std::pair{"10000052", "13509"}}) {
        SCOPED_TRACE(character);
        // Loads the whole build into the state, the variables and the inputs before the dialog
        // builds its model from them.
        applyBuildRecord(nlohmann::json(shell_test::largestRecord(character, weapon)),
                         program::state(), variables, program::inputs());
        auto* d = dialog();
        const damage_card::CardModel& model = d->cardView()->model();
        ASSERT_GT(model.buffChips.size(), 40u) << "every switch is on";
        const BuffChipLayout chips = buffChipLayout(model);
        ASSERT_EQ(chips.boxes.size(), model.buffChips.size());
        // The chips must have been shrunk; at full size the case would not test the crowded layout
        // at all.
        EXPECT_LT(chips.scale, 1.0) << "so many chips need more than their area at full size";
        EXPECT_LE(chips.area.bottom(), signatureArea.top());
        for (std::size_t i = 0; i < chips.boxes.size(); ++i) {
            // The scaled boxes are floating-point, so a box ending exactly on the border may miss
            // it by a hair; 0.01 allows for that.
            EXPECT_TRUE(chips.area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(chips.boxes[i]))
                << "chip " << i << " runs out of its area";
            // Compares each chip with those before it, so every pair is tested once. Boxes that
            // merely touch along an edge do not count as intersecting.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(chips.boxes[i].intersects(chips.boxes[j]))
                    << "chips " << j << " and " << i << " overlap";
            }
        }
        // Saves the crowded card on request. The variable's path should hold %1, which becomes the
        // character id, so the second card does not replace the first.
        if (const QString path = qEnvironmentVariable("SULDANE_LARGEST_CARD"); !path.isEmpty()) {
            d->capture().save(path.arg(QLatin1String(character)));
        }
        d->close();
    }
    // Puts the default build back in all three places that the large one was loaded into.
    applyBuildRecord(nlohmann::json(shell_test::defaultRecord()), program::state(), variables,
                     program::inputs());
}

TEST(CharacterCardChips, AShortBuffListKeepsItsSizeAndWrapsAtTheAreasWidth) {
    damage_card::CardModel model;
    for (int i = 0; i < 12; ++i)
        model.buffChips.push_back({{{"Chip number " + std::to_string(i)}}});
    const BuffChipLayout chips = buffChipLayout(model);
    // Twelve chips fit after wrapping, so they must stay at full size: the layout wraps first and
    // shrinks only when that is not enough.
    EXPECT_EQ(chips.scale, 1.0);
    ASSERT_EQ(chips.boxes.size(), 12u);
    // The last chip's top is below the first one's, which can only be so with more than one row.
    EXPECT_GT(chips.boxes.back().top(), chips.boxes.front().top()) << "the list wraps";
    for (const QRectF& box : chips.boxes) EXPECT_TRUE(chips.area.contains(box));
}

TEST_F(CharacterCard, TheNoteFieldKeepsFiftyCharactersAndFollowsEveryChange) {
    auto* d = dialog();
    QLineEdit* note = d->noteField();
    EXPECT_TRUE(note->text().isEmpty());
    note->setFocus();
    QTest::keyClicks(note, QString(50, QLatin1Char('a')));
    // The 51st character has to be refused, leaving text, variable and card as they were.
    QTest::keyClicks(note, QStringLiteral("b"));
    EXPECT_EQ(note->text(), QString(50, QLatin1Char('a')));
    EXPECT_EQ(variables.cardnote, std::string(50, 'a'));
    // The card's line follows each keystroke and puts Note: in front of the text.
    EXPECT_EQ(skill_damage::labelString(d->cardView()->model().note),
              "Note:" + std::string(50, 'a'));

    note->clear();
    // An emptied field removes the line altogether; no bare Note: stays on the card.
    EXPECT_TRUE(d->cardView()->model().note.empty());
    // Of 60 characters inserted at once the first 50 are kept, so the limit holds for more than
    // typing.
    note->insert(QString(60, QLatin1Char('x')));  // what a paste does
    EXPECT_EQ(note->text(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(variables.cardnote, std::string(50, 'x'));
    d->close();

    // A new card starts with an empty field over the note line left behind.
    auto* again = dialog();
    // The note outlives its dialog in the variables, so the new card still paints it while the
    // field is blank. The first key typed replaces the old note instead of adding to it.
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
    // The real saver, pointed at a temporary folder, so that its naming is tested along with its
    // writing.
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
        // The file name takes its first part from this variable: diy gives diy20240131090507.png.
        variables.currentcharacter = k.character;
        auto* d = dialog();
        // Two saves in the same second keep both cards.
        d->saveCard();
        // Puts the first message away, so that the checks below read the one from the second save.
        SnackBarHost::of(d)->hideCurrent();
        d->saveCard();
        // The clock stands still, so both saves ask for the same name and the second has to step
        // aside to the one ending in (1). Reading each file back shows that it is a whole picture
        // of the right size.
        for (const QString& file : k.files) {
            const QImage saved(downloads.filePath(file));
            EXPECT_EQ(saved.size(), QSize(1090, 800) * d->devicePixelRatioF())
                << file.toStdString();
        }
        EXPECT_EQ(snackText(d), QStringLiteral("Saved to the Downloads folder"));
        EXPECT_EQ(SnackBarHost::of(d)->currentDurationMs(), 3000);
        ASSERT_NE(SnackBarHost::of(d)->current(), nullptr);
        ASSERT_NE(SnackBarHost::of(d)->current()->actionButton(), nullptr);
        EXPECT_EQ(SnackBarHost::of(d)->current()->actionButton()->text(), QStringLiteral("×"));
        SnackBarHost::of(d)->hideCurrent();
        d->close();
    }
    // Three characters with two saves each make six files, and no leftover of another name may lie
    // beside them.
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files).size(), 6);
}

TEST_F(CharacterCard, AFailedSaveShowsItsReasonInRedAndTheDialogStays) {
    PlatformOverride platform(Platform::windows);
    auto saver = std::make_shared<RecordingFileSaver>();
    // The system's words are English whatever the player's language: they go to the log only.
    saver->failure = QStringLiteral("cannot write /downloads/card.png: No space left on device");
    saver->failureProblem = SaveProblem::diskFull;
    setFileSaver(saver);
    auto* d = dialog();
    d->saveCard();
    // The failing saver still records what it was asked to write, so the request can be checked
    // although nothing was stored.
    ASSERT_EQ(saver->saves.size(), 1);
    // The name is passed without its ending, which travels separately as the extension.
    EXPECT_EQ(saver->saves[0].name, QStringLiteral("1000003720240131090507"));
    EXPECT_EQ(saver->saves[0].extension, QStringLiteral("png"));
    EXPECT_EQ(snackText(d), QStringLiteral("Error: The card could not be saved to Downloads: the "
                                           "disk is full\n/downloads"));
    ASSERT_NE(SnackBarHost::of(d)->current(), nullptr);
    EXPECT_EQ(SnackBarHost::of(d)->current()->content().background, QColor(0xF4, 0x43, 0x36));
    EXPECT_TRUE(d->isVisible());
    // The button stays usable after a failure, so the player can try again from the same dialog.
    EXPECT_TRUE(d->saveButton()->isEnabled());
    SnackBarHost::of(d)->hideCurrent();

    // Each reason in the player's language, the place as the detail.
    const struct {
        SaveProblem problem;
        const char* locale;
        const char* shown;
    } cases[] = {
        {SaveProblem::readOnly, "en_US",
         "Error: The card could not be saved to Downloads: the folder may not be written to\n"
         "/downloads"},
        {SaveProblem::readOnly, "zh_CN",
         "错误：无法将卡片保存到下载文件夹：没有写入该文件夹的权限\n/downloads"},
        {SaveProblem::diskFull, "ja_JP",
         "エラー：カードをダウンロードフォルダに保存できませんでした：ディスクがいっぱいです\n"
         "/downloads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The language changes while the dialog stays open, so the message has to be put together
        // at the moment of the save. The old language returns at the end of each round.
        shell_test::ScopedLanguage language(c.locale);
        saver->failureProblem = c.problem;
        d->saveCard();
        // The expected texts hold Chinese and Japanese characters, so they are read as UTF-8.
        EXPECT_EQ(snackText(d), QString::fromUtf8(c.shown));
        EXPECT_FALSE(snackText(d).contains(QStringLiteral("No space left")))
            << "the system's words";
        SnackBarHost::of(d)->hideCurrent();
    }
    d->close();
}

// With Downloads unwritable the red message is read whole in the dialog, where the player is
// looking, not in the window the dialog covers: below Save Card, over neither the card, the note
// nor the button, with the dialog still inside its window. Dismissed, its room goes back to the
// card; still shown when the dialog closes, it stays in the window below until dismissed.
TEST_F(CharacterCard, AFailedSaveIsReadWholeInTheDialog) {
    PlatformOverride platform(Platform::linux);
    auto saver = std::make_shared<RecordingFileSaver>();
    saver->failure = QStringLiteral("cannot write /downloads/card.png: Permission denied");
    saver->failureProblem = SaveProblem::readOnly;
    setFileSaver(saver);
    for (const QSize size : {QSize(1400, 900), QSize(1920, 1200), QSize(420, 900)}) {
        for (const char* locale : {"en_US", "ja_JP"}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " +
                         locale);
            shell_test::ScopedLanguage language(locale);
            window_.resize(size);
            shell_test::settle();
            auto* d = dialog();
            shell_test::settle();
            // Remembered before the message comes up, to compare with once it has been dismissed.
            const double scale = d->cardView()->scale();
            d->saveCard();
            // Brings the bar to its final place; its geometry is checked below and would mean
            // little while it is still sliding in.
            SnackBarHost::of(d)->finishAnimations();
            shell_test::settle();
            SnackBar* bar = SnackBarHost::of(d)->current();
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->text().startsWith(l10n::t("Error: ")));
            EXPECT_EQ(bar->content().background, QColor(0xF4, 0x43, 0x36));
            EXPECT_EQ(bar->window(), d);
            EXPECT_TRUE(bar->isVisible());
            EXPECT_EQ(SnackBarHost::of(&window_)->current(), nullptr) << "none under the dialog";
            // The whole bar in the dialog and the whole text in the bar.
            EXPECT_TRUE(d->rect().contains(bar->geometry()));
            const QLabel* text = bar->findChild<QLabel*>();
            ASSERT_NE(text, nullptr);
            // At its actual width the wrapped text needs this much height; a lower label would cut
            // off its last lines.
            EXPECT_GE(text->height(), text->heightForWidth(text->width()));
            for (const QWidget* part :
                 {static_cast<QWidget*>(d->cardView()), static_cast<QWidget*>(d->noteField()),
                  static_cast<QWidget*>(d->saveButton())}) {
                // Brings the part into the dialog's coordinates, the ones the bar's geometry is
                // compared in.
                const QRect at(part->mapTo(d, QPoint(0, 0)), part->size());
                EXPECT_TRUE(d->rect().contains(at)) << part->objectName().toStdString();
                EXPECT_FALSE(bar->geometry().intersects(at)) << part->objectName().toStdString();
            }
            // The same margin of 80 by 48 as without a message: the bar may not push the dialog
            // beyond its window.
            const QSize room = size - QSize(80, 48);
            EXPECT_LE(d->width(), room.width());
            EXPECT_LE(d->height(), room.height());

            ASSERT_NE(bar->actionButton(), nullptr);
            QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
            shell_test::settle();
            EXPECT_EQ(SnackBarHost::of(d)->current(), nullptr);
            EXPECT_DOUBLE_EQ(d->cardView()->scale(), scale) << "the room goes back to the card";
            d->close();
            shell_test::settle();
        }
    }
    // Opened once more to close it with the message still up; the rounds above dismissed theirs
    // first.
    auto* d = dialog();
    d->saveCard();
    // Copied out now, because the dialog and its bar are gone once the close has been processed.
    const QString shown = snackText(d);
    ASSERT_FALSE(shown.isEmpty());
    d->close();
    shell_test::settle();
    // The message has moved to the host of the window below, with the same text.
    EXPECT_EQ(snackText(&window_), shown);
    SnackBarHost::of(&window_)->hideCurrent();
}

// A message coming up in the dialog moves nothing the player may click next: the card keeps its
// size, and the note and Save Card stay under the pointer while it shows, so that a second click
// on Save Card saves a second card and a click on the note lands in the note.
TEST_F(CharacterCard, AMessageInTheDialogMovesNothingUnderThePointer) {
    PlatformOverride platform(Platform::linux);
    QTemporaryDir downloads;
    ASSERT_TRUE(downloads.isValid());
    // Counts the files in the folder. It is shared by all rounds, so the test looks at the
    // increase and not at the total.
    const auto written = [&downloads] {
        return QDir(downloads.path()).entryList(QDir::Files).size();
    };
    auto failing = std::make_shared<RecordingFileSaver>();
    failing->failure = QStringLiteral("cannot write /downloads/card.png: Permission denied");
    failing->failureProblem = SaveProblem::readOnly;
    for (const QSize size : {QSize(1400, 900), QSize(1100, 900), QSize(420, 900)}) {
        for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
            for (const bool fails : {false, true}) {
                SCOPED_TRACE(std::to_string(size.width()) + " " + locale +
                             (fails ? " failing" : " saving"));
                shell_test::ScopedLanguage language(locale);
                if (fails) {
                    setFileSaver(failing);
                } else {
                    setFileSaver(std::make_shared<DownloadsFileSaver>(downloads.path()));
                }
                window_.resize(size);
                shell_test::settle();
                auto* d = dialog();
                shell_test::settle();
                const double scale = d->cardView()->scale();
                const auto centre = [](const QWidget* w) {
                    return w->mapToGlobal(w->rect().center());
                };
                // Both centres are kept in screen coordinates, so a dialog that moved or grew
                // would be noticed as well as a part that shifted inside it.
                const QPoint saveAt = centre(d->saveButton());
                const QPoint noteAt = centre(d->noteField());
                const auto atPointer = [d](QPoint global) {
                    QWidget* hit = d->childAt(d->mapFromGlobal(global));
                    while (hit && hit->parentWidget() != d) hit = hit->parentWidget();
                    return hit;
                };
                const qsizetype before = written();
                QTest::mouseClick(d->saveButton(), Qt::LeftButton);
                SnackBarHost::of(d)->finishAnimations();
                shell_test::settle();
                ASSERT_NE(SnackBarHost::of(d)->current(), nullptr);
                // The prefix must be there exactly when the save was made to fail, so one line
                // checks both kinds of round.
                EXPECT_EQ(snackText(d).startsWith(l10n::t("Error: ")), fails)
                    << snackText(d).toStdString();
                EXPECT_DOUBLE_EQ(d->cardView()->scale(), scale);
                EXPECT_EQ(centre(d->saveButton()), saveAt);
                EXPECT_EQ(centre(d->noteField()), noteAt);
                EXPECT_EQ(atPointer(saveAt), d->saveButton());
                EXPECT_EQ(atPointer(noteAt), d->noteField());
                // The second click, where the first one was, saves again.
                QWidget* second = atPointer(saveAt);
                ASSERT_NE(second, nullptr);
                // The click goes to whatever now lies at the old position, translated into that
                // widget's coordinates. Clicking the button directly would succeed even if it had
                // moved.
                QTest::mouseClick(second, Qt::LeftButton, {}, second->mapFromGlobal(saveAt));
                shell_test::settle();
                if (!fails) {
                    // Both clicks must have written a file, the second under a new name as the
                    // clock does not move.
                    EXPECT_EQ(written(), before + 2);
                }
                // Dismissed before closing, since a message still up would pass to the window
                // below.
                SnackBarHost::of(d)->hideCurrent();
                shell_test::settle();
                EXPECT_DOUBLE_EQ(d->cardView()->scale(), scale);
                d->close();
                shell_test::settle();
            }
        }
    }
    // Three widths and three languages give nine failing rounds, with two clicks in each.
    EXPECT_EQ(failing->saves.size(), 18) << "two clicks at each width and language";
    SnackBarHost::of(&window_)->hideCurrent();
}

// Each piece's picture lies behind its box's rows, scaled down to fit and centred in the box, as a
// faint mark: on the card and on its PNG, in every theme, each row over it reads at 4.5:1 at least,
// or where the theme's own panel reads worse, no worse than on the bare panel.
TEST_F(CharacterCard, EachPiecesPictureIsAFaintMarkCentredBehindItsRows) {
    auto* d = dialog();
    // Copies of the model and the look are changed from here on; the dialog's own stay as they
    // are.
    damage_card::CardModel model = d->cardView()->model();
    // Without their rows, every pixel a row may stand on shows what lies under it.
    for (damage_card::ArtifactBox& box : model.artifacts) {
        box.main = {};
        box.subs.clear();
    }
    CardLook marked = d->cardView()->look();
    CardLook bare = marked;
    for (const damage_card::ArtifactBox& box : model.artifacts) {
        // A piece without a loaded picture would make both looks the same and the comparison
        // empty. The check reads the complete look, so two pieces sharing one picture do not trip
        // it.
        ASSERT_TRUE(marked.pictures.contains(box.backgroundImage)) << box.backgroundImage;
        bare.pictures.erase(box.backgroundImage);
    }
    // The plain theme's panel and every element's.
    std::vector<QColor> deeps{theme::toColor(material::grey[700])};
    for (const ElementType element : allElementTypes()) {
        const QColor deep = theme::toColor(info(element).swatch[700]);
        // Elements may share a shade; each colour is tested once, as every pass paints four cards
        // and reads their boxes pixel by pixel.
        if (std::find(deeps.begin(), deeps.end(), deep) == deeps.end()) deeps.push_back(deep);
    }
    // A label is white at 80 %, a value white.
    const auto over = [](double alpha, const QColor& under) {
        // Lays white of the given strength over one colour channel: at 0.8 a channel of 100
        // becomes 204 + 20 = 224.
        const auto channel = [alpha](int c) {
            return int(std::lround(255 * alpha + c * (1 - alpha)));
        };
        return QColor(channel(under.red()), channel(under.green()), channel(under.blue()));
    };
    // The lower of the two contrasts decides, since labels and values may both stand on any pixel.
    const auto worstRow = [&over](const QColor& under) {
        return std::min(theme::contrastRatio(over(0.8, under), under),
                        theme::contrastRatio(over(1.0, under), under));
    };
    // Top left corners of the five boxes in card units. Each is 170 by 126, in columns 180 and
    // rows 136 apart, which leaves 10 between them.
    const QPointF boxes[] = {{730, 10}, {910, 10}, {730, 146}, {910, 146}, {730, 282}};
    for (const QColor& deep : deeps) {
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(deep.name().toStdString() + " at " + std::to_string(ratio));
            // Both looks get the same fill, so that the pictures are the one difference between
            // the two captures.
            marked.deep = bare.deep = deep;
            const QImage card =
                captureCharacterCard(model, marked, ratio).convertToFormat(QImage::Format_ARGB32);
            const QImage plain =
                captureCharacterCard(model, bare, ratio).convertToFormat(QImage::Format_ARGB32);
            for (const QPointF& at : boxes) {
                const QRectF panel(at * ratio, QSizeF(170, 126) * ratio);
                // Rows keep 10 from the border of their box, so just the inner 150 by 106 has to
                // be readable.
                const QRect rows = panel.adjusted(10 * ratio, 10 * ratio, -10 * ratio, -10 * ratio)
                                       .toAlignedRect();
                // Starts at 21, the highest contrast ratio there is, so the first pixel read can
                // lower it.
                double worst = 21;
                for (int y = rows.top(); y <= rows.bottom(); ++y) {
                    for (int x = rows.left(); x <= rows.right(); ++x) {
                        const double shown = worstRow(card.pixelColor(x, y));
                        const double onBare = worstRow(plain.pixelColor(x, y));
                        // The margin over what is required at this pixel: 4.5, or the bare panel's
                        // value where that is lower. With 6 bare and 4.7 marked it is 0.2 and
                        // passes; with 3.9 bare and 3.8 marked it is -0.1 and fails.
                        worst = std::min(worst, shown - std::min(4.5, onBare));
                    }
                }
                // The small allowance takes up rounding in the ratios.
                EXPECT_GE(worst, -0.01) << "box at " << at.x() << "," << at.y();
                // Where the mark shows: centred in the box.
                QRect mark;
                for (int y = int(panel.top()); y < int(panel.bottom()); ++y) {
                    for (int x = int(panel.left()); x < int(panel.right()); ++x) {
                        // Joining the changed pixels one by one gives the smallest rectangle
                        // around the visible mark. The whole box is scanned, so a mark reaching
                        // past the rows is measured in full.
                        if (card.pixel(x, y) != plain.pixel(x, y)) mark |= QRect(x, y, 1, 1);
                    }
                }
                ASSERT_FALSE(mark.isEmpty()) << "no mark in the box at " << at.x() << "," << at.y();
                // The allowance is three card units, hence multiplied by the ratio like every
                // other distance.
                EXPECT_NEAR(QRectF(mark).center().x(), panel.center().x(), 3 * ratio);
                EXPECT_NEAR(QRectF(mark).center().y(), panel.center().y(), 3 * ratio);
            }
        }
    }
    d->close();
}

TEST_F(CharacterCard, PhonesShareTheCardAndToastByTheChosenTarget) {
    // The test keeps its own reference to both doubles, to set the sheet's answer and read what
    // was shared and shown.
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
        // One sheet and one toast serve all cases, so their records are emptied before each.
        sheet->shares.clear();
        toasts->messages.clear();
        sheet->result = {k.status, QString::fromLatin1(k.raw)};
        // Starts listening before the save, so that the line about the share cannot be missed.
        LogCapture log;
        auto* d = dialog();
        d->saveCard();
        // The answer of the sheet may arrive after saveCard has returned; the log line tells that
        // it has been handled, and the checks below rely on that.
        ASSERT_TRUE(waitUntil([&] { return log.contains("shareStatus: "); })) << log.all();
        EXPECT_TRUE(log.contains("shareStatus: " + shareStatusName(k.status).toStdString() +
                                 ", raw: " + k.raw));
        ASSERT_EQ(sheet->shares.size(), 1);
        EXPECT_EQ(sheet->shares[0].subject, QStringLiteral("1000003720240131090507"));
        EXPECT_EQ(sheet->shares[0].text, QStringLiteral("Share Text"));
        ASSERT_EQ(sheet->shares[0].files.size(), 1);
        EXPECT_EQ(sheet->shares[0].files[0].type, QStringLiteral("PNG"));
        // The shared bytes are decoded again, which shows that they are a complete picture of the
        // card's size and not just named PNG.
        EXPECT_EQ(QImage::fromData(sheet->shares[0].files[0].bytes).size(),
                  QSize(1090, 800) * d->devicePixelRatioF());
        // A toast depends on status and target together: a copy that was dismissed stays silent,
        // and so does a successful share to a messenger.
        EXPECT_EQ(toasts->messages, k.toasts);
        // On phones neither the dialog nor the window below shows a desktop message.
        EXPECT_EQ(SnackBarHost::of(d)->current(), nullptr);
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
    // The order matters: defaults first, then the start-up switches on top of them, then the
    // character, and the recalculation last so that the card shows the result of all three.
    variables = Variables{};
    program::runStartUpSwitches(program::state(), variables);
    variables.currentcharacter = "10000037";
    program::state().updateBuff();
    QTemporaryDir downloads;
    setFileSaver(std::make_shared<DownloadsFileSaver>(downloads.path()));
    PlatformOverride platform(Platform::linux);
    auto* d = dialog();
    d->saveCard();
    // QFile::copy refuses to write over an existing file, so an earlier picture has to go first.
    QFile::remove(path);
    // The name is known in advance from the character and the fixed time.
    EXPECT_TRUE(
        QFile::copy(downloads.filePath(QStringLiteral("1000003720240131090507.png")), path));
    SnackBarHost::of(d)->hideCurrent();
    d->close();
}

// Not a check: with SULDANE_DAMAGE_CARD_DIALOG_SCREENSHOTS=<folder> it saves the dialog with
// the card of Ganyu's default build over the program's window, 1400 x 900 and 420 x 900, as
// damage-card-dialog-1400.png and damage-card-dialog-420.png there.
TEST_F(CharacterCard, DialogScreenshots) {
    const QString folder = qEnvironmentVariable("SULDANE_DAMAGE_CARD_DIALOG_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set SULDANE_DAMAGE_CARD_DIALOG_SCREENSHOTS to save them";
    shell_test::ScopedLanguage language{"en_US"};
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    variables = Variables{};
    program::runStartUpSwitches(program::state(), variables);
    variables.currentcharacter = "10000037";
    program::state().updateBuff();
    for (const int width : {1400, 420}) {
        // A new program window for each width, so nothing from the wide layout carries over into
        // the narrow one.
        AppRoot root;
        root.resize(width, 900);
        root.show();
        shell_test::settle();
        // Declared after its parent, so it is destroyed first; the other way round the parent
        // would try to delete an object on the stack.
        CharacterCardDialog shown(&root);
        shown.show();
        shell_test::settle();
        // The dialog is a window of its own and is missing from this picture, so it is painted
        // over the middle afterwards.
        QPixmap shot = root.grab();
        QPainter painter(&shot);
        painter.drawPixmap((shot.width() - shown.width()) / 2, (shot.height() - shown.height()) / 2,
                           shown.grab());
        // The painter has to let go of the picture before it is saved.
        painter.end();
        const QString name = QStringLiteral("/damage-card-dialog-%1.png").arg(width);
        ASSERT_TRUE(shot.save(folder + name, "PNG"));
    }
}

}  // namespace

// Save Card shows where the keyboard is only by the program's ring: a click that gives it the
// focus leaves it looking as it did, and the keyboard's focus on it is ringed.
TEST_F(CharacterCard, SaveCardIsMarkedOnlyWhereTheKeyboardBroughtTheFocus) {
    QTemporaryDir downloads;
    ASSERT_TRUE(downloads.isValid());
    // The click below really saves a card, so it is sent to a temporary folder.
    setFileSaver(std::make_shared<DownloadsFileSaver>(downloads.path()));
    window_.resize(1400, 900);
    window_.show();
    auto* d = dialog();
    // Focus and real clicks need the dialog to be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    QPushButton* save = d->saveButton();
    // The button may have the focus from the start; without it the picture taken next is the plain
    // look to compare with.
    save->clearFocus();
    shell_test::settle();
    const QImage unfocused = save->grab().toImage();

    QTest::mouseClick(save, Qt::LeftButton);
    shell_test::settle();
    // Makes sure that the click did give the focus, or the unchanged look would prove nothing.
    ASSERT_TRUE(save->hasFocus());
    EXPECT_FALSE(focus_ring::keyboardBroughtFocus(save));
    EXPECT_EQ(save->grab().toImage(), unfocused) << "a click marks nothing";

    save->clearFocus();
    QTest::keyClick(d, Qt::Key_Tab);
    // Tabs on until the button is reached, without relying on its place in the order. The limit of
    // ten lets a button that is never reached fail at the assertion below instead of looping
    // forever.
    for (int i = 0; i < 10 && !save->hasFocus(); ++i) QTest::keyClick(d, Qt::Key_Tab);
    shell_test::settle();
    ASSERT_TRUE(save->hasFocus());
    // The same button with the same focus, but this time brought by the keyboard: that origin
    // decides whether the ring shows.
    EXPECT_TRUE(focus_ring::keyboardBroughtFocus(save));
    EXPECT_NE(focus_ring::shownRing(), nullptr);
    d->close();
}
