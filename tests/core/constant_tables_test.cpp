/*
 * Pins down the constant game tables: enemies with their resistances, characters with their
 * display data, and the images of artifact sets. Each table is checked for its size and order,
 * then for sample rows, and then for rules that must hold across its rows, such as value ranges or
 * distinct colours and pictures. The lookups are checked against the same tables: a known key
 * leads to its row or value, and an unknown one gives an empty result, with no exception and no
 * substitute row. Keys are exact, so a change of case or a trailing space makes a text unknown.
 * Adding, moving or removing a row means changing the counts and positions here as well.
 */
#include "core/game/constant_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

using Resistances = std::array<int, 8>;  // physical, pyro, hydro, dendro, electro, anemo, cryo, geo

// Turns a key list into one text, {1, 29} into "1 29 ", so that a failed comparison prints both
// lists whole. The trailing space does no harm because both sides are built here.
std::string keysOf(const std::vector<int>& keys) {
    std::string text;
    for (int key : keys) text += std::to_string(key) + " ";
    return text;
}

}  // namespace

TEST(EnemyTable, HoldsKeysOneTo150InOrderFromHilichurlToSetekhWenut) {
    const std::span<const EnemyType> table = enemyTable();
    // The size must hold before going on, since front() and back() on an empty span are undefined.
    ASSERT_EQ(table.size(), 150u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Keys have no gaps: the row at index i has key i + 1, so key 150 is the last row, at
        // index 149.
        EXPECT_EQ(table[i].key, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(table.front().name, "Hilichurl");
    EXPECT_EQ(table.back().name, "Setekh Wenut");
}

TEST(EnemyTable, ExpandsBasesOverridesAndImmunities) {
    struct Case {
        int key;
        std::string_view name;
        Resistances resistances;
    };
    // Values follow the element order given at Resistances. Most rows are one base value with a
    // few exceptions: row 33 is 110 throughout except physical at 130 and pyro at 170. The value
    // 999 stands for immunity, as for Andrius against anemo and cryo, and negative values are
    // valid.
    const Case cases[] = {
        {1, "Hilichurl", {10, 10, 10, 10, 10, 10, 10, 10}},
        {2, "Ruin Guard", {70, 10, 10, 10, 10, 10, 10, 10}},
        {4, "Andrius, Dominator of Wolves", {10, 10, 10, 10, 10, 999, 999, 10}},
        {18, "Stonehide Lawachurl", {50, 10, 10, 10, 10, 10, 10, 70}},
        {20, "Pyro Whopperflower", {35, 75, 35, 35, 35, 35, 35, 35}},
        {33, "Pyro Regisvine", {130, 170, 110, 110, 110, 110, 110, 110}},
        {52, "Rhodeia of Loch", {15, 10, 999, 10, 10, 10, 10, 10}},
        {59, "Perpetual Mechanical Array(Stunned)", {20, -40, -40, -40, -40, -40, -40, -40}},
        {67, "Hydro Mimic Crane", {15, 15, 999, 15, -40, 15, 15, 15}},
        {100, "Childe Phase2(Stunned)", {-50, -50, -50, -50, 0, -50, -50, -50}},
        {101, "Childe Phase3", {0, 0, 70, 0, 70, 0, 0, 0}},
        {105,
         "Magatsu Mitake Narukami no Mikoto(Baleful Shadowlord)",
         {210, 210, 210, 210, 210, 210, 210, 210}},
        {129, "Whirling Cyro Fungus", {10, 10, 10, 20, 10, 10, 20, 10}},
        {145, "Dendro Hypostasis", {10, 10, 10, 999, 10, 10, 10, 10}},
        {149,
         "Everlasting Lord of Arcane Wisdom(Phase 2 Paralyzed)",
         {-140, -140, -140, -140, -80, -140, -140, -140}},
        {150, "Setekh Wenut", {25, 25, 25, 25, 25, 60, 25, 25}},
    };
    for (const Case& c : cases) {
        // Adds the key to each failure message of this round, as the checks below do not name the
        // row themselves.
        SCOPED_TRACE(c.key);
        const EnemyType* enemy = findEnemy(c.key);
        // A missing row ends the whole test here, not just this round, because the lines below
        // dereference the pointer.
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->key, c.key);
        EXPECT_EQ(enemy->name, c.name);
        EXPECT_EQ(enemy->resistances, c.resistances);
    }
}

// Two checks in one pass: which rows have 10 for all eight elements, and whether each value lies
// in the permitted range. A row that becomes plain, or stops being plain, changes the key list
// even if its values stay in range.
TEST(EnemyTable, ExactlyTheElevenPlainRowsHaveTenEverywhereAndAllValuesAreInRange) {
    std::vector<int> plain;
    for (const EnemyType& enemy : enemyTable()) {
        if (enemy.resistances == Resistances{10, 10, 10, 10, 10, 10, 10, 10}) {
            plain.push_back(enemy.key);
        }
        for (int value : enemy.resistances) {
            // The immunity value lies far above the upper bound of 290, so it cannot be confused
            // with a real resistance and has to be allowed separately.
            EXPECT_TRUE((value >= -140 && value <= 290) || value == EnemyType::kImmune)
                << "key " << enemy.key << " value " << value;
        }
    }
    EXPECT_EQ(keysOf(plain), keysOf({1, 29, 37, 41, 42, 53, 104, 136, 139, 141, 143}));
}

// Resistances can be read by element name or by position, and both ways must agree for all eight.
// They differ on bad input: an unknown name gives an empty optional, a position past the end
// throws.
TEST(EnemyTable, ResistanceByElementKeyAgreesWithIndexAndRejectsOtherTexts) {
    const EnemyType* mimicBoar = findEnemy(66);  // all 15, pyro -40, hydro 999
    ASSERT_NE(mimicBoar, nullptr);
    const std::pair<std::string_view, int> expected[] = {
        {"physical", 15}, {"pyro", -40}, {"hydro", 999}, {"dendro", 15},
        {"electro", 15},  {"anemo", 15}, {"cryo", 15},   {"geo", 15},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // The order of kResistanceKeys is tied to the order of the stored values; swapping two
        // names would make the lookup by name return another element's number.
        EXPECT_EQ(kResistanceKeys[i], expected[i].first);
        EXPECT_EQ(mimicBoar->resistance(expected[i].first), expected[i].second);
        EXPECT_EQ(mimicBoar->resistance(i), expected[i].second);
    }
    for (std::string_view other : {"", "Pyro", "pyro ", "fire", "all", "name"}) {
        EXPECT_FALSE(mimicBoar->resistance(other).has_value()) << other;
    }
    // 8 is the first position past the end, as the valid ones run from 0 to 7.
    EXPECT_THROW(mimicBoar->resistance(std::size_t{8}), std::out_of_range);
}

TEST(EnemyTable, FindIsTotalOverAllIntegers) {
    // 0 and 151 lie just outside the valid keys. INT_MIN matters because turning a key into an
    // index by subtracting 1 before checking the range would overflow there, which is undefined
    // for a signed integer.
    for (int key : {0, -1, 151, 1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(findEnemy(key), nullptr) << key;
    }
    // Addresses are compared, not contents: the lookup hands out the table's own row and not a
    // copy.
    EXPECT_EQ(findEnemy(1), &enemyTable().front());
    EXPECT_EQ(findEnemy(150), &enemyTable().back());
}

// The order is visible to users of the table: filterItems lists the same ids one place later,
// behind "ALL". That is why "diy" has to stay last here.
TEST(CharacterInfo, KeepsTableOrderWithDiyLast) {
    const std::span<const CharacterInfo> table = characterInfo();
    ASSERT_EQ(table.size(), 30u);
    const std::pair<std::size_t, std::string_view> positions[] = {
        {0, "10000037"},  {1, "10000049"},  {3, "10000052"},  {4, "10000051"},  {5, "10000046"},
        {16, "10000069"}, {17, "10000070"}, {26, "10000003"}, {28, "10000084"}, {29, "diy"},
    };
    for (const auto& [index, id] : positions) EXPECT_EQ(table[index].id, id) << index;
}

TEST(CharacterInfo, RowsCarryTheirListedValues) {
    struct Case {
        std::string_view id, en, element, wtype;
        int energy, constype, color;
        std::string_view iconimage, splashimage;
        std::uint32_t tcolor;
    };
    // The color number is not the row index: 10000051 is row 4 but has color 5, and "diy" is the
    // last row with color 17. The sample covers all three values of constype, and a row whose
    // element and wtype are both "diy" with energy 0.
    const Case cases[] = {
        {"10000037", "Ganyu", "cryo", "bow", 40, 2, 0, "images/ganyu.png",
         "images/2021010519290354247.png", 0xFF2196F3},
        {"10000052", "Raiden Shogun", "electro", "pole", 90, 2, 3, "images/raiden.png",
         "images/Character_Raiden_Shogun_Portrait.png", 0xFF9C27B0},
        {"10000051", "Eula", "cryo", "claymore", 80, 2, 5, "images/eula.png",
         "images/2021051011361876265.png", 0xFF2196F3},
        {"10000042", "Keqing", "electro", "sword", 40, 2, 21, "images/keqing_042_icon.png",
         "images/keqing.png", 0xFF9C27B0},
        {"10000073", "Nahida", "dendro", "catalyst", 50, 1, 20, "images/nahida.png",
         "images/nahida_gacha_splash.png", 0xFF8BC34A},
        {"10000034", "Noelle", "geo", "claymore", 60, 1, 28, "images/noelle.png",
         "images/noellesplash.png", 0xFF795548},
        {"10000084", "Lyney", "pyro", "bow", 60, 3, 29, "images/UI_AvatarIcon_Liney.png",
         "images/UI_Gacha_AvatarImg_Liney.png", 0xFFF44336},
        {"diy", "Custom Character", "diy", "diy", 0, 2, 17, "images/diy.png",
         "images/diysplash.png", 0xFF9E9E9E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CharacterInfo* info = findCharacterInfo(c.id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->id, c.id);
        EXPECT_EQ(info->en, c.en);
        EXPECT_EQ(info->element, c.element);
        EXPECT_EQ(info->wtype, c.wtype);
        EXPECT_EQ(info->energy, c.energy);
        EXPECT_EQ(info->constype, c.constype);
        EXPECT_EQ(info->color, c.color);
        EXPECT_EQ(info->iconimage, c.iconimage);
        EXPECT_EQ(info->splashimage, c.splashimage);
        EXPECT_EQ(info->tcolor, c.tcolor);
        EXPECT_FALSE(info->spoiler);
    }
}

// tcolor repeats what characterCardColor gives for the row's element, so the two must be changed
// together. The color number is a separate value, unique to each row.
TEST(CharacterInfo, EveryEntryTakesItsCardColourFromItsElementAndHasItsOwnColourNumber) {
    const std::pair<std::string_view, std::uint32_t> colours[] = {
        {"cryo", 0xFF2196F3},  {"pyro", 0xFFF44336},  {"electro", 0xFF9C27B0}, {"geo", 0xFF795548},
        {"anemo", 0xFF4CAF50}, {"hydro", 0xFF3F51B5}, {"dendro", 0xFF8BC34A},  {"diy", 0xFF9E9E9E},
    };
    for (const auto& [element, argb] : colours) EXPECT_EQ(characterCardColor(element), argb);
    // "physical" is a valid resistance key but no character element, so it has no card colour.
    EXPECT_FALSE(characterCardColor("physical").has_value());
    EXPECT_FALSE(characterCardColor("ice").has_value());

    std::set<int> colourNumbers;
    for (const CharacterInfo& info : characterInfo()) {
        SCOPED_TRACE(info.id);
        EXPECT_EQ(characterCardColor(info.element), info.tcolor);
        EXPECT_FALSE(info.spoiler);
        EXPECT_GE(info.color, 0);
        EXPECT_LE(info.color, 29);
        colourNumbers.insert(info.color);
    }
    // With 30 rows, each number between 0 and 29, 30 distinct values mean that each number is used
    // exactly once. A 31st row would need a wider range above as well as a new count here.
    EXPECT_EQ(colourNumbers.size(), 30u);
}

TEST(CharacterInfo, ConstellationKindsMatchTheShowcaseImportRules) {
    const std::set<std::string_view> kindOne = {"10000049", "10000046", "10000057", "10000026",
                                                "10000030", "10000058", "10000066", "10000033",
                                                "10000073", "10000031", "10000078", "10000034"};
    for (const CharacterInfo& info : characterInfo()) {
        // Kind 1 for the listed ids, 3 for 10000084 alone, and 2 for the rest, "diy" included. A
        // new character is therefore expected to be of kind 2 unless it is added to the set above.
        const int expected = kindOne.contains(info.id) ? 1 : info.id == "10000084" ? 3 : 2;
        EXPECT_EQ(info.constype, expected) << info.id;
    }
}

// field() returns an optional variant, and comparing variants checks the type held before the
// value. So color 0 has to be an int and spoiler a bool; the number 0 would not pass for false.
TEST(CharacterInfo, FieldByNameGivesTypedValuesAndNothingForUnknownNames) {
    const CharacterInfo* ganyu = findCharacterInfo("10000037");
    ASSERT_NE(ganyu, nullptr);
    using V = CharacterInfo::Value;
    EXPECT_EQ(ganyu->field("wtype"), V{std::string_view("bow")});
    EXPECT_EQ(ganyu->field("energy"), V{40});
    EXPECT_EQ(ganyu->field("constype"), V{2});
    EXPECT_EQ(ganyu->field("color"), V{0});
    EXPECT_EQ(ganyu->field("en"), V{std::string_view("Ganyu")});
    EXPECT_EQ(ganyu->field("element"), V{std::string_view("cryo")});
    EXPECT_EQ(ganyu->field("iconimage"), V{std::string_view("images/ganyu.png")});
    EXPECT_EQ(ganyu->field("tcolor"), V{std::uint32_t{0xFF2196F3}});
    EXPECT_EQ(ganyu->field("spoiler"), V{false});
    // Each name the table advertises must resolve, so a name added to kCharacterInfoFields also
    // needs its case in field().
    for (std::string_view name : kCharacterInfoFields) {
        EXPECT_TRUE(ganyu->field(name).has_value()) << name;
    }
    // "id" is refused although the row has such a member: it is the key for finding a row, not one
    // of the fields read by name.
    for (std::string_view name : {"", "id", "Wtype", "energy ", "name"}) {
        EXPECT_FALSE(ganyu->field(name).has_value()) << name;
    }
}

TEST(CharacterInfo, FindIsTotal) {
    // "ALL" is a value of the build filter but not a character, so a caller has to deal with it
    // before looking up an id.
    for (std::string_view id : {"", "10000000", "10000037 ", "DIY", "Ganyu", "ALL"}) {
        EXPECT_EQ(findCharacterInfo(id), nullptr) << id;
    }
    EXPECT_EQ(findCharacterInfo("10000037"), &characterInfo().front());
    EXPECT_EQ(findCharacterInfo("diy"), &characterInfo().back());
}

// The 30 rows are the 29 named sets and, at the end, the row with the empty name.
TEST(ArtifactSetImages, KeepsTableOrderAndEndsWithTheEmptySet) {
    const std::span<const ArtifactSetImage> table = artifactSetImages();
    ASSERT_EQ(table.size(), 30u);
    const std::pair<std::size_t, std::string_view> positions[] = {
        {0, "blizzard"}, {3, "gladiator"}, {8, "witch"},   {9, "tsuba"},
        {17, "echo"},    {23, "desert"},   {28, "golden"}, {29, ""},
    };
    for (const auto& [index, name] : positions) EXPECT_EQ(table[index].setName, name) << index;
}

TEST(ArtifactSetImages, EverySetNameAndTheEmptyNameHaveTheirImage) {
    // The key is "glideddream" although its picture is spelled Gilded; the text "gildeddream" is
    // not found, as FindIsTotal shows, so the two spellings are not interchangeable.
    const std::pair<std::string_view, std::string_view> spotChecks[] = {
        {"blizzard", "images/Item_Snowswept_Memory.png"},
        {"maiden", "images/Item_Maiden's_Distant_Love.png"},
        {"tsuba", "images/Item_Magnificent_Tsuba.png"},
        {"oceanhued", "images/Item_Sea-Dyed_Blossom.png"},
        {"glideddream", "images/Item_Gilded_Dreams.png"},
        {"golden", "images/UI_RelicIcon_15032_4.png"},
        {"", "images/diy.png"},
    };
    for (const auto& [name, image] : spotChecks) EXPECT_EQ(findArtifactSetImage(name), image);

    const std::string_view setNames[] = {
        "blizzard",  "troupe",      "royal",          "gladiator",
        "maiden",    "thunderbird", "thundersoother", "reminiscenceofshime",
        "tsuba",     "witch",       "echo",           "vermillion",
        "pale",      "husk",        "blood",          "viridescent",
        "archaic",   "tenacity",    "bolide",         "heartofdepth",
        "oceanhued", "glideddream", "deepwood",       "desert",
        "flower",    "nymph",       "glow",           "marechaussee",
        "golden"};
    std::set<std::string_view> images;
    for (std::string_view name : setNames) {
        const std::optional<std::string_view> image = findArtifactSetImage(name);
        // Without an image there is nothing to dereference below, so the test stops at the first
        // name that is missing.
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_TRUE(image->starts_with("images/")) << name;
        images.insert(*image);
    }
    EXPECT_EQ(images.size(), 29u);  // no two sets share a picture
}

TEST(ArtifactSetImages, FindIsTotal) {
    // "diy" is a character id and part of a picture's file name, but not a set name: the picture
    // images/diy.png is reached through the empty name.
    for (std::string_view name : {"Blizzard", "gildeddream", " ", "none", "diy"}) {
        EXPECT_FALSE(findArtifactSetImage(name).has_value()) << name;
    }
}
