// Artifacts: the attributes a piece can carry, the five piece types, the sets, one piece of the
// build with its sub-stats, and the main-stat table.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/util/enum_table.h"

// The first ten are the sub-stat attributes; the rest can only be a main attribute.
enum class ArtifactAttr {
    atkPercent,
    hpPercent,
    defPercent,
    crPercent,
    cdPercent,
    em,
    erPercent,
    hp,
    atk,
    def,
    physicalDmg,
    pyroDmg,
    hydroDmg,
    cryoDmg,
    electroDmg,
    anemoDmg,
    geoDmg,
    dendroDmg,
    healingBonus,
};

struct ArtifactAttrInfo {
    ArtifactAttr value;
    std::string_view name;
    std::string_view label;  // display text and translation key; several attributes share one
    bool isPercent;          // shown with "%" and stepped by 0.1 in the editor
    double maxSub;           // the editor's increment stops at this sub-stat value; -1 if main-only
    bool mainOnly;           // never a sub-stat
    std::string_view buildKey;  // k of the build-record keys "stat" + N + k; "" if main-only
};

inline constexpr std::array<ArtifactAttrInfo, 19> kArtifactAttrInfos{{
    {ArtifactAttr::atkPercent, "atkPercent", "ATK", true, 34.8, false, "atkpercent"},
    {ArtifactAttr::hpPercent, "hpPercent", "HP", true, 34.8, false, "hppercent"},
    {ArtifactAttr::defPercent, "defPercent", "DEF", true, 43.8, false, "defpercent"},
    {ArtifactAttr::crPercent, "crPercent", "Critical Rate", true, 23.4, false, "CRpercent"},
    {ArtifactAttr::cdPercent, "cdPercent", "Critical Damage", true, 46.8, false, "CDpercent"},
    {ArtifactAttr::em, "em", "Elemental Mastery", false, 138.0, false, "EM"},
    {ArtifactAttr::erPercent, "erPercent", "Energy Recharge", true, 39.0, false, "ERpercent"},
    {ArtifactAttr::hp, "hp", "HP", false, 1794.0, false, "hp"},
    {ArtifactAttr::atk, "atk", "ATK", false, 114.0, false, "atk"},
    {ArtifactAttr::def, "def", "DEF", false, 138.0, false, "def"},
    {ArtifactAttr::physicalDmg, "physicalDmg", "Physical Damage", true, -1.0, true, ""},
    {ArtifactAttr::pyroDmg, "pyroDmg", "Pyro Damage", true, -1.0, true, ""},
    {ArtifactAttr::hydroDmg, "hydroDmg", "Hydro Damage", true, -1.0, true, ""},
    {ArtifactAttr::cryoDmg, "cryoDmg", "Cryo Damage", true, -1.0, true, ""},
    {ArtifactAttr::electroDmg, "electroDmg", "Electro Damage", true, -1.0, true, ""},
    {ArtifactAttr::anemoDmg, "anemoDmg", "Anemo Damage", true, -1.0, true, ""},
    {ArtifactAttr::geoDmg, "geoDmg", "Geo Damage", true, -1.0, true, ""},
    {ArtifactAttr::dendroDmg, "dendroDmg", "Dendro Damage", true, -1.0, true, ""},
    {ArtifactAttr::healingBonus, "healingBonus", "Healing Bonus", true, -1.0, true, ""},
}};

template <>
struct EnumTable<ArtifactAttr> {
    static constexpr std::string_view typeName = "ArtifactAttr";
    static constexpr const auto& rows = kArtifactAttrInfos;
};
static_assert(enum_table::inDeclarationOrder(kArtifactAttrInfos));

// Every attribute in declaration order.
constexpr const auto& allArtifactAttrs() {
    return enumValues<ArtifactAttr>;
}

// The attribute named exactly `text` ("hp", not "HP"); throws UnknownNameError when none is.
ArtifactAttr artifactAttrFromName(std::string_view text);

// The attribute of a property tag of the player-showcase service ("FIGHT_PROP_HP_PERCENT"),
// compared exactly; nothing for a tag it does not know, the empty one included.
std::optional<ArtifactAttr> findArtifactAttrByAmbrTag(std::string_view tag);

enum class ArtifactType { flower, plume, sands, goblet, circlet };

namespace artifact_detail {
using enum ArtifactAttr;
inline constexpr std::array kFlowerMains{hp};
inline constexpr std::array kPlumeMains{atk};
inline constexpr std::array kSandsMains{hpPercent, atkPercent, defPercent, em, erPercent};
inline constexpr std::array kGobletMains{hpPercent,   atkPercent, defPercent, em,
                                         physicalDmg, pyroDmg,    hydroDmg,   cryoDmg,
                                         electroDmg,  anemoDmg,   geoDmg,     dendroDmg};
inline constexpr std::array kCircletMains{hpPercent, atkPercent, defPercent,  em,
                                          crPercent, cdPercent,  healingBonus};
}  // namespace artifact_detail

struct ArtifactTypeInfo {
    ArtifactType value;
    std::string_view name;
    int pieceNo;             // the N of the build-record keys "artifact" + N + "mainstatcat" ...
    std::string_view label;  // display text and translation key
    std::string_view icon;   // asset path
    // Allowed main attributes in display order; a build record may give a 1-based position in it.
    std::span<const ArtifactAttr> mainOptions;
};

inline constexpr std::array<ArtifactTypeInfo, 5> kArtifactTypeInfos{{
    {ArtifactType::flower, "flower", 1, "Flower", "images/Icon_Flower_of_Life.png",
     artifact_detail::kFlowerMains},
    {ArtifactType::plume, "plume", 2, "Plume", "images/Icon_Plume_of_Death.png",
     artifact_detail::kPlumeMains},
    {ArtifactType::sands, "sands", 3, "Sands", "images/Icon_Sands_of_Eon.png",
     artifact_detail::kSandsMains},
    {ArtifactType::goblet, "goblet", 4, "Goblet", "images/Icon_Goblet_of_Eonothem.png",
     artifact_detail::kGobletMains},
    {ArtifactType::circlet, "circlet", 5, "Circlet", "images/Icon_Circlet_of_Logos.png",
     artifact_detail::kCircletMains},
}};

template <>
struct EnumTable<ArtifactType> {
    static constexpr std::string_view typeName = "ArtifactType";
    static constexpr const auto& rows = kArtifactTypeInfos;
};
static_assert(enum_table::inDeclarationOrder(kArtifactTypeInfos));

// The five pieces in declaration order (flower first).
constexpr const auto& allArtifactTypes() {
    return enumValues<ArtifactType>;
}

// The piece of an equipment-type tag of the player-showcase service ("EQUIP_BRACER" is the
// flower); nothing for any other text, and the import then skips that entry.
std::optional<ArtifactType> artifactTypeFromAmbrType(std::string_view text);

enum class ArtifactSet {
    blizzard,
    troupe,
    royal,
    gladiator,
    maiden,
    thunderbird,
    thundersoother,
    reminiscenceofshime,
    tsuba,
    witch,
    echo,
    vermillion,
    pale,
    husk,
    blood,
    viridescent,
    archaic,
    tenacity,
    bolide,
    heartofdepth,
    oceanhued,
    glideddream,
    deepwood,
    desert,
    flower,
    nymph,
    glow,
    marechaussee,
    golden,
};

struct ArtifactSetInfo {
    ArtifactSet value;
    std::string_view name;   // the set key of the set slots and the build record
    std::string_view label;  // display name
};

// The label of nymph and glow has a typographic apostrophe (U+2019), troupe and gladiator a plain
// one; glideddream is spelt so as a key although the set is "Gilded Dreams".
inline constexpr std::array<ArtifactSetInfo, 29> kArtifactSetInfos{{
    {ArtifactSet::blizzard, "blizzard", "Blizzard Strayer"},
    {ArtifactSet::troupe, "troupe", "Troupe's Dawnlight"},
    {ArtifactSet::royal, "royal", "Noblesse Oblige"},
    {ArtifactSet::gladiator, "gladiator", "Gladiator's Finale"},
    {ArtifactSet::maiden, "maiden", "Maiden Beloved"},
    {ArtifactSet::thunderbird, "thunderbird", "Thundering Fury"},
    {ArtifactSet::thundersoother, "thundersoother", "Thundersoother"},
    {ArtifactSet::reminiscenceofshime, "reminiscenceofshime", "Reminiscence of Shime"},
    {ArtifactSet::tsuba, "tsuba", "Emblem of Severed Fate"},
    {ArtifactSet::witch, "witch", "Crimson Witch of Flames"},
    {ArtifactSet::echo, "echo", "Echoes of an Offering"},
    {ArtifactSet::vermillion, "vermillion", "Vermillion Hereafter"},
    {ArtifactSet::pale, "pale", "Pale Flame"},
    {ArtifactSet::husk, "husk", "Husk of Opulent Dreams"},
    {ArtifactSet::blood, "blood", "Bloodstained Chivalry"},
    {ArtifactSet::viridescent, "viridescent", "Viridescent Venerer"},
    {ArtifactSet::archaic, "archaic", "Archaic Petra"},
    {ArtifactSet::tenacity, "tenacity", "Tenacity of the Millelith"},
    {ArtifactSet::bolide, "bolide", "Retracing Bolide"},
    {ArtifactSet::heartofdepth, "heartofdepth", "Heart of Depth"},
    {ArtifactSet::oceanhued, "oceanhued", "Ocean-Hued Clam"},
    {ArtifactSet::glideddream, "glideddream", "Gilded Dreams"},
    {ArtifactSet::deepwood, "deepwood", "Deepwood Memories"},
    {ArtifactSet::desert, "desert", "Desert Pavilion Chronicle"},
    {ArtifactSet::flower, "flower", "Flower of Paradise Lost"},
    {ArtifactSet::nymph, "nymph", "Nymph\u2019s Dream"},
    {ArtifactSet::glow, "glow", "Vourukasha\u2019s Glow"},
    {ArtifactSet::marechaussee, "marechaussee", "Marechaussee Hunter"},
    {ArtifactSet::golden, "golden", "Golden Troupe"},
}};

template <>
struct EnumTable<ArtifactSet> {
    static constexpr std::string_view typeName = "ArtifactSet";
    static constexpr const auto& rows = kArtifactSetInfos;
};
static_assert(enum_table::inDeclarationOrder(kArtifactSetInfos));

// Every set in the order the set pickers list them.
constexpr const auto& allArtifactSets() {
    return enumValues<ArtifactSet>;
}

// The set whose key is exactly `text`; nothing when none is (the empty slot "" included).
std::optional<ArtifactSet> artifactSetFromName(std::string_view text);

// The star ratings and levels the main-stat table knows; the artifact editor offers exactly these.
inline constexpr std::array<int, 2> kMainStatStars{4, 5};
inline constexpr std::array<int, 6> kMainStatLevels{1, 4, 8, 12, 16, 20};

// The main-stat value of `attr` at a star rating and level (percent attributes in percent, the
// others flat); nothing for def, which is never a main attribute, and for a star rating or level
// outside kMainStatStars / kMainStatLevels.
std::optional<double> mainStatValue(ArtifactAttr attr, int star, int level);

// A map from ArtifactAttr to T with one slot per attribute. It keeps "no entry" apart from any
// stored value, since the build record writes "false" for an absent switch and the state reset
// leaves explicit entries behind.
template <typename T>
class ArtifactAttrMap {
  public:
    // Whether the attribute has an entry.
    bool contains(ArtifactAttr attr) const { return slots_.at(index(attr)).has_value(); }
    // The entry of the attribute, or nothing.
    std::optional<T> find(ArtifactAttr attr) const { return slots_.at(index(attr)); }
    // Creates or replaces the entry of the attribute.
    void set(ArtifactAttr attr, T value) { slots_.at(index(attr)) = value; }
    // Number of attributes with an entry.
    std::size_t size() const {
        std::size_t count = 0;
        for (const std::optional<T>& slot : slots_) count += slot.has_value() ? 1 : 0;
        return count;
    }
    bool operator==(const ArtifactAttrMap&) const = default;

  private:
    static std::size_t index(ArtifactAttr attr) { return static_cast<std::size_t>(attr); }
    std::array<std::optional<T>, enumCount<ArtifactAttr>()> slots_{};
};

// One artifact piece of the build: star rating, level, main attribute and sub-stats.
// Star, level and main attribute are plain fields; the build state writes them and notifies.
class ArtifactAttribute {
  public:
    // A 5-star level-20 piece with the given main attribute and no sub-stats.
    explicit ArtifactAttribute(ArtifactAttr mainAttr) : mainAttr(mainAttr) {}

    int star = 5;
    int level = 20;
    ArtifactAttr mainAttr;
    ArtifactAttrMap<bool> attrOn;       // sub-stat switches; no entry counts as off
    ArtifactAttrMap<double> attrValue;  // sub-stat values; no entry counts as 0; kept while off

    // The main-stat value when `attr` is this piece's main attribute, else 0. A star rating or
    // level outside the table (only a pasted build record can bring one) also gives 0, so the
    // calculation goes on without that main stat instead of failing on every pass.
    double getMainAttrValue(ArtifactAttr attr) const;
    // Whether the sub-stat is switched on; false when it has no entry.
    bool isAttrOn(ArtifactAttr attr) const;
    // The stored sub-stat value while it is switched on and has a value, else 0.
    double getAttrValue(ArtifactAttr attr) const;
    // Changes the switch when `on` >= 0 (1 means on, anything else off) and the value when
    // `value` >= 0; a negative `on`, a negative value or NaN leaves that half as it was.
    void setSecondary(ArtifactAttr attr, int on, double value);
    // How many attributes that are not main-only are switched on.
    int attrOnCount() const;
};
