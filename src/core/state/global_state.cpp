/*
 * Stores the build's values and tells listeners about changes synchronously, so the calculation
 * and whatever registered after it have run by the time a notifying setter returns. Artifact
 * totals are summed from the five pieces on demand, and base stats are looked up from the current
 * ids and levels. Switched-on buffs form a list without repeated ids. The keys at the end are
 * separate from any build and shared by the whole program.
 */
#include "core/state/global_state.h"

#include <algorithm>

#include "core/characters/character_manager.h"
#include "core/weapons/weapon_manager.h"

namespace {
// The enumerator's value is the array position, so the order of the enum and the initial values of
// the array in the header must change together.
constexpr std::size_t index(ArtifactType type) {
    return static_cast<std::size_t>(type);
}
constexpr std::size_t index(ElementType element) {
    return static_cast<std::size_t>(element);
}
}  // namespace

GlobalState::GlobalState(Calculation calculation) {
    // Registration order is call order, so adding the calculation here puts it ahead of any later
    // listener. The id is dropped, which leaves it registered for the life of the build.
    addListener(std::move(calculation));
}

// The store comes first so that listeners read the new value. A listener calling one of these
// setters starts a nested notification, which runs the calculation again; the calculation itself
// must therefore not call them unconditionally, or it would recurse without end.
#define SULDANE_SETTER(Name, field, Type) \
    void GlobalState::Name(Type value) {  \
        field = std::move(value);         \
        notifyListeners();                \
    }
SULDANE_SETTER(setCurrentCharacter, currentCharacter_, std::string)
SULDANE_SETTER(setLevel, level_, std::int64_t)
SULDANE_SETTER(setNatkLv, natkLv_, std::int64_t)
SULDANE_SETTER(setEskillLv, eskillLv_, std::int64_t)
SULDANE_SETTER(setEburstLv, eburstLv_, std::int64_t)
SULDANE_SETTER(setCons, cons_, std::int64_t)
SULDANE_SETTER(setWeaponSelect, weaponSelect_, std::string)
SULDANE_SETTER(setWeaponLv, weaponLv_, std::int64_t)
SULDANE_SETTER(setWeaponRef, weaponRef_, std::int64_t)
SULDANE_SETTER(setArtifactSetA, artifactSetA_, std::string)
SULDANE_SETTER(setArtifactSetB, artifactSetB_, std::string)
SULDANE_SETTER(setEnemyLevel, enemyLevel_, std::int64_t)
SULDANE_SETTER(setEnemyType, enemyType_, std::int64_t)
SULDANE_SETTER(setEnemyDefence, enemyDefence_, std::int64_t)
SULDANE_SETTER(setDmgScale, dmgScale_, std::int64_t)
SULDANE_SETTER(setStatScale, statScale_, std::int64_t)
#undef SULDANE_SETTER

std::int64_t GlobalState::getEnemyResistance(ElementType element) const {
    return enemyResistance_[index(element)].value_or(0);
}

void GlobalState::setEnemyResistance(ElementType element, std::int64_t value) {
    // Also creates the entry of an element that had none, which from then on reads back the stored
    // number instead of the fallback 0.
    enemyResistance_[index(element)] = value;
}

// A write through this reference notifies nobody by itself; the caller has to do that afterwards,
// as the setters below do.
ArtifactAttribute& GlobalState::getArtifactAttribute(ArtifactType type) {
    return artifacts_[index(type)];
}

const ArtifactAttribute& GlobalState::getArtifactAttribute(ArtifactType type) const {
    return artifacts_[index(type)];
}

ArtifactAttr GlobalState::getArtifactMainAttr(ArtifactType type) const {
    return getArtifactAttribute(type).mainAttr;
}

std::int64_t GlobalState::getArtifactLevel(ArtifactType type) const {
    return getArtifactAttribute(type).level;
}

std::int64_t GlobalState::getArtifactStar(ArtifactType type) const {
    return getArtifactAttribute(type).star;
}

void GlobalState::setArtifactMainAttr(ArtifactType type, ArtifactAttr attr) {
    getArtifactAttribute(type).mainAttr = attr;
    notifyListeners();
}

void GlobalState::setArtifactLevel(ArtifactType type, std::int64_t value) {
    getArtifactAttribute(type).level = static_cast<int>(value);
    notifyListeners();
}

void GlobalState::setArtifactStar(ArtifactType type, std::int64_t value) {
    getArtifactAttribute(type).star = static_cast<int>(value);
    notifyListeners();
}

void GlobalState::setArtifactAttrValue(ArtifactType type, ArtifactAttr attr, double value) {
    // The -1 stands in the switch's place and leaves it untouched, just as -1.0 in
    // setArtifactAttrOn leaves the value untouched.
    getArtifactAttribute(type).setSecondary(attr, -1, value);
    notifyListeners();
}

void GlobalState::setArtifactAttrOn(ArtifactType type, ArtifactAttr attr, bool on) {
    getArtifactAttribute(type).setSecondary(attr, on ? 1 : 0, -1.0);
    notifyListeners();
}

void GlobalState::resetArtifactAttr(ArtifactType type) {
    ArtifactAttribute& piece = getArtifactAttribute(type);
    // Writes the switches and values directly, because going through the two setters would rerun
    // the calculation twice for each attribute. Attributes that can only be main stats are
    // skipped.
    for (ArtifactAttr attr : allArtifactAttrs()) {
        if (info(attr).mainOnly) continue;
        piece.attrOn.set(attr, false);
        piece.attrValue.set(attr, 0.0);
    }
    notifyListeners();
}

double GlobalState::getMainArtifactAttrValue(ArtifactType type, ArtifactAttr attr) const {
    return getArtifactAttribute(type).getMainAttrValue(attr);
}

double GlobalState::getSumMainArtifactAttrValue(ArtifactAttr attr) const {
    double sum = 0.0;
    // Pieces with another main attribute add 0. With the default pieces, atkPercent comes from the
    // sands alone.
    for (const ArtifactAttribute& piece : artifacts_) sum += piece.getMainAttrValue(attr);
    return sum;
}

double GlobalState::getSumArtifactAttrValue(ArtifactAttr attr) const {
    double sum = 0.0;
    // Main stats are left out, so the full total of an attribute also needs
    // getSumMainArtifactAttrValue.
    for (const ArtifactAttribute& piece : artifacts_) sum += piece.getAttrValue(attr);
    return sum;
}

double GlobalState::getSumMainArtifactAttrValueByBase(ArtifactAttr attr, double base) const {
    // Nothing is divided by 100 here, so the product is a flat amount only for values held as
    // fractions: a sum of 0.466 with base 1000 gives 466.
    return getSumMainArtifactAttrValue(attr) * base;
}

double GlobalState::getSumArtifactAttrValueByBase(ArtifactAttr attr, double base) const {
    return getSumArtifactAttrValue(attr) * base;
}

std::int64_t GlobalState::getCharacterBaseHp() const {
    return CharacterManager::getCharacter(currentCharacter_)->getBaseHp(level_);
}

std::int64_t GlobalState::getCharacterBaseAtk() const {
    return CharacterManager::getCharacter(currentCharacter_)->getBaseAtk(level_);
}

std::int64_t GlobalState::getCharacterBaseDef() const {
    return CharacterManager::getCharacter(currentCharacter_)->getBaseDef(level_);
}

std::int64_t GlobalState::getWeaponAtk() const {
    return WeaponManager::getWeapon(weaponSelect_)->getAtk(weaponLv_);
}

bool GlobalState::hasBuff(const Buff& buff) const {
    return hasBuffById(buff.id);
}

bool GlobalState::hasBuffById(const std::string& id) const {
    return std::any_of(buffs_.begin(), buffs_.end(), [&](const Buff& b) { return b.id == id; });
}

void GlobalState::addBuff(const Buff& buff) {
    // When the id is already present, the old entry keeps its place and its fields, even if the
    // new buff differs in them. Listeners are told in either case.
    if (!hasBuff(buff)) buffs_.push_back(buff);
    notifyListeners();
}

void GlobalState::removeBuff(const Buff& buff) {
    std::erase_if(buffs_, [&](const Buff& b) { return b == buff; });
    notifyListeners();
}

void GlobalState::updateBuff() {
    // Raised before notifying, so listeners already see the new count.
    ++buffUpdates_;
    notifyListeners();
}

namespace global_state {

// Each key is built on the first call of its function and is the same object on later calls, so it
// does not depend on the order in which source files initialize their globals.
#define SULDANE_GLOBAL_KEY(name, State) \
    GlobalKey<State>& name() {          \
        static GlobalKey<State> key;    \
        return key;                     \
    }
SULDANE_GLOBAL_KEY(mainFrameKey, MainFrameState)
SULDANE_GLOBAL_KEY(buffPanelKey, BuffPanelState)
SULDANE_GLOBAL_KEY(skillDamageKey, SkillDamageState)
SULDANE_GLOBAL_KEY(artifactPanelKey, ArtifactPanelState)
SULDANE_GLOBAL_KEY(weaponPanelKey, WeaponPanelState)
SULDANE_GLOBAL_KEY(attributePanelKey, AttributePanelState)
SULDANE_GLOBAL_KEY(characterBasicKey, CharacterBasicState)
SULDANE_GLOBAL_KEY(usualBuffKey, UsualBuffState)
#undef SULDANE_GLOBAL_KEY

}  // namespace global_state
