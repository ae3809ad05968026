// The build editor's panels offscreen: slider stops, the weapon and set dialogs, the sub-stat
// limit and the enemy box, each driven through its widgets against the program's build.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include "app/app_root.h"
#include "app/dialogs/artifact_set_dialog.h"
#include "app/dialogs/substat_dialog.h"
#include "app/dialogs/weapon_dialog.h"
#include "app/panels/artifact_panel.h"
#include "app/panels/attribute_panel.h"
#include "app/panels/character_basic.h"
#include "app/panels/weapon_panel.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/image_component.h"
#include "app/widgets/slider_touch.h"
#include "app/widgets/wheel_guard.h"
#include "core/game/constant_tables.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::settle;

// Puts back what the tests change in the program's one build.
class EditorPanels : public testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    // The tests compare exact English texts such as "Custom Character", so the language is fixed
    // for each test, and only after the catalogs are there.
    void SetUp() override {
        shell_test::ensureCatalogs();
        language_ = std::make_unique<shell_test::ScopedLanguage>("en_US");
    }
    // Runs after the test body, whose panels are locals and already gone, so the setters below act
    // on the build with none of those panels listening. The first settle lets work the test left
    // pending finish before the values are set, and the language goes last, once nothing is left
    // to update.
    void TearDown() override {
        settle();
        GlobalState& gs = program::state();
        gs.setLevel(80);
        gs.setWeaponSelect("15502");
        gs.setWeaponLv(80);
        gs.setWeaponRef(1);
        gs.setArtifactSetA("blizzard");
        gs.setArtifactSetB("blizzard");
        gs.setEnemyType(1);
        gs.setEnemyLevel(80);
        for (ArtifactType type : allArtifactTypes()) gs.resetArtifactAttr(type);
        // The current character is held twice, in the global state and in `variables`, and some
        // tests change only the second, so both are set here.
        gs.setCurrentCharacter("10000037");
        variables.currentcharacter = "10000037";
        variables.spoilermode = false;
        settle();
        language_.reset();
    }
    // A pointer, because the language can be set only after the catalogs are ensured, and because
    // a test may swap it for another one midway.
    std::unique_ptr<shell_test::ScopedLanguage> language_;
};

// Moves the slider one single step through QAbstractSlider's own action, the way an arrow key
// does, rather than by setting a value. It settles before returning, so callers can read the build
// and the labels at once.
void stepUp(QSlider* slider) {
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    settle();
}

TEST_F(EditorPanels, CharacterLevelStepsThroughTheStopsAndShowsOffStopValues) {
    GlobalState& gs = program::state();
    CharacterBasic panel;
    // The panel is reachable through its key as soon as it is constructed, without being shown.
    EXPECT_EQ(global_state::characterBasicKey().currentState(), &panel);
    gs.setLevel(1);
    settle();
    stepUp(panel.slider(0));
    EXPECT_EQ(gs.level(), 10);
    EXPECT_EQ(panel.rowLabel(0)->text(), QStringLiteral("Lv: 10"));
    stepUp(panel.slider(0));
    EXPECT_EQ(gs.level(), 20);

    gs.setLevel(85);  // from a pasted record
    settle();
    // 85 lies between two stops. The label still gives the stored level and not the nearest stop,
    // and the next step goes to the stop above, 90.
    EXPECT_EQ(panel.rowLabel(0)->text(), QStringLiteral("Lv: 85"));
    stepUp(panel.slider(0));
    EXPECT_EQ(gs.level(), 90);

    gs.setCons(5);
    settle();
    stepUp(panel.slider(4));
    EXPECT_EQ(gs.cons(), 6);
    gs.setCons(0);

    // The panel is never shown in this test, so isVisible() would be false for each of its
    // children. isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(panel.wikiButton()->isHidden());
    variables.spoilermode = true;
    // Setting the flag is followed by a rebuild by hand, which is what brings the button out.
    panel.rebuild();
    EXPECT_FALSE(panel.wikiButton()->isHidden());
    panel.wikiButton()->click();
    ASSERT_NE(panel.wikiPage(), nullptr);
    panel.wikiPage()->close();
}

TEST_F(EditorPanels, CustomCharacterShowsItsNameWithoutElementIcon) {
    variables.currentcharacter = "diy";
    // Both copies of the current character are set before the panel is made, so that it is built
    // for the custom character from the start.
    program::state().setCurrentCharacter("diy");
    CharacterBasic panel;
    EXPECT_EQ(panel.nameLabel()->text(), QStringLiteral("Custom Character"));
    EXPECT_TRUE(panel.elementIcon()->isHidden());
    ASSERT_NE(panel.background(), nullptr);
    EXPECT_EQ(panel.background()->source().path, QStringLiteral("images/diysplash.png"));
}

TEST_F(EditorPanels, WeaponLevelStepsAndTheDialogOfTheCustomCharacter) {
    GlobalState& gs = program::state();
    WeaponPanel panel;
    // From 1 the first weapon stop is 5, where the character's slider goes from 1 to 10: the two
    // have separate stop lists.
    gs.setWeaponLv(1);
    settle();
    stepUp(panel.levelSlider());
    EXPECT_EQ(gs.weaponLv(), 5);
    gs.setWeaponLv(85);
    settle();
    stepUp(panel.levelSlider());
    EXPECT_EQ(gs.weaponLv(), 90);
    EXPECT_EQ(panel.levelLabel()->text(), QStringLiteral("Lv: 90"));
    // 81 is no stop. It is shown as it is, and it serves again below: after another weapon is
    // picked, a level still at 81 proves that the pick left it alone.
    gs.setWeaponLv(81);
    settle();
    EXPECT_EQ(panel.levelLabel()->text(), QStringLiteral("Lv: 81"));

    variables.currentcharacter = "diy";
    WeaponDialog* dialog = panel.openWeaponDialog();
    // The custom character is offered the weapons of all five kinds, one kind after the other,
    // each ending with its plain entry. Bows take 0 to 16, swords 17 to 32, claymores 33 to 43,
    // poles 44 to 58 and catalysts 59 to 73, which makes 17 + 16 + 11 + 15 + 15 = 74.
    const QStringList ids = dialog->optionIds();
    ASSERT_EQ(ids.size(), 74);
    EXPECT_EQ(ids.first(), QStringLiteral("15502"));
    EXPECT_EQ(ids.at(16), QStringLiteral("bow"));
    EXPECT_EQ(ids.at(17), QStringLiteral("11509"));
    EXPECT_EQ(ids.at(32), QStringLiteral("sword"));
    EXPECT_EQ(ids.at(43), QStringLiteral("claymore"));
    EXPECT_EQ(ids.at(58), QStringLiteral("pole"));
    EXPECT_EQ(ids.last(), QStringLiteral("catalyst"));

    // Turned off first, so that finding it on at the end of the test can only come from a pick
    // made in between.
    variables.amos1On = false;
    dialog->option(QStringLiteral("bow"))->click();
    settle();
    EXPECT_EQ(gs.weaponSelect(), "bow");
    EXPECT_EQ(panel.shownImage(), "images/weapon/Icon_Bow.png");
    EXPECT_EQ(gs.weaponLv(), 81);  // level stays with the weapon change

    variables.currentcharacter = "10000037";
    WeaponDialog* bows = panel.openWeaponDialog();
    // A character who uses bows gets just the first group of the list above, its 17 entries.
    EXPECT_EQ(bows->optionIds().size(), 17);
    bows->option(QStringLiteral("15502"))->click();
    settle();
    EXPECT_TRUE(variables.amos1On);  // the passive switch ran for the chosen weapon
}

TEST_F(EditorPanels, AWheelOverAnUnfocusedSliderLeavesTheBuildAsItIs) {
    shell_test::ScopedEverywhere wheelGuard(installWheelGuardEverywhere,
                                            removeWheelGuardEverywhere);
    GlobalState& gs = program::state();
    WeaponPanel panel;
    panel.show();
    settle();
    // 85 lies between stops, so a wheel step that got through would have to land on another level
    // and show up in the check below.
    gs.setWeaponLv(85);
    settle();
    QSlider* slider = panel.levelSlider();
    // The test is about a slider without the focus, and showing the panel must not have given it
    // one.
    ASSERT_FALSE(slider->hasFocus());
    const QPointF middle(slider->width() / 2.0, slider->height() / 2.0);
    // A value of 120 is one notch of a common wheel. One notch up against two down leaves a net
    // step, so notches that were let through could not cancel out and go unnoticed.
    for (const int notch : {120, -120, -120}) {
        QWheelEvent wheel(middle, slider->mapToGlobal(middle), QPoint(), QPoint(0, notch),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
    }
    settle();
    EXPECT_EQ(gs.weaponLv(), 85);
}

TEST_F(EditorPanels, SetDialogSwitchesTheSetFlagsAndPieceSlidersStop) {
    GlobalState& gs = program::state();
    ArtifactPanel panel;
    ArtifactSetDialog* dialog = panel.openSetDialog(editor::SetSlot::a);
    EXPECT_EQ(dialog->optionNames().size(), 29);
    // One slot on witch turns its first effect on and already ends the larger blizzard effect,
    // which needs both slots. The smaller blizzard effect goes only when slot b changes too,
    // further down.
    dialog->option(QStringLiteral("witch"))->click();
    settle();
    EXPECT_EQ(gs.artifactSetA(), "witch");
    EXPECT_TRUE(variables.witch2On);
    EXPECT_FALSE(variables.blizzard4cryoOn);
    EXPECT_EQ(panel.shownSetImage(editor::SetSlot::a), "images/Item_Witch's_Flower_of_Blaze.png");
    panel.openSetDialog(editor::SetSlot::b)->option(QStringLiteral("witch"))->click();
    settle();
    EXPECT_TRUE(variables.witch4On);
    EXPECT_FALSE(variables.blizzard2On);

    gs.setArtifactSetB("");  // an imported set that matched none
    settle();
    EXPECT_EQ(panel.shownSetImage(editor::SetSlot::b), "images/diy.png");

    const auto& circlet = panel.piece(ArtifactType::circlet);
    gs.setArtifactLevel(ArtifactType::circlet, 1);
    settle();
    std::vector<std::int64_t> levels;
    for (int i = 0; i < 5; ++i) {
        // From level 1 the five steps must visit each stop up to 20. stepUp settles each time, so
        // the level read next is the one just stored.
        stepUp(circlet.levelSlider);
        levels.push_back(gs.getArtifactLevel(ArtifactType::circlet));
    }
    EXPECT_EQ(levels, (std::vector<std::int64_t>{4, 8, 12, 16, 20}));
    circlet.starSlider->triggerAction(QAbstractSlider::SliderSingleStepSub);
    settle();
    EXPECT_EQ(gs.getArtifactStar(ArtifactType::circlet), 4);
    gs.setArtifactStar(ArtifactType::circlet, 5);

    const auto& goblet = panel.piece(ArtifactType::goblet);
    ASSERT_NE(goblet.mainCombo, nullptr);
    EXPECT_EQ(goblet.mainCombo->count(), 12);
    EXPECT_EQ(goblet.mainCombo->itemText(5), QStringLiteral("Pyro Damage%"));
    EXPECT_EQ(goblet.summary->text(), QStringLiteral("Please click to set stats"));
    gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::cryoDmg);
}

TEST_F(EditorPanels, EveryPieceRowGivesItsSlidersTheSameLength) {
    // A drop-down of main stats must not squeeze its row's sliders shorter than the others'.
    for (const int width : {300, 500}) {
        QWidget window;
        auto* panel = new ArtifactPanel(&window);
        panel->resize(width, 1200);
        window.resize(width, 1200);
        window.show();
        // The widths mean nothing until the layout has been carried out, so a window that does not
        // settle ends the test here.
        ASSERT_TRUE(shell_test::settleLayout(window));
        const int flower = panel->piece(ArtifactType::flower).starSlider->width();
        // The first piece is the yardstick for the others. This lower bound keeps the test from
        // passing when all the sliders are equally squeezed to almost nothing.
        EXPECT_GE(flower, 50) << width;
        for (ArtifactType type : allArtifactTypes()) {
            const auto& row = panel->piece(type);
            EXPECT_NEAR(row.starSlider->width(), flower, 2) << width << " " << int(type);
            EXPECT_NEAR(row.levelSlider->width(), flower, 2) << width << " " << int(type);
        }
    }
}

TEST_F(EditorPanels, MainStatDropDownsShowEveryChoiceWhole) {
    // The font belongs to the whole application and is changed for each language below, so it is
    // kept here and put back after the loop.
    const QFont before = QApplication::font();
    const struct {
        const char* locale;
        const char* code;
    } languages[] = {{"en_US", "en"}, {"zh_CN", "zh"}, {"ja_JP", "ja"}};
    for (const auto& language : languages) {
        // Emptied before the next one is made. Plain assignment would construct the new language
        // first and destroy the old one after it, and the old one's end would then act on the
        // language just set.
        language_.reset();
        language_ = std::make_unique<shell_test::ScopedLanguage>(language.locale);
        QApplication::setFont(applicationFont(QString::fromLatin1(language.code)));
        QWidget window;
        auto* panel = new ArtifactPanel(&window);
        panel->resize(700, 1200);
        window.resize(700, 1200);
        window.show();
        ASSERT_TRUE(shell_test::settleLayout(window));
        int checked = 0;
        for (ArtifactType type : allArtifactTypes()) {
            QComboBox* combo = panel->piece(type).mainCombo;
            // Some pieces have no choice of main stat and therefore no drop-down.
            if (!combo) continue;
            QStyleOptionComboBox option;
            // QComboBox keeps its own initStyleOption() protected, so the option is put together
            // here. initFrom() fills in only what all widgets share; the rectangle and the frame
            // decide how much room the style leaves for the text.
            option.initFrom(combo);
            option.rect = combo->rect();
            option.frame = true;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            const QFontMetrics metrics(combo->font());
            for (int i = 0; i < combo->count(); ++i) {
                EXPECT_LE(metrics.horizontalAdvance(combo->itemText(i)), field.width())
                    << language.code << " " << int(type) << ": \""
                    << combo->itemText(i).toStdString() << "\" is clipped";
                ++checked;
            }
        }
        // Shows that texts were really measured: if the drop-downs were missing or empty, the
        // loops above would pass without comparing anything. The goblet alone has 12 choices.
        EXPECT_GE(checked, 20) << language.code;
    }
    QApplication::setFont(before);
}

TEST_F(EditorPanels, SubStatDialogKeepsAtMostFourOn) {
    GlobalState& gs = program::state();
    ArtifactPanel panel;
    SubStatDialog* dialog = panel.openSubStatDialog(ArtifactType::flower);
    const auto& rows = dialog->rows();
    ASSERT_EQ(rows.size(), 10u);
    // Clicks five rows where only four may be on: the fifth click is refused, and its box must not
    // stay checked.
    for (int i = 0; i < 5; ++i) rows[std::size_t(i)].check->click();
    settle();
    const ArtifactAttribute& flower = gs.getArtifactAttribute(ArtifactType::flower);
    EXPECT_EQ(flower.attrOnCount(), 4);
    EXPECT_FALSE(rows[4].check->isChecked());
    // Turning the first row off frees a place, so the fifth row can now go on. Rows 1 to 4 are on
    // from here, and the summary below lists these four in row order.
    rows[0].check->click();
    rows[4].check->click();
    settle();
    EXPECT_TRUE(rows[4].check->isChecked());
    EXPECT_FALSE(rows[0].check->isChecked());

    // Each press adds 0.1, so two take the value from 0.0 to 0.2.
    rows[3].right->click();  // Critical Rate
    rows[3].right->click();
    settle();
    EXPECT_EQ(rows[3].text->text(), QStringLiteral("Critical Rate%:0.2"));
    EXPECT_EQ(panel.piece(ArtifactType::flower).summary->text(),
              QStringLiteral("HP%:0.0\nDEF%:0.0\nCritical Rate%:0.2\nCritical Damage%:0.0"));
    dialog->close();
}

TEST_F(EditorPanels, EnemyTypeChangeUpdatesTheResistanceColumns) {
    GlobalState& gs = program::state();
    AttributePanel panel;
    settle();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(panel.resistanceValue(i)->text(), QStringLiteral("10"));
    EXPECT_EQ(panel.enemyCombo()->count(), 150);

    // The first enemy type that differs from type 1 somewhere.
    const EnemyType* other = nullptr;
    for (const EnemyType& enemy : enemyTable()) {
        if (enemy.resistances != enemyTable()[0].resistances) {
            other = &enemy;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    const int index = panel.enemyCombo()->findData(other->key);
    panel.enemyCombo()->setCurrentIndex(index);
    // Qt emits activated() only when a user picks an entry, not when setCurrentIndex() is called,
    // so the test emits it itself to have the pick take effect.
    emit panel.enemyCombo()->activated(index);
    settle();
    EXPECT_EQ(gs.enemyType(), other->key);
    for (int i = 0; i < 8; ++i) {
        // The labels are compared with the build through the same column list that gives their
        // order, so column i is checked against its own element.
        EXPECT_EQ(panel.resistanceValue(i)->text().toLongLong(),
                  gs.getEnemyResistance(editor::resistanceColumns(gs)[std::size_t(i)].element));
    }
    // Agreement between labels and build is not enough; at least one column must have left the 10
    // that all eight showed at first.
    bool anyChanged = false;
    for (int i = 0; i < 8; ++i) anyChanged |= panel.resistanceValue(i)->text() != "10";
    EXPECT_TRUE(anyChanged);

    // The slider counts hundredths from its minimum, so 5690 stands for 1 + 56.9. Only the whole
    // part is stored: rounding would give 58.
    panel.enemyLevelSlider()->setValue(5690);  // 57.9
    settle();
    EXPECT_EQ(gs.enemyLevel(), 57);
    EXPECT_TRUE(panel.enemyLevelLabel()->text().endsWith(QStringLiteral("57")));
    EXPECT_EQ(panel.enemyDefenceLabel()->text(), QStringLiteral("EnemyDefenceDebuff%: 0%"));
}

}  // namespace

TEST_F(EditorPanels, APressOnASliderTrackTakesTheHandleToThePointAndStoresItsValue) {
    GlobalState& gs = program::state();
    WeaponPanel weapon;
    weapon.resize(500, 300);
    weapon.show();
    settle();
    EditorSlider* level = weapon.levelSlider();
    // Turns a stop's number into the level stored for it, so the expected levels come from the
    // slider's own definition.
    const std::vector<std::int64_t> stops = editor::storedStops(editor::kWeaponLevelSlider);
    struct Case {
        const char* name;
        // The level before the press, chosen so that the handle starts away from the point
        // pressed.
        std::int64_t from;
        // Where the press lands: a stop and an offset from it in hundredths of a stop.
        int stop;
        int offset;
    };
    // Neighbouring stops are 100 slider units apart. The two uneven cases press 30 units to either
    // side: 930 must go back to stop 9 and 370 up to stop 4. Simply cutting off the remainder
    // would pass the first but turn 370 into stop 3.
    const Case cases[] = {
        {"far stop", 1, 14, 0},
        {"back to the start", 90, 0, 0},
        {"past a stop", 20, 9, 30},
        {"short of a stop", 90, 4, -30},
    };
    for (const Case& c : cases) {
        gs.setWeaponLv(c.from);
        settle();
        const QPoint point = sliderHandleRect(level, c.stop * 100 + c.offset).center();
        // The press has to land on the bare track, because one on the handle would not show the
        // jump that is tested here.
        ASSERT_FALSE(sliderHandleRect(level, level->value()).contains(point)) << c.name;
        QTest::mousePress(level, Qt::LeftButton, Qt::NoModifier, point);
        settle();
        const std::int64_t expected = stops[std::size_t(c.stop)];
        // Checked while the button is still down: the press alone stores the value and brings up
        // the bubble.
        EXPECT_EQ(gs.weaponLv(), expected) << c.name;
        QLabel* bubble = sliderValueBubble(level);
        ASSERT_NE(bubble, nullptr) << c.name;
        EXPECT_TRUE(bubble->isVisible()) << c.name;
        EXPECT_EQ(bubble->text(), QString::number(expected)) << c.name;
        QTest::mouseRelease(level, Qt::LeftButton, Qt::NoModifier, point);
        settle();
        // The release hides the bubble without deleting it, as the same pointer is read again
        // here, and it leaves the stored level as the press set it.
        EXPECT_FALSE(bubble->isVisible()) << c.name;
        EXPECT_EQ(gs.weaponLv(), expected) << c.name;
    }

    // A continuous slider stores the whole number under the pointer, give or take a pixel.
    AttributePanel attributes;
    attributes.resize(600, 900);
    attributes.show();
    settle();
    EditorSlider* enemy = attributes.enemyLevelSlider();
    // Starts the handle well away from the middle, so that the click has to move it.
    gs.setEnemyLevel(90);
    settle();
    // The middle of the slider in its own units, which count from 0 at the minimum. Dividing by
    // the resolution and adding the minimum, as done below, turns it back into a level.
    const int half = (editor::kEnemyLevelSlider.max - editor::kEnemyLevelSlider.min) *
                     editor::kContinuousResolution / 2;
    QTest::mouseClick(enemy, Qt::LeftButton, Qt::NoModifier,
                      sliderHandleRect(enemy, half).center());
    settle();
    const double middle = editor::kEnemyLevelSlider.min + half / editor::kContinuousResolution;
    // The tolerance of a whole level covers the fraction dropped on storing as well as the pixel
    // the click may be off.
    EXPECT_NEAR(double(gs.enemyLevel()), middle, 1.0);
}
