// The game's closed enumerations: order, fixed data, text forms and the lookups from text.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/game/artifact.h"
#include "core/game/element_type.h"
#include "core/game/weapon_type.h"
#include "core/state/buff.h"

namespace {

// Comparing one joined string shows a missing, extra, renamed or moved value at a glance in the
// failure message. The order is that of enumValues, and a space is put before each name but the
// first.
template <typename E>
std::string joinedNames() {
    std::string text;
    for (E value : enumValues<E>) {
        if (!text.empty()) text += ' ';
        text += name(value);
    }
    return text;
}

}  // namespace

// Positions are part of the contract (build records, picker order), so a reordered enum is a bug.
TEST(Vocabulary, ValueListsAreInDeclarationOrder) {
    EXPECT_EQ(joinedNames<ElementType>(), "wind rock ice fire water electric grass physical diy");
    EXPECT_EQ(joinedNames<WeaponType>(), "sword catalyst claymore bow pole diy");
    EXPECT_EQ(joinedNames<ArtifactType>(), "flower plume sands goblet circlet");
    EXPECT_EQ(joinedNames<BuffSource>(),
              "weapon artifact selfTalent selfConstellation otherCharacter custom");
    EXPECT_EQ(joinedNames<BuffDisplay>(), "none staticFilterChip");

    ASSERT_EQ(allArtifactAttrs().size(), 19u);
    EXPECT_EQ(allArtifactAttrs()[0], ArtifactAttr::atkPercent);
    // Index 9 is the last attribute that can be a sub stat and index 10 the first that is
    // main-only, a border the attribute table test below relies on.
    EXPECT_EQ(allArtifactAttrs()[9], ArtifactAttr::def);
    EXPECT_EQ(allArtifactAttrs()[10], ArtifactAttr::physicalDmg);
    EXPECT_EQ(allArtifactAttrs()[18], ArtifactAttr::healingBonus);

    ASSERT_EQ(allArtifactSets().size(), 29u);
    EXPECT_EQ(name(allArtifactSets()[0]), "blizzard");
    EXPECT_EQ(name(allArtifactSets()[21]), "glideddream");
    EXPECT_EQ(name(allArtifactSets()[28]), "golden");
}

TEST(Vocabulary, TextFormIsTypeDotName) {
    EXPECT_EQ(toString(ArtifactAttr::cdPercent), "ArtifactAttr.cdPercent");
    EXPECT_EQ(toString(ArtifactType::flower), "ArtifactType.flower");
    EXPECT_EQ(toString(ElementType::ice), "ElementType.ice");
    EXPECT_EQ(toString(WeaponType::pole), "WeaponType.pole");
    EXPECT_EQ(toString(ArtifactSet::reminiscenceofshime), "ArtifactSet.reminiscenceofshime");
    EXPECT_EQ(toString(BuffSource::selfConstellation), "BuffSource.selfConstellation");
    EXPECT_EQ(toString(BuffDisplay::staticFilterChip), "BuffDisplay.staticFilterChip");
    std::ostringstream out;
    out << ElementType::grass << ' ' << ArtifactSet::glow;
    EXPECT_EQ(out.str(), "ElementType.grass ArtifactSet.glow");
}

TEST(Vocabulary, ValueCastFromOutsideTheEnumerationIsRejectedNotRead) {
    // The list has 19 attributes at 0 to 18, so 19 is the first value outside, and -1 covers the
    // other end. Both must throw and not index a table.
    EXPECT_THROW(info(static_cast<ArtifactAttr>(19)), std::out_of_range);
    EXPECT_THROW(name(static_cast<ElementType>(-1)), std::out_of_range);
}

// The lookup goes by the enumerator's own name, so wind matches while anemo does not. Case and a
// trailing space count, and text that matches nothing, the empty one included, gives diy and no
// error.
TEST(ElementTypeLookup, MatchesNamesNotKeysAndFallsBackToDiy) {
    struct Case {
        const char* text;
        ElementType expected;
    };
    const Case cases[] = {
        {"wind", ElementType::wind},         {"grass", ElementType::grass},
        {"physical", ElementType::physical}, {"diy", ElementType::diy},
        {"anemo", ElementType::diy},         {"Wind", ElementType::diy},
        {"wind ", ElementType::diy},         {"", ElementType::diy},
    };
    for (const Case& c : cases) EXPECT_EQ(elementTypeFromName(c.text), c.expected) << c.text;
}

// Both lookups expect the same result in each row because a weapon type's key equals its name,
// which the table test further down checks for each type.
TEST(WeaponTypeLookup, NameAndKeyFallBackToDiy) {
    struct Case {
        const char* text;
        WeaponType byName;
        WeaponType byKey;
    };
    const Case cases[] = {
        {"sword", WeaponType::sword, WeaponType::sword},
        {"pole", WeaponType::pole, WeaponType::pole},
        {"bow", WeaponType::bow, WeaponType::bow},
        {"polearm", WeaponType::diy, WeaponType::diy},
        {"diy", WeaponType::diy, WeaponType::diy},
        {"anemo", WeaponType::diy, WeaponType::diy},
        {"15502", WeaponType::diy, WeaponType::diy},
        {"", WeaponType::diy, WeaponType::diy},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weaponTypeFromName(c.text), c.byName) << c.text;
        EXPECT_EQ(weaponTypeFromKey(c.text), c.byKey) << c.text;
    }
}

// Unlike the element and weapon lookups this one has no fallback value: unknown text throws, and
// the exception carries the text and the type name.
TEST(ArtifactAttrLookup, FromNameIsExactAndFailsLoudly) {
    EXPECT_EQ(artifactAttrFromName("hp"), ArtifactAttr::hp);
    EXPECT_EQ(artifactAttrFromName("cdPercent"), ArtifactAttr::cdPercent);
    EXPECT_EQ(artifactAttrFromName("healingBonus"), ArtifactAttr::healingBonus);
    for (const char* text : {"HP", "cdpercent", "", "CDpercent"}) {
        try {
            artifactAttrFromName(text);
            ADD_FAILURE() << "no attribute is named " << text;
        } catch (const UnknownNameError& e) {
            EXPECT_EQ(e.text(), text);
            EXPECT_EQ(e.typeName(), "ArtifactAttr");
            // The message must quote the text, so even the empty one is visible as two quotation
            // marks.
            EXPECT_NE(std::string(e.what()).find('"' + std::string(text) + '"'), std::string::npos)
                << e.what();
        }
    }
}

// An unknown tag is reported as an empty optional, so the caller has to handle its absence. The
// whole tag must match: FIGHT_PROP_HEAL is the start of FIGHT_PROP_HEAL_ADD and still gives
// nothing.
TEST(ArtifactAttrLookup, ShowcaseTagsMatchExactlyAndUnknownOnesGiveNothing) {
    struct Case {
        const char* tag;
        std::optional<ArtifactAttr> expected;
    };
    const Case cases[] = {
        // Tags that are prefixes of others must not swallow the longer ones.
        {"FIGHT_PROP_HP", ArtifactAttr::hp},
        {"FIGHT_PROP_HP_PERCENT", ArtifactAttr::hpPercent},
        {"FIGHT_PROP_ATTACK", ArtifactAttr::atk},
        {"FIGHT_PROP_ATTACK_PERCENT", ArtifactAttr::atkPercent},
        {"FIGHT_PROP_DEFENSE", ArtifactAttr::def},
        {"FIGHT_PROP_DEFENSE_PERCENT", ArtifactAttr::defPercent},
        {"FIGHT_PROP_CRITICAL", ArtifactAttr::crPercent},
        {"FIGHT_PROP_CRITICAL_HURT", ArtifactAttr::cdPercent},
        {"FIGHT_PROP_ELEMENT_MASTERY", ArtifactAttr::em},
        {"FIGHT_PROP_CHARGE_EFFICIENCY", ArtifactAttr::erPercent},
        {"FIGHT_PROP_ELEC_ADD_HURT", ArtifactAttr::electroDmg},
        {"FIGHT_PROP_GRASS_ADD_HURT", ArtifactAttr::dendroDmg},
        {"FIGHT_PROP_ROCK_ADD_HURT", ArtifactAttr::geoDmg},
        {"FIGHT_PROP_PHYSICAL_ADD_HURT", ArtifactAttr::physicalDmg},
        {"FIGHT_PROP_HEAL_ADD", ArtifactAttr::healingBonus},
        // Unknown, empty and differently cased tags are no stat at all, never a guessed one.
        {"", std::nullopt},
        {"fight_prop_hp", std::nullopt},
        {"FIGHT_PROP_HP ", std::nullopt},
        {"FIGHT_PROP_HEAL", std::nullopt},
        {"FIGHT_PROP_SHIELD_COST_MINUS_RATIO", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(findArtifactAttrByAmbrTag(c.tag), c.expected) << c.tag;
}

// The equip names share nothing with the piece names, so the pairs are spelled out: EQUIP_BRACER
// is the flower and EQUIP_DRESS the circlet. An equip type that is no artifact, such as
// EQUIP_WEAPON, gives nothing.
TEST(ArtifactTypeLookup, ShowcaseEquipTypes) {
    struct Case {
        const char* text;
        std::optional<ArtifactType> expected;
    };
    const Case cases[] = {
        {"EQUIP_BRACER", ArtifactType::flower}, {"EQUIP_NECKLACE", ArtifactType::plume},
        {"EQUIP_SHOES", ArtifactType::sands},   {"EQUIP_RING", ArtifactType::goblet},
        {"EQUIP_DRESS", ArtifactType::circlet}, {"", std::nullopt},
        {"equip_bracer", std::nullopt},         {"EQUIP_WEAPON", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(artifactTypeFromAmbrType(c.text), c.expected) << c.text;
}

TEST(NameLookups, SetsBuffSourcesAndDisplays) {
    EXPECT_EQ(artifactSetFromName("glideddream"), ArtifactSet::glideddream);
    EXPECT_EQ(artifactSetFromName("golden"), ArtifactSet::golden);
    // The set's name in code is glideddream, although its label reads Gilded Dreams, so the form
    // closer to the label finds nothing. Renaming the enumerator would change which text the
    // lookup accepts.
    EXPECT_EQ(artifactSetFromName("gildeddream"), std::nullopt);
    EXPECT_EQ(artifactSetFromName("Blizzard"), std::nullopt);
    EXPECT_EQ(artifactSetFromName(""), std::nullopt);

    EXPECT_EQ(buffSourceFromName("selfConstellation"), BuffSource::selfConstellation);
    EXPECT_EQ(buffSourceFromName("weapon"), BuffSource::weapon);
    // Buff sources fall back to custom and displays to none, whereas an unknown set gives no
    // value. Part of a name is not enough: constellation is not taken for selfConstellation.
    EXPECT_EQ(buffSourceFromName("constellation"), BuffSource::custom);
    EXPECT_EQ(buffSourceFromName(""), BuffSource::custom);

    EXPECT_EQ(buffDisplayFromName("staticFilterChip"), BuffDisplay::staticFilterChip);
    EXPECT_EQ(buffDisplayFromName("chip"), BuffDisplay::none);
}

TEST(ElementTypeTable, KeysIconsAndSwatches) {
    EXPECT_EQ(info(ElementType::ice).key, "cryo");
    EXPECT_EQ(info(ElementType::electric).key, "electro");
    EXPECT_EQ(info(ElementType::grass).icon, "images/Element_Dendro.png");
    EXPECT_EQ(info(ElementType::physical).icon, "");
    EXPECT_EQ(info(ElementType::diy).icon, "");

    // Colours are 0xAARRGGBB, with the opacity in the top byte. Brackets take a shade key such as
    // 50 or 700, not a position.
    const ColorSwatch& grass = info(ElementType::grass).swatch;
    EXPECT_EQ(grass.primary, 0xFF8BC34Au);
    EXPECT_EQ(grass[50], 0xFFF1F8E9u);
    EXPECT_EQ(grass[100], 0xFFDCEDC8u);
    EXPECT_EQ(grass[700], 0xFF689F38u);
    EXPECT_EQ(info(ElementType::rock).swatch[700], 0xFF5D4037u);
    EXPECT_EQ(info(ElementType::fire).swatch[900], 0xFFB71C1Cu);

    // Only grey has the in-between shades.
    EXPECT_EQ(info(ElementType::physical).swatch.shade(350), 0xFFD6D6D6u);
    EXPECT_EQ(info(ElementType::diy).swatch.shade(850), 0xFF303030u);
    EXPECT_EQ(grass.shade(350), std::nullopt);
    // Brackets insist on the shade and throw when it is missing; shade answers an absent key with
    // an empty optional, whether it is an in-between shade or one beyond the scale.
    EXPECT_THROW(grass[850], std::out_of_range);
    EXPECT_EQ(grass.shade(1000), std::nullopt);

    for (ElementType element : allElementTypes()) {
        const ColorSwatch& swatch = info(element).swatch;
        EXPECT_EQ(swatch.primary, swatch[500]) << element;
        // Shades run from light to dark, so a swapped or mistyped shade shows up here.
        int previous = 3 * 255 + 1;
        for (int key : ColorSwatch::kShadeKeys) {
            const std::optional<std::uint32_t> colour = swatch.shade(key);
            // Swatches without the in-between shades skip them, and the next comparison then runs
            // against the last shade present.
            if (!colour) continue;
            EXPECT_EQ(*colour >> 24, 0xFFu) << element << " shade " << key << " is opaque";
            const int brightness = static_cast<int>(((*colour >> 16) & 0xFF) +
                                                    ((*colour >> 8) & 0xFF) + (*colour & 0xFF));
            // The sum of red, green and blue must fall with each shade. The start value 766 is one
            // above white's 765; for grass, shade 50 sums to 241 + 248 + 233 = 722 and shade 100
            // to 220 + 237 + 200 = 657.
            EXPECT_LT(brightness, previous) << element << " shade " << key;
            previous = brightness;
        }
    }
}

TEST(WeaponTypeTable, IconsAndKeys) {
    EXPECT_EQ(info(WeaponType::pole).icon, "images/weapon/Icon_Polearm.png");
    EXPECT_EQ(info(WeaponType::diy).icon, "");
    for (WeaponType type : allWeaponTypes()) EXPECT_EQ(info(type).key, name(type));
}

TEST(ArtifactTypeTable, PieceNumbersAndMainOptions) {
    // A static_assert fails the build, not the test run, if the table can no longer be evaluated
    // at compile time.
    static_assert(info(ArtifactType::goblet).pieceNo == 4, "the tables are usable at compile time");
    const auto& goblet = info(ArtifactType::goblet);
    ASSERT_GE(goblet.mainOptions.size(), 5u);
    EXPECT_EQ(goblet.mainOptions[5 - 1], ArtifactAttr::physicalDmg);  // 1-based position 5

    std::vector<std::size_t> sizes;
    for (ArtifactType type : allArtifactTypes()) {
        // The piece number is the enum position plus one, flower 1 to circlet 5, so reordering the
        // enum breaks it.
        EXPECT_EQ(info(type).pieceNo, static_cast<int>(type) + 1);
        sizes.push_back(info(type).mainOptions.size());
    }
    // Flower and plume have a single main option; the other sizes follow the enum order, 5 for
    // sands, 12 for goblet and 7 for circlet.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 5, 12, 7}));
    EXPECT_EQ(info(ArtifactType::flower).mainOptions[0], ArtifactAttr::hp);
    EXPECT_EQ(info(ArtifactType::circlet).mainOptions.back(), ArtifactAttr::healingBonus);
    EXPECT_EQ(info(ArtifactType::sands).icon, "images/Icon_Sands_of_Eon.png");
    EXPECT_EQ(info(ArtifactType::circlet).label, "Circlet");
}

TEST(ArtifactAttrTable, SubStatAndMainOnlyFieldsAgree) {
    EXPECT_EQ(info(ArtifactAttr::crPercent).buildKey, "CRpercent");
    EXPECT_EQ(info(ArtifactAttr::em).buildKey, "EM");
    EXPECT_FALSE(info(ArtifactAttr::em).isPercent);
    EXPECT_DOUBLE_EQ(info(ArtifactAttr::hp).maxSub, 1794.0);
    EXPECT_DOUBLE_EQ(info(ArtifactAttr::defPercent).maxSub, 43.8);
    EXPECT_EQ(info(ArtifactAttr::hpPercent).label, "HP");
    EXPECT_EQ(info(ArtifactAttr::hp).label, "HP");
    EXPECT_EQ(info(ArtifactAttr::geoDmg).label, "Geo Damage");

    for (ArtifactAttr attr : allArtifactAttrs()) {
        const auto& row = info(attr);
        // The first ten attributes, 0 to 9, can be sub stats; the rest are main-only. The checks
        // below tie the fields together: a main-only row has no build key, a maxSub of -1.0 in
        // place of a real maximum, and a percent value.
        const bool subStat = static_cast<int>(attr) < 10;
        EXPECT_EQ(row.mainOnly, !subStat) << attr;
        EXPECT_EQ(row.buildKey.empty(), row.mainOnly) << attr;
        EXPECT_EQ(row.maxSub == -1.0, row.mainOnly) << attr;
        EXPECT_TRUE(row.isPercent || !row.mainOnly) << attr;
    }
}

TEST(ArtifactAttrTable, EveryAttributeButDefIsAMainOptionSomewhere) {
    for (ArtifactAttr attr : allArtifactAttrs()) {
        bool offered = false;
        for (ArtifactType type : allArtifactTypes()) {
            const auto& options = info(type).mainOptions;
            offered = offered || std::ranges::find(options, attr) != options.end();
        }
        // def must be offered by no piece and each other attribute by at least one, so the
        // comparison fails in both directions.
        EXPECT_EQ(offered, attr != ArtifactAttr::def) << attr;
    }
}

TEST(ArtifactSetTable, LabelsKeepTheirApostrophes) {
    // These two labels use the typographic apostrophe U+2019 and the next two the plain ASCII one.
    // They are different bytes, so text compared with a label must use the same character.
    EXPECT_EQ(info(ArtifactSet::nymph).label, "Nymph\u2019s Dream");
    EXPECT_EQ(info(ArtifactSet::glow).label, "Vourukasha\u2019s Glow");
    EXPECT_EQ(info(ArtifactSet::troupe).label, "Troupe's Dawnlight");
    EXPECT_EQ(info(ArtifactSet::gladiator).label, "Gladiator's Finale");
    EXPECT_EQ(info(ArtifactSet::glideddream).label, "Gilded Dreams");
    EXPECT_EQ(info(ArtifactSet::oceanhued).label, "Ocean-Hued Clam");
}

TEST(BuffDisplayTable, RequiredParams) {
    EXPECT_TRUE(info(BuffDisplay::none).requiredParams.empty());
    // requiredParams holds the names of the parameters a display needs: none needs nothing, while
    // the chip needs message.
    ASSERT_EQ(info(BuffDisplay::staticFilterChip).requiredParams.size(), 1u);
    EXPECT_EQ(info(BuffDisplay::staticFilterChip).requiredParams[0], "message");
}
