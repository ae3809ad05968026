// The Basic panel as the attribute column shows it: sections that come and go with their bonus,
// a level step updating items and bars in place, and (on request) its screenshot.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/panels/breakdown_panel.h"
#include "app/widgets/animated_bar.h"
#include "breakdown_test_support.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "shell_test_support.h"

namespace {

using breakdown_test::OwnBuild;

// The section's header label exists from the start and is merely hidden, while its bar is not
// built until the bonus is on. So the first half expects a hidden label but a null bar, and
// turning the bonus on has to show the one and create the other.
TEST(BasicPanelWidget, ShieldSectionComesWithItsBonus) {
    OwnBuild build;
    BreakdownPanel panel(breakdown::basicAttributePanel(), build.gs);
    EXPECT_EQ(panel.titleLabel()->text(), QStringLiteral("Basic Panel"));
    ASSERT_NE(panel.headerLabel("shield"), nullptr);
    // isHidden() reports the label's own hidden state. This test does not show the panel, so
    // isVisible() would be false whether or not the section is there.
    EXPECT_TRUE(panel.headerLabel("shield")->isHidden());
    EXPECT_EQ(panel.bar("shield/bar/geo2"), nullptr);

    // The flag goes in before updateBuff() so that the bonus is counted, and settle() lets the
    // panel catch up before its widgets are read.
    variables.geo2On = true;
    build.gs.updateBuff();
    shell_test::settle();
    EXPECT_FALSE(panel.headerLabel("shield")->isHidden());
    EXPECT_EQ(panel.headerLabel("shield")->text(), QStringLiteral("Shield Strength:15.0%"));
    ASSERT_NE(panel.legendItem("shield/geo2"), nullptr);
    EXPECT_EQ(panel.legendItem("shield/geo2")->labelText(), QStringLiteral("2 Geo"));
    ASSERT_NE(panel.bar("shield/bar/geo2"), nullptr);
    // The bar is two units wide for each percent, so 15.0 % gives 30.
    EXPECT_DOUBLE_EQ(panel.bar("shield/bar/geo2")->targetWidth(0), 30);
}

TEST(BasicPanelWidget, ALevelStepUpdatesItemsAndBarsInPlace) {
    OwnBuild build;
    BreakdownPanel panel(breakdown::basicAttributePanel(), build.gs);
    AnimatedBar* level = panel.bar("hp/bar/level");
    ASSERT_NE(level, nullptr);
    // Taken before the step: an equal count afterwards, together with the same bar pointer, tells
    // an update in place from a rebuild that happens to show the same figures.
    const int layouts = panel.structureBuilds();

    build.gs.setLevel(90);
    shell_test::settle();
    EXPECT_EQ(panel.structureBuilds(), layouts);
    EXPECT_EQ(panel.bar("hp/bar/level"), level);
    EXPECT_EQ(panel.legendItem("hp/level")->valueText(), QString::number(variables.basichp));
    // Base HP is drawn at one unit per 75 points. The division is done in double, so 10000 HP
    // would give 133.33 and not 133.
    EXPECT_DOUBLE_EQ(level->targetWidth(0), static_cast<double>(variables.basichp) / 75);
    EXPECT_TRUE(panel.headerLabel("atk")->text().startsWith(QStringLiteral("ATK:")));
}

// Not a check: with SULDANE_BASIC_PANEL_SCREENSHOT=<file> it saves the Basic panel, 440 wide, for
// Zhongli with a shield and healing bonuses and a few buffs, as docs/screenshots/basic-panel.png
// shows it.
TEST(BasicPanelWidget, Screenshot) {
    // An unset variable and an empty one both read as an empty string, and both skip the test.
    const QString file = qEnvironmentVariable("SULDANE_BASIC_PANEL_SCREENSHOT");
    if (file.isEmpty()) GTEST_SKIP() << "set SULDANE_BASIC_PANEL_SCREENSHOT to save it";
    OwnBuild build;
    build.use("10000030");
    const breakdown_test::DressedLikeTheProgram dressed("10000030");
    // The weapon id is given twice, once with the variables and once to the state; the two have to
    // name the same weapon.
    buildcalc::weaponstatcontrol("13504", variables);
    build.gs.setWeaponSelect("13504");
    build.gs.setLevel(90);
    build.gs.setArtifactMainAttr(ArtifactType::sands, ArtifactAttr::hpPercent);
    build.gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::geoDmg);
    build.gs.setArtifactMainAttr(ArtifactType::circlet, ArtifactAttr::healingBonus);
    // Each extra attribute takes two calls, one to switch it on and one for its value.
    build.gs.setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::atkPercent, true);
    build.gs.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::atkPercent, 9.9);
    build.gs.setArtifactAttrOn(ArtifactType::plume, ArtifactAttr::erPercent, true);
    build.gs.setArtifactAttrValue(ArtifactType::plume, ArtifactAttr::erPercent, 11.0);
    build.gs.setArtifactAttrOn(ArtifactType::sands, ArtifactAttr::def, true);
    build.gs.setArtifactAttrValue(ArtifactType::sands, ArtifactAttr::def, 37.0);
    variables.zhonglieOn = true;
    variables.zhongliresonantwavesstack = 5;
    variables.tenacity2On = true;
    variables.tenacity4On = true;
    variables.geo2On = true;
    variables.maiden2On = true;
    variables.maiden4On = true;
    variables.bennetqOn = true;
    variables.pyro2On = true;
    variables.elegyfortheendbuffOn = true;
    variables.goroue1On = true;
    // The flags and the stack above are plain assignments, so one update after the last of them
    // brings them all into the picture.
    build.gs.updateBuff();
    ASSERT_TRUE(
        breakdown_test::savePanelScreenshot(breakdown::basicAttributePanel(), build.gs, file));
}

}  // namespace
