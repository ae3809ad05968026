// The breakdown panel widget: bars that glide in width and colour, widgets kept while the keys
// stay, the hatched row of a character without crits, and (on request) the panels' screenshots.
#include "app/panels/breakdown_panel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/l10n/localization.h"

#include "app/widgets/animated_bar.h"
#include "breakdown_test_support.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/game/material_palette.h"
#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using breakdown_test::OwnBuild;
using breakdown_view::LegendItemWidget;

// Compares channel by channel with a tolerance of 8, bounds included: 247 still counts as near
// 255, 246 does not. Alpha is left out.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

// The bar is drawn at two units per percent, so a manual crit rate of 10 stands at 20 and one of
// 30 has to end at 60. The test follows the bar from the one to the other: pending rebuild, new
// target, a width in between, arrival.
TEST(BreakdownPanel, ABarGlidesToItsNewWidthAndKeepsItsWidget) {
    OwnBuild build;
    variables.manualCRpercentOn = true;
    variables.manualCRpercent = 10;
    build.gs.updateBuff();
    BreakdownPanel panel(breakdown::criticalPanel(), build.gs);
    AnimatedBar* bar = panel.bar("critrate/bar/manual");
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->shownWidth(0), 20) << "a new bar starts at its width";
    const int layouts = panel.structureBuilds();

    variables.manualCRpercent = 30;
    build.gs.updateBuff();
    // updateBuff() only marks the panel for a rebuild; the widgets change once settle() has let it
    // run. The check must therefore stand before settle().
    ASSERT_TRUE(panel.rebuildPending());
    shell_test::settle();
    EXPECT_EQ(panel.bar("critrate/bar/manual"), bar) << "same keys keep the widgets";
    EXPECT_EQ(panel.structureBuilds(), layouts);
    EXPECT_EQ(panel.legendItem("critrate/manual")->valueText(), QStringLiteral("30.0"));
    // The target jumps to the new value at once while the shown width is still on its way,
    // anywhere from 20 up to but not including 60.
    EXPECT_DOUBLE_EQ(bar->targetWidth(0), 60);
    EXPECT_LT(bar->shownWidth(0), 60);
    EXPECT_GE(bar->shownWidth(0), 20);
    // The wait ends within a millionth of 60. The check after it asks for equality as doubles, so
    // the glide has to land on the target itself and not just near it.
    ASSERT_TRUE(waitUntil([&] { return std::abs(bar->shownWidth(0) - 60) < 1e-6; }))
        << "the bar stops short of its new width at " << bar->shownWidth(0);
    EXPECT_DOUBLE_EQ(bar->shownWidth(0), 60);
}

// Unlike a change of value, a new row changes the set of keys and forces a new layout. The test
// does not ask whether the bar is the same widget, only that the bar under the same key carries on
// at the same width instead of starting over.
TEST(BreakdownPanel, ANewLayoutLetsAStayingBarGlideOnFromWhereItStood) {
    OwnBuild build;
    BreakdownPanel panel(breakdown::criticalPanel(), build.gs);
    AnimatedBar* before = panel.bar("critrate/bar/character");
    ASSERT_NE(before, nullptr);
    // The width is copied out as a number here, so the comparison at the end does not touch the
    // old pointer, whose widget may not outlast the new layout.
    const double width = before->shownWidth(0);
    variables.cryo2On = true;  // a new row: a new layout
    build.gs.updateBuff();
    shell_test::settle();
    AnimatedBar* after = panel.bar("critrate/bar/character");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(panel.bar("critrate/bar/cryo2"), nullptr);
    EXPECT_DOUBLE_EQ(after->shownWidth(0), width);
}

// Uses a bar on its own, without a panel. Both calls set the layer to width 10, so the colour is
// the only thing left to glide.
TEST(BreakdownPanel, ABarColourGlidesWithItsWidth) {
    AnimatedBar bar;
    bar.setColorGlides(true);
    bar.setLayer(0, QColor(Qt::red), 10);
    // Brings the bar to rest at red. The next setLayer() then has a settled colour to glide from,
    // and the shown colour can be compared with exactly red before the event loop turns.
    bar.finishAnimations();
    bar.setLayer(0, QColor(Qt::blue), 10);
    EXPECT_EQ(bar.color(0), QColor(Qt::blue));
    EXPECT_EQ(bar.shownColor(0), QColor(Qt::red));
    ASSERT_TRUE(waitUntil([&] { return bar.shownColor(0) == QColor(Qt::blue); }))
        << "the colour stops short of blue at " << bar.shownColor(0).name().toStdString();
}

// For this character the crit rate section has a hatched box under an "extra" key and no ordinary
// bar under the matching "bar" key. The stripes are checked by walking along one line of pixels,
// row 10, from left to right.
TEST(BreakdownPanel, TheHatchedRowAlternatesWhiteAndLightBlue) {
    OwnBuild build;
    build.use("10000054");
    BreakdownPanel panel(breakdown::criticalPanel(), build.gs);
    breakdown_view::HatchedBar* hatched = panel.hatchedBar("critrate/extra/nocrit");
    ASSERT_NE(hatched, nullptr);
    EXPECT_EQ(hatched->width(), 200);
    EXPECT_EQ(panel.bar("critrate/bar/nocrit"), nullptr);
    const QImage image = hatched->grab().toImage();
    const QColor white(Qt::white);
    const QColor blue = QColor::fromRgba(material::blue[300]);
    int whites = 0;
    int blues = 0;
    int changes = 0;
    // The walk starts with the colour of the first column, so that column itself is not counted as
    // a change.
    bool lastWhite = near(image.pixelColor(0, 10), white);
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, 10);
        const bool isWhite = near(pixel, white);
        const bool isBlue = near(pixel, blue);
        whites += isWhite;
        blues += isBlue;
        // Pixels that are near neither colour, such as blended stripe edges, are skipped and leave
        // lastWhite alone. White, blend, blue thus counts as one change and not two.
        if ((isWhite || isBlue) && isWhite != lastWhite) {
            ++changes;
            lastWhite = isWhite;
        }
    }
    // Each colour must fill more than a quarter of the line, over 50 columns in an image 200 wide.
    // Together with the number of changes this rules out a box that is nearly all one colour or
    // split into a few broad blocks.
    EXPECT_GT(whites, image.width() / 4);
    EXPECT_GT(blues, image.width() / 4);
    EXPECT_GE(changes, 6) << "narrow stripes across the box";
}

TEST(BreakdownPanel, ShowsTranslatedTitleHeadersAndItems) {
    OwnBuild build;
    // A custom weapon brings no mastery, so no reaction is shown.
    buildcalc::weaponstatcontrol("catalyst", variables);
    build.gs.setWeaponSelect("catalyst");
    BreakdownPanel panel(breakdown::elementMasterPanel(), build.gs);
    EXPECT_EQ(panel.titleLabel()->text(), QStringLiteral("Reaction Panel"));
    EXPECT_TRUE(panel.titleLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The header reads as base + bonus = total; with no mastery from character or weapon all three
    // are zero.
    EXPECT_EQ(panel.headerLabel("em")->text(), QStringLiteral("Elemental Mastery:0 + 0.0 = 0.0"));
    EXPECT_TRUE(panel.headerLabel("vaporize")->isHidden());
}

// The panel has to follow the locale by itself, inside setLocale(). The texts are compared
// directly after each switch, which is why there is no settle() here.
TEST(BreakdownPanel, ALanguageSwitchTranslatesEveryPanelAtOnce) {
    OwnBuild build;
    const struct {
        const breakdown::Panel* panel;
        const char* zhTitle;
        const char* jaTitle;
    } cases[] = {
        {&breakdown::basicAttributePanel(), "基础面板", "基礎パネル"},
        {&breakdown::criticalPanel(), "暴击面板", "会心パネル"},
        {&breakdown::elementMasterPanel(), "反应面板", "反応パネル"},
        {&breakdown::elementDamagePanel(), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel->titleKey);
        BreakdownPanel panel(*c.panel, build.gs);
        // Gathers the texts of the labels that are not hidden, in the order findChildren() gives
        // them, so two lists can be compared as a whole.
        const auto texts = [&panel] {
            QStringList shown;
            for (const QLabel* label : panel.findChildren<QLabel*>()) {
                if (!label->isHidden()) shown << label->text();
            }
            return shown;
        };
        const QStringList english = texts();
        for (const l10n::Locale& locale : {l10n::Locale{"zh", "CN"}, l10n::Locale{"ja", ""}}) {
            ASSERT_TRUE(l10n::Localization::instance().setLocale(locale));
            // No build change and no turn of the event loop in between.
            EXPECT_EQ(panel.titleLabel()->text(), l10n::t(c.panel->titleKey));
            // The fourth panel has no literal titles in the table; for it the null skips this
            // check, and the lookup by key above is what holds its title.
            const char* title = locale.language == "zh" ? c.zhTitle : c.jaTitle;
            if (title) {
                EXPECT_EQ(panel.titleLabel()->text(), QString::fromUtf8(title));
            }
            EXPECT_NE(texts(), english);
        }
        // The locale belongs to a shared instance and outlives the panel. Going back to English
        // checks that the switch can be undone, and also gives the next panel in the loop its
        // English starting texts.
        ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"en", ""}));
        EXPECT_EQ(texts(), english);
    }
}

TEST(BreakdownPanel, TheMasteryRowsStandInTheColumnUnderTheirHeaderAndUpdateInPlace) {
    OwnBuild build;
    build.use("10000073");  // a base mastery of her own
    build.gs.updateBuff();
    BreakdownPanel panel(breakdown::elementMasterPanel(), build.gs);
    panel.resize(400, 1200);
    panel.show();
    shell_test::settle();
    auto* base = panel.legendItem("em/baseEM");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(panel.bar("em/bar/baseEM"), nullptr);
    const QLabel* header = panel.headerLabel("em");
    const QLabel* vaporize = panel.headerLabel("vaporize");
    // The widgets may have different parents, so their corners are mapped into the panel's
    // coordinates before they are compared. That needs real geometry, hence the resize, show and
    // settle above.
    const auto top = [&panel](const QWidget* widget) {
        return widget->mapTo(&panel, QPoint(0, 0));
    };
    // Under the header and inset like the reaction headers that follow.
    EXPECT_GT(top(base).y(), top(header).y());
    EXPECT_LT(top(base).y(), top(vaporize).y());
    EXPECT_GT(top(base).x(), top(header).x());
    EXPECT_EQ(top(vaporize).x(), top(base).x());

    const int layouts = panel.structureBuilds();
    const QString before = base->valueText();
    // Picks whichever of 80 and 90 is not the current level, so the step is a real change from any
    // starting level.
    build.gs.setLevel(build.gs.level() == 90 ? 80 : 90);
    shell_test::settle();
    EXPECT_EQ(panel.structureBuilds(), layouts) << "the same rows update in place";
    EXPECT_EQ(panel.legendItem("em/baseEM"), base);
    EXPECT_NE(base->valueText(), before);
}

// The panel in a frame narrow enough that rows scroll or squeeze, shown and settled, every bar
// at its value.
struct FramedPanel {
    static constexpr int kWidth = 300;
    // The frame is declared before the panel because members are built in that order and the panel
    // takes the frame as its parent. The parent also owns it, so the raw pointer needs no delete.
    QWidget frame;
    BreakdownPanel* panel;

    FramedPanel(const breakdown::Panel& model, GlobalState& gs)
        : panel(new BreakdownPanel(model, gs, &frame)) {
        frame.resize(kWidth, 1200);
        panel->setGeometry(0, 0, kWidth, 1200);
        frame.show();
        settleBars();
    }
    // The order matters: the pending rebuild runs first, as it may bring new bars, then the bars
    // jump to their ends, then the layout comes to rest. A failed ASSERT returns from this method
    // only, which has to stay void for it; the caller goes on.
    void settleBars() {
        shell_test::settle();
        for (AnimatedBar* bar : panel->findChildren<AnimatedBar*>()) bar->finishAnimations();
        ASSERT_TRUE(shell_test::settleLayout(frame));
    }
    // The panel and the whole row of every sideways strip, from its left end, nothing selected.
    std::vector<QImage> look() {
        // Scroll positions and selections would show up in the pixels, so both are reset, and the
        // height is fitted to the fixed width. Two panels with the same content then give images
        // of the same size.
        panel->resize(kWidth, panel->heightForWidth(kWidth));
        for (QScrollArea* strip : panel->findChildren<QScrollArea*>()) {
            strip->horizontalScrollBar()->setValue(0);
        }
        for (QLabel* label : panel->findChildren<QLabel*>()) label->setSelection(0, 0);
        settleBars();
        // The panel's image comes first, then two for each strip: the part in sight and the full
        // row, including what is scrolled out of view. Two strips would give five images.
        std::vector<QImage> images{panel->grab().toImage()};
        for (QScrollArea* strip : panel->findChildren<QScrollArea*>()) {
            images.push_back(strip->viewport()->grab().toImage());
            images.push_back(strip->widget()->grab().toImage());
        }
        return images;
    }
};

// One panel is led through four other characters and then set beside a panel newly built from the
// same state. Along the way the test checks that widgets are reused, that reused ones bring no
// scroll position or selection with them, and that none are left over.
TEST(BreakdownPanel, ANewLayoutTakesTheLastOnesWidgetsAndLooksLikeAPanelBuiltAnew) {
    OwnBuild build;
    const breakdown_test::DressedLikeTheProgram dressed("10000037");
    for (const breakdown::Panel* model :
         {&breakdown::basicAttributePanel(), &breakdown::criticalPanel(),
          &breakdown::elementMasterPanel(), &breakdown::elementDamagePanel()}) {
        SCOPED_TRACE(model->titleKey);
        build.use("10000037");
        build.gs.updateBuff();
        FramedPanel switched(*model, build.gs);
        // The rows' widgets of the first layout: those a new layout does not take are deleted.
        std::vector<QPointer<QWidget>> first;
        for (QWidget* widget : switched.panel->findChildren<QWidget*>()) {
            if (qobject_cast<LegendItemWidget*>(widget) || qobject_cast<AnimatedBar*>(widget) ||
                qobject_cast<QScrollArea*>(widget)) {
                // A QPointer turns null when its widget is deleted, so after the switches this
                // list tells which widgets of the first layout are still alive.
                first.emplace_back(widget);
            }
        }
        ASSERT_FALSE(first.empty());
        const int layoutsBefore = switched.panel->structureBuilds();
        // Hu Tao, Nilou, the custom character, Raiden, with buffs on and off in turn: other
        // sections, rows and bars.
        bool buffs = false;
        for (const char* id : {"10000046", "10000070", "diy", "10000052"}) {
            // Flips before use, so the four characters get the buffs on, off, on, off.
            buffs = !buffs;
            for (bool* buff :
                 {&variables.blizzard4cryoOn, &variables.cryo2On, &variables.kujouc6On,
                  &variables.troupe2On, &variables.witch4On, &variables.elegyfortheendbuffOn}) {
                *buff = buffs;
            }
            // Leaves marks on the current widgets, strips scrolled to their right end and texts
            // selected, so that a widget taken over without being reset would give itself away.
            for (QScrollArea* strip : switched.panel->findChildren<QScrollArea*>()) {
                strip->horizontalScrollBar()->setValue(strip->horizontalScrollBar()->maximum());
            }
            // A text selected in the panel is gone once a new layout takes its label.
            for (QLabel* label : switched.panel->findChildren<QLabel*>()) {
                if (label != switched.panel->titleLabel()) {
                    label->setSelection(0, int(label->text().size()));
                }
            }
            const int layouts = switched.panel->structureBuilds();
            build.use(id);
            build.gs.updateBuff();
            switched.settleBars();
            // With the same count the rows were updated in place and may keep their scroll
            // position and selection, so the checks below apply only after a new layout.
            if (switched.panel->structureBuilds() == layouts) continue;
            // A strip scrolled to its end starts from the left again once taken for new rows.
            for (QScrollArea* strip : switched.panel->findChildren<QScrollArea*>()) {
                EXPECT_EQ(strip->horizontalScrollBar()->value(), 0) << id;
            }
            for (QLabel* label : switched.panel->findChildren<QLabel*>()) {
                if (label == switched.panel->titleLabel()) continue;
                EXPECT_FALSE(label->hasSelectedText())
                    << id << ": \"" << label->text().toStdString() << "\" kept its selection";
            }
        }
        // Guards against an empty pass: if no switch had led to a new layout, the checks in the
        // loop would have been skipped each time.
        EXPECT_GT(switched.panel->structureBuilds(), layoutsBefore) << "no new layout";
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const QPointer<QWidget>& widget) {
            return !widget.isNull();
        })) << "no widget of the first layout was taken again";
        const std::vector<QImage> afterSwitches = switched.look();
        // Counts all descendants of the panel, hidden ones included. A widget that was dropped
        // from the layout but not deleted would make this number larger than the new panel's, even
        // if it does not show in the images.
        const int widgets = int(switched.panel->findChildren<QWidget*>().size());

        FramedPanel fresh(*model, build.gs);
        EXPECT_EQ(int(fresh.panel->findChildren<QWidget*>().size()), widgets)
            << "widgets left over from the layouts before";
        const std::vector<QImage> opened = fresh.look();
        // Stops here on a different number of strips, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(afterSwitches.size(), opened.size());
        for (std::size_t i = 0; i < opened.size(); ++i) {
            EXPECT_TRUE(afterSwitches[i] == opened[i]) << "image " << i << " differs";
        }
    }
    // The loop ends on 10000052; this puts back the character that `dressed` was made for.
    build.use("10000037");
}

// Not a check: with SULDANE_BREAKDOWN_SCREENSHOTS=<directory> it saves the Crit and Reaction
// panels for Ganyu with a few buffs, as docs/screenshots/crit-panel.png and
// reaction-panel.png show them.
TEST(BreakdownPanel, Screenshots) {
    const QString directory = qEnvironmentVariable("SULDANE_BREAKDOWN_SCREENSHOTS");
    if (directory.isEmpty()) GTEST_SKIP() << "set SULDANE_BREAKDOWN_SCREENSHOTS to save them";
    OwnBuild build;
    const breakdown_test::DressedLikeTheProgram dressed("10000037");
    build.gs.setLevel(90);
    // As each attribute is switched on and given its value by separate calls, the pairs below
    // belong together. Crit rate, crit damage and mastery are the ones these two panels show.
    build.gs.setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::crPercent, true);
    build.gs.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::crPercent, 7.0);
    build.gs.setArtifactAttrOn(ArtifactType::plume, ArtifactAttr::cdPercent, true);
    build.gs.setArtifactAttrValue(ArtifactType::plume, ArtifactAttr::cdPercent, 14.8);
    build.gs.setArtifactAttrOn(ArtifactType::sands, ArtifactAttr::em, true);
    build.gs.setArtifactAttrValue(ArtifactType::sands, ArtifactAttr::em, 42);
    variables.ganyuundividedheartOn = true;
    variables.blizzard4cryoOn = true;
    variables.cryo2On = true;
    variables.kujouc6On = true;
    variables.troupe2On = true;
    variables.elegyfortheendbuffOn = true;
    variables.witch4On = true;
    build.gs.updateBuff();
    // Both pictures come from the one build set up above, after its single update; a failure on
    // the first ends the test before the second is saved.
    for (const auto& [panelModel, name] :
         {std::pair{&breakdown::criticalPanel(), "crit-panel.png"},
          std::pair{&breakdown::elementMasterPanel(), "reaction-panel.png"}}) {
        ASSERT_TRUE(breakdown_test::savePanelScreenshot(
            *panelModel, build.gs, directory + QLatin1Char('/') + QLatin1String(name)));
    }
}

}  // namespace
