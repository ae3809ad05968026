// A build record reaching the real options panel widget from outside it: restored from the
// preferences by the home page at start-up, and pasted from the clipboard through the footer.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/pages/home_page.h"
#include "app/panels/buff_panel.h"
#include "app/panels/footer_panel.h"
#include "app/platform/app_settings.h"
#include "app/platform/clipboard.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/http_client.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/test_doubles.h"
#include "app/platform/url_opener.h"
#include "app/theme/theme_switcher.h"
#include "core/program.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

using OrderedJson = nlohmann::ordered_json;
using shell_test::defaultRecord;

constexpr std::int64_t kLevel = 90;
constexpr std::int64_t kFlatAtk = 321;

// The default record at level 90, with the flat ATK adjustment at 321 and switched as `atkOn`.
OrderedJson changedRecord(bool atkOn) {
    OrderedJson record = defaultRecord();
    record["level"] = kLevel;
    record["manualatk"] = kFlatAtk;
    record["manualatkOn"] = atkOn;
    return record;
}

// A real options panel on the program's build, with in-memory preferences, a fake HTTP client
// and local addresses; the build starts from and goes back to the defaults.
class OptionsPanelEndToEnd : public ::testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    shell_test::RestoreLook lookGivenBack_;
    void SetUp() override {
        shell_test::ensureCatalogs();
        // A record switches the theme; an animation left running would outlive the application.
        theme::ThemeSwitcher::instance().setAnimationDuration(0);
        AppSettings settings;
        settings.contentServer = QStringLiteral("http://127.0.0.1:9");
        settings.hitCounterServer = QStringLiteral("http://127.0.0.1:9");
        settings.website = QStringLiteral("http://127.0.0.1:9");
        previousSettings_ = setAppSettings(settings);
        previousHttp_ = setHttpClient(http_);

        variables = Variables{};
        panel = std::make_unique<BuffPanel>();
        panel->resize(600, 1200);
        panel->show();
        shell_test::settle();
        ASSERT_EQ(global_state::buffPanelKey().currentState(), panel.get());
        resetBuild();
    }

    void TearDown() override {
        if (panel) resetBuild();
        panel.reset();
        shell_test::settle();
        variables = Variables{};
        setHttpClient(previousHttp_);
        setAppSettings(previousSettings_);
    }

    void resetBuild() {
        variables = Variables{};
        applyBuildRecord(nlohmann::json(defaultRecord()), program::state(), variables,
                         program::inputs());
        shell_test::settle();
    }

    // The total ATK of `record` as applied through the panel; the build is reset afterwards.
    double totalAtkOf(const OrderedJson& record) {
        applyBuildRecord(nlohmann::json(record), program::state(), variables, program::inputs());
        shell_test::settle();
        const double total = variables.totalatk;
        resetBuild();
        return total;
    }

    MemoryPreferences& prefs() { return *language_.prefs.store; }

    shell_test::ScopedLanguage language_{"en_US"};
    GlobalState& gs = program::state();
    std::unique_ptr<BuffPanel> panel;

  private:
    std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
    std::optional<AppSettings> previousSettings_;
    std::shared_ptr<HttpClient> previousHttp_;
};

TEST_F(OptionsPanelEndToEnd, StartUpRestoreAppliesTheSavedBuildToThePanel) {
    ASSERT_TRUE(defaultRecord().contains("manualatkOn"));
    ASSERT_TRUE(defaultRecord().contains("manualatk"));
    // The same level without the adjustment: the saved build should add exactly the flat ATK.
    const double atkWithoutAdjustment = totalAtkOf(changedRecord(false));
    ASSERT_GT(atkWithoutAdjustment, 0.0);
    ASSERT_NE(gs.level(), kLevel);
    ASSERT_EQ(variables.manualatk, 0);

    prefs().setString(QStringLiteral("savedstate"),
                      QString::fromStdString(changedRecord(true).dump()));
    QWidget window;
    window.resize(800, 600);
    auto page =
        std::make_unique<HomePage>(&window, nullptr, std::make_unique<home::ManualTimers>());
    EXPECT_TRUE(page->restoreSavedState());
    shell_test::settle();

    EXPECT_EQ(gs.level(), kLevel);
    EXPECT_EQ(panel->buildInputs.manualatkController.text(), "321");
    EXPECT_EQ(variables.manualatk, kFlatAtk);
    EXPECT_TRUE(variables.manualatkOn);
    EXPECT_NEAR(variables.totalatk, atkWithoutAdjustment + kFlatAtk, 1e-6);
    EXPECT_EQ(helper::exportdata(program::state(), variables)["manualatk"], kFlatAtk);
    page.reset();
}

TEST_F(OptionsPanelEndToEnd, PasteBuildAppliesARecordAndLeavesTheBuildOnJunk) {
    const double atkWithoutAdjustment = totalAtkOf(changedRecord(false));
    ASSERT_GT(atkWithoutAdjustment, 0.0);
    ASSERT_NE(gs.level(), kLevel);

    auto clip = std::make_shared<MemoryClipboard>();
    const std::shared_ptr<Clipboard> previousClipboard = setClipboard(clip);
    auto opener = std::make_shared<RecordingUrlOpener>();
    const std::shared_ptr<UrlOpener> previousOpener = setUrlOpener(opener);
    {
        QWidget window;
        window.resize(1200, 400);
        auto* footer = new FooterPanel([] {}, &window);
        window.show();
        shell_test::settle();
        auto* paste = footer->findChild<QPushButton*>(QStringLiteral("pasteBuild"));
        ASSERT_NE(paste, nullptr);

        clip->content = QString::fromStdString(changedRecord(true).dump());
        paste->click();
        shell_test::settle();
        EXPECT_EQ(gs.level(), kLevel);
        EXPECT_EQ(panel->buildInputs.manualatkController.text(), "321");
        EXPECT_EQ(variables.manualatk, kFlatAtk);
        EXPECT_TRUE(variables.manualatkOn);
        EXPECT_NEAR(variables.totalatk, atkWithoutAdjustment + kFlatAtk, 1e-6);

        const std::string before = helper::exportdata(program::state(), variables).dump();
        const double atkBefore = variables.totalatk;
        clip->content = QStringLiteral("plain words, no build");
        paste->click();
        shell_test::settle();
        EXPECT_EQ(helper::exportdata(program::state(), variables).dump(), before);
        EXPECT_EQ(panel->buildInputs.manualatkController.text(), "321");
        EXPECT_DOUBLE_EQ(variables.totalatk, atkBefore);
    }
    setUrlOpener(previousOpener);
    setClipboard(previousClipboard);
}

}  // namespace
