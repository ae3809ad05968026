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
    return WeaponLevelStats(*this, level).atk();
}

std::int64_t Weapon::getElementMastery(std::int64_t level) const {
    return WeaponLevelStats(*this, level).elementMastery();
}

double Weapon::getAtkPercent(std::int64_t level) const {
    return WeaponLevelStats(*this, level).atkPercent();
}

double Weapon::getHpPercent(std::int64_t level) const {
    return WeaponLevelStats(*this, level).hpPercent();
}

double Weapon::getDefPercent(std::int64_t level) const {
    return WeaponLevelStats(*this, level).defPercent();
}

double Weapon::getCritical(std::int64_t level) const {
    return WeaponLevelStats(*this, level).critical();
}

double Weapon::getCriticalDamage(std::int64_t level) const {
    return WeaponLevelStats(*this, level).criticalDamage();
}

double Weapon::getChargeEfficiency(std::int64_t level) const {
    return WeaponLevelStats(*this, level).chargeEfficiency();
}

double Weapon::getPhysicalDamage(std::int64_t level) const {
    return WeaponLevelStats(*this, level).physicalDamage();
}

double Weapon::getIceDamage(std::int64_t level) const {
    return WeaponLevelStats(*this, level).iceDamage();
}

const WeaponLeveldata& WeaponLevelStats::row() const {
    if (row_ == nullptr) row_ = &weapon_.levelRow(level_);
    return *row_;
}

std::int64_t WeaponLevelStats::atk() const {
    return wrapper_support::truncate(row().baseAttack.get());
}

std::int64_t WeaponLevelStats::elementMastery() const {
    return wrapper_support::truncate(row().elementMastery.get());
}

double WeaponLevelStats::atkPercent() const {
    return row().attackPercent.get() * 100;
}

double WeaponLevelStats::hpPercent() const {
    return row().hpPercent.get() * 100;
}

double WeaponLevelStats::defPercent() const {
    return row().defensePercent.get() * 100;
}

double WeaponLevelStats::critical() const {
    return row().critical.get() * 100;
}

double WeaponLevelStats::criticalDamage() const {
    return row().criticalHurt.get() * 100;
}

double WeaponLevelStats::chargeEfficiency() const {
    return row().chargeEfficiency.get() * 100;
}

double WeaponLevelStats::physicalDamage() const {
    return row().physicalAddHurt.get() * 100;
}

double WeaponLevelStats::iceDamage() const {
    return row().iceAddHurt.get() * 100;
}
