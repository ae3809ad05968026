/*
 * Holds the fixed game data for enemies, characters and artifact set images as compile-time
 * tables, with the lookups that read them. Enemy rows are written compactly and go through
 * expandEnemies, which calls expandResistances for each row; character rows go through row(),
 * which validates the keys and fills in the card colour. The throws in these helpers are build
 * errors for table data, because a constexpr initialiser that reaches one is rejected. The lookups
 * at the end hand out spans, pointers and views into this read-only static storage, so callers
 * never free them. A lookup by key or name reports a miss with nullptr or nullopt; the lookup by
 * index throws instead.
 */
#include "core/game/constant_tables.h"

#include <array>
#include <stdexcept>

#include "core/util/packed_id.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Enemy types. Each row's resistances are written in a short notation: an element that is not
// named has 10; "all N" first sets all eight to N, and the elements named after it differ from
// N. The notation is expanded at compile time, so a malformed row does not build.

struct EnemyRow {
    // Must equal the row's position plus one; expandEnemies rejects the table otherwise.
    int key;
    // Points at a string literal, so the view copied into the expanded table stays valid for the
    // whole run.
    std::string_view name;
    // Comma-separated terms of an element and a whole number, read by expandResistances. It needs
    // at least one term, which is why a row with nothing special still says "all 10".
    std::string_view resistances;
};

// Also the starting base, so in a row without "all" a named element may not be given 10.
constexpr int kUnnamedResistance = 10;
// The two limits catch typing slips in the rows. They sit exactly at the extremes in use: row 149
// has "all -140" and row 148 has "electro 290". A new row beyond them needs the limit widened.
constexpr int kLowestResistance = -140;
constexpr int kHighestResistance = 290;

// Narrows the view without copying. Only the space character is stripped, so a tab stays and makes
// the later element or number check fail. Text of nothing but spaces becomes empty.
constexpr std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Reads an optional minus sign followed by decimal digits, and nothing else: a plus sign, a
// decimal point or an inner space is refused. For "-40" the sign is set aside, the digits build 4
// and then 40, and the result is -40.
constexpr int parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Tested after the sign is removed, so a lone "-" is refused along with empty text.
    if (text.empty()) throw std::invalid_argument("resistance value is missing");
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw std::invalid_argument("resistance value is not an integer");
        // A number too large for int also stops the build, since signed overflow is not allowed in
        // a constant expression.
        value = value * 10 + (c - '0');
    }
    // The sign is applied last, so the loop only has to build up non-negative values.
    return negative ? -value : value;
}

// Position of the element key in kResistanceKeys, which is also its slot in every resistance
// array. An unknown key gives kResistanceKeys.size(), one past the last slot, so callers must
// compare against that before indexing. The match is exact, including case. It serves both the
// compile-time expansion and the lookup by element key at run time.
constexpr std::size_t resistanceIndex(std::string_view key) {
    for (std::size_t i = 0; i < kResistanceKeys.size(); ++i) {
        if (kResistanceKeys[i] == key) return i;
    }
    return kResistanceKeys.size();
}

// Expands one row's notation, e.g. "all 15, pyro -40, hydro 999", into eight values.
constexpr std::array<int, kResistanceKeys.size()> expandResistances(std::string_view notation) {
    std::array<int, kResistanceKeys.size()> values{};
    // Fills every slot first, so the loop only has to overwrite what the row mentions.
    values.fill(kUnnamedResistance);
    // The value that unnamed elements have at this point. It is kept apart from the array so that
    // a named element can be checked against it.
    int base = kUnnamedResistance;
    // Tracks which elements a term has already set. The values alone can't show this, because any
    // number in range is a legitimate resistance.
    std::array<bool, kResistanceKeys.size()> named{};
    bool firstTerm = true;
    for (;;) {
        // On the last term there is no comma and find gives npos; substr(0, npos) then takes all
        // that is left.
        const std::size_t comma = notation.find(',');
        const std::string_view term = trim(notation.substr(0, comma));
        const std::size_t space = term.find(' ');
        // Also catches an empty term, so an empty notation, a doubled comma or a trailing comma is
        // refused here.
        if (space == std::string_view::npos) {
            throw std::invalid_argument("resistance term needs an element and a value");
        }
        const std::string_view element = term.substr(0, space);
        // Everything after the first space is the number. Extra spaces before it are trimmed, but
        // "pyro 5 0" fails because parseInteger meets a space between the digits.
        const int value = parseInteger(trim(term.substr(space + 1)));
        // kImmune is a marker outside the ordinary range, so it has to be let through before the
        // limits are applied. The rows write it as 999.
        if (value != EnemyType::kImmune &&
            (value < kLowestResistance || value > kHighestResistance)) {
            throw std::invalid_argument("resistance value out of range");
        }
        if (element == "all") {
            // A later "all" would overwrite the elements already set, so it is accepted only as
            // the first term. This also rules out a second "all".
            if (!firstTerm) throw std::invalid_argument("\"all\" must come first");
            base = value;
            values.fill(value);
        } else {
            // "all" is not looked up here; it was handled above and has no slot of its own.
            const std::size_t index = resistanceIndex(element);
            if (index == kResistanceKeys.size()) throw std::invalid_argument("unknown element");
            if (named[index]) throw std::invalid_argument("element named twice");
            // Keeps the rows minimal: a term that changes nothing is most likely a mistake. "all
            // 35, pyro 35" is refused, and so is a plain "pyro 10". "all 10" passes, because only
            // named elements are compared with the base.
            if (value == base) throw std::invalid_argument("named element repeats the base");
            named[index] = true;
            values[index] = value;
        }
        // Cleared after either kind of term, so "pyro 50, all 10" is refused when "all" arrives
        // second.
        firstTerm = false;
        if (comma == std::string_view::npos) break;
        // Drops the finished term and its comma. For "all 15, pyro -40" the rest is " pyro -40",
        // whose leading space trim removes on the next round.
        notation.remove_prefix(comma + 1);
    }
    return values;
}

// Turns the written rows into the table used at run time. N is deduced from the array, so the
// table grows with the rows and no size has to be passed.
template <std::size_t N>
constexpr std::array<EnemyType, N> expandEnemies(const EnemyRow (&rows)[N]) {
    std::array<EnemyType, N> table{};
    for (std::size_t i = 0; i < N; ++i) {
        // Keys run 1..N so that a key finds its row by position.
        if (rows[i].key != static_cast<int>(i) + 1) {
            throw std::invalid_argument("enemy keys must ascend from 1 without gaps");
        }
        // The key and name are carried over unchanged; only the notation is replaced, by its
        // expanded values.
        table[i] = EnemyType{rows[i].key, rows[i].name, expandResistances(rows[i].resistances)};
    }
    return table;
}

// clang-format off
constexpr EnemyRow kEnemyRows[] = {
    {1, "Hilichurl", "all 10"},
    {2, "Ruin Guard", "physical 70"},
    {3, "Treasure Hoarder", "physical -20"},
    {4, "Andrius, Dominator of Wolves", "anemo 999, cryo 999"},
    {5, "Pyro Slime", "pyro 999"},
    {6, "Hydro Slime", "hydro 999"},
    {7, "Dendro Slime", "dendro 999"},
    {8, "Electro Slime", "electro 999"},
    {9, "Anemo Slime", "anemo 999"},
    {10, "Cryo Slime", "cryo 999"},
    {11, "Geo Slime", "geo 999"},
    {12, "Mitachurl", "physical 30"},
    {13, "Pyro Samachurl", "pyro 50"},
    {14, "Hydro Samachurl", "hydro 50"},
    {15, "Dendro Samachurl", "dendro 50"},
    {16, "Anemo Samachurl", "anemo 50"},
    {17, "Geo Samachurl", "geo 50"},
    {18, "Stonehide Lawachurl", "physical 50, geo 70"},
    {19, "Ruin Hunter", "physical 50"},
    {20, "Pyro Whopperflower", "all 35, pyro 75"},
    {21, "Cryo Whopperflower", "all 35, cryo 75"},
    {22, "Pyro Whopperflower(Stunned)", "pyro 50"},
    {23, "Cryo Whopperflower(Stunned)", "cryo 50"},
    {24, "Fatui Skirmisher", "physical -20"},
    {25, "Fatui Skirmisher(Shielded)", "all 110, physical 80"},
    {26, "Fatui Pyro Agent", "physical -20, pyro 50"},
    {27, "Fatui Electro Cicin Mage", "physical -20, electro 50"},
    {28, "Geovishap Hatchling", "physical 30, geo 50"},
    {29, "Abyss Mage", "all 10"},
    {30, "Electro Hypostasis", "electro 999"},
    {31, "Anemo Hypostasis", "anemo 999"},
    {32, "Geo Hypostasis", "geo 999"},
    {33, "Pyro Regisvine", "all 110, physical 130, pyro 170"},
    {34, "Cryo Regisvine", "all 110, physical 130, cryo 170"},
    {35, "Pyro Regisvine(Stunned)", "physical 30, pyro 70"},
    {36, "Cryo Regisvine(Stunned)", "physical 30, cryo 70"},
    {37, "Dvalin", "all 10"},
    {38, "Electro Whopperflower", "all 35, electro 75"},
    {39, "Electro Whopperflower(Stunned)", "electro 50"},
    {40, "Fatui Cryo Cicin Mage", "physical -20, cryo 50"},
    {41, "Abyss Heralds", "all 10"},
    {42, "Abyss Lectors", "all 10"},
    {43, "Eye of the Storm", "anemo 999"},
    {44, "Electro Cicin", "physical -50, electro 50"},
    {45, "Hydro Cicin", "physical -50, hydro 50"},
    {46, "Cryo Cicin", "physical -50, cryo 50"},
    {47, "Primo Geovishap", "physical 30, geo 50"},
    {48, "The Great Snowboar King", "physical 50, cryo 30"},
    {49, "Cryo Hypostasis", "cryo 999"},
    {50, "Hydro Hypostasis", "hydro 999"},
    {51, "Pyro Hypostasis", "pyro 999"},
    {52, "Rhodeia of Loch", "physical 15, hydro 999"},
    {53, "Maguu Kenki", "all 10"},
    {54, "Ruin Cruiser", "physical 30"},
    {55, "Ruin Destroyer", "physical 30"},
    {56, "Ruin Defender", "physical 50"},
    {57, "Ruin Scout", "physical 50"},
    {58, "Perpetual Mechanical Array", "physical 70"},
    {59, "Perpetual Mechanical Array(Stunned)", "all -40, physical 20"},
    {60, "Nobushi", "physical -20"},
    {61, "Kairagi", "physical -20"},
    {62, "Fatui Mirror Maiden", "physical -20, hydro 50"},
    {63, "Anemo Specter", "anemo 999"},
    {64, "Geo Specter", "geo 999"},
    {65, "Hydro Specter", "hydro 999"},
    {66, "Hydro Mimic Boar", "all 15, pyro -40, hydro 999"},
    {67, "Hydro Mimic Crane", "all 15, hydro 999, electro -40"},
    {68, "Hydro Mimic Crab", "all 15, hydro 999, cryo -40"},
    {69, "Hydro Mimic Ferret", "all 15, pyro -40, hydro 999"},
    {70, "Hydro Mimic Finch", "all 15, hydro 999, geo -40"},
    {71, "Hydro Mimic Frog", "all 15, hydro 999, geo -40"},
    {72, "Hydro Mimic Mallard", "all 15, hydro 999, cryo -40"},
    {73, "Hydro Mimic Raptor", "all 15, hydro 999, electro -40"},
    {74, "Ruin Grader", "physical 70"},
    {75, "Large Pyro Slime", "pyro 999"},
    {76, "Large Hydro Slime", "hydro 999"},
    {77, "Large Dendro Slime", "dendro 999"},
    {78, "Large Electro Slime", "electro 999"},
    {79, "Large Anemo Slime", "anemo 999"},
    {80, "Large Cryo Slime", "cryo 999"},
    {81, "Large Geo Slime", "geo 999"},
    {82, "Mutant Electro Slime", "electro 999"},
    {83, "Primordial Bathysmal Vishap", "physical 30, hydro 30"},
    {84, "Bolteater Bathysmal Vishap", "physical 30, electro 30"},
    {85, "Rimebiter Bathysmal Vishap", "physical 30, cryo 30"},
    {86, "Thunder Manifestation", "electro 999"},
    {87, "Golden Wolflord(Normal)", "all 25"},
    {88, "Golden Wolflord(Elemental Devourer)", "all 25, geo -20"},
    {89, "Rockfond Rifthound Whelp(Normal)", "all 20"},
    {90, "Rockfond Rifthound Whelp(Elemental Devourer)", "all 20, geo -10"},
    {91, "Rockfond Rifthound(Normal)", "all 25"},
    {92, "Rockfond Rifthound(Elemental Devourer)", "all 25, geo -40"},
    {93, "Thundercraven Rifthound Whelp(Normal)", "all 20"},
    {94, "Thundercraven Rifthound Whelp(Elemental Devourer)", "all 20, electro -10"},
    {95, "Thundercraven Rifthound(Normal)", "all 25"},
    {96, "Thundercraven Rifthound(Elemental Devourer)", "all 25, electro -40"},
    {97, "Childe Phase1(Normal)", "all 0, hydro 50"},
    {98, "Childe Phase1(Stunned)", "all -30, hydro 20"},
    {99, "Childe Phase2(Normal)", "all 0, electro 50"},
    {100, "Childe Phase2(Stunned)", "all -50, electro 0"},
    {101, "Childe Phase3", "all 0, hydro 70, electro 70"},
    {102, "La Signora Phase1", "cryo 50"},
    {103, "La Signora Phase2", "pyro 70"},
    {104, "Magatsu Mitake Narukami no Mikoto(Normal)", "all 10"},
    {105, "Magatsu Mitake Narukami no Mikoto(Baleful Shadowlord)", "all 210"},
    {106, "Magatsu Mitake Narukami no Mikoto(Stunned)", "all -50"},
    {107, "Azhdaha", "physical 40, geo 70"},
    {108, "Primordial Bathysmal Vishap Hatchling", "physical 30, hydro 20"},
    {109, "Bolteater Bathysmal Vishap Hatchling", "physical 30, electro 20"},
    {110, "Rimebiter Bathysmal Vishap Hatchling", "physical 30, cryo 20"},
    {111, "Shadowy Husk: Line Breaker", "physical 30, hydro 30"},
    {112, "Shadowy Husk: Defender", "physical 30, cryo 30"},
    {113, "Shadowy Husk: Standard Bearer", "physical 30, pyro 30"},
    {114, "Black Serpent Knight: Windcutter", "physical 30, anemo 50"},
    {115, "Electro Specter", "electro 999"},
    {116, "Dendro Specter", "dendro 999"},
    {117, "Pyro Specter", "pyro 999"},
    {118, "Cryo Specter", "cryo 999"},
    {119, "Grounded Hydroshroom", "hydro 30, dendro 30"},
    {120, "Grounded Geoshroom", "dendro 30, geo 30"},
    {121, "Jadeplume Terrorshroom", "all 25, dendro 80"},
    {122, "Jadeplume Terrorshroom(Stunned)", "all 0, dendro 55"},
    {123, "Floating Dendro Fungus", "dendro 25"},
    {124, "Floating Hydro Fungus", "hydro 20, dendro 20"},
    {125, "Winged Dendroshroom", "dendro 40"},
    {126, "Winged Cryoshroom", "dendro 30, cryo 30"},
    {127, "Whirling Electro Fungus", "dendro 20, electro 20"},
    {128, "Whirling Pyro Fungus", "pyro 20, dendro 20"},
    {129, "Whirling Cyro Fungus", "dendro 20, cryo 20"},
    {130, "Stretchy Anemo Fungus", "dendro 20, anemo 20"},
    {131, "Stretchy Electro Fungus", "dendro 20, electro 20"},
    {132, "Stretchy Pyro Fungus", "pyro 20, dendro 20"},
    {133, "Stretchy Geo Fungus", "dendro 20, geo 20"},
    {134, "Aeonblight Drake", "physical 70"},
    {135, "Aeonblight Drake(Beginning of Fight)", "all 110, physical 170"},
    {136, "Algorithm of Semi-Intransient Matrix of Overseer Network", "all 10"},
    {137, "Algorithm of Semi-Intransient Matrix of Overseer Network(Invisible)", "all 210"},
    {138, "Algorithm of Semi-Intransient Matrix of Overseer Network(Beginning of Fight)", "all 110"},
    {139, "Consecrated Red Vulture(Base)", "all 10"},
    {140, "Consecrated Red Vulture(Phagocytic Form)", "all 40, pyro 70"},
    {141, "Consecrated Scorpion(Base)", "all 10"},
    {142, "Consecrated Scorpion(Phagocytic Form)", "all 40, electro 70"},
    {143, "Consecrated Flying Serpent(Base)", "all 10"},
    {144, "Consecrated Flying Serpent(Phagocytic Form)", "all 40, anemo 70"},
    {145, "Dendro Hypostasis", "dendro 999"},
    {146, "Everlasting Lord of Arcane Wisdom(Phase 1)", "electro 50"},
    {147, "Everlasting Lord of Arcane Wisdom(Phase 2 Base)", "all 30, electro 90"},
    {148, "Everlasting Lord of Arcane Wisdom(Phase 2 Shielded)", "all 230, electro 290"},
    {149, "Everlasting Lord of Arcane Wisdom(Phase 2 Paralyzed)", "all -140, electro -80"},
    {150, "Setekh Wenut", "all 25, anemo 60"},
};
// clang-format on

constexpr std::array kEnemies = expandEnemies(kEnemyRows);
// Since the keys are already forced to run from 1 without gaps, this also fixes the last key at
// 150. Appending an enemy means raising the number here. Inserting one in the middle means
// renumbering the rows after it, and a key held elsewhere would then find a different enemy.
static_assert(kEnemies.size() == 150);

// ---------------------------------------------------------------------------------------------
// Characters. The card colour follows the element and "spoiler" is false in every entry, so the
// rows hold only what varies.

struct ElementColor {
    // Matched exactly by cardColorOf, so a character row must spell its element the same way.
    std::string_view element;
    // Alpha in the top byte, then red, green and blue; the entries all have alpha 0xFF, fully
    // opaque.
    std::uint32_t argb;
};

// The element keys a character may have. Besides the seven elements it includes "diy", used by the
// custom character. "physical" has no entry, so it is no valid character element although enemies
// have a resistance to it.
constexpr ElementColor kCardColors[] = {
    {"cryo", 0xFF2196F3},  {"pyro", 0xFFF44336},  {"electro", 0xFF9C27B0}, {"geo", 0xFF795548},
    {"anemo", 0xFF4CAF50}, {"hydro", 0xFF3F51B5}, {"dendro", 0xFF8BC34A},  {"diy", 0xFF9E9E9E},
};

// Shared by row() at compile time and characterCardColor at run time, so the colour stored in an
// entry and the one looked up by element agree.
constexpr std::optional<std::uint32_t> cardColorOf(std::string_view element) {
    for (const ElementColor& entry : kCardColors) {
        if (entry.element == element) return entry.argb;
    }
    return std::nullopt;
}

// The accepted weapon type keys. A character row with another key does not build, so a new weapon
// type has to be added here first.
constexpr bool isWeaponTypeKey(std::string_view wtype) {
    for (std::string_view key : {"sword", "catalyst", "claymore", "bow", "pole", "diy"}) {
        if (key == wtype) return true;
    }
    return false;
}

// One entry from the columns in the order they are listed below.
constexpr CharacterInfo row(std::string_view id, std::string_view en, std::string_view element,
                            std::string_view wtype, int energy, int constype, int color,
                            std::string_view iconimage, std::string_view splashimage) {
    // The colour lookup doubles as the check of the element key, so the dereference in the return
    // below always has a value.
    const std::optional<std::uint32_t> tcolor = cardColorOf(element);
    if (!tcolor) throw std::invalid_argument("unknown element key");
    if (!isWeaponTypeKey(wtype)) throw std::invalid_argument("unknown weapon type key");
    if (constype < 1 || constype > 3) throw std::invalid_argument("constype must be 1, 2 or 3");
    // The initialiser is positional and its order differs from the parameters: the images move up
    // behind the id, and the name follows the colour number. Most of these are string views, so
    // two swapped ones would still compile. The `false` is "spoiler".
    return CharacterInfo{id, iconimage, splashimage, element, wtype,   color,
                         en, energy,    *tcolor,     false,   constype};
}

// row(id, en, element, wtype, energy, constype, color, iconimage, splashimage)
constexpr CharacterInfo kCharacters[] = {
    row("10000037", "Ganyu", "cryo", "bow", 40, 2, 0, "images/ganyu.png",
        "images/2021010519290354247.png"),
    row("10000049", "Yoimiya", "pyro", "bow", 60, 1, 1, "images/yoimiya.png",
        "images/yoimiyalarge.png"),
    row("10000002", "Kamisato Ayaka", "cryo", "sword", 80, 2, 2, "images/ayaka.png",
        "images/ayakalarge.png"),
    row("10000052", "Raiden Shogun", "electro", "pole", 90, 2, 3, "images/raiden.png",
        "images/Character_Raiden_Shogun_Portrait.png"),
    row("10000051", "Eula", "cryo", "claymore", 80, 2, 5, "images/eula.png",
        "images/2021051011361876265.png"),
    row("10000046", "Hu Tao", "pyro", "pole", 60, 1, 4, "images/hutao.png",
        "images/2021022415001674243.png"),
    row("10000057", "Arataki Itto", "geo", "claymore", 70, 1, 6, "images/itto.png",
        "images/Arataki-Itto-Splash-Art.png"),
    row("10000026", "Xiao", "anemo", "pole", 70, 1, 7, "images/xiao.png",
        "images/2021012215472837805.png"),
    row("10000030", "Zhongli", "geo", "pole", 40, 1, 8, "images/zhongli.png",
        "images/2020112310525611957.png"),
    row("10000058", "Yae Miko", "electro", "catalyst", 90, 1, 9, "images/yaemiko.png",
        "images/yaemiko_splash.png"),
    row("10000066", "Kamisato Ayato", "hydro", "sword", 80, 1, 10, "images/ayato.png",
        "images/ayato_gacha_splash.png"),
    row("10000025", "Xingqiu", "hydro", "sword", 80, 2, 11, "images/xingqiu.png",
        "images/xingqiu_splash.png"),
    row("10000023", "Xiangling", "pyro", "pole", 80, 2, 12, "images/xiangling.png",
        "images/xiangling_splash.png"),
    row("10000060", "Yelan", "hydro", "bow", 70, 2, 13, "images/yelan.png",
        "images/yelan_splash.png"),
    row("10000033", "Tartaglia", "hydro", "bow", 70, 1, 14, "images/tartaglia.png",
        "images/tartaglia_gacha_splash.png"),
    row("10000054", "Sangonomiya Kokomi", "hydro", "catalyst", 70, 2, 15, "images/kokomi.png",
        "images/kokomi_gacha_splash.png"),
    row("10000069", "Tighnari", "dendro", "bow", 40, 2, 16, "images/tighnari.png",
        "images/tighnari_gacha_splash.png"),
    row("10000070", "Nilou", "hydro", "sword", 70, 2, 18, "images/nilou.png",
        "images/nilou_splash.png"),
    row("10000071", "Cyno", "electro", "pole", 80, 2, 19, "images/cyno.png",
        "images/cyno_splash.png"),
    row("10000073", "Nahida", "dendro", "catalyst", 50, 1, 20, "images/nahida.png",
        "images/nahida_gacha_splash.png"),
    row("10000042", "Keqing", "electro", "sword", 40, 2, 21, "images/keqing_042_icon.png",
        "images/keqing.png"),
    row("10000031", "Fischl", "electro", "bow", 60, 1, 22, "images/fischl_031_icon.png",
        "images/fischl.png"),
    row("10000075", "The Wanderer", "anemo", "catalyst", 60, 2, 23, "images/wanderer_075_icon.png",
        "images/wanderer_075_gacha_splash.png"),
    row("10000078", "Alhaitham", "dendro", "sword", 70, 1, 24, "images/alhaitham.png",
        "images/alhatham_078_gacha_splash.png"),
    row("10000079", "Dehya", "pyro", "claymore", 70, 2, 25, "images/dehya.png",
        "images/dehya_079_gacha_splash.png"),
    row("10000082", "Baizhu", "dendro", "catalyst", 80, 2, 26, "images/baizhu.png",
        "images/baizhuer_082_gacha_splash.png"),
    row("10000003", "Jean", "anemo", "sword", 80, 2, 27, "images/jean.png",
        "images/jeansplash.png"),
    row("10000034", "Noelle", "geo", "claymore", 60, 1, 28, "images/noelle.png",
        "images/noellesplash.png"),
    row("10000084", "Lyney", "pyro", "bow", 60, 3, 29, "images/UI_AvatarIcon_Liney.png",
        "images/UI_Gacha_AvatarImg_Liney.png"),
    row("diy", "Custom Character", "diy", "diy", 0, 2, 17, "images/diy.png",
        "images/diysplash.png"),
};

// Compares each entry with those after it, which covers every pair once. findCharacterInfo returns
// the first match, so a repeated id would leave the later entry unreachable. The colour numbers
// need only differ, not ascend: Eula has 5 and stands before Hu Tao with 4.
constexpr bool charactersAreDistinct() {
    const std::size_t n = std::size(kCharacters);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (kCharacters[i].id == kCharacters[j].id) return false;
            if (kCharacters[i].color == kCharacters[j].color) return false;
        }
    }
    return true;
}
// A deliberate count: adding or removing a character has to be confirmed here.
static_assert(std::size(kCharacters) == 30);
static_assert(charactersAreDistinct(), "ids and colour numbers must be unique");

// ---------------------------------------------------------------------------------------------
// Artifact set images. The empty set name is what a showcase import stores for a set it does
// not recognise; it shows the custom image.

// clang-format off
constexpr ArtifactSetImage kSetImages[] = {
    {"blizzard", "images/Item_Snowswept_Memory.png"},
    {"troupe", "images/Item_Troupes_Dawnlight.png"},
    {"royal", "images/Item_Royal_Flora.png"},
    {"gladiator", "images/Item_Gladiator_Nostalgia.png"},
    {"maiden", "images/Item_Maiden's_Distant_Love.png"},
    {"thunderbird", "images/Item_Thunderbird's_Mercy.png"},
    {"thundersoother", "images/Item_Thundersoother's_Heart.png"},
    {"reminiscenceofshime", "images/Item_Reminiscence_of_Shime.png"},
    {"witch", "images/Item_Witch's_Flower_of_Blaze.png"},
    {"tsuba", "images/Item_Magnificent_Tsuba.png"},
    {"pale", "images/Item_Stainless_Bloom.png"},
    {"husk", "images/Item_Bloom_Times.png"},
    {"blood", "images/Item_Bloodstained_Flower_of_Iron.png"},
    {"viridescent", "images/Item_In_Remembrance_of_Viridescent_Fields.png"},
    {"archaic", "images/Item_Flower_of_Creviced_Cliff.png"},
    {"tenacity", "images/Item_Flower_of_Accolades.png"},
    {"bolide", "images/Item_Summer_Night_Bloom.png"},
    {"echo", "images/Item_Echoes_of_an_Offering.png"},
    {"vermillion", "images/Item_Vermillion_Hereafter.png"},
    {"heartofdepth", "images/Item_Gilded_Corsage.png"},
    {"oceanhued", "images/Item_Sea-Dyed_Blossom.png"},
    {"glideddream", "images/Item_Gilded_Dreams.png"},
    {"deepwood", "images/Item_Deepwood_Memories.png"},
    {"desert", "images/UI_RelicIcon_15027_4.png"},
    {"flower", "images/UI_RelicIcon_15028_4.png"},
    {"nymph", "images/UI_RelicIcon_15029_4.png"},
    {"glow", "images/UI_RelicIcon_15030_4.png"},
    {"marechaussee", "images/UI_RelicIcon_15031_4.png"},
    {"golden", "images/UI_RelicIcon_15032_4.png"},
    {"", "images/diy.png"},
};
// clang-format on

constexpr bool setNamesAreDistinct() {
    // Same pairwise comparison as for the characters. findArtifactSetImage stops at the first
    // match, so the image of a repeated name further down would never be shown.
    const std::size_t n = std::size(kSetImages);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (kSetImages[i].setName == kSetImages[j].setName) return false;
        }
    }
    return true;
}
// Counts the custom image's row too, so the table has 29 named sets and that one.
static_assert(std::size(kSetImages) == 30);
static_assert(setNamesAreDistinct());

}  // namespace

// The index follows the order of kResistanceKeys. at() checks the bounds, so an index past the
// last element throws std::out_of_range rather than reading beyond the array.
int EnemyType::resistance(std::size_t index) const {
    return resistances.at(index);
}

// For key 66, "all 15, pyro -40, hydro 999", "pyro" gives -40, "cryo" gives 15 and "hydro" gives
// 999. The immunity marker is returned as it is, so callers must test for kImmune before using the
// number in a formula.
std::optional<int> EnemyType::resistance(std::string_view elementKey) const {
    const std::size_t index = resistanceIndex(elementKey);
    // The array has one slot per key, so its size equals the not-found result of resistanceIndex.
    if (index == resistances.size()) return std::nullopt;
    return resistances[index];
}

// Rows come in ascending key order, with key k at position k - 1.
std::span<const EnemyType> enemyTable() {
    return kEnemies;
}

// Goes straight to the row by position, without a search. Key 150 reads position 149, "Setekh
// Wenut".
const EnemyType* findEnemy(int key) {
    // Refuses zero, negative and too large keys before the subtraction and the cast to an unsigned
    // index, where 0 would otherwise become a huge number.
    if (key < 1 || key > static_cast<int>(kEnemies.size())) return nullptr;
    return &kEnemies[static_cast<std::size_t>(key - 1)];
}

// Compares the name with each supported one in turn and wraps the matching member with its own
// type, so callers must expect text, numbers or a bool depending on the name. Names are
// case-sensitive. `id` has no branch here, so asking for it gives nullopt just as an unknown name
// does.
std::optional<CharacterInfo::Value> CharacterInfo::field(std::string_view name) const {
    if (name == "iconimage") return Value{iconimage};
    if (name == "splashimage") return Value{splashimage};
    if (name == "element") return Value{element};
    if (name == "wtype") return Value{wtype};
    if (name == "color") return Value{color};
    if (name == "en") return Value{en};
    if (name == "energy") return Value{energy};
    if (name == "tcolor") return Value{tcolor};
    if (name == "spoiler") return Value{spoiler};
    if (name == "constype") return Value{constype};
    return std::nullopt;
}

// Gives code outside this file access to the same colour table. "pyro" gives 0xFFF44336, and an
// unknown element gives nullopt with no default colour, so the caller has to choose one.
std::optional<std::uint32_t> characterCardColor(std::string_view element) {
    return cardColorOf(element);
}

// Entries come in the order they are listed, which follows neither the id nor the colour number.
std::span<const CharacterInfo> characterInfo() {
    return kCharacters;
}

// Finds the entry by a linear search over prepared keys. The pointer refers to the static table,
// so it can be kept; an unknown id gives nullptr.
const CharacterInfo* findCharacterInfo(std::string_view id) {
    // Terms of the calculation pass ask on every pass, so the ids are compared packed.
    static constexpr auto kKeys = [] {
        std::array<util::PackedId, std::size(kCharacters)> keys{};
        // Slot i holds the packed id of character i. The search relies on this shared position to
        // get from a matching key back to its entry.
        for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = util::PackedId(kCharacters[i].id);
        return keys;
    }();
    // The given id is packed once, before the loop, so each step compares just two packed values.
    const util::PackedId key(id);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i] == key) return &kCharacters[i];
    }
    return nullptr;
}

// Includes the row of the custom image, so code that lists the sets from this span will meet that
// one as well.
std::span<const ArtifactSetImage> artifactSetImages() {
    return kSetImages;
}

// The name must match a row exactly. Any name that has no row gives nullopt; the custom image is
// not substituted for it, so the fallback is up to the caller. The returned path is a view of a
// string literal and stays valid.
std::optional<std::string_view> findArtifactSetImage(std::string_view setName) {
    for (const ArtifactSetImage& entry : kSetImages) {
        if (entry.setName == setName) return entry.image;
    }
    return std::nullopt;
}
