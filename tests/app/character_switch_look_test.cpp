// A window switched from character to character, each with its own theme, looks exactly like a
// window opened on the last of them: nothing keeps a colour, size or text of a theme before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScrollArea>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_root.h"
#include "app/dialogs/import_dialog.h"
#include "app/pages/main_frame.h"
#include "app/widgets/animated_bar.h"
#include "app/widgets/app_wide_filter.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "shell_test_support.h"

namespace {

using shell_test::settle;

void switchTo(const std::string& id) {
    side_panel::switchCharacter(id, program::state(), variables, program::inputs().switchTheme);
    settle();
}

// The window as it stands once every bar has reached its value, then the whole content of each
// panel that scrolls, what lies out of sight included, from the left.
std::vector<QImage> lookOf(AppRoot& root) {
    settle();
    for (AnimatedBar* bar : root.findChildren<AnimatedBar*>()) bar->finishAnimations();
    settle();
    std::vector<QImage> look{root.grab().toImage()};
    std::vector<std::pair<int, QWidget*>> contents;
    for (QScrollArea* area : root.findChildren<QScrollArea*>()) {
        QWidget* content = area->widget();
        if (!area->isVisible() || !content || content->height() <= area->viewport()->height()) {
            continue;
        }
        contents.emplace_back(area->mapTo(&root, QPoint(0, 0)).x(), content);
    }
    std::sort(contents.begin(), contents.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [x, content] : contents) look.push_back(content->grab().toImage());
    return look;
}

std::unique_ptr<AppRoot> openWindow() {
    auto root = std::make_unique<AppRoot>();
    root->resize(1400, 900);
    root->show();
    settle();
    return root;
}

// The share of pixels that differ, and the first of them, for the failure message.
std::string differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    long long count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            if (count++ == 0) first = QPoint(x, y);
        }
    }
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(first.x()) +
           "," + std::to_string(first.y());
}

// Counts the paint events of each widget inside the watched panels.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(std::vector<QWidget*> panels) : panels_(std::move(panels)) {
        AppWideFilters::install(this);
    }
    ~PaintCounter() override { AppWideFilters::remove(this); }
    std::map<QObject*, int> paints;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        for (auto* widget = static_cast<QWidget*>(watched); widget;
             widget = widget->parentWidget()) {
            if (std::find(panels_.begin(), panels_.end(), widget) != panels_.end()) {
                // A widget gone leaves its count, so that a new one made at its address counts
                // from nothing.
                if (paints[watched]++ == 0) {
                    connect(watched, &QObject::destroyed, this,
                            [this, watched] { paints.erase(watched); });
                }
                break;
            }
        }
        return false;
    }

  private:
    std::vector<QWidget*> panels_;
};

// The program's look with instant theme switches, in English, with a fresh import session.
struct SwitchingWindow {
    shell_test::RestoreLook look;
    shell_test::InstantThemeSwitches instant;
    bool catalogs = (shell_test::ensureCatalogs(), true);
    shell_test::ScopedLanguage language{"en_US"};

    SwitchingWindow() { ImportDialog::resetSessionForTests(); }
};

}  // namespace

TEST(CharacterSwitchLook, ASwitchPaintsEachWidgetOfThePanelsWithoutBarsOnce) {
    SwitchingWindow setUp;
    switchTo("10000037");
    std::unique_ptr<AppRoot> root = openWindow();
    // Gliding bars rightly paint again on every frame; these panels have none. Their new
    // widgets, and a name that shrinks to fit, are painted with the rest of the window.
    std::vector<QWidget*> panels;
    for (MainFrameSlot slot : {MainFrameSlot::characterBasic, MainFrameSlot::weaponPanel,
                               MainFrameSlot::artifactPanel}) {
        panels.push_back(root->mainFrame()->panel(slot));
        ASSERT_NE(panels.back(), nullptr);
    }
    for (const char* id : {"10000046", "10000070", "diy"}) {
        PaintCounter counter(panels);
        switchTo(id);
        ASSERT_FALSE(counter.paints.empty()) << id << ": nothing was painted";
        for (const auto& [widget, count] : counter.paints) {
            EXPECT_EQ(count, 1) << id << ": " << widget->metaObject()->className() << " \""
                                << widget->objectName().toStdString() << "\" was painted " << count
                                << " times";
        }
    }
    root.reset();
    settle();
    switchTo("10000037");
}

TEST(CharacterSwitchLook, AWindowSwitchedThroughThemesLooksLikeOneOpenedOnTheLast) {
    SwitchingWindow setUp;
    // Cryo, Pyro, Hydro, the custom character, Electro: each a new palette and new panels.
    switchTo("10000037");
    std::unique_ptr<AppRoot> switched = openWindow();
    for (const char* id : {"10000046", "10000070", "diy", "10000052"}) switchTo(id);
    const std::vector<QImage> afterSwitches = lookOf(*switched);
    switched.reset();
    settle();

    std::unique_ptr<AppRoot> fresh = openWindow();
    const std::vector<QImage> opened = lookOf(*fresh);
    fresh.reset();
    settle();
    switchTo("10000037");

    ASSERT_EQ(afterSwitches.size(), opened.size()) << "another number of scrolling panels";
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_TRUE(afterSwitches[i] == opened[i])
            << (i == 0 ? std::string("the window: ")
                       : "scrolling panel " + std::to_string(i) + ": ")
            << differences(afterSwitches[i], opened[i]);
    }
}
