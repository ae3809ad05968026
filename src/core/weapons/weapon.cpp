#include "core/weapons/weapon.h"

#include <utility>

#include "core/characters/wrapper_support.h"

Weapon::Weapon(WeaponEntity record, std::string_view urlPrefix, bool spoiler)
    : entity(std::move(record)), spoiler(spoiler) {
    if (!urlPrefix.empty() && entity.imageurl.has() && !entity.imageurl.get().empty()) {
        entity.imageurl = std::string(urlPrefix) + entity.imageurl.get();
    }
}

Weapon Weapon::fromJson(const nlohmann::json& json, std::string_view urlPrefix,
                        const nlohmann::json& spoiler) {
    const bool spoilerValue = wrapper_support::requireBool(spoiler, "Weapon.fromJson", "spoiler");
    return Weapon(WeaponEntity::fromJson(json), urlPrefix, spoilerValue);
}

const WeaponLeveldata& Weapon::emptyLeveldata() {
    static const WeaponLeveldata empty = [] {
        WeaponLeveldata row;
        row.level = "";
        return row;
    }();
    return empty;
}

std::string Weapon::getName(std::string_view languageCode) const {
    if (languageCode == "en") return entity.eNname.get();
    if (languageCode == "zh") return entity.cNname.get();
    if (languageCode == "ja") return entity.jAname.get();
    return "";
}

const WeaponLeveldata& Weapon::levelRow(std::int64_t level) const {
    return wrapper_support::find(entity.leveldata.get(), level, emptyLeveldata());
}

std::int64_t Weapon::getAtk(std::int64_t level) const {
    return wrapper_support::truncate(levelRow(level).baseAttack.get());
}

std::int64_t Weapon::getElementMastery(std::int64_t level) const {
    return wrapper_support::truncate(levelRow(level).elementMastery.get());
}

double Weapon::getAtkPercent(std::int64_t level) const {
    return levelRow(level).attackPercent.get() * 100;
}

double Weapon::getHpPercent(std::int64_t level) const {
    return levelRow(level).hpPercent.get() * 100;
}

double Weapon::getDefPercent(std::int64_t level) const {
    return levelRow(level).defensePercent.get() * 100;
}

double Weapon::getCritical(std::int64_t level) const {
    return levelRow(level).critical.get() * 100;
}

double Weapon::getCriticalDamage(std::int64_t level) const {
    return levelRow(level).criticalHurt.get() * 100;
}

double Weapon::getChargeEfficiency(std::int64_t level) const {
    return levelRow(level).chargeEfficiency.get() * 100;
}

double Weapon::getPhysicalDamage(std::int64_t level) const {
    return levelRow(level).physicalAddHurt.get() * 100;
}

double Weapon::getIceDamage(std::int64_t level) const {
    return levelRow(level).iceAddHurt.get() * 100;
}
