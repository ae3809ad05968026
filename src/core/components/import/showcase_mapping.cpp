/*
 * Turns the JSON reply of a showcase service into character cards and, for a chosen entry, into
 * changes to the program's build. parseReply yields the tree, listCharacters lists its entries as
 * cards, and mapEntry reads one entry into a BuildChanges without touching the build. applyChanges
 * then writes that to GlobalState and Variables, recalculates and notifies; importEntry joins the
 * two steps. Unreadable data ends in a ShowcaseFormatError naming the member, while values the
 * program does not know or cannot hold become notes for the user. Reading walks the tree through
 * Node, which refers to the reply, so the reply has to outlive it.
 */
#include "core/components/import/showcase_mapping.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>

#include "core/formula/helper.h"
#include "core/game/constant_tables.h"
#include "core/logging.h"
#include "core/pass/buildcalc.h"
#include "core/record/build_record_reader.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/json_depth.h"
#include "core/weapons/weapon_manager.h"

namespace showcase {

namespace {

// An empty path stands for the reply as a whole. With the path "avatarInfoList[0].avatarId" and
// the problem "is missing" the text is: showcase reply member "avatarInfoList[0].avatarId" is
// missing.
std::string errorText(const std::string& path, const std::string& problem) {
    if (path.empty()) return "showcase reply " + problem;
    return "showcase reply member \"" + path + "\" " + problem;
}

// The root has an empty path, so its members get no leading dot: "" and "propMap" give "propMap",
// while "a" and "b" give "a.b".
std::string memberPath(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string indexPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

using row_values::LabelText;
using Words = std::vector<LabelText>;

// A part shown as it is: an id or a number.
Words asIs(std::string text) {
    return {LabelText{std::move(text), false}};
}

// A part translated by its key.
Words keyed(std::string key) {
    return {LabelText{std::move(key), true}};
}

// A piece as the artifact panel names it.
Words pieceName(ArtifactType type) {
    return keyed("a" + std::to_string(info(type).pieceNo));
}

// A value of the reply together with where it sits, so every failure names its member.
struct Node {
    // A reference into the reply, not a copy. Nodes can be copied and returned freely, but none
    // may be used once the reply is gone or changed.
    const Reply& value;
    std::string path;

    [[noreturn]] void fail(const std::string& problem) const {
        throw ShowcaseFormatError(path, problem);
    }

    // Returns the node itself so that a check can end a chain, as in
    // item.member("flat").requireObject().
    const Node& requireObject() const {
        if (!value.is_object()) fail("is not an object");
        return *this;
    }
    const Node& requireArray() const {
        if (!value.is_array()) fail("is not a list");
        return *this;
    }

    // Fails when the value is not an object instead of answering false, so a wrongly shaped reply
    // is not mistaken for one that lacks the member.
    bool has(std::string_view key) const {
        requireObject();
        return value.contains(key);
    }
    Node member(std::string_view key) const {
        requireObject();
        const auto found = value.find(key);
        if (found == value.end()) throw ShowcaseFormatError(memberPath(path, key), "is missing");
        return Node{*found, memberPath(path, key)};
    }
    // Covers absence alone. A member that is present with the value null is returned like any
    // other and fails at the first check of its type.
    std::optional<Node> optionalMember(std::string_view key) const {
        if (!has(key)) return std::nullopt;
        return member(key);
    }
    Node at(std::size_t index) const {
        requireArray();
        if (index >= value.size()) throw ShowcaseFormatError(indexPath(path, index), "is missing");
        return Node{value[index], indexPath(path, index)};
    }

    // The returned reference points into the reply, so it stays valid after this Node, often a
    // temporary, is gone.
    const std::string& text() const {
        if (!value.is_string()) fail("is not a text");
        return value.get_ref<const std::string&>();
    }
    // The unsigned case comes first because the JSON library keeps such numbers as 64-bit unsigned
    // values, and converting a large one straight to a signed type would change it:
    // 9223372036854775808 is refused here instead of turning negative. A number with a fraction
    // part, such as 3.0, is not an integer either.
    std::int64_t integer() const {
        if (value.is_number_unsigned()) {
            const auto unsignedValue = value.get<std::uint64_t>();
            if (unsignedValue >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                fail("is too large");
            }
            return static_cast<std::int64_t>(unsignedValue);
        }
        if (!value.is_number_integer()) fail("is not an integer");
        return value.get<std::int64_t>();
    }
    // Takes whole numbers as well as fractions, so a stat value of 12 reads the same as 12.0.
    double number() const {
        if (!value.is_number()) fail("is not a number");
        return value.get<double>();
    }
};

// Levels beyond this are no game data; the limit keeps the rounding below, the constellation
// bonus and the refinement free of overflow.
constexpr std::int64_t kLevelLimit = 1'000'000'000;

// An integer level (talent, refinement) within the limit.
std::int64_t levelInteger(const Node& node) {
    // The range check keeps later sums, such as the 3 levels of a constellation or the 1 of a
    // refinement, far from overflow.
    const std::int64_t value = node.integer();
    if (value < -kLevelLimit || value > kLevelLimit) node.fail("is out of range");
    return value;
}

// The smallest multiple of `step` that is not below `value` (|value| <= kLevelLimit).
std::int64_t roundUpToMultiple(std::int64_t value, std::int64_t step) {
    // Division cuts toward zero, so the quotient needs raising just when it falls short. For step
    // 10, 81 gives 8, and 80 is below 81, so the result is 90; 80 stays 80. For step 5, -7 gives
    // -1 and the result is -5, which is already not below it.
    std::int64_t quotient = value / step;
    if (quotient * step < value) ++quotient;
    return quotient * step;
}

// The fractional form for weapon levels: 81.2 with step 5 is 16.24, raised to 17, which gives 85.
// The value has to be range-checked before, because converting a number that does not fit the
// integer type is undefined.
std::int64_t roundUpToMultiple(double value, std::int64_t step) {
    return static_cast<std::int64_t>(std::ceil(value / static_cast<double>(step))) * step;
}

bool isTraveller(std::string_view avatarId) {
    return avatarId == "10000005" || avatarId == "10000007";
}

// The card of one entry, or nothing (with a note) when the catalog has no character to show.
std::optional<ShowcaseCharacter> cardOf(std::size_t position, std::string avatarId,
                                        std::vector<ImportNote>& notes) {
    // The card carries two ids: one for the picture and one for the character the build will use.
    // They differ for the traveller and for characters the program does not support.
    ShowcaseCharacter card;
    card.position = position;
    card.avatarId = std::move(avatarId);
    if (isTraveller(card.avatarId)) {
        // The showcase does not say which element the traveller resonates with; the card shows
        // the hydro entry and the custom character stands in for the traveller's talents.
        card.imageCharacterId = card.avatarId + "-hydro";
        // The lookup below checks the picture's entry, while the note names the plain id from the
        // reply.
        card.importId = "diy";
        if (!CharacterManager::findCharacter(card.imageCharacterId)) {
            notes.push_back({kNoteUnknownCharacter, {asIs(card.avatarId)}});
            return std::nullopt;
        }
        return card;
    }
    const CharacterPtr character = CharacterManager::findCharacter(card.avatarId);
    if (!character) {
        notes.push_back({kNoteUnknownCharacter, {asIs(card.avatarId)}});
        return std::nullopt;
    }
    card.imageCharacterId = card.avatarId;
    // An unsupported character keeps its own picture but is imported as the custom character
    // "diy".
    card.importId = character->supported ? card.avatarId : "diy";
    return card;
}

// The reply holds the id as a number and the catalog is searched by text, hence the conversion. A
// negative or non-integer id fails the whole reply, unlike an unknown one, which merely gets a
// note.
std::string avatarIdOf(const Node& entry) {
    const Node id = entry.member("avatarId");
    const std::int64_t value = id.integer();
    if (value < 0) id.fail("is negative");
    return std::to_string(value);
}

// The sub-stat a showcase tag names; main-only attributes and unknown tags are left out.
std::optional<ArtifactAttr> subStatAttr(std::string_view tag) {
    // The caller skips a sub-stat without a result and adds no note for it.
    const std::optional<ArtifactAttr> attr = findArtifactAttrByAmbrTag(tag);
    if (!attr || info(*attr).mainOnly) return std::nullopt;
    return attr;
}

// The game's artifact set ids (the third part of a piece's icon name) and the set each is.
struct SetIdRow {
    std::string_view id;
    ArtifactSet set;
};
// The array size has to match the number of rows. A spare row would have an empty id and so match
// an icon name whose third part is empty.
constexpr std::array<SetIdRow, 29> kSetIds{{
    {"14001", ArtifactSet::blizzard},       {"15003", ArtifactSet::troupe},
    {"15007", ArtifactSet::royal},          {"15001", ArtifactSet::gladiator},
    {"14004", ArtifactSet::maiden},         {"15005", ArtifactSet::thunderbird},
    {"14002", ArtifactSet::thundersoother}, {"15019", ArtifactSet::reminiscenceofshime},
    {"15006", ArtifactSet::witch},          {"15020", ArtifactSet::tsuba},
    {"15018", ArtifactSet::pale},           {"15021", ArtifactSet::husk},
    {"15008", ArtifactSet::blood},          {"15002", ArtifactSet::viridescent},
    {"15014", ArtifactSet::archaic},        {"15017", ArtifactSet::tenacity},
    {"15015", ArtifactSet::bolide},         {"15024", ArtifactSet::echo},
    {"15023", ArtifactSet::vermillion},     {"15016", ArtifactSet::heartofdepth},
    {"15022", ArtifactSet::oceanhued},      {"15026", ArtifactSet::glideddream},
    {"15025", ArtifactSet::deepwood},       {"15027", ArtifactSet::desert},
    {"15028", ArtifactSet::flower},         {"15029", ArtifactSet::nymph},
    {"15030", ArtifactSet::glow},           {"15031", ArtifactSet::marechaussee},
    {"15032", ArtifactSet::golden},
}};

// An id missing from the table gives an empty name, not an error; the piece still counts as worn
// and its stats are still imported.
std::string setNameOfId(std::string_view id) {
    for (const SetIdRow& row : kSetIds) {
        if (row.id == id) return std::string(info(row.set).name);
    }
    return "";
}

// The set name of a piece from its icon name ("UI_RelicIcon_15031_4": set id 15031).
std::string setNameOfIcon(const Node& icon) {
    std::string_view rest = icon.text();
    // Drops the first two parts: "UI_RelicIcon_15031_4" becomes "RelicIcon_15031_4" and then
    // "15031_4". An icon name with fewer than two separators is refused.
    for (int part = 0; part < 2; ++part) {
        const std::size_t separator = rest.find('_');
        if (separator == std::string_view::npos) icon.fail("has no set id as its third part");
        rest.remove_prefix(separator + 1);
    }
    // The id ends at the next separator, or at the end of the text when none follows.
    return setNameOfId(rest.substr(0, rest.find('_')));
}

using SetCounts = std::vector<std::pair<std::string, int>>;

// How often each name occurs, in order of first appearance; "" counts like any other name.
SetCounts countSetNames(const std::vector<std::string>& names) {
    // A list searched from the front is used because pairSets depends on the order of first
    // appearance, which a sorted map would lose.
    SetCounts counts;
    for (const std::string& name : names) {
        const auto found = std::find_if(counts.begin(), counts.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        if (found == counts.end()) {
            counts.emplace_back(name, 1);
        } else {
            ++found->second;
        }
    }
    return counts;
}

// A set worn four or more times fills both slots; otherwise the first two sets worn two or three
// times fill A and B.
std::pair<std::string, std::string> pairSets(const std::vector<std::string>& names) {
    // Optionals tell a slot that is still free from one taken by the empty name, which two pieces
    // of unknown sets can fill. Three pieces of one set followed by two of another give the first
    // as A and the second as B; four of one set give that set twice; single pieces fill nothing.
    std::optional<std::string> setA;
    std::optional<std::string> setB;
    for (const auto& [name, count] : countSetNames(names)) {
        if (count >= 4 && !setA) {
            return {name, name};
        }
        if (count >= 2) {
            if (!setA) {
                setA = name;
            } else if (!setB) {
                setB = name;
            }
        }
    }
    return {setA.value_or(""), setB.value_or("")};
}

// The character level arrives as text. The parser stops at the first character that is no part of
// a number, so comparing the stop with the end refuses "80a"; an empty text, a leading space and a
// number too large for 64 bits are refused too.
std::int64_t parseLevelText(const Node& node) {
    const std::string& text = node.text();
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) node.fail("is not an integer text");
    if (value < -kLevelLimit || value > kLevelLimit) node.fail("is out of range");
    return value;
}

double readWeaponLevel(const Node& node) {
    const double level = node.number();
    // Written as a negated range so that a value that is not a number, for which both comparisons
    // are false, is refused as well.
    if (!(level >= -kLevelLimit && level <= kLevelLimit)) node.fail("is out of range");
    return level;
}

// Talents are told apart by their position in the map, not by their keys. Every entry is read as a
// level, so a bad value fails the import even when it stands beyond the talents that are used.
TalentLevels readTalents(const Node& entry, std::string_view characterId) {
    const Node map = entry.member("skillLevelMap");
    map.requireObject();
    // The fourth talent of Kamisato Ayaka ("10000002") is her normal attack; her first is the
    // alternate sprint, which the build has no level for.
    const std::size_t needed = characterId == "10000002" ? 4 : 3;
    if (map.value.size() < needed) {
        map.fail("has fewer than " + std::to_string(needed) + " talents");
    }
    std::vector<std::int64_t> levels;
    for (auto it = map.value.begin(); it != map.value.end(); ++it) {
        levels.push_back(levelInteger(Node{it.value(), memberPath(map.path, it.key())}));
    }
    TalentLevels talents;
    // For "10000002" the levels 1, 9, 10, 8 give normal attack 8, skill 9 and burst 10; for other
    // ids the first level is the normal attack.
    talents.natk = levels[needed == 4 ? 3 : 0];
    talents.eskill = levels[1];
    talents.eburst = levels[2];
    return talents;
}

// A template so that one function serves both constant and changeable TalentLevels; the result is
// a reference, which lets callers write through it. The burst case leaves the switch so that the
// function ends in a return on every path.
template <typename Levels>
auto& levelOf(Levels& levels, Talent talent) {
    switch (talent) {
        case Talent::natk:
            return levels.natk;
        case Talent::eskill:
            return levels.eskill;
        case Talent::eburst:
            break;
    }
    return levels.eburst;
}

// Which talents constellations 3 and 5 raise, from the character's row of the character table
// (the custom character has one); a character without a row gets no bonus.
std::vector<TalentRaise> constellationBonusOf(std::string_view characterId,
                                              std::int64_t constellation,
                                              const TalentLevels& talents) {
    // The results are finished levels, not increments: a skill of 9 raised by constellation 3 is
    // stored as 12. They are worked out from the talents as passed in, before any limit is applied
    // to those.
    const CharacterInfo* row = findCharacterInfo(characterId);
    if (!row) return {};
    std::pair<Talent, Talent> raised;
    switch (row->constype) {
        case 1:
            raised = {Talent::eskill, Talent::eburst};
            break;
        case 2:
            raised = {Talent::eburst, Talent::eskill};
            break;
        case 3:
            raised = {Talent::natk, Talent::eburst};
            break;
        default:
            return {};
    }
    std::vector<TalentRaise> bonus;
    // The two thresholds are tested separately, so constellation 4 gives the first raise and 5
    // gives both. Each pair above names two different talents, so one raise does not overwrite the
    // other.
    if (constellation >= 3) bonus.push_back({raised.first, levelOf(talents, raised.first) + 3});
    if (constellation >= 5) bonus.push_back({raised.second, levelOf(talents, raised.second) + 3});
    return bonus;
}

void setTalent(GlobalState& gs, const TalentRaise& raise) {
    switch (raise.talent) {
        case Talent::natk:
            gs.setNatkLv(raise.level);
            break;
        case Talent::eskill:
            gs.setEskillLv(raise.level);
            break;
        case Talent::eburst:
            gs.setEburstLv(raise.level);
            break;
    }
}

// Every element of the equipment list as an object with a "flat" object.
std::vector<Node> equipmentOf(const Node& entry) {
    // Checks the shape of the whole list up front, so a broken element fails the import even if
    // neither the weapon nor a piece would be read from it.
    const Node list = entry.member("equipList");
    list.requireArray();
    std::vector<Node> equipment;
    for (std::size_t i = 0; i < list.value.size(); ++i) {
        const Node item = list.at(i);
        item.member("flat").requireObject();
        equipment.push_back(item);
    }
    return equipment;
}

// Ends in one of three ways: without a weapon or its id the custom weapon "diy" is chosen, with no
// level or refinement; a weapon in the catalog is taken with its values; an unknown one gets a
// note and leaves changes.weapon unset, so applyChanges keeps the build's present weapon.
void readWeapon(const std::vector<Node>& equipment, BuildChanges& changes,
                std::vector<ImportNote>& notes) {
    const auto wielded = std::find_if(equipment.begin(), equipment.end(),
                                      [](const Node& item) { return item.has("weapon"); });
    if (wielded == equipment.end()) {
        changes.weaponEntryText = "{}";
        changes.weapon = WeaponChange{"diy", std::nullopt, std::nullopt};
        return;
    }
    const Node& item = *wielded;
    changes.weaponEntryText = item.value.dump();
    const std::optional<Node> itemId = item.optionalMember("itemId");
    if (!itemId) {
        changes.weapon = WeaponChange{"diy", std::nullopt, std::nullopt};
        return;
    }
    WeaponChange weapon;
    const std::int64_t id = itemId->integer();
    if (id < 0) itemId->fail("is negative");
    weapon.id = std::to_string(id);
    const Node details = item.member("weapon");
    // Weapon levels go up to the next multiple of 5, so 81 becomes 85 and 90 stays 90. The upper
    // limit is applied later, in mapEntry.
    weapon.level = roundUpToMultiple(readWeaponLevel(details.member("level")), 5);
    if (const std::optional<Node> affixes = details.optionalMember("affixMap")) {
        affixes->requireObject();
        if (affixes->value.empty()) affixes->fail("has no refinement");
        // The first entry of the map supplies the refinement, counted from 0 in the reply and from
        // 1 in the build: a stored 0 becomes refinement 1. Without the map the refinement stays
        // unset and the build keeps its own.
        const auto first = affixes->value.begin();
        weapon.refinement =
            levelInteger(Node{first.value(), memberPath(affixes->path, first.key())}) + 1;
    }
    // The catalog is asked last, after the level and refinement were read, so malformed values
    // fail the import even for an unknown weapon.
    if (!WeaponManager::findWeapon(weapon.id)) {
        notes.push_back({kNoteUnknownWeapon, {asIs(weapon.id)}});
        return;
    }
    changes.weapon = std::move(weapon);
}

// Takes the first item of the given type and ignores later ones. When no item matches, the piece
// comes back with its type set and not worn, which makes applyChanges reset it and go on.
PieceChange readPiece(ArtifactType type, const std::vector<Node>& equipment,
                      std::vector<ImportNote>& notes) {
    PieceChange piece;
    piece.type = type;
    for (const Node& item : equipment) {
        const Node flat = item.member("flat");
        const std::optional<Node> equipType = flat.optionalMember("equipType");
        // Items without an "equipType" are passed over, so an entry such as the weapon need not
        // have one.
        if (!equipType || artifactTypeFromAmbrType(equipType->text()) != type) continue;

        piece.worn = true;
        piece.setName = setNameOfIcon(flat.member("icon"));
        const std::string& mainTag = flat.member("reliquaryMainstat").member("mainPropId").text();
        // An empty tag leaves the main stat unset without a note.
        if (!mainTag.empty()) {
            // Guessing another stat would import a wrong build without a word; the player is
            // told instead and the piece keeps its main stat.
            piece.mainAttr = findArtifactAttrByAmbrTag(mainTag);
            if (!piece.mainAttr) {
                notes.push_back({kNoteUnknownMainStat, {pieceName(type), asIs(mainTag)}});
            }
        }
        const Node subStats = flat.member("reliquarySubstats");
        subStats.requireArray();
        for (std::size_t i = 0; i < subStats.value.size(); ++i) {
            const Node subStat = subStats.at(i);
            const std::optional<ArtifactAttr> attr =
                subStatAttr(subStat.member("appendPropId").text());
            // The skip comes before the value is read, so a left-out sub-stat may lack a
            // "statValue" without failing the import.
            if (!attr) continue;
            piece.subStats.push_back({*attr, subStat.member("statValue").number()});
        }
        return piece;
    }
    return piece;
}

// The separator goes before each item but the first: a and b between square brackets give "[a,
// b]", and an empty range gives "[]".
template <typename Range, typename Format>
std::string listText(const Range& items, std::string_view open, std::string_view close,
                     Format format) {
    std::string text(open);
    bool first = true;
    for (const auto& item : items) {
        if (!first) text += ", ";
        first = false;
        text += format(item);
    }
    text += close;
    return text;
}

// A showcase value brought into what the build can hold, with a note for the user when it had to
// be: a build outside the program's tables could be edited but never saved and restored.
template <typename Number>
Number withinBuild(Number value, Number low, Number high, const Words& what,
                   std::vector<ImportNote>& notes) {
    // A value inside the limits passes through without a note. A refinement of 0 with the lowest
    // value 1 is returned as 1 and noted with kNoteBelowLowest, the parts being the name, "0" and
    // "1". The low limit must not exceed the high one, or the clamp is undefined.
    const Number kept = std::clamp(value, low, high);
    if (kept != value) {
        const auto text = [](Number number) {
            // Fractions are written by the JSON library in their short form, 46.6, where
            // std::to_string would give 46.600000.
            if constexpr (std::is_floating_point_v<Number>) {
                return Reply(number).dump();
            } else {
                return std::to_string(number);
            }
        };
        notes.push_back({value > high ? kNoteAboveHighest : kNoteBelowLowest,
                         {what, asIs(text(value)), asIs(text(kept))}});
    }
    return kept;
}

// A talent as the character panel names its level.
Words talentName(Talent talent) {
    switch (talent) {
        case Talent::natk:
            return keyed("Normal Attack Lv");
        case Talent::eskill:
            return keyed("Elemental Skill Lv");
        case Talent::eburst:
            break;
    }
    return keyed("Elemental Burst Lv");
}

// Keeps every talent level, before and after the constellation bonus, within the talent tables;
// the notes name the levels the build would have ended with.
void keepTalentsInTables(BuildChanges& changes, std::vector<ImportNote>& notes) {
    using build_record::kHighestTalentLevel;
    using build_record::kLowestTalentLevel;
    // A copy taken before any clamping, so the notes can show the levels the reply would have led
    // to.
    const TalentLevels wanted = changes.finalTalents();
    for (Talent talent : {Talent::natk, Talent::eskill, Talent::eburst}) {
        // Called for its note alone; the returned level is dropped. Checking the final level gives
        // a talent at most one note, even when both its base and its raised level are too high. A
        // base below the range whose raised level lies inside it is clamped below without a note.
        withinBuild(levelOf(wanted, talent), kLowestTalentLevel, kHighestTalentLevel,
                    talentName(talent), notes);
        std::int64_t& level = levelOf(changes.talents, talent);
        level = std::clamp(level, kLowestTalentLevel, kHighestTalentLevel);
    }
    for (TalentRaise& raise : changes.constellationBonus) {
        raise.level = std::clamp(raise.level, kLowestTalentLevel, kHighestTalentLevel);
    }
}

// Kept as separate parts because the piece name and the stat's label are translated, while the
// space and the percent sign are shown as they are.
Words subStatName(ArtifactType type, ArtifactAttr attr) {
    Words name = pieceName(type);
    name.push_back({" ", false});
    name.push_back({std::string(info(attr).label), true});
    if (info(attr).isPercent) name.push_back({"%", false});
    return name;
}

// Levels that rounded up to the editor's steps: nothing below the first step or above the last.
std::int64_t withinSteps(std::int64_t level, std::span<const std::int64_t> steps, const Words& what,
                         std::vector<ImportNote>& notes) {
    // Compares with the two ends alone, so the steps must be in rising order and not empty, and
    // the level must already be rounded to a step.
    return withinBuild(level, steps.front(), steps.back(), what, notes);
}

}  // namespace

std::string noteText(const ImportNote& note,
                     const std::function<std::string(const std::string&)>& translate) {
    // The sentence is translated before its parts are filled in, so a translation can place them
    // in its own order.
    return row_values::fillSentence(translate(note.sentence), note.parts, translate);
}

// The base class is initialised before the member, so errorText reads the path before it is moved
// from.
ShowcaseFormatError::ShowcaseFormatError(std::string path, const std::string& problem)
    : std::runtime_error(errorText(path, problem)), path_(std::move(path)) {}

bool isValidUid(std::string_view uid) {
    return !uid.empty() && uid.size() <= 10 &&
           std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Reply parseReply(std::string_view body) {
    // The depth is measured on the raw text, before any tree is built from it.
    if (util::nestedDeeperThan(body)) throw ShowcaseFormatError("", "is nested too deeply");
    // With no callback and exceptions switched off, a syntax error comes back as a discarded
    // value. It is reported as a ShowcaseFormatError, the type ImportSession::takeReply catches to
    // keep its previous cards.
    Reply reply = Reply::parse(body, nullptr, false);
    if (reply.is_discarded()) throw ShowcaseFormatError("", "is not JSON");
    if (!reply.is_object()) throw ShowcaseFormatError("", "is not a JSON object");
    return reply;
}

ShowcaseCharacters listCharacters(const Reply& reply) {
    const Node root{reply, ""};
    ShowcaseCharacters result;
    // A reply without the list is valid and gives no cards; a list of the wrong type is an error.
    const std::optional<Node> list = root.optionalMember("avatarInfoList");
    if (!list) return result;
    list->requireArray();
    for (std::size_t i = 0; i < list->value.size(); ++i) {
        const Node entry = list->at(i);
        // The position is the index in the reply's list, not among the cards, because mapEntry
        // looks the entry up by it. If the second of three entries is unknown, the cards have
        // positions 0 and 2.
        if (std::optional<ShowcaseCharacter> card = cardOf(i, avatarIdOf(entry), result.notes)) {
            result.characters.push_back(std::move(*card));
        }
    }
    return result;
}

TalentLevels BuildChanges::finalTalents() const {
    TalentLevels result = talents;
    // A raise replaces the level instead of adding to it: a base of 9 with a raise to 12 ends as
    // 12.
    for (const TalentRaise& raise : constellationBonus) levelOf(result, raise.talent) = raise.level;
    return result;
}

// Reads the entry without changing the build, so an error thrown midway costs nothing. For a
// character missing from the catalog the result holds the note and no changes.
ShowcaseImport mapEntry(const Reply& reply, std::size_t position) {
    const Node root{reply, ""};
    root.requireObject();
    const Node entry = root.member("avatarInfoList").at(position);
    entry.requireObject();

    ShowcaseImport result;
    const std::optional<ShowcaseCharacter> card = cardOf(position, avatarIdOf(entry), result.notes);
    if (!card) return result;

    BuildChanges changes;
    changes.characterId = card->importId;
    // Rounds up to the next multiple of 10, so 81 becomes 90. The limit below is applied to the
    // rounded level, which is also the one a note would show: 91 counts as 100 there.
    changes.level =
        roundUpToMultiple(parseLevelText(entry.member("propMap").member("4001").member("val")), 10);
    // The constellation is the number of entries in this list; their contents are not read.
    // Without the list the default of BuildChanges stays.
    if (const std::optional<Node> constellations = entry.optionalMember("talentIdList")) {
        constellations->requireArray();
        changes.constellation = static_cast<std::int64_t>(constellations->value.size());
    }
    changes.level = withinSteps(changes.level, build_record::kCharacterLevels,
                                keyed("Character level"), result.notes);
    changes.constellation =
        withinBuild<std::int64_t>(changes.constellation, 0, build_record::kHighestConstellation,
                                  keyed("Constellation"), result.notes);
    changes.talents = readTalents(entry, changes.characterId);
    // The order matters: the bonus needs the limited constellation and the levels as read, and
    // keepTalentsInTables needs the bonus to name the final levels in its notes.
    changes.constellationBonus =
        constellationBonusOf(changes.characterId, changes.constellation, changes.talents);
    keepTalentsInTables(changes, result.notes);

    const std::vector<Node> equipment = equipmentOf(entry);
    readWeapon(equipment, changes, result.notes);
    // A custom weapon has no level or refinement and an unknown weapon leaves no change at all, so
    // both are tested before use.
    if (changes.weapon && changes.weapon->level) {
        changes.weapon->level = withinSteps(*changes.weapon->level, build_record::kWeaponLevels,
                                            keyed("Weapon level"), result.notes);
    }
    if (changes.weapon && changes.weapon->refinement) {
        changes.weapon->refinement = withinBuild<std::int64_t>(*changes.weapon->refinement, 1,
                                                               build_record::kHighestRefinement,
                                                               keyed("Refinement"), result.notes);
    }
    for (std::size_t i = 0; i < changes.pieces.size(); ++i) {
        // The reference is bound to the stored element, so the limits set below on the sub-stats
        // land in the changes themselves.
        PieceChange& piece = changes.pieces[i] =
            readPiece(allArtifactTypes()[i], equipment, result.notes);
        // Names are added in the order of allArtifactTypes, which decides which of two pairs
        // becomes set A. A worn piece of an unknown set adds an empty name.
        if (piece.worn) changes.setNames.push_back(piece.setName);
        for (SubStat& subStat : piece.subStats) {
            // The highest value depends on the attribute, so each sub-stat is held to its own
            // limit.
            subStat.value =
                withinBuild(subStat.value, 0.0, build_record::highestSubStatValue(subStat.attr),
                            subStatName(piece.type, subStat.attr), result.notes);
        }
    }
    std::tie(changes.setA, changes.setB) = pairSets(changes.setNames);

    result.changes = std::move(changes);
    return result;
}

// Writes the changes in a fixed order: character, levels, weapon, pieces, sets, then the
// calculation and the notification, so that both work on the complete build. The character id has
// to be in the catalog, because the pointer is used without a check.
ImportedCharacter applyChanges(const BuildChanges& changes, GlobalState& gs, Variables& vars,
                               const CharacterMadeCurrent& onCharacterCurrent) {
    ImportedCharacter imported;
    imported.character = CharacterManager::getCharacter(changes.characterId);
    imported.order = imported.character->order;
    imported.needsRecordLoad = !imported.character->loaded;

    gs.setCurrentCharacter(changes.characterId);
    vars.currentcharacter = changes.characterId;
    // Runs once the character is set in both GlobalState and Variables but before its levels,
    // weapon and artifacts, so the callback must not count on those. It may be empty.
    if (onCharacterCurrent) onCharacterCurrent(imported);

    gs.setLevel(changes.level);
    gs.setCons(changes.constellation);
    gs.setNatkLv(changes.talents.natk);
    gs.setEskillLv(changes.talents.eskill);
    gs.setEburstLv(changes.talents.eburst);
    // Has to follow the base levels: a raise holds the finished level for the same setter, and in
    // the reverse order the base would overwrite it.
    for (const TalentRaise& raise : changes.constellationBonus) setTalent(gs, raise);

    logging::logger().info("showcase weapon: " + logging::quoted(changes.weaponEntryText));
    if (changes.weapon) {
        gs.setWeaponSelect(changes.weapon->id);
        // For the custom weapon the selection is all that changes; the level and refinement
        // already in the build stay.
        if (changes.weapon->id != "diy") {
            if (changes.weapon->level) gs.setWeaponLv(*changes.weapon->level);
            if (changes.weapon->refinement) gs.setWeaponRef(*changes.weapon->refinement);
            buildcalc::weaponstatcontrol(gs.weaponSelect(), vars);
        }
    }

    for (const PieceChange& piece : changes.pieces) {
        // Comes before the worn check so that an empty slot does not keep the stats of the
        // previous build.
        gs.resetArtifactAttr(piece.type);
        if (!piece.worn) continue;
        if (piece.mainAttr) gs.setArtifactMainAttr(piece.type, *piece.mainAttr);
        for (const SubStat& subStat : piece.subStats) {
            gs.setArtifactAttrOn(piece.type, subStat.attr, true);
            gs.setArtifactAttrValue(piece.type, subStat.attr, subStat.value);
        }
    }

    logging::logger().info("setnames:" + listText(changes.setNames, "[", "]",
                                                  [](const std::string& name) { return name; }));
    logging::logger().info(
        "Input: " + listText(countSetNames(changes.setNames), "{", "}", [](const auto& entry) {
            return entry.first + ": " + std::to_string(entry.second);
        }));
    logging::logger().info("SetA: " + changes.setA);
    logging::logger().info("SetB: " + changes.setB);

    // The sets go into GlobalState first because the two calls below read them back from there;
    // both come before buildcalc, which sums up the build.
    gs.setArtifactSetA(changes.setA);
    gs.setArtifactSetB(changes.setB);
    helper::artifactstatcontrol("A", gs.artifactSetA(), vars);
    helper::artifactstatcontrol("B", gs.artifactSetB(), vars);
    buildcalc::buildcalc(gs, vars);
    // Comes last, so the listeners find the finished results.
    gs.replaced().notifyListeners();
    return imported;
}

ImportOutcome importEntry(const Reply& reply, std::size_t position, GlobalState& gs,
                          Variables& vars, const CharacterMadeCurrent& onCharacterCurrent) {
    // The mapping is complete before anything is applied, so a ShowcaseFormatError leaves the
    // build as it was. Without changes the outcome carries the notes and no imported character.
    ShowcaseImport mapped = mapEntry(reply, position);
    ImportOutcome outcome;
    outcome.notes = std::move(mapped.notes);
    if (mapped.changes)
        outcome.imported = applyChanges(*mapped.changes, gs, vars, onCharacterCurrent);
    return outcome;
}

}  // namespace showcase
