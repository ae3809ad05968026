// The Damageplus panel as a widget: the blank below a negative Charged Attack total, a level step
// that only changes texts and bar widths, long bar rows squeezed into the column, and (on
// request) the panel's screenshot.
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <vector>

#include "app/panels/breakdown_panel.h"
#include "app/widgets/animated_bar.h"
#include "breakdown_test_support.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/formula/helper.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "shell_test_support.h"

namespace {

using breakdown_test::OwnBuild;

// Puts Raiden Shogun on `build` with sources in every section; her Energy Recharge, and with it
// two of her shares, follows her level.
void raidenWithManyBuffs(OwnBuild& build) {
    build.useWeapon("13415");
    build.gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::electroDmg);
    // Pointers to members let one loop set twenty separate switches. `tsuba4On` has to stay among
    // them, because the level test looks up the bar `burst/bar/tsuba4`.
    for (bool Variables::*flag : {&Variables::tsuba4On,
                                  &Variables::royal2On,
                                  &Variables::shenheeholdOn,
                                  &Variables::shenheepressOn,
                                  &Variables::freedomswornbuffOn,
                                  &Variables::desert4On,
                                  &Variables::pale2On,
                                  &Variables::mikasOn,
                                  &Variables::witch2On,
                                  &Variables::nymph2On,
                                  &Variables::thunderbird2On,
                                  &Variables::kazuhatOn,
                                  &Variables::viridescent2On,
                                  &Variables::faruzanqOn,
                                  &Variables::archaic2On,
                                  &Variables::deepwood2On,
                                  &Variables::golden2On,
                                  &Variables::monaqOn,
                                  &Variables::geo2On,
                                  &Variables::thundersoother4On}) {
        variables.*flag = true;
    }
    // The switches above are plain bools, and writing one tells nobody. The character is therefore
    // chosen last, after everything it should be evaluated with is in place.
    build.use("10000052");
}

TEST(DamageplusPanel, ANegativeChargedTotalLeavesTwentyBelowItsLegend) {
    OwnBuild build;
    build.useWeapon("catalyst");
    helper::artifactstatcontrol("A", "", variables);
    helper::artifactstatcontrol("B", "", variables);
    build.gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::atkPercent);
    // Rust has to be the only source in the charged section: its own share is expected as -10 and
    // the section's total as -10.0%, so any other charged bonus would break the header text.
    variables.rustOn = true;
    build.gs.updateBuff();
    BreakdownPanel panel(breakdown::elementDamagePanel(), build.gs);
    panel.resize(420, panel.heightForWidth(420));
    panel.show();
    // Positions and heights are measured below, and Qt only gives them their final values once the
    // panel is shown and its pending events have run.
    shell_test::settle();

    EXPECT_EQ(panel.titleLabel()->text(), QStringLiteral("Damageplus Panel"));
    QLabel* header = panel.headerLabel("charged");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->text(), QStringLiteral("Charged Attack Damage:-10.0%"));
    auto* item = panel.legendItem("charged/rustcharged");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->valueText(), QStringLiteral("-10"));
    // A negative share keeps its legend entry but gets no bar.
    EXPECT_EQ(panel.bar("charged/bar/rustcharged"), nullptr);
    QWidget* gap = panel.gap("charged");
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->height(), 20);
    // The blank starts right below the legend item: the empty bar row takes no height.
    const int itemBottom = item->mapTo(&panel, QPoint(0, item->height())).y();
    // Both positions are mapped into the panel, as the two widgets need not share a parent. One
    // pixel of difference is allowed: an item ending at 124 accepts a blank starting from 123 to
    // 125.
    EXPECT_NEAR(gap->mapTo(&panel, QPoint(0, 0)).y(), itemBottom, 1);
    // The label of an empty section still exists and is merely hidden, whereas the blank is really
    // gone (null) once the total is no longer negative.
    EXPECT_TRUE(panel.headerLabel("plunge")->isHidden());

    variables.rustOn = false;
    build.gs.updateBuff();
    shell_test::settle();
    EXPECT_EQ(panel.gap("charged"), nullptr);
    EXPECT_TRUE(panel.headerLabel("charged")->isHidden());
}

TEST(DamageplusPanel, ALevelStepChangesOnlyTextsAndBars) {
    OwnBuild build;
    raidenWithManyBuffs(build);
    BreakdownPanel panel(breakdown::elementDamagePanel(), build.gs);
    int shownSections = 0;
    for (const breakdown::EvaluatedSection& s : panel.shown().sections) {
        shownSections += s.headerShown ? 1 : 0;
    }
    EXPECT_GE(shownSections, 12);
    auto* enlightened = panel.legendItem("electro/raidenenlightened");
    // These pointers are kept to compare identity later: getting the same address back after the
    // step shows that the widget was updated in place and not replaced.
    AnimatedBar* emblem = panel.bar("burst/bar/tsuba4");
    ASSERT_NE(enlightened, nullptr);
    ASSERT_NE(emblem, nullptr);
    const QString before = enlightened->valueText();
    const double emblemBefore = emblem->targetWidth(0);
    // Building the panel may itself count, so the later check compares with this number and not
    // with zero.
    const int layouts = panel.structureBuilds();

    // Unlike a direct write to `variables`, this needs no `updateBuff()` here. The build must
    // start below level 90, or neither the text nor the bar would change.
    build.gs.setLevel(90);
    shell_test::settle();
    EXPECT_EQ(panel.structureBuilds(), layouts);
    EXPECT_EQ(panel.legendItem("electro/raidenenlightened"), enlightened);
    EXPECT_NE(enlightened->valueText(), before);
    EXPECT_EQ(panel.bar("burst/bar/tsuba4"), emblem);
    EXPECT_GT(emblem->targetWidth(0), emblemBefore);
}

TEST(DamageplusPanel, ALongBarRowIsSqueezedIntoTheColumn) {
    OwnBuild build;
    variables.ayakac6On = true;
    variables.reminiscenceofshime4On = true;
    build.use("10000002");
    BreakdownPanel panel(breakdown::elementDamagePanel(), build.gs);
    panel.resize(420, panel.heightForWidth(420));
    panel.show();
    shell_test::settle();
    EXPECT_LE(panel.minimumSizeHint().width(), 420);
    AnimatedBar* c6 = panel.bar("charged/bar/ayakac6");
    ASSERT_NE(c6, nullptr);
    // This is the width before squeezing. At 596 in a panel 420 wide, this bar alone would need a
    // factor of about 0.70 to fit.
    EXPECT_DOUBLE_EQ(c6->targetWidth(0), 596);
    QWidget* strip = c6->parentWidget();
    int right = 0;
    double scale = 0;
    // The lambda returns a copy of the charged section's bars, which lives until the loop ends.
    // Its fallback names the vector type because both returns must deduce the same one.
    for (const breakdown::BarItem& item : [&] {
             for (const auto& s : panel.shown().sections)
                 if (s.key == "charged") return s.bars;
             return std::vector<breakdown::BarItem>{};
         }()) {
        AnimatedBar* bar = panel.bar(item.key);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->parentWidget(), strip);
        // `geometry()` is relative to the parent, just checked to be the strip, so the result can
        // be compared with the strip's width directly. `right()` is the last pixel inside: a bar
        // at 0 that is 100 wide gives 99.
        right = std::max(right, bar->geometry().right());
        // Zero means no factor has been read yet; the first bar's factor becomes the reference for
        // the others.
        if (scale == 0) scale = bar->widthScale();
        EXPECT_DOUBLE_EQ(bar->widthScale(), scale) << "one factor for the whole row";
    }
    EXPECT_LT(scale, 1);
    EXPECT_LE(right, strip->width());
    // A short row keeps its bars' own widths.
    AnimatedBar* blizzard = panel.bar("cryo/bar/blizzard2");
    ASSERT_NE(blizzard, nullptr);
    // The factor belongs to a row, not to the panel: this row stays at 1 while the charged row is
    // squeezed.
    EXPECT_DOUBLE_EQ(blizzard->widthScale(), 1);
    EXPECT_EQ(blizzard->width(), 30);
}

// Not a check: with SULDANE_BREAKDOWN_SCREENSHOTS=<directory> it saves the Damageplus panel of
// Raiden Shogun with buffs in every section, as docs/screenshots/damageplus-panel.png shows it.
TEST(DamageplusPanel, Screenshot) {
    const QString directory = qEnvironmentVariable("SULDANE_BREAKDOWN_SCREENSHOTS");
    // An unset variable and an empty one both read as empty, so either skips the test before any
    // build is set up.
    if (directory.isEmpty()) GTEST_SKIP() << "set SULDANE_BREAKDOWN_SCREENSHOTS to save it";
    OwnBuild build;
    // A named object, so that it lasts until the screenshot is saved; a temporary would be
    // destroyed at the end of this statement. Its id matches the character chosen in
    // `raidenWithManyBuffs`.
    const breakdown_test::DressedLikeTheProgram dressed("10000052");
    raidenWithManyBuffs(build);
    build.gs.setLevel(90);
    ASSERT_TRUE(
        breakdown_test::savePanelScreenshot(breakdown::elementDamagePanel(), build.gs,
                                            directory + QStringLiteral("/damageplus-panel.png")));
}

}  // namespace
