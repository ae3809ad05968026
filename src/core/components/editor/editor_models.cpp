/*
 * Turns slider stops, dialog choices and drop-down picks into writes on the build, and turns the
 * build and the catalog tables back into rows the panels can draw. Slider input is first converted
 * to a whole number by the slider_stops functions and reaches a setter only if it differs from the
 * held value. Choosing a weapon or artifact set runs in a fixed order: the setter, then the flags
 * in Variables, then buildcalc over both. No build data is kept here, so callers ask again for
 * rows after a change.
 */
#include "core/components/editor/editor_models.h"

#include <algorithm>

#include "core/characters/character_manager.h"
#include "core/formula/helper.h"
#include "core/game/constant_tables.h"
#include "core/game/weapon_type.h"
#include "core/pass/buildcalc.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"
#include "core/weapons/weapon_manager.h"

namespace editor {

// ---- character basics -------------------------------------------------------------------

std::array<BasicRow, 5> characterBasicRows(const GlobalState& state) {
    // Each slider here must be the one kBasicFields holds for the same field: this copy shapes the
    // row, the other one converts the stop. With different ranges the row would show one number
    // and store another.
    return {{
        {BasicField::level, "Lv", kCharacterLevelSlider, state.level()},
        {BasicField::natkLv, "Normal Attack Lv", kTalentLevelSlider, state.natkLv()},
        {BasicField::eskillLv, "Elemental Skill Lv", kTalentLevelSlider, state.eskillLv()},
        {BasicField::eburstLv, "Elemental Burst Lv", kTalentLevelSlider, state.eburstLv()},
        {BasicField::cons, "Constellation", kConstellationSlider, state.cons()},
    }};
}

namespace {

// A build field that a slider sets, with the slider's range.
struct SliderField {
    // Points at one of the constexpr sliders from slider_stops.h, so the tables below share the
    // range instead of copying it.
    const SliderRange* range;
    std::int64_t (GlobalState::*get)() const;
    void (GlobalState::*set)(std::int64_t);
};

// Indexed by BasicField, WeaponField and EnemyField.
constexpr SliderField kBasicFields[] = {
    {&kCharacterLevelSlider, &GlobalState::level, &GlobalState::setLevel},
    {&kTalentLevelSlider, &GlobalState::natkLv, &GlobalState::setNatkLv},
    {&kTalentLevelSlider, &GlobalState::eskillLv, &GlobalState::setEskillLv},
    {&kTalentLevelSlider, &GlobalState::eburstLv, &GlobalState::setEburstLv},
    {&kConstellationSlider, &GlobalState::cons, &GlobalState::setCons},
};
// Must follow the order of WeaponField. Swapped rows would still compile, since the accessor types
// are the same, and a level would be stored as a refinement.
constexpr SliderField kWeaponFields[] = {
    {&kWeaponLevelSlider, &GlobalState::weaponLv, &GlobalState::setWeaponLv},
    {&kRefinementSlider, &GlobalState::weaponRef, &GlobalState::setWeaponRef},
};
// Both ranges have 0 divisions, so only continuousStoredValue suits them; storedValue would give
// the minimum for every input.
constexpr SliderField kEnemyFields[] = {
    {&kEnemyLevelSlider, &GlobalState::enemyLevel, &GlobalState::setEnemyLevel},
    {&kEnemyDefenceSlider, &GlobalState::enemyDefence, &GlobalState::setEnemyDefence},
};

// Stores `value` into the field unless the build already holds it: the same stored value again
// changes nothing the panels show, so it costs no notification and no pass.
bool storeIfChanged(GlobalState& state, const SliderField& field, std::int64_t value) {
    // The comparison is with the stored number, not the stop. A build holding level 35, which is
    // no stop of the level slider, still changes when stop 3 (30) is applied.
    if ((state.*field.get)() == value) return false;
    (state.*field.set)(value);
    return true;
}

}  // namespace

// The field is used as a table index without a range check, so it must be a real enumerator; the
// stop may be anything, as storedValue clamps it. Level stop 3 gives (1*9 + 3*89) / 9 = 276 / 9,
// stored as 30.
bool applyBasicStop(GlobalState& state, BasicField field, int stop) {
    const SliderField& slider = kBasicFields[static_cast<std::size_t>(field)];
    return storeIfChanged(state, slider, storedValue(*slider.range, stop));
}

// Same path as applyBasicStop with the weapon table. Weapon level stop 1 gives (1*18 + 1*89) / 18
// = 107 / 18, stored as 5.
bool applyWeaponStop(GlobalState& state, WeaponField field, int stop) {
    const SliderField& slider = kWeaponFields[static_cast<std::size_t>(field)];
    return storeIfChanged(state, slider, storedValue(*slider.range, stop));
}

// Repeats the check of storeIfChanged by hand because the artifact accessors also take the piece
// type, which the member pointers of SliderField cannot carry. The level stops 0 to 5 store 1, 4,
// 8, 12, 16 and 20; the star stops store 4 and 5.
bool applyPieceStop(GlobalState& state, ArtifactType type, PieceField field, int stop) {
    const SliderRange& range =
        field == PieceField::star ? kArtifactStarSlider : kArtifactLevelSlider;
    const std::int64_t value = storedValue(range, stop);
    const std::int64_t held =
        field == PieceField::star ? state.getArtifactStar(type) : state.getArtifactLevel(type);
    if (value == held) return false;
    if (field == PieceField::star) {
        state.setArtifactStar(type, value);
    } else {
        state.setArtifactLevel(type, value);
    }
    return true;
}

// Many positions share one whole number, so small drags often return false. Enemy level positions
// 4900 to 4999 all store 50, because the range starts at 1.
bool applyEnemyPosition(GlobalState& state, EnemyField field, int position) {
    const SliderField& slider = kEnemyFields[static_cast<std::size_t>(field)];
    return storeIfChanged(state, slider, continuousStoredValue(*slider.range, position));
}

CharacterHeader characterHeader(std::string_view characterId, std::string_view languageCode) {
    CharacterHeader header;
    const CharacterPtr character = CharacterManager::findCharacter(characterId);
    if (!character) return header;
    header.elementIcon = std::string(info(character->elementType).icon);
    header.name = character->getName(languageCode);
    // The splash image is optional in the catalog entry, so it is tested before get(); without one
    // the field stays empty while name and icon are still filled.
    if (character->entity.imagelargeurl.has()) {
        header.splashImage = character->entity.imagelargeurl.get();
    }
    return header;
}

// ---- weapon -----------------------------------------------------------------------------

namespace {

// The views point at string literals, which live as long as the program, so sections may copy them
// without owning any text.
struct SectionTable {
    std::string_view typeKey;
    std::vector<std::string_view> ids;
};

// The weapons the editor offers per type, in the order players asked for them.
const std::array<SectionTable, 5>& sectionTables() {
    // Built once, on the first call, then shared. The order of the ids is the order of the dialog,
    // so moving an id moves its option.
    static const std::array<SectionTable, 5> tables{{
        {"bow",
         {"15502", "15501", "15509", "15511", "15406", "15405", "15507", "15508", "15414", "15402",
          "15409", "15503", "15401", "15403", "15304", "15512"}},
        {"sword",
         {"11509", "11505", "11510", "11502", "11511", "11503", "11512", "11414", "11408", "11409",
          "11403", "11407", "11405", "11401", "11302"}},
        {"claymore",
         {"12503", "12510", "12502", "12511", "12412", "12409", "12411", "12504", "12501",
          "12407"}},
        {"pole",
         {"13509", "13502", "13415", "13501", "13505", "13511", "13405", "13401", "13504", "13407",
          "13303", "13409", "13403", "13301"}},
        {"catalyst",
         {"14509", "14511", "14504", "14512", "14501", "14502", "14402", "14403", "14416", "14506",
          "14406", "14302", "14301", "14505"}},
    }};
    return tables;
}

}  // namespace

// "diy" matches each table, any other name only its own. For "bow" the result is one section of 17
// options, the 16 ids and then "bow" itself.
std::vector<WeaponSection> weaponDialogSections(std::string_view characterWeaponType) {
    std::vector<WeaponSection> sections;
    for (const SectionTable& table : sectionTables()) {
        if (characterWeaponType != table.typeKey && characterWeaponType != "diy") continue;
        WeaponSection section{table.typeKey, table.ids};
        // The section holds its own copy of the ids, so adding the type key does not alter the
        // shared table.
        section.options.push_back(table.typeKey);
        sections.push_back(std::move(section));
    }
    return sections;
}

// An unknown character and one without a weapon type both give an empty list, so the caller cannot
// tell them apart.
std::vector<WeaponSection> weaponDialogSectionsFor(std::string_view characterId) {
    const CharacterPtr character = CharacterManager::findCharacter(characterId);
    if (!character || !character->entity.weapon.has()) return {};
    return weaponDialogSections(character->entity.weapon.get());
}

// Indexes run on across sections. With all five sections, 0 to 16 are the bow options and 17 is
// the first sword.
std::vector<std::string_view> flattenedOptions(const std::vector<WeaponSection>& sections) {
    std::vector<std::string_view> options;
    for (const WeaponSection& section : sections) {
        options.insert(options.end(), section.options.begin(), section.options.end());
    }
    return options;
}

// Unlike the slider functions this has no check for an unchanged value, so choosing the held
// weapon again repeats the whole sequence. The pass comes last because it works from both the new
// selection and the new flags.
void chooseWeapon(GlobalState& state, Variables& vars, std::string_view weaponId) {
    state.setWeaponSelect(std::string(weaponId));
    buildcalc::weaponstatcontrol(state.weaponSelect(), vars);
    buildcalc::buildcalc(state, vars);
}

std::string weaponImage(std::string_view weaponId) {
    const WeaponPtr weapon = WeaponManager::findWeapon(weaponId);
    if (!weapon || !weapon->entity.imageurl.has()) return {};
    return weapon->entity.imageurl.get();
}

std::string weaponName(std::string_view weaponId, std::string_view languageCode) {
    const WeaponPtr weapon = WeaponManager::findWeapon(weaponId);
    return weapon ? weapon->getName(languageCode) : std::string();
}

// ---- artifacts --------------------------------------------------------------------------

void chooseArtifactSet(GlobalState& state, Variables& vars, SetSlot slot,
                       std::string_view setName) {
    // The setter and the letter must name the same slot, otherwise the build and the flags would
    // describe different sets.
    if (slot == SetSlot::a) {
        state.setArtifactSetA(std::string(setName));
        helper::artifactstatcontrol("A", setName, vars);
    } else {
        state.setArtifactSetB(std::string(setName));
        helper::artifactstatcontrol("B", setName, vars);
    }
    buildcalc::buildcalc(state, vars);
}

std::string_view artifactSetImage(std::string_view setName) {
    if (std::optional<std::string_view> image = findArtifactSetImage(setName)) return *image;
    // A name from a pasted record that no set has: the same picture as an unknown set.
    return findArtifactSetImage("").value_or("images/diy.png");
}

// Keeps the order of mainOptions, which mainStatIndex also searches, so an index from there
// selects the right item here.
std::vector<MainStatItem> mainStatItems(ArtifactType type) {
    std::vector<MainStatItem> items;
    for (ArtifactAttr attr : info(type).mainOptions) {
        const ArtifactAttrInfo& attrInfo = ::info(attr);
        items.push_back({attr, attrInfo.label, attrInfo.isPercent});
    }
    return items;
}

std::optional<std::size_t> mainStatIndex(ArtifactType type, ArtifactAttr attr) {
    const auto options = info(type).mainOptions;
    const auto found = std::find(options.begin(), options.end(), attr);
    if (found == options.end()) return std::nullopt;
    return static_cast<std::size_t>(found - options.begin());
}

SubStatLine subStatRow(const ArtifactAttribute& piece, ArtifactAttr attr) {
    const ArtifactAttrInfo& attrInfo = ::info(attr);
    return {attr, attrInfo.label, attrInfo.isPercent, util::shortestText(piece.getAttrValue(attr))};
}

// The order comes from subStatAttrs, not from the order in which the user switched the stats on.
std::vector<SubStatLine> subStatSummary(const ArtifactAttribute& piece) {
    std::vector<SubStatLine> lines;
    if (piece.attrOnCount() == 0) return lines;
    for (ArtifactAttr attr : subStatAttrs()) {
        if (piece.isAttrOn(attr)) lines.push_back(subStatRow(piece, attr));
    }
    return lines;
}

// ---- sub-stat dialog --------------------------------------------------------------------

const std::array<ArtifactAttr, 10>& subStatAttrs() {
    // Shares the record writer's list, so the dialog and the saved record cover the same
    // attributes.
    return build_record::subStatAttrs();
}

double subStatStep(ArtifactAttr attr) {
    return info(attr).isPercent ? 0.1 : 1.0;
}

bool setSubStatOn(GlobalState& state, ArtifactType type, ArtifactAttr attr, bool on) {
    // The limit blocks only switching on; switching off always goes through. With four on, the
    // count is already at the limit and the request returns false without touching the build.
    if (on && state.getArtifactAttribute(type).attrOnCount() >= kMaxSubStatsOn) return false;
    state.setArtifactAttrOn(type, attr, on);
    return true;
}

// Rounding to one decimal removes binary residue: 0.2 + 0.1 would otherwise be
// 0.30000000000000004, and repeated steps would drift. A value already at or above maxSub is left
// as it is.
void incrementSubStat(GlobalState& state, ArtifactType type, ArtifactAttr attr) {
    const double value = state.getArtifactAttribute(type).getAttrValue(attr);
    if (value >= info(attr).maxSub) return;
    state.setArtifactAttrValue(type, attr, util::roundedToDecimals(value + subStatStep(attr), 1));
}

void decrementSubStat(GlobalState& state, ArtifactType type, ArtifactAttr attr) {
    const double value = state.getArtifactAttribute(type).getAttrValue(attr);
    if (value <= 0) return;
    // A result below 0 still goes to the setter, which keeps the old value.
    state.setArtifactAttrValue(type, attr, util::roundedToDecimals(value - subStatStep(attr), 1));
}

// Goes through subStatSliderValue so that a value previewed while dragging equals the one stored.
void setSubStatFromSlider(GlobalState& state, ArtifactType type, ArtifactAttr attr,
                          double position) {
    state.setArtifactAttrValue(type, attr, subStatSliderValue(position));
}

double subStatSliderValue(double position) {
    return util::roundedToDecimals(position, 1);
}

// ---- enemy ------------------------------------------------------------------------------

std::vector<EnemyOption> enemyOptions() {
    std::vector<EnemyOption> options;
    for (const EnemyType& enemy : enemyTable()) options.push_back({enemy.key, enemy.name});
    return options;
}

// Searches the same table that enemyOptions walks, so the index fits that list. The key is matched
// by value and need not equal its position.
std::optional<std::size_t> enemyOptionIndex(std::int64_t key) {
    const auto table = enemyTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].key == key) return i;
    }
    return std::nullopt;
}

std::array<ResistanceColumn, 8> resistanceColumns(const GlobalState& state) {
    // The zeros are placeholders that the loop below overwrites.
    std::array<ResistanceColumn, 8> columns{{
        {"Physical", ElementType::physical, 0xFF000000, 0},
        {"Pyro", ElementType::fire, 0xFFF44336, 0},
        {"Hydro", ElementType::water, 0xFF2196F3, 0},
        {"Dendro", ElementType::grass, 0xFF4CAF50, 0},
        {"Electro", ElementType::electric, 0xFF9C27B0, 0},
        {"Anemo", ElementType::wind, 0xFF2E7D32, 0},
        {"Cryo", ElementType::ice, 0xFF81D4FA, 0},
        {"Geo", ElementType::rock, 0xFFFFC107, 0},
    }};
    for (ResistanceColumn& column : columns) {
        // Looked up by the column's own element, so columns can be reordered without mixing up
        // values.
        column.value = state.getEnemyResistance(column.element);
    }
    return columns;
}

}  // namespace editor
