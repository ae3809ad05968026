#include "app/panels/skill_damage.h"
#include "core/program.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/app_root.h"
#include "app/dialogs/import_dialog.h"
#include "app/pages/build_card.h"
#include "app/pages/main_frame.h"
#include "app/pages/panel_dojo_page.h"
#include "app/panels/footer_panel.h"
#include "app/panels/skill_damage_rows/damage_row_widget.h"
#include "app/panels/skill_damage_rows/row_widget.h"
#include "app/panels/skill_damage_rows/value_line_row_widget.h"
#include "app/platform/clipboard.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/http_client.h"
#include "app/platform/test_doubles.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/animated_bar.h"
#include "app/widgets/card.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/wheel_guard.h"
#include "core/characters/character_manager.h"
#include "core/components/editor/editor_models.h"
#include "core/components/footer/footer_model.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/components/skill_damage/skill_damage_model.h"
#include "core/pass/buildcalc.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"
#include "support/language_files.h"

using skill_damage::EvaluatedEntry;
using skill_damage::EvaluatedRow;
using skill_damage::EvaluatedTile;
using skill_damage::EvaluatedTileChild;
using skill_damage_view::DamageRowWidget;
using skill_damage_view::RowWidget;
using skill_damage_view::ValueLineRowWidget;

namespace {

constexpr char kGanyu[] = "10000037";
constexpr char kZhongli[] = "10000030";
// The first card of the showcase fixture 800123456.
constexpr char kHuTao[] = "10000046";
// Ganyu's charged shot: the title of the first tile of the first card.
constexpr char kChargedAimRow[] = "normal/10000037/normal0/0/t0";
constexpr char kChargedAimTile[] = "normal/10000037/normal0/0";

// The toolkit's own font and no application style sheet, whatever a test run before in the same
// process left behind (a test that builds the program's window sets the program's font); the
// look is put back afterwards. The line heights below are measured against this font.
struct ToolkitLook {
    shell_test::RestoreLook restore;
    ToolkitLook() {
        QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        qApp->setStyleSheet(QString());
    }
};

// The program's build as Ganyu with her default weapon, put back after the test.
struct GanyuBuild {
    ToolkitLook look;
    shell_test::ScopedLanguage language{"en_US"};
    shell_test::KeptBuild kept;

    GanyuBuild() {
        shell_test::ensureCatalogs();
        reset();
    }
    ~GanyuBuild() { shell_test::settle(); }

    // A fresh build, every member of its record, with Ganyu at level 80 and her weapon.
    static void reset() {
        shell_test::applyKeepingTheLook(shell_test::defaultRecord());
        variables = Variables{};
        GlobalState& state = program::state();
        variables.currentcharacter = kGanyu;
        state.setCurrentCharacter(kGanyu);
        state.setLevel(80);
        state.setWeaponSelect("15502");
        buildcalc::weaponstatcontrol(program::state().weaponSelect(), variables);
        state.updateBuff();
        shell_test::settle();
    }
};

// A shown panel over the program's build.
struct ShownPanel {
    SkillDamagePanel panel;
    ShownPanel() {
        panel.resize(420, 900);
        panel.show();
        shell_test::settle();
    }
};

QString translatedLabel(const std::vector<skill_damage::LabelText>& label) {
    return QString::fromStdString(skill_damage::labelString(
        label, [](const std::string& key) { return l10n::t(key).toStdString(); }));
}

QColor colorOf(skill_damage::Colour argb) {
    return QColor::fromRgba(argb);
}

// Every row of the model, in display order.
std::vector<const EvaluatedRow*> rowsOf(const skill_damage::SkillDamageModel& model) {
    std::vector<const EvaluatedRow*> rows;
    for (const skill_damage::Card& card : model.cards) {
        for (const EvaluatedEntry& entry : card.entries) {
            if (const auto* row = std::get_if<EvaluatedRow>(&entry)) {
                rows.push_back(row);
            } else if (const auto* tile = std::get_if<EvaluatedTile>(&entry)) {
                for (const EvaluatedRow& title : tile->title) rows.push_back(&title);
                for (const EvaluatedTileChild& child : tile->children) {
                    if (const auto* childRow = std::get_if<EvaluatedRow>(&child)) {
                        rows.push_back(childRow);
                    }
                }
            }
        }
    }
    return rows;
}

// The colour a text of the model's `colour` is shown in: the colour itself where it reads on the
// rows' card, else a darker shade of its hue.
QColor shownTextColor(const QColor& colour) {
    return colour.isValid() ? theme::readableShade(colour, skill_damage_view::rowBackground())
                            : colour;
}

// Checks that a coloured text reads on the card: 4.5:1, and the hue of the model's colour.
void expectReadable(const QColor& shown, const QColor& modelColour, const std::string& what) {
    if (!modelColour.isValid()) return;
    EXPECT_GE(theme::contrastRatio(shown, skill_damage_view::rowBackground()), 4.5)
        << what << ": " << shown.name().toStdString() << " for "
        << modelColour.name().toStdString();
    if (modelColour.hslSaturation() > 0) {
        EXPECT_NEAR(shown.hslHue(), modelColour.hslHue(), 2) << what << " keeps its hue";
    }
}

// Checks that every row widget shows what `model` says, and returns how many rows it checked.
int expectShows(const SkillDamagePanel& panel, const skill_damage::SkillDamageModel& model) {
    int checked = 0;
    for (const skill_damage::Card& card : model.cards) {
        EXPECT_EQ(panel.headingText(card.key), l10n::t(card.headingKey)) << card.key;
    }
    for (const EvaluatedRow* row : rowsOf(model)) {
        RowWidget* widget = panel.rowWidget(row->key);
        if (!widget) {
            ADD_FAILURE() << "no widget for " << row->key;
            continue;
        }
        ++checked;
        EXPECT_EQ(widget->kind(), row->kind) << row->key;
        EXPECT_EQ(widget->labelText(), translatedLabel(row->label)) << row->key;
        if (row->damage) {
            auto* damage = qobject_cast<DamageRowWidget*>(widget);
            if (!damage) {
                ADD_FAILURE() << row->key << " is no damage row";
                continue;
            }
            EXPECT_EQ(damage->labelColor(), shownTextColor(colorOf(row->labelColour))) << row->key;
            expectReadable(damage->labelColor(), colorOf(row->labelColour), row->key + " label");
            EXPECT_EQ(damage->captionTexts(),
                      (QStringList{QStringLiteral("Non-Crit:"), QStringLiteral("Expectation:"),
                                   QStringLiteral("Crit:")}));
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(damage->valueTexts()[i], QString::fromStdString(row->damage->texts[i]))
                    << row->key << " value " << i;
                const QColor colour =
                    row->damage->colours ? colorOf((*row->damage->colours)[i]) : QColor();
                EXPECT_EQ(damage->valueColor(i), shownTextColor(colour))
                    << row->key << " value " << i;
                expectReadable(damage->valueColor(i), colour, row->key + " value");
                const int layer = DamageRowWidget::layerOf(i);
                EXPECT_DOUBLE_EQ(damage->bar()->targetWidth(layer), row->damage->barWidths[i])
                    << row->key << " bar " << i;
                EXPECT_EQ(damage->bar()->color(layer), colour) << row->key << " bar " << i;
            }
        }
        if (row->valueText) {
            auto* line = qobject_cast<ValueLineRowWidget*>(widget);
            if (!line) {
                ADD_FAILURE() << row->key << " is no value line";
                continue;
            }
            EXPECT_EQ(line->valueLineText(),
                      translatedLabel(row->valueText->caption) +
                          QString::fromStdString(row->valueText->text + row->valueText->suffix))
                << row->key;
            EXPECT_EQ(line->valueColor(), shownTextColor(colorOf(row->valueText->colour)))
                << row->key;
            expectReadable(line->valueColor(), colorOf(row->valueText->colour), row->key);
        }
        if (row->bar) {
            if (!widget->bar()) {
                ADD_FAILURE() << row->key << " has no bar";
                continue;
            }
            EXPECT_DOUBLE_EQ(widget->bar()->targetWidth(0), row->bar->width) << row->key;
            EXPECT_EQ(widget->bar()->color(0), colorOf(row->bar->colour)) << row->key;
        }
    }
    EXPECT_EQ(int(panel.rowWidgets().size()), checked) << "the panel shows no other rows";
    return checked;
}

void finishAllBars(const SkillDamagePanel& panel) {
    for (RowWidget* row : panel.rowWidgets()) {
        if (row->bar()) row->bar()->finishAnimations();
    }
}

}  // namespace

TEST(SkillDamagePanel, ShowsGanyusRowsWithTheTextsOfTheModelAfterAPass) {
    GanyuBuild build;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;

    // A pass: the panel follows on the next turn of the event loop.
    program::state().setCurrentCharacter(kGanyu);
    EXPECT_TRUE(panel.rebuildPending());
    shell_test::settle();
    EXPECT_FALSE(panel.rebuildPending());

    const skill_damage::SkillDamageModel model =
        skill_damage::buildSkillDamageModel({variables, program::state()});
    EXPECT_EQ(skill_damage::structureKeys(panel.model()), skill_damage::structureKeys(model));
    ASSERT_EQ(model.cards.size(), 4u);
    for (const char* card : {"normal", "skill", "burst", "reactions"}) {
        EXPECT_NE(panel.cardWidget(card), nullptr) << card;
    }
    EXPECT_EQ(panel.headingText("normal"), QStringLiteral("Normal ATK DMG Panel"));
    EXPECT_EQ(panel.headingText("reactions"), QStringLiteral("Elemental Reactions Panel"));
    EXPECT_GT(expectShows(panel, model), 20);

    // The charged shot is a cryo row with real numbers, its Melt variant the tile's first child.
    auto* charged = qobject_cast<DamageRowWidget*>(panel.rowWidget(kChargedAimRow));
    ASSERT_NE(charged, nullptr);
    EXPECT_TRUE(charged->labelText().startsWith(QStringLiteral("Charged Aim Shoot Damage:(")))
        << charged->labelText().toStdString();
    EXPECT_NE(charged->valueTexts()[0], QStringLiteral("0.0"));
    // Cryo shade 500 is too pale for text on the card (2.6:1): it shows darker in its hue, while
    // shade 900 reads as it is. The bar keeps the swatch.
    EXPECT_NE(charged->valueColor(0), QColor(0x03, 0xA9, 0xF4)) << "cryo shade 500";
    expectReadable(charged->valueColor(0), QColor(0x03, 0xA9, 0xF4), "cryo shade 500");
    EXPECT_EQ(charged->bar()->color(DamageRowWidget::layerOf(0)), QColor(0x03, 0xA9, 0xF4));
    EXPECT_EQ(charged->valueColor(2), QColor(0x01, 0x57, 0x9B)) << "cryo shade 900";
    auto* melt =
        qobject_cast<DamageRowWidget*>(panel.rowWidget(std::string(kChargedAimRow) + "/v0"));
    ASSERT_NE(melt, nullptr);
    EXPECT_TRUE(melt->labelText().startsWith(QStringLiteral("Melt:(")));
    expectReadable(melt->labelColor(), QColor(0xF4, 0x43, 0x36), "Melt, red 500");
    ExpansionTile* tile = panel.tileWidget(kChargedAimTile);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isAncestorOf(melt));
    EXPECT_TRUE(tile->titleWidget()->isAncestorOf(charged));
    EXPECT_FALSE(tile->isExpanded()) << "tiles start collapsed";
}

TEST(SkillDamagePanel, ASliderStepUpdatesTheSameWidgetsAndTheBarsGlide) {
    GanyuBuild build;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    finishAllBars(panel);

    const std::vector<RowWidget*> before = panel.rowWidgets();
    std::vector<QPointer<RowWidget>> watched(before.begin(), before.end());
    auto* charged = qobject_cast<DamageRowWidget*>(panel.rowWidget(kChargedAimRow));
    ASSERT_NE(charged, nullptr);
    const QStringList oldValues = charged->valueTexts();
    const int crit = DamageRowWidget::layerOf(2);
    const double oldWidth = charged->bar()->shownWidth(crit);
    const int structureBuilds = panel.structureBuilds();
    const int rebuilds = panel.rebuilds();

    // Two steps of a drag before the event loop turns: one rebuild.
    QElapsedTimer clock;
    clock.start();
    program::state().setLevel(85);
    program::state().setLevel(90);
    EXPECT_EQ(charged->valueTexts(), oldValues) << "nothing changes inside the setter";
    shell_test::settle();
    EXPECT_EQ(panel.rebuilds(), rebuilds + 1);
    EXPECT_EQ(panel.structureBuilds(), structureBuilds) << "same keys: updated in place";

    ASSERT_EQ(panel.rowWidgets(), before) << "the same widgets";
    for (const QPointer<RowWidget>& row : watched) EXPECT_FALSE(row.isNull());
    EXPECT_NE(charged->valueTexts(), oldValues);
    const skill_damage::SkillDamageModel model =
        skill_damage::buildSkillDamageModel({variables, program::state()});
    expectShows(panel, model);

    // The bar glides from its old width along the ease-in curve, slower than linear at first.
    const double target = charged->bar()->targetWidth(crit);
    ASSERT_GT(std::abs(target - oldWidth), 1.0);
    EXPECT_LT(std::abs(charged->bar()->shownWidth(crit) - oldWidth),
              std::abs(target - oldWidth) * 0.5)
        << "the bar starts from its old width";
    QTest::qWait(200);
    const double elapsed = double(clock.elapsed());
    const double progress = (charged->bar()->shownWidth(crit) - oldWidth) / (target - oldWidth);
    EXPECT_GE(progress, 0.0);
    if (elapsed < 450) {
        EXPECT_LT(progress, elapsed / AnimatedBar::kDurationMs) << "ease-in lags a linear glide";
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::abs(charged->bar()->shownWidth(crit) - target) < 1e-6;
    })) << "the bar stops short of "
        << target << " at " << charged->bar()->shownWidth(crit);
    EXPECT_DOUBLE_EQ(charged->bar()->shownWidth(crit), target);
}

TEST(SkillDamagePanel, ACharacterSwitchLaysThePanelOutAnew) {
    GanyuBuild build;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    QPointer<RowWidget> ganyuRow = panel.rowWidget(kChargedAimRow);
    ASSERT_FALSE(ganyuRow.isNull());
    const int structureBuilds = panel.structureBuilds();

    side_panel::switchCharacter("10000049", program::state(), variables, {});
    shell_test::settle();
    EXPECT_EQ(panel.structureBuilds(), structureBuilds + 1);
    // A widget may be taken over by one of her rows, but shows none of Ganyu's.
    EXPECT_TRUE(ganyuRow.isNull() || ganyuRow->key() != kChargedAimRow) << "Ganyu's rows are gone";
    EXPECT_EQ(panel.rowWidget(kChargedAimRow), nullptr);
    const skill_damage::SkillDamageModel yoimiya =
        skill_damage::buildSkillDamageModel({variables, program::state()});
    EXPECT_EQ(skill_damage::structureKeys(panel.model()), skill_damage::structureKeys(yoimiya));
    EXPECT_NE(panel.rowWidget("normal/10000049/normal0/0/t0"), nullptr);
    expectShows(panel, yoimiya);

    // A character without burst rows has no burst card, heading included.
    side_panel::switchCharacter("10000057", program::state(), variables, {});
    shell_test::settle();
    EXPECT_EQ(panel.cardWidget("burst"), nullptr);
    EXPECT_NE(panel.cardWidget("skill"), nullptr);
    EXPECT_EQ(panel.model().cards.size(), 3u);
}

// A switch takes over the widgets of the last layout where they fit; what it shows must not tell:
// the panel switched through several characters looks exactly like one made for the last.
TEST(SkillDamagePanel, ASwitchedPanelLooksLikeOneMadeForTheNewCharacter) {
    GanyuBuild build;
    ShownPanel switched;
    // Rows scrolled sideways and tiles opened in the last layout.
    for (RowWidget* row : switched.panel.rowWidgets()) {
        row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
    }
    switched.panel.tileWidget(kChargedAimTile)->setExpanded(true, false);
    shell_test::settle();
    for (const char* character :
         {"10000049", "10000057", "10000052", "10000046", "10000070", "diy", "10000052"}) {
        SCOPED_TRACE(character);
        // Texts selected in the last layout.
        for (RowWidget* row : switched.panel.rowWidgets()) {
            for (QLabel* text : row->findChildren<QLabel*>()) {
                text->setSelection(0, int(text->text().size()));
            }
        }
        side_panel::switchCharacter(character, program::state(), variables, {});
        shell_test::settle();
        for (QLabel* text : switched.panel.findChildren<QLabel*>()) {
            EXPECT_FALSE(text->hasSelectedText()) << text->text().toStdString();
        }
        ShownPanel fresh;
        finishAllBars(switched.panel);
        finishAllBars(fresh.panel);
        shell_test::settle();
        ASSERT_EQ(skill_damage::structureKeys(switched.panel.model()),
                  skill_damage::structureKeys(fresh.panel.model()));
        EXPECT_TRUE(switched.panel.grab().toImage() == fresh.panel.grab().toImage())
            << "the switched panel differs from a new one";
        for (RowWidget* row : switched.panel.rowWidgets()) {
            EXPECT_EQ(row->horizontalScrollBar()->value(), 0) << row->key();
        }
    }
}

// Scrolls every shown row that is wider than its card to its end, as a player reading its last
// value does; gives back where each row stands by key.
std::map<std::string, int> scrollEveryRowToItsEnd(SkillDamagePanel& panel) {
    finishAllBars(panel);
    shell_test::settle();
    std::map<std::string, int> offsets;
    for (RowWidget* row : panel.rowWidgets()) {
        QScrollBar* sideways = row->horizontalScrollBar();
        if (!row->isVisible() || sideways->maximum() <= 0) continue;
        sideways->setValue(sideways->maximum());
        offsets[row->key()] = sideways->value();
    }
    return offsets;
}

// The program's build, its variables and text fields as they were, given back after the test.
struct KeptBuild {
    nlohmann::json record = nlohmann::json(helper::exportdata(program::state(), variables));
    Variables kept = variables;
    ~KeptBuild() {
        applyBuildRecord(record, program::state(), variables, program::inputs());
        variables = kept;
        shell_test::resetInputTexts(program::inputs());
        shell_test::settle();
    }
};

// The build on screen as a record, its level set to `level`.
QString recordAtLevel(int level) {
    nlohmann::ordered_json record = helper::exportdata(program::state(), variables);
    record["level"] = level;
    return QString::fromStdString(record.dump());
}

// A change of the build on screen (a slider's step, a talent, a buff switched) keeps each row
// where the player scrolled it, so that the value read at the row's end stays in view.
TEST(SkillDamagePanel, ARowKeepsItsPlaceWhileItsBuildChanges) {
    GanyuBuild build;
    KeptBuild kept;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    side_panel::switchCharacter(kZhongli, program::state(), variables, {});
    shell_test::settle();
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"a level step", [] { program::state().setLevel(90); }},
        {"a level step back", [] { program::state().setLevel(80); }},
        {"a talent step", [] { program::state().setEburstLv(9); }},
        {"a constellation step", [] { program::state().setCons(2); }},
        {"a buff switched on",
         [] {
             variables.bennetqOn = true;
             program::state().updateBuff();
         }},
        {"an enemy level step", [] { program::state().setEnemyLevel(90); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, int> before = scrollEveryRowToItsEnd(panel);
        ASSERT_FALSE(before.empty()) << "no row scrolls sideways";
        c.change();
        shell_test::settle();
        finishAllBars(panel);
        shell_test::settle();
        int kept = 0;
        for (const auto& [key, offset] : before) {
            RowWidget* row = panel.rowWidget(key);
            ASSERT_NE(row, nullptr) << key;
            // A row whose new values are shorter ends sooner: it stands at its new end.
            const QScrollBar* sideways = row->horizontalScrollBar();
            EXPECT_EQ(sideways->value(), std::min(offset, sideways->maximum())) << key;
            if (sideways->value() > 0) ++kept;
        }
        EXPECT_GT(kept, 0);
    }
}

// A row scrolled sideways (by a drag, a wheel or its bar) shows only bars: once it shows another
// character's row, another build that took the place of the one on screen (pasted, loaded from
// Panel Dojo, imported), or the panel at another width, it starts at its left edge again, where
// its label and values stand.
TEST(SkillDamagePanel, ARowShownAnewStartsAtItsLeftEdge) {
    GanyuBuild build;
    KeptBuild kept;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    const std::shared_ptr<Clipboard> previousClipboard =
        setClipboard(std::make_shared<MemoryClipboard>());
    const std::shared_ptr<HttpClient> previousHttp =
        setHttpClient(std::make_shared<FakeHttpClient>());
    FooterPanel footer({});
    const auto paste = [&footer] {
        QTest::mouseClick(footer.findChild<QPushButton*>(QStringLiteral("pasteBuild")),
                          Qt::LeftButton);
    };
    ImportDialog::resetSessionForTests();
    std::ifstream showcase(std::filesystem::path(SULDANE_SOURCE_DIR) /
                           "tests/fixtures/server/showcase/800123456.json");
    std::ostringstream showcaseText;
    showcaseText << showcase.rdbuf();
    ImportDialog::session().takeReply("800123456", 200, showcaseText.str(), "");
    ASSERT_TRUE(ImportDialog::session().reply().has_value());

    const struct {
        const char* name;
        const char* character;  // shown and scrolled before the change
        std::function<void()> change;
    } changes[] = {
        {"another character and back", kZhongli,
         [] {
             side_panel::switchCharacter("10000049", program::state(), variables, {});
             shell_test::settle();
             side_panel::switchCharacter(kZhongli, program::state(), variables, {});
         }},
        {"a build pasted", kZhongli,
         [&] {
             clipboard().setText(recordAtLevel(90));
             paste();
         }},
        {"a build loaded from Panel Dojo", kZhongli,
         [&] {
             build.language.prefs.store->setStringList(QString::fromLatin1(footer::kSavedBuildsKey),
                                                       {recordAtLevel(70)});
             PanelDojoPage dojo;
             dojo.show();
             ASSERT_TRUE(waitUntil([&] { return !dojo.savedCards().isEmpty(); }));
             QTest::mouseClick(dojo.savedCards().first()->copyButton(), Qt::LeftButton);
             paste();
         }},
        {"a build imported", kHuTao,
         [] {
             ImportDialog dialog;
             dialog.show();
             shell_test::settle();
             ASSERT_FALSE(dialog.cards().isEmpty());
             ASSERT_EQ(dialog.cards().first()->objectName(), QStringLiteral("card_") + kHuTao);
             dialog.cards().first()->click();
         }},
        {"a narrower panel", kZhongli, [&panel] { panel.resize(380, 900); }},
        {"a wider panel", kZhongli, [&panel] { panel.resize(400, 900); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        if (program::state().currentCharacter() != c.character) {
            side_panel::switchCharacter(c.character, program::state(), variables, {});
            shell_test::settle();
        }
        ASSERT_FALSE(scrollEveryRowToItsEnd(panel).empty()) << "no row scrolls sideways";
        c.change();
        shell_test::settle();
        finishAllBars(panel);
        shell_test::settle();
        ASSERT_EQ(program::state().currentCharacter(), c.character);
        for (RowWidget* row : panel.rowWidgets()) {
            EXPECT_EQ(row->horizontalScrollBar()->value(), 0) << row->key();
        }
    }
    ImportDialog::resetSessionForTests();
    setHttpClient(previousHttp);
    setClipboard(previousClipboard);
}

TEST(SkillDamagePanel, OpenTilesStayOpenWhileTheCharacterStays) {
    GanyuBuild build;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    ExpansionTile* tile = panel.tileWidget(kChargedAimTile);
    ASSERT_NE(tile, nullptr);
    tile->setExpanded(true, false);
    shell_test::settle();
    EXPECT_TRUE(panel.rowWidget("normal/10000037/normal0/0/c0")->isVisible())
        << "the first normal attack shows in the open tile";

    // A slider step: the same tile, still open.
    program::state().setLevel(90);
    shell_test::settle();
    EXPECT_EQ(panel.tileWidget(kChargedAimTile), tile);
    EXPECT_TRUE(tile->isExpanded());

    // A buff that adds a weapon row changes the keys: a new layout, the tile open again and the
    // bars going on from where they stood.
    finishAllBars(panel);
    const double shownBefore = panel.rowWidget(kChargedAimRow)->bar()->shownWidth(0);
    const int structureBuilds = panel.structureBuilds();
    variables.skywardblade2On = true;
    program::state().updateBuff();
    shell_test::settle();
    EXPECT_EQ(panel.structureBuilds(), structureBuilds + 1);
    ExpansionTile* rebuiltTile = panel.tileWidget(kChargedAimTile);
    ASSERT_NE(rebuiltTile, nullptr);
    EXPECT_TRUE(rebuiltTile->isExpanded());
    EXPECT_FALSE(panel.tileWidget("normal/10000037/normal0/1")->isExpanded());
    EXPECT_NEAR(panel.rowWidget(kChargedAimRow)->bar()->shownWidth(0), shownBefore, 1.0);
    const skill_damage::SkillDamageModel model =
        skill_damage::buildSkillDamageModel({variables, program::state()});
    expectShows(panel, model);

    // Another character and back: the tiles start as the model says.
    side_panel::switchCharacter("10000049", program::state(), variables, {});
    shell_test::settle();
    side_panel::switchCharacter(kGanyu, program::state(), variables, {});
    shell_test::settle();
    ASSERT_NE(panel.tileWidget(kChargedAimTile), nullptr);
    EXPECT_FALSE(panel.tileWidget(kChargedAimTile)->isExpanded());
}

// The rows of a tile that starts closed are made when it opens: at once, in the tile, from the
// build as it is by then, and kept up to date with the other rows afterwards.
TEST(SkillDamagePanel, AClosedTileOpenedAfterChangesShowsItsRowsAsTheBuildIsNow) {
    GanyuBuild build;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    ExpansionTile* tile = panel.tileWidget(kChargedAimTile);
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(tile->isExpanded());
    const int structureBuilds = panel.structureBuilds();

    // The tile's rows as the widgets inside it show them, by key; asking the panel for a row
    // would make every closed tile's rows.
    const auto expectTileShows = [&](const char* when) {
        SCOPED_TRACE(when);
        const skill_damage::SkillDamageModel model =
            skill_damage::buildSkillDamageModel({variables, program::state()});
        std::map<std::string, const DamageRowWidget*> widgets;
        for (const DamageRowWidget* widget : tile->findChildren<DamageRowWidget*>()) {
            EXPECT_TRUE(widget->isVisible()) << widget->key();
            widgets[widget->key()] = widget;
        }
        int checked = 0;
        for (const EvaluatedRow* row : rowsOf(model)) {
            if (row->key.rfind(std::string(kChargedAimTile) + "/", 0) != 0 || !row->damage) {
                continue;
            }
            const auto found = widgets.find(row->key);
            ASSERT_NE(found, widgets.end()) << row->key;
            ++checked;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(found->second->valueTexts()[i],
                          QString::fromStdString(row->damage->texts[i]))
                    << row->key << " value " << i;
            }
        }
        EXPECT_GT(checked, 1) << "the title row and at least one row inside";
    };

    program::state().setLevel(90);
    shell_test::settle();
    ASSERT_EQ(panel.structureBuilds(), structureBuilds) << "updated in place";
    tile->setExpanded(true, false);
    expectTileShows("opened after a level change");

    program::state().setLevel(70);
    shell_test::settle();
    ASSERT_EQ(panel.structureBuilds(), structureBuilds);
    expectTileShows("after the next level change");
    expectShows(panel, skill_damage::buildSkillDamageModel({variables, program::state()}));
}

TEST(SkillDamagePanel, IsRegisteredUnderItsKeyWhileShown) {
    GanyuBuild build;
    auto& key = global_state::skillDamageKey();
    auto panel = std::make_unique<SkillDamagePanel>();
    EXPECT_EQ(key.currentState(), nullptr) << "not before it is shown";
    panel->show();
    shell_test::settle();
    ASSERT_EQ(key.currentState(), &panel->state());
    auto* state = dynamic_cast<SkillDamagePanelState*>(key.currentState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(&state->panel(), panel.get());
    EXPECT_EQ(&state->globalState, &program::state());
    panel->hide();
    EXPECT_EQ(key.currentState(), nullptr);
    panel->show();
    EXPECT_EQ(key.currentState(), &panel->state());
    panel.reset();
    EXPECT_EQ(key.currentState(), nullptr);
}

TEST(SkillDamagePanel, TakesItsContentHeightInTheFrameUpToTwelveHundredWide) {
    GanyuBuild build;
    MainFrame frame({});
    auto* panel = new SkillDamagePanel;
    frame.setPanel(MainFrameSlot::skillDamage, panel);
    frame.resize(1400, 900);
    frame.show();
    shell_test::settle();
    EXPECT_EQ(panel->height(), frame.panelHeight()) << "wider than 1200: H";

    frame.resize(1200, 900);
    shell_test::settle();
    EXPECT_EQ(panel->height(), panel->sizeHint().height()) << "1200: its content's height";
    EXPECT_NE(panel->height(), frame.panelHeight());
    // Opening a tile makes the panel taller.
    const int closed = panel->height();
    panel->tileWidget(kChargedAimTile)->setExpanded(true, false);
    shell_test::settle();
    EXPECT_GT(panel->height(), closed);
}

TEST(SkillDamagePanel, ShowsEveryTextInTheCurrentLanguage) {
    const nlohmann::json english = test_support::languageJson("en");
    const nlohmann::json chinese = test_support::languageJson("zh");
    const nlohmann::json japanese = test_support::languageJson("ja");
    for (const std::string& key : skill_damage::translationKeys()) {
        EXPECT_TRUE(english.contains(key)) << "en lacks \"" << key << "\"";
        EXPECT_TRUE(chinese.contains(key)) << "zh lacks \"" << key << "\"";
        EXPECT_TRUE(japanese.contains(key)) << "ja lacks \"" << key << "\"";
    }

    GanyuBuild build;
    for (const char* device : {"zh_CN", "ja_JP", "en_US"}) {
        shell_test::ScopedLanguage language(device);
        SkillDamagePanel panel;
        panel.show();
        shell_test::settle();
        EXPECT_EQ(panel.headingText("normal"), l10n::t("Normal ATK DMG Panel")) << device;
        auto* charged = qobject_cast<DamageRowWidget*>(panel.rowWidget(kChargedAimRow));
        ASSERT_NE(charged, nullptr);
        EXPECT_EQ(charged->captionTexts()[0], l10n::t("Non-Crit") + QLatin1Char(':'));
        EXPECT_TRUE(l10n::Localization::instance().keysMissingFromEnglish().isEmpty()) << device;
    }

    // A change of language reaches the shown panel through its rebuild.
    shell_test::ScopedLanguage englishFirst("en_US");
    SkillDamagePanel panel;
    panel.show();
    shell_test::settle();
    ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"ja", ""}));
    panel.rebuild();
    EXPECT_EQ(panel.headingText("normal"),
              QString::fromStdString(japanese["Normal ATK DMG Panel"]));
    EXPECT_EQ(panel.rowWidget(kChargedAimRow)->labelText().left(4),
              QString::fromStdString(japanese["Charged Aim Shoot Damage"]).left(4));
}

// Whether any pixel of the widget's picture is within a few steps of `colour`.
bool paintsIn(QWidget* widget, const QColor& colour) {
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                12) {
                return true;
            }
        }
    }
    return false;
}

TEST(SkillDamagePanel, TextsAreDrawnInTheirColoursInTheProgramsWindow) {
    GanyuBuild build;
    const QString style = QApplication::style()->name();
    // Styled as the program styles it: the Fusion style, and the window applies the theme, its
    // palette and the sheets of scroll bars and tool tips; no sheet for the whole application.
    QApplication::setStyle(QStringLiteral("Fusion"));
    {
        ImportDialog::resetSessionForTests();
        AppRoot root;
        root.resize(1400, 900);
        root.show();
        shell_test::settle();
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
        auto* shown =
            dynamic_cast<SkillDamagePanel*>(root.mainFrame()->panel(MainFrameSlot::skillDamage));
        ASSERT_NE(shown, nullptr);
        SkillDamagePanel& panel = *shown;
        auto* superconduct =
            qobject_cast<ValueLineRowWidget*>(panel.rowWidget("reactions/reaction/2"));
        ASSERT_NE(superconduct, nullptr);
        auto* value = superconduct->findChild<QLabel*>(QStringLiteral("value"));
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(paintsIn(value, shownTextColor(QColor(0x29, 0xB6, 0xF6))))
            << "light blue 400, in a shade that reads";
        auto* charged = qobject_cast<DamageRowWidget*>(panel.rowWidget(kChargedAimRow));
        ASSERT_NE(charged, nullptr);
        auto* crit = charged->findChild<QLabel*>(QStringLiteral("value2"));
        EXPECT_TRUE(paintsIn(crit, QColor(0x01, 0x57, 0x9B))) << "cryo shade 900";
        auto* melt = panel.rowWidget(std::string(kChargedAimRow) + "/v0");
        ASSERT_NE(melt, nullptr);
        panel.tileWidget(kChargedAimTile)->setExpanded(true, false);
        shell_test::settle();
        auto* meltLabel = melt->findChildren<QLabel*>().value(0);
        ASSERT_NE(meltLabel, nullptr);
        EXPECT_EQ(meltLabel->text(), melt->labelText());
        EXPECT_TRUE(paintsIn(meltLabel, shownTextColor(QColor(0xF4, 0x43, 0x36))))
            << "red 500, in a shade that reads";
        EXPECT_FALSE(paintsIn(charged->findChild<QLabel*>(QStringLiteral("caption0")),
                              QColor(0x03, 0xA9, 0xF4)))
            << "captions stay black";
    }
    shell_test::settle();
    ImportDialog::resetSessionForTests();
    QApplication::setStyle(style);
}

// Not a check: with SULDANE_SKILL_DAMAGE_SCREENSHOT=<file.png> it saves the panel for Ganyu's
// default build after a pass, its first tile open, as docs/screenshots/skill-damage.png shows it;
// SULDANE_SKILL_DAMAGE_CHARACTER=<id> shows that character instead, with its default weapon.
TEST(SkillDamagePanel, Screenshot) {
    const QString path = qEnvironmentVariable("SULDANE_SKILL_DAMAGE_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_SKILL_DAMAGE_SCREENSHOT to save one";
    GanyuBuild build;
    const std::string character =
        qEnvironmentVariable("SULDANE_SKILL_DAMAGE_CHARACTER").toStdString();
    if (!character.empty()) {
        side_panel::switchCharacter(character, program::state(), variables, {});
        shell_test::settle();
    }
    // Dressed as the program is: its style, font and Ganyu's theme.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    themes.setAnimationDuration(0);
    themes.setTheme(
        CharacterManager::getCharacter(character.empty() ? std::string(kGanyu) : character)->order);
    SkillDamagePanel panel;
    panel.resize(440, 900);
    panel.show();
    shell_test::settle();
    if (character.empty()) {
        panel.tileWidget(kChargedAimTile)->setExpanded(true, false);
    } else if (auto* first = panel.findChild<ExpansionTile*>()) {
        first->setExpanded(true, false);
    }
    shell_test::settle();
    finishAllBars(panel);
    panel.resize(440, panel.sizeHint().height());
    shell_test::settle();
    ASSERT_TRUE(panel.grab().save(path, "PNG"));
}

TEST(SkillDamagePanel,
     TheValueLineRunsItsSixTextsTogetherAndSetsTheTightOnesAtLineHeightOnePointOne) {
    GanyuBuild build;
    ShownPanel shown;
    auto* charged = qobject_cast<DamageRowWidget*>(shown.panel.rowWidget(kChargedAimRow));
    ASSERT_NE(charged, nullptr);
    std::vector<QLabel*> texts;
    for (int i = 0; i < 3; ++i) {
        for (const QString& name : {QStringLiteral("caption%1"), QStringLiteral("value%1")}) {
            auto* text = charged->findChild<QLabel*>(name.arg(i));
            ASSERT_NE(text, nullptr) << name.arg(i).toStdString();
            texts.push_back(text);
        }
    }
    for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->x(), texts[i - 1]->geometry().right() + 1)
            << texts[i]->objectName().toStdString() << " follows "
            << texts[i - 1]->objectName().toStdString() << " with nothing between";
    }
    // 15 px text at line height 1.1: 16.5, shown on whole pixels.
    const int tight = 17;
    QLabel* label = charged->findChildren<QLabel*>().value(0);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->text(), charged->labelText());
    struct Case {
        QLabel* text;
        bool tight;
    };
    for (const Case& c :
         {Case{label, true}, Case{texts[0], true}, Case{texts[1], false}, Case{texts[2], true},
          Case{texts[3], false}, Case{texts[4], true}, Case{texts[5], true}}) {
        const std::string name = c.text->objectName().toStdString();
        if (c.tight) {
            // The line box, unless the font needs more room to draw without cutting.
            EXPECT_EQ(c.text->height(), std::max(tight, c.text->fontMetrics().height())) << name;
        } else {
            EXPECT_EQ(c.text->height(), c.text->fontMetrics().height()) << name;
        }
        // Tight or not, the texts of the line share one centre line.
        if (c.text != label) {
            const double middle = c.text->y() + c.text->height() / 2.0;
            EXPECT_NEAR(middle, texts[0]->y() + texts[0]->height() / 2.0, 0.5) << name;
        }
    }
}

namespace {

// The first shown damage row whose lines are wider than it, so that it scrolls sideways; null
// when there is none.
DamageRowWidget* firstSidewaysRow(const SkillDamagePanel& panel) {
    for (DamageRowWidget* candidate : panel.findChildren<DamageRowWidget*>()) {
        if (candidate->isVisible() && candidate->horizontalScrollBar()->maximum() > 0) {
            return candidate;
        }
    }
    return nullptr;
}

}  // namespace

TEST(SkillDamagePanel, AnUpOrDownWheelOverAWideRowScrollsThePageAndOnlySidewaysTurnsMoveTheRow) {
    shell_test::ScopedEverywhere wheelGuard(installWheelGuardEverywhere,
                                            removeWheelGuardEverywhere);
    GanyuBuild build;
    SkillDamagePanel panel;
    panel.resize(190, 360);  // narrower than the damage lines and shorter than the cards
    panel.show();
    shell_test::settle();
    auto* page = panel.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->verticalScrollBar()->maximum(), 0);

    DamageRowWidget* row = firstSidewaysRow(panel);
    ASSERT_NE(row, nullptr) << "no damage row scrolls sideways at this width";
    ASSERT_TRUE(row->horizontalScrollBar()->isVisible()) << "the row keeps its sideways bar";

    enum class Over { bar, lines };
    struct Case {
        const char* name;
        Over over;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        bool pageMoves;
    };
    const Case cases[] = {
        {"down over the bar", Over::bar, {0, -120}, Qt::NoModifier, true},
        {"up over the bar", Over::bar, {0, 120}, Qt::NoModifier, true},
        {"down over the lines", Over::lines, {0, -120}, Qt::NoModifier, true},
        {"sideways over the bar", Over::bar, {-120, 0}, Qt::NoModifier, false},
        {"sideways over the lines", Over::lines, {-120, 0}, Qt::NoModifier, false},
        {"shift and down over the lines", Over::lines, {0, -120}, Qt::ShiftModifier, false},
        {"shift and up over the bar", Over::bar, {0, 120}, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        // Both in the middle, so that a turn either way shows.
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum() / 2);
        page->ensureWidgetVisible(row, 0, 0);
        shell_test::settle();
        QScrollBar* sideways = row->horizontalScrollBar();
        sideways->setValue(sideways->maximum() / 2);
        const int pageBefore = page->verticalScrollBar()->value();
        const int rowBefore = sideways->value();
        // The lines: whatever of them shows in the middle of the row.
        QWidget* over = c.over == Over::bar ? static_cast<QWidget*>(sideways) : row->viewport();
        shell_test::turnWheelAt(over, QPoint(over->width() / 2, over->height() / 2), c.angle,
                                c.modifiers);
        if (c.pageMoves) {
            EXPECT_NE(page->verticalScrollBar()->value(), pageBefore) << c.name;
            EXPECT_EQ(sideways->value(), rowBefore) << c.name;
        } else {
            EXPECT_EQ(page->verticalScrollBar()->value(), pageBefore) << c.name;
            EXPECT_NE(sideways->value(), rowBefore) << c.name;
        }
    }
}

TEST(SkillDamagePanel, EachNewCharacterIsOfferedInTheDrawerAndShowsItsCards) {
    GanyuBuild build;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    struct Case {
        const char* id;
        bool burstCard;
    };
    const std::vector<side_panel::CharacterEntry> offered =
        side_panel::characterEntries(CharacterManager::getSortedCharacters(), false, "en");
    for (const Case& c : {Case{"10000052", true}, Case{"10000046", true}, Case{"10000057", false},
                          Case{"10000051", true}, Case{"10000026", false}, Case{"10000030", true},
                          Case{"10000058", true}, Case{"10000066", true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(std::any_of(offered.begin(), offered.end(),
                                [&c](const auto& entry) { return entry.id == c.id; }));
        side_panel::switchCharacter(c.id, program::state(), variables, {});
        shell_test::settle();
        EXPECT_NE(panel.cardWidget("normal"), nullptr);
        EXPECT_NE(panel.cardWidget("skill"), nullptr);
        EXPECT_EQ(panel.cardWidget("burst") != nullptr, c.burstCard);
        EXPECT_GT(panel.rowWidgets().size(), 5u);
    }
}

// Coloured values and labels read on their card whatever the element: one character of each
// element, the physical Eula and the custom character, every row with its texts checked.
TEST(SkillDamagePanel, EveryElementsColouredTextsReadOnTheCard) {
    GanyuBuild build;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    std::vector<std::string> ids{"10000051", "diy"};
    std::set<ElementType> elements;
    for (const auto& [id, character] : CharacterManager::getSortedCharacters()) {
        if (character->supported && elements.insert(character->elementType).second) {
            ids.push_back(id);
        }
    }
    ASSERT_GE(elements.size(), 7u);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        side_panel::switchCharacter(id, program::state(), variables, {});
        shell_test::settle();
        const skill_damage::SkillDamageModel model =
            skill_damage::buildSkillDamageModel({variables, program::state()});
        EXPECT_GT(expectShows(panel, model), 5);
    }
}

TEST(SkillDamagePanel, EachOfTheSevenLaterCharactersIsOfferedAndShowsAllThreeCards) {
    GanyuBuild build;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    const std::vector<side_panel::CharacterEntry> offered =
        side_panel::characterEntries(CharacterManager::getSortedCharacters(), false, "en");
    for (const char* id :
         {"10000023", "10000025", "10000060", "10000033", "10000054", "10000069", "10000070"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(std::any_of(offered.begin(), offered.end(),
                                [id](const auto& entry) { return entry.id == id; }));
        side_panel::switchCharacter(id, program::state(), variables, {});
        shell_test::settle();
        for (const char* card : {"normal", "skill", "burst", "reactions"}) {
            EXPECT_NE(panel.cardWidget(card), nullptr) << card;
        }
        EXPECT_GT(panel.rowWidgets().size(), 5u);
    }
}

TEST(SkillDamagePanel, EachOfTheLastElevenCharactersShowsItsCardsAndKeqingsBurstTileStartsOpen) {
    GanyuBuild build;
    ShownPanel shown;
    SkillDamagePanel& panel = shown.panel;
    struct Case {
        const char* id;
        bool burstCard;
    };
    const std::vector<side_panel::CharacterEntry> offered =
        side_panel::characterEntries(CharacterManager::getSortedCharacters(), false, "en");
    for (const Case& c : {Case{"10000071", false}, Case{"10000073", false}, Case{"10000042", true},
                          Case{"10000031", true}, Case{"10000075", true}, Case{"10000078", true},
                          Case{"10000079", true}, Case{"10000034", true}, Case{"10000003", true},
                          Case{"10000082", true}, Case{"10000084", true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(std::any_of(offered.begin(), offered.end(),
                                [&c](const auto& entry) { return entry.id == c.id; }));
        side_panel::switchCharacter(c.id, program::state(), variables, {});
        shell_test::settle();
        EXPECT_NE(panel.cardWidget("normal"), nullptr);
        EXPECT_NE(panel.cardWidget("skill"), nullptr);
        EXPECT_EQ(panel.cardWidget("burst") != nullptr, c.burstCard);
        EXPECT_GT(panel.rowWidgets().size(), 5u);
        const std::string firstTile = std::string("normal/") + c.id + "/normal0/0";
        ASSERT_NE(panel.tileWidget(firstTile), nullptr);
        EXPECT_FALSE(panel.tileWidget(firstTile)->isExpanded());
    }
    side_panel::switchCharacter("10000042", program::state(), variables, {});
    shell_test::settle();
    ExpansionTile* starward = panel.tileWidget("burst/10000042/burst0/0");
    ASSERT_NE(starward, nullptr);
    EXPECT_TRUE(starward->isExpanded());
}

// The page's bar shows exactly when the cards are taller than the panel at its full width; the
// cards always take the width left beside the bar. Decided by the area itself, the bar could
// switch on and off without end where narrower rows grow their own sideways bars.
TEST(SkillDamagePanel, ThePageBarShowsExactlyWhenTheCardsDoNotFitTheFullWidth) {
    GanyuBuild build;
    SkillDamagePanel panel;
    panel.show();
    auto* page = panel.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(page, nullptr);
    for (ExpansionTile* tile : panel.findChildren<ExpansionTile*>()) tile->setExpanded(true, false);
    for (const int width : {410, 600}) {
        panel.resize(width, 8000);
        shell_test::settle();
        const int fullHeight = page->widget()->heightForWidth(width) > 0
                                   ? page->widget()->heightForWidth(width)
                                   : page->widget()->sizeHint().height();
        for (const int height : {fullHeight, fullHeight - 1}) {
            panel.resize(width, height);
            shell_test::settle();
            const bool needed = height < fullHeight;
            EXPECT_EQ(page->verticalScrollBar()->isVisible(), needed) << width << "x" << height;
            EXPECT_EQ(page->widget()->width(), page->viewport()->width()) << width << "x" << height;
        }
    }
}

TEST(SkillDamagePanel, AWideRowMakesRoomForItsSidewaysBarAtTheHeightTheBarsStyleGivesIt) {
    GanyuBuild build;
    SkillDamagePanel panel;
    panel.resize(190, 360);  // narrower than the damage lines
    panel.show();
    shell_test::settle();
    DamageRowWidget* row = firstSidewaysRow(panel);
    ASSERT_NE(row, nullptr) << "no damage row scrolls sideways at this width";
    QScrollBar* bar = row->horizontalScrollBar();
    const int lines = row->widget()->sizeHint().height();
    EXPECT_EQ(row->sizeHint().height(), lines + bar->sizeHint().height());
    for (const int height : {14, 3, 9}) {
        bar->setStyleSheet(
            QStringLiteral("QScrollBar:horizontal { height: %1px; margin: 0; }").arg(height));
        ASSERT_EQ(bar->sizeHint().height(), height);
        EXPECT_EQ(row->sizeHint().height(), lines + height) << height;
        EXPECT_TRUE(waitUntil([&] { return row->height() == lines + height; })) << height;
    }
}

namespace {

// The columns of the thumb in the middle line of `bar` as the window shows it: the run of pixels
// that stand out from the card by 3:1. Empty when there is none.
std::pair<int, int> thumbColumns(QScrollBar* bar) {
    QWidget* window = bar->window();
    const QImage shown =
        window->grab(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size())).toImage();
    const int middle = shown.height() / 2;
    int first = -1;
    int last = -1;
    for (int x = 0; x < shown.width(); ++x) {
        const QColor pixel = shown.pixelColor(x, middle);
        if (theme::contrastRatio(pixel, skill_damage_view::rowBackground()) < 3.0) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

}  // namespace

TEST(SkillDamagePanel, AWideRowsBarShowsWhichPartIsInViewAndTakesADrag) {
    struct Look {
        const char* locale;
        const char* code;
        int width;
    };
    for (const Look& look :
         {Look{"en_US", "en", 420}, Look{"en_US", "en", 1100}, Look{"en_US", "en", 1400},
          Look{"zh_CN", "zh", 1400}, Look{"ja_JP", "ja", 1400}}) {
        SCOPED_TRACE(std::string(look.code) + " " + std::to_string(look.width));
        GanyuBuild build;
        shell_test::ScopedLanguage language(look.locale);
        // Dressed as the program is: its style, the language's font and Hu Tao's theme.
        shell_test::InstantThemeSwitches instant;
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setFont(applicationFont(QString::fromLatin1(look.code)));
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(CharacterManager::getCharacter("10000046")->order);
        // Hu Tao with her values at their tops: her rows run far past the panel.
        GlobalState& state = program::state();
        side_panel::switchCharacter("10000046", state, variables, {});
        state.setLevel(90);
        state.setNatkLv(build_record::kHighestTalentLevel);
        state.setEskillLv(build_record::kHighestTalentLevel);
        state.setEburstLv(build_record::kHighestTalentLevel);
        state.setCons(build_record::kHighestConstellation);
        state.setWeaponRef(build_record::kHighestRefinement);
        for (const ArtifactType piece :
             {ArtifactType::flower, ArtifactType::plume, ArtifactType::sands, ArtifactType::goblet,
              ArtifactType::circlet}) {
            for (const ArtifactAttr attr : editor::subStatAttrs()) {
                state.setArtifactAttrOn(piece, attr, true);
                state.setArtifactAttrValue(piece, attr, info(attr).maxSub);
            }
        }
        state.updateBuff();
        AppRoot root;
        root.resize(look.width, 900);
        root.show();
        SkillDamagePanel* panel = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            panel = qobject_cast<SkillDamagePanel*>(
                root.mainFrame()->panel(MainFrameSlot::skillDamage));
            return panel != nullptr;
        }));
        shell_test::settle();
        finishAllBars(*panel);
        shell_test::settle();
        DamageRowWidget* row = firstSidewaysRow(*panel);
        ASSERT_NE(row, nullptr) << "no damage row is wider than the panel";
        for (QWidget* up = row->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(row, 0, 0);
        }
        shell_test::settle();
        QScrollBar* bar = row->horizontalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        const int track = bar->width();
        const int range = bar->maximum() - bar->minimum();
        // The thumb's share of the groove is the view's share of the row, unless that is too
        // small to take hold of.
        const int length = std::max(
            32, int(std::lround(double(track) * bar->pageStep() / (range + bar->pageStep()))));
        for (const int value : {0, range / 3, range}) {
            SCOPED_TRACE(value);
            bar->setValue(value);
            shell_test::settle();
            const auto [first, last] = thumbColumns(bar);
            ASSERT_GE(first, 0) << "no thumb stands out from the card";
            EXPECT_NEAR(last - first + 1, length, 2);
            EXPECT_NEAR(first, double(track - length) * value / range, 2);
        }
        // Dragged by its thumb, the row follows the pointer.
        bar->setValue(0);
        shell_test::settle();
        const QPoint grip(length / 2, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, grip + QPoint(40, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(40, 0));
        shell_test::settle();
        EXPECT_NEAR(bar->value(), 40.0 * range / (track - length), range / (track - length) + 1.0);
    }
}
