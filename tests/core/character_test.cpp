// The character and weapon wrappers: level getters, names, list-entry flags, image prefixes,
// themes, the default-weapon table and the custom character and weapons.
#include "core/characters/character.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/characters/color_theme.h"
#include "core/generated/json/base/json_convert_content.h"
#include "core/weapons/weapon.h"
#include "core/weapons/weapon_manager.h"
#include "support/pass_fixture.h"

namespace {

using nlohmann::json;

// A loaded-looking character record with the given level rows and flags that always type-check.
Character characterWithRows(const json& rows) {
    // After the record come the image prefix, the order, the spoiler flag and the supported flag.
    // The empty prefix leaves image paths alone.
    return Character::fromJson({{"id", "10000037"}, {"element", "ice"}, {"leveldata", rows}}, "", 0,
                               false, true);
}

// Weapons take only a prefix and a spoiler flag after the record; they have no order and no
// supported flag.
Weapon weaponWithRows(const json& rows) {
    return Weapon::fromJson({{"id", "15502"}, {"type", "bow"}, {"leveldata", rows}}, "", false);
}

// Silences the debug console while a test reads deliberately odd JSON.
using QuietConsole = test_support::DebugConsoleCapture;

using CharacterLevels = QuietConsole;

TEST_F(CharacterLevels, ReadTheFirstRowWithTheExactLevelTextOrTheEmptyRow) {
    // Percentages are stored as fractions and read back times 100, so 0.25 becomes 25 and 1.2
    // becomes 120, while the flat stats are only truncated. Some rows leave fields out on purpose:
    // the "90" row has no attack_percent and must read 0.
    const Character character = characterWithRows(json::array({
        {{"level", "80"},
         {"base_hp", 9797.9},
         {"base_attack", 674.3},
         {"base_defense", -0.5},
         {"attack_percent", 0.25},
         {"charge_efficiency", 1.2}},
        // A second "80" row must never be read.
        {{"level", "80"},
         {"base_hp", 1.0},
         {"base_attack", 2.0},
         {"base_defense", 3.0},
         {"attack_percent", 0.5},
         {"charge_efficiency", 2.0}},
        {{"level", "90"},
         {"base_hp", 10250.0},
         {"base_attack", 702.0},
         {"base_defense", 625.9},
         {"charge_efficiency", 0.0}},
        {{"level", "1"}, {"base_hp", -7.9}, {"charge_efficiency", -0.2}},
        {{"level", "20"}, {"charge_efficiency", "NaN"}},
        {{"base_hp", 5.0}},  // a row without a level text matches no level
    }));

    // The expected results of the five getters for one level. The flat stats are whole numbers,
    // the two percentages stay doubles.
    struct Case {
        std::int64_t level;
        std::int64_t hp, atk, def;
        double atkPercent, er;
    };
    const Case cases[] = {
        {80, 9797, 674, 0, 25.0, 120.0},    // truncation toward zero, first row wins
        {90, 10250, 702, 625, 0.0, 100.0},  // ER 0 reads 100
        {1, -7, 0, 0, 0.0, 100.0},          // negative ER reads 100, -7.9 truncates to -7
        {20, 0, 0, 0, 0.0, 100.0},          // NaN ER reads 100
        {85, 0, 0, 0, 0.0, 100.0},          // no row: the empty row, no nearest level
        {8, 0, 0, 0, 0.0, 100.0},           // "8" is not a prefix match of "80"
        {-80, 0, 0, 0, 0.0, 100.0},
        {0, 0, 0, 0, 0.0, 100.0},
        {8000000000LL, 0, 0, 0, 0.0, 100.0},  // beyond int: no wrap onto another level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // All five getters are asked for every level, so a getter that looked up its row
        // differently from the others would show up.
        EXPECT_EQ(character.getBaseHp(c.level), c.hp);
        EXPECT_EQ(character.getBaseAtk(c.level), c.atk);
        EXPECT_EQ(character.getBaseDef(c.level), c.def);
        EXPECT_DOUBLE_EQ(character.getAtkPercent(c.level), c.atkPercent);
        EXPECT_DOUBLE_EQ(character.getChargeEfficiency(c.level), c.er);
    }
    // Addresses are compared, not contents. levelRow hands out a reference to the shared empty row
    // or to the stored row itself, and for 80 that is index 0, the first of the two matching rows.
    EXPECT_EQ(&character.levelRow(85), &Character::emptyLeveldata());
    EXPECT_EQ(&character.levelRow(80), &character.entity.leveldata.get()[0]);
}

// The level 80 given as a number still matches, "674.9" is parsed and then truncated to 674, and
// "1.5" is parsed and scaled to 150.
TEST_F(CharacterLevels, RowsGivenAsTextStillMatchAndRead) {
    // Records tolerate numbers for texts and texts for numbers.
    const Character character = characterWithRows(
        json::array({{{"level", 80}, {"base_attack", "674.9"}, {"charge_efficiency", "1.5"}}}));
    EXPECT_EQ(character.getBaseAtk(80), 674);
    EXPECT_DOUBLE_EQ(character.getChargeEfficiency(80), 150.0);
}

// Converting NaN or an infinity from double to an integer is undefined behaviour in C++, so the
// getters have to catch these values first. NaN reads as 0 and the infinities stop at the ends of
// the 64-bit range.
TEST_F(CharacterLevels, NonFiniteFlatStatsDoNotOverflow) {
    const Character character = characterWithRows(json::array({{{"level", "1"},
                                                                {"base_hp", "NaN"},
                                                                {"base_attack", "Infinity"},
                                                                {"base_defense", "-Infinity"}}}));
    EXPECT_EQ(character.getBaseHp(1), 0);
    EXPECT_EQ(character.getBaseAtk(1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(character.getBaseDef(1), std::numeric_limits<std::int64_t>::min());
}

TEST(WeaponLevels, EachGetterReadsItsOwnFieldScaled) {
    // Every field gets a different value so a getter reading a neighbour's field shows up.
    const Weapon weapon = weaponWithRows(json::array({
        {{"level", "90"},
         {"base_attack", 674.9},
         {"critical", 0.041},
         {"charge_efficiency", 0.0},
         {"element_mastery", 165.7},
         {"heal_add", 0.9},
         {"critical_hurt", 0.052},
         {"defense_percent", 0.063},
         {"attack_percent", 0.074},
         {"physical_add_hurt", 0.085},
         {"rock_add_hurt", 0.91},
         {"fire_add_hurt", 0.92},
         {"ice_add_hurt", 0.096},
         {"elec_add_hurt", 0.93},
         {"hp_percent", 0.107}},
        {{"level", "90"}, {"base_attack", 1.0}},
        {{"level", "1"}, {"base_attack", -0.5}, {"charge_efficiency", 0.12}},
    }));

    // Attack and element mastery are cut to whole numbers without scaling: 674.9 gives 674 and
    // 165.7 gives 165. The getters after them multiply by 100 and keep the fraction.
    EXPECT_EQ(weapon.getAtk(90), 674);
    EXPECT_EQ(weapon.getElementMastery(90), 165);
    // Decimal fractions such as 0.041 have no exact binary form, so the scaled values are compared
    // with EXPECT_DOUBLE_EQ, which tolerates a few units in the last place.
    EXPECT_DOUBLE_EQ(weapon.getCritical(90), 4.1);
    EXPECT_DOUBLE_EQ(weapon.getCriticalDamage(90), 5.2);
    EXPECT_DOUBLE_EQ(weapon.getDefPercent(90), 6.3);
    EXPECT_DOUBLE_EQ(weapon.getAtkPercent(90), 7.4);
    EXPECT_DOUBLE_EQ(weapon.getPhysicalDamage(90), 8.5);
    EXPECT_DOUBLE_EQ(weapon.getIceDamage(90), 9.6);
    EXPECT_DOUBLE_EQ(weapon.getHpPercent(90), 10.7);
    EXPECT_DOUBLE_EQ(weapon.getChargeEfficiency(90), 0.0);  // no floor of 100 for weapons
    EXPECT_EQ(weapon.getAtk(1), 0);                         // -0.5 truncates to 0
    EXPECT_DOUBLE_EQ(weapon.getChargeEfficiency(1), 12.0);

    // None of these levels has a row. 91 lies right next to an existing one and must still read
    // the empty row, so no nearest level is used.
    for (std::int64_t level : {0, 80, 91}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(&weapon.levelRow(level), &Weapon::emptyLeveldata());
        EXPECT_EQ(weapon.getAtk(level), 0);
        EXPECT_EQ(weapon.getElementMastery(level), 0);
        EXPECT_DOUBLE_EQ(weapon.getChargeEfficiency(level), 0.0);
        EXPECT_DOUBLE_EQ(weapon.getCritical(level), 0.0);
    }
}

TEST(Names, OnlyTheThreeExactCodesHaveNames) {
    // One set of names goes into both records, so a single table of codes can check the character
    // and the weapon wrapper alike.
    const json names = {{"ENname", "Ganyu"}, {"CNname", "甘雨"}, {"JAname", "甘雨（かんう）"}};
    json characterRecord = names;
    characterRecord["id"] = "10000037";
    json weaponRecord = names;
    weaponRecord["id"] = "15502";
    const Character character = Character::fromJson(characterRecord, "", 0, false, true);
    const Weapon weapon = Weapon::fromJson(weaponRecord, "", false);

    // The failing codes each come close in their own way: other case, an added region, nothing, an
    // unknown language and a mere first letter. All give empty text and do not fall back to
    // English.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Ganyu"}, {"zh", "甘雨"}, {"ja", "甘雨（かんう）"},
        {"EN", ""},      {"en-US", ""},  {"zh_CN", ""},
        {"", ""},        {"fr", ""},     {"e", ""},
    };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(character.getName(code), expected);
        EXPECT_EQ(weapon.getName(code), expected);
    }
}

TEST(CharacterFromJson, TakesTheListEntryFlagsAndDerivesTheRest) {
    // The flags are the reverse of those used by characterWithRows, and the order is not 0, so
    // values that were ignored and left at some default would be noticed.
    const Character character = Character::fromJson(
        {{"id", "10000049"}, {"element", "fire"}, {"weapon", "bow"}}, "", 7, true, false);
    // Reading a record does not by itself mark the character as loaded, even when the record
    // parses without trouble.
    EXPECT_FALSE(character.loaded);
    EXPECT_EQ(character.order, 7);
    EXPECT_TRUE(character.spoiler);
    EXPECT_FALSE(character.supported);
    EXPECT_EQ(character.elementType, ElementType::fire);
    EXPECT_EQ(character.weaponType, WeaponType::bow);
    EXPECT_EQ(character.theme, Character::getThemeByElement(ElementType::fire));
    EXPECT_EQ(character.defaultWeaponId, "15509");

    // Unknown or missing element and weapon texts give diy; an id outside the table no weapon.
    const Character unknown =
        Character::fromJson({{"id", "10000099"}, {"element", "Fire"}}, "", 0, false, false);
    EXPECT_EQ(unknown.elementType, ElementType::diy);
    EXPECT_EQ(unknown.weaponType, WeaponType::diy);
    EXPECT_EQ(unknown.defaultWeaponId, "");
}

TEST(CharacterFromJson, RejectsFlagsOfTheWrongType) {
    // The flags are held as json and not as int and bool, since only then can a value of the wrong
    // type reach fromJson.
    struct Case {
        json order, spoiler, supported;
        const char* named;
    };
    // Each case has exactly one bad flag, so the message does not depend on the order in which the
    // flags are checked. No conversion is made: 3.0 is refused although it is whole, and 0 and 1
    // do not pass for bools. The message quotes the value as JSON text, which keeps "3" and 3.0
    // apart.
    const Case cases[] = {
        {nullptr, false, true, "\"order\" must be an int, not null"},
        {"3", false, true, "\"order\" must be an int, not \"3\""},
        {3.0, false, true, "\"order\" must be an int, not 3.0"},
        {true, false, true, "\"order\" must be an int, not true"},
        {3, nullptr, true, "\"spoiler\" must be a bool, not null"},
        {3, "false", true, "\"spoiler\" must be a bool, not \"false\""},
        {3, 0, true, "\"spoiler\" must be a bool, not 0"},
        {3, false, nullptr, "\"supported\" must be a bool, not null"},
        {3, false, 1, "\"supported\" must be a bool, not 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // The exception is caught by hand because its text is compared as well, which EXPECT_THROW
        // cannot do.
        try {
            Character::fromJson({{"id", "x"}}, "", c.order, c.spoiler, c.supported);
            // Reached only when fromJson accepted the bad flag. An exception of another type is
            // not caught here, and GoogleTest reports it as a failure.
            ADD_FAILURE() << "no error";
        } catch (const JsonTypeError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Character.fromJson: ") + c.named);
        }
    }
    // Only the type of the order is checked and not its range, so a negative number is accepted.
    EXPECT_NO_THROW(Character::fromJson({{"id", "x"}}, "", -4, true, false));
}

TEST(WeaponFromJson, RejectsASpoilerThatIsNoBool) {
    for (const json& spoiler : {json(nullptr), json("true"), json(1)}) {
        SCOPED_TRACE(spoiler.dump());
        EXPECT_THROW(Weapon::fromJson({{"id", "15502"}}, "", spoiler), JsonTypeError);
    }
    const Weapon weapon = Weapon::fromJson({{"id", "15502"}, {"type", "bow"}}, "", true);
    EXPECT_TRUE(weapon.spoiler);
    EXPECT_FALSE(weapon.loaded);
}

TEST(ImagePrefix, GoesBeforeEveryNonEmptyImagePathOnly) {
    // The record holds the three states an image path can have, at the top level and inside lists:
    // filled, empty and, for the second constellation, absent.
    const json record = {
        {"id", "10000037"},
        {"imageurl", "images/ganyu.png"},
        {"imagelargeurl", ""},
        {"talentdata", json::array({{{"imageurl", "images/t1.png"}}, {{"imageurl", ""}}})},
        {"constellation", json::array({{{"imageurl", "images/c1.png"}}, {{"name", "x"}}})},
    };
    const Character prefixed = Character::fromJson(record, "https://cdn/", 0, false, true);
    EXPECT_EQ(prefixed.entity.imageurl.get(), "https://cdn/images/ganyu.png");
    // An empty path has to stay empty. With the prefix put in front it would become a non-empty
    // path that names no image.
    EXPECT_EQ(prefixed.entity.imagelargeurl.get(), "");
    EXPECT_EQ(prefixed.entity.talentdata.get()[0].imageurl.get(), "https://cdn/images/t1.png");
    EXPECT_EQ(prefixed.entity.talentdata.get()[1].imageurl.get(), "");
    EXPECT_EQ(prefixed.entity.constellation.get()[0].imageurl.get(), "https://cdn/images/c1.png");
    // An absent path stays absent and is not turned into an empty one; has() tells the two apart.
    EXPECT_FALSE(prefixed.entity.constellation.get()[1].imageurl.has());

    const Character plain = Character::fromJson(record, "", 0, false, true);
    EXPECT_EQ(plain.entity.imageurl.get(), "images/ganyu.png");
    EXPECT_EQ(plain.entity.talentdata.get()[0].imageurl.get(), "images/t1.png");

    // The weapon wrapper follows the same rule, checked here for a filled path, an empty path and
    // an empty prefix.
    EXPECT_EQ(Weapon::fromJson({{"imageurl", "images/amos.png"}}, "https://cdn/", false)
                  .entity.imageurl.get(),
              "https://cdn/images/amos.png");
    EXPECT_EQ(Weapon::fromJson({{"imageurl", ""}}, "https://cdn/", false).entity.imageurl.get(),
              "");
    EXPECT_EQ(Weapon::fromJson({{"imageurl", "a.png"}}, "", false).entity.imageurl.get(), "a.png");
}

TEST(DefaultWeapon, TableLookupWithEmptyTextForOtherIds) {
    // The size is fixed on purpose: whoever adds a row to the table has to raise both counts here.
    EXPECT_EQ(kDefaultWeaponMapping.size(), 29u);
    // A set drops repeats, so an id listed twice would leave the table at 29 rows but the set at
    // 28.
    std::set<std::string_view> characters;
    for (const DefaultWeaponRow& row : kDefaultWeaponMapping) characters.insert(row.characterId);
    EXPECT_EQ(characters.size(), 29u) << "a character listed twice";

    // Several characters may share one weapon, so only the character ids have to be unique.
    // "1000003" is the beginning of real ids such as 10000037 and must find nothing, which rules
    // out prefix matching.
    const std::pair<const char*, const char*> cases[] = {
        {"10000037", "15502"},
        {"10000002", "11509"},
        {"10000042", "11509"},
        {"10000046", "13501"},
        {"10000030", "13501"},
        {"10000057", "12510"},
        {"10000034", "12510"},
        {"10000084", "15512"},
        {"10000031", "15501"},
        {"diy", ""},
        {"", ""},
        {"1000003", ""},
    };
    for (const auto& [character, weapon] : cases) {
        EXPECT_EQ(Character::getDefaultWeapon(character), weapon) << character;
    }
}

TEST(Themes, ElementThemesAreLightSchemesOfTheElementSwatch) {
    // The main colour and the three shades that differ from element to element. The other theme
    // colours are the same for all and are written out in the loop.
    struct Case {
        ElementType element;
        std::uint32_t primary, shade50, shade100, shade700;
    };
    const Case cases[] = {
        {ElementType::ice, 0xFF03A9F4, 0xFFE1F5FE, 0xFFB3E5FC, 0xFF0288D1},
        {ElementType::fire, 0xFFF44336, 0xFFFFEBEE, 0xFFFFCDD2, 0xFFD32F2F},
        {ElementType::grass, 0xFF8BC34A, 0xFFF1F8E9, 0xFFDCEDC8, 0xFF689F38},
        {ElementType::physical, 0xFF9E9E9E, 0xFFFAFAFA, 0xFFF5F5F5, 0xFF616161},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.element));
        // The swatch supplies four roles: its main colour becomes primary, shade 100 secondary,
        // shade 700 onError and shade 50 onBackground.
        const ColorTheme theme = Character::getThemeByElement(c.element);
        EXPECT_EQ(theme.brightness, Brightness::light);
        EXPECT_EQ(theme.primary, c.primary);
        EXPECT_EQ(theme.onPrimary, 0xFFFFFFFFu);
        EXPECT_EQ(theme.secondary, c.shade100);
        EXPECT_EQ(theme.onSecondary, 0xFF000000u);
        EXPECT_EQ(theme.error, 0xFFFFEB3Bu);
        EXPECT_EQ(theme.onError, c.shade700);
        EXPECT_EQ(theme.background, 0xFFFFFFFFu);
        EXPECT_EQ(theme.onBackground, c.shade50);
        EXPECT_EQ(theme.surface, 0xFFFFFFFFu);
        EXPECT_EQ(theme.onSurface, 0xFF000000u);
        // The colours are written with alpha in the top byte, so this tint is fully transparent
        // while the others are opaque.
        EXPECT_EQ(theme.dialogSurfaceTint, 0x00000000u);
        EXPECT_TRUE(theme.material3);
        EXPECT_FALSE(theme.isDefault);
    }
    // The custom element has no colours of its own and shares the grey theme of physical.
    EXPECT_EQ(Character::getThemeByElement(ElementType::diy),
              Character::getThemeByElement(ElementType::physical));
    // Every element's swatch has the shades a theme needs.
    for (ElementType element : allElementTypes()) {
        EXPECT_NO_THROW(Character::getThemeByElement(element)) << toString(element);
    }
    // A swatch without shade 700 cannot make a theme.
    ColorSwatch partial = material::red;
    // The swatch is a copy, so the shared red stays whole. Zero stands for a shade that is not
    // there, and the theme must be refused instead of being built with an invisible colour.
    partial.shades[8] = 0;
    EXPECT_THROW(themeFromSwatch(partial), std::out_of_range);
}

TEST(Themes, CollectionFallsBackToThePlainLightTheme) {
    ThemeCollection themes;
    themes.set(0, Character::getThemeByElement(ElementType::ice));
    // Setting the same key again replaces the first theme, so the fire theme is the one read back.
    themes.set(0, Character::getThemeByElement(ElementType::fire));
    EXPECT_EQ(themes.get(0), Character::getThemeByElement(ElementType::fire));
    // The key 998 was never set. get answers with the plain theme, which isDefault tells apart
    // from the element themes.
    EXPECT_TRUE(themes.get(998).isDefault);
    EXPECT_EQ(themes.get(998), plainLightTheme());
    EXPECT_EQ(themes.get(998).primary, 0xFF6750A4u);
    // Checked after the three reads above: asking for a missing key must not add an entry for it.
    EXPECT_FALSE(themes.contains(998));
}

TEST(CustomCharacter, IsALoadedSupportedGreyCharacterWithoutRows) {
    // The record is made in code and not read from a catalog, so the values checked below are the
    // only definition the custom character has.
    const Character diy = Character::getEmptyDiyCharacter();
    const CharacterEntity& record = diy.entity;
    EXPECT_EQ(record.id.get(), "diy");
    EXPECT_EQ(diy.getName("en"), "Custom Character");
    EXPECT_EQ(diy.getName("zh"), "自定义角色");
    EXPECT_EQ(diy.getName("ja"), "カスタム");
    EXPECT_EQ(record.imageurl.get(), "images/diy.png");
    EXPECT_EQ(record.imagelargeurl.get(), "images/diysplash.png");
    EXPECT_EQ(record.element.get(), "diy");
    EXPECT_EQ(record.weapon.get(), "diy");
    EXPECT_EQ(record.rarity.get(), 5);
    EXPECT_EQ(record.birthday.get(), (std::vector<std::int64_t>{1, 1}));
    EXPECT_EQ(record.release.get(), 0);
    EXPECT_TRUE(record.leveldata.get().empty());
    EXPECT_TRUE(record.talentdata.get().empty());
    EXPECT_TRUE(record.constellation.get().empty());
    EXPECT_TRUE(diy.loaded);
    EXPECT_TRUE(diy.supported);
    EXPECT_FALSE(diy.spoiler);
    EXPECT_EQ(diy.elementType, ElementType::diy);
    EXPECT_EQ(diy.weaponType, WeaponType::diy);
    // The same number is used as the unset key in the theme collection test above.
    EXPECT_EQ(diy.order, 998);
    EXPECT_EQ(diy.theme.primary, 0xFF9E9E9Eu);
    // This value does not come from the default-weapon table, where looking up "diy" gives empty
    // text.
    EXPECT_EQ(diy.defaultWeaponId, "sword");
    // With no level rows every level reads the empty row, which gives 0 attack but still 100 for
    // charge efficiency because of the character getter's floor.
    EXPECT_EQ(diy.getBaseAtk(90), 0);
    EXPECT_DOUBLE_EQ(diy.getChargeEfficiency(90), 100.0);
    // Its record is complete enough to be written.
    EXPECT_NO_THROW(record.toJson());
}

TEST(CustomWeapon, EachTypeGivesAFreshLoadedWeaponWithNoStatsOrNames) {
    // Every weapon type that can be carried has its own icon but the same id, "diy", so the type
    // and not the id tells two custom weapons apart.
    const std::pair<WeaponType, const char*> cases[] = {
        {WeaponType::sword, "images/weapon/Icon_Sword.png"},
        {WeaponType::catalyst, "images/weapon/Icon_Catalyst.png"},
        {WeaponType::claymore, "images/weapon/Icon_Claymore.png"},
        {WeaponType::bow, "images/weapon/Icon_Bow.png"},
        {WeaponType::pole, "images/weapon/Icon_Polearm.png"},
    };
    for (const auto& [type, icon] : cases) {
        SCOPED_TRACE(toString(type));
        const WeaponPtr weapon = WeaponManager::getDiyWeapon(type);
        // Each call must return a separate object, otherwise a change to one custom weapon would
        // show in every other of the same type.
        EXPECT_NE(weapon, WeaponManager::getDiyWeapon(type));
        EXPECT_EQ(weapon->entity.id.get(), "diy");
        // The type is stored as the key text from info(type), the form in which records name it,
        // so it is compared with that key and not with a literal.
        EXPECT_EQ(weapon->entity.type.get(), info(type).key);
        EXPECT_EQ(weapon->entity.imageurl.get(), icon);
        EXPECT_EQ(weapon->entity.rarity.get(), 0);
        EXPECT_TRUE(weapon->entity.leveldata.get().empty());
        // The refinement is absent and not merely empty, unlike the level rows, which are present
        // with no entries. Code reading it has to ask has() first.
        EXPECT_FALSE(weapon->entity.refinement.has());
        EXPECT_TRUE(weapon->loaded);
        EXPECT_FALSE(weapon->spoiler);
        for (const char* code : {"en", "zh", "ja"}) EXPECT_EQ(weapon->getName(code), "");
        EXPECT_EQ(weapon->getAtk(90), 0);
        EXPECT_DOUBLE_EQ(weapon->getCritical(90), 0.0);
        // Stays at 0, where the custom character reads 100: the floor belongs to characters and is
        // not applied to weapons.
        EXPECT_DOUBLE_EQ(weapon->getChargeEfficiency(90), 0.0);
    }
}

}  // namespace
