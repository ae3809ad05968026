/*
 * Builds a character from its record and list flags, and reads its stats by level. The constructor
 * takes the record, prefixes its image paths and then derives the types, theme and default weapon.
 * fromJson() and getEmptyDiyCharacter() both go through it, the latter adjusting the result
 * afterwards. The stat getters each create a short-lived CharacterLevelStats, which finds the row
 * through levelRow() and converts the units, so both ways of reading give the same numbers.
 */
#include "core/characters/character.h"

#include <utility>

#include "core/characters/wrapper_support.h"

namespace {

// Leaves an unset or empty path alone, so a missing image doesn't turn into a bare prefix. A
// second call would add the prefix again, so each path must pass through once.
void prefix(Late<std::string>& path, std::string_view urlPrefix) {
    if (path.has() && !path.get().empty()) path = std::string(urlPrefix) + path.get();
}

}  // namespace

Character::Character(CharacterEntity record, std::string_view urlPrefix, std::int64_t order,
                     bool spoiler, bool supported)
    : entity(std::move(record)), spoiler(spoiler), supported(supported), order(order) {
    if (!urlPrefix.empty()) {
        prefix(entity.imageurl, urlPrefix);
        prefix(entity.imagelargeurl, urlPrefix);
        if (entity.talentdata.has()) {
            for (CharacterTalentdata& talent : entity.talentdata.get()) {
                prefix(talent.imageurl, urlPrefix);
            }
        }
        if (entity.constellation.has()) {
            for (CharacterConstellation& constellation : entity.constellation.get()) {
                prefix(constellation.imageurl, urlPrefix);
            }
        }
    }
    // Unlike the lists above, element, weapon and id are read without a has() check, so every
    // record must carry them. The theme depends on `elementType` and has to follow it.
    elementType = elementTypeFromName(entity.element.get());
    weaponType = weaponTypeFromName(entity.weapon.get());
    theme = getThemeByElement(elementType);
    defaultWeaponId = getDefaultWeapon(entity.id.get());
}

Character Character::fromJson(const nlohmann::json& json, std::string_view urlPrefix,
                              const nlohmann::json& order, const nlohmann::json& spoiler,
                              const nlohmann::json& supported) {
    // The flags are checked before the record is read: a bad list entry fails without the
    // reader's conversion reports.
    constexpr const char* kFunction = "Character.fromJson";
    const std::int64_t orderValue = wrapper_support::requireInt(order, kFunction, "order");
    const bool spoilerValue = wrapper_support::requireBool(spoiler, kFunction, "spoiler");
    const bool supportedValue = wrapper_support::requireBool(supported, kFunction, "supported");
    return Character(CharacterEntity::fromJson(json), urlPrefix, orderValue, spoilerValue,
                     supportedValue);
}

std::string Character::getDefaultWeapon(std::string_view characterId) {
    // The first matching row wins: "10000037" gives "15502".
    for (const DefaultWeaponRow& row : kDefaultWeaponMapping) {
        if (row.characterId == characterId) return std::string(row.weaponId);
    }
    return "";
}

ColorTheme Character::getThemeByElement(ElementType element) {
    return themeFromSwatch(info(element).swatch);
}

Character Character::getEmptyDiyCharacter() {
    CharacterEntity record;
    record.id = "diy";
    record.eNname = "Custom Character";
    record.cNname = "自定义角色";
    record.jAname = "カスタム";
    record.imageurl = "images/diy.png";
    record.imagelargeurl = "images/diysplash.png";
    record.element = "diy";
    record.weapon = "diy";
    record.rarity = 5;
    record.birthday = std::vector<std::int64_t>{1, 1};
    record.release = 0;
    // Set to empty lists rather than left unset, because levelRow() reads `leveldata` without
    // checking has(). With no rows, every level falls back to emptyLeveldata().
    record.leveldata = std::vector<CharacterLeveldata>{};
    record.talentdata = std::vector<CharacterTalentdata>{};
    record.constellation = std::vector<CharacterConstellation>{};

    // The empty prefix keeps the image paths as written above. "diy" has no row in the default
    // weapon table, so the constructor leaves that id empty until it is assigned below.
    Character character(std::move(record), "", 998, false, true);
    // The constructor leaves this false; when true, Catalog::loadFull() returns the entry as it is
    // instead of reading a record file.
    character.loaded = true;
    // A weapon-type key: the weapon catalog answers it with a custom sword.
    character.defaultWeaponId = "sword";
    return character;
}

const CharacterLeveldata& Character::emptyLeveldata() {
    // Built once and kept for the whole run, so references and the pointer cached by
    // CharacterLevelStats stay valid.
    static const CharacterLeveldata empty = [] {
        CharacterLeveldata row;
        row.level = "";
        return row;
    }();
    return empty;
}

std::string Character::getName(std::string_view languageCode) const {
    if (languageCode == "en") return entity.eNname.get();
    if (languageCode == "zh") return entity.cNname.get();
    if (languageCode == "ja") return entity.jAname.get();
    return "";
}

const CharacterLeveldata& Character::levelRow(std::int64_t level) const {
    // The result refers either to a row inside this character or to the shared empty row, so it
    // must not be kept beyond the character.
    return wrapper_support::find(entity.leveldata.get(), level, emptyLeveldata());
}

std::int64_t Character::getBaseHp(std::int64_t level) const {
    // Every getter call searches the rows afresh; to read several stats at one level, keep one
    // CharacterLevelStats.
    return CharacterLevelStats(*this, level).baseHp();
}

std::int64_t Character::getBaseAtk(std::int64_t level) const {
    return CharacterLevelStats(*this, level).baseAtk();
}

std::int64_t Character::getBaseDef(std::int64_t level) const {
    return CharacterLevelStats(*this, level).baseDef();
}

double Character::getAtkPercent(std::int64_t level) const {
    return CharacterLevelStats(*this, level).atkPercent();
}

double Character::getChargeEfficiency(std::int64_t level) const {
    return CharacterLevelStats(*this, level).chargeEfficiency();
}

const CharacterLeveldata& CharacterLevelStats::row() const {
    // Searches once and keeps the address. The character's `leveldata` must not be replaced or
    // resized while this object is in use, or the pointer would dangle.
    if (row_ == nullptr) row_ = &character_.levelRow(level_);
    return *row_;
}

std::int64_t CharacterLevelStats::baseHp() const {
    return wrapper_support::truncate(row().baseHp.get());
}

std::int64_t CharacterLevelStats::baseAtk() const {
    return wrapper_support::truncate(row().baseAttack.get());
}

std::int64_t CharacterLevelStats::baseDef() const {
    return wrapper_support::truncate(row().baseDefense.get());
}

double CharacterLevelStats::atkPercent() const {
    // The record holds a fraction: 0.24 becomes 24 percentage points.
    return row().attackPercent.get() * 100;
}

double CharacterLevelStats::chargeEfficiency() const {
    const double percent = row().chargeEfficiency.get() * 100;
    // A stored 1.2 gives 120, while the empty row's 0 gives 100. NaN fails the comparison and also
    // gives 100; testing for `percent <= 0` instead would let it through.
    return percent > 0 ? percent : 100;
}
