// The character wiki page: chips narrow the grid, the window's width sets the columns and the chip
// row's alignment, and the names follow the language.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QTest>

#include "app/app_root.h"
#include "app/pages/main_frame.h"
#include "app/pages/wiki_page.h"
#include "app/pages/wiki_tile.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/chip.h"
#include "app/widgets/page_stack.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/tab_bar.h"
#include "app/widgets/tile_grid.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

// Row positions of the chips (as the chip list orders them).
constexpr int kFiveStar = 0;
constexpr int kFire = 5;
constexpr int kWater = 6;

// The catalog's ids, in catalog order, of the characters whose records have one of `rarities`
// (any when empty) and one of `elements`, read from the records rather than through the filter.
QStringList idsOf(const std::set<std::int64_t>& rarities, const std::set<std::string>& elements) {
    QStringList ids;
    for (const auto& [id, c] : CharacterManager::getCharacters()) {
        if ((rarities.empty() || rarities.contains(c->entity.rarity.get())) &&
            elements.contains(c->entity.element.get())) {
            ids.append(QString::fromStdString(id));
        }
    }
    return ids;
}

QStringList catalogIds() {
    QStringList ids;
    for (const auto& [id, c] : CharacterManager::getCharacters()) {
        ids.append(QString::fromStdString(id));
    }
    return ids;
}

struct WikiPageTest : ::testing::Test {
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    shell_test::RestoreLook lookGivenBack_;
    void SetUp() override { shell_test::ensureCatalogs(); }
    void TearDown() override { variables = Variables{}; }
};

TEST_F(WikiPageTest, ChipsNarrowTheGridAndAllOffShowsEveryoneAgain) {
    WikiPage page;
    page.resize(1100, 800);
    page.show();
    shell_test::settle();
    const QStringList everyone = catalogIds();
    ASSERT_EQ(everyone.size(), 128);
    EXPECT_EQ(page.shownIds(), everyone);
    EXPECT_FALSE(page.shownIds().contains(QStringLiteral("diy")));

    const std::set<std::string> all{"ice", "fire", "water", "electric", "wind", "rock", "grass"};
    struct Step {
        int chip;
        QStringList shown;
    };
    const std::vector<Step> steps{
        {kFiveStar, idsOf({5}, all)},
        {kFire, idsOf({5}, {"fire"})},
        {kWater, idsOf({5}, {"fire", "water"})},
        {kFiveStar, idsOf({}, {"fire", "water"})},
        {kFire, idsOf({}, {"water"})},
        {kWater, everyone},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        QTest::mouseClick(page.chips()[steps[i].chip], Qt::LeftButton);
        shell_test::settle();
        EXPECT_EQ(page.shownIds(), steps[i].shown) << "step " << i;
        // Tiles are hidden, not remade: the same objects stay in the grid.
        EXPECT_EQ(page.tiles().size(), 128);
    }
    EXPECT_LT(idsOf({5}, {"fire"}).size(), idsOf({5}, {"fire", "water"}).size());
    EXPECT_EQ(page.grid()->shownCount(), 128);
}

TEST_F(WikiPageTest, UnreleasedCharactersShowOnlyInTheUnreleasedMode) {
    // The packaged catalog flags nobody, so the page gets a copy of Hu Tao flagged unreleased.
    auto flagged = std::make_shared<Character>(*CharacterManager::getCharacter("10000046"));
    flagged->spoiler = true;
    const std::vector<CharacterPtr> roster{CharacterManager::getCharacter("10000037"), flagged,
                                           CharacterManager::getCharacter("10000002")};
    struct Case {
        bool mode;
        QStringList shown;
    };
    const std::vector<Case> cases{
        {false, {"10000037", "10000002"}},
        {true, {"10000037", "10000046", "10000002"}},
    };
    WikiPage page(roster);
    for (const Case& c : cases) {
        variables.spoilermode = c.mode;
        page.rebuild();
        EXPECT_EQ(page.shownIds(), c.shown) << c.mode;
    }
}

TEST_F(WikiPageTest, WidthSetsColumnsChipAlignmentAndIconSize) {
    struct Case {
        int width;
        int columns;
        Qt::Alignment chips;
        int icon;
    };
    const std::vector<Case> cases{
        {420, 4, Qt::AlignHCenter, 21},   {599, 4, Qt::AlignHCenter, 29},
        {600, 6, Qt::AlignHCenter, 30},   {999, 6, Qt::AlignHCenter, 49},
        {1000, 10, Qt::AlignHCenter, 50}, {1300, 10, Qt::AlignHCenter, 50},
        {1301, 10, Qt::AlignLeft, 50},
    };
    WikiPage page;
    page.show();
    for (const Case& c : cases) {
        page.resize(c.width, 800);
        shell_test::settle();
        EXPECT_EQ(page.grid()->columns(), c.columns) << c.width;
        EXPECT_EQ(page.tiles().front()->iconSize(), c.icon) << c.width;
        // Square tiles filling the grid's width in that many columns.
        const QWidget* first = page.tiles().front();
        EXPECT_NEAR(first->width(), double(page.grid()->width()) / c.columns, 1) << c.width;
        EXPECT_NEAR(first->height(), first->width(), 1) << c.width;
        // A centred chip row that fits stands in the middle; a left one starts at the edge, the
        // row's margin in from it.
        const QWidget* viewport = page.chipArea()->viewport();
        const int left = page.chips().front()->mapTo(viewport, QPoint(0, 0)).x();
        const int right = viewport->width() -
                          page.chips().back()->mapTo(viewport, QPoint(0, 0)).x() -
                          page.chips().back()->width();
        if (left >= 0 && right >= 0) {
            if (c.chips == Qt::AlignLeft) {
                EXPECT_EQ(left, 8) << c.width;
            } else {
                EXPECT_NEAR(left, right, 1) << c.width;
            }
        }
    }
}

// A checked chip makes room for its check mark by growing to the right: the chips before it
// stay where they were, the ones after it move right by that room, and unchecked, every chip is
// back where it stood; in a centred row, a left one and one that scrolls.
TEST_F(WikiPageTest, CheckingAChipMovesNoChipBeforeIt) {
    WikiPage page;
    page.show();
    for (const int width : {420, 1100, 1400}) {
        page.resize(width, 800);
        shell_test::settle();
        const QWidget* viewport = page.chipArea()->viewport();
        const auto places = [&] {
            std::vector<int> xs;
            for (const Chip* chip : page.chips())
                xs.push_back(chip->mapTo(viewport, QPoint(0, 0)).x());
            return xs;
        };
        const std::vector<int> before = places();
        for (const int picked : {kFiveStar, kFire}) {
            SCOPED_TRACE(std::to_string(width) + " chip " + std::to_string(picked));
            Chip* chip = page.chips()[picked];
            const int narrow = chip->width();
            QTest::mouseClick(chip, Qt::LeftButton);
            shell_test::settle();
            ASSERT_TRUE(chip->isSelected());
            const int grown = chip->width() - narrow;
            EXPECT_GT(grown, 0) << "room for the check mark";
            const std::vector<int> after = places();
            for (std::size_t i = 0; i < after.size(); ++i) {
                EXPECT_EQ(after[i], before[i] + (int(i) > picked ? grown : 0)) << "chip " << i;
            }
            QTest::mouseClick(chip, Qt::LeftButton);
            shell_test::settle();
            EXPECT_EQ(places(), before);
        }
    }
}

// On every tile and at every width: the icons stand side by side above the portrait's initials
// (drawn from 31 % of its height down), and a name breaks between words, never inside one.
TEST_F(WikiPageTest, IconsStayAboveTheInitialsAndNamesBreakOnlyBetweenWords) {
    shell_test::ScopedLanguage english("en_US");
    WikiPage page;
    page.show();
    for (const int width : {420, 700, 1000, 1400}) {
        page.resize(width, 800);
        shell_test::settle();
        for (WikiTile* tile : page.tiles()) {
            SCOPED_TRACE(tile->name().toStdString() + " at " + std::to_string(width));
            const QRectF card = tile->cardRect();
            const QRectF element = tile->elementIconRect();
            const QRectF weapon = tile->weaponIconRect();
            EXPECT_GT(element.width(), 8) << "the icons still show";
            EXPECT_FALSE(element.intersects(weapon));
            EXPECT_TRUE(card.contains(element) && card.contains(weapon));
            EXPECT_LE(weapon.bottom(), card.top() + 0.31 * card.height());
            EXPECT_LE(element.bottom(), card.top() + 0.31 * card.height());

            const QStringList words = tile->name().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QStringList lines = tile->nameLines();
            EXPECT_EQ(lines.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                      words)
                << lines.join(QLatin1Char('|')).toStdString();
            EXPECT_GE(tile->namePixels(), 11);

            // The initials stand whole on the card, above the band however many lines the name
            // takes.
            const QRectF portrait = tile->portraitRect();
            const QRectF band = tile->bandRect();
            if (portrait.isEmpty()) continue;  // no room for readable initials: no portrait
            EXPECT_LE(portrait.top() + WikiTile::kInitialsBottom * portrait.height(), band.top())
                << lines.join(QLatin1Char('|')).toStdString();
            EXPECT_GE(portrait.top() + WikiTile::kInitialsTop * portrait.height(), card.top());
        }
    }
}

// The band is opaque: along its left edge, where no letter stands, every pixel above the rarity
// strip's glow is alike, though
// the portrait's colour changes from row to row and its stars stand where the band is.
TEST_F(WikiPageTest, NothingOfThePortraitShowsThroughTheNameBand) {
    shell_test::ScopedLanguage english("en_US");
    for (const char* id : {"10000049", "10000002"}) {
        WikiTile tile(CharacterManager::getCharacter(id));
        tile.setName(QString::fromStdString(CharacterManager::getCharacter(id)->getName("en")));
        tile.resize(128, 125);
        const QImage shown = tile.grab().toImage();
        // The rarity strip's glow reaches 7 px up into the band's bottom.
        const QRect band = tile.bandRect().toAlignedRect().adjusted(0, 1, 0, -9);
        const QColor first = shown.pixelColor(band.left() + 2, band.top());
        for (int y = band.top(); y <= band.bottom(); ++y) {
            EXPECT_EQ(shown.pixelColor(band.left() + 2, y), first) << id << " row " << y;
        }
    }
}

TEST_F(WikiPageTest, NamesFollowTheLanguageAndAnUnknownOneLeavesThemEmpty) {
    {
        // No language set up: the code is empty, which no name has.
        WikiPage page;
        for (WikiTile* tile : page.tiles()) EXPECT_EQ(tile->name(), QString());
    }
    shell_test::ScopedLanguage japanese("ja_JP");
    WikiPage page;
    EXPECT_EQ(page.tiles().front()->name(), QStringLiteral("甘雨"));
    EXPECT_EQ(page.tabBar()->tabText(0), QStringLiteral("キャラクター"));
    EXPECT_EQ(page.tabBar()->count(), 1);
}

// A tile keeps its portrait for the sizes it had lately; after every resize, including back to a
// size it had, it must show exactly what a tile made at that size shows.
TEST_F(WikiPageTest, AResizedTileShowsWhatANewTileOfItsSizeShows) {
    const CharacterPtr character = CharacterManager::getCharacter("10000037");
    WikiTile tile(character);
    tile.setName(QStringLiteral("Ganyu"));
    for (const int side : {120, 97, 120, 143, 97, 61, 120}) {
        SCOPED_TRACE(side);
        tile.resize(side, side);
        WikiTile fresh(character);
        fresh.setName(QStringLiteral("Ganyu"));
        fresh.resize(side, side);
        EXPECT_EQ(tile.grab().toImage(), fresh.grab().toImage());
    }
}

// A message shown and gone over the open wiki, or a chip tapped (which shows the page anew),
// leaves its title where it stood, in the middle of the bar.
TEST_F(WikiPageTest, TheTitleStaysInTheMiddleOfTheBarAfterAMessageGoesOrAChipIsTapped) {
    shell_test::ScopedLanguage english("en_US");
    AppRoot root;
    root.resize(1100, 900);
    root.show();
    shell_test::settle();
    auto* page = new WikiPage;
    openPage(root.mainFrame(), page);
    shell_test::settle();
    const QWidget* title = page->appBar()->titleWidget();
    const auto titleMiddle = [&] {
        return title->mapTo(page->appBar(), title->rect().center()).y();
    };
    const int middle = page->appBar()->height() / 2;
    EXPECT_NEAR(titleMiddle(), middle, 1);
    SnackBarHost* host = SnackBarHost::of(page);
    for (int i = 0; i < 2; ++i) {
        SnackBarContent brief;
        brief.text = QStringLiteral("message");
        host->showSnackBar(brief);
        host->finishAnimations();
        shell_test::settle();
        host->hideCurrent();
        shell_test::settle();
        EXPECT_NEAR(titleMiddle(), middle, 1) << "after message " << i;
        EXPECT_EQ(title->height(), page->appBar()->height());
    }
    for (Chip* chip : page->findChildren<Chip*>()) {
        chip->click();
        shell_test::settle();
        EXPECT_NEAR(titleMiddle(), middle, 1) << "after a chip";
        chip->click();
        shell_test::settle();
        break;
    }
}

}  // namespace
