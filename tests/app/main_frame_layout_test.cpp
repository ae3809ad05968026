// The whole main frame, with every panel, at the window widths players use: no two panels
// overlap, no control or text sticks out of what holds it (except into a scroll area that can
// scroll to it), no text is cut, and the footer's controls are all on screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/app_root.h"
#include "app/dialogs/import_dialog.h"
#include "app/l10n/localization.h"
#include "app/pages/main_frame.h"
#include "app/panels/attribute_panel.h"
#include "app/panels/breakdown_panel.h"
#include "app/panels/buff_panel.h"
#include "app/panels/buff_panel/control_widget.h"
#include "app/panels/character_basic.h"
#include "app/panels/character_buff.h"
#include "app/panels/footer_panel.h"
#include "app/panels/side_panel.h"
#include "app/panels/skill_damage_rows/row_widget.h"
#include "app/panels/usual_buff.h"
#include "app/theme/theme_switcher.h"
#include "app/theme/themed_sheets.h"
#include "app/widgets/animated_bar.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/chip.h"
#include "app/widgets/drawer.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/fit_box.h"
#include "app/widgets/image_component.h"
#include "app/widgets/list_tile.h"
#include "app/widgets/panel_slot.h"
#include "character_tile_texts.h"
#include "core/characters/character_manager.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "event_rest.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::settle;

constexpr int kHeight = 900;
constexpr int kTallHeight = 1200;
// The least pixel size of a text on screen.
constexpr int kSmallestText = 11;
constexpr int kLegendText = 10;
constexpr int kWidths[] = {420, 800, 1100, 1200, 1201, 1280, 1400, 1920};

// The widget's class with the names of the panel and the nearest named widget around it.
QString describe(const QWidget* widget) {
    QStringList names;
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        names.prepend(name);
        if (names.size() == 2) break;
    }
    return names.join(QLatin1Char('/')) + QLatin1Char('/') +
           QString::fromLatin1(widget->metaObject()->className());
}

QString textOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

// The widest line of a text in a widget's font.
int textWidth(const QWidget* widget, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

// The pixel size a widget's text is drawn at. A scaling box sets the smaller font on the widgets
// of its row as a fractional point size, which a whole pixel size would round up.
double drawnPixels(const QWidget* widget) {
    const QFont& font = widget->font();
    if (font.pixelSize() > 0) return font.pixelSize();
    return font.pointSizeF() * widget->logicalDpiY() / 72.0;
}

// Room a label or button has for its text.
int roomForText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->contentsRect().width() - 2 * label->margin() - label->indent();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    int room = button->width();
    const auto* tool = qobject_cast<const QToolButton*>(widget);
    const bool besideIcon = !button->icon().isNull() &&
                            (!tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
    if (besideIcon) room -= button->iconSize().width();
    return room;
}

// Scroll areas that may scroll sideways: a damage row keeps a sideways scroll of its own.
bool scrollsSideways(const QAbstractScrollArea* area) {
    for (const QWidget* w = area; w; w = w->parentWidget()) {
        if (qobject_cast<const skill_damage_view::RowWidget*>(w)) return true;
        // A breakdown block's strip scrolls its long legend and bar rows sideways.
        if (qobject_cast<const BreakdownPanel*>(w) && area->objectName() == "blockStrip") {
            return true;
        }
    }
    return false;
}

// The custom character's multiplier rows, while their tile is open: each an attack chip and its
// field, standing as one table. Rows of one height, the chips ending on one line and the fields
// starting on one line, and every field's caption of one size.
QStringList customRowFaults(const MainFrame& frame) {
    QStringList faults;
    const auto* options = frame.findChild<BuffPanel*>();
    const ExpansionTile* tile =
        options ? options->tile(buff_panel::PanelChild::customCharacterTile) : nullptr;
    if (!tile || !tile->isVisibleTo(&frame) || !tile->isExpanded()) return faults;
    std::vector<QRect> chips;
    std::vector<QRect> fields;
    std::set<int> captionSizes;
    for (auto* control : tile->findChildren<buff_panel_widgets::ControlWidget*>()) {
        if (!control->isVisibleTo(&frame)) continue;
        if (!control->chips().empty()) {
            const QWidget* chip = control->chips().front();
            chips.emplace_back(chip->mapTo(tile, QPoint(0, 0)), chip->size());
        } else if (control->lineEdit()) {
            fields.emplace_back(control->mapTo(tile, QPoint(0, 0)), control->size());
            captionSizes.insert(QFontInfo(control->caption()->font()).pixelSize());
        }
    }
    if (chips.size() != fields.size() || fields.size() < 2) {
        faults << QStringLiteral("the custom rows show %1 chips and %2 fields")
                      .arg(chips.size())
                      .arg(fields.size());
        return faults;
    }
    const auto byTop = [](const QRect& a, const QRect& b) { return a.top() < b.top(); };
    std::sort(chips.begin(), chips.end(), byTop);
    std::sort(fields.begin(), fields.end(), byTop);
    const int step = fields[1].top() - fields[0].top();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (std::abs(fields[i].left() - fields[0].left()) > 1) {
            faults << QStringLiteral("custom field %1 starts at %2, the first at %3")
                          .arg(i)
                          .arg(fields[i].left())
                          .arg(fields[0].left());
        }
        if (std::abs(chips[i].right() - chips[0].right()) > 1) {
            faults << QStringLiteral("custom chip %1 ends at %2, the first at %3")
                          .arg(i)
                          .arg(chips[i].right())
                          .arg(chips[0].right());
        }
        if (i > 0 && std::abs(fields[i].top() - fields[i - 1].top() - step) > 1) {
            faults << QStringLiteral("custom row %1 is %2 below the one above, not %3")
                          .arg(i)
                          .arg(fields[i].top() - fields[i - 1].top())
                          .arg(step);
        }
        if (std::abs(chips[i].center().y() - fields[i].center().y()) > 1) {
            faults << QStringLiteral("custom chip %1 is not level with its field").arg(i);
        }
    }
    if (captionSizes.size() > 1) {
        faults << QStringLiteral("the custom fields' captions come in %1 sizes")
                      .arg(captionSizes.size());
    }
    return faults;
}

// Every fault of the frame's layout, described.
QStringList layoutFaults(const MainFrame& frame) {
    QStringList faults = customRowFaults(frame);
    // Panels of the grid never overlap.
    const std::vector<QWidget*> columns{
        frame.slotWidget(MainFrameSlot::characterBasic), frame.weaponColumn(),
        frame.slotWidget(MainFrameSlot::attributePanel),
        frame.slotWidget(MainFrameSlot::skillDamage), frame.slotWidget(MainFrameSlot::footer)};
    std::vector<QRect> places;
    for (QWidget* column : columns) {
        places.emplace_back(column->mapTo(&frame, QPoint(0, 0)), column->size());
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            if (places[i].intersects(places[j])) {
                faults << QStringLiteral("panels %1 and %2 overlap").arg(i).arg(j);
            }
        }
    }

    for (QWidget* column : columns) {
        QList<QWidget*> all = column->findChildren<QWidget*>();
        for (QWidget* widget : all) {
            if (!widget->isVisibleTo(&frame) || widget->isWindow()) continue;
            if (qobject_cast<QScrollBar*>(widget)) continue;
            // The parts of a drop-down are the drop-down's own business.
            if (qobject_cast<QComboBox*>(widget->parentWidget())) continue;
            const QWidget* parent = widget->parentWidget();
            const auto* area =
                parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
            const bool scrolled = area && area->viewport() == parent;
            const QRect inner = widget->geometry();
            if (scrolled) {
                // Content of a scroll area may run past the view only where it can scroll.
                if (!scrollsSideways(area) && inner.width() > parent->width() + 1) {
                    faults << describe(widget) + QStringLiteral(" is wider than its scroll view");
                }
                // Nor up and down where it cannot scroll that way: the view would cut its rows.
                if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                    (inner.top() < 0 || inner.bottom() > parent->height())) {
                    faults << QStringLiteral("%1 is %2 high in a view %3 high that cannot scroll")
                                  .arg(describe(widget))
                                  .arg(inner.height())
                                  .arg(parent->height());
                }
            } else if (!parent->rect().adjusted(-1, -1, 1, 1).contains(inner)) {
                faults << QStringLiteral("%1 %2 sticks out of %3 %4")
                              .arg(describe(widget), textOf(widget).left(30), describe(parent))
                              .arg(QStringLiteral("(%1,%2 %3x%4 in %5x%6)")
                                       .arg(inner.x())
                                       .arg(inner.y())
                                       .arg(inner.width())
                                       .arg(inner.height())
                                       .arg(parent->width())
                                       .arg(parent->height()));
            }
            // A drop-down shows its whole current text beside its arrow.
            if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.editable = combo->isEditable();
                const QRect field = combo->style()->subControlRect(
                    QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                const int needed = textWidth(combo, combo->currentText());
                if (needed > field.width() + 1) {
                    faults << QStringLiteral("drop-down text \"%1\" of %2 is cut (%3 > %4)")
                                  .arg(combo->currentText().left(30), describe(combo))
                                  .arg(needed)
                                  .arg(field.width());
                }
            }
            const bool textWidget =
                qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget);
            // Every text of the frame is drawn at 11 px or more, also where a scaling box draws
            // its row smaller (it sets the smaller font on the row's widgets).
            if ((textWidget || qobject_cast<QComboBox*>(widget)) && !textOf(widget).isEmpty()) {
                const double pixels = drawnPixels(widget);
                // A breakdown legend's label and value are 10 px by design.
                const bool legend =
                    qobject_cast<breakdown_view::LegendItemWidget*>(widget->parentWidget());
                if (pixels < (legend ? kLegendText : kSmallestText) - 0.05) {
                    faults << QStringLiteral("\"%1\" of %2 is drawn at %3 px")
                                  .arg(textOf(widget).left(30), describe(widget))
                                  .arg(pixels, 0, 'f', 1);
                }
            }
            const auto* label = qobject_cast<QLabel*>(widget);
            if (!textWidget) continue;
            if (label && (label->wordWrap() || label->textFormat() == Qt::RichText)) {
                // A label that wraps its text needs the height of its lines at its width.
                if (label->wordWrap() && !label->text().isEmpty() &&
                    label->height() < label->heightForWidth(label->width())) {
                    faults << QStringLiteral("wrapped text \"%1\" of %2 is cut (%3 < %4 high)")
                                  .arg(label->text().left(30), describe(label))
                                  .arg(label->height())
                                  .arg(label->heightForWidth(label->width()));
                }
                continue;
            }
            const QString text = textOf(widget);
            // Text broken into lines needs their height: a card that is too low cuts the first
            // and the last line.
            const int lineCount = int(text.count(QLatin1Char('\n'))) + 1;
            if (lineCount > 1 &&
                lineCount * widget->fontMetrics().lineSpacing() > widget->contentsRect().height()) {
                faults << QStringLiteral("the %1 lines of \"%2\" of %3 are cut (%4 high)")
                              .arg(lineCount)
                              .arg(text.left(30), describe(widget))
                              .arg(widget->contentsRect().height());
            }
            // A button that wraps its text needs the height of its lines instead of the width.
            if (widget->sizePolicy().hasHeightForWidth()) {
                if (widget->height() < widget->heightForWidth(widget->width())) {
                    faults << QStringLiteral("wrapped text \"%1\" of %2 is cut (%3 < %4 high)")
                                  .arg(text.left(30), describe(widget))
                                  .arg(widget->height())
                                  .arg(widget->heightForWidth(widget->width()));
                }
                continue;
            }
            if (!text.isEmpty() && textWidth(widget, text) > roomForText(widget) + 1) {
                faults << QStringLiteral("text \"%1\" of %2 is cut (%3 > %4)")
                              .arg(text.left(30), describe(widget))
                              .arg(textWidth(widget, text))
                              .arg(roomForText(widget));
            }
        }
    }

    // Pictures keep their shape: a picture covering a box of another shape is cut, and the
    // generated art cut shows fragments of its initials and name.
    for (QWidget* column : columns) {
        for (const CoverImage* image : column->findChildren<CoverImage*>()) {
            if (!image->isVisibleTo(&frame) || image->pixmap().isNull()) continue;
            const QRect shown = image->pictureRect();
            if (shown.isEmpty()) continue;
            const QSizeF picture = image->pixmap().deviceIndependentSize();
            const double cutWidth = shown.height() * picture.width() / picture.height();
            if (std::abs(cutWidth - shown.width()) > 2 || !image->rect().contains(shown)) {
                faults << QStringLiteral("%1 shows %2 in a %3x%4 place: the picture is cut")
                              .arg(describe(image), image->source().path)
                              .arg(shown.width())
                              .arg(shown.height());
            }
        }
    }

    // The title stays clear of the menu button.
    const QWidget* bar = frame.appBar();
    for (const QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == frame.appBar()->titleWidget() || !child->isVisibleTo(&frame)) continue;
        if (child->geometry().intersects(frame.appBar()->titleWidget()->geometry())) {
            faults << describe(child) + QStringLiteral(" lies under the title");
        }
    }

    // The app bar's texts stay readable: the version box goes under the title before either
    // would be drawn below 11 px.
    const MainFrame::TitleLook title = frame.titleLook();
    if (title.title < 11 || title.version < 11) {
        faults << QStringLiteral("the app bar's title is drawn at %1 px and its version at %2 px")
                      .arg(title.title)
                      .arg(title.version);
    }

    // Up to 1200 wide the panels show their whole content without scrolling; above, the
    // full-height panels are H high.
    const bool bound = frame.width() > 1200;
    std::vector<QWidget*> unbound{frame.weaponColumn()};
    for (MainFrameSlot slot : {MainFrameSlot::characterBasic, MainFrameSlot::attributePanel,
                               MainFrameSlot::skillDamage}) {
        PanelSlot* panel = frame.slotWidget(slot);
        if (bound && panel->height() != frame.panelHeight()) {
            faults << panel->objectName() + QStringLiteral(" is not H high");
        }
        unbound.push_back(panel);
    }
    for (QWidget* column : bound ? std::vector<QWidget*>{} : unbound) {
        for (QAbstractScrollArea* area : column->findChildren<QAbstractScrollArea*>()) {
            if (scrollsSideways(area) || !area->isVisibleTo(&frame)) continue;
            const QWidget* view = area->viewport();
            for (QWidget* control : view->findChildren<QWidget*>()) {
                const bool shown =
                    qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control) ||
                    qobject_cast<QAbstractSlider*>(control) || qobject_cast<QComboBox*>(control);
                if (!shown || !control->isVisibleTo(&frame)) continue;
                const QRect place(control->mapTo(view, QPoint(0, 0)), control->size());
                // Sideways, a damage row scrolls on its own; up and down nothing may be hidden.
                if (place.top() < 0 || place.bottom() > view->height()) {
                    faults << QStringLiteral("%1 \"%2\" is scrolled out of sight (%3..%4 in %5)")
                                  .arg(describe(control), textOf(control).left(30))
                                  .arg(place.top())
                                  .arg(place.bottom())
                                  .arg(view->height());
                }
            }
        }
    }

    // Every footer control is on the screen's width and within the page.
    QWidget* footer = frame.slotWidget(MainFrameSlot::footer);
    const QWidget* page = footer->parentWidget();
    for (QWidget* control : footer->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QSlider*>(control)) continue;
        const QRect place(control->mapTo(page, QPoint(0, 0)), control->size());
        if (!control->isVisibleTo(&frame) || place.width() < 10 || !page->rect().contains(place) ||
            place.right() >= frame.width()) {
            faults << describe(control) + QStringLiteral(" of the footer cannot be reached");
        }
    }
    return faults;
}

class MainFrameLayout : public ::testing::Test {
  protected:
    // The root sets the application's font, palette and style sheet and switches themes; the
    // tests after these find them as they were.
    shell_test::RestoreLook look_;
    // The build as the test found it, every member of its record, once the root is gone.
    shell_test::KeptBuild kept_;

    void SetUp() override {
        shell_test::ensureCatalogs();
        language_ = std::make_unique<shell_test::ScopedLanguage>("en_US");
        ImportDialog::resetSessionForTests();
        root = std::make_unique<AppRoot>();
        root->resize(1400, kHeight);
        root->show();
        settle();
    }
    void TearDown() override {
        root.reset();
        settle();
        side_panel::switchCharacter("10000037", program::state(), variables,
                                    program::inputs().switchTheme);
        ImportDialog::resetSessionForTests();
        language_.reset();
    }

    std::unique_ptr<AppRoot> root;

  private:
    std::unique_ptr<shell_test::ScopedLanguage> language_;
};

}  // namespace

// Lays the frame out at every width, with every tile open, and reports what does not fit. Where
// the panels are H high and scroll, the damage panel is judged once more with its tiles closed,
// as they start: a card of closed tiles gives their titles no more room than they need.
void expectEverythingUncut(AppRoot& root, const std::string& what) {
    const auto judge = [&](int width, const char* tilesShown) {
        settle();
        EXPECT_TRUE(event_rest::comesToRest()) << what << " keeps laying itself out at " << width;
        // A breakdown bar gliding to its new width is one frame ahead of its row's layout; the
        // layout is judged once the bars stand still, and they are sent there at once.
        for (AnimatedBar* bar : root.mainFrame()->findChildren<AnimatedBar*>()) {
            bar->finishAnimations();
        }
        // Rows refit after each layout pass and the pass after follows their new heights, and a
        // new character's theme restyles the frame when its blend ends, whenever that falls; the
        // frame is judged once it stands still, not after a count of rounds.
        ASSERT_TRUE(shell_test::settleLayout(root))
            << what << " does not come to rest at " << width;
        const QStringList faults = layoutFaults(*root.mainFrame());
        EXPECT_TRUE(faults.isEmpty())
            << what << " at " << width << " with " << tilesShown << ":\n  "
            << faults.join(QStringLiteral("\n  ")).toStdString();
    };
    for (const int width : kWidths) {
        for (ExpansionTile* tile : root.mainFrame()->findChildren<ExpansionTile*>()) {
            tile->setExpanded(true, false);
        }
        root.resize(width, kHeight);
        judge(width, "every tile open");
        if (::testing::Test::HasFatalFailure()) return;
        if (width <= 1200) continue;
        QWidget* damage = root.mainFrame()->panel(MainFrameSlot::skillDamage);
        for (ExpansionTile* tile : damage->findChildren<ExpansionTile*>()) {
            tile->setExpanded(false, false);
        }
        judge(width, "the damage tiles closed");
        if (::testing::Test::HasFatalFailure()) return;
        // A taller window gives the bound panels more height, and their rows other room.
        root.resize(width, kTallHeight);
        judge(width, "the damage tiles closed, 1200 high");
        if (::testing::Test::HasFatalFailure()) return;
        root.resize(width, kHeight);
    }
}

TEST_F(MainFrameLayout, ChineseAndJapaneseTextsFitToo) {
    for (const l10n::Locale& locale : {l10n::Locale{"zh", "CN"}, l10n::Locale{"ja", ""}}) {
        ASSERT_TRUE(l10n::Localization::instance().setLocale(locale));
        settle();
        // Sangonomiya Kokomi's Crit block holds a row more than any other.
        for (const char* id : {"10000037", "diy", "10000054"}) {
            side_panel::switchCharacter(id, program::state(), variables,
                                        program::inputs().switchTheme);
            settle();
            ASSERT_NO_FATAL_FAILURE(expectEverythingUncut(*root, locale.language + " " + id));
        }
    }
}

TEST_F(MainFrameLayout, EveryCharacterAtEveryWidthShowsEverythingUncut) {
    // Every character brings its own theme and name; the custom one its own panels.
    std::vector<std::string> ids;
    for (const auto& [id, character] : CharacterManager::getSortedCharacters()) {
        ids.push_back(id);
    }
    ASSERT_GT(ids.size(), 20u);
    if (qEnvironmentVariableIsSet("LAYOUT_IDS")) {
        ids.clear();
        for (const QString& id : qEnvironmentVariable("LAYOUT_IDS").split(QLatin1Char(',')))
            ids.push_back(id.toStdString());
    }
    for (const std::string& id : ids) {
        side_panel::switchCharacter(id, program::state(), variables, program::inputs().switchTheme);
        settle();
        ASSERT_NO_FATAL_FAILURE(expectEverythingUncut(*root, id));
    }
}

TEST_F(MainFrameLayout, ATappedBuffStaysUnderThePointerWhilePanelsAboveChangeHeight) {
    auto* attributes =
        qobject_cast<AttributePanel*>(root->mainFrame()->panel(MainFrameSlot::attributePanel));
    ASSERT_NE(attributes, nullptr);
    auto* options =
        qobject_cast<BuffPanel*>(attributes->section(AttributeSection::options)->panel());
    ASSERT_NE(options, nullptr);
    options->usualBuffs()->tile()->setExpanded(true, false);
    settle();
    // The column scrolls on its own beside the other panels.
    QScrollArea* column = attributes->findChild<QScrollArea*>();
    ASSERT_NE(column, nullptr);
    const auto chipNamed = [&](const QString& start) -> Chip* {
        for (Chip* chip : options->usualBuffs()->findChildren<Chip*>()) {
            if (chip->text().startsWith(start)) return chip;
        }
        return nullptr;
    };
    for (const char* buff : {"2 Geo", "2 Geo", "2 Pyro", "2 Pyro"}) {
        SCOPED_TRACE(buff);
        Chip* chip = chipNamed(QString::fromLatin1(buff));
        ASSERT_NE(chip, nullptr);
        column->ensureWidgetVisible(chip, 0, column->viewport()->height() / 2);
        settle();
        const auto shownTop = [&] { return chip->mapTo(column->viewport(), QPoint(0, 0)).y(); };
        const int before = shownTop();
        const int heightBefore = column->widget()->height();
        QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(10, chip->height() / 2));
        ASSERT_TRUE(shell_test::settleLayout(*root));
        EXPECT_NE(column->widget()->height(), heightBefore) << "the panels above change height";
        chip = chipNamed(QString::fromLatin1(buff));
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(shownTop(), before);
    }
    EXPECT_FALSE(variables.geo2On);
    EXPECT_FALSE(variables.pyro2On);
}

TEST_F(MainFrameLayout, TwoHundredCharacterAndLanguageSwitchesAcrossTheWidthsEachComeToRest) {
    // Each switch brings the new theme's palette and scroll bar sheets at once, while the panels
    // still stand as the last character left them.
    auto& themes = theme::ThemeSwitcher::instance();
    const shell_test::InstantThemeSwitches instantThemes;
    // Characters of different themes and panels, the custom one among them.
    std::vector<std::string> ids{"diy"};
    for (const auto& [id, character] : CharacterManager::getSortedCharacters()) {
        if (ids.size() == 7) break;
        ids.push_back(id);
    }
    const l10n::Locale locales[] = {{"zh", "CN"}, {"ja", ""}, {"en", ""}};
    const int widths = int(std::size(kWidths));
    // Every text of the Character tile follows the language, also where a character's blocks
    // were hidden when the language changed.
    const auto* buffs = root->findChild<CharacterBuff*>();
    ASSERT_NE(buffs, nullptr);
    for (int i = 0; i < 200; ++i) {
        const int width = kWidths[i % widths];
        const std::string& id = ids[std::size_t(i) % ids.size()];
        // Each language stays for one round of the widths.
        const l10n::Locale& locale = locales[(i / widths) % 3];
        SCOPED_TRACE(locale.language + " " + id + " at " + std::to_string(width));
        root->resize(width, kHeight);
        ASSERT_TRUE(l10n::Localization::instance().setLocale(locale));
        side_panel::switchCharacter(id, program::state(), variables, program::inputs().switchTheme);
        for (const QScrollBar* bar : root->findChildren<QScrollBar*>()) {
            if (!bar->isVisible()) continue;
            ASSERT_TRUE(
                bar->styleSheet().startsWith(theme::scrollBarSheetFor(themes.currentTheme())));
        }
        ASSERT_TRUE(event_rest::comesToRest()) << "the frame keeps laying itself out";
        ASSERT_EQ(shell_test::characterTileTexts(*buffs), shell_test::freshCharacterTileTexts());
    }
}

TEST_F(MainFrameLayout, LanguagesChosenInTheDrawerReachTheCharacterTileWhateverTheOrder) {
    const auto* buffs = root->findChild<CharacterBuff*>();
    ASSERT_NE(buffs, nullptr);
    DrawerHost* drawer = root->mainFrame()->drawer();
    const auto drawerPanel = [&] {
        if (!drawer->isOpen()) drawer->open(false);
        settle();
        return qobject_cast<SidePanel*>(root->mainFrame()->panel(MainFrameSlot::drawer));
    };
    const auto pickCharacter = [&](const std::string& id) {
        SidePanel* panel = drawerPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->characterEntry(id), nullptr) << id;
        QTest::mouseClick(panel->characterEntry(id), Qt::LeftButton);
    };
    const auto pickLanguage = [&](const char* code) {
        SidePanel* panel = drawerPanel();
        ASSERT_NE(panel, nullptr);
        QTest::mouseClick(panel->languageEntry(QString::fromLatin1(code)), Qt::LeftButton);
    };
    // The custom character hides Ganyu's and Raiden's talent and constellation blocks, so a
    // language chosen while it is shown reaches those blocks only when they show again.
    struct Step {
        const char* character;  // null: the language is chosen
        const char* language;
    };
    const Step steps[] = {{"10000037", nullptr}, {"diy", nullptr},      {nullptr, "zh"},
                          {"10000037", nullptr}, {"diy", nullptr},      {nullptr, "en"},
                          {"10000052", nullptr}, {"diy", nullptr},      {nullptr, "ja"},
                          {nullptr, "zh"},       {"10000052", nullptr}, {nullptr, "en"}};
    int width = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.character ? step.character : step.language);
        root->resize(kWidths[std::size_t(width++) % std::size(kWidths)], kHeight);
        if (step.character) {
            pickCharacter(step.character);
        } else {
            pickLanguage(step.language);
        }
        ASSERT_TRUE(event_rest::comesToRest()) << "the frame keeps laying itself out";
        EXPECT_EQ(shell_test::characterTileTexts(*buffs), shell_test::freshCharacterTileTexts());
    }
    drawer->close(false);
    settle();
}

namespace {

// How many times each scaled row of the frame refits while `change` runs and the frame comes to
// rest; the most of any one row.
template <typename Change>
int mostRefitsWhile(const MainFrame& frame, Change change) {
    std::vector<std::pair<QPointer<FitBox>, int>> before;
    for (FitBox* box : frame.findChildren<FitBox*>()) before.emplace_back(box, box->refits());
    change();
    EXPECT_TRUE(event_rest::comesToRest()) << "the frame keeps laying itself out";
    int most = 0;
    for (FitBox* box : frame.findChildren<FitBox*>()) {
        int earlier = 0;
        for (const auto& [was, count] : before) {
            if (was == box) earlier = count;
        }
        most = std::max(most, box->refits() - earlier);
    }
    return most;
}

}  // namespace

TEST_F(MainFrameLayout, EveryLevelStopAtEveryWidthRefitsEachScaledRowAFewTimesAtMost) {
    // A new width or a step fits each scaled row again, and the row is done after its own echo,
    // however its fonts happen to round.
    constexpr int kMostRefits = 4;
    const MainFrame& frame = *root->mainFrame();
    auto* basic = qobject_cast<CharacterBasic*>(frame.panel(MainFrameSlot::characterBasic));
    ASSERT_NE(basic, nullptr);
    EditorSlider* level = basic->slider(0);
    const int stops = level->range().divisions + 1;
    ASSERT_GT(stops, 2);
    int mostOnResize = 0;
    int mostOnStep = 0;
    for (const int width : kWidths) {
        const int onResize = mostRefitsWhile(frame, [&] { root->resize(width, kHeight); });
        EXPECT_LE(onResize, kMostRefits) << "resized to " << width;
        mostOnResize = std::max(mostOnResize, onResize);
        // Up through every stop and down again.
        for (int i = 0; i < 2 * stops; ++i) {
            const int stop = i < stops ? i : 2 * stops - 1 - i;
            const int onStep =
                mostRefitsWhile(frame, [&] { level->setValue(stop * level->singleStep()); });
            EXPECT_LE(onStep, kMostRefits) << "at " << width << ", stop " << stop;
            mostOnStep = std::max(mostOnStep, onStep);
        }
    }
    EXPECT_GE(mostOnResize, 1) << "no row was scaled at any width";
    RecordProperty("most_refits_on_resize", mostOnResize);
    RecordProperty("most_refits_on_step", mostOnStep);
}

// Puts four sub-stats on every piece while it lives: the longest names, at values with the
// most digits.
struct FourSubStatsOnEveryPiece {
    static constexpr std::pair<ArtifactAttr, double> kSubStats[] = {{ArtifactAttr::cdPercent, 46.6},
                                                                    {ArtifactAttr::erPercent, 38.9},
                                                                    {ArtifactAttr::crPercent, 23.3},
                                                                    {ArtifactAttr::em, 139}};
    // And the longest main stats of the drop-downs: "Energy Recharge%" and "Physical Damage%".
    FourSubStatsOnEveryPiece()
        : sands_(program::state().getArtifactMainAttr(ArtifactType::sands)),
          goblet_(program::state().getArtifactMainAttr(ArtifactType::goblet)) {
        set(true);
        program::state().setArtifactMainAttr(ArtifactType::sands, ArtifactAttr::erPercent);
        program::state().setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::physicalDmg);
    }
    ~FourSubStatsOnEveryPiece() {
        set(false);
        program::state().setArtifactMainAttr(ArtifactType::sands, sands_);
        program::state().setArtifactMainAttr(ArtifactType::goblet, goblet_);
    }
    ArtifactAttr sands_;
    ArtifactAttr goblet_;
    static void set(bool on) {
        for (ArtifactType type : allArtifactTypes()) {
            for (const auto& [attr, value] : kSubStats) {
                program::state().setArtifactAttrOn(type, attr, on);
                program::state().setArtifactAttrValue(type, attr, on ? value : 0);
            }
        }
    }
};

TEST_F(MainFrameLayout, FourSubStatsOnEveryPieceShowEveryLine) {
    FourSubStatsOnEveryPiece subStats;
    settle();
    // English last, so the program is left in the language it started in.
    for (const l10n::Locale& locale :
         {l10n::Locale{"zh", "CN"}, l10n::Locale{"ja", ""}, l10n::Locale{"en", ""}}) {
        ASSERT_TRUE(l10n::Localization::instance().setLocale(locale));
        settle();
        ASSERT_NO_FATAL_FAILURE(
            expectEverythingUncut(*root, locale.language + " with four sub-stats"));
    }
}

// Not a check: with SULDANE_ARTIFACTS_SCREENSHOT=<file.png> it saves the artifact panel of a
// 1400 px wide window with four sub-stats on every piece, as docs/screenshots/artifacts-1400.png
// shows it.
TEST_F(MainFrameLayout, ArtifactsScreenshot) {
    const QString path = qEnvironmentVariable("SULDANE_ARTIFACTS_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_ARTIFACTS_SCREENSHOT to save one";
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    FourSubStatsOnEveryPiece subStats;
    root->resize(1400, kHeight);
    ASSERT_TRUE(shell_test::settleLayout(*root));
    QWidget* panel = root->mainFrame()->panel(MainFrameSlot::artifactPanel);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->grab().save(path, "PNG"));
}

namespace {

// The Qt warnings given while it lives.
class WarningsKept {
  public:
    WarningsKept() {
        kept_ = this;
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtWarningMsg) kept_->warnings << message;
            });
    }
    ~WarningsKept() {
        qInstallMessageHandler(previous_);
        kept_ = nullptr;
    }
    QStringList warnings;

  private:
    static inline WarningsKept* kept_ = nullptr;
    QtMessageHandler previous_;
};

// Faults of the damage rows' value lines: each shows its six texts side by side from the row's
// start, whatever the length of its bars.
QStringList valueLineFaults(const MainFrame& frame) {
    QStringList faults;
    QWidget* damage = frame.panel(MainFrameSlot::skillDamage);
    for (auto* row : damage->findChildren<skill_damage_view::RowWidget*>()) {
        if (!row->isVisibleTo(&frame)) continue;
        int end = 0;
        for (const char* name :
             {"caption0", "value0", "caption1", "value1", "caption2", "value2"}) {
            const QLabel* text = row->widget()->findChild<QLabel*>(QLatin1String(name));
            if (text == nullptr) break;
            if (!text->isVisibleTo(&frame) || text->text().isEmpty() || text->x() != end) {
                faults << QStringLiteral("%1 of row %2 is at %3, not %4")
                              .arg(QLatin1String(name), row->labelText())
                              .arg(text->x())
                              .arg(end);
            }
            end = text->geometry().right() + 1;
        }
    }
    return faults;
}

}  // namespace

TEST_F(MainFrameLayout, ABuildOfTheLargestNumbersTheReaderAcceptsShowsEveryLine) {
    // Every number at its largest and every switch on: damage in the hundreds of millions and
    // bars far wider than any screen.
    for (const auto& [character, weapon] :
         {std::pair{"10000046", "13501"}, std::pair{"10000052", "13509"}}) {
        SCOPED_TRACE(character);
        WarningsKept kept;
        applyBuildRecord(nlohmann::json(shell_test::largestRecord(character, weapon)),
                         program::state(), variables, program::inputs());
        ASSERT_NO_FATAL_FAILURE(
            expectEverythingUncut(*root, std::string(character) + " at the largest numbers"));
        EXPECT_EQ(valueLineFaults(*root->mainFrame()), QStringList());
        EXPECT_EQ(kept.warnings.filter(QStringLiteral("largest allowed size")), QStringList());
    }
    applyBuildRecord(nlohmann::json(shell_test::defaultRecord()), program::state(), variables,
                     program::inputs());
}
