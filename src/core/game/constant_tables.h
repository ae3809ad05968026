// The constant tables built into the program: enemy types with their resistances, the facts of
// each supported character, and the image of each artifact set. They need no loading, so they can
// be read at any time, also before the catalogs are ready. Every table iterates in its listed
// order; every lookup by a key from outside (a pasted build record, a showcase reply) is total.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

// The eight element keys an enemy has a resistance for, in the order of EnemyType::resistances.
inline constexpr std::array<std::string_view, 8> kResistanceKeys{
    "physical", "pyro", "hydro", "dendro", "electro", "anemo", "cryo", "geo"};

// One enemy type: its key, English name (also its translation key) and resistances in percent.
struct EnemyType {
    // A resistance value that marks immunity; the damage formula treats anything above 799 so.
    static constexpr int kImmune = 999;

    int key = 0;
    std::string_view name;
    std::array<int, kResistanceKeys.size()> resistances{};  // in kResistanceKeys order

    // The resistance at `index` in kResistanceKeys order; throws std::out_of_range past the end.
    int resistance(std::size_t index) const;
    // The resistance under an element key such as "pyro", or nothing for any other text.
    std::optional<int> resistance(std::string_view elementKey) const;
};

// All 150 enemy types, keys 1 to 150 ascending without gaps.
std::span<const EnemyType> enemyTable();
// The enemy type under `key`, or null when no enemy type has that key.
const EnemyType* findEnemy(int key);

// Fixed facts about one supported character (or the custom character "diy"). Members carry the
// field names the rest of the program knows them by.
struct CharacterInfo {
    std::string_view id;           // avatar id such as "10000037", or "diy"
    std::string_view iconimage;    // portrait asset path
    std::string_view splashimage;  // large picture asset path
    std::string_view element;      // element key: "cryo", "pyro", ..., or "diy"
    std::string_view wtype;        // weapon type key: "sword", "catalyst", ..., or "diy"
    int color = 0;                 // 0 to 29, unique per entry
    std::string_view en;           // English name
    int energy = 0;                // elemental burst energy cost
    std::uint32_t tcolor = 0;      // card colour, ARGB, decided by the element
    bool spoiler = false;
    int constype = 0;  // which talents constellations 3 and 5 raise: 1, 2 or 3

    // One field by its name, e.g. "wtype", "energy", "constype"; nothing for an unknown name.
    // Texts come as string_view, "tcolor" as std::uint32_t, "spoiler" as bool, the rest as int.
    using Value = std::variant<std::string_view, int, std::uint32_t, bool>;
    std::optional<Value> field(std::string_view name) const;
};

// The names of CharacterInfo's fields in record order, as CharacterInfo::field accepts them.
inline constexpr std::array<std::string_view, 10> kCharacterInfoFields{
    "iconimage", "splashimage", "element", "wtype",   "color",
    "en",        "energy",      "tcolor",  "spoiler", "constype"};

// The card colour that goes with an element key, or nothing for a text that is no such key.
std::optional<std::uint32_t> characterCardColor(std::string_view element);

// The 29 supported characters and then "diy", in table order.
std::span<const CharacterInfo> characterInfo();
// The entry under character id `id`, or null when the table has none.
const CharacterInfo* findCharacterInfo(std::string_view id);

// The image of one artifact set; the empty set name stands for a set the program does not know.
struct ArtifactSetImage {
    std::string_view setName;
    std::string_view image;  // asset path
};

// The 29 artifact sets and then the empty set name, in table order.
std::span<const ArtifactSetImage> artifactSetImages();
// The image asset path of set `setName` ("" included), or nothing when the set has no image.
std::optional<std::string_view> findArtifactSetImage(std::string_view setName);
