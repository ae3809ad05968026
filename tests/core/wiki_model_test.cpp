// The character wiki's filter, chips and width rules, over hand-made characters and over the
// packaged catalog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/components/community/wiki_model.h"
#include "core/util/asset_store.h"
#include "core/weapons/weapon_manager.h"

namespace {

using wiki::WikiFilter;

// The id is stored in eNname as well, so one short string names a character throughout. Spoiler is
// false unless asked for; in the roster below just "f" sets it, which is why "f" shows up solely
// in the cases that run with spoilermode on.
CharacterPtr character(const std::string& id, std::int64_t rarity, const std::string& element,
                       const std::string& weapon, bool spoiler = false) {
    CharacterEntity entity;
    entity.id = id;
    entity.eNname = id;
    entity.rarity = rarity;
    entity.element = element;
    entity.weapon = weapon;
    return std::make_shared<const Character>(std::move(entity), "", 0, spoiler, false);
}

// Keeps list order, so comparing the result with an expected vector checks the order of the
// characters as well as who is in the list.
std::vector<std::string> ids(const std::vector<CharacterPtr>& characters) {
    std::vector<std::string> result;
    for (const CharacterPtr& c : characters) result.push_back(c->entity.id.get());
    return result;
}

// The managers are reached through static calls, so a catalog loaded by one test stays for the
// next, and the early return makes a second call a no-op. The asset store is set first so that it
// is in place when the two init calls run.
void loadCatalog() {
    if (!CharacterManager::getCharacters().empty()) return;
    util::setAssetStore(std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
    CharacterManager::init();
    WeaponManager::init();
}

// An empty set in the filter puts no limit on its field, a filled one accepts a match with one of
// its values, and a character has to pass all three sets.
TEST(WikiFilter, SetsAreAlternativesWithinAndAllMustPassAcross) {
    const std::vector<CharacterPtr> roster{
        character("a", 5, "fire", "bow"),       character("b", 4, "fire", "sword"),
        character("c", 5, "water", "catalyst"), character("d", 5, "ice", "bow"),
        character("e", 4, "water", "bow"),      character("f", 5, "fire", "pole", true),
    };
    struct Case {
        const char* name;
        WikiFilter filter;
        bool spoilermode;
        std::vector<std::string> shown;
    };
    // Filters list rarities, elements, weapon types in that order. For "5 + fire", "a" and "f"
    // both match the chips, but "f" is a spoiler and spoilermode is false, leaving "a". "nobody"
    // is empty because the one ice character, "d", has rarity 5 and not 4.
    const std::vector<Case> cases{
        {"no chip", {}, false, {"a", "b", "c", "d", "e"}},
        {"no chip, unreleased mode", {}, true, {"a", "b", "c", "d", "e", "f"}},
        {"5 + fire", {{5}, {ElementType::fire}, {}}, false, {"a"}},
        {"5 + fire + water", {{5}, {ElementType::fire, ElementType::water}, {}}, false, {"a", "c"}},
        {"both rarities", {{5, 4}, {}, {}}, false, {"a", "b", "c", "d", "e"}},
        {"bow", {{}, {}, {WeaponType::bow}}, false, {"a", "d", "e"}},
        {"4 + water + bow", {{4}, {ElementType::water}, {WeaponType::bow}}, false, {"e"}},
        {"fire + pole, unreleased mode",
         {{}, {ElementType::fire}, {WeaponType::pole}},
         true,
         {"f"}},
        {"nobody", {{4}, {ElementType::ice}, {}}, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(wiki::shownCharacters(roster, c.filter, c.spoilermode)), c.shown) << c.name;
    }
}

TEST(WikiFilter, ChipsToggleTheirValueInTheirOwnSet) {
    const std::vector<wiki::FilterChip> chips = wiki::filterChips();
    WikiFilter filter;
    // Selecting all chips fills the sets with 2 rarities, 7 elements and 5 weapon types, which
    // adds up to the 14 chips counted in the next test. Physical is an element value that has no
    // chip.
    for (const wiki::FilterChip& chip : chips) wiki::setSelected(filter, chip, true);
    EXPECT_EQ(filter.rarities, (std::set<std::int64_t>{5, 4}));
    EXPECT_EQ(filter.elements.size(), 7u);
    EXPECT_FALSE(filter.elements.contains(ElementType::physical));
    EXPECT_EQ(filter.weaponTypes.size(), 5u);
    for (const wiki::FilterChip& chip : chips) EXPECT_TRUE(wiki::isSelected(filter, chip));
    wiki::setSelected(filter, chips[0], false);
    EXPECT_EQ(filter.rarities, (std::set<std::int64_t>{4}));
    EXPECT_FALSE(wiki::isSelected(filter, chips[0]));
    // The first chip is already off here, so this also checks that deselecting an absent value
    // changes nothing. The filter must end up equal to a default one.
    for (const wiki::FilterChip& chip : chips) wiki::setSelected(filter, chip, false);
    EXPECT_EQ(filter, WikiFilter{});
}

// The row runs rarity (0 to 1), element (2 to 8), weapon type (9 to 13), and the table samples
// both ends of each group. A chip's value is a plain integer, either the rarity or the cast enum,
// so it has meaning only together with its group. The top byte of a colour is its opacity: element
// chips use 90 % selected and 50 % background, the others 50 % and 10 %.
TEST(WikiFilter, ChipRowOrderAndColours) {
    struct Case {
        std::size_t index;
        wiki::ChipGroup group;
        std::int64_t value;
        std::uint32_t selected;
        std::uint32_t background;
    };
    // Opacity steps round to the nearest of 255: 50 % is 0x80, 10 % 0x1A, 90 % 0xE6.
    const std::vector<Case> cases{
        {0, wiki::ChipGroup::rarity, 5, 0x80FFC107, 0x1AFFECB3},
        {1, wiki::ChipGroup::rarity, 4, 0x807C4DFF, 0x1AB388FF},
        {2, wiki::ChipGroup::element, std::int64_t(ElementType::wind), 0xE64CAF50, 0x80C8E6C9},
        {5, wiki::ChipGroup::element, std::int64_t(ElementType::fire), 0xE6F44336, 0x80FFCDD2},
        {8, wiki::ChipGroup::element, std::int64_t(ElementType::grass), 0xE68BC34A, 0x80DCEDC8},
        {9, wiki::ChipGroup::weaponType, std::int64_t(WeaponType::sword), 0x809E9E9E, 0x1A9E9E9E},
        {13, wiki::ChipGroup::weaponType, std::int64_t(WeaponType::pole), 0x809E9E9E, 0x1A9E9E9E},
    };
    const std::vector<wiki::FilterChip> chips = wiki::filterChips();
    // A wrong count stops the test here, before chips.at(13) could throw.
    ASSERT_EQ(chips.size(), 14u);
    for (const Case& c : cases) {
        const wiki::FilterChip& chip = chips.at(c.index);
        EXPECT_EQ(chip.group, c.group) << c.index;
        EXPECT_EQ(chip.value, c.value) << c.index;
        EXPECT_EQ(chip.selectedColor, c.selected) << c.index;
        EXPECT_EQ(chip.background, c.background) << c.index;
    }
}

TEST(WikiLayout, ColumnsChipAlignmentAndIconSizeFollowTheWidth) {
    struct Case {
        double width;
        int columns;
        bool left;
        double icon;
    };
    // Widths sit on both sides of each limit: 600 and 1000 already belong to the wider grid, while
    // left alignment starts only above 1300. The icon is a twentieth of the width, capped at 50:
    // 599 / 20 gives 29.95, and 1300 / 20 would give 65 but stays at 50.
    const std::vector<Case> cases{
        {420, 4, false, 21},   {599, 4, false, 29.95}, {600, 6, false, 30},  {999, 6, false, 49.95},
        {1000, 10, false, 50}, {1300, 10, false, 50},  {1301, 10, true, 50}, {1920, 10, true, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wiki::gridColumns(c.width), c.columns) << c.width;
        EXPECT_EQ(wiki::chipsLeftAligned(c.width), c.left) << c.width;
        EXPECT_DOUBLE_EQ(wiki::tileIconSize(c.width), c.icon) << c.width;
    }
}

TEST(WikiCatalog, EveryCatalogCharacterInOrderNeverTheCustomOne) {
    loadCatalog();
    const std::vector<CharacterPtr> all = wiki::wikiCharacters();
    std::vector<std::string> catalog;
    // The expected order is the catalog's own iteration order, so the wiki list may neither sort
    // nor drop entries.
    for (const auto& [id, c] : CharacterManager::getCharacters()) catalog.push_back(id);
    EXPECT_EQ(ids(all), catalog);
    EXPECT_EQ(all.size(), 128u);
    for (const CharacterPtr& c : all) EXPECT_NE(c->entity.id.get(), "diy");

    // Five-star fire: counted from the list file's own fields rather than from the filter.
    std::vector<std::string> fiveStarFire;
    for (const CharacterPtr& c : all) {
        if (c->entity.rarity.get() == 5 && c->entity.element.get() == "fire") {
            fiveStarFire.push_back(c->entity.id.get());
        }
    }
    // Without this check, two empty lists would compare equal below and prove nothing.
    ASSERT_FALSE(fiveStarFire.empty());
    // The expected list ignores the spoiler flag while the filter runs with spoilermode off, so
    // the two agree only as long as no five-star fire character in the catalog is flagged.
    EXPECT_EQ(ids(wiki::shownCharacters(all, {{5}, {ElementType::fire}, {}}, false)), fiveStarFire);
}

}  // namespace
